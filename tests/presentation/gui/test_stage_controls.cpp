// The screen base and the basic controls: backgrounds, the fade, the bitmap button,
// the menu item, the static picture and text, the load-error box and the sounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/hgeSprite.h"
#include "presentation/gui/GameStage.h"
#include "presentation/gui/hgeGUIBitmapButton.h"
#include "presentation/gui/hgeGUIMenuItem.h"
#include "presentation/gui/hgeGUIStaticBitmap.h"
#include "presentation/gui/hgeGUIStaticText.h"
#include "presentation/layout/LayoutData.h"
#include "tests/presentation/gui/GuiFixture.h"

namespace guitest {
namespace {

uint8_t alphaOf(uint32_t argb) { return static_cast<uint8_t>(argb >> 24); }

TEST_F(GuiTest, StageLoadsItsBackgroundOnEnterAndFreesItOnLeave) {
  start("", 1, 0.02f, "1");
  GameStage stage;
  stage.setBackground("data/UI/menuback.dds");
  EXPECT_EQ(stage.backgroundSprite, nullptr) << "nothing is loaded before the screen is entered";
  stage.enter();
  EXPECT_TRUE(stage.active);
  ASSERT_NE(stage.backgroundSprite, nullptr);
  EXPECT_NE(stage.backgroundTexture, 0u);
  EXPECT_FLOAT_EQ(stage.backgroundSprite->GetWidth(), 1024);
  EXPECT_FLOAT_EQ(stage.backgroundSprite->GetHeight(), 768);
  run([](int) {}, [&] { stage.render(); });
  Picture shot = screenshot(1);
  EXPECT_EQ(shot.at(0, 0) & 0xFFFFFF, kBackgroundColor & 0xFFFFFF);
  EXPECT_EQ(shot.at(1023, 767) & 0xFFFFFF, kBackgroundColor & 0xFFFFFF);

  stage.leave();
  EXPECT_FALSE(stage.active);
  EXPECT_EQ(stage.backgroundSprite, nullptr);
  EXPECT_EQ(stage.backgroundTexture, 0u);
  EXPECT_STREQ(stage.backgroundFile, "data/UI/menuback.dds") << "the name stays for the next enter";
  EXPECT_TRUE(errorBoxes().empty());
}

TEST_F(GuiTest, StageWhileActiveReloadsAtOnceAndReportsAMissingFileOnEveryEnter) {
  start("", 0);
  GameStage stage;
  stage.enter();
  EXPECT_EQ(stage.backgroundSprite, nullptr) << "no file, no picture";
  stage.setBackground("data/UI/menuback.dds");
  EXPECT_NE(stage.backgroundSprite, nullptr) << "an active screen loads a new background at once";
  stage.setBackground("data/UI/nothere.dds");
  EXPECT_EQ(stage.backgroundSprite, nullptr);
  stage.leave();
  stage.enter();
  stage.render();  // draws nothing and does not crash
  stage.leave();
  std::vector<std::string> expected(2, "Can't load 'data/UI/nothere.dds'");
  EXPECT_EQ(errorBoxes(), expected);
  EXPECT_EQ(destroySprite(new hgeSprite(0, 0, 0, 4, 4)), nullptr);
}

TEST_F(GuiTest, MissingPicturesGiveOneErrorBoxEachAndDrawNothing) {
  start("", 1, 0.02f, "1");
  auto* bitmap = new hgeGUIStaticBitmap(1, "data/UI/gone.dds", 0, 100, 100);
  auto* sized = new hgeGUIStaticBitmap(2, "data/UI/gone2.dds", 625, 165, 0, 100, 200);
  auto* button = new hgeGUIBitmapButton(3, 60, 30, 0, "data/UI/gone3.dds", nullptr, 300, 100, nullptr);
  gui->AddCtrl(bitmap);
  gui->AddCtrl(sized);
  gui->AddCtrl(button);
  std::vector<std::string> expected = {"Can't load 'data/UI/gone.dds'", "Can't load 'data/UI/gone2.dds'",
                                       "Can't load 'data/UI/gone3.dds'"};
  EXPECT_EQ(errorBoxes(), expected);
  ASSERT_NE(bitmap->sprite, nullptr) << "an empty picture takes the failed one's place";
  EXPECT_FLOAT_EQ(bitmap->width, 0);
  EXPECT_FLOAT_EQ(sized->width, 0) << "a failed picture has no size, so it draws no plain quad";
  bitmap->setBitmap("data/UI/picture.dds");
  EXPECT_FLOAT_EQ(bitmap->width, 40);
  EXPECT_FLOAT_EQ(bitmap->height, 20);
  bitmap->setBitmap(nullptr);
  EXPECT_EQ(bitmap->sprite, nullptr);
  runGui();
  Picture shot = screenshot(1);
  for (int y = 90; y < 400; y += 5)
    for (int x = 90; x < 800; x += 5) ASSERT_EQ(shot.at(x, y) & 0xFFFFFF, 0u) << x << "," << y;
  EXPECT_EQ(errorBoxes().size(), 3u);
}

// A control with entry delay 0.3 s, entered at time 0 and driven by its container at
// 0.1 s a frame: transparent until 0.3 s, full at 0.4 s and done from then on; the
// container reports nothing while the fade runs.
TEST_F(GuiTest, FadeInWaitsForTheDelayAndEndsAfterTheFadeTime) {
  start("", 6, 0.1f);
  auto* item = new hgeGUIStaticBitmap(1, "data/UI/picture.dds", 0.3f, 10, 10);
  gui->AddCtrl(item);
  gui->Enter();
  EXPECT_EQ(gui->Update(0), 0);
  struct Seen {
    uint8_t alpha;
    bool done;
    int result;
  };
  std::vector<Seen> seen;
  run([&](int) {
    int result = gui->Update(theEngine->Timer_GetDelta());
    seen.push_back({alphaOf(item->channelColor(3)), item->IsDone(), result});
  });
  const Seen expected[] = {{0, false, 0},  {0, false, 0},  {0, false, 0},
                           {255, true, 0}, {255, true, 0}, {255, true, 0}};
  ASSERT_EQ(seen.size(), 6u);
  for (size_t f = 0; f < seen.size(); ++f) {
    EXPECT_EQ(seen[f].alpha, expected[f].alpha) << "at " << 0.1 * double(f + 1) << " s";
    EXPECT_EQ(seen[f].done, expected[f].done) << "at " << 0.1 * double(f + 1) << " s";
    EXPECT_EQ(seen[f].result, expected[f].result) << "at " << 0.1 * double(f + 1) << " s";
  }
}

// Steps of a fade on channel 0 (the text colour): the colour keeps its hue and only
// its alpha moves; a leave during an enter jumps to full and fades out after the delay.
TEST_F(GuiTest, FadeSteps) {
  start("", 0);
  struct Step {
    const char* what;  // "enter", "leave" or "update"
    float dt;
    uint8_t alpha;
    bool done;
  };
  const Step steps[] = {
      {"enter", 0, 0, false},       {"update", 0.35f, 128, false}, {"update", 0.05f, 255, true},
      {"enter", 0, 0, false},       {"update", 0.1f, 0, false},    {"leave", 0, 255, false},
      {"update", 0.2f, 255, false}, {"update", 0.15f, 128, false}, {"update", 0.05f, 0, true},
      {"update", 1.0f, 0, true},
  };
  hgeGUIStaticBitmap item(1, nullptr, 0.3f, 0, 0);
  EXPECT_EQ(item.channelColor(0), theLayout.textColor) << "before any fade the target shows";
  EXPECT_TRUE(item.IsDone());
  int n = 0;
  for (const Step& s : steps) {
    std::string what = s.what;
    if (what == "enter")
      item.Enter();
    else if (what == "leave")
      item.Leave();
    else
      item.Update(s.dt);
    uint32_t color = item.channelColor(0);
    EXPECT_NEAR(alphaOf(color), s.alpha, 1) << "step " << n << " (" << s.what << ")";
    EXPECT_EQ(color & 0xFFFFFF, theLayout.textColor & 0xFFFFFF) << "step " << n;
    EXPECT_EQ(item.IsDone(), s.done) << "step " << n;
    ++n;
  }
}

TEST_F(GuiTest, MenuItemLayout) {
  start("", 0);
  // Fixture fonts: Galahad42 advances 10, its highlight 12; Galahad28 7, its highlight 8.
  struct Case {
    const char* name;
    int style, alignment;
    const char* text;
    float left, right, shiftX;
  };
  const Case cases[] = {
      // "Ok" is 20 px plain, so it counts as 50; framed 24 + "*  *" 48 + the 30 added.
      {"short text left", 0, 0, "Ok", 500, 500 + 102 - 1, 0},
      {"short text right", 0, 1, "Ok", 500 - 102, 500, 50 - 102},
      {"short text centred", 0, 2, "Ok", 500 - 51, 500 + 51, (50 - 102) / 2.0f},
      {"long text centred", 0, 2, "Optionen", 500 - 72, 500 + 72, (80 - 144) / 2.0f},
      {"style 2 has no frame", 2, 0, "Ok", 500, 500 + 52 - 1, 0},
      {"style 2 wide text", 2, 1, "Zurueck zum Spiel", 500 - 136, 500, 119 - 136},
      {"missing text", 0, 0, nullptr, 500, 500 + 98 - 1, 0},
  };
  for (const Case& c : cases) {
    hgeGUIMenuItem item(c.style, 1, 0, c.text, c.alignment, 500, 300);
    EXPECT_FLOAT_EQ(item.rect.x1, c.left) << c.name;
    EXPECT_FLOAT_EQ(item.rect.x2, c.right) << c.name;
    EXPECT_FLOAT_EQ(item.textShiftX, c.shiftX) << c.name;
    EXPECT_FLOAT_EQ(item.rect.y1, 300) << c.name;
    EXPECT_FLOAT_EQ(item.rect.y2, 300 + (c.style == 0 ? 42 : 28)) << c.name;
    EXPECT_FLOAT_EQ(item.textShiftY, c.style == 0 ? -2 : -1) << c.name;
    EXPECT_GE(item.rect.x2 - item.rect.x1 + 1, 50) << c.name;
  }
  hgeGUIMenuItem item(0, 1, 0, "Ok", 2, 500, 300);
  item.setText("Optionen");
  EXPECT_FLOAT_EQ(item.rect.x1, 500 - 72) << "setText lays the item out anew";
}

// Columns of one pixel row, left to right, where a glyph block is (true) or is not.
std::vector<bool> inkColumns(const Picture& shot, int x0, int y, int step, int count) {
  std::vector<bool> ink;
  for (int i = 0; i < count; ++i) ink.push_back((shot.at(x0 + i * step, y) & 0xFFFFFF) != 0);
  return ink;
}

// Focused, style 0 draws "* Ok *" in the highlight font (advance 12, the blank a gap);
// style 2 draws "Ok" alone; unfocused items draw the plain text in the plain font.
TEST_F(GuiTest, MenuItemDrawsTheFramedTextWhenFocused) {
  start("", 1, 0.02f, "1");
  auto* big = new hgeGUIMenuItem(0, 1, 0, "Ok", 0, 100, 100);
  auto* small = new hgeGUIMenuItem(2, 2, 0, "Ok", 0, 100, 200);
  auto* plain = new hgeGUIMenuItem(0, 3, 0, "Ok", 0, 100, 300);
  gui->AddCtrl(big);
  gui->AddCtrl(small);
  gui->AddCtrl(plain);
  big->Focus(true);
  small->Focus(true);
  run([](int) {}, [&] { gui->Render(); });
  Picture shot = screenshot(1);
  // Highlight glyph cells of 12 px, sampled in their middle: '*', ' ', 'O', 'k', ' ', '*', nothing.
  EXPECT_EQ(inkColumns(shot, 106, 120, 12, 7), (std::vector<bool>{1, 0, 1, 1, 0, 1, 0}));
  EXPECT_EQ(inkColumns(shot, 104, 215, 8, 3), (std::vector<bool>{1, 1, 0})) << "style 2: the text alone";
  EXPECT_EQ(shot.at(106, 120), theLayout.whiteTextColor) << "the focused text is in channel 1's colour";
  // The plain text stands shifted by textShiftY (-2) and in channel 0's colour.
  EXPECT_EQ(inkColumns(shot, 105, 320, 10, 3), (std::vector<bool>{1, 1, 0}));
  EXPECT_EQ(shot.at(105, 320), theLayout.textColor);
}

// The mouse over an item plays the hover sound once and focuses it; off and on again
// plays it again; a press plays the click once and the release reports the id.
TEST_F(GuiTest, MenuItemSoundsAndReports) {
  start(
      "1 mouse 120 110\n"
      "2 mouse 125 112\n"
      "3 mouse 600 600\n"
      "4 mouse 120 110\n"
      "5 down left\n"
      "6 up left\n"
      "7 key 0x20 0x20\n"
      "8 key 0x41 0x61\n",
      8);
  auto* item = new hgeGUIMenuItem(0, 4, 0, "Ok", 0, 100, 100);
  gui->AddCtrl(item);
  std::vector<int> results = runGui();
  EXPECT_EQ(results, (std::vector<int>{0, 0, 0, 0, 0, 4, 4, 0}));
  EXPECT_EQ(countSounds(SFX_MOUSEOVER), 2) << "once per arrival over the item";
  EXPECT_EQ(countSounds(SFX_CLICK_POS), 2) << "the press and the Space key";
  EXPECT_EQ(gui->GetFocus(), 4);
  EXPECT_FLOAT_EQ(item->currentPressOffset, 0);
}

TEST_F(GuiTest, MenuItemPressOffsetAndHighlightFollowTheMouse) {
  start(
      "1 mouse 120 110\n"
      "2 down left\n"
      "3 up left\n"
      "4 mouse 600 600\n",
      4);
  auto* item = new hgeGUIMenuItem(0, 4, 0, "Ok", 0, 100, 100);
  gui->AddCtrl(item);
  struct Seen {
    bool focused;
    float offset;
  };
  std::vector<Seen> seen;
  run([&](int) {
    gui->Update(theEngine->Timer_GetDelta());
    seen.push_back({item->focused, item->currentPressOffset});
  });
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_TRUE(seen[0].focused);
  EXPECT_FLOAT_EQ(seen[1].offset, 4) << "style 0 sinks by 4 px while pressed";
  EXPECT_FLOAT_EQ(seen[2].offset, 0);
  EXPECT_FALSE(seen[3].focused) << "leaving the item removes the highlight";
  EXPECT_EQ(countSounds(SFX_MOUSEOVER), 1) << "leaving makes no sound";
}

// Enter or Space on a focused button plays the click once and reports the id; the
// pictures follow the state: normal, over when focused, pressed while held.
TEST_F(GuiTest, BitmapButtonKeysMouseAndPictures) {
  start(
      "1 key 0x0D 0x0D\n"
      "2 key 0x20 0x20\n"
      "3 key 0x41 0x61\n"
      "4 mouse 210 110\n"
      "5 down left\n"
      "7 up left\n",
      8, 0.02f, "3,4,5");
  auto* button = new hgeGUIBitmapButton(9, 60, 30, 0, "data/UI/button_norm.dds", "data/UI/button_over.dds",
                                        200, 100, "data/UI/button_pressed.dds");
  gui->AddCtrl(button);
  gui->SetFocus(9);
  // The keys go to the focused button; then the focus goes, and the mouse brings it back.
  std::vector<int> results = runGui([&](int f) {
    if (f == 3) gui->SetFocus(0);
  });
  EXPECT_EQ(results, (std::vector<int>{9, 9, 0, 0, 0, 0, 9, 0}));
  EXPECT_EQ(countSounds(SFX_CLICK_POS), 3) << "Enter, Space and the mouse press, once each";
  EXPECT_EQ(countSounds(SFX_MOUSEOVER), 0) << "a button has no hover sound";
  EXPECT_EQ(screenshot(3).at(230, 115) & 0xFFFFFF, kButtonNormal & 0xFFFFFF);
  EXPECT_EQ(screenshot(4).at(230, 115) & 0xFFFFFF, kButtonOver & 0xFFFFFF);
  EXPECT_EQ(screenshot(5).at(230, 115) & 0xFFFFFF, kButtonPressed & 0xFFFFFF);
  EXPECT_FALSE(button->pressed);
}

TEST_F(GuiTest, ButtonWithoutOverPictureShowsTheNormalOne) {
  start("", 1, 0.02f, "1");
  auto* button = new hgeGUIBitmapButton(9, 60, 30, 0, "data/UI/button_norm.dds", nullptr, 200, 100, nullptr);
  gui->AddCtrl(button);
  button->Focus(true);
  button->pressed = true;
  runGui();
  EXPECT_EQ(screenshot(1).at(230, 115) & 0xFFFFFF, kButtonNormal & 0xFFFFFF);
  EXPECT_FLOAT_EQ(button->rect.x2, 260);
  EXPECT_FLOAT_EQ(button->rect.y2, 130);
}

TEST_F(GuiTest, StaticTextLayoutAndNullText) {
  start("", 0);
  struct Case {
    const char* name;
    int style, alignment;
    const char* text;
    float left, right, bottom;
  };
  const Case cases[] = {
      {"left", 2, 0, "Name", 300, 300 + 28 - 1, 228},
      {"centred", 0, 2, "Name", 300 - 20, 300 + 20, 242},
      {"missing text", 2, 0, nullptr, 300, 299, 228},
  };
  for (const Case& c : cases) {
    hgeGUIStaticText text(c.style, 1, 0, c.text, c.alignment, 300, 200);
    EXPECT_TRUE(text.isStatic) << c.name;
    EXPECT_FLOAT_EQ(text.rect.x1, c.left) << c.name;
    EXPECT_FLOAT_EQ(text.rect.x2, c.right) << c.name;
    EXPECT_FLOAT_EQ(text.rect.y2, c.bottom) << c.name;
    EXPECT_EQ(text.channelColor(0), theLayout.tableTextColor) << c.name;
    text.Render();  // a null text draws nothing
  }
}

}  // namespace
}  // namespace guitest
