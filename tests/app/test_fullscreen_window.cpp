// The real program in fullscreen on an X display without a window manager, where the
// fullscreen request is never carried out by anyone else: the whole main menu must be
// on the display, scaled into it with black bars, and a click with the real pointer on
// the Options item must open the options. The display is read back through Xlib and
// compared with headless screenshots of the same screens; xdotool moves and clicks the
// pointer. Run by CTest under xvfb-run; without a display or xdotool it is skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ProgramTest.h"

// Xlib last: its macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace programtest;

const char kFullscreenIni[] = "[Options]\nFullscreen=1\nMusicOn=0\nSFXOn=0\nGamespeed=3\n";
constexpr int kSkipped = 77;

struct Screen {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;
  uint32_t at(int x, int y) const { return rgb[size_t(y) * width + x]; }
};

Screen capture(Display* display) {
  Screen s;
  const ::Window root = DefaultRootWindow(display);
  XWindowAttributes a;
  XGetWindowAttributes(display, root, &a);
  XImage* image = XGetImage(display, root, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
  if (image == nullptr) return s;
  s.width = a.width;
  s.height = a.height;
  s.rgb.resize(size_t(s.width) * s.height);
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) s.rgb[size_t(y) * s.width + x] = XGetPixel(image, x, y) & 0xFFFFFF;
  XDestroyImage(image);
  return s;
}

// How the 1024 x 768 design is fitted into the display: scaled by the smaller factor,
// centred, with black bars.
struct Fit {
  double scale, x, y;
};
Fit fitOf(const Screen& s) {
  const double scale = std::min(s.width / 1024.0, s.height / 768.0);
  return {scale, (s.width - 1024 * scale) / 2, (s.height - 768 * scale) / 2};
}

// Share of the design's pixels (every second one each way) whose colour differs by more
// than a little on the display seen through the fit, compared with a headless
// screenshot: about 0 for the same screen, far more for another one.
double distance(const Screen& screen, const Picture& design) {
  const Fit f = fitOf(screen);
  long differing = 0, all = 0;
  for (int y = 0; y < 768; y += 2)
    for (int x = 0; x < 1024; x += 2, ++all) {
      const int sx = int(f.x + (x + 0.5) * f.scale), sy = int(f.y + (y + 0.5) * f.scale);
      if (sx >= screen.width || sy >= screen.height || !near(screen.at(sx, sy), design.at(x, y), 48))
        ++differing;
    }
  return double(differing) / all;
}

// Share of the pixels outside the fitted picture (the bars, less a pixel of rounding)
// that are not black.
double lightBars(const Screen& s) {
  const Fit f = fitOf(s);
  const int left = int(f.x) - 1, right = int(f.x + 1024 * f.scale) + 1;
  const int top = int(f.y) - 1, bottom = int(f.y + 768 * f.scale) + 1;
  long light = 0, all = 0;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      if (x >= left && x < right && y >= top && y < bottom) continue;
      ++all;
      light += (s.at(x, y) & 0xF0F0F0) != 0;
    }
  return all > 0 ? double(light) / all : 0;
}

bool xdotool(const std::string& args) { return std::system(("xdotool " + args).c_str()) == 0; }

// Waits until the display has settled (two captures a quarter of a second apart alike)
// on a picture near the design, at most 30 s; the last capture.
Screen waitFor(Display* display, const Picture& design, double limit) {
  Screen last = capture(display), now;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    now = capture(display);
    const bool settled = now.rgb == last.rgb;
    last = now;
    if (settled && distance(now, design) < limit) break;
  }
  return last;
}

// The main menu, then Options clicked: headless screenshots of both.
struct References {
  Picture menu, options;
};
References headlessReferences() {
  InputScript s;
  s.start().wait(60).shot("menu");
  const At options = menuItem(3, 6);
  s.click(options, 80).leaveWindow().shot("options");
  RunFolder run = RunFolder::temporary("druvan-fullscreen-ref", kFastIni);
  run.write("input.script", s.text());
  const int code = runProgram(DRUVAN_PATH, {}, run.path(),
                              scriptEnvironment(run.path(), "input.script", s.shotList(), s.frame() + 5));
  EXPECT_EQ(code, 0) << run.read("run.out");
  return {run.shot(s.frameOf("menu")), run.shot(s.frameOf("options"))};
}

// Distance below which the display shows the screen: the same screen measures about
// 0.002 (edges of scaled text), the menu against the options about 0.02.
constexpr double kAlike = 0.008;

TEST(FullscreenWindow, TheWholeMenuIsShownAndAClickOnOptionsOpensOptions) {
  const References ref = headlessReferences();
  ASSERT_EQ(ref.menu.width, 1024);
  ASSERT_GT(distance(Screen{1024, 768, ref.options.argb}, ref.menu), 2 * kAlike) << "the two screens differ";

  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  // The pointer rests in a corner, over no menu item.
  ASSERT_TRUE(xdotool("mousemove 0 0"));
  RunFolder run = RunFolder::temporary("druvan-fullscreen", kFullscreenIni);
  InputScript keys;
  keys.start();
  run.write("input.script", keys.text());
  Process program;
  ASSERT_TRUE(
      program.start(DRUVAN_PATH, {}, run.path(),
                    {"DRUVAN_LOOPBACK_ONLY=1", "DRUVAN_INPUT_SCRIPT=input.script", "ALSOFT_DRIVERS=none"},
                    "run.out", true));

  const Screen menu = waitFor(display, ref.menu, kAlike);
  EXPECT_LT(distance(menu, ref.menu), kAlike) << "the display does not show the whole menu";
  EXPECT_LT(lightBars(menu), 0.01) << "the picture reaches outside its fitted place";

  const Fit f = fitOf(menu);
  const At options = menuItem(3, 6);
  const int x = int(f.x + options.x * f.scale), y = int(f.y + options.y * f.scale);
  ASSERT_TRUE(xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y)));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(xdotool("click 1"));
  // Away again, so that the drawn cursor leaves the options alone.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(xdotool("mousemove 0 0"));
  const Screen opened = waitFor(display, ref.options, kAlike);
  EXPECT_LT(distance(opened, ref.options), kAlike) << "the click did not open the options";
  EXPECT_GT(distance(opened, ref.menu), kAlike);

  program.kill();
  XCloseDisplay(display);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Needs a display (CTest runs it under xvfb-run) and xdotool for the pointer.
  if (std::getenv("DISPLAY") == nullptr || std::system("command -v xdotool > /dev/null 2>&1") != 0) {
    std::printf("skipped: no X display or no xdotool\n");
    return kSkipped;
  }
  return RUN_ALL_TESTS();
}
