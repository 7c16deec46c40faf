// A bitmap font: a glyph texture plus metrics per character, read from a font
// description file (format in FORMATS.md). Texts are UTF-8. Colour, scale and line
// spacing are state of the font object and stay set until changed.
// A missing or unreadable file gives an empty font that draws nothing and measures 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/engine/HGE.h"

#define HGETEXT_LEFT 0
#define HGETEXT_RIGHT 1
#define HGETEXT_CENTER 2

class hgeSprite;

class hgeFont {
 public:
  explicit hgeFont(const char* filename, bool mipmap = false);
  ~hgeFont();
  hgeFont(const hgeFont&) = delete;
  hgeFont& operator=(const hgeFont&) = delete;

  // Draws the text verbatim; y is the top of the first line, x the left edge,
  // right edge or centre by align. '\n' starts a new line; a character without a glyph
  // (a broken sequence too) is drawn as the font's replacement glyph, control characters
  // without one are skipped.
  void Render(float x, float y, int align, const char* text);
  // Formats into a bounded buffer, then draws as Render.
  void Printf(float x, float y, int align, const char* format, ...) __attribute__((format(printf, 5, 6)));
  // Word-wraps the text into the box of width w, from its top; lines that
  // would end below the box are not drawn (the first line always is).
  void RenderBox(float x, float y, float w, float h, int align, const char* text);

  void SetColor(uint32_t col);
  uint32_t GetColor() const { return color_; }
  void SetScale(float scale) { scale_ = scale; }
  float GetScale() const { return scale_; }
  // Line-spacing factor: a new line starts height x spacing x scale lower.
  void SetSpacing(float spacing) { spacing_ = spacing; }
  float GetSpacing() const { return spacing_; }

  // Line height of the font description, unscaled.
  float GetHeight() const { return height_; }
  // Width of the widest line at the current scale; 0 for null.
  float GetStringWidth(const char* text) const;
  // True when the font has a glyph of its own for the code point.
  bool HasChar(uint32_t codePoint) const;
  // False for an empty font (file missing or unreadable).
  bool IsLoaded() const { return loaded_; }

 private:
  struct Glyph {
    bool present = false;
    float x = 0, y = 0, w = 0, h = 0;  // region in the glyph texture
    float xoff = 0, yoff = 0;          // offset of the region from the pen, at the line top
    float advance = 0;                 // pen movement
  };

  // The glyph a character is drawn with: its own, else the replacement; null for none.
  const Glyph* glyphOf(uint32_t codePoint) const;
  float lineWidth(const char* begin, const char* end) const;
  void renderLine(float x, float y, const char* begin, const char* end);
  bool load(const char* filename);

  // Glyphs of the first code points by index, the rest by look-up.
  static constexpr uint32_t kDirectGlyphs = 0x180;
  std::vector<Glyph> direct_ = std::vector<Glyph>(kDirectGlyphs);
  std::unordered_map<uint32_t, Glyph> others_;
  const Glyph* replacement_ = nullptr;
  float height_ = 0;
  HTEXTURE texture_ = 0;
  hgeSprite* sprite_ = nullptr;
  uint32_t color_ = 0xFFFFFFFF;
  float scale_ = 1.0f;
  float spacing_ = 1.0f;
  bool loaded_ = false;
};
