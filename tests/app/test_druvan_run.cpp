// The real program as a player starts it: headless with a scripted input file, and the
// same run in a window under Xvfb. Keys skip the logos and the title, the keyboard alone
// walks the main, Druvan and play menus and back, and Exit ends the program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/BlockingOpen.h"
#include "tests/support/ProgramTest.h"

namespace {

using namespace programtest;

const char kShots[] = "25,75,110,165,265,345,445,525,899";
// Frames of the screenshots, as the script times them.
const int FirstLogo = 25, SecondLogo = 75, Title = 110, MainMenu = 165, DruvanMenu = 265, PlayMenu = 345;
const int kDruvanMenuBack = 445;
const int kMainMenuExit = 525;
const int kLastFrame = 899;  // the loop's safety end; Exit must come before it

// Runs druvan in a fresh dir with the test ini, headless or in a window under Xvfb.
int runDruvan(const fs::path& dir, bool headless) {
  // Windowed, silent and fast, as a test wants it.
  const RunFolder folder(dir);
  std::vector<std::string> env = scriptEnvironment(
      folder.path(), DRUVAN_TEST_SOURCE_DIR "/start_and_menus.script", kShots, kLastFrame + 1);
  if (headless) return runProgram(DRUVAN_PATH, {}, folder.path(), env);
  env.erase(std::remove(env.begin(), env.end(), std::string("DRUVAN_HEADLESS=1")), env.end());
  // The window system's libraries keep allocations until exit that a sanitizer build
  // would report; the headless run checks our own.
  return runProgram(
      "/usr/bin/env",
      {"ASAN_OPTIONS=detect_leaks=0", "xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", DRUVAN_PATH},
      folder.path(), env);
}

Picture shot(const fs::path& dir, int frame) { return readShot(dir, frame); }

// Text pixels: bright on the dark menu panel.
bool ink(uint32_t argb) {
  int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
  return r > 0x90 && g > 0x90 && b > 0x40;
}
bool white(uint32_t argb) { return (argb & 0xF0F0F0) == 0xF0F0F0; }

// One line of text: its rows and its left and right ink edge; whether it holds the
// highlight's white.
struct Band {
  int top, bottom, left, right;
  bool highlighted;
  float centre() const { return (left + right) * 0.5f; }
};

// The text lines inside the menu panel (between its frame lines) or another region.
std::vector<Band> bands(const Picture& p, int x0, int x1, int y0, int y1) {
  std::vector<Band> found;
  bool inBand = false;
  for (int y = y0; y < y1; ++y) {
    int left = -1, right = -1;
    bool hasWhite = false;
    for (int x = x0; x < x1; ++x) {
      if (!ink(p.at(x, y))) continue;
      if (left < 0) left = x;
      right = x;
      hasWhite = hasWhite || white(p.at(x, y));
    }
    if (left < 0) {
      inBand = false;
      continue;
    }
    if (!inBand) found.push_back({y, y, left, right, false});
    inBand = true;
    Band& band = found.back();
    band.bottom = y;
    band.left = std::min(band.left, left);
    band.right = std::max(band.right, right);
    band.highlighted = band.highlighted || hasWhite;
  }
  return found;
}

std::vector<Band> menuItems(const Picture& p) { return bands(p, 100, 925, 318, 622); }

class DruvanRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { exitCode_ = runDruvan(kDir, true); }
  static int exitCode_;
  static const fs::path kDir;
};
int DruvanRun::exitCode_ = -1;
const fs::path DruvanRun::kDir = fs::path("druvan-headless");

TEST_F(DruvanRun, ExitEndsTheProgramCleanly) {
  EXPECT_EQ(exitCode_, 0) << readFile(kDir / "run.out");
  EXPECT_FALSE(fs::exists(kDir / ("frame-" + std::to_string(kLastFrame) + ".png"))) << "Exit was not reached";
  std::string log = readFile(kDir / "logfile.txt");
  // The audio library reports through the shell's sink; nothing failed or was missing.
  EXPECT_NE(log.find("vox> "), std::string::npos) << log;
  for (const char* bad : {"Error: ", "exception", "changeStage: no screen"})
    EXPECT_EQ(log.find(bad), std::string::npos) << bad << " in\n" << log;
}

TEST_F(DruvanRun, LogosAndTitleAreShownInTurn) {
  Picture first = shot(kDir, FirstLogo), second = shot(kDir, SecondLogo), title = shot(kDir, Title);
  ASSERT_EQ(first.width, 1024);
  ASSERT_EQ(first.height, 768);
  size_t firstVsSecond = 0, secondVsTitle = 0, lit = 0;
  for (size_t i = 0; i < first.argb.size(); ++i) {
    firstVsSecond += !near(first.argb[i], second.argb[i], 24);
    secondVsTitle += !near(second.argb[i], title.argb[i], 24);
    lit += (first.argb[i] & 0xFFFFFF) != 0;
  }
  EXPECT_GT(lit, first.argb.size() / 2) << "the first logo is faded in";
  EXPECT_GT(firstVsSecond, size_t(2000)) << "the second logo follows the first";
  EXPECT_GT(secondVsTitle, size_t(100000)) << "the title follows the logos";
}

TEST_F(DruvanRun, MenusCentreTheirItemsFrameTheFocusedOneAndShowItsHelp) {
  struct Case {
    const char* what;
    int frame;
    size_t items;
    size_t focused;
  } cases[] = {
      {"main menu, Play focused", MainMenu, 6, 0},
      {"Druvan menu, local game focused", DruvanMenu, 3, 0},
      {"play menu, classic game focused", PlayMenu, 5, 0},
      {"Druvan menu again, Back focused", kDruvanMenuBack, 3, 2},
      {"main menu again, Exit focused", kMainMenuExit, 6, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Picture p = shot(kDir, c.frame);
    std::vector<Band> items = menuItems(p);
    ASSERT_EQ(items.size(), c.items);
    for (size_t i = 0; i < items.size(); ++i) {
      EXPECT_NEAR(items[i].centre(), 517.0f, 3.0f) << "item " << i;
      EXPECT_EQ(items[i].highlighted, i == c.focused) << "item " << i;
    }
    // The help line stands centred on the screen at y 720.
    std::vector<Band> help = bands(p, 0, 1024, 700, 760);
    ASSERT_EQ(help.size(), 1u);
    EXPECT_NEAR(help[0].top, 722, 4);
    EXPECT_NEAR(help[0].centre(), 512.0f, 3.0f);
  }
  // The focused item is framed "* text *": wider than the same item unfocused.
  Band playFocused = menuItems(shot(kDir, MainMenu))[0];
  Band playPlain = menuItems(shot(kDir, kMainMenuExit))[0];
  EXPECT_GT(playFocused.right - playFocused.left, playPlain.right - playPlain.left + 40);
}

TEST(DruvanStart, EngineThatCannotStartEndsWithCodeOneAndTheErrorText) {
  // A window wanted where there is no display: the engine fails to start; in test mode the
  // "Error" box is only logged, so nothing waits for a click.
  const RunFolder folder("druvan-no-display");
  const int code = runProgram("/usr/bin/env",
                              {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11", DRUVAN_PATH},
                              folder.path(), {"DRUVAN_FIXED_DT=0.02", "DRUVAN_EXIT_AFTER=5"});
  EXPECT_EQ(code, 1);
  EXPECT_NE(folder.read("logfile.txt").find("Error: "), std::string::npos) << folder.read("logfile.txt");
}

// Runs the program in the folder, whose log is not a plain file, to its end: its exit code.
// An open of the log that waits for a reader of a FIFO fails the test at once; a reader
// then lets the program go on (and takes what it writes into the FIFO).
int runWatchingTheLog(const RunFolder& folder) {
  const std::string log = (folder.path() / "logfile.txt").string();
  Process process;
  if (!process.start(DRUVAN_PATH, {}, folder.path(), scriptEnvironment(folder.path(), "", "", 30), "run.out",
                     true))
    return -1;
  const pid_t pid = process.detach();
  int status = 0;
  const auto ended = [&] { return ::waitpid(pid, &status, WNOHANG) == pid; };
  int reader = -1;
  if (!blockingopen::endsUnlessAnOpenWaits(pid, log, ended)) {
    ADD_FAILURE() << "the program's open of the log waits for a reader of the FIFO: a FIFO in place of the "
                     "log holds the start for good";
    reader = ::open(log.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    while (!ended()) {
      char drained[4096];
      if (reader < 0 || ::read(reader, drained, sizeof drained) <= 0) ::usleep(1000);
    }
  }
  if (reader >= 0) ::close(reader);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A FIFO in place of the log, which no one reads, does not hold the start: the program
// runs on without a file log, says so on standard error, and leaves the FIFO as it is.
TEST(DruvanStart, AFifoInPlaceOfTheLogDoesNotHoldTheStart) {
  const RunFolder folder = RunFolder::temporary("druvan-fifo-log");
  const fs::path log = folder.path() / "logfile.txt";
  ASSERT_EQ(::mkfifo(log.c_str(), 0644), 0);
  const int code = runWatchingTheLog(folder);
  EXPECT_EQ(code, 0) << folder.read("run.out");
  EXPECT_NE(folder.read("run.out").find("the log file 'logfile.txt' cannot be written as a plain file"),
            std::string::npos)
      << folder.read("run.out");
  EXPECT_EQ(fs::symlink_status(log).type(), fs::file_type::fifo);
}

// A link in place of the log is not followed: the file it points at (another of the
// player's files) keeps its bytes, and the program runs without a file log, as for a FIFO.
TEST(DruvanStart, ALinkInPlaceOfTheLogIsNotFollowed) {
  const RunFolder folder = RunFolder::temporary("druvan-linked-log");
  const fs::path log = folder.path() / "logfile.txt";
  folder.write("notes.txt", "the player's notes\n");
  fs::create_symlink("notes.txt", log);
  const int code = runWatchingTheLog(folder);
  EXPECT_EQ(code, 0) << folder.read("run.out");
  EXPECT_NE(folder.read("run.out").find("the log file 'logfile.txt' cannot be written as a plain file"),
            std::string::npos)
      << folder.read("run.out");
  EXPECT_EQ(folder.read("notes.txt"), "the player's notes\n");
  EXPECT_TRUE(fs::is_symlink(log));
}

TEST_F(DruvanRun, WindowUnderXvfbShowsTheSameFrames) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  const fs::path window("druvan-window");
  ASSERT_EQ(runDruvan(window, false), 0) << readFile(window / "run.out");
  for (int frame :
       {FirstLogo, SecondLogo, Title, MainMenu, DruvanMenu, PlayMenu, kDruvanMenuBack, kMainMenuExit}) {
    SCOPED_TRACE(frame);
    Picture a = shot(kDir, frame), b = shot(window, frame);
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    size_t differing = 0;
    for (size_t i = 0; i < a.argb.size(); ++i) differing += !near(a.argb[i], b.argb[i], 16);
    EXPECT_LT(differing, a.argb.size() / 200) << differing << " pixels differ";
  }
}

}  // namespace
