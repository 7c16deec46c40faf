// The shell's whole run in a headless engine: what an escaped exception writes to the
// log and the exit code it leaves, a screen that ends the program, and the window mode
// chosen from the ini file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/GameStageManager.h"
#include "app/Shell.h"
#include "app/testmode/CampaignTestSeat.h"
#include "app/testmode/TestModes.h"
#include "audio/except.h"
#include "audio/system.h"
#include "net/game/NetworkSettings.h"
#include "platform/engine/HGE.h"
#include "tests/app/FakeStage.h"

namespace {

namespace fs = std::filesystem;

// What the screen of the current run does in its third update.
enum class Throw { CString, String, StdException, VoxCondition, Other, Nothing, EndProgram };
Throw gThrow = Throw::Nothing;

class ThrowingStage : public GameStage {
 public:
  bool update(float) override {
    if (++frames_ < 3) return false;
    switch (gThrow) {
      case Throw::CString:
        throw "boom";
      case Throw::String:
        throw std::string("a string");
      case Throw::StdException:
        throw std::runtime_error("a runtime error");
      case Throw::VoxCondition:
        throw vox::except::critical("no device");
      case Throw::Other:
        throw 42;
      case Throw::EndProgram:
        return true;
      case Throw::Nothing:
        break;
    }
    return false;
  }

 private:
  int frames_ = 0;
};

// A start-up of the audio library and fake screens only: no data files are needed.
void fakeInit() {
  vox::start();
  theStageManager = new GameStageManager(GameStageManager::Empty{});
  theStageManager->registerStage(Stage::LogoVideos, new ThrowingStage());
  theStageManager->changeStage(Stage::LogoVideos);
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    char pattern[] = "/tmp/druvan-shell-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    fs::current_path(dir_);
    ::setenv("DRUVAN_HEADLESS", "1", 1);
    ::setenv("DRUVAN_FIXED_DT", "0.02", 1);
    ::setenv("DRUVAN_EXIT_AFTER", "50", 1);
  }
  void TearDown() override {
    // The environment wins over the engine states other tests of this program set.
    for (const char* name : {"DRUVAN_HEADLESS", "DRUVAN_FIXED_DT", "DRUVAN_EXIT_AFTER"}) ::unsetenv(name);
    fs::current_path(previous_);
    fs::remove_all(dir_);
  }
  fs::path previous_, dir_;
};

TEST_F(ShellTest, EscapedExceptionIsLoggedAndEndsWithAFailureCode) {
  struct Case {
    Throw what;
    const char* line;
  } cases[] = {
      {Throw::CString, "exception: boom\n"},
      {Throw::String, "exception: a string\n"},
      {Throw::StdException, "exception: a runtime error\n"},
      {Throw::VoxCondition, "exception: vox exception: no device\n"},
      {Throw::Other, "unknown exception\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::remove("logfile.txt");
    gThrow = c.what;
    EXPECT_EQ(runShell(fakeInit), ExitException);
    EXPECT_NE(readFile("logfile.txt").find(c.line), std::string::npos) << readFile("logfile.txt");
    // The normal shutdown ran: every object is gone.
    EXPECT_EQ(theStageManager, nullptr);
    EXPECT_EQ(theEngine, nullptr);
  }
}

TEST_F(ShellTest, ScreenThatEndsTheProgramExitsWithZero) {
  gThrow = Throw::EndProgram;
  EXPECT_EQ(runShell(fakeInit), ExitOk);
  EXPECT_EQ(readFile("logfile.txt").find("exception"), std::string::npos);
}

TEST_F(ShellTest, FullscreenUnlessTheIniSaysWindowed) {
  fs::create_directory_symlink(fs::path(DRUVAN_DATA_ROOT) / "data", "data");
  struct Case {
    const char* what;
    const char* ini;  // null: no Druvan.ini
    bool windowed;
  } cases[] = {
      {"no ini: the profile's default is fullscreen", nullptr, false},
      {"ini asks for a window", "[Options]\nFullscreen=0\nMusicOn=0\nSFXOn=0\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove("Druvan.ini");
    if (c.ini != nullptr) std::ofstream("Druvan.ini") << c.ini;
    ASSERT_TRUE(setupEngine());
    initGame();
    applyWindowMode();
    EXPECT_EQ(theEngine->System_GetState(HGE_WINDOWED), c.windowed);
    EXPECT_EQ(theStageManager->currentId, Stage::LogoVideos);
    shutdownGame();
    theEngine->System_Shutdown();
    theEngine->Release();
  }
}

// Runs the check with the setting at the value (null: unset) beside an engine on the
// fixed step (0: the engine's real clock).
template <typename Check>
void underSetting(const char* name, const char* value, float fixedStep, Check check) {
  SCOPED_TRACE(std::string(value != nullptr ? value : "unset") + " at step " + std::to_string(fixedStep));
  if (value != nullptr)
    ::setenv(name, value, 1);
  else
    ::unsetenv(name);
  HGE* engine = hgeCreate(HGE_VERSION);
  engine->System_SetState(HGE_FIXEDDELTA, fixedStep);
  check();
  engine->Release();
}

// A test setting counts only where the engine runs its test mode: the program a player
// starts with such a variable left in the environment plays as ever.
TEST(TestModes, ASettingCountsOnlyInTheEnginesTestMode) {
  const struct {
    const char* value;  // null: unset
    float fixedStep;
    bool on;
  } cases[] = {
      {"1", 0.0f, false},      {"1", 0.02f, true},    {"0", 0.02f, false},
      {nullptr, 0.02f, false}, {"yes", 0.02f, false},
  };
  for (const auto& c : cases)
    underSetting("DRUVAN_CAMPAIGN_AUTOPLAY", c.value, c.fixedStep, [&] {
      EXPECT_EQ(testSettingOn("DRUVAN_CAMPAIGN_AUTOPLAY"), c.on);
      EXPECT_EQ(campaignAutoplayEnabled(), c.on);
    });
  EXPECT_FALSE(testSettingOn("DRUVAN_CAMPAIGN_AUTOPLAY")) << "no engine, no test mode";
  ::unsetenv("DRUVAN_CAMPAIGN_AUTOPLAY");
}

// A test run may shorten the LAN no-contact limit, never lengthen it; anything but a
// number within the default, or a run outside the test mode, keeps the default.
TEST(TestModes, TheLanLimitIsShortenedOnlyByATestRun) {
  const double fallback = NetworkSettings::kDefaultTimeoutSeconds;
  const struct {
    const char* value;  // null: unset
    float fixedStep;
    double seconds;
  } cases[] = {
      {"6", 0.02f, 6.0},        {"6", 0.0f, fallback},  {"0.5", 0.02f, 0.5},        {"40", 0.02f, 40.0},
      {"41", 0.02f, fallback},  {"0", 0.02f, fallback}, {"-6", 0.02f, fallback},    {"6s", 0.02f, fallback},
      {"nan", 0.02f, fallback}, {"", 0.02f, fallback},  {nullptr, 0.02f, fallback},
  };
  for (const auto& c : cases)
    underSetting("DRUVAN_LAN_TIMEOUT_SECONDS", c.value, c.fixedStep,
                 [&] { EXPECT_EQ(lanTimeoutSeconds(), c.seconds); });
  ::unsetenv("DRUVAN_LAN_TIMEOUT_SECONDS");
}

}  // namespace
