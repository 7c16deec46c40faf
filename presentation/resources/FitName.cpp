#include "presentation/resources/FitName.h"

#include <algorithm>
#include <cstring>

#include "platform/engine/hgeFont.h"
#include "presentation/layout/LayoutData.h"

namespace {

constexpr char kEllipsis[] = "...";
constexpr size_t kEllipsisSize = sizeof kEllipsis - 1;

}  // namespace

std::string fitName(const char* name, size_t maxBytes, const hgeFont* font, float width) {
  const char* from = name != nullptr ? name : "";
  const std::string whole(from, strnlen(from, maxBytes));
  if (font == nullptr || font->GetStringWidth(whole.c_str()) <= width) return whole;
  const auto cut = [&](size_t kept) { return whole.substr(0, kept) + kEllipsis; };
  if (maxBytes < kEllipsisSize || font->GetStringWidth(kEllipsis) > width) return std::string();
  // A longer beginning is never narrower: the longest one that fits is searched for.
  size_t fits = 0, wider = std::min(whole.size(), maxBytes - kEllipsisSize) + 1;
  while (wider - fits > 1) {
    const size_t middle = fits + (wider - fits) / 2;
    if (font->GetStringWidth(cut(middle).c_str()) <= width)
      fits = middle;
    else
      wider = middle;
  }
  return cut(fits);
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
