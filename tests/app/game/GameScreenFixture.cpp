/*
 * Gives each test its own temporary working directory, a headless engine and one game screen, then
 * takes them down in reverse order. Matches are set up by editing a copy of the screen's setup,
 * applying it and resetting the match. Tests then step the screen in frames of 1/60 second and
 * read results back from the engine's log.
 */
#include "tests/app/game/GameScreenFixture.h"

#include <unistd.h>

#include <fstream>

#include "app/screens/game/MatchSetup.h"
#include "audio/system.h"
#include "platform/engine/HGE.h"
#include "presentation/board/BoardView.h"
#include "presentation/resources/Resources.h"

namespace gametest {

void GameScreenTest::SetUp() {
  previousDir_ = std::filesystem::current_path();
  const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  // Process id and test name keep test processes running side by side out of each other's
  // directories.
  workDir_ = std::filesystem::temp_directory_path() /
             ("druvan-game-screen-" + std::to_string(::getpid()) + "-" + name);
  std::filesystem::remove_all(workDir_);
  std::filesystem::create_directories(workDir_);
  std::filesystem::create_directory_symlink(std::filesystem::path(DRUVAN_DATA_ROOT) / "data",
                                            workDir_ / "data");
  // Must come before the engine starts: the log name is relative, and logLines() looks for it in
  // workDir_.
  std::filesystem::current_path(workDir_);
  HGE* engine = hgeCreate(HGE_VERSION);
  engine->System_SetState(HGE_HEADLESS, true);
  engine->System_SetState(HGE_FIXEDDELTA, 1.0f / 60.0f);
  engine->System_SetState(HGE_LOGFILE, "logfile.txt");
  ASSERT_TRUE(engine->System_Initiate());
  loadResources();
  vox::start();
  screen = std::make_unique<GameStageGame>();
}

void GameScreenTest::TearDown() {
  screen.reset();
  vox::stop();
  freeResources();
  if (theEngine != nullptr) {
    theEngine->System_Shutdown();
    theEngine->Release();
  }
  std::filesystem::current_path(previousDir_);
  // The data link is removed as a link, so the tree it points to stays.
  std::filesystem::remove_all(workDir_);
}

void GameScreenTest::startMatch(GameMode mode, const std::vector<SeatSpec>& seats, float timeLimit) {
  for (size_t s = 0; s < seats.size(); ++s)
    screen->setPlayerSlot(static_cast<int>(s), nullptr, seats[s].human, true, seats[s].strength,
                          static_cast<int>(s));
  // Starts from the screen's current setup, so the way and field that startCampaignField() applied
  // beforehand carry over.
  MatchSetup setup = screen->matchSetup();
  setup.playerCount = static_cast<int>(seats.size());
  setup.mode = mode;
  setup.timeLimit = timeLimit;
  applyMatchSetup(*screen, setup);
  screen->resetMatch();
}

void GameScreenTest::startCampaignField(int way, int field) {
  MatchSetup setup = screen->matchSetup();
  setup.campaignWay = way;
  setup.campaignField = field;
  applyMatchSetup(*screen, setup);
  startMatch(GameMode::CampaignField, {{true, 0}});
}

bool GameScreenTest::finishIntro() {
  // The cap, 5000 / 60 or about 83 seconds of game time, keeps an intro that never ends from
  // hanging the test.
  for (int f = 0; f < 5000 && screen->introRunning; ++f) screen->update(1.0f / 60.0f);
  return !screen->introRunning;
}

std::vector<std::string> GameScreenTest::logLines() const {
  std::vector<std::string> lines;
  std::ifstream in(workDir_ / "logfile.txt");
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace gametest
