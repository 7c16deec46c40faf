// The tutorial screen inside a headless engine, on the board of a real in-game screen:
// its click checks, its buttons and its animation speed. Next is pressed by the test
// itself whenever the script waits for it, so that the script reaches its click steps.
#include <gtest/gtest.h>

#include <memory>

#include "app/GameSpeedHook.h"
#include "app/GameStageManager.h"
#include "app/screens/game/GameStageGame.h"
#include "app/screens/tutorial/GameStageTutorial.h"
#include "audio/AudioFileNames.h"
#include "audio/vox.h"
#include "presentation/board/BoardView.h"
#include "presentation/board/CardHandPaintPiece.h"
#include "presentation/board/SpielfigurPaintPiece.h"
#include "presentation/profile/GameSettings.h"
#include "tests/app/FakeStage.h"
#include "tests/app/screens/StageTest.h"
#include "tests/presentation/gui/GuiFixture.h"

namespace {

class TutorialStageTest : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    guitest::writeBytes("data/Text/strings.tbl",
                        "TutorialNextStep=Next\nTutorialExit=Exit\nTutorialTextStep00100=First page\n");
    // The tutorial's music and the board's sounds come from the generated data.
    for (const char* folder : {"music", "sfx"})
      std::filesystem::create_directory_symlink(std::filesystem::path(DRUVAN_DATA_ROOT) / "data" / folder,
                                                std::filesystem::path("data") / folder);
  }
  void TearDown() override {
    setGameSpeedOverride(nullptr);
    StageTest::TearDown();
  }

  // The engine with the script, the profile, the in-game screen, the tutorial and a
  // stand-in rules menu; the tutorial is entered from that menu.
  void build(const std::string& script, int frames) {
    start(script, frames, 0.05f);
    vox::start();
    audio_ = true;
    theSettings = new GameSettings();
    theSettings->gameSpeed = 3;  // 5 times: the tutorial must not follow it
    manager = std::make_unique<GameStageManager>(GameStageManager::Empty{});
    theStageManager = manager.get();
    manager->gameStage = new GameStageGame();
    manager->registerStage(Stage::Game, manager->gameStage);
    tutorial = new GameStageTutorial();
    manager->tutorialStage = tutorial;
    manager->registerStage(Stage::Tutorial, tutorial);
    manager->registerStage(Stage::Help, new FakeStage("rules"));
    installGameSpeedHook();
    manager->changeStage(Stage::Help);
    manager->changeStage(Stage::Tutorial);
  }

  // Runs the frames; before each update Next is pressed when the script waits for it,
  // unless the step is one the test wants to see waiting.
  void runTutorial(std::function<void(int)> each, int holdAt = -1) {
    run([&](int f) {
      if (manager->currentId == Stage::Tutorial && tutorial->step == TutorialStepWaitNext &&
          tutorial->resumeStep != holdAt)
        tutorial->step = tutorial->resumeStep;
      each(f);
      if (manager->current != nullptr) manager->current->update(theEngine->Timer_GetDelta());
    });
  }

  BoardView* board() const { return manager->gameStage->boardView; }

  GameStageTutorial* tutorial = nullptr;
};

TEST_F(TutorialStageTest, AHandCardWaitsForItsOwnButtonOverItAndShowsItsHoverPictureMeanwhile) {
  // Slot 7's centre is (327, 656); the script waits there from step 13 on.
  build(
      "1 mouse 600 100\n"
      "300 mouse 327 656\n"
      "302 click right\n"
      "305 mouse 327 600\n"
      "307 click left\n"
      "310 mouse 351 683\n"
      "312 click left\n",
      320);
  CardHandPaintPiece* card = nullptr;
  runTutorial([&](int f) {
    card = board()->findHandCard(0, 7);
    ASSERT_NE(card, nullptr);
    if (f == 299) {
      EXPECT_EQ(tutorial->step, 13);
      EXPECT_TRUE(tutorial->hintShown[5]);
      EXPECT_EQ(card->state, 9u) << "the target pulses while the mouse is elsewhere";
    }
    if (f == 301) {
      EXPECT_EQ(card->state, 2u) << "the hover picture while the mouse rests on it";
    }
    if (f == 303) {
      EXPECT_EQ(tutorial->step, 13) << "a right click does not play the card";
    }
    if (f == 306) {
      EXPECT_EQ(card->state, 9u) << "the pulse comes back when the mouse leaves";
    }
    if (f == 308) {
      EXPECT_EQ(tutorial->step, 13) << "a left click beside the card does nothing";
    }
    if (f == 313) {
      EXPECT_EQ(tutorial->step, 14) << "a left click on the card's corner plays it";
      EXPECT_FALSE(tutorial->hintShown[5]);
      EXPECT_EQ(card->state, 0u);
      EXPECT_EQ(card->color, -1) << "the card left the hand for its row";
    }
  });
}

TEST_F(TutorialStageTest, ADiscardStepIgnoresTheLeftButtonAndTheDrawPileTakesTheRightOneAnywhere) {
  build("15 mouse 327 656\n16 click left\n20 click right\n30 mouse 900 100\n31 click left\n35 click right\n",
        40);
  // The board as the script has it at its first discard: the pile, a hand with slot 3 free.
  board()->tutorialShowCardDeck();
  for (int32_t slot = 0; slot < 8; ++slot)
    if (slot != 3) board()->tutorialDealHandCard(slot, slot < 3 ? 0 : 3, slot);
  tutorial->step = 44;
  std::vector<int> steps;
  runTutorial([&](int f) {
    if (f == 17 || f == 21 || f == 32 || f == 36) steps.push_back(tutorial->step);
    if (f == 21) tutorial->step = 81;
  });
  // 44 waits on after the left click on the card and goes on after the right one; the
  // draw of 81 ignores a left click far from the pile and takes a right click anywhere.
  EXPECT_EQ(steps, (std::vector<int>{44, 45, 81, 82}));
}

TEST_F(TutorialStageTest, TheTutorialSetsTheBoardSpeedUntilExitAndStartsAgainFromItsFirstPage) {
  build("5 mouse 856 700\n6 click left\n10 mouse 856 715\n11 click left\n", 14);
  std::vector<int> stepsWhileWaiting;
  runTutorial(
      [&](int f) {
        if (f == 3) {
          EXPECT_FLOAT_EQ(getGameSpeedFactor(), 1.0f) << "the Gamespeed option does not reach the tutorial";
          tutorial->speedFactor = 2.5f;
        }
        if (f == 4) {
          EXPECT_FLOAT_EQ(getGameSpeedFactor(), 2.5f);
        }
        if (f == 7) stepsWhileWaiting.push_back(tutorial->step);
      },
      1);
  // Below Next (y 663-690 in the 28-px fixture font) and above Exit: nothing.
  EXPECT_EQ(stepsWhileWaiting, std::vector<int>{TutorialStepWaitNext});
  EXPECT_EQ(manager->currentId, Stage::Help) << "back to the rules menu it was started from";
  EXPECT_EQ(guitest::countSounds(SFX_CLICK_POS), 1);
  EXPECT_FLOAT_EQ(getGameSpeedFactor(), 5.0f) << "after leaving, the option applies again";

  tutorial->showHint(3, true);
  manager->changeStage(Stage::Tutorial);
  EXPECT_EQ(tutorial->step, 0);
  EXPECT_EQ(tutorial->resumeStep, 0);
  EXPECT_FLOAT_EQ(tutorial->speedFactor, 1.0f);
  EXPECT_EQ(tutorial->text, nullptr);
  for (bool shown : tutorial->hintShown) EXPECT_FALSE(shown);
  for (BasePaintPiece* piece : board()->elements)
    EXPECT_FALSE(piece->visible) << "a fresh board starts hidden";
}

}  // namespace
