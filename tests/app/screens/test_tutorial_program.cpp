// The tutorial as a player goes through it: the real program, headless, from the main
// menu through the help menu into the tutorial, every Next and every click the script
// asks for, up to its last page; and Exit at several points.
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

void enterTutorial(Walk& w) {
  w.click(mainMenu::help().x, mainMenu::help().y, kMenuStep);
  const At tutorialItem = menuItem(4, 6);
  w.click(tutorialItem.x, tutorialItem.y, 30);
}

void next(Walk& w, int frames = kTurnFrames) { w.click(nextButton.x, nextButton.y, frames); }
void leftAt(Walk& w, At at) { w.click(at.x, at.y, kTurnFrames); }

// Every input from the first page to the last, as the texts ask for them, with
// screenshots on the way: a guided click step, the self-running part, the final ranking
// and the last page.
void playWholeTutorial(Walk& w) {
  // The board is shown piece by piece, each page until Next.
  for (int i = 0; i < 5; ++i) next(w);
  w.shot("panels");  // "The panels show each player's name, points and rows"
  next(w);
  w.shot("first-click");
  leftAt(w, rightmostCard);         // "Lay the purple 9: click the marked card at the right end"
  leftAt(w, smallRedFigureInRing);  // "click your small red figure in the marked ring"
  next(w);
  next(w);
  // "Now the druid plays. Watch what he does."
  w.click(nextButton.x, nextButton.y, 30).shot("druid-first").wait(kTurnFrames - 31);
  next(w);
  leftAt(w, handCard(6));  // "Lay the purple 8: click the marked card"
  next(w);
  leftAt(w, purpleDiscardPile);  // "Click the marked purple discard pile on the left"
  next(w);
  w.shot("before-discard");
  // "Right click the marked purple 10 to put it away"; then the druid plays.
  w.rightClick(rightmostCard.x, rightmostCard.y, 25).shot("after-discard-1").wait(25).shot("after-discard-2");
  w.wait(25).shot("after-discard-3").wait(kTurnFrames - 78);
  leftAt(w, handCard(6));  // "Lay the purple 6: click the marked card"
  next(w);
  leftAt(w, rightmostCard);         // "Lay your other purple 6: click the marked card"
  leftAt(w, smallRedFigureInRing);  // "click your small red figure in the marked ring,
  leftAt(w, yellowPath);            //  then click the yellow path ...
  leftAt(w, drawPile);              //  Then click the draw pile"
  leftAt(w, handCard(4));           // "Lay the green 1 ...: click the marked card"
  w.shot("before-double");
  // "click your big red double figure in the marked ring"; then the druid plays.
  w.click(bigRedDoubleFigureInRing.x, bigRedDoubleFigureInRing.y, 25).shot("after-double-1").wait(25);
  w.shot("after-double-2").wait(25).shot("after-double-3").wait(kTurnFrames - 78);
  leftAt(w, handCard(5));  // "Lay the green 2: click the marked card"
  next(w);
  next(w, kDemonstrationFrames / 2);
  w.shot("demonstration");
  w.wait(kDemonstrationFrames / 2);
  leftAt(w, rightmostCard);        // "Lay the purple 0: click the marked card"
  leftAt(w, redFigureOnPinkPath);  // "click your red figure on the pink path, beside the druid's"
  next(w);
  next(w);
  leftAt(w, handCard(5));  // "Lay your last card of this game: click the marked pink 5"
  w.shot("ranking");
  // The closing pages wait for nothing but Next.
  for (int i = 0; i < 30; ++i) next(w, 3);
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
  EXPECT_GT(lightPixels(end, 739, 294, 969, 400), 100);

  // The panels' page frames both panels: the frame's pale line runs just outside the
  // top edge of the user's panel (384, 556) and the left edge of the opponent's (719, 15).
  const Picture panels = first.shot("panels");
  const uint32_t kMarkLine = 0xFFFFF4C0;
  EXPECT_GT(pixelsNear(panels, 400, 549, 670, 556, kMarkLine), 400);
  EXPECT_GT(pixelsNear(panels, 712, 30, 719, 200, kMarkLine), 250);

  // Once an instruction is carried out it leaves the box: while the druid plays, the box
  // says so as it did at his first turn, or stands empty while the user's own move ends.
  const std::vector<uint32_t> druidText = region(first.shot("druid-first"), 739, 294, 969, 400);
  EXPECT_GT(lightPixels(first.shot("druid-first"), 739, 294, 969, 400), 100);
  for (const char* before : {"before-discard", "before-double"})
    EXPECT_NE(region(first.shot(before), 739, 294, 969, 400), druidText) << before;
  for (const char* after : {"after-discard", "after-double"}) {
    int druidShots = 0;
    for (int i = 1; i <= 3; ++i) {
      const std::string name = std::string(after) + "-" + std::to_string(i);
      const Picture shown = first.shot(name);
      const bool druid = region(shown, 739, 294, 969, 400) == druidText;
      druidShots += druid ? 1 : 0;
      EXPECT_TRUE(druid || lightPixels(shown, 739, 294, 969, 400) == 0) << name;
    }
    EXPECT_GT(druidShots, 0) << after;
  }

  // Exit after the last page leads to the main menu.
  EXPECT_FALSE(samePicture(first.shot("main-after-end"), end));
}

TEST(TutorialProgram, ExitLeadsToTheMainMenuAtAnyStepAndTheTutorialRestartsFromItsFirstPage) {
  Walk w;
  w.start();
  enterTutorial(w);
  w.shot("first-page");
  // During the board's first animations (the draw pile appears, the tiles follow).
  for (int i = 0; i < 3; ++i) next(w, 5);
  w.wait(10);
  w.click(exitButton.x, exitButton.y, kMenuStep).shot("main-1");
  enterTutorial(w);
  w.shot("first-page-2");
  for (int i = 0; i < 3; ++i) next(w, 5);
  w.wait(40).shot("tiles");
  // While a click check waits for the first card.
  w.wait(kTurnFrames);
  for (int i = 0; i < 3; ++i) next(w);
  w.click(exitButton.x, exitButton.y, kMenuStep).shot("main-2");
  enterTutorial(w);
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
  EXPECT_TRUE(samePicture(run.shot("main-1"), run.shot("main-2")));
  EXPECT_FALSE(samePicture(run.shot("main-1"), firstPage));
  EXPECT_TRUE(samePicture(run.shot("tiles"), run.shot("tiles-with-extra-next")));
  EXPECT_FALSE(samePicture(run.shot("tiles"), firstPage));
}

}  // namespace
}  // namespace programtest
