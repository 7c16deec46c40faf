/*
 * Turns UTF-8 text into FreeType coverage, for lettering painted on a canvas and for bitmap fonts
 * written as a picture plus a text table. Painting goes from line splitting and decoding through a
 * mask to a shadow and a colour fill. Baking renders the fixed character set, styles each glyph,
 * packs them into one atlas and then writes both files. Both routes get their faces from the
 * painter's cache, which holds one FreeType face per font file and resizes it on each request.
 */
#include "tools/assetgen/Text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// Kept with a trailing slash, because face() appends the file name directly. Changing it later
// does not affect faces a painter has already opened.
std::string gFontDir = "/usr/share/fonts/truetype/dejavu/";

const char* faceFile(Face f) {
  switch (f) {
    case Face::Serif:
      return "DejaVuSerif.ttf";
    case Face::SerifBold:
      return "DejaVuSerif-Bold.ttf";
    case Face::Sans:
      return "DejaVuSans.ttf";
    case Face::SansBold:
      return "DejaVuSans-Bold.ttf";
  }
  return "DejaVuSans.ttf";
}

// UTF-8 to code points; a stray byte stands for itself.
std::vector<uint32_t> decodeUtf8(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out.push_back(c);
      ++i;
    } else if ((c & 0xE0) == 0xC0 && i + 1 < s.size()) {
      // Joins five and six payload bits: C3 A4 gives 0xC0 | 0x24 = 0xE4. The length test above
      // sends a sequence cut off by the end of the string to the last branch.
      out.push_back(uint32_t(c & 0x1F) << 6 | (static_cast<unsigned char>(s[i + 1]) & 0x3F));
      i += 2;
    } else if ((c & 0xF0) == 0xE0 && i + 2 < s.size()) {
      out.push_back(uint32_t(c & 0x0F) << 12 | uint32_t(static_cast<unsigned char>(s[i + 1]) & 0x3F) << 6 |
                    (static_cast<unsigned char>(s[i + 2]) & 0x3F));
      i += 3;
    } else {
      out.push_back(c);
      ++i;
    }
  }
  return out;
}

// Yields one line more than there are newlines, so empty text still gives one empty line and blank
// lines survive.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string cur;
  for (char ch : text) {
    if (ch == '\n') {
      lines.push_back(cur);
      cur.clear();
    } else {
      cur += ch;
    }
  }
  lines.push_back(cur);
  return lines;
}

}  // namespace

// An empty directory stays empty, which makes the font paths relative to the working directory
// instead of the root.
void setFontDirectory(const std::string& dir) {
  gFontDir = dir;
  if (!gFontDir.empty() && gFontDir.back() != '/') gFontDir += '/';
}

const std::string& fontDirectory() { return gFontDir; }

TextPainter::TextPainter() { FT_Init_FreeType(&lib_); }

// Faces go before the library, since FT_Done_FreeType destroys any face still open and a later
// FT_Done_Face would then touch freed memory.
TextPainter::~TextPainter() {
  for (auto& f : faces_) FT_Done_Face(f.second);
  if (lib_ != nullptr) FT_Done_FreeType(lib_);
}

// Opens a face on first use and keeps ownership of it. All sizes share that one object, so a later
// call with another px changes the size behind a pointer returned earlier. A failed open returns
// null and is not cached, so the next call tries again.
FT_FaceRec_* TextPainter::face(Face f, int px) {
  auto it = faces_.find(f);
  FT_Face face = nullptr;
  if (it == faces_.end()) {
    std::string path = gFontDir + faceFile(f);
    if (lib_ == nullptr || FT_New_Face(lib_, path.c_str(), 0, &face) != 0) return nullptr;
    faces_[f] = face;
  } else {
    face = it->second;
  }
  FT_Set_Pixel_Sizes(face, 0, FT_UInt(px));
  return face;
}

// Sums the glyph advances, which FreeType gives in 1/64 pixel: 704 counts as 11 pixels. Characters
// that fail to load add nothing, and a face that cannot be opened gives 0.
float TextPainter::width(Face f, int px, const std::string& text) {
  FT_Face ft = face(f, px);
  if (ft == nullptr) return 0;
  float w = 0;
  for (uint32_t cp : decodeUtf8(text)) {
    if (FT_Load_Char(ft, cp, FT_LOAD_DEFAULT) != 0) continue;
    w += float(ft->glyph->advance.x) / 64.0f;
  }
  return w;
}

Mask TextPainter::mask(int w, int h, Face f, int px, float x, float y, int align, const std::string& text,
                       float lineGap) {
  Mask m(w, h);
  std::vector<std::string> lines = splitLines(text);
  for (size_t li = 0; li < lines.size(); ++li) {
    float lw = width(f, px, lines[li]);
    FT_Face ft = face(f, px);
    if (ft == nullptr) return m;
    float pen = align == 1 ? x - lw : (align == 2 ? x - lw / 2 : x);
    float base = y + float(li) * lineGap * float(px);
    for (uint32_t cp : decodeUtf8(lines[li])) {
      if (FT_Load_Char(ft, cp, FT_LOAD_RENDER) != 0) continue;
      FT_GlyphSlot g = ft->glyph;
      // Only the drawing position is rounded; pen keeps its fraction, so rounding errors do not
      // add up along the line.
      int gx = int(std::lround(pen)) + g->bitmap_left;
      int gy = int(std::lround(base)) - g->bitmap_top;
      for (unsigned r = 0; r < g->bitmap.rows; ++r)
        for (unsigned c = 0; c < g->bitmap.width; ++c) {
          int tx = gx + int(c), ty = gy + int(r);
          if (tx < 0 || ty < 0 || tx >= w || ty >= h) continue;
          float a = float(g->bitmap.buffer[r * unsigned(g->bitmap.pitch) + c]) / 255.0f;
          float& dst = m.v[size_t(ty) * w + tx];
          // Neighbouring glyph boxes may overlap; taking the maximum keeps an empty corner of one
          // from erasing the other and holds coverage within 0 to 1.
          dst = std::max(dst, a);
        }
      pen += float(g->advance.x) / 64.0f;
    }
  }
  return m;
}

void TextPainter::draw(Canvas& c, Face f, int px, float x, float y, int align, const std::string& text,
                       Color color, float shadow, float lineGap) {
  Mask m = mask(c.width(), c.height(), f, px, x, y, align, text, lineGap);
  // The shadow goes down before the fill so that the letters lie on top. Its third argument grows
  // with the type size but not below 2: px 12 gives 2, px 40 gives 5.
  if (shadow > 0) c.shadow(m, 1.5f, 2.0f, std::max(2.0f, px / 8.0f), shadow);
  c.fill(m, color);
}

// Greedy wrapping per paragraph: words are added while the measured line still fits. Runs of
// spaces shrink to one, and an empty paragraph stays as an empty line.
std::vector<std::string> TextPainter::wrap(Face f, int px, const std::string& text, float maxWidth) {
  std::vector<std::string> out;
  for (const std::string& para : splitLines(text)) {
    std::istringstream words(para);
    std::string word, line;
    while (words >> word) {
      std::string trial = line.empty() ? word : line + " " + word;
      // The empty-line test lets a word wider than maxWidth stand whole on its own line, with no
      // blank line pushed before it.
      if (!line.empty() && width(f, px, trial) > maxWidth) {
        out.push_back(line);
        line = word;
      } else {
        line = trial;
      }
    }
    out.push_back(line);
  }
  return out;
}

// Built once on first call, 95 + 224 + 1 = 320 entries. The order here is also the order of glyphs
// in the atlas and the table.
const std::vector<int>& fontCodePoints() {
  static const std::vector<int> points = [] {
    std::vector<int> p;
    for (int c = 0x20; c <= 0x7E; ++c) p.push_back(c);
    for (int c = 0xA0; c <= 0x17F; ++c) p.push_back(c);
    p.push_back(0xFFFD);
    return p;
  }();
  return points;
}

bool isGlyphByte(int cp) {
  if (cp >= 0x20 && cp <= 0x7E) return true;
  switch (cp) {
    case 0xC4:
    case 0xD6:
    case 0xDC:
    case 0xDF:
    case 0xE4:
    case 0xF6:
    case 0xFC:
      return true;
    default:
      return false;
  }
}

namespace {

// One glyph's picture before packing.
struct BakedGlyph {
  int code = 0;  // code point
  int w = 0, h = 0;
  // Offsets run from the pen position to the picture's left edge and from the top of the line down
  // to its top edge.
  int xoff = 0, yoff = 0, advance = 0;
  std::vector<float> alpha;  // w x h
  std::vector<float> light;  // w x h: 1 white, 0 black (the outline)
};

// Clear pixels added on each side so the effect has room beyond the letter; the outline's 2 must
// match the reach of its ring search.
int stylePad(GlyphStyle s) {
  switch (s) {
    case GlyphStyle::Plain:
      return 0;
    case GlyphStyle::Highlight:
      return 3;
    case GlyphStyle::Outline:
      return 2;
    case GlyphStyle::Glow:
      return 5;
  }
  return 0;
}

// Turns FreeType's coverage into the style's picture.
void styleGlyph(BakedGlyph& g, const std::vector<float>& cov, int cw, int ch, GlyphStyle style) {
  int pad = stylePad(style);
  g.w = cw + 2 * pad;
  g.h = ch + 2 * pad;
  Mask m(g.w, g.h);
  for (int y = 0; y < ch; ++y)
    for (int x = 0; x < cw; ++x) m.v[size_t(y + pad) * g.w + x + pad] = cov[size_t(y) * cw + x];
  g.alpha.assign(m.v.size(), 0);
  g.light.assign(m.v.size(), 1);
  switch (style) {
    case GlyphStyle::Plain:
      g.alpha = m.v;
      break;
    case GlyphStyle::Highlight: {
      Mask halo = m;
      blurMask(halo, 3.0f);
      scaleMask(halo, 1.6f);
      // The letter keeps its full coverage, and the halo at 55% shows only where it is the
      // stronger of the two.
      for (size_t i = 0; i < m.v.size(); ++i) g.alpha[i] = std::max(m.v[i], halo.v[i] * 0.55f);
      break;
    }
    case GlyphStyle::Outline: {
      // A dark ring two pixels wide under a white fill.
      Mask ring(g.w, g.h);
      for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x) {
          float best = 0;
          for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
              if (dx * dx + dy * dy <= 5) best = std::max(best, m.at(x + dx, y + dy));
          ring.v[size_t(y) * g.w + x] = best;
        }
      for (size_t i = 0; i < m.v.size(); ++i) {
        g.alpha[i] = std::max(ring.v[i], m.v[i]);
        // Light is the fill's share of the total alpha: fill 0.25 under a full ring gives alpha 1
        // and light 0.25. Fully clear pixels stay white, which also avoids dividing by zero.
        g.light[i] = g.alpha[i] > 0 ? m.v[i] / g.alpha[i] : 1.0f;
      }
      break;
    }
    case GlyphStyle::Glow: {
      Mask halo = m;
      blurMask(halo, 4.0f);
      scaleMask(halo, 2.2f);
      for (size_t i = 0; i < m.v.size(); ++i) g.alpha[i] = std::min(1.0f, halo.v[i] * 0.85f + m.v[i] * 0.3f);
      break;
    }
  }
  // Moves the padded picture back so the letter itself stays in place. The advance is untouched,
  // so halos may reach into neighbouring glyphs.
  g.xoff -= pad;
  g.yoff -= pad;
}

}  // namespace

// Returns false before writing anything if the face or one of the characters cannot be had. The
// sized face is used throughout, so nothing in between may ask the painter for another size of it.
bool bakeFont(TextPainter& painter, const FontRecipe& recipe, const std::string& dir) {
  FT_Face ft = painter.face(recipe.face, recipe.pixelSize);
  if (ft == nullptr) return false;
  const int ascender = int(ft->size->metrics.ascender >> 6);
  const int lineHeight = int(ft->size->metrics.height >> 6);

  int digitAdvance = 0;
  if (recipe.tabularDigits)
    for (int d = '0'; d <= '9'; ++d)
      if (FT_Load_Char(ft, FT_ULong(d), FT_LOAD_DEFAULT) == 0)
        digitAdvance = std::max(digitAdvance, int(ft->glyph->advance.x >> 6));

  std::vector<BakedGlyph> glyphs;
  for (int code : fontCodePoints()) {
    // Index 0 means the face lacks the character; without this test FreeType would render its
    // missing-glyph picture instead.
    if (FT_Get_Char_Index(ft, FT_ULong(code)) == 0 || FT_Load_Char(ft, FT_ULong(code), FT_LOAD_RENDER) != 0)
      return false;
    FT_GlyphSlot s = ft->glyph;
    BakedGlyph g;
    g.code = code;
    g.advance = int(s->advance.x >> 6) + recipe.tracking;
    g.xoff = s->bitmap_left;
    // With ascender 30 and a bitmap top 22 above the baseline, the picture starts 8 below the top
    // of the line.
    g.yoff = ascender - s->bitmap_top;
    if (recipe.tabularDigits && code >= '0' && code <= '9') {
      int own = int(s->advance.x >> 6);
      // Centres a narrow digit in the shared cell: widest 12, own 9 shifts it right by 1, and the
      // advance becomes 12 plus tracking.
      g.xoff += (digitAdvance - own) / 2;
      g.advance = digitAdvance + recipe.tracking;
    }
    int cw = int(s->bitmap.width), ch = int(s->bitmap.rows);
    if (code == ' ' || code == 0xA0 || cw == 0 || ch == 0) {
      // Blank glyphs take no atlas space but keep their advance, so they still move the pen. The
      // packer recognises them by width 0.
      g.w = g.h = 0;
      g.xoff = g.yoff = 0;
    } else {
      // The coverage is copied out because the next FT_Load_Char overwrites the face's single
      // glyph slot.
      std::vector<float> cov(size_t(cw) * ch);
      for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x)
          cov[size_t(y) * cw + x] = float(s->bitmap.buffer[y * s->bitmap.pitch + x]) / 255.0f;
      styleGlyph(g, cov, cw, ch, recipe.style);
    }
    glyphs.push_back(std::move(g));
  }

  // Shelf packing into a picture 512 wide (1024 for the big styled fonts).
  const int atlasW = recipe.pixelSize >= 32 ? 1024 : 512;
  std::vector<std::pair<int, int>> at(glyphs.size());
  int penX = 1, penY = 1, rowH = 0;
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const BakedGlyph& g = glyphs[i];
    if (g.w == 0) {
      at[i] = {0, 0};
      continue;
    }
    // Keeps one clear pixel between glyphs and at the edges. In a 512 atlas with penX 490, a glyph
    // 21 wide still fits, while one 22 wide starts a new row below the tallest glyph so far.
    if (penX + g.w + 1 > atlasW) {
      penX = 1;
      penY += rowH + 1;
      rowH = 0;
    }
    at[i] = {penX, penY};
    penX += g.w + 1;
    rowH = std::max(rowH, g.h);
  }
  int atlasH = penY + rowH + 1;
  // Rounds the height up to a multiple of 4, so 201 becomes 204.
  atlasH = (atlasH + 3) / 4 * 4;

  Canvas atlas(atlasW, atlasH);
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const BakedGlyph& g = glyphs[i];
    for (int y = 0; y < g.h; ++y)
      for (int x = 0; x < g.w; ++x) {
        size_t src = size_t(y) * g.w + x;
        // White glyphs; the outline style shades its rim towards a dark ink.
        Color c = mix(Color{0.05f, 0.04f, 0.08f, 1}, Color{1, 1, 1, 1}, g.light[src]);
        // mix has blended alpha as well, so the glyph's own alpha is set afterwards.
        c.a = g.alpha[src];
        atlas.set(at[i].first + x, at[i].second + y, c);
      }
  }

  std::string stem = recipe.fileName.substr(0, recipe.fileName.rfind('.'));
  std::ostringstream fnt;
  fnt << "# Druvan font " << stem << ": " << faceFile(recipe.face) << " at " << recipe.pixelSize << " px\n";
  fnt << "texture " << stem << ".dds\n";
  fnt << "height " << lineHeight << "\n";
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const BakedGlyph& g = glyphs[i];
    // Seven ints of up to 11 characters plus the prefix stay under 100 characters, so no line is
    // cut.
    char line[128];
    // ASCII and the German letters as byte lines, which every reader of the format
    // knows; the other letters as code-point lines, which a byte reader skips.
    if (isGlyphByte(g.code))
      std::snprintf(line, sizeof line, "glyph 0x%02X %d %d %d %d %d %d %d\n", g.code, at[i].first,
                    at[i].second, g.w, g.h, g.xoff, g.yoff, g.advance);
    else
      std::snprintf(line, sizeof line, "char 0x%04X %d %d %d %d %d %d %d\n", g.code, at[i].first,
                    at[i].second, g.w, g.h, g.xoff, g.yoff, g.advance);
    fnt << line;
  }
  // The picture is written first, so a failure here leaves the table unwritten.
  if (!atlas.writeDds(dir + "/" + stem + ".dds")) return false;
  std::ofstream out(dir + "/" + recipe.fileName, std::ios::binary | std::ios::trunc);
  out << fnt.str();
  return bool(out);
}
