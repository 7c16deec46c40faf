// The rules pages, the options' audio and window effects and the credits inside a
// headless engine, with the real screens in a stage manager beside recording ones.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "app/GameStageManager.h"
#include "app/screens/credits/GameStageCredits.h"
#include "app/screens/highscores/GameStageHighscoresSolitaire.h"
#include "app/screens/options/GameStageOptions.h"
#include "app/screens/rules/GameStageRules.h"
#include "app/screens/solitaire/GameStageSolitairePCMenu.h"
#include "audio/musicmanager.h"
#include "audio/samplemanager.h"
#include "audio/singleton.h"
#include "audio/vox.h"
#include "presentation/gui/hgeGUIBitmapButton.h"
#include "presentation/profile/GameSettings.h"
#include "tests/app/FakeStage.h"
#include "tests/app/screens/StageTest.h"
#include "tests/presentation/gui/GuiFixture.h"

namespace {

// OpenAL's silent null device, so that the audio library applies volumes in every run.
const bool kNullAudio = [] { return setenv("ALSOFT_DRIVERS", "null", 0) == 0; }();

// A screen that notes, on every update, whether the board's input was blocked.
class BlockWatcher : public FakeStage {
 public:
  BlockWatcher() : FakeStage("game") {}
  bool update(float seconds) override {
    journal().push_back(std::string("game update ") + (seconds == 0.0f ? "0" : "dt") +
                        (theStageManager->inputBlocked ? " blocked" : ""));
    return false;
  }
};

class ScreenStageTest : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    for (const char* arrow : {"left", "right"})
      for (const char* look : {"norm", "over", "pressed"})
        guitest::writeDds(std::string("data/Gfx/tut_") + arrow + "_" + look + ".dds", 35, 22, 0xFF0000C0);
    for (const char* page : {"rules01", "rules02", "rules03", "rules04", "rules05", "rules06", "rules07",
                             "rules08", "rules_mv_01", "rules_mv_02", "rules_mv_03", "rules_mv_04"})
      guitest::writeDds(std::string("data/UI/") + page + ".dds", 1024, 768, 0xFF406080);
    journal().clear();
  }

  // The engine, the profile and a manager with a recording screen under each id given.
  void build(const std::string& script, int frames, std::vector<StageId> recorded, int shotFrame = 0) {
    start(script, frames, 0.02f, shotFrame > 0 ? std::to_string(shotFrame) : "");
    vox::start();
    audio_ = true;
    theSettings = new GameSettings();
    manager = std::make_unique<GameStageManager>(GameStageManager::Empty{});
    theStageManager = manager.get();
    for (StageId id : recorded)
      manager->registerStage(id, id == Stage::Game ? new BlockWatcher() : new FakeStage(std::to_string(id)));
  }

  // Runs the loop through the manager's current screen, as the shell does.
  void runStages(std::function<void(int)> before = {}) {
    run(
        [&](int f) {
          if (before) before(f);
          if (manager->current != nullptr) manager->current->update(theEngine->Timer_GetDelta());
        },
        [&] {
          if (manager->current != nullptr) manager->current->render();
        });
  }
};

bool shown(const hgeGUIBitmapButton* b) { return b->visible && b->enabled; }

TEST_F(ScreenStageTest, RulesPagesShowOnlyTheArrowsThatLeadSomewhere) {
  // Eight clicks on next from the first classic page: the eighth is beyond the last.
  std::string script;
  for (int i = 0; i < 8; ++i)
    script += std::to_string(10 + 5 * i) + " mouse 582 666\n" + std::to_string(11 + 5 * i) + " click left\n";
  script += "60 mouse 447 666\n61 click left\n70 mouse 260 659\n71 click left\n";
  build(script, 72, {Stage::Help});
  auto* rules = new GameStageRules();
  manager->registerStage(Stage::Rules, rules);
  rules->setup(false, false, false, false);
  manager->changeStage(Stage::Rules);
  EXPECT_EQ(rules->page, 0);
  EXPECT_STREQ(rules->backgroundFile, "data/UI/rules01.dds");
  EXPECT_FALSE(shown(rules->prevButton));
  EXPECT_TRUE(shown(rules->nextButton));
  std::vector<int> pages;
  runStages([&](int f) {
    if (f == 59) {
      pages.push_back(rules->page);
      EXPECT_TRUE(shown(rules->prevButton));
      EXPECT_FALSE(shown(rules->nextButton)) << "no next button on the last page";
      EXPECT_STREQ(rules->backgroundFile, "data/UI/rules08.dds");
    }
  });
  EXPECT_EQ(pages, std::vector<int>{7});
  EXPECT_EQ(rules->page, 6) << "previous goes back one page";
  EXPECT_TRUE(shown(rules->nextButton));
  EXPECT_EQ(manager->currentId, Stage::Help) << "Back returns in the frame of its click, without a fade-out";
  EXPECT_EQ(errorBoxes(), std::vector<std::string>{});
}

TEST_F(ScreenStageTest, RulesOverTheMatchCloseIntoItWithItsInputBlocked) {
  // The Moorvale pages over the game; Back at once, without a fade-out.
  build("10 mouse 582 666\n11 click left\n15 mouse 260 659\n16 click left\n", 19, {Stage::Game, Stage::Help});
  auto* rules = new GameStageRules();
  manager->registerStage(Stage::Rules, rules);
  manager->changeStage(Stage::Game);
  rules->setup(false, false, true, true);
  manager->openOverlay(Stage::Rules);
  EXPECT_STREQ(rules->backgroundFile, "data/UI/rules_mv_01.dds");
  journal().clear();
  runStages();
  EXPECT_EQ(rules->page, 1);
  EXPECT_EQ(manager->currentId, Stage::Game);
  EXPECT_FALSE(manager->overlayOpen);
  // The game below was neither left nor updated while the rules were open; the close
  // gives it its update of 0 seconds with the input already blocked.
  ASSERT_FALSE(journal().empty());
  EXPECT_EQ(journal()[0], "game update 0 blocked");
  // Opened again, the rules start at their first page.
  manager->openOverlay(Stage::Rules);
  EXPECT_EQ(rules->page, 0);
}

float effectVolume() { return vox::util::singleton<vox::samplemanager>::instance().m_volume; }
float musicVolume() { return vox::util::singleton<vox::musicmanager>::instance().m_implementation->m_volume; }

TEST_F(ScreenStageTest, OptionsAreHeardAtOnceAndCancelGivesBackTheStoredVolumes) {
  // Sounds off and the music volume stepped while the music is off, then Cancel.
  build("60 mouse 475 404\n61 click left\n63 mouse 720 454\n64 click left\n70 mouse 385 601\n71 click left\n",
        160, {Stage::MainMenu});
  theSettings->sfxOn = true;
  theSettings->sfxVolume = 80;
  theSettings->musicOn = false;
  theSettings->musicVolume = 40;
  theSettings->applyAudioVolumes();
  manager->registerStage(Stage::Options, new GameStageOptions());
  manager->changeStage(Stage::Options);
  float during = -1, musicDuring = -1;
  runStages([&](int f) {
    if (f == 66) {
      during = effectVolume();
      musicDuring = musicVolume();
    }
  });
  EXPECT_FLOAT_EQ(during, 0.0f) << "the effects are silent while the screen is open";
  EXPECT_FLOAT_EQ(musicDuring, 0.0f) << "a volume step while the music is off stays silent";
  EXPECT_EQ(manager->currentId, Stage::MainMenu);
  EXPECT_FLOAT_EQ(effectVolume(), 0.8f) << "Cancel gives the stored volume back";
  EXPECT_TRUE(theSettings->sfxOn);
}

TEST_F(ScreenStageTest, AcceptSwitchesTheWindowModeOnlyWhenFullscreenChanged) {
  const struct {
    bool clickFullscreen;
    bool windowedAfter;
  } cases[] = {{true, false}, {false, true}};
  for (const auto& c : cases) {
    std::string script = c.clickFullscreen ? "60 mouse 475 354\n61 click left\n" : "";
    build(script + "70 mouse 645 601\n71 click left\n", 160, {Stage::MainMenu});
    theSettings->fullscreen = false;
    theEngine->System_SetState(HGE_WINDOWED, true);
    manager->registerStage(Stage::Options, new GameStageOptions());
    manager->changeStage(Stage::Options);
    runStages();
    EXPECT_EQ(manager->currentId, Stage::MainMenu);
    EXPECT_EQ(theEngine->System_GetState(HGE_WINDOWED), c.windowedAfter) << c.clickFullscreen;
    EXPECT_EQ(theSettings->fullscreen, !c.windowedAfter);
    TearDown();
    SetUp();
  }
}

TEST_F(ScreenStageTest, SolitaireTablesStepThroughDifficultiesAndLevels) {
  // Difficulty once (Hard), start level four times (2, 3, 4, back to 1), then once more (2).
  std::string script = "40 mouse 390 341\n41 click left\n";
  for (int i = 0; i < 5; ++i)
    script += std::to_string(45 + 3 * i) + " mouse 650 341\n" + std::to_string(46 + 3 * i) + " click left\n";
  build(script, 70, {Stage::Highscores});
  theSettings->solitaireHighscores[1][1][4].value = 4711;
  auto* tables = new GameStageHighscoresSolitaire();
  manager->registerStage(Stage::HighscoresSolitaire, tables);
  manager->changeStage(Stage::HighscoresSolitaire);
  // The defaults without a scores file: 90, 80, ... 50 on the first level.
  EXPECT_STREQ(tables->table.pointsTexts[0], "90");
  EXPECT_STREQ(tables->table.pointsTexts[4], "50");
  std::vector<std::string> fifthRow;
  runStages([&](int f) {
    if (f == 42 || (f >= 47 && (f - 47) % 3 == 0 && f <= 59))
      fifthRow.push_back(tables->table.pointsTexts[4]);
  });
  EXPECT_EQ(tables->difficulty, 1);
  EXPECT_EQ(tables->startLevel, 1);
  EXPECT_EQ(fifthRow, (std::vector<std::string>{"50", "4711", "60", "65", "50", "4711"}));
}

TEST_F(ScreenStageTest, ADifficultyOutsideTheTablesShowsNoTableAndDoesNotStep) {
  build("40 mouse 390 341\n41 click left\n45 mouse 650 341\n46 click left\n", 50, {Stage::Highscores});
  theSettings->solitaireDifficulty = 7;  // never written by the program; an edited profile in memory
  auto* tables = new GameStageHighscoresSolitaire();
  manager->registerStage(Stage::HighscoresSolitaire, tables);
  manager->changeStage(Stage::HighscoresSolitaire);
  runStages();
  EXPECT_EQ(tables->difficulty, 7);
  EXPECT_EQ(tables->startLevel, 1) << "the level selector still steps";
  for (int r = 0; r < HighscoreRanks; ++r) EXPECT_STREQ(tables->table.pointsTexts[r], "");
}

TEST_F(ScreenStageTest, SolitaireDifficultyKeepsOnlyAStartLevelItHasUnlocked) {
  build("", 0, {});
  theSettings->unlockedStartLevel[0] = 3;
  theSettings->unlockedStartLevel[1] = 1;
  theSettings->unlockedStartLevel[2] = 3;
  theSettings->solitaireDifficulty = 0;
  GameStageSolitairePCMenu setup;
  setup.startLevel = 3;
  const struct { int difficulty, startLevelAfter; } steps[] = {{2, 3}, {1, 0}, {0, 0}};
  for (const auto& s : steps) {
    setup.setDifficulty(s.difficulty);
    EXPECT_EQ(theSettings->solitaireDifficulty, s.difficulty);
    EXPECT_EQ(setup.startLevel, s.startLevelAfter) << "difficulty " << s.difficulty;
  }
  // The start-level help tells whether there is anything to choose.
  EXPECT_STREQ(setup.helpKeyOf(4), "SolitaireMenuStartlevelHelptext");
  theSettings->unlockedStartLevel[0] = 0;
  EXPECT_STREQ(setup.helpKeyOf(4), "SolitaireMenuStartlevelHelptext2");
  // A difficulty outside the three, as an edited profile might hold, unlocks nothing.
  setup.startLevel = 2;
  setup.setDifficulty(5);
  EXPECT_EQ(setup.startLevel, 0);
  EXPECT_STREQ(setup.helpKeyOf(4), "SolitaireMenuStartlevelHelptext2");
}

// The credits' lines as solid blocks: each line's text is drawn 2 px below its top.
const uint32_t kText = 0xFFD7E884;

bool isText(const guitest::Picture& p, int x, int y) { return (p.at(x, y) & 0xFFFFFF) == (kText & 0xFFFFFF); }

TEST_F(ScreenStageTest, CreditsScrollAtThirtyPixelsASecondInsideTheTextWindow) {
  std::string table;
  for (int i = 0; i < CreditsLineCount; ++i)
    table += "Credits" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "=MMMMMMMM\n";
  guitest::writeBytes("data/Text/strings.tbl", table);
  // One second in: the first line's top at 315 + 310 - 30 = 595 (its block from 597).
  build("", 50, {Stage::MainMenu}, 50);
  manager->registerStage(Stage::Credits, new GameStageCredits());
  manager->changeStage(Stage::Credits);
  runStages();
  guitest::Picture p = screenshot(50);
  EXPECT_FALSE(isText(p, 512, 595));
  EXPECT_TRUE(isText(p, 512, 599)) << "line 0 stands 30 px above the window's bottom";
  EXPECT_TRUE(isText(p, 512, 625)) << "line 1 reaches the window's last row";
  EXPECT_FALSE(isText(p, 512, 626)) << "nothing is drawn below the window";
}

TEST_F(ScreenStageTest, CreditsAreClippedAtTheWindowTopAndAKeyLeaves) {
  std::string table;
  for (int i = 0; i < CreditsLineCount; ++i)
    table += "Credits" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "=MMMMMMMM\n";
  guitest::writeBytes("data/Text/strings.tbl", table);
  // Twenty seconds in the text fills the window and runs on above it; then a key.
  build("1001 key 0x41 0x61\n", 1002, {Stage::MainMenu}, 1000);
  auto* credits = new GameStageCredits();
  manager->registerStage(Stage::Credits, credits);
  manager->changeStage(Stage::Credits);
  runStages();
  guitest::Picture p = screenshot(1000);
  int textRows = 0;
  for (int y = 315; y <= 625; ++y) textRows += isText(p, 512, y);
  EXPECT_GT(textRows, 200) << "the window is full of lines";
  for (int y = 290; y < 315; ++y) EXPECT_FALSE(isText(p, 512, y)) << "row " << y << " lies above the window";
  for (int x : {80, 955}) EXPECT_FALSE(isText(p, x, 400));
  EXPECT_EQ(manager->currentId, Stage::MainMenu) << "a key returns to the main menu";
}

TEST_F(ScreenStageTest, CreditsLeaveOnAKeyOrAClick) {
  struct Case {
    const char* what;
    const char* script;
  };
  const Case cases[] = {
      {"a key", "20 key 0x41 0x61\n"},
      {"a left click", "10 mouse 500 400\n20 click left\n"},
      {"a right click", "10 mouse 500 400\n20 click right\n"},
  };
  for (const Case& c : cases) {
    build(c.script, 30, {Stage::MainMenu});
    manager->registerStage(Stage::Credits, new GameStageCredits());
    manager->changeStage(Stage::Credits);
    int leftAt = 0;
    runStages([&](int f) {
      if (leftAt == 0 && manager->currentId == Stage::MainMenu) leftAt = f;
    });
    EXPECT_EQ(manager->currentId, Stage::MainMenu) << c.what;
    EXPECT_EQ(leftAt, 21) << c.what << ": the credits leave in the frame of the input";
    // A fresh engine and working folder for the next case.
    TearDown();
    SetUp();
  }
}

}  // namespace
