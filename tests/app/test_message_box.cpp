// The message boxes in a headless engine: the order close-then-notify, what each layout
// reports, the timed picture on the virtual clock, and a box without its picture.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/GameStageManager.h"
#include "app/screens/GameStageMessageBox.h"
#include "platform/engine/hgeGUI.h"
#include "platform/engine/hgeSprite.h"
#include "presentation/layout/LayoutData.h"
#include "tests/app/FakeStage.h"
#include "tests/presentation/gui/GuiFixture.h"

namespace {

using Lines = std::vector<std::string>;

class MessageBoxTest : public guitest::GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    guitest::writeDds("data/UI/textoverlay.dds", 1024, 768, 0x80000000);
    guitest::writeDds("data/UI/textoverlay2.dds", 1024, 768, 0x80000000);
    guitest::writeDds("data/gfx/solit_3_ws_einer_farbe.dds", 200, 100, 0xFFFFFFFF);
    guitest::writeDds("data/UI/editboxmedium.dds", 340, 40, guitest::kEditboxColor);
    journal().clear();
  }
  void TearDown() override {
    theStageManager = nullptr;
    manager.reset();
    GuiTest::TearDown();
  }

  // Starts the engine and builds a manager with the game screen as a fake (current) and
  // both real boxes.
  void build(const std::string& script, int frames, const std::string& shots = "") {
    start(script, frames, 0.02f, shots);
    manager = std::make_unique<GameStageManager>(GameStageManager::Empty{});
    theStageManager = manager.get();
    game = new FakeStage("game");
    manager->registerStage(Stage::Game, game);
    for (StageId id : {Stage::MessageBox, Stage::MessageBoxSmall}) {
      GameStageMessageBox* box =
          id == Stage::MessageBox ? new GameStageMessageBox() : new GameStageMessageBoxSmall();
      box->init();
      manager->registerStage(id, box);
    }
    manager->changeStage(Stage::Game);
    journal().clear();
  }

  // Runs the loop; the box is opened in frame 1 by open. Journal lines of the screens are
  // kept; frame(f) runs after each update.
  void runFrames(std::function<void()> open, std::function<void(int)> frame = {}) {
    run(
        [&](int f) {
          if (f == 1) open();
          if (manager->current != nullptr) manager->current->update(theEngine->Timer_GetDelta());
          if (frame) frame(f);
        },
        [&] {
          if (manager->current != nullptr) manager->current->render();
        });
  }

  GameStageMessageBox* smallBox() {
    return static_cast<GameStageMessageBox*>(manager->getStage(Stage::MessageBoxSmall));
  }

  // Runs the script with the big password box, or a small box of the type, opened.
  void runBoxFrames(bool big, int type) {
    runFrames([&] {
      if (big)
        manager->showMessageBox(game, "Password");
      else
        manager->showSmallMessageBox(0, game, "Notice", type);
    });
  }

  // The journal without the game screen's frame updates.
  Lines events() {
    Lines lines;
    for (const std::string& line : journal())
      if (line != "game update 0.02") lines.push_back(line);
    return lines;
  }

  std::unique_ptr<GameStageManager> manager;
  FakeStage* game = nullptr;
};

TEST_F(MessageBoxTest, PressedButtonClosesTheBoxBeforeTheRequesterIsNotified) {
  // Yes of the No/Yes layout stands at (645, 440) in the small box.
  build("20 mouse 645 460\n21 click left\n", 60);
  runFrames([&] {
    manager->showSmallMessageBox(MessageBoxTag::CardPlayError, game, "Play it anyway?",
                                 MessageBoxType::NoYes);
  });
  EXPECT_EQ(events(), (Lines{"game update 0", "game notify 3 9 null"}));
  EXPECT_EQ(manager->current, game);
  EXPECT_FALSE(manager->overlayOpen);
}

TEST_F(MessageBoxTest, LayoutsShowTheirButtonsAndReportTheirTexts) {
  struct Case {
    const char* what;
    bool big;
    int type;
    int x, y;  // where the click goes
    Lines expected;
  } cases[] = {
      {"Ok alone, centred", false, MessageBoxType::Ok, 512, 460, {"game update 0", "game notify 0 4 null"}},
      {"Cancel left of Ok",
       false,
       MessageBoxType::CancelOk,
       385,
       460,
       {"game update 0", "game notify 0 1 null"}},
      {"text entry reports its text also on Back",
       true,
       MessageBoxType::TextEntry,
       385,
       520,
       {"game update 0", "game notify 1 7 ''"}},
      {"a click into the text entry never closes", true, MessageBoxType::TextEntry, 352, 400, {}},
      {"no button above the last layout", false, 9, 512, 460, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    build("20 mouse " + std::to_string(c.x) + " " + std::to_string(c.y) + "\n21 click left\n", 60);
    runBoxFrames(c.big, c.type);
    EXPECT_EQ(events(), c.expected);
    manager.reset();
  }
}

// The box that asks for a password takes the keyboard as it opens: what is typed at once,
// without a click into its field, is the text that Continue reports.
TEST_F(MessageBoxTest, TheTextEntryTakesTheKeyboardAtOnce) {
  build("20 key 0 100\n21 key 0 114\n22 mouse 645 520\n23 click left\n", 60);
  runFrames([&] { manager->showMessageBox(game, "Password"); });
  EXPECT_EQ(events(), (Lines{"game update 0", "game notify 1 5 'dr'"}));
}

// Esc presses a box's way out, and Enter the Ok of a box that only tells or confirms the
// line a box asks for; a box with no such button stays open for a click, whatever key comes.
TEST_F(MessageBoxTest, EscPressesTheWayOutAndEnterConfirmsTheLine) {
  const std::string esc = "30 key 27\n", enter = "30 key 13 13\n";
  struct Case {
    const char* what;
    bool big;
    int type;
    std::string keys;
    Lines expected;
  } cases[] = {
      {"Esc: Cancel of Cancel/Ok",
       false,
       MessageBoxType::CancelOk,
       esc,
       {"game update 0", "game notify 0 1 null"}},
      {"Esc: No of No/Yes", false, MessageBoxType::NoYes, esc, {"game update 0", "game notify 0 8 null"}},
      {"Esc: the lone Cancel", false, MessageBoxType::Cancel, esc, {"game update 0", "game notify 0 2 null"}},
      {"Esc: Back of Back/Continue",
       false,
       MessageBoxType::BackContinue,
       esc,
       {"game update 0", "game notify 0 7 null"}},
      {"Esc while typing: Back, the typed line dropped",
       true,
       MessageBoxType::TextEntry,
       "20 key 0 100\n" + esc,
       {"game update 0", "game notify 1 7 ''"}},
      {"Enter while typing: Continue with the line",
       true,
       MessageBoxType::TextEntry,
       "20 key 0 100\n21 key 0 114\n" + enter,
       {"game update 0", "game notify 1 5 'dr'"}},
      {"Enter after a click beside the line: Continue with the line",
       true,
       MessageBoxType::TextEntry,
       "20 key 0 100\n21 key 0 114\n22 mouse 900 700\n23 click left\n" + enter,
       {"game update 0", "game notify 1 5 'dr'"}},
      {"Enter: the lone Ok", false, MessageBoxType::Ok, enter, {"game update 0", "game notify 0 4 null"}},
      {"Enter does not press Cancel/Ok's Ok", false, MessageBoxType::CancelOk, enter, {}},
      {"Esc in a box with Ok alone", false, MessageBoxType::Ok, esc, {}},
      {"Esc in a box with Continue alone", false, MessageBoxType::Continue, esc, {}},
      {"Esc in the discard or end-turn box", false, MessageBoxType::DiscardOrEndTurn, esc, {}},
      {"two Esc presses are one Cancel",
       false,
       MessageBoxType::CancelOk,
       esc + "31 key 27\n",
       {"game update 0", "game notify 0 1 null"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    build(c.keys, 60);
    runBoxFrames(c.big, c.type);
    EXPECT_EQ(events(), c.expected);
    // A box without such a button is still open.
    EXPECT_EQ(manager->overlayOpen, c.expected.empty());
    manager.reset();
  }
}

TEST_F(MessageBoxTest, TimedPictureFadesOnTheTickClockAndClosesWithoutReport) {
  build("", 300);
  struct Seen {
    uint32_t elapsed, alpha;
  };
  std::vector<Seen> seen;
  GameStageMessageBox* box = smallBox();
  Lines closingFrame;  // what the screens heard in the frame the box closed
  run(
      [&](int f) {
        if (f == 1)
          manager->showSmallMessageBox(MessageBoxTag::WishStones, game, "", MessageBoxType::TimedPicture);
        const bool boxShown = manager->current == box;
        const size_t before = journal().size();
        if (manager->current != nullptr) manager->current->update(theEngine->Timer_GetDelta());
        if (boxShown && manager->current == game)
          closingFrame.assign(journal().begin() + static_cast<long>(before), journal().end());
      },
      [&] {
        if (manager->current != box) return;
        uint32_t elapsed = theEngine->Timer_GetTickCount() - box->setupTick;
        box->render();
        seen.push_back({elapsed, box->pictureSprite->GetColor() >> 24});
      });
  auto alphaAt = [&](uint32_t ms) -> int {
    for (const Seen& s : seen)
      if (s.elapsed == ms) return static_cast<int>(s.alpha);
    return -1;
  };
  EXPECT_EQ(alphaAt(0), 0);
  EXPECT_EQ(alphaAt(500), 127);
  EXPECT_EQ(alphaAt(1000), 255);
  EXPECT_EQ(alphaAt(4000), 255);
  EXPECT_EQ(alphaAt(4500), 127);
  EXPECT_EQ(alphaAt(5000), 0);
  // Closed in the frame that reached 5000 ms: the game is current, and never notified.
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().elapsed, 5000u);
  EXPECT_EQ(manager->current, game);
  EXPECT_EQ(events(), (Lines{"game update 0"}));
  // The screen below gets one update in that frame, so a key of the frame counts once.
  EXPECT_EQ(closingFrame, (Lines{"game update 0"}));
}

TEST_F(MessageBoxTest, BoxWithoutItsPictureStillHasButtonsToPress) {
  std::remove("data/UI/textoverlay2.dds");
  build("20 mouse 512 460\n21 click left\n", 60);
  ASSERT_FALSE(errorBoxes().empty());
  EXPECT_EQ(errorBoxes().back(), "Can't load 'textoverlay2.dds'");
  EXPECT_EQ(smallBox()->boxSprite, nullptr);
  runFrames([&] { manager->showSmallMessageBox(0, game, "Notice", MessageBoxType::Ok); });
  EXPECT_EQ(events(), (Lines{"game update 0", "game notify 0 4 null"}));
}

}  // namespace

namespace {

// The discard bonus's buttons say what they do on the game's help line, the one under
// the mouse; a plain box's button and no button say nothing there.
TEST_F(MessageBoxTest, TheDiscardBonusButtonsSayWhatTheyDoOnTheHelpLine) {
  guitest::writeBytes("data/Text/strings.tbl",
                      "PlayerInputHelptextDiscardBonusUse=Put one more card away\n"
                      "PlayerInputHelptextDiscardBonusEndTurn=End the turn\n");
  struct Case {
    const char* what;
    int type;
    const char* mouse;  // where the mouse rests from frame 20
  };
  const Case cases[] = {
      {"over no button", MessageBoxType::DiscardOrEndTurn, "mouse 512 600"},
      {"over Discard", MessageBoxType::DiscardOrEndTurn, "mouse 365 460"},
      {"over End turn", MessageBoxType::DiscardOrEndTurn, "mouse 665 460"},
      {"over Ok of another box", MessageBoxType::Ok, "mouse 512 460"},
  };
  std::vector<guitest::Picture> shots;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    build(std::string("20 ") + c.mouse + "\n", 41, "40");
    runBoxFrames(false, c.type);
    EXPECT_EQ(manager->current, smallBox()) << "the box stays open";
    shots.push_back(screenshot(40));
  }
  // The pixels of the help line's band in which two pictures differ.
  const int top = static_cast<int>(theLayout.helpTextPositions[0].y);
  auto lineDiffers = [&](const guitest::Picture& a, const guitest::Picture& b) {
    int n = 0;
    for (int y = top; y < top + 18; ++y)
      for (int x = 80; x < 630; ++x) n += a.at(x, y) != b.at(x, y) ? 1 : 0;
    return n;
  };
  EXPECT_GT(lineDiffers(shots[1], shots[0]), 0) << "Discard has a line";
  EXPECT_GT(lineDiffers(shots[2], shots[0]), 0) << "End turn has a line";
  EXPECT_GT(lineDiffers(shots[1], shots[2]), 0) << "each its own";
  EXPECT_EQ(lineDiffers(shots[3], shots[0]), 0) << "a plain box's Ok has none";
}

}  // namespace
