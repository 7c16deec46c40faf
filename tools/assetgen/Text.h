#pragma once
// Text through FreeType: lettering painted into pictures, and the bitmap fonts of the
// engine's ".fnt" form baked from the same faces.

#include <map>
#include <string>
#include <vector>

#include "tools/assetgen/Canvas.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

// Where the TrueType faces live (set once before any painter is made).
void setFontDirectory(const std::string& dir);
const std::string& fontDirectory();

// The faces we use, all from the DejaVu core package.
enum class Face { Serif, SerifBold, Sans, SansBold };

// Paints text; one per thread (FreeType objects are not shared between threads).
class TextPainter {
 public:
  TextPainter();
  ~TextPainter();
  TextPainter(const TextPainter&) = delete;
  TextPainter& operator=(const TextPainter&) = delete;

  // Width of one line of UTF-8 text at the pixel size.
  float width(Face face, int px, const std::string& text);
  // The coverage of the text; y is the baseline; align 0 left, 1 right, 2 centre.
  // Lines split at '\n' go lineGap x px lower each.
  Mask mask(int w, int h, Face face, int px, float x, float y, int align, const std::string& text,
            float lineGap = 1.25f);
  // Paints the text with a soft dark shadow under it.
  void draw(Canvas& c, Face face, int px, float x, float y, int align, const std::string& text, Color color,
            float shadow = 0.6f, float lineGap = 1.25f);
  // Word-wraps text to the width; returns the lines.
  std::vector<std::string> wrap(Face face, int px, const std::string& text, float maxWidth);

  FT_FaceRec_* face(Face f, int px);

 private:
  FT_LibraryRec_* lib_ = nullptr;
  std::map<Face, FT_FaceRec_*> faces_;
};

// How a baked font's glyphs look.
enum class GlyphStyle { Plain, Highlight, Outline, Glow };

struct FontRecipe {
  std::string fileName;  // e.g. "Galahad42.fnt" (the picture takes the same stem)
  Face face;
  int pixelSize;
  GlyphStyle style;
  int tracking = 0;            // extra advance per glyph
  bool tabularDigits = false;  // every digit gets the widest digit's advance
};

// The characters (code points) every font covers: ASCII 0x20-0x7E, Latin-1 (U+00A0 to
// U+00FF), Latin Extended-A (U+0100 to U+017F) and the replacement U+FFFD, drawn for
// every character a font lacks.
const std::vector<int>& fontCodePoints();
// True for the characters written as the font format's byte lines ("glyph"): ASCII and
// the German letters, the same in cp1252 and Unicode. The others are "char" lines.
bool isGlyphByte(int codePoint);

// Writes <dir>/<stem>.fnt and <dir>/<stem>.dds; false on failure.
bool bakeFont(TextPainter& painter, const FontRecipe& recipe, const std::string& dir);
