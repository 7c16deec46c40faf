/*
 * Reads a font description line by line into glyph tables, then draws UTF-8 text by moving a pen
 * from glyph to glyph. Measuring and drawing take the same steps through utf8::next() and
 * glyphOf(), so alignment and wrapping match what appears. Printf() and RenderBox() prepare their
 * text and leave the drawing to Render(), which places each line on its own. Glyph metrics are
 * stored unscaled, so a new scale or spacing takes effect at the next call.
 */
#include "platform/engine/hgeFont.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/PathResolve.h"
#include "platform/engine/Utf8.h"
#include "platform/engine/hgeSprite.h"
#include "platform/files/FileAccess.h"

namespace {

// Size of the buffer that Printf formats into.
constexpr size_t kPrintfBuffer = 4096;

// Accepts the string only when all of it is one finite number: "12px" fails at the 'p', and "inf"
// or an overflowing value fails the finite test. On failure *out is left as it was.
bool parseNumber(const std::string& s, float* out) {
  char* end = nullptr;
  float v = std::strtof(s.c_str(), &end);
  if (s.empty() || *end != '\0' || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

// Characters without a glyph that are not drawn at all: C0 and C1 control characters.
bool isControl(uint32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0); }

// A number in decimal or with "0x" in hex; a leading 0 is not octal.
bool parseCode(const std::string& s, long* out) {
  // A bare "0x" is too short to count as hex; it is read as decimal, stops at the 'x' and is
  // refused.
  const bool hex = s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
  const char* digits = s.c_str() + (hex ? 2 : 0);
  if (!std::isxdigit(static_cast<unsigned char>(*digits))) return false;  // no sign, no blank
  char* end = nullptr;
  // strtol reports an overflow only through errno and does not clear it on success, so an old
  // value must not remain.
  errno = 0;
  *out = std::strtol(digits, &end, hex ? 16 : 10);
  return *end == '\0' && errno == 0;
}

}  // namespace

hgeFont::hgeFont(const char* filename, bool mipmap) {
  (void)mipmap;
  if (filename && !load(filename)) {
    // load() stores glyphs as it reads, so a file that fails halfway has left some behind. They
    // are cleared together with the pointer into them.
    direct_.assign(kDirectGlyphs, Glyph());
    others_.clear();
    replacement_ = nullptr;
    height_ = 0;
  }
}

hgeFont::~hgeFont() {
  delete sprite_;
  if (texture_ && theEngine) theEngine->Texture_Free(texture_);
}

// Reads the description; false leaves the font empty (see FORMATS.md).
bool hgeFont::load(const char* filename) {
  std::string path = resolvePathCaseInsensitive(filename);
  std::string text;
  if (!readRegularFile(path, kTextFileLimit, &text)) return false;
  std::istringstream in(text);
  std::string textureName;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty() || w[0][0] == '#') continue;
    // A line whose first word is none of the four known here is passed over without an error.
    if (w[0] == "texture") {
      if (w.size() != 2) return false;
      textureName = w[1];
    } else if (w[0] == "height") {
      if (w.size() != 2 || !parseNumber(w[1], &height_) || !(height_ > 0)) return false;
    } else if (w[0] == "glyph" || w[0] == "char") {
      // "glyph" names a code-page-1252 byte, "char" a Unicode code point.
      if (w.size() != 9) return false;
      long code = 0;
      // Codes 0 and '\n' are refused because drawing never looks them up: the first ends a text
      // and the second ends a line.
      if (!parseCode(w[1], &code) || code < 1 || code == '\n') return false;
      uint32_t cp = 0;
      if (w[0] == "glyph") {
        if (code > 255) return false;
        cp = utf8::fromCp1252(static_cast<unsigned char>(code));
        // For example, glyph 0x80 is stored as U+20AC, while the unassigned 0x81 stays U+0081.
        if (cp == utf8::Replacement) cp = uint32_t(code);  // a byte the code page leaves unassigned
      } else {
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        cp = uint32_t(code);
      }
      Glyph g;
      // The order of the seven numbers after the code; with the keyword and the code they make the
      // nine words required above.
      float* fields[7] = {&g.x, &g.y, &g.w, &g.h, &g.xoff, &g.yoff, &g.advance};
      for (int i = 0; i < 7; ++i)
        if (!parseNumber(w[2 + i], fields[i])) return false;
      if (g.w < 0 || g.h < 0) return false;
      g.present = true;
      if (cp < kDirectGlyphs)
        direct_[cp] = g;
      else
        others_[cp] = g;
    }
  }
  if (!(height_ > 0)) return false;
  loaded_ = true;
  // A character the font lacks shows as U+FFFD, or as '?' in a font without that.
  auto found = others_.find(utf8::Replacement);
  // Looked up after the last line is read, so the replacement glyph may stand anywhere in the
  // file. The pointer refers into the tables, which must not be refilled while it is in use.
  if (found != others_.end())
    replacement_ = &found->second;
  else if (direct_['?'].present)
    replacement_ = &direct_['?'];
  // A texture that does not load does not fail the font: it still measures text and moves the pen,
  // but without a sprite it draws nothing.
  if (!textureName.empty() && theEngine) {
    std::string dir;
    size_t slash = path.find_last_of('/');
    // The texture is named relative to the description: "fonts/a.txt" naming "a.png" loads
    // "fonts/a.png".
    if (slash != std::string::npos) dir = path.substr(0, slash + 1);
    texture_ = theEngine->Texture_Load((dir + textureName).c_str());
    if (texture_) {
      sprite_ = new hgeSprite(texture_, 0, 0, 0, 0);
      sprite_->SetColor(color_);
    }
  }
  return true;
}

void hgeFont::SetColor(uint32_t col) {
  color_ = col;
  if (sprite_) sprite_->SetColor(col);
}

bool hgeFont::HasChar(uint32_t cp) const {
  if (cp < kDirectGlyphs) return direct_[cp].present;
  return others_.count(cp) != 0;
}

const hgeFont::Glyph* hgeFont::glyphOf(uint32_t cp) const {
  if (cp < kDirectGlyphs) {
    if (direct_[cp].present) return &direct_[cp];
  } else {
    auto it = others_.find(cp);
    if (it != others_.end()) return &it->second;
  }
  return isControl(cp) ? nullptr : replacement_;
}

float hgeFont::lineWidth(const char* begin, const char* end) const {
  float w = 0;
  const size_t size = size_t(end - begin);
  for (size_t at = 0; at < size;)
    if (const Glyph* g = glyphOf(utf8::next(begin, size, &at))) w += g->advance;
  // Advances are summed unscaled and scaled once here; callers must not scale the result again.
  return w * scale_;
}

float hgeFont::GetStringWidth(const char* text) const {
  if (!text || !loaded_) return 0;
  float widest = 0;
  const char* line = text;
  for (;;) {
    const char* end = std::strchr(line, '\n');
    if (!end) end = line + std::strlen(line);
    float w = lineWidth(line, end);
    if (w > widest) widest = w;
    if (!*end) break;
    line = end + 1;
  }
  return widest;
}

void hgeFont::renderLine(float x, float y, const char* begin, const char* end) {
  float pen = x;
  const size_t size = size_t(end - begin);
  for (size_t at = 0; at < size;) {
    const Glyph* g = glyphOf(utf8::next(begin, size, &at));
    // A character with no glyph and no replacement takes no width, just as in lineWidth().
    if (g == nullptr) continue;
    // A glyph with an empty region, such as a blank, draws nothing but still advances the pen.
    if (sprite_ && g->w > 0 && g->h > 0) {
      sprite_->SetTextureRect(g->x, g->y, g->w, g->h);
      sprite_->RenderEx(pen + g->xoff * scale_, y + g->yoff * scale_, 0.0f, scale_);
    }
    pen += g->advance * scale_;
  }
}

void hgeFont::Render(float x, float y, int align, const char* text) {
  if (!text || !loaded_) return;
  const char* line = text;
  for (;;) {
    const char* end = std::strchr(line, '\n');
    if (!end) end = line + std::strlen(line);
    float lx = x;
    if (align == HGETEXT_RIGHT)
      lx = x - lineWidth(line, end);
    else if (align == HGETEXT_CENTER)
      lx = x - lineWidth(line, end) / 2;
    renderLine(lx, y, line, end);
    if (!*end) break;
    // With height 20, spacing 1.5 and scale 2 the next line starts 60 lower.
    y += height_ * spacing_ * scale_;
    line = end + 1;
  }
}

void hgeFont::Printf(float x, float y, int align, const char* format, ...) {
  if (!format) return;
  char buffer[kPrintfBuffer];
  va_list args;
  va_start(args, format);
  // Longer output is cut to 4095 bytes and a terminator. A character split by the cut is drawn as
  // one replacement glyph.
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  Render(x, y, align, buffer);
}

// Breaks the text into lines no wider than w: at blanks where possible, inside
// a word only when the word alone is wider than the box; '\n' always breaks.
void hgeFont::RenderBox(float x, float y, float w, float h, int align, const char* text) {
  if (!text || !loaded_) return;
  std::string wrapped;
  std::string line;
  auto width = [this](const std::string& s) { return lineWidth(s.data(), s.data() + s.size()); };
  const char* p = text;
  while (*p) {
    if (*p == '\n') {
      wrapped += line + '\n';
      line.clear();
      ++p;
      continue;
    }
    // The next word with the blanks before it.
    const char* start = p;
    while (*p == ' ') ++p;
    while (*p && *p != ' ' && *p != '\n') ++p;
    std::string piece(start, p);
    // An empty line takes the piece whatever its width; the loop below then cuts it if needed.
    // Blanks at the start of the text or after a '\n' are kept this way.
    if (line.empty() || width(line + piece) <= w) {
      line += piece;
    } else {
      wrapped += line + '\n';
      // The blanks at a wrap are dropped: when "hello" is full, the piece " world" starts the new
      // line as "world". A piece of blanks alone leaves the new line empty.
      size_t first = piece.find_first_not_of(' ');
      line = first == std::string::npos ? std::string() : piece.substr(first);
    }
    // A word wider than the box is cut where it stops fitting, between two characters.
    while (width(line) > w && utf8::length(line.data(), line.size()) > 1) {
      // Steps back one character at a time until the beginning fits. With five characters of width
      // 10 and a box of 25, "abcde" becomes "ab", "cd" and "e". At least one character is removed
      // each time, so the cutting comes to an end.
      size_t n = utf8::lastCharacter(line.data(), line.size());
      while (width(line.substr(0, n)) > w) {
        const size_t shorter = utf8::lastCharacter(line.data(), n);
        if (shorter == 0) break;  // the first character stays on its line however wide
        n = shorter;
      }
      wrapped += line.substr(0, n) + '\n';
      line.erase(0, n);
    }
  }
  wrapped += line;

  // The same step as in Render(), which gets one line at a time here and so never moves down
  // itself.
  float step = height_ * spacing_ * scale_;
  // Render() expects the right edge or the centre for these alignments, not the left edge of the
  // box.
  float lx = align == HGETEXT_RIGHT ? x + w : align == HGETEXT_CENTER ? x + w / 2 : x;
  size_t begin = 0;
  // begin may equal the size, so that an empty last line is still visited; after the last line it
  // is one past the size and the loop ends.
  for (float ly = y; begin <= wrapped.size(); ly += step) {
    // With a box 50 high and lines of height and step 20, the lines at 0 and 20 are drawn; the one
    // at 40 would end at 60.
    if (ly + height_ * scale_ > y + h && ly > y) break;  // the rest lies below the box
    size_t end = wrapped.find('\n', begin);
    if (end == std::string::npos) end = wrapped.size();
    std::string one = wrapped.substr(begin, end - begin);
    Render(lx, ly, align, one.c_str());
    begin = end + 1;
  }
}
