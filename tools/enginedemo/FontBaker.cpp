/*
 * Renders each character with FreeType, packs the bitmaps left to right in rows on one square
 * picture, and collects a text line of metrics per glyph. Both files are written only after the
 * whole set has fitted, the picture first, so a glyph failure leaves no new output.
 */
#include "tools/enginedemo/FontBaker.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

constexpr int kAtlas = 512;

}  // namespace

bool bakeFont(const std::string& ttfPath, int pixelSize, const std::string& base) {
  FT_Library lib;
  if (FT_Init_FreeType(&lib)) return false;
  FT_Face face;
  if (FT_New_Face(lib, ttfPath.c_str(), 0, &face) || FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize))) {
    // Closing the library also releases a face that opened but refused the size.
    FT_Done_FreeType(lib);
    return false;
  }
  std::vector<int> bytes;
  for (int c = 0x20; c < 0x7F; ++c) bytes.push_back(c);
  for (int c : {0xC4, 0xD6, 0xDC, 0xDF, 0xE4, 0xF6, 0xFC}) bytes.push_back(c);

  // Every pixel is white and only alpha varies, so the glyph shape lives in alpha alone.
  std::vector<uint32_t> atlas(size_t(kAtlas) * kAtlas, 0x00FFFFFF);
  // FreeType gives these metrics in 1/64 pixel; the shift yields whole pixels.
  int ascender = int(face->size->metrics.ascender >> 6);
  int lineHeight = int(face->size->metrics.height >> 6);
  std::string fnt = "# baked from " + ttfPath + "\n";
  fnt += "texture " + base.substr(base.find_last_of('/') + 1) + ".dds\n";
  fnt += "height " + std::to_string(lineHeight) + "\n";
  int penX = 1, penY = 1, rowHeight = 0;
  bool ok = true;
  for (int c : bytes) {
    // Bytes 0xA0-0xFF of cp1252 are the same code points.
    if (FT_Load_Char(face, FT_ULong(c), FT_LOAD_RENDER)) {
      ok = false;
      break;
    }
    FT_GlyphSlot g = face->glyph;
    int w = int(g->bitmap.width), h = int(g->bitmap.rows);
    // One pixel stays free beside each glyph: at penX 500 a width of 11 still fits, but 12 gives
    // 513 and starts a new row.
    if (penX + w + 1 > kAtlas) {
      penX = 1;
      penY += rowHeight + 1;
      rowHeight = 0;
    }
    if (penY + h + 1 > kAtlas) {
      ok = false;
      break;
    }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint8_t a = g->bitmap.buffer[y * g->bitmap.pitch + x];
        atlas[size_t(penY + y) * kAtlas + penX + x] = uint32_t(a) << 24 | 0xFFFFFF;
      }
    char line[128];
    // The vertical offset runs down from the line's top: ascender 23 and bitmap_top 18 give 5.
    std::snprintf(line, sizeof line, "glyph 0x%02X %d %d %d %d %d %d %ld\n", c, penX, penY, w, h,
                  g->bitmap_left, ascender - g->bitmap_top, long(g->advance.x >> 6));
    fnt += line;
    penX += w + 1;
    if (h > rowHeight) rowHeight = h;
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  if (!ok || !writeDds(base + ".dds", atlas, kAtlas, kAtlas)) return false;
  std::ofstream out(base + ".fnt", std::ios::binary);
  out << fnt;
  return bool(out);
}
