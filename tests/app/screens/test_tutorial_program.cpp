// The tutorial as a player goes through it: the real program, headless, from the main
// menu through the rules menu into the tutorial, every Next and every click the script
// asks for, up to its last page; and Exit and Esc at several points, back to the rules menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/screens/ProgramRun.h"
#include "tests/app/screens/ScreenPositions.h"

namespace programtest {
namespace {

// Big steps keep the long run short; the board's animations take the same seconds.
constexpr float kTutorialFrameSeconds = 0.04f;
// Frames from one input to the next: long enough for every opponent turn in between.
constexpr int kTurnFrames = 140;
// The self-running part between its announcement and the next guided turn.
constexpr int kDemonstrationFrames = 1700;

const At nextButton{856, 675}, exitButton{856, 715};
// The columns of the text box, where the tutorial writes its texts.
constexpr int kTextLeft = 757, kTextRight = 986;

// Where the things the texts name stand on the tutorial's board, as its screenshots show
// them. The hand holds eight cards in a row at the bottom left, 34 pixels apart.
At handCard(int fromLeft) { return {90.0f + 34.0f * float(fromLeft), 656}; }
const At rightmostCard = handCard(7);
const At smallRedFigureInRing{350, 460};      // the user's waiting figure at the stone circle
const At bigRedDoubleFigureInRing{335, 490};  // the user's double figure beside it
const At purpleDiscardPile{73, 488};          // the lowest of the piles at the left edge
const At drawPile{156, 496};                  // the face-down pile with its count above it
const At yellowPath{281, 279};                // a free step on the yellow path's middle
const At redFigureOnPinkPath{370, 265};       // beside the druid's figure
const At purpleRow{555, 660};                 // the fifth card row of the user's panel
// Frames of resting on a row until its tooltip shows: past half a second.
constexpr int kTooltipFrames = 20;

// The rules menu's Tutorial item.
void tutorialFromRulesMenu(Walk& w) {
  const At tutorialItem = menuItem(4, 6);
  w.click(tutorialItem.x, tutorialItem.y, 30);
}

// From the main menu through the rules menu.
void enterTutorial(Walk& w) {
  w.click(mainMenu::help().x, mainMenu::help().y, kMenuStep);
  tutorialFromRulesMenu(w);
}

void next(Walk& w, int frames = kTurnFrames) { w.click(nextButton.x, nextButton.y, frames); }

// The guided clicks by name, in the order the texts ask for them; the ones whose
// instruction goes on with a further click keep it in the box.
struct GuidedClick {
  const char* name;
  bool instructionGoesOn;
};
const GuidedClick kGuidedClicks[] = {
    {"purple-9", false},       {"small-figure", false}, {"purple-8", false},         {"purple-pile", false},
    {"purple-10-away", false}, {"purple-6", false},     {"other-purple-6", false},   {"second-figure", true},
    {"yellow-path", true},     {"draw-pile", false},    {"green-1", false},          {"double-figure", false},
    {"green-2", false},        {"purple-0", false},     {"pink-path-figure", false}, {"pink-5", false},
};

// A guided click at a board place, the board's time to answer it after, and shots of the frame before it
// ("<name>-before") and of the frame of the click itself ("<name>-click").
void guidedClick(Walk& w, const char* name, At at, bool right = false, int framesAfter = kTurnFrames) {
  w.shot(std::string(name) + "-before");
  if (right) {
    w.rightClick(at.x, at.y, 0);
  } else {
    w.click(at.x, at.y, 0);
  }
  w.shot(std::string(name) + "-click").wait(framesAfter - 2);
}

// Every input from the first page to the last, as the texts ask for them, with
// screenshots on the way: a guided click step, the self-running part, the final ranking
// and the last page.
void playWholeTutorial(Walk& w) {
  // The board is shown piece by piece, each page until Next.
  for (int i = 0; i < 5; ++i) next(w);
  w.shot("panels");  // "The panels show each player's name, points and rows"
  next(w);
  w.shot("first-click");
  guidedClick(w, "purple-9", rightmostCard);  // "Lay the purple 9: click the marked card at the right end"
  guidedClick(w, "small-figure", smallRedFigureInRing);  // "click your small red figure in the marked ring"
  next(w);
  next(w);
  // "Now the druid plays. Watch what he does."
  w.click(nextButton.x, nextButton.y, 30).shot("druid-first").wait(kTurnFrames - 31);
  next(w);
  guidedClick(w, "purple-8", handCard(6));  // "Lay the purple 8: click the marked card"
  next(w);
  guidedClick(w, "purple-pile", purpleDiscardPile);  // "Click the marked purple discard pile on the left"
  next(w);
  w.shot("before-discard");
  // "Right click the marked purple 10 to put it away"; then the druid plays.
  guidedClick(w, "purple-10-away", rightmostCard, true, 26);
  w.shot("after-discard-1").wait(25).shot("after-discard-2");
  w.wait(25).shot("after-discard-3").wait(kTurnFrames - 78);
  guidedClick(w, "purple-6", handCard(6));  // "Lay the purple 6: click the marked card"
  next(w);
  guidedClick(w, "other-purple-6", rightmostCard);        // "Lay your other purple 6: click the marked card"
  guidedClick(w, "second-figure", smallRedFigureInRing);  // "click your small red figure in the marked ring,
  guidedClick(w, "yellow-path", yellowPath);              //  then click the yellow path ...
  guidedClick(w, "draw-pile", drawPile);                  //  Then click the draw pile"
  guidedClick(w, "green-1", handCard(4));                 // "Lay the green 1 ...: click the marked card"
  w.shot("before-double");
  // "click your big red double figure in the marked ring"; then the druid plays.
  guidedClick(w, "double-figure", bigRedDoubleFigureInRing, false, 26);
  w.shot("after-double-1").wait(25);
  w.shot("after-double-2").wait(25).shot("after-double-3").wait(kTurnFrames - 78);
  guidedClick(w, "green-2", handCard(5));  // "Lay the green 2: click the marked card"
  next(w);
  next(w, kDemonstrationFrames / 2);
  w.shot("demonstration");
  w.wait(kDemonstrationFrames / 2);
  guidedClick(w, "purple-0", rightmostCard);  // "Lay the purple 0: click the marked card"
  guidedClick(w, "pink-path-figure",
              redFigureOnPinkPath);  // "click your red figure on the pink path, beside the druid's"
  next(w);
  next(w);
  guidedClick(w, "pink-5", handCard(5));  // "Lay your last card of this game: click the marked pink 5"
  w.shot("ranking");
  // The purple row holds ten cards, two more than the panel shows: resting on it shows
  // them all, as in a game.
  w.line(w.frame(), "mouse " + std::to_string(int(purpleRow.x)) + " " + std::to_string(int(purpleRow.y)));
  w.wait(kTooltipFrames).shot("purple-row-hover");
  w.click(nextButton.x, nextButton.y, 0).wait(kTooltipFrames).shot("purple-row-away");
  // The closing pages wait for nothing but Next.
  for (int i = 0; i < 29; ++i) {
    next(w, 3);
    if (i == 16) w.shot("tips");  // "Tips for your games:" and its first tip
  }
  w.wait(10).leaveWindow().shot("end");
}

// Pixels of a rectangle close to a colour.
int pixelsNear(const Picture& p, int left, int top, int right, int bottom, uint32_t argb) {
  int n = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) n += near(p.argb[size_t(y) * p.width + x], argb, 40) ? 1 : 0;
  return n;
}

// Light pixels of a rectangle: the labels' and texts' ink on the dark panel.
int lightPixels(const Picture& p, int left, int top, int right, int bottom) {
  int n = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      const uint32_t c = p.argb[size_t(y) * p.width + x];
      n += ((c >> 16) & 0xFF) > 0xB0 && ((c >> 8) & 0xFF) > 0xB0 ? 1 : 0;
    }
  return n;
}

bool samePicture(const Picture& a, const Picture& b) { return a.width == b.width && a.argb == b.argb; }

// The ARGB words of a rectangle of a picture.
std::vector<uint32_t> region(const Picture& p, int left, int top, int right, int bottom) {
  std::vector<uint32_t> words;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) words.push_back(p.argb[size_t(y) * p.width + x]);
  return words;
}

TEST(TutorialProgram, TheWholeTutorialPlaysTheSameEveryTimeAndTheUserRanksFirst) {
  Walk w;
  w.start();
  enterTutorial(w);
  playWholeTutorial(w);
  w.click(exitButton.x, exitButton.y, kMenuStep).shot("main-after-end");

  ProgramRun first, second;
  first.frameSeconds = second.frameSeconds = kTutorialFrameSeconds;
  ASSERT_EQ(first.run(w), 0);
  ASSERT_EQ(second.run(w), 0);
  EXPECT_EQ(first.problems(), std::vector<std::string>{});
  EXPECT_EQ(first.log(), second.log());

  const Picture end = first.shot("end");
  ASSERT_GT(end.width, 0);
  EXPECT_TRUE(samePicture(end, second.shot("end")));
  // Three different moments of the game.
  EXPECT_FALSE(samePicture(end, first.shot("first-click")));
  EXPECT_FALSE(samePicture(end, first.shot("demonstration")));
  EXPECT_FALSE(samePicture(first.shot("first-click"), first.shot("demonstration")));

  // On the ranking page the first-ranked panel glows: the user's panel (bottom) looks
  // different from the last page, where the highlights are cleared, and the opponent's
  // panel (top right) the same.
  const Picture ranking = first.shot("ranking");
  EXPECT_NE(region(ranking, 386, 556, 684, 748), region(end, 386, 556, 684, 748));
  EXPECT_EQ(region(ranking, 720, 14, 1020, 206), region(end, 720, 14, 1020, 206));

  // The ranking page waits for Next; the last page is the end of the script, where Next
  // is no longer offered, and its text stands in the box.
  EXPECT_GT(lightPixels(ranking, 820, 663, 892, 692), 50);
  EXPECT_EQ(lightPixels(end, 820, 663, 892, 692), 0);
  EXPECT_GT(lightPixels(end, kTextLeft, 294, kTextRight, 400), 100);
  // The page of tips opens with its heading and a tip below it, not its heading alone.
  EXPECT_GT(lightPixels(first.shot("tips"), kTextLeft, 326, kTextRight, 420), 100);

  // The panels' page frames both panels: the frame's pale line runs just outside the
  // top edge of the user's panel (384, 556) and the left edge of the opponent's (719, 15).
  const Picture panels = first.shot("panels");
  const uint32_t kMarkLine = 0xFFFFF4C0;
  EXPECT_GT(pixelsNear(panels, 400, 549, 670, 556, kMarkLine), 400);
  EXPECT_GT(pixelsNear(panels, 712, 30, 719, 200, kMarkLine), 250);

  // Once an instruction is carried out it leaves the box: while the druid plays, the box
  // says so as it did at his first turn, or stands empty while the user's own move ends.
  const std::vector<uint32_t> druidText = region(first.shot("druid-first"), kTextLeft, 294, kTextRight, 400);
  EXPECT_GT(lightPixels(first.shot("druid-first"), kTextLeft, 294, kTextRight, 400), 100);
  for (const char* before : {"before-discard", "before-double"})
    EXPECT_NE(region(first.shot(before), kTextLeft, 294, kTextRight, 400), druidText) << before;
  for (const char* after : {"after-discard", "after-double"}) {
    int druidShots = 0;
    for (int i = 1; i <= 3; ++i) {
      const std::string name = std::string(after) + "-" + std::to_string(i);
      const Picture shown = first.shot(name);
      const bool druid = region(shown, kTextLeft, 294, kTextRight, 400) == druidText;
      druidShots += druid ? 1 : 0;
      EXPECT_TRUE(druid || lightPixels(shown, kTextLeft, 294, kTextRight, 400) == 0) << name;
    }
    EXPECT_GT(druidShots, 0) << after;
  }

  // A row of more cards than the panel shows carries the "..." tab over its first card, as
  // in a game: the user's purple row of ten at the end, not yet while it held four; and
  // resting on it lists all ten in the dark box above the panel, over the row.
  EXPECT_GE(lightPixels(ranking, 540, 580, 570, 590), 10);
  EXPECT_EQ(lightPixels(first.shot("green-2-before"), 540, 580, 570, 590), 0);
  EXPECT_GT(
      differingShare(first.shot("purple-row-hover"), first.shot("purple-row-away"), 536, 357, 572, 550, 40),
      0.5);

  // From the frame of a guided click on, the instruction it carried out has left the box;
  // only an instruction that asks for a further click stays in it.
  for (const GuidedClick& c : kGuidedClicks) {
    const std::string name = c.name;
    const Picture before = first.shot(name + "-before");
    const Picture click = first.shot(name + "-click");
    EXPECT_GT(lightPixels(before, kTextLeft, 294, kTextRight, 400), 100) << name;
    if (c.instructionGoesOn) {
      EXPECT_EQ(region(click, kTextLeft, 294, kTextRight, 400),
                region(before, kTextLeft, 294, kTextRight, 400))
          << name;
    } else {
      EXPECT_EQ(lightPixels(click, kTextLeft, 294, kTextRight, 400), 0) << name;
    }
  }

  // Exit after the last page leads back to the rules menu.
  EXPECT_FALSE(samePicture(first.shot("main-after-end"), end));
}

TEST(TutorialProgram, ExitAndEscLeadBackToTheRulesMenuAtAnyStepAndTheTutorialRestartsFromItsFirstPage) {
  Walk w;
  w.start();
  w.line(w.frame(), "mouse " + std::to_string(int(exitButton.x)) + " " + std::to_string(int(exitButton.y)));
  w.wait(5).shot("main-menu");
  w.click(mainMenu::help().x, mainMenu::help().y, kMenuStep);
  w.line(w.frame(), "mouse " + std::to_string(int(exitButton.x)) + " " + std::to_string(int(exitButton.y)));
  w.wait(5).shot("rules-menu");
  tutorialFromRulesMenu(w);
  w.shot("first-page");
  // Resting on Exit names it on the board's help line.
  w.line(w.frame(), "mouse " + std::to_string(int(exitButton.x)) + " " + std::to_string(int(exitButton.y)));
  w.wait(2).shot("on-exit");
  // During the board's first animations (the draw pile appears, the tiles follow).
  for (int i = 0; i < 3; ++i) next(w, 5);
  w.wait(10);
  w.click(exitButton.x, exitButton.y, kMenuStep).shot("main-1");
  tutorialFromRulesMenu(w);
  w.shot("first-page-2");
  for (int i = 0; i < 3; ++i) next(w, 5);
  w.wait(40).shot("tiles");
  // While a click check waits for the first card: Esc leaves as Exit does.
  w.wait(kTurnFrames);
  for (int i = 0; i < 3; ++i) next(w);
  w.line(w.frame(), "mouse " + std::to_string(int(exitButton.x)) + " " + std::to_string(int(exitButton.y)));
  w.wait(2);
  w.line(w.frame(), "key 0x1B");
  w.wait(kMenuStep).shot("main-2");
  tutorialFromRulesMenu(w);
  w.shot("first-page-3");
  // Next on a page that does not wait for it changes nothing: the board shows what it
  // showed when Next was pressed only where asked for.
  for (int i = 0; i < 3; ++i) next(w, 5);
  next(w, 39);
  w.shot("tiles-with-extra-next");

  ProgramRun run;
  run.frameSeconds = kTutorialFrameSeconds;
  ASSERT_EQ(run.run(w), 0);
  EXPECT_EQ(run.problems(), std::vector<std::string>{});
  const Picture firstPage = run.shot("first-page");
  ASSERT_GT(firstPage.width, 0);
  EXPECT_TRUE(samePicture(firstPage, run.shot("first-page-2")));
  EXPECT_TRUE(samePicture(firstPage, run.shot("first-page-3")));
  // Exit and Esc both lead back to the rules menu, where the tutorial was started (its
  // help line aside, which names the item the mouse last crossed on the way in).
  const std::vector<uint32_t> rulesMenu = region(run.shot("rules-menu"), 0, 0, 1024, 700);
  EXPECT_EQ(region(run.shot("main-1"), 0, 0, 1024, 700), rulesMenu);
  EXPECT_EQ(region(run.shot("main-2"), 0, 0, 1024, 700), rulesMenu);
  EXPECT_NE(region(run.shot("main-menu"), 0, 0, 1024, 700), rulesMenu);
  EXPECT_FALSE(samePicture(run.shot("main-1"), firstPage));
  EXPECT_TRUE(samePicture(run.shot("tiles"), run.shot("tiles-with-extra-next")));
  EXPECT_FALSE(samePicture(run.shot("tiles"), firstPage));
  // The help line's bar on the board is empty until the pointer rests on Exit.
  EXPECT_EQ(lightPixels(firstPage, 90, 520, 620, 545), 0);
  EXPECT_GT(lightPixels(run.shot("on-exit"), 90, 520, 620, 545), 200);
}

}  // namespace
}  // namespace programtest
