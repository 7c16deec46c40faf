// The stage manager with fake screens: which screen is current after each change, and
// the order of enter, leave, update and deletion the screens see.
#include <gtest/gtest.h>

#include "app/GameStageManager.h"
#include "tests/app/FakeStage.h"

namespace {

using Lines = std::vector<std::string>;

class StageManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    journal().clear();
    for (StageId id : {3, 14, 24, 25, 31}) manager.registerStage(id, new FakeStage("s" + std::to_string(id)));
  }
  // The journal since the last call.
  Lines take() {
    Lines lines = journal();
    journal().clear();
    return lines;
  }
  GameStageManager manager{GameStageManager::Empty{}};
};

TEST_F(StageManagerTest, ChangeLeavesTheOldScreenAndEntersTheNew) {
  manager.changeStage(3);
  EXPECT_EQ(take(), (Lines{"s3 enter"}));
  manager.changeStage(31);
  EXPECT_EQ(take(), (Lines{"s3 leave", "s31 enter"}));
  EXPECT_EQ(manager.currentId, 31);
  EXPECT_EQ(manager.previousId, 3);
  EXPECT_EQ(manager.current, manager.getStage(31));
  // The current id again leaves and re-enters the same screen.
  manager.changeStage(31);
  EXPECT_EQ(take(), (Lines{"s31 leave", "s31 enter"}));
}

TEST_F(StageManagerTest, AnAbsentScreenKeepsTheCurrentOne) {
  manager.changeStage(3);
  take();
  manager.changeStage(Stage::Credits);
  manager.openOverlay(Stage::AchievementOverlay);
  EXPECT_TRUE(take().empty());
  EXPECT_EQ(manager.currentId, 3);
  EXPECT_EQ(manager.current, manager.getStage(3));
  EXPECT_FALSE(manager.overlayOpen);
  EXPECT_EQ(manager.getStage(8), nullptr);
}

TEST_F(StageManagerTest, OverlayOpensReplacesAndClosesBackToTheScreenBelow) {
  manager.changeStage(31);
  take();
  manager.openOverlay(24);
  EXPECT_EQ(take(), (Lines{"s24 enter"}));
  EXPECT_TRUE(manager.overlayOpen);
  EXPECT_EQ(manager.previousId, 31);
  // A box over the rules overlay replaces it as current; the rules are not left.
  manager.openOverlay(25);
  EXPECT_EQ(take(), (Lines{"s25 enter"}));
  EXPECT_EQ(manager.currentId, 25);
  EXPECT_EQ(manager.previousId, 31);
  // Closing returns below the first overlay, which gets its update of 0 at once.
  manager.closeOverlay(false);
  EXPECT_EQ(take(), (Lines{"s25 leave", "s31 update 0"}));
  EXPECT_FALSE(manager.overlayOpen);
  EXPECT_EQ(manager.currentId, 31);
  EXPECT_EQ(manager.previousId, 25);
}

TEST_F(StageManagerTest, CloseWithSkipUpdateAndCloseWithoutOverlay) {
  manager.changeStage(14);
  manager.openOverlay(24);
  take();
  manager.closeOverlay(true);
  EXPECT_EQ(take(), (Lines{"s24 leave"}));
  EXPECT_EQ(manager.currentId, 14);
  // Nothing is open any more: a second close must not leave the lobby or swap the ids.
  manager.closeOverlay(false);
  EXPECT_TRUE(take().empty());
  EXPECT_EQ(manager.currentId, 14);
  EXPECT_EQ(manager.previousId, 24);
  EXPECT_EQ(manager.current, manager.getStage(14));
}

TEST_F(StageManagerTest, ChangeWhileAnOverlayIsOpenKeepsTheOverlayState) {
  manager.changeStage(31);
  manager.openOverlay(24);
  take();
  manager.changeStage(14);
  EXPECT_EQ(take(), (Lines{"s24 leave", "s14 enter"}));
  EXPECT_TRUE(manager.overlayOpen);
  EXPECT_EQ(manager.previousId, 24);
  EXPECT_EQ(manager.currentId, 14);
}

TEST_F(StageManagerTest, DestructionDeletesInAscendingIdWithoutLeave) {
  manager.changeStage(31);
  manager.openOverlay(24);
  take();
  manager.destroyStages();
  EXPECT_EQ(take(), (Lines{"s3 deleted", "s14 deleted", "s24 deleted", "s25 deleted", "s31 deleted"}));
  EXPECT_EQ(manager.current, nullptr);
  EXPECT_EQ(manager.currentId, 0);
  EXPECT_EQ(manager.previousId, 0);
  EXPECT_TRUE(manager.registry.empty());
}

TEST_F(StageManagerTest, ASecondScreenUnderATakenIdIsDropped) {
  GameStage* first = manager.getStage(3);
  manager.registerStage(3, new FakeStage("again"));
  EXPECT_EQ(take(), (Lines{"again deleted"}));
  EXPECT_EQ(manager.getStage(3), first);
}

}  // namespace
