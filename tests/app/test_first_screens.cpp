// The logo, title and menu screens in a headless engine on the virtual clock, with fake
// screens standing in for the ones they lead to: when each change happens, and which
// screen each menu item leads to.
#include <gtest/gtest.h>

#include <cstring>

#include "app/GameStageManager.h"
#include "app/screens/GameStageMenus.h"
#include "audio/system.h"
#include "tests/app/FakeStage.h"
#include "tests/presentation/gui/GuiFixture.h"

namespace {

class FirstScreensTest : public guitest::GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    guitest::writeDds("data/UI/lgq.dds", 1024, 768, 0xFF102030);
    guitest::writeDds("data/UI/lgz.dds", 1024, 768, 0xFF302010);
    guitest::writeDds("data/UI/title.dds", 1024, 768, 0xFF203010);
  }
  void TearDown() override {
    theStageManager = nullptr;
    manager.reset();
    GuiTest::TearDown();
  }

  // Starts the engine (dt 0.02 s) and a manager holding the real screen under id, with
  // fakes under the ids given; the screen is entered in frame 1. The screen is made after
  // the shared resources are loaded, as at start-up: its items keep the fonts.
  template <class Screen>
  Screen* build(StageId id, std::vector<StageId> fakes, const std::string& script, int frames) {
    start(script, frames);
    manager = std::make_unique<GameStageManager>(GameStageManager::Empty{});
    theStageManager = manager.get();
    auto* screen = new Screen();
    manager->registerStage(id, screen);
    for (StageId fake : fakes) manager->registerStage(fake, new FakeStage("s" + std::to_string(fake)));
    first = id;
    journal().clear();
    return screen;
  }

  // Runs the loop like the shell does. Returns the frame in which a fake screen was
  // entered first (its journal line), 0 when none was; ended tells whether an update
  // returned true.
  int runUntilChange(std::string* entered = nullptr, bool* ended = nullptr) {
    int frameOfChange = 0;
    run(
        [&](int f) {
          if (f == 1) manager->changeStage(first);
          bool end = manager->current->update(theEngine->Timer_GetDelta());
          if (end && ended != nullptr && !*ended) {
            *ended = true;
            frameOfChange = f;
          }
          for (const std::string& line : journal()) {
            if (frameOfChange == 0 && line.find(" enter") != std::string::npos) {
              frameOfChange = f;
              if (entered != nullptr) *entered = line;
            }
          }
        },
        [&] { manager->current->render(); });
    return frameOfChange;
  }

  std::unique_ptr<GameStageManager> manager;
  StageId first = 0;
};

TEST_F(FirstScreensTest, LogosFollowTheirTimesAndKeys) {
  struct Case {
    const char* what;
    std::string script;
    int titleFrame;        // frame in which the title is entered (dt 0.02 s)
    bool secondLogoShown;  // the second picture was loaded on the way
  } cases[] = {
      // 3.0 s shown (> 150 frames), fade-out 0.3 s, second logo until 3.0 s after that
      // fade-out began, then its own 0.3 s.
      {"no key: about 6.3 s in all", "", 317, true},
      // The fade-out runs on the fade-in's clock: over 0.3 s after the first fade began.
      {"a key in the first fade-in", "5 key 0x20 0x20\n", 0, true},
      // A frame with a key starts the fade-out and does not advance it: 15 steps of 0.02 s.
      {"keys in two frames skip the second logo", "5 key 0x20 0x20\n8 key 0x20 0x20\n", 18, false},
      {"a click counts as a key", "5 click left\n8 click left\n", 18, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* logos = build<GameStageLogoVideos>(Stage::LogoVideos, {Stage::Title}, c.script, 400);
    bool sawSecond = false;
    int titleFrame = 0;
    run(
        [&](int f) {
          if (f == 1) manager->changeStage(Stage::LogoVideos);
          manager->current->update(theEngine->Timer_GetDelta());
          if (logos->backgroundFile != nullptr && std::strcmp(logos->backgroundFile, "data/UI/lgz.dds") == 0)
            sawSecond = true;
          if (titleFrame == 0 && manager->currentId == Stage::Title) titleFrame = f;
        },
        [&] { manager->current->render(); });
    EXPECT_EQ(sawSecond, c.secondLogoShown);
    if (c.titleFrame != 0)
      EXPECT_NEAR(titleFrame, c.titleFrame, 2);
    else
      EXPECT_GT(titleFrame, 150);  // the second logo's full time follows
    EXPECT_TRUE(errorBoxes().empty());
    manager.reset();
  }
}

TEST_F(FirstScreensTest, TitleWaitsTenSecondsOrAKeyOrAClick) {
  struct Case {
    const char* what;
    std::string script;
    int menuFrame;
  } cases[] = {
      {"no key: 10 s on the tick clock", "", 500},
      {"a key", "40 key 0x41 0x61\n", 40},
      {"a click", "40 mouse 500 500\n41 click left\n", 41},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    build<GameStageTitle>(Stage::Title, {Stage::MainMenu}, c.script, 600);
    vox::start();
    std::string entered;
    EXPECT_NEAR(runUntilChange(&entered), c.menuFrame, 1);
    EXPECT_EQ(entered, "s3 enter");
    vox::stop();
    manager.reset();
  }
}

TEST_F(FirstScreensTest, MenuItemsLeadToTheirScreensAfterTheFadeOut) {
  struct Case {
    const char* what;
    StageId menu;
    int downs;  // Down presses from no focus before Enter
    const char* entered;
  } cases[] = {
      {"main: Play", Stage::MainMenu, 1, "s7 enter"},
      {"main: Highscores", Stage::MainMenu, 2, "s16 enter"},
      {"main: Help", Stage::MainMenu, 3, "s22 enter"},
      {"main: Options", Stage::MainMenu, 4, "s15 enter"},
      {"main: Credits", Stage::MainMenu, 5, "s21 enter"},
      {"main: Down wraps from Exit to Play", Stage::MainMenu, 7, "s7 enter"},
      {"Druvan: local game", Stage::DruvanMenu, 1, "s4 enter"},
      {"Druvan: LAN game", Stage::DruvanMenu, 2, "s11 enter"},
      {"Druvan: Back", Stage::DruvanMenu, 3, "s3 enter"},
      {"play: classic", Stage::PlayMenu, 1, "s10 enter"},
      {"play: solitaire", Stage::PlayMenu, 2, "s9 enter"},
      {"play: campaign", Stage::PlayMenu, 3, "s6 enter"},
      {"play: Moorvale", Stage::PlayMenu, 4, "s10 enter"},
      {"play: Back", Stage::PlayMenu, 5, "s7 enter"},
  };
  const std::vector<StageId> targets = {3, 4, 6, 7, 9, 10, 11, 15, 16, 21, 22};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Keys from frame 40, when every item has faded in; Enter after the last Down.
    std::string script;
    for (int i = 0; i < c.downs; ++i) script += std::to_string(40 + i * 2) + " key 0x28\n";
    const int enterFrame = 40 + c.downs * 2;
    script += std::to_string(enterFrame) + " key 0x0D 0x0D\n";
    std::vector<StageId> fakes;
    for (StageId id : targets)
      if (id != c.menu) fakes.push_back(id);
    if (c.menu == Stage::MainMenu)
      build<GameStageMainMenu>(c.menu, fakes, script, 120);
    else if (c.menu == Stage::DruvanMenu)
      build<GameStageDruvanMenu>(c.menu, fakes, script, 120);
    else
      build<GameStagePlayMenu>(c.menu, fakes, script, 120);
    std::string entered;
    int frame = runUntilChange(&entered);
    EXPECT_EQ(entered, c.entered);
    // Only once every item has faded out (0.1 s of fade after the Enter).
    EXPECT_GE(frame, enterFrame + 5);
    manager.reset();
  }
}

TEST_F(FirstScreensTest, ExitEndsTheProgramAndClicksDuringTheFadeInDoNothing) {
  // Up from no focus lands on Exit; a click on the first item while it fades in is lost.
  build<GameStageMainMenu>(Stage::MainMenu, {7},
                           "2 mouse 517 340\n3 click left\n40 mouse 1010 10\n"
                           "41 key 0x26\n43 key 0x0D 0x0D\n",
                           120);
  bool ended = false;
  std::string entered;
  int frame = runUntilChange(&entered, &ended);
  EXPECT_TRUE(ended);
  EXPECT_EQ(entered, "");
  EXPECT_GE(frame, 48);
}

TEST_F(FirstScreensTest, ChoiceOfAnAbsentScreenBringsTheItemsBack) {
  // Highscores (16) is not registered; the menu stays, its items fade out (0.6 s) and in
  // again (0.6 s) without a focus, and Play (the first item under Down) works afterwards.
  build<GameStageMainMenu>(Stage::MainMenu, {7},
                           "40 key 0x28\n42 key 0x28\n44 key 0x0D 0x0D\n130 key 0x28\n132 key 0x0D 0x0D\n",
                           240);
  std::string entered;
  int frame = runUntilChange(&entered);
  EXPECT_EQ(entered, "s7 enter");
  EXPECT_GT(frame, 132);
}

}  // namespace
