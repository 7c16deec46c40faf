// The drawing demo's headless screenshot, and the same demo in a real window under Xvfb.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/platform/engine/PngRead.h"

namespace {

const std::string kDemo = ENGINEDEMO_PATH;
// The window runs must open a real window whatever the test's own environment asks for.
const std::string kWindowRun = "env -u DRUVAN_HEADLESS -u SDL_VIDEODRIVER ";

bool runDemo(const std::string& dir, const std::string& prefix, const std::string& extra) {
  std::string cmd = prefix + "'" + kDemo + "' --out '" + dir + "' " + extra + " > '" + dir + ".log' 2>&1";
  return std::system(cmd.c_str()) == 0;
}

bool inkIn(const Picture& p, int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if ((p.at(x, y) & 0xFFFFFF) != 0) return true;
  return false;
}

class DemoShot : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(runDemo("demo-headless", "", "--frames 3"));
    ASSERT_TRUE(readPng("demo-headless/frame-3.png", &shot_));
  }
  static Picture shot_;
};
Picture DemoShot::shot_;

TEST_F(DemoShot, SpritesShowTheExpectedColours) {
  ASSERT_EQ(shot_.width, 1024);
  ASSERT_EQ(shot_.height, 768);
  struct Case {
    const char* what;
    int x, y;
    uint32_t rgb;
  } cases[] = {
      {"background", 10, 10, 0x000000},
      {"untextured quad", 150, 150, 0x00C000},
      {"blue half at half alpha, turned to the top", 330, 170, 0x000080},
      {"yellow half tinted, turned to the bottom", 330, 230, 0x804000},
      {"yellow half over the quad's lower edge", 260, 230, 0x804000},
      {"blue half blended over the quad", 260, 170, 0x006080},
      {"beyond the doubled picture", 370, 200, 0x000000},
      {"above the doubled picture", 300, 130, 0x000000},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(near(shot_.at(c.x, c.y), c.rgb, 3))
        << c.what << std::hex << ": got " << (shot_.at(c.x, c.y) & 0xFFFFFF) << " wanted " << c.rgb;
}

TEST_F(DemoShot, TextIsAlignedAndWrapped) {
  // Left text starts at x 40, right text ends at x 984, centred text sits around 512.
  EXPECT_TRUE(inkIn(shot_, 40, 500, 60, 530));
  EXPECT_FALSE(inkIn(shot_, 0, 500, 39, 530));
  EXPECT_TRUE(inkIn(shot_, 960, 540, 985, 570));
  EXPECT_FALSE(inkIn(shot_, 986, 540, 1024, 570));
  EXPECT_TRUE(inkIn(shot_, 470, 580, 500, 610));
  EXPECT_TRUE(inkIn(shot_, 524, 580, 554, 610));
  EXPECT_FALSE(inkIn(shot_, 0, 580, 440, 610));
  EXPECT_FALSE(inkIn(shot_, 584, 580, 1024, 610));
  // The paragraph wraps inside 40..440 into at least four lines.
  EXPECT_FALSE(inkIn(shot_, 441, 620, 700, 767));
  int lines = 0;
  bool inLine = false;
  for (int y = 620; y < 768; ++y) {
    bool ink = inkIn(shot_, 40, y, 440, y + 1);
    if (ink && !inLine) ++lines;
    inLine = ink;
  }
  EXPECT_GE(lines, 4);
  // Its text colour is the one set for the second font.
  bool gold = false;
  for (int x = 40; x < 440 && !gold; ++x)
    for (int y = 620; y < 650 && !gold; ++y) gold = near(shot_.at(x, y), 0xFFD040, 8);
  EXPECT_TRUE(gold);
}

TEST(DemoWindow, MatchesTheHeadlessFrameUnderXvfb) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  Picture headless, window;
  ASSERT_TRUE(runDemo("demo-headless2", "", "--frames 3"));
  ASSERT_TRUE(readPng("demo-headless2/frame-3.png", &headless));
  // The window system's libraries (D-Bus, drivers) keep allocations until exit
  // that a sanitizer build would report; the headless runs check our own.
  ASSERT_TRUE(runDemo("demo-window",
                      kWindowRun + "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x1024x24' ",
                      "--frames 3 --window"))
      << "see demo-window.log";
  ASSERT_TRUE(readPng("demo-window/frame-3.png", &window));
  ASSERT_EQ(window.width, headless.width);
  ASSERT_EQ(window.height, headless.height);
  // Different rasterisers may differ along edges and in glyph coverage; the
  // bulk of the frame must agree closely.
  size_t differing = 0;
  for (size_t i = 0; i < headless.argb.size(); ++i)
    if (!near(headless.argb[i], window.argb[i], 16)) ++differing;
  EXPECT_LT(differing, headless.argb.size() / 200) << differing << " pixels differ";
}

TEST(DemoWindow, FullscreenScalesTheDesignAndTheWindowComesBack) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  // Xvfb has no window manager, so a GL drawable keeps its old size when the
  // window goes fullscreen; the software renderer follows the window's surface.
  ASSERT_TRUE(runDemo(
      "demo-fullscreen",
      kWindowRun +
          "SDL_RENDER_DRIVER=software ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x1024x24' ",
      "--frames 6 --window --fullscreen-until 4"))
      << "see demo-fullscreen.log";
  Picture full, back;
  ASSERT_TRUE(readPng("demo-fullscreen/frame-3.png", &full));
  ASSERT_TRUE(readPng("demo-fullscreen/frame-6.png", &back));
  // 1024 x 768 scaled by 1.25 onto the 1280 x 1024 screen keeps its aspect.
  EXPECT_EQ(full.width, 1280);
  EXPECT_EQ(full.height, 960);
  EXPECT_TRUE(near(full.at(150 * 5 / 4, 150 * 5 / 4), 0x00C000, 3)) << "untextured quad, scaled";
  EXPECT_TRUE(near(full.at(330 * 5 / 4, 170 * 5 / 4), 0x000080, 3)) << "tinted picture, scaled";
  EXPECT_EQ(back.width, 1024);
  EXPECT_EQ(back.height, 768);
  EXPECT_TRUE(near(back.at(150, 150), 0x00C000, 3));
}

}  // namespace
