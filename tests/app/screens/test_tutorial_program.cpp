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

At handSlot(int slot) {
  const float x[8] = {45, 79, 113, 147, 180, 214, 248, 282};
  return {45 + x[slot], 656};
}

// Where the figures and piles stand when the script asks for them.
const At waitingFigure{350, 460}, waitingDoubleFigure{335, 490}, discardPile{73, 488}, drawPile{156, 496},
    pathOneMarker{214, 50}, figureOnPathTwoStepFour{375, 267};

void enterTutorial(Walk& w) {
  w.click(mainMenu::help().x, mainMenu::help().y, kMenuStep);
  const At tutorialItem = menuItem(4, 6);
  w.click(tutorialItem.x, tutorialItem.y, 30);
}

void next(Walk& w, int frames = kTurnFrames) { w.click(nextButton.x, nextButton.y, frames); }
void leftAt(Walk& w, At at) { w.click(at.x, at.y, kTurnFrames); }

// Every input from the first page to the last, with screenshots on the way: a guided
// click step, the self-running part, the final ranking and the last page.
void playWholeTutorial(Walk& w) {
  for (int i = 0; i < 6; ++i) next(w);
  w.shot("first-click");
  leftAt(w, handSlot(7));
  leftAt(w, waitingFigure);
  for (int i = 0; i < 4; ++i) next(w);
  leftAt(w, handSlot(6));
  next(w);
  leftAt(w, discardPile);
  next(w);
  w.rightClick(handSlot(7).x, handSlot(7).y, kTurnFrames);  // discarded, not played
  leftAt(w, handSlot(6));
  next(w);
  leftAt(w, handSlot(7));
  leftAt(w, waitingFigure);
  leftAt(w, pathOneMarker);
  leftAt(w, drawPile);
  leftAt(w, handSlot(4));
  leftAt(w, waitingDoubleFigure);
  leftAt(w, handSlot(5));
  next(w);
  next(w, kDemonstrationFrames / 2);
  w.shot("demonstration");
  w.wait(kDemonstrationFrames / 2);
  leftAt(w, handSlot(7));
  leftAt(w, figureOnPathTwoStepFour);
  next(w);
  next(w);
  leftAt(w, handSlot(5));
  w.shot("ranking");
  // The closing pages wait for nothing but Next.
  for (int i = 0; i < 30; ++i) next(w, 3);
  w.wait(10).shot("end");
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
