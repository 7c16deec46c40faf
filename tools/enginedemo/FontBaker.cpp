#include "tools/enginedemo/FontBaker.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

constexpr int kAtlas = 512;

void putLE32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
}

}  // namespace

bool writeDds(const std::string& path, const std::vector<uint32_t>& argb, int w, int h) {
    std::vector<uint8_t> b(128 + argb.size() * 4, 0);
    b[0] = 'D'; b[1] = 'D'; b[2] = 'S'; b[3] = ' ';
    putLE32(b, 4, 124);
    putLE32(b, 8, 0x100F);
    putLE32(b, 12, uint32_t(h));
    putLE32(b, 16, uint32_t(w));
    putLE32(b, 20, uint32_t(w) * 4);
    putLE32(b, 76, 32);
    putLE32(b, 80, 0x41);
    putLE32(b, 88, 32);
    putLE32(b, 92, 0x00FF0000);
    putLE32(b, 96, 0x0000FF00);
    putLE32(b, 100, 0x000000FF);
    putLE32(b, 104, 0xFF000000);
    putLE32(b, 108, 0x1000);
    for (size_t i = 0; i < argb.size(); ++i)
        putLE32(b, 128 + i * 4, argb[i]);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    return bool(out);
}

bool bakeFont(const std::string& ttfPath, int pixelSize, const std::string& base) {
    FT_Library lib;
    if (FT_Init_FreeType(&lib))
        return false;
    FT_Face face;
    if (FT_New_Face(lib, ttfPath.c_str(), 0, &face) || FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize))) {
        FT_Done_FreeType(lib);
        return false;
    }
    std::vector<int> bytes;
    for (int c = 0x20; c < 0x7F; ++c)
        bytes.push_back(c);
    for (int c : {0xC4, 0xD6, 0xDC, 0xDF, 0xE4, 0xF6, 0xFC})
        bytes.push_back(c);

    std::vector<uint32_t> atlas(size_t(kAtlas) * kAtlas, 0x00FFFFFF);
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
        std::snprintf(line, sizeof line, "glyph 0x%02X %d %d %d %d %d %d %ld\n", c, penX, penY, w, h,
                      g->bitmap_left, ascender - g->bitmap_top, long(g->advance.x >> 6));
        fnt += line;
        penX += w + 1;
        if (h > rowHeight)
            rowHeight = h;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    if (!ok || !writeDds(base + ".dds", atlas, kAtlas, kAtlas))
        return false;
    std::ofstream out(base + ".fnt", std::ios::binary);
    out << fnt;
    return bool(out);
}
