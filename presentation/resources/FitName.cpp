#include "presentation/resources/FitName.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/engine/Utf8.h"
#include "platform/engine/hgeFont.h"
#include "presentation/layout/LayoutData.h"

namespace {

constexpr char kEllipsis[] = "...";
constexpr size_t kEllipsisSize = sizeof kEllipsis - 1;

// The byte offsets at which the characters of the text begin, and its end.
std::vector<size_t> boundaries(const std::string& text) {
  std::vector<size_t> at{0};
  for (size_t i = 0; i < text.size();) {
    utf8::next(text.data(), text.size(), &i);
    at.push_back(i);
  }
  return at;
}

// The largest n from `fits` up to below `beyond` for which fitsAt(n) holds, fitsAt
// holding for `fits` (or taken as holding) and, as n grows, holding up to some n and no
// further: a longer piece of a text is never narrower.
template <typename FitsAt>
size_t longestFitting(size_t fits, size_t beyond, const FitsAt& fitsAt) {
  while (beyond - fits > 1) {
    const size_t middle = fits + (beyond - fits) / 2;
    if (fitsAt(middle))
      fits = middle;
    else
      beyond = middle;
  }
  return fits;
}

// The name as far as its field holds it: up to its end mark or maxBytes, and then not
// ending inside a character the bound cut.
std::string fieldText(const char* name, size_t maxBytes) {
  const char* from = name != nullptr ? name : "";
  const size_t length = strnlen(from, maxBytes);
  return std::string(from, length == maxBytes ? utf8::withoutCutTail(from, length) : length);
}

}  // namespace

std::string fitName(const char* name, size_t maxBytes, const hgeFont* font, float width) {
  const std::string whole = fieldText(name, maxBytes);
  if (font == nullptr || font->GetStringWidth(whole.c_str()) <= width) return whole;
  if (maxBytes < kEllipsisSize || font->GetStringWidth(kEllipsis) > width) return std::string();
  // Cut between two characters, never inside one; the result keeps within maxBytes.
  const std::vector<size_t> at = boundaries(whole);
  const auto cut = [&](size_t kept) { return whole.substr(0, at[kept]) + kEllipsis; };
  size_t room = 0;  // the most characters that leave maxBytes room for the "..."
  while (room + 1 < at.size() && at[room + 1] + kEllipsisSize <= maxBytes) ++room;
  // The longest beginning that fits.
  return cut(longestFitting(0, room + 1,
                            [&](size_t kept) { return font->GetStringWidth(cut(kept).c_str()) <= width; }));
}

std::string fitNameEnd(const char* name, size_t maxBytes, const hgeFont* font, float width) {
  const std::string whole = fieldText(name, maxBytes);
  if (font == nullptr || font->GetStringWidth(whole.c_str()) <= width) return whole;
  if (font->GetStringWidth(kEllipsis) > width) return std::string();
  const std::vector<size_t> at = boundaries(whole);
  const size_t characters = at.size() - 1;
  // The last `kept` characters behind the "...": the longest end that fits (the whole
  // text behind it is wider than the whole text, which does not fit).
  const auto tail = [&](size_t kept) { return kEllipsis + whole.substr(at[characters - kept]); };
  return tail(longestFitting(0, characters,
                             [&](size_t kept) { return font->GetStringWidth(tail(kept).c_str()) <= width; }));
}

std::vector<std::string> wrapText(const std::string& text, const hgeFont* font, float width) {
  if (font == nullptr || font->GetStringWidth(text.c_str()) <= width) return {text};
  std::vector<std::string> lines;
  std::string rest = text;
  while (!rest.empty()) {
    if (font->GetStringWidth(rest.c_str()) <= width) {
      lines.push_back(rest);
      break;
    }
    // The longest beginning that fits, of one character at least (the whole rest does not).
    const std::vector<size_t> at = boundaries(rest);
    const size_t fits = longestFitting(1, at.size() - 1, [&](size_t kept) {
      return font->GetStringWidth(rest.substr(0, at[kept]).c_str()) <= width;
    });
    size_t cut = at[fits], next = cut;
    // Back to the last blank of that beginning, when it has one after its first character;
    // the blanks at a break belong to neither line.
    const size_t blank = rest[cut] == ' ' ? cut : rest.rfind(' ', cut);
    if (blank != std::string::npos && blank > 0) {
      cut = blank;
      while (cut > 1 && rest[cut - 1] == ' ') --cut;
      next = rest.find_first_not_of(' ', blank);
      if (next == std::string::npos) next = rest.size();
    }
    lines.push_back(rest.substr(0, cut));
    rest.erase(0, next);
  }
  return lines;
}

std::string nameInText(const std::string& name, int names) {
  return fitName(name.c_str(), name.size(), theLayout.fonts[Fonts::Galahad28],
                 NameInTextWidth / static_cast<float>(std::max(names, 1)));
}

void fitName(char* out, size_t size, const char* name, const hgeFont* font, float width) {
  if (size == 0) return;
  const std::string fitted = fitName(name, size - 1, font, width);
  std::memcpy(out, fitted.c_str(), fitted.size() + 1);
}
