// Fonts on a small fixture with known metrics, and the string table.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/engine/Utf8.h"
#include "platform/engine/hgeFont.h"
#include "platform/engine/hgeGUICtrls.h"
#include "platform/engine/hgeStringTable.h"
#include "tests/platform/engine/Capture.h"
#include "tests/platform/engine/DdsFixture.h"

namespace {

// Line height 10. 'A' (and 0xE4) is a 4 x 8 block advancing 5; 'B' a 4 x 8
// block drawn 1 right and 2 down of the pen, advancing 7; blank advances 4.
const char* kFixture =
    "# fixture\n"
    "texture glyphs.dds\n"
    "height 10\n"
    "glyph 0x41 0 0 4 8 0 0 5\n"
    "glyph 66 4 0 4 8 1 2 7\n"
    "glyph 0x20 0 0 0 0 0 0 4\n"
    "glyph 0xE4 0 0 4 8 0 0 5\n";

// The fixture with two glyphs named by code point: U+0151 advancing 6 and the
// replacement U+FFFD, a block 4 x 8 drawn 2 right of the pen, advancing 9.
const char* kUnicodeLines =
    "char 0x151 0 0 4 8 0 0 6\n"
    "char 65533 0 0 4 8 2 0 9\n";

// Writes the glyph picture and a font file next to it, and returns the font's path. All 64 pixels
// are opaque white, so the ink found on screen is exactly the glyph blocks. The two variants have
// separate font files but share the picture.
std::string fixtureFont(bool unicode = false) {
  ::mkdir("fontfix", 0755);
  DdsLayout s;
  s.width = 8;
  s.height = 8;
  writeFile("fontfix/glyphs.dds", makeDds(s, std::vector<uint32_t>(64, 0xFFFFFFFF)));
  const char* path = unicode ? "fontfix/unicode.fnt" : "fontfix/small.fnt";
  std::ofstream(path) << kFixture << (unicode ? kUnicodeLines : "");
  return path;
}

// Widths are sums of advances and not of ink: "AB" is 5 + 7 = 12 and "AB AB" is 12 + 4 + 12 = 28.
// With several lines the widest counts. This font has no replacement glyph, so unknown characters
// and broken bytes add nothing. No engine is started, so measuring must work without one.
TEST(FontTest, WidthAndHeight) {
  hgeFont font(fixtureFont().c_str());
  ASSERT_TRUE(font.IsLoaded());
  EXPECT_FLOAT_EQ(font.GetHeight(), 10);
  struct Case {
    const char* text;
    float scale, width;
  } cases[] = {
      {"A", 1, 5},      {"AB", 1, 12},          {"AB AB", 1, 28},   {"A\nAB", 1, 12},
      {"AB\nA", 1, 12}, {"A?B\x01\xFF", 1, 12}, {"\xC3\xA4", 1, 5}, {"", 1, 0},
      {"AB", 2, 24},    {"AB", 0.5f, 6},
  };
  for (const Case& c : cases) {
    font.SetScale(c.scale);
    EXPECT_FLOAT_EQ(font.GetStringWidth(c.text), c.width) << "'" << c.text << "' at scale " << c.scale;
  }
  EXPECT_FLOAT_EQ(font.GetStringWidth(nullptr), 0);
  // The last case left the scale at 0.5, so a scaled height would be 5 here.
  EXPECT_FLOAT_EQ(font.GetHeight(), 10) << "the height is the unscaled line height";
}

// UTF-8 as the fonts measure it: every character a glyph, a broken piece or a character
// the font lacks the replacement (9), a control character nothing.
TEST(FontTest, Utf8TextIsMeasuredByCharacter) {
  hgeFont font(fixtureFont(true).c_str());
  ASSERT_TRUE(font.IsLoaded());
  // The widths also fix how many replacements a broken sequence yields. E2 98 is a proper start of
  // a character, so the pair counts once: 9. In ED A0 80 the second byte may not follow the first,
  // so each of the three bytes counts alone: 27.
  struct Case {
    const char* what;
    const char* text;
    float width;
  } cases[] = {
      {"two-byte letters", "\xC3\xA4\xC5\x91", 5 + 6},
      {"a cp1252 glyph line names its code point", "\xC3\xA4", 5},
      {"missing ASCII", "A?", 5 + 9},
      {"missing letter", "\xE2\x98\x83", 9},
      {"missing letter beyond the BMP", "\xF0\x9F\x98\x80", 9},
      {"stray continuation bytes", "\x80\xBF", 9 + 9},
      {"a lone cp1252 byte",
       "A\xE4"
       "B",
       5 + 9 + 7},
      {"overlong slash", "\xC0\xAF", 9 + 9},
      {"overlong three-byte form", "\xE0\x80\xAF", 9 + 9 + 9},
      {"surrogate", "\xED\xA0\x80", 9 + 9 + 9},
      {"above U+10FFFF", "\xF4\x90\x80\x80", 9 * 4},
      {"cut short at the end", "A\xC5", 5 + 9},
      {"cut short before a letter",
       "\xE2\x98"
       "A",
       9 + 5},
      {"four bytes cut to three",
       "\xF0\x9F\x98"
       "B",
       9 + 7},
      {"control characters without glyphs",
       "A\x01\t\r\xC2\x85"
       "B",
       5 + 7},
      {"invalid bytes", "\xFE\xFF", 9 + 9},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(font.GetStringWidth(c.text), c.width) << c.what;
  EXPECT_TRUE(font.HasChar(0x151));
  EXPECT_TRUE(font.HasChar(0xE4));
  // HasChar tells whether the font has its own glyph, so it is false even though this character is
  // drawn as the replacement.
  EXPECT_FALSE(font.HasChar(0x2603));
}

TEST(FontTest, MissingOrBrokenFilesGiveAnEmptyFont) {
  ::mkdir("fontfix", 0755);
  // Apart from the missing file, each text breaks one rule: no height, too few numbers, a glyph
  // byte above 255, a code point above 0x10FFFF or in the surrogate range, a glyph for the line
  // feed, a negative size, or a number that is not finite.
  struct Case {
    const char* name;
    const char* text;  // null: no file
  } cases[] = {
      {"missing.fnt", nullptr},
      {"noheight.fnt", "glyph 0x41 0 0 4 8 0 0 5\n"},
      {"badglyph.fnt", "height 10\nglyph 0x41 0 0 4 8 0 0\n"},
      {"badbyte.fnt", "height 10\nglyph 256 0 0 4 8 0 0 5\n"},
      {"badchar.fnt", "height 10\nchar 0x110000 0 0 4 8 0 0 5\n"},
      {"surrogate.fnt", "height 10\nchar 0xD800 0 0 4 8 0 0 5\n"},
      {"shortchar.fnt", "height 10\nchar 0x151 0 0 4 8 0 0\n"},
      {"linefeed.fnt", "height 10\nglyph 10 0 0 4 8 0 0 5\n"},
      {"negative.fnt", "height 10\nglyph 65 0 0 -4 8 0 0 5\n"},
      {"not a number.fnt", "height 10\nglyph 65 0 0 nan 8 0 0 5\n"},
      {"infinite.fnt", "height inf\n"},
  };
  for (const Case& c : cases) {
    std::string path = std::string("fontfix/") + c.name;
    if (c.text) std::ofstream(path) << c.text;
    hgeFont font(path.c_str());
    EXPECT_FALSE(font.IsLoaded()) << c.name;
    // One bad line rejects the whole file: the valid "height 10" before it must not survive.
    EXPECT_FLOAT_EQ(font.GetHeight(), 0) << c.name;
    EXPECT_FLOAT_EQ(font.GetStringWidth("AAA"), 0) << c.name;
    font.Render(0, 0, HGETEXT_LEFT, "AAA");  // draws nothing, no engine needed
  }
}

TEST(FontTest, GlyphBytesAreDecimalOrHexNeverOctal) {
  ::mkdir("fontfix", 0755);
  // Read as octal, "065" would be 53 and "08" no number at all. Signs, a bare "0x", values above
  // 255 and numbers too long for an integer make the file unreadable.
  struct Case {
    const char* byte;
    int value;  // 0: the file is unreadable
  } cases[] = {
      {"065", 65}, {"08", 8},  {"0x41", 65}, {"0X41", 65}, {"0xff", 255}, {"255", 255},
      {"0x", 0},   {"x41", 0}, {"-65", 0},   {"+65", 0},   {"0x100", 0},  {"99999999999999999999", 0},
  };
  for (const Case& c : cases) {
    const std::string path = "fontfix/byte.fnt";
    std::ofstream(path) << "height 10\nglyph " << c.byte << " 0 0 4 8 0 0 5\n";
    hgeFont font(path.c_str());
    EXPECT_EQ(font.IsLoaded(), c.value != 0) << c.byte;
    if (c.value == 0) continue;
    // The byte is a cp1252 character, drawn from its UTF-8 form.
    std::string one, other;
    utf8::append(one, utf8::fromCp1252(static_cast<unsigned char>(c.value)));
    // The neighbouring character must measure 0, which shows that the glyph was stored under this
    // one value. The file names no replacement glyph that could add width.
    utf8::append(other, utf8::fromCp1252(static_cast<unsigned char>(c.value - 1)));
    EXPECT_FLOAT_EQ(font.GetStringWidth(one.c_str()), 5) << c.byte;
    EXPECT_FLOAT_EQ(font.GetStringWidth(other.c_str()), 0) << c.byte;
  }
}

// The boxes follow from the fixture: in "AB" the A covers columns 0 to 3, and the B, drawn 1 right
// of its pen at 5, columns 6 to 9 and rows 2 to 9. Alignment goes by the advance of 12, so
// right-aligned text at 200 starts at 188 and its ink ends at 197. A trailing blank counts as
// well: "A " is 9 wide and starts at 191.
TEST(FontTest, AlignmentScaleAndUnknownBytesOnScreen) {
  std::string path = fixtureFont();
  struct Case {
    const char* what;
    int align;
    float x, scale;
    const char* text;
    InkBox box;  // relative to the line's top y
  } cases[] = {
      {"left", HGETEXT_LEFT, 100, 1, "AB", {100, 0, 109, 9}},
      {"right edge", HGETEXT_RIGHT, 200, 1, "AB", {188, 0, 197, 9}},
      {"centre", HGETEXT_CENTER, 300, 1, "AB", {294, 0, 303, 9}},
      {"scaled", HGETEXT_LEFT, 100, 2, "AB", {100, 0, 119, 19}},
      {"unknown bytes skipped",
       HGETEXT_LEFT,
       100,
       1,
       "A?\x7F"
       "B",
       {100, 0, 109, 9}},
      {"right with a blank", HGETEXT_RIGHT, 200, 1, "A ", {191, 0, 194, 7}},
  };
  // Each case gets its own strip of 40 rows, searched from 5 rows above its line to 35 below the
  // line's top. Even the scaled text, 20 rows high, stays clear of the next strip.
  const int band = 40;
  Picture p = drawOnce([&] {
    // The font is built inside the callback, where the engine is running, because drawing needs
    // its texture.
    hgeFont font(path.c_str());
    int y = 10;
    for (const Case& c : cases) {
      font.SetScale(c.scale);
      font.Render(c.x, float(y), c.align, c.text);
      y += band;
    }
  });
  int y = 10;
  for (const Case& c : cases) {
    // The table's rows count from the line's top, so the strip's own y is added; the columns are
    // already screen positions.
    InkBox want{c.box.x0, c.box.y0 + y, c.box.x1, c.box.y1 + y};
    EXPECT_EQ(inkBox(p, 0, y - 5, 1024, y + band - 5), want) << c.what;
    y += band;
  }
}

TEST(FontTest, MissingCharactersDrawTheReplacementAndWrapsCutBetweenCharacters) {
  std::string path = fixtureFont(true);
  Picture p = drawOnce([&] {
    hgeFont font(path.c_str());
    font.Render(100, 10, HGETEXT_LEFT,
                "A\xE2\x98\x83"
                "B");                            // the replacement 2 right of its pen at 105
    font.Render(100, 50, HGETEXT_LEFT, "\xC3");  // a lone lead byte
    // Five two-byte letters advancing 6 in a box 20 wide: three on the first line.
    font.RenderBox(100, 100, 20, 100, HGETEXT_LEFT, "\xC5\x91\xC5\x91\xC5\x91\xC5\x91\xC5\x91");
  });
  // The A takes the pen from 100 to 105, the replacement's block covers 107 to 110 and its advance
  // of 9 moves the pen to 114, so the B covers 115 to 118.
  EXPECT_EQ(inkBox(p, 0, 5, 300, 45), (InkBox{100, 10, 118, 19}));
  // The ink starts at 102 and not at 100, which tells the replacement from an ordinary glyph.
  EXPECT_EQ(inkBox(p, 0, 45, 300, 85), (InkBox{102, 50, 105, 57}));
  // Three letters take 18 of the 20 pixels and a fourth would need 24. The third starts at 112 and
  // ends at 115, and the two left over end at 109 on the next line. A cut inside a letter's two
  // bytes would bring in replacement blocks and move these edges.
  EXPECT_EQ(inkBox(p, 0, 100, 300, 110), (InkBox{100, 100, 115, 107}));
  EXPECT_EQ(inkBox(p, 0, 110, 300, 120), (InkBox{100, 110, 109, 117}));
  EXPECT_EQ(inkBox(p, 0, 120, 300, 200), InkBox{}) << "two lines, no broken pieces";
}

TEST(FontTest, LineBreaksSpacingColourAndWrapping) {
  std::string path = fixtureFont();
  Picture p = drawOnce([&] {
    hgeFont font(path.c_str());
    font.SetColor(0xFFFF0000);
    // The spacing multiplies the line height: 10 * 1.5 puts the second line at 25. It stays set on
    // the font, so it goes back to 1 before the next draws.
    font.SetSpacing(1.5f);
    font.Render(100, 10, HGETEXT_LEFT, "A\nAB");  // second line 15 lower
    font.SetSpacing(1.0f);
    font.Render(300, 10, HGETEXT_RIGHT, "AB\nA");                  // each line ends at 300
    font.RenderBox(100, 100, 30, 100, HGETEXT_LEFT, "AB AB AB");   // wraps after "AB AB"
    font.RenderBox(100, 200, 30, 100, HGETEXT_LEFT, "AAAAAAAAA");  // a word wider than the box
    font.RenderBox(100, 300, 30, 15, HGETEXT_LEFT, "AB AB AB");    // only one line fits
    font.SetColor(0xFF00FF00);
    font.RenderBox(400, 400, 30, 100, HGETEXT_RIGHT, "AB\nAB AB AB");
  });
  EXPECT_EQ(inkBox(p, 0, 5, 200, 24), (InkBox{100, 10, 103, 17}));
  EXPECT_EQ(inkBox(p, 0, 25, 200, 40), (InkBox{100, 25, 109, 34}));
  EXPECT_TRUE(near(p.at(101, 11), 0xFF0000, 0)) << "glyphs take the font colour";
  // Each line is aligned by its own width: "AB" starts at 300 - 12 = 288 and "A" at 300 - 5 = 295.
  EXPECT_EQ(inkBox(p, 250, 5, 400, 20), (InkBox{288, 10, 297, 19}));
  EXPECT_EQ(inkBox(p, 250, 20, 400, 40), (InkBox{295, 20, 298, 27}));
  // "AB AB" is 28 wide and fits into 30; a third "AB" would make it 44 and goes to the next line.
  EXPECT_EQ(inkBox(p, 0, 100, 400, 110), (InkBox{100, 100, 125, 109}));
  EXPECT_EQ(inkBox(p, 0, 110, 400, 120), (InkBox{100, 110, 109, 119}));
  EXPECT_EQ(inkBox(p, 0, 120, 400, 190), InkBox{});
  // Six letters fill the 30 pixels exactly and still fit, so the sixth starts at 125 and its ink
  // ends at 128. The other three follow on the next line.
  EXPECT_EQ(inkBox(p, 0, 200, 400, 210), (InkBox{100, 200, 128, 207}));
  EXPECT_EQ(inkBox(p, 0, 210, 400, 220), (InkBox{100, 210, 113, 217}));
  EXPECT_EQ(inkBox(p, 0, 300, 400, 390), (InkBox{100, 300, 125, 309}))
      << "the second line would end below the box";
  // Right-aligned box lines end at the box's right edge 430; the explicit break counts.
  EXPECT_EQ(inkBox(p, 350, 400, 500, 410), (InkBox{418, 400, 427, 409}));
  // The blank at which the line wraps is left out of its width: the line starts at 430 - 28 = 402,
  // where a counted blank would shift it 4 to the left.
  EXPECT_EQ(inkBox(p, 350, 410, 500, 420), (InkBox{402, 410, 427, 419}));
  EXPECT_EQ(inkBox(p, 350, 420, 500, 430), (InkBox{418, 420, 427, 429}));
  EXPECT_TRUE(near(p.at(419, 401), 0x00FF00, 0));
}

// The control centres vertically only, while the mode sets the side the text holds to. One line of
// 10 in a box of 40 starts 15 down, at 215 for the last control, and its right edge is 100 + 100 =
// 200.
TEST(FontTest, TextControlCentresItsLinesInTheBox) {
  std::string path = fixtureFont();
  Picture p = drawOnce([&] {
    hgeFont font(path.c_str());
    hgeGUIText points(1, 830, 565, 80, 40, &font);
    points.SetMode(HGETEXT_RIGHT);
    points.SetColor(0xFFFF6060);
    points.Printf("%d", 0);  // no glyph for '0': draws nothing
    points.Render();
    hgeGUIText label(2, 100, 100, 100, 40, &font);
    label.SetText("A\nA");  // block of 20 in a box of 40: starts 10 down
    label.Render();
    hgeGUIText right(3, 100, 200, 100, 40, &font);
    right.SetMode(HGETEXT_RIGHT);
    right.SetText("AB");
    right.Render();
  });
  // Neither this character nor a replacement has a glyph here, so nothing may appear in the box.
  EXPECT_EQ(inkBox(p, 800, 560, 1000, 610), InkBox{});
  EXPECT_EQ(inkBox(p, 90, 95, 300, 145), (InkBox{100, 110, 103, 127}));
  EXPECT_EQ(inkBox(p, 90, 195, 300, 245), (InkBox{188, 215, 197, 224}));
}

TEST(StringTableTest, FormatAndLookups) {
  ::mkdir("strfix", 0755);
  // Binary mode writes the bytes as they stand, so one line really ends in CR LF and the cp1252
  // bytes stay single bytes.
  std::ofstream("strfix/strings.tbl", std::ios::binary) << "# comment=not a key\n"
                                                           "MainMenuPlay=Play\r\n"
                                                           "\n"
                                                           "Credits00=Line one\\nLine two\n"
                                                           "Quoted=\"  blanks kept  \"\n"
                                                           "Escapes=say \\\"hi\\\" \\\\ back\\slash\n"
                                                           "Percent=100% %s %d\n"
                                                           "  Spaced  =value after the first = sign\n"
                                                           "Umlaut=Gr\xFC\xDF"
                                                           "e\n"
                                                           "Euro=\x80 \x81\n"
                                                           "Empty=\n"
                                                           "EndsInQuote=\"x\\\"\n"
                                                           "EscapedBackslashQuoted=\"a\\\\\"\n"
                                                           "MainMenuPlay=second one is ignored\n"
                                                           "no equals sign here\n";
  hgeStringTable table("strfix/STRINGS.tbl");  // found regardless of case
  // In EndsInQuote the last quote is escaped, so it closes nothing and both quotes stay in the
  // value. In EscapedBackslashQuoted the backslash is itself escaped, so the last quote does close
  // and the pair is removed. An unknown escape such as \s keeps its backslash.
  struct Case {
    const char* key;
    const char* text;  // null: missing
  } cases[] = {
      {"MainMenuPlay", "Play"},
      {"Credits00", "Line one\nLine two"},
      {"Quoted", "  blanks kept  "},
      {"Escapes", "say \"hi\" \\ back\\slash"},
      {"Percent", "100% %s %d"},
      {"Spaced", "value after the first = sign"},
      {"Umlaut",
       "Gr\xC3\xBC\xC3\x9F"
       "e"},                                  // cp1252 in the file, UTF-8 as drawn
      {"Euro", "\xE2\x82\xAC \xEF\xBF\xBD"},  // a byte cp1252 leaves unassigned is the replacement
      {"Empty", ""},
      {"EndsInQuote", "\"x\""},
      {"EscapedBackslashQuoted", "a\\"},
      {"mainmenuplay", nullptr},
      {"# comment", nullptr},
      {"no equals sign here", nullptr},
      {"Missing", nullptr},
  };
  // Taken before the other lookups and compared again after them, so lookups of other or missing
  // keys must not move a text already handed out. The later check compares addresses, not
  // characters.
  const char* play = table.GetString("MainMenuPlay");
  for (const Case& c : cases) {
    const char* got = table.GetString(c.key);
    // A missing key gives null, while a key with nothing after its equals sign gives an empty
    // text, so the two are checked apart.
    if (c.text)
      EXPECT_STREQ(got, c.text) << c.key;
    else
      EXPECT_EQ(got, nullptr) << c.key;
  }
  EXPECT_EQ(table.GetString("MainMenuPlay"), play) << "the same pointer every time";
  EXPECT_EQ(table.GetString(nullptr), nullptr);
  // The comment, the repeated key and the line without an equals sign add no entry, and of the two
  // MainMenuPlay lines the first one stays.
  EXPECT_EQ(table.Count(), 11u);

  // A table whose file does not exist is simply empty, and lookups in it return null.
  hgeStringTable none("strfix/absent.tbl");
  EXPECT_EQ(none.Count(), 0u);
  EXPECT_EQ(none.GetString("MainMenuPlay"), nullptr);
}

}  // namespace
