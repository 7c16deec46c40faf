/*
 * Runs end-game tests on a headless engine inside a temporary directory made for each test. SetUp
 * creates and enters the directory, boot starts the engine and the game's global objects, and
 * TearDown takes them down in reverse. The helpers that reach the game screen or the engine need a
 * successful boot first. runLoop passes the test's step to the engine callbacks through file-level
 * state, as those callbacks take no arguments.
 */
#include "tests/app/endgame/EndGameFixture.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/GameStageManager.h"
#include "app/StageIds.h"
#include "audio/system.h"
#include "platform/engine/HGE.h"
#include "presentation/board/BoardView.h"
#include "presentation/board/PlayerStatusPaintPiece.h"
#include "presentation/profile/GameSettings.h"
#include "presentation/resources/Resources.h"

namespace endgame {

namespace {

std::function<bool(int)> loopStep;
int loopFrame = 0;

bool frameFunc() {
  // Counted before the step is called, so the first frame of a run is 1. A step that returns true
  // ends the engine's loop.
  ++loopFrame;
  if (loopStep && loopStep(loopFrame)) return true;
  return false;
}

bool renderFunc() {
  theEngine->Gfx_BeginScene();
  if (theStageManager != nullptr && theStageManager->current != nullptr) theStageManager->current->render();
  theEngine->Gfx_EndScene();
  return false;
}

}  // namespace

void EndGameTest::SetUp() {
  previousDir_ = std::filesystem::current_path();
  const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  // Process id and test name keep test processes running side by side out of each other's files;
  // process 1234 and test Draw give "druvan-endgame-1234-Draw".
  workDir_ =
      std::filesystem::temp_directory_path() / ("druvan-endgame-" + std::to_string(::getpid()) + "-" + name);
  std::filesystem::remove_all(workDir_);
  std::filesystem::create_directories(workDir_);
  // The resources are loaded by relative paths such as "data/Fonts/...", which resolve through
  // this link once the directory is entered.
  std::filesystem::create_directory_symlink(std::filesystem::path(DRUVAN_DATA_ROOT) / "data",
                                            workDir_ / "data");
  std::filesystem::current_path(workDir_);
  // Windowed, fast; the music is off, the effects on (the null audio device plays them).
  std::ofstream(workDir_ / "Druvan.ini") << "[Options]\nFullscreen=0\nMusicOn=0\nSFXOn=1\nGamespeed=3\n";
}

void EndGameTest::boot(const std::string& script, const std::string& shots) {
  HGE* engine = hgeCreate(HGE_VERSION);
  engine->System_SetState(HGE_HEADLESS, true);
  engine->System_SetState(HGE_FIXEDDELTA, Frame);
  engine->System_SetState(HGE_LOGFILE, "logfile.txt");
  engine->System_SetState(HGE_INIFILE, "Druvan.ini");
  if (!script.empty()) {
    std::ofstream(workDir_ / "input.script") << script;
    engine->System_SetState(HGE_INPUTSCRIPT, "input.script");
  }
  if (!shots.empty()) {
    engine->System_SetState(HGE_SCREENSHOTS, shots.c_str());
    engine->System_SetState(HGE_SCREENSHOTDIR, workDir_.c_str());
  }
  // A failed assertion leaves only this function. booted_ is then still false, so TearDown skips
  // the objects that were never made.
  ASSERT_TRUE(engine->System_Initiate());
  booted_ = true;
  loadResources();
  vox::start();
  // Comes after System_Initiate because the constructor reads its options through the engine's ini
  // access, which gives only defaults without an engine.
  theSettings = new GameSettings();
  theSettings->applyAudioVolumes();
  theStageManager = new GameStageManager();
}

void EndGameTest::TearDown() {
  loopStep = nullptr;
  if (booted_) {
    delete theStageManager;
    theStageManager = nullptr;
    vox::stop();
    delete theSettings;
    theSettings = nullptr;
    freeResources();
    // Last, since freeResources still needs the engine to release the cursor textures.
    theEngine->System_Shutdown();
    theEngine->Release();
  }
  std::filesystem::current_path(previousDir_);
  // A failed test keeps its directory with the log and ini file for inspection; setting
  // DRUVAN_KEEP_TEST_DIR keeps it for passing tests too.
  if (!HasFailure() && std::getenv("DRUVAN_KEEP_TEST_DIR") == nullptr) std::filesystem::remove_all(workDir_);
}

GameStageGame& EndGameTest::game() const { return *theStageManager->gameStage; }

PlayerStatusPaintPiece& EndGameTest::panel(int seat) const {
  PlayerStatusPaintPiece* found = game().boardView->findPlayerStatus(seat);
  EXPECT_NE(found, nullptr) << seat;
  return *found;
}

void EndGameTest::setResult(int seat, int rank, int pieceScore, int bonusScore) const {
  PlayerStatusPaintPiece& p = panel(seat);
  p.rankShown = true;
  p.rank = rank;
  p.pieceScore = pieceScore;
  p.bonusScore = bonusScore;
  for (auto& row : p.rows)
    for (int32_t& place : row) place = -1;
}

void EndGameTest::startGame(GameMode mode, const std::vector<std::string>& seats) {
  GameStageGame& screen = game();
  for (size_t s = 0; s < seats.size(); ++s) {
    // A leading "*" marks a computer seat and is cut from the name: "*Anna" is a computer called
    // Anna, "Anna" a human.
    const bool computer = !seats[s].empty() && seats[s][0] == '*';
    const std::string name = computer ? seats[s].substr(1) : seats[s];
    screen.setPlayerSlot(static_cast<int>(s), name.c_str(), !computer, true, 0, static_cast<int>(s));
  }
  MatchSetup setup = screen.matchSetup();
  setup.playerCount = static_cast<int>(seats.size());
  setup.mode = mode;
  setup.timeLimit = -1.0f;
  applyMatchSetup(screen, setup);
  theStageManager->changeStage(Stage::Game);
  // Plays the intro by updating the screen directly, without the engine's loop. The bound of 5000
  // updates turns an intro that never ends into a failed assertion instead of a hang.
  for (int f = 0; f < 5000 && screen.introRunning; ++f) screen.update(Frame);
  ASSERT_FALSE(screen.introRunning);
}

void EndGameTest::runLoop(int frames, const std::function<bool(int)>& step) {
  loopFrame = 0;
  loopStep = step;
  theEngine->System_SetState(HGE_FRAMEFUNC, frameFunc);
  theEngine->System_SetState(HGE_RENDERFUNC, renderFunc);
  theEngine->System_SetState(HGE_EXITAFTERFRAMES, frames);
  theEngine->System_Start();
  // Drops the step, whose captures may refer to locals of the calling test.
  loopStep = nullptr;
}

std::vector<std::string> EndGameTest::logLines() const {
  std::vector<std::string> lines;
  std::ifstream in(workDir_ / "logfile.txt");
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::map<std::string, std::string> EndGameTest::readProfile() const {
  // The quotes keep a path with blanks in one piece for the shell.
  const std::string cmd =
      "cd '" + workDir_.string() + "' && '" PROFILEREAD_PATH "' > profile.txt 2>/dev/null";
  std::map<std::string, std::string> values;
  // A failed command gives an empty map, so a test sees missing keys and not stale values.
  if (std::system(cmd.c_str()) != 0) return values;
  std::ifstream in(workDir_ / "profile.txt");
  for (std::string line; std::getline(in, line);) {
    const size_t eq = line.find('=');
    // Splits at the first "=" only: "name=a=b" is stored as key "name" with value "a=b". Lines
    // without one are skipped, and a repeated key keeps its last value.
    if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return values;
}

}  // namespace endgame
