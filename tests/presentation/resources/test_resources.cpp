// The shared string table, fonts and cursors, loaded from small fixture files written
// into a temporary working directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/HGE.h"
#include "platform/engine/hgeFont.h"
#include "platform/engine/hgeSprite.h"
#include "presentation/resources/FitName.h"
#include "presentation/resources/Resources.h"
#include "tests/platform/engine/DdsFixture.h"

namespace {

// The folders are made first because an output stream does not create them. Binary mode keeps each
// "\n" as one byte, and the unnamed stream is closed at the end of its statement, so the file is
// complete before a loader opens it.
void writeText(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// An uncompressed 32-bit DDS picture of one colour.
void writeDds(const std::string& path, uint32_t width, uint32_t height) {
  DdsLayout layout;
  layout.width = width;
  layout.height = height;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // The width is widened before the multiplication so that the pixel count is computed in size_t;
  // the 32 by 20 cursor gives 640 white pixels.
  writeFile(path, makeDds(layout, std::vector<uint32_t>(size_t(width) * height, 0xFFFFFFFF)));
}

// Gives each test a working directory of its own, because the resources are looked up under
// relative paths such as data/Fonts. What a test does not write there is missing for the loader,
// which some tests rely on.
class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/druvan-resources-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    std::filesystem::current_path(dir_);
    engine_ = hgeCreate(HGE_VERSION);
    ASSERT_NE(engine_, nullptr);
  }
  // The order matters: the resources go back while the engine still exists, and the process leaves
  // the temporary folder before it is deleted. dir_ is an absolute path, so it still names the
  // folder after the change of directory.
  void TearDown() override {
    freeResources();
    engine_->Release();
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(dir_);
  }

  HGE* engine_ = nullptr;
  std::filesystem::path previous_;
  std::filesystem::path dir_;
};

TEST_F(ResourcesTest, TextsOnlyWhileLoaded) {
  // The quotes keep the blanks around the dash and are not part of the value, which is five
  // characters long. Keys are matched with their case, so "playernamehuman" finds nothing.
  writeText("data/Text/strings.tbl", "PlayerNameHuman=Spieler\nNoText=\"  -  \"\n");
  EXPECT_EQ(getText("PlayerNameHuman"), nullptr) << "before loadResources";
  loadResources();
  ASSERT_NE(getText("PlayerNameHuman"), nullptr);
  EXPECT_STREQ(getText("PlayerNameHuman"), "Spieler");
  EXPECT_STREQ(getText("NoText"), "  -  ");
  EXPECT_EQ(getText("playernamehuman"), nullptr);
  EXPECT_EQ(getText("Missing"), nullptr);
  EXPECT_EQ(getText(nullptr), nullptr);
  freeResources();
  EXPECT_EQ(getText("PlayerNameHuman"), nullptr) << "after freeResources";
}

TEST_F(ResourcesTest, FontsInOrderWithTheirColours) {
  writeText("data/Fonts/Galahad42.fnt", "height 40\nglyph 0x41 0 0 10 40 0 0 12\n");
  writeText("data/Fonts/Arial12.fnt", "height 12\n");
  // With height 0 the single item starts at the middle of its area: 315 + 155 = 470.
  EXPECT_FLOAT_EQ(menuItemPosition(0, 1).y, 315 + 310 / 2.0f) << "no font yet: height 0";
  loadResources();
  // In the order of the font slots: slots 4 to 8 are white and the others share one tint. A font
  // inserted in the middle shifts every later entry of this table.
  const uint32_t colours[Fonts::Count] = {0xFFD7E884, 0xFFD7E884, 0xFFD7E884, 0xFFD7E884,
                                          0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                                          0xFFFFFFFF, 0xFFD7E884, 0xFFD7E884};
  for (int i = 0; i < Fonts::Count; ++i) {
    ASSERT_NE(theLayout.fonts[i], nullptr) << i;
    EXPECT_EQ(theLayout.fonts[i]->GetColor(), colours[i]) << i;
  }
  EXPECT_FLOAT_EQ(theLayout.fonts[Fonts::Galahad42]->GetHeight(), 40.0f);
  EXPECT_FLOAT_EQ(theLayout.fonts[Fonts::Arial12]->GetHeight(), 12.0f);
  EXPECT_FALSE(theLayout.fonts[Fonts::Galahad28]->IsLoaded()) << "a missing file gives an empty font";

  // The loaded Galahad42 is 40 high, so the same item now starts half of that higher: 315 + 270 /
  // 2 = 450 instead of 470.
  const LayoutPoint centre = menuItemPosition(0, 1);
  EXPECT_FLOAT_EQ(centre.x, 517.0f);
  EXPECT_FLOAT_EQ(centre.y, 315 + (310 - 40) / 2.0f);
  freeResources();
  // The slots are cleared and not just their fonts deleted, so a later reader meets null and not a
  // dangling pointer.
  for (hgeFont* font : theLayout.fonts) EXPECT_EQ(font, nullptr);
}

TEST_F(ResourcesTest, CursorsCentredOnTheirPicture) {
  writeDds("data/UI/menucursor.dds", 32, 20);
  loadResources();
  ASSERT_NE(theLayout.menuCursor, nullptr);
  EXPECT_NE(theLayout.menuCursorTexture, 0u);
  EXPECT_EQ(theLayout.menuCursor->GetTexture(), theLayout.menuCursorTexture);
  EXPECT_FLOAT_EQ(theLayout.menuCursor->GetWidth(), 32.0f);
  EXPECT_FLOAT_EQ(theLayout.menuCursor->GetHeight(), 20.0f);
  float hx = 0;
  float hy = 0;
  theLayout.menuCursor->GetHotSpot(&hx, &hy);
  // The hot spot is half the picture's size, 32 / 2 and 20 / 2, so it follows the file and is not
  // a fixed offset.
  EXPECT_FLOAT_EQ(hx, 16.0f);
  EXPECT_FLOAT_EQ(hy, 10.0f);
  // A missing picture still gives a sprite, without a picture.
  ASSERT_NE(theLayout.gameCursor, nullptr);
  EXPECT_EQ(theLayout.gameCursorTexture, 0u);
  freeResources();
  EXPECT_EQ(theLayout.menuCursor, nullptr);
  EXPECT_EQ(theLayout.gameCursor, nullptr);
  EXPECT_EQ(theLayout.menuCursorTexture, 0u);
  EXPECT_EQ(theLayout.stringTable, nullptr);
}

}  // namespace

namespace {

// A name fitted to its room: whole when it fits, else the longest beginning that fits
// with "..." behind it, never wider than the room nor longer than the bytes allowed.
TEST_F(ResourcesTest, ANameIsFittedToItsRoomWithAnEllipsis) {
  // W is 10 px wide, i 2 px and the dot 3 px.
  writeText("fonts/font.fnt",
            "height 10\nglyph 87 0 0 9 9 0 0 10\nglyph 105 0 0 1 9 0 0 2\nglyph 46 0 0 2 9 0 0 3\n");
  // The last number of a glyph line is the width that counts here, not the picture's width before
  // it: W has a 9 px picture but advances by 10.
  const hgeFont font("fonts/font.fnt");
  ASSERT_TRUE(font.IsLoaded());
  const std::string wide1023(1023, 'W');
  // The dots take 9 px. "WWWi" is 32 px and misses a room of 31, so 22 px remain for letters and
  // two W's fit. In 240 px, 23 W's and the dots make 239. Eight i's are 16 px and miss 14, which
  // leaves 5 px and so two i's.
  struct Case {
    const char* what;
    std::string name;
    size_t maxBytes;
    float width;
    std::string shown;
  } cases[] = {
      {"a name that fits", "WWi", 100, 22, "WWi"},
      {"one pixel too wide", "WWWi", 100, 31, "WW..."},
      {"only the ellipsis fits", "WWW", 100, 9, "..."},
      {"not even the ellipsis fits", "WWW", 100, 8, ""},
      {"1023 wide letters in a 240 px panel", wide1023, 1023, 240, std::string(23, 'W') + "..."},
      {"a field without its end mark is read to its bound", std::string(20, 'i'), 8, 1000,
       std::string(8, 'i')},
      {"a field cut to its bound and then to its room", std::string(20, 'i'), 8, 14, "ii..."},
      {"no name", "", 100, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string shown = fitName(c.name.c_str(), c.maxBytes, &font, c.width);
    EXPECT_EQ(shown, c.shown);
    EXPECT_LE(font.GetStringWidth(shown.c_str()), c.width);
    // Room for eight bytes and the closing zero. The form that fills a buffer must therefore agree
    // with the form that returns a string when that one is bounded to sizeof buffer - 1.
    char buffer[9];
    fitName(buffer, sizeof buffer, c.name.c_str(), &font, c.width);
    EXPECT_EQ(std::string(buffer), fitName(c.name.c_str(), sizeof buffer - 1, &font, c.width));
  }
  EXPECT_EQ(fitName(wide1023.c_str(), 1023, nullptr, 10), wide1023) << "no font, no room to keep to";
}

// UTF-8 names are measured and cut by character: Ä (two bytes) is 10 px wide, a broken
// piece or a character the font lacks draws the 6-px replacement. The end of a text
// being typed shows behind "...".
TEST_F(ResourcesTest, UnicodeNamesAreCutBetweenCharacters) {
  writeText("fonts/font.fnt",
            "height 10\nglyph 87 0 0 9 9 0 0 10\nglyph 105 0 0 1 9 0 0 2\nglyph 46 0 0 2 9 0 0 3\n"
            "char 0xC4 0 0 9 9 0 0 10\nchar 0xFFFD 0 0 5 9 0 0 6\n");
  const hgeFont font("fonts/font.fnt");
  ASSERT_TRUE(font.IsLoaded());
  const std::string ae = "\xC3\x84";
  std::string longName;  // 127 "Ä" and a "W": 255 bytes
  for (int i = 0; i < 127; ++i) longName += ae;
  longName += "W";
  auto times = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  // From the front, 23 "Ä" and the dots make 239 px; from the end, the "W" and 22 "Ä" do. A bound
  // of 4 bytes falls inside the second "Ä" of "iÄÄ", so that letter is dropped whole. With 5 bytes
  // and 20 px, "iÄ..." would need 6 bytes and 21 px, while "...Ä" takes exactly 5 bytes and 19 px.
  struct Case {
    const char* what;
    std::string name;
    size_t maxBytes;
    float width;
    std::string shown, shownEnd;  // fitName, fitNameEnd
  } cases[] = {
      {"fits", "i" + ae, 100, 12, "i" + ae, "i" + ae},
      {"255 bytes in a 240 px panel", longName, 255, 240, times(ae, 23) + "...", "..." + times(ae, 22) + "W"},
      {"one pixel too wide", "WW" + ae + "i", 100, 31, "WW...", "...W" + ae + "i"},
      {"a field bound inside a letter", "i" + ae + ae, 4, 1000, "i" + ae, "i" + ae},
      {"the byte bound leaves no room for the dots behind a letter", "i" + ae + ae + ae, 5, 20, "i...",
       "..." + ae},
      {"a broken piece is one character", "i\xE2\x98" + ae + "W", 100, 20, "i\xE2\x98...", "...W"},
      {"a letter the font lacks", "\xE2\x98\x83i", 100, 8, "\xE2\x98\x83i", "\xE2\x98\x83i"},
      {"not even the ellipsis fits", ae + ae, 100, 8, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(fitName(c.name.c_str(), c.maxBytes, &font, c.width), c.shown);
    EXPECT_EQ(fitNameEnd(c.name.c_str(), c.maxBytes, &font, c.width), c.shownEnd);
    EXPECT_LE(font.GetStringWidth(c.shown.c_str()), c.width);
    EXPECT_LE(font.GetStringWidth(c.shownEnd.c_str()), c.width);
  }
}

// A long chat message is broken into lines of the room: at blanks, inside a word only
// where the word alone is wider, never inside a character.
TEST_F(ResourcesTest, ALongTextIsWrappedBetweenWordsAndCharacters) {
  // W 10 px, i 2 px, blank 4 px, Ä (two bytes) 10 px.
  writeText("fonts/wrap.fnt",
            "height 10\nglyph 87 0 0 9 9 0 0 10\nglyph 105 0 0 1 9 0 0 2\nglyph 32 0 0 0 0 0 0 4\n"
            "char 0xC4 0 0 9 9 0 0 10\n");
  const hgeFont font("fonts/wrap.fnt");
  ASSERT_TRUE(font.IsLoaded());
  const std::string ae = "\xC3\x84";
  // "WW WW" is 20 + 4 + 20 = 44 px, so it fits 44 and breaks at 43. Three W's with two blanks are
  // 38 px and the fourth would make 52, hence the break in a room of 40. An empty text still gives
  // one empty line, and a letter too wide for the room gets a line to itself, so the wrapping
  // moves on.
  struct Case {
    const char* what;
    std::string text;
    float width;
    std::vector<std::string> lines;
  } cases[] = {
      {"fits", "WW WW", 44, {"WW WW"}},
      {"at the blank", "WW WW", 43, {"WW", "WW"}},
      {"at the last blank that fits", "W W W W", 40, {"W W W", "W"}},
      {"a word wider than the room", "WWWWW", 20, {"WW", "WW", "W"}},
      {"a wide word after a short one", "W WWWWW", 20, {"W", "WW", "WW", "W"}},
      {"the blanks at a break belong to neither line", "WW    WW", 20, {"WW", "WW"}},
      {"two-byte letters stay whole", ae + ae + ae, 25, {ae + ae, ae}},
      {"a letter wider than the room stays on its line", ae + "i", 5, {ae, "i"}},
      {"empty", "", 10, {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(wrapText(c.text, &font, c.width), c.lines) << c.what;
  // Without a font nothing can be measured, so the text comes back as one line however small the
  // room is.
  EXPECT_EQ(wrapText("WWWW", nullptr, 1), std::vector<std::string>{"WWWW"});
}

}  // namespace
