// The tutorial's script: one fixed game, written as a table of steps. Each step waits
// for nothing, for the board to come to rest or for a click check, then acts and names
// its successor; a step that ends with Next waits at step 500 until the button is
// pressed. At most one step runs per frame.
#include <cstdint>

#include "app/screens/tutorial/GameStageTutorial.h"
#include "presentation/board/BoardView.h"
#include "presentation/board/CardDeckPaintPiece.h"
#include "presentation/board/DropDeckPaintPiece.h"
#include "presentation/board/RowColorPaintPiece.h"

namespace {

using T = GameStageTutorial;

// What a step waits for: null for nothing, else true once it may act.
using StepWait = bool (*)(T&);
using StepActions = void (*)(T&);

// Where a step leads once it has acted, built by goTo or afterNext. The resume field counts only
// when step is 500, because runStep copies it to resumeStep in that case alone.
struct Successor {
  int16_t step;    // the next step, or 500 for a wait for Next
  int16_t resume;  // the step Next continues with
};

// The 0 is a filler that runStep does not copy, so an earlier resumeStep outlives the steps that
// follow by goTo: step 20 leaves 21 there, and steps 21 to 23 do not touch it.
constexpr Successor goTo(int16_t step) { return {step, 0}; }
// Step 500 has no row in kScript, so runStep finds nothing to do until step is changed from
// outside. Step 0 with afterNext(1), for example, leaves step at 500 and resumeStep at 1.
constexpr Successor afterNext(int16_t resume) { return {static_cast<int16_t>(TutorialStepWaitNext), resume}; }

// One row of the script. Rows are found by number and not by place, so the numbers may have gaps
// and need not ascend: 35 leads to 43, and 490 to 499 stand and run between 476 and 477. A new
// step needs an unused number and a predecessor whose successor names it; without the latter it is
// never reached from step 0.
struct ScriptStep {
  // Used without a check as an index into StepIndex::row, so it must lie between 0 and 501. If two
  // rows had the same number, the later one would hide the earlier.
  int16_t number;
  // Asked again at each runStep while the step is current, until it returns true. Null lets the
  // step act on the very next call even if the board still moves, as 23 does after 22. A step that
  // builds on finished movement needs boardIdle, as 14 has after the click of 13.
  StepWait wait;
  // A step without actions still waits and moves on: 6 and 80 hold the script until the board is
  // idle, 78 and 81 until their click check succeeds.
  StepActions actions;  // null for none
  // Fixed for each row, so the script has no branches: a click check can delay a step but cannot
  // choose a different successor.
  Successor then;
  // The click is one of several that the box's instruction asks for: the box keeps it.
  bool instructionGoesOn = false;
};

// The wait of steps that must not act before earlier movement is over. waitsForClick recognises it
// by its address, so another wait that is no click check would have to be excluded there as well,
// or runStep would blank the box when that wait succeeded.
bool boardIdle(T& t) {
  BoardView* view = t.board();
  // No board counts as idle, so the script goes on without one, and the helpers below then do
  // nothing. Answering false would hold it at step 4, the first step with this wait.
  return view == nullptr || !view->isAnimating();
}

// Every wait but none and board idle is a click check.
bool waitsForClick(const ScriptStep& s) { return s.wait != nullptr && s.wait != boardIdle; }

// The bonus tiles of the tutorial board, in tile order: picture (bonus kind), path, step.
struct TutorialTile {
  // The script's moves name the same path and step. Where the fourth argument of a move is 1, path
  // and step lead to a tile of look 0, and the same side goes on with a second move: step 63 takes
  // the druid to path 0, step 2, which is tile 0, and step 65 moves him again.
  int32_t look, path, step;
};
// A tile's place in the array is its number, the one collectBonusTile takes, so the order must
// agree with the script. Step 58 moves a figure to path 4, step 2, and step 59 collects tile 20,
// {13, 4, 2}. The tiles collected in the script, 20, 10, 11, 12, 22 and 24, have look 13, and the
// step after each collection calls addOwnWishStone. Reordering or changing tiles means changing
// those steps too.
const TutorialTile kTiles[25] = {
    {0, 0, 2},  {3, 0, 4},  {2, 0, 5},  {2, 0, 6},  {0, 0, 8},  {0, 1, 1},  {0, 1, 3},  {2, 1, 5}, {0, 1, 6},
    {13, 1, 8}, {13, 2, 1}, {13, 2, 2}, {13, 2, 4}, {0, 2, 6},  {13, 2, 8}, {3, 3, 1},  {0, 3, 3}, {0, 3, 4},
    {1, 3, 6},  {13, 3, 8}, {13, 4, 2}, {0, 4, 3},  {13, 4, 5}, {1, 4, 6},  {13, 4, 8},
};

// The user's starting hand, slots 0 to 7: colour, value.
const int32_t kStartingHand[8][2] = {{0, 4}, {0, 4}, {0, 6}, {3, 1}, {3, 5}, {4, 6}, {4, 8}, {4, 9}};

// Shared by showRowMarkers and showDiscardPiles, so both cover colours 0 to 5, although the cards
// named in the script have only colours 0 to 4.
constexpr int32_t kPileColours = 6;

// Like the other helpers here it does nothing without a board, and the calling step still moves
// on, since actions report nothing back. Step 3 calls it, and step 4 waits for an idle board
// before the markers and tiles follow.
void showCardDeck(T& t) {
  if (BoardView* view = t.board()) view->tutorialShowCardDeck();
}

void showRowMarkers(T& t) {
  BoardView* view = t.board();
  if (view == nullptr) return;
  // A colour without a marker is skipped and the others are still shown. Step 4 starts the markers
  // and the bonus tiles in one go; step 5 then waits for the board before it brings the figures.
  for (int32_t colour = 0; colour < kPileColours; ++colour)
    if (RowColorPaintPiece* marker = view->findRowColor(colour)) marker->tutorialShow(view);
}

void showBonusTiles(T& t) {
  BoardView* view = t.board();
  if (view == nullptr) return;
  // The 25 repeats the length of kTiles, so adding or removing a tile means changing both. The
  // index goes to the board along with the tile's data because the later collectBonusTile calls
  // name the tile by it.
  for (int32_t tile = 0; tile < 25; ++tile)
    view->tutorialShowBonusTile(tile, kTiles[tile].look, kTiles[tile].path, kTiles[tile].step);
}

// Step 6 has no actions of its own: after this call it holds the script until the board is idle
// and only then lets Next lead on to step 7.
void showFigures(T& t) {
  if (BoardView* view = t.board()) view->tutorialShowFigures();
}

// The hand is shown at step 7 and dealt at step 8, in two steps because a wait is tested only
// before a step acts. Put into one step, the showing and the dealing would start together.
void showHand(T& t) {
  if (BoardView* view = t.board()) view->tutorialShowHand();
}

// The cards go in already sorted by colour and then value, the order planHandRoom relies on. The
// clicks depend on it as well: step 13 asks for slot 7, which holds {4, 9}, and step 14 lays 4, 9
// in the row; step 26 asks for slot 6, {4, 8}, which step 27 lays. A change to the starting hand
// must be carried through to those steps.
void dealStartingHand(T& t) {
  BoardView* view = t.board();
  if (view == nullptr) return;
  // After this deal, the slots that the click steps name follow from the sorting of each new card.
  // When 4, 10 has left slot 7 at step 44, the 3, 2 drawn at step 45 belongs in slot 4, right
  // after 3, 1, and the cards behind it move up one. That puts a 4, 6 in slot 6, where step 57
  // expects it and from where step 58 lays it. Changing one drawn card can therefore shift the
  // slot of a later click.
  for (int32_t slot = 0; slot < 8; ++slot)
    view->tutorialDealHandCard(slot, kStartingHand[slot][0], kStartingHand[slot][1]);
}

// The delta is added to the count the deck has, so a negative one takes cards off. The one call,
// at step 8, passes -16 while dealStartingHand lays out 8 cards in the same step; the number is
// not worked out from the deal and has to be kept right by hand.
void adjustDrawPile(T& t, int32_t delta) {
  BoardView* view = t.board();
  // The conditional keeps findCardDeck from being called through a null board. A board that has no
  // deck ends the same way, with nothing adjusted.
  if (CardDeckPaintPiece* deck = view != nullptr ? view->findCardDeck() : nullptr) deck->adjustCount(delta);
}

// Step 10 empties the text box, then calls this and showDiscardPiles together. Step 11 brings the
// next hint and text only when the board is idle again, so the box stays empty in between.
void showPanels(T& t) {
  if (BoardView* view = t.board()) view->tutorialShowPlayerStatus();
}

void showDiscardPiles(T& t) {
  BoardView* view = t.board();
  if (view == nullptr) return;
  // A colour without a pile is skipped. The script later sets the tops itself: 4, 6 at step 22, 4,
  // 10 at step 45, and value -1 for colour 4 at step 84, right after the druid has taken that
  // pile. Step 328 does the same for colour 3 after the user's take.
  for (int32_t colour = 0; colour < kPileColours; ++colour)
    if (DropDeckPaintPiece* pile = view->findDiscardPile(colour)) pile->tutorialShow();
}

// Paired with clearHighlights: step 114 calls this and waits for Next, and step 115 clears it
// before the quick part of the game starts. A page added between the two would have to leave that
// call in place.
void dimPointTiles(T& t) {
  if (BoardView* view = t.board()) view->tutorialHighlightPointTiles();
}

// Called at step 115 after dimPointTiles, at step 469 just before the final ranking, and at step
// 470 after it. runStep clears no highlights on its own, so a new step that sets some needs a
// later step that calls this.
void clearHighlights(T& t) {
  if (BoardView* view = t.board()) view->clearHighlights();
}

// Called once, at step 469, after clearHighlights within the same actions, so that highlights left
// from the game go first. That step has no wait and so follows the points of step 468 on the next
// call, without waiting for the board. Next then leads to 470, which clears again and changes the
// text.
void showFinalRanking(T& t) {
  if (BoardView* view = t.board()) view->showFinalRanking(nullptr);
}

// The druid's turn in the guided parts: the box says that he plays, so that the last
// page or the instruction the user has just carried out does not stand on while he
// moves. An instruction whose turn ends with his leaves the box at its last click.
void druidTurn(T& t) {
  // Steps 33, 46, 62, 82, 99 and 455 start the druid's turn through this function. Steps 116 to
  // 438 call markOpponentTurn directly instead, so the text set at step 115 stands through the
  // whole quick part until step 446 replaces it. Step 21 does the same, as step 20 has already set
  // the text used here.
  t.markOpponentTurn();
  // This text stands until the user's turn comes round: steps 43, 56, 72, 92, 109 and 465 each set
  // a new one along with markOwnTurn. A further guided turn needs the same, or the box would go on
  // saying that the druid plays.
  t.setText("TutorialTextStep01100");
}

// clang-format off
const ScriptStep kScript[] = {
    {0, nullptr, [](T& t) { t.setText("TutorialTextStep00100"); }, afterNext(1)},
    {1, nullptr, [](T& t) { t.showHint(0, true); t.setText("TutorialTextStep00200"); }, afterNext(2)},
    {2, nullptr, [](T& t) { t.showHint(0, false); t.showHint(1, true); t.setText("TutorialTextStep00300"); }, afterNext(3)},
    {3, nullptr, [](T& t) { t.showHint(1, false); t.showHint(2, true); t.setText("TutorialTextStep00400"); showCardDeck(t); }, goTo(4)},
    {4, boardIdle, [](T& t) { showRowMarkers(t); showBonusTiles(t); }, goTo(5)},
    {5, boardIdle, [](T& t) { showFigures(t); }, goTo(6)},
    {6, boardIdle, nullptr, afterNext(7)},
    {7, nullptr, [](T& t) { t.showHint(2, false); t.text = nullptr; showHand(t); }, goTo(8)},
    {8, boardIdle, [](T& t) { t.showHint(3, true); t.setText("TutorialTextStep00500"); dealStartingHand(t); adjustDrawPile(t, -16); }, goTo(9)},
    {9, boardIdle, [](T& t) { t.showHint(3, true); }, afterNext(10)},
    {10, nullptr, [](T& t) { t.showHint(3, false); t.text = nullptr; showPanels(t); showDiscardPiles(t); }, goTo(11)},
    {11, boardIdle, [](T& t) { t.showHint(4, true); t.setText("TutorialTextStep00600"); }, afterNext(12)},
    {12, nullptr, [](T& t) { t.showHint(4, false); t.showHint(5, true); t.markOwnTurn(); t.setText("TutorialTextStep00700"); }, goTo(13)},
    {13, [](T& t) { return t.clickHandCard(7, true); }, [](T& t) { t.showHint(5, false); }, goTo(14)},
    {14, boardIdle, [](T& t) { t.addOwnRowCard(4, 9); }, goTo(15)},
    {15, boardIdle, [](T& t) { t.showHint(10, true); t.setText("TutorialTextStep00800"); }, goTo(16)},
    {16, [](T& t) { return t.clickWaitingFigure(false, 1, 4); }, [](T& t) { t.showHint(10, false); }, goTo(17)},
    {17, boardIdle, [](T& t) { t.addOwnPoints(-4); }, goTo(18)},
    {18, boardIdle, [](T& t) { t.setText("TutorialTextStep00900"); t.setOwnScoreGlow(true); }, afterNext(19)},
    {19, nullptr, [](T& t) { t.setText("TutorialTextStep01000"); t.setOwnScoreGlow(false); t.ownDrawFromDeck(4, 10); }, afterNext(20)},
    {20, boardIdle, [](T& t) { t.setText("TutorialTextStep01100"); }, afterNext(21)},
    {21, boardIdle, [](T& t) { t.markOpponentTurn(); t.opponentDiscardCard(4, 6); }, goTo(22)},
    {22, boardIdle, [](T& t) { t.setDiscardPileTop(4, 6); }, goTo(23)},
    {23, nullptr, [](T& t) { t.opponentDrawFromDeck(); }, goTo(24)},
    {24, boardIdle, [](T& t) { t.markOwnTurn(); t.setText("TutorialTextStep01200"); }, afterNext(25)},
    {25, nullptr, [](T& t) { t.setText("TutorialTextStep01300"); t.showHint(6, true); }, goTo(26)},
    {26, [](T& t) { return t.clickHandCard(6, true); }, [](T& t) { t.showHint(6, false); }, goTo(27)},
    {27, boardIdle, [](T& t) { t.addOwnRowCard(4, 8); t.moveOwnFigure(1, 4, 1, 0, 0); }, goTo(28)},
    {28, boardIdle, [](T& t) { t.addOwnPoints(1); }, goTo(29)},
    {29, boardIdle, [](T& t) { t.setText("TutorialTextStep01400"); }, afterNext(30)},
    {30, nullptr, [](T& t) { t.setText("TutorialTextStep01500"); t.showHint(7, true); }, goTo(31)},
    {31, [](T& t) { return t.clickDiscardPile(); }, [](T& t) { t.showHint(7, false); }, goTo(32)},
    {32, boardIdle, [](T& t) { t.setText("TutorialTextStep01600"); }, afterNext(33)},
    {33, boardIdle, [](T& t) { druidTurn(t); t.opponentPlayCard(0, 2); }, goTo(34)},
    {34, boardIdle, [](T& t) { t.addOpponentRowCard(0, 2); t.moveOpponentFigure(1, 0, 0, 0); t.showOpponentWaitingFigure(2, 3); }, goTo(35)},
    {35, boardIdle, [](T& t) { t.addOpponentPoints(-4); t.opponentDrawFromDeck(); }, goTo(43)},
    {43, boardIdle, [](T& t) { t.markOwnTurn(); t.setText("TutorialTextStep01700"); t.showHint(5, true); }, goTo(44)},
    {44, [](T& t) { return t.clickHandCard(7, false); }, [](T& t) { t.showHint(5, false); }, goTo(45)},
    {45, boardIdle, [](T& t) { t.setDiscardPileTop(4, 10); t.ownDrawFromDeck(3, 2); }, goTo(46)},
    {46, boardIdle, [](T& t) { druidTurn(t); t.opponentPlayCard(0, 2); }, goTo(47)},
    {47, boardIdle, [](T& t) { t.addOpponentRowCard(0, 2); t.moveOpponentFigure(1, 0, 1, 0); }, goTo(48)},
    {48, boardIdle, [](T& t) { t.addOpponentPoints(1); t.opponentDrawFromDeck(); }, goTo(56)},
    {56, boardIdle, [](T& t) { t.markOwnTurn(); t.setText("TutorialTextStep01800"); t.showHint(6, true); }, goTo(57)},
    {57, [](T& t) { return t.clickHandCard(6, true); }, [](T& t) { t.showHint(6, false); }, goTo(58)},
    {58, boardIdle, [](T& t) { t.addOwnRowCard(4, 6); t.moveOwnFigure(1, 4, 2, 0, 0); }, goTo(59)},
    {59, boardIdle, [](T& t) { t.addOwnPoints(1); t.collectBonusTile(20); }, goTo(60)},
    {60, boardIdle, [](T& t) { t.addOwnWishStone(); t.addOwnPoints(1); t.ownDrawFromDeck(3, 3); t.setText("TutorialTextStep01900"); t.showHint(12, true); }, afterNext(61)},
    {61, boardIdle, [](T& t) { t.showHint(12, false); }, goTo(62)},
    {62, boardIdle, [](T& t) { druidTurn(t); t.opponentPlayCard(0, 3); }, goTo(63)},
    {63, boardIdle, [](T& t) { t.addOpponentRowCard(0, 3); t.moveOpponentFigure(1, 0, 2, 1); }, goTo(64)},
    {64, boardIdle, [](T& t) { t.addOpponentPoints(1); }, goTo(65)},
    {65, boardIdle, [](T& t) { t.moveOpponentFigure(1, 0, 3, 0); }, goTo(66)},
    {66, boardIdle, [](T& t) { t.addOpponentPoints(3); t.opponentDrawFromDeck(); }, goTo(72)},
    {72, boardIdle, [](T& t) { t.markOwnTurn(); t.showHint(5, true); t.setText("TutorialTextStep02000"); }, goTo(73)},
    {73, [](T& t) { return t.clickHandCard(7, true); }, [](T& t) { t.showHint(5, false); }, goTo(74)},
    {74, boardIdle, [](T& t) { t.addOwnRowCard(4, 6); t.moveOwnFigure(1, 4, 3, 1, 0); }, goTo(75)},
    {75, boardIdle, [](T& t) { t.addOwnPoints(3); }, goTo(76)},
    {76, boardIdle, [](T& t) { t.setText("TutorialTextStep02100"); t.showHint(10, true); }, goTo(77)},
    {77, [](T& t) { return t.clickWaitingFigure(false, 2, -1); }, [](T& t) { t.showHint(10, false); }, goTo(78), true},
    {78, [](T& t) { return t.clickPath(); }, nullptr, goTo(79), true},
    {79, boardIdle, [](T& t) { t.addOwnPoints(-4); }, goTo(80)},
    {80, boardIdle, nullptr, goTo(81)},
    {81, [](T& t) { return t.clickDrawPile(); }, nullptr, goTo(82)},
    {82, boardIdle, [](T& t) { druidTurn(t); t.opponentPlayCard(0, 4); }, goTo(83)},
    {83, boardIdle, [](T& t) { t.addOpponentRowCard(0, 4); t.moveOpponentFigure(1, 0, 4, 0); }, goTo(84)},
    {84, boardIdle, [](T& t) { t.addOpponentPoints(4); t.opponentTakeDiscardPile(); t.setDiscardPileTop(4, -1); }, goTo(92)},
    {92, boardIdle, [](T& t) { t.markOwnTurn(); t.setText("TutorialTextStep02200"); t.showHint(9, true); }, goTo(93)},
    {93, [](T& t) { return t.clickHandCard(4, true); }, [](T& t) { t.showHint(9, false); }, goTo(94)},
    {94, boardIdle, [](T& t) { t.addOwnRowCard(3, 1); }, goTo(95)},
    {95, boardIdle, [](T& t) { t.showHint(11, true); t.setText("TutorialTextStep02300"); }, goTo(96)},
    {96, [](T& t) { return t.clickWaitingFigure(true, 0, 3); }, [](T& t) { t.showHint(11, false); }, goTo(97)},
    {97, boardIdle, [](T& t) { t.addOwnPoints(-8); }, goTo(98)},
    {98, boardIdle, [](T& t) { t.ownDrawFromDeck(1, 0); }, goTo(99)},
    {99, boardIdle, [](T& t) { druidTurn(t); t.opponentPlayCard(0, 4); }, goTo(100)},
    {100, boardIdle, [](T& t) { t.addOpponentRowCard(0, 4); t.moveOpponentFigure(1, 0, 5, 0); }, goTo(101)},
    {101, boardIdle, [](T& t) { t.addOpponentPoints(3); t.opponentDrawFromDeck(); }, goTo(109)},
    {109, boardIdle, [](T& t) { t.markOwnTurn(); t.setText("TutorialTextStep02400"); t.showHint(8, true); }, goTo(110)},
    {110, [](T& t) { return t.clickHandCard(5, true); }, [](T& t) { t.showHint(8, false); }, goTo(111)},
    {111, boardIdle, [](T& t) { t.addOwnRowCard(3, 2); t.moveOwnFigure(0, 3, 1, 0, 1); }, goTo(113)},
    {113, boardIdle, [](T& t) { t.addOwnPoints(5); t.ownDrawFromDeck(1, 1); }, goTo(114)},
    {114, boardIdle, [](T& t) { t.setText("TutorialTextStep02500"); dimPointTiles(t); }, afterNext(115)},
    {115, nullptr, [](T& t) { clearHighlights(t); t.setText("TutorialTextStep02600"); t.speedFactor = 2.5f; }, afterNext(116)},
    {116, boardIdle, [](T& t) { t.markOpponentTurn(); t.opponentPlayCard(2, 10); }, goTo(117)},
    {117, boardIdle, [](T& t) { t.addOpponentRowCard(2, 10); t.moveOpponentFigure(2, 2, 0, 0); t.showOpponentWaitingFigure(3, 2); }, goTo(118)},
    {118, boardIdle, [](T& t) { t.addOpponentPoints(-4); t.opponentDrawFromDeck(); }, goTo(126)},
    {126, boardIdle, [](T& t) { t.markOwnTurn(); t.playOwnCard(1, 0); }, goTo(127)},
    {127, boardIdle, [](T& t) { t.addOwnRowCard(1, 0); t.moveOwnFigure(2, 1, 1, 1, 0); }, goTo(128)},
    {128, boardIdle, [](T& t) { t.addOwnPoints(1); }, goTo(129)},
    {129, boardIdle, [](T& t) { t.moveOwnFigure(3, 2, 0, 0, 0); t.showOwnLastFigure(); }, goTo(130)},
    {130, boardIdle, [](T& t) { t.addOwnPoints(-4); t.ownDrawFromDeck(3, 3); }, goTo(136)},
    {136, boardIdle, [](T& t) { t.markOpponentTurn(); t.opponentPlayCard(3, 2); }, goTo(137)},
    {137, boardIdle, [](T& t) { t.addOpponentRowCard(3, 2); t.moveOpponentFigure(3, 3, 0, 0); t.showOpponentWaitingFigure(4, -1); }, goTo(138)},
    {138, boardIdle, [](T& t) { t.addOpponentPoints(-4); t.opponentDrawFromDeck(); }, goTo(146)},
    {146, boardIdle, [](T& t) { t.markOwnTurn(); t.playOwnCard(3, 3); }, goTo(147)},
    {147, boardIdle, [](T& t) { t.addOwnRowCard(3, 3); t.moveOwnFigure(0, 3, 2, 0, 0); }, goTo(148)},
    {148, boardIdle, [](T& t) { t.addOwnPoints(2); t.ownDrawFromDeck(2, 6); }, goTo(156)},
    {156, boardIdle, [](T& t) { t.markOpponentTurn(); t.opponentPlayCard(3, 4); }, goTo(157)},
    {157, boardIdle, [](T& t) { t.addOpponentRowCard(3, 4); t.moveOpponentFigure(3, 3, 1, 0); }, goTo(158)},
    {158, boardIdle, [](T& t) { t.addOpponentPoints(4); t.opponentDrawFromDeck(); }, goTo(166)},
    {166, boardIdle, [](T& t) { t.markOwnTurn(); t.playOwnCard(1, 1); }, goTo(167)},
    {167, boardIdle, [](T& t) { t.addOwnRowCard(1, 1); t.moveOwnFigure(2, 1, 2, 0, 0); }, goTo(168)},
    {168, boardIdle, [](T& t) { t.addOwnPoints(1); t.ownDrawFromDeck(2, 4); }, goTo(176)},
    {176, boardIdle, [](T& t) { t.markOpponentTurn(); t.opponentPlayCard(0, 7); }, goTo(177)},
    {177, boardIdle, [](T& t) { t.addOpponentRowCard(0, 7); t.moveOpponentFigure(1, 0, 6, 0); }, goTo(178)},
    {178, boardIdle, [](T& t) { t.addOpponentPoints(5); t.opponentDrawFromDeck(); }, goTo(186)},
    {186, boardIdle, [](T& t) { t.markOwnTurn(); t.playOwnCard(2, 4); }, goTo(187)},
    {187, boardIdle, [](T& t) { t.addOwnRowCard(2, 4); t.moveOwnFigure(3, 2, 1, 0, 0); }, goTo(188)},
    {188, boardIdle, [](T& t) { t.addOwnPoints(1); t.collectBonusTile(10); }, goTo(189)},
    {189, boardIdle, [](T& t) { t.addOwnWishStone(); t.addOwnPoints(5); t.ownDrawFromDeck(4, 5); }, goTo(196)},
    {196, boardIdle, [](T& t) { t.markOpponentTurn(); t.opponentPlayCard(2, 9); }, goTo(197)},
    {197, boardIdle, [](T& t) { t.addOpponentRowCard(2, 9); t.moveOpponentFigure(2, 2, 1, 0); }, goTo(198)},
    {198, boardIdle, [](T& t) { t.addOpponentPoints(1); t.opponentDrawFromDeck(); }, goTo(206)},
    {206, boardIdle, [](T& t) { t.markOwnTurn(); t.playOwnCard(3, 3); }, goTo(207)},
    {207, boardIdle, [](T& t) { t.addOwnRowCard(3, 3); t.moveOwnFigure(0, 3, 3, 1, 0); }, goTo(208)},
    {208, boardIdle, [](T& t) { t.addOwnPoints(6); }, goTo(209)},
    {209, boardIdle, [](T& t) { t.moveOwnFigure(3, 2, 2, 0, 0); }, goTo(210)},
    {210, boardIdle, [](T& t) { t.addOwnPoints(1); t.collectBonusTile(11); }, goTo(211)},
    {211, boardIdle, [](T& t) { t.addOwnWishStone(); t.addOwnPoints(1); t.ownDrawFromDeck(4, 3); }, goTo(216)},
    {216, boardIdle, [](T& t) { t.markOpponentTurn(); t.opponentDiscardCard(0, 1); }, goTo(217)},
    {217, boardIdle, [](T& t) { t.setDiscardPileTop(0, 1); }, goTo(218)},
    {218, boardIdle, [](T& t) { t.opponentDrawFromDeck(); }, goTo(226)},
    {226, boardIdle, [](T& t) { t.markOwnTurn(); t.playOwnCard(4, 5); }, goTo(227)},
    {227, boardIdle, [](T& t) { t.addOwnRowCard(4, 5); t.moveOwnFigure(1, 4, 4, 0, 0); }, goTo(228)},
    {228, boardIdle, [](T& t) { t.addOwnPoints(1); t.ownDrawFromDeck(1, 2); }, goTo(236)},
    {236, boardIdle, [](T& t) { t.markOpponentTurn(); t.opponentPlayCard(3, 5); }, goTo(237)},
    {237, boardIdle, [](T& t) { t.addOpponentRowCard(3, 5); t.moveOpponentFigure(3, 3, 2, 0); }, goTo(238)},
    {238, boardIdle, [](T& t) { t.addOpponentPoints(1); t.opponentDrawFromDeck(); }, goTo(246)},
    {246, boardIdle, [](T& t) { t.markOwnTurn(); t.playOwnCard(1, 2); }, goTo(247)},
    {247, boardIdle, [](T& t) { t.addOwnRowCard(1, 2); t.moveOwnFigure(2, 1, 3, 1, 0); }, goTo(248)},
    {248, boardIdle, [](T& t) { t.addOwnPoints(3); }, goTo(249)},
    {249, boardIdle, [](T& t) { t.moveOwnFigure(3, 2, 3, 0, 0); }, goTo(250)},
    {250, boardIdle, [](T& t) { t.addOwnPoints(3); t.ownDrawFromDeck(4, 2); }, goTo(256)},
    {256, boardIdle, [](T& t) { t.markOpponentTurn(); t.opponentPlayCard(3, 6); }, goTo(257)},
    {257, boardIdle, [](T& t) { t.addOpponentRowCard(3, 6); t.moveOpponentFigure(3, 3, 3, 1); }, goTo(258)},
    {258, boardIdle, [](T& t) { t.addOpponentPoints(3); }, goTo(259)},
    {259, boardIdle, [](T& t) { t.moveOpponentFigure(2, 2, 2, 0); }, goTo(260)},
    {260, boardIdle, [](T& t) { t.addOpponentPoints(1); t.opponentDrawFromDeck(); }, goTo(266)},
    {266, boardIdle, [](T& t) { t.markOwnTurn(); t.playOwnCard(3, 5); }, goTo(267)},
    {267, boardIdle, [](T& t) { t.addOwnRowCard(3, 5); t.moveOwnFigure(0, 3, 4, 1, 0); }, goTo(268)},
    {268, boardIdle, [](T& t) { t.addOwnPoints(2); }, goTo(269)},
    {269, boardIdle, [](T& t) { t.moveOwnFigure(3, 2, 4, 0, 0); }, goTo(270)},
    {270, boardIdle, [](T& t) { t.addOwnPoints(1); t.collectBonusTile(12); }, goTo(271)},
    {271, boardIdle, [](T& t) { t.addOwnWishStone(); t.addOwnPoints(3); t.ownDrawFromDeck(1, 3); }, goTo(276)},
    {276, boardIdle, [](T& t) { t.markOpponentTurn(); t.opponentPlayCard(3, 7); }, goTo(277)},
    {277, boardIdle, [](T& t) { t.addOpponentRowCard(3, 7); t.moveOpponentFigure(3, 3, 4, 1); }, goTo(278)},
    {278, boardIdle, [](T& t) { t.addOpponentPoints(1); }, goTo(279)},
    {279, boardIdle, [](T& t) { t.moveOpponentFigure(2, 2, 3, 0); }, goTo(280)},
    {280, boardIdle, [](T& t) { t.addOpponentPoints(3); t.opponentDrawFromDeck(); }, goTo(286)},
    {286, boardIdle, [](T& t) { t.markOwnTurn(); t.playOwnCard(1, 3); }, goTo(287)},
    {287, boardIdle, [](T& t) { t.addOwnRowCard(1, 3); t.moveOwnFigure(2, 1, 4, 0, 0); }, goTo(288)},
    {288, boardIdle, [](T& t) { t.addOwnPoints(1); t.ownDrawFromDeck(4, 1); }, goTo(296)},
    {296, boardIdle, [](T& t) { t.markOpponentTurn(); t.opponentPlayCard(3, 8); }, goTo(297)},
    {297, boardIdle, [](T& t) { t.addOpponentRowCard(3, 8); t.moveOpponentFigure(3, 3, 5, 0); }, goTo(298)},
    {298, boardIdle, [](T& t) { t.addOpponentPoints(1); t.opponentDrawFromDeck(); }, goTo(306)},
    {306, boardIdle, [](T& t) { t.markOwnTurn(); t.playOwnCard(4, 3); }, goTo(307)},
    {307, boardIdle, [](T& t) { t.addOwnRowCard(4, 3); t.moveOwnFigure(1, 4, 5, 0, 0); }, goTo(308)},
    {308, boardIdle, [](T& t) { t.addOwnPoints(1); t.collectBonusTile(22); }, goTo(309)},
    {309, boardIdle, [](T& t) { t.addOwnWishStone(); t.addOwnPoints(4); t.ownDrawFromDeck(1, 4); }, goTo(316)},
    {316, boardIdle, [](T& t) { t.markOpponentTurn(); t.opponentDiscardCard(3, 6); }, goTo(317)},
    {317, boardIdle, [](T& t) { t.setDiscardPileTop(3, 6); }, goTo(318)},
    {318, boardIdle, [](T& t) { t.opponentDrawFromDeck(); }, goTo(326)},
    {326, boardIdle, [](T& t) { t.markOwnTurn(); t.playOwnCard(4, 2); }, goTo(327)},
    {327, boardIdle, [](T& t) { t.addOwnRowCard(4, 2); t.moveOwnFigure(1, 4, 6, 0, 0); }, goTo(328)},
    {328, boardIdle, [](T& t) { t.addOwnPoints(4); t.ownTakeDiscardPile(); t.setDiscardPileTop(3, -1); }, goTo(336)},
    {336, boardIdle, [](T& t) { t.markOpponentTurn(); t.opponentPlayCard(4, 0); }, goTo(337)},
    // The druid's double figure: its step points count twice, as the user's do at step 97.
    {337, boardIdle, [](T& t) { t.addOpponentRowCard(4, 0); t.moveOpponentFigure(0, 4, 0, 0); }, goTo(338)},
    {338, boardIdle, [](T& t) { t.addOpponentPoints(-8); t.opponentDrawFromDeck(); }, goTo(346)},
    {346, boardIdle, [](T& t) { t.markOwnTurn(); t.playOwnCard(3, 6); }, goTo(347)},
    {347, boardIdle, [](T& t) { t.addOwnRowCard(3, 6); t.moveOwnFigure(0, 3, 5, 0, 0); }, goTo(348)},
    {348, boardIdle, [](T& t) { t.addOwnPoints(2); t.ownDrawFromDeck(2, 5); }, goTo(356)},
    {356, boardIdle, [](T& t) { t.markOpponentTurn(); t.opponentPlayCard(4, 4); }, goTo(357)},
    {357, boardIdle, [](T& t) { t.addOpponentRowCard(4, 4); t.moveOpponentFigure(0, 4, 1, 0); }, goTo(358)},
    {358, boardIdle, [](T& t) { t.addOpponentPoints(2); t.opponentDrawFromDeck(); }, goTo(366)},
    {366, boardIdle, [](T& t) { t.markOwnTurn(); t.playOwnCard(1, 4); }, goTo(367)},
    {367, boardIdle, [](T& t) { t.addOwnRowCard(1, 4); t.moveOwnFigure(2, 1, 5, 0, 0); }, goTo(368)},
    {368, boardIdle, [](T& t) { t.addOwnPoints(3); t.ownDrawFromDeck(4, 2); }, goTo(376)},
    {376, boardIdle, [](T& t) { t.markOpponentTurn(); t.opponentPlayCard(0, 10); }, goTo(377)},
    {377, boardIdle, [](T& t) { t.addOpponentRowCard(0, 10); t.moveOpponentFigure(1, 0, 7, 0); }, goTo(378)},
    {378, boardIdle, [](T& t) { t.addOpponentPoints(1); t.opponentDrawFromDeck(); }, goTo(386)},
    {386, boardIdle, [](T& t) { t.markOwnTurn(); t.playOwnCard(4, 2); }, goTo(387)},
    {387, boardIdle, [](T& t) { t.addOwnRowCard(4, 2); t.moveOwnFigure(1, 4, 7, 0, 0); }, goTo(388)},
    {388, boardIdle, [](T& t) { t.addOwnPoints(1); t.ownDrawFromDeck(1, 7); }, goTo(396)},
    {396, boardIdle, [](T& t) { t.markOpponentTurn(); t.opponentPlayCard(2, 5); }, goTo(397)},
    {397, boardIdle, [](T& t) { t.addOpponentRowCard(2, 5); t.moveOpponentFigure(2, 2, 4, 0); }, goTo(398)},
    {398, boardIdle, [](T& t) { t.addOpponentPoints(1); t.opponentDrawFromDeck(); }, goTo(406)},
    {406, boardIdle, [](T& t) { t.markOwnTurn(); t.playOwnCard(1, 7); }, goTo(407)},
    {407, boardIdle, [](T& t) { t.addOwnRowCard(1, 7); t.moveOwnFigure(2, 1, 6, 1, 0); }, goTo(408)},
    {408, boardIdle, [](T& t) { t.addOwnPoints(3); }, goTo(409)},
    {409, boardIdle, [](T& t) { t.moveOwnFigure(2, 1, 7, 0, 0); }, goTo(410)},
    {410, boardIdle, [](T& t) { t.addOwnPoints(1); t.ownDrawFromDeck(3, 8); }, goTo(416)},
    {416, boardIdle, [](T& t) { t.markOpponentTurn(); t.opponentPlayCard(4, 4); }, goTo(417)},
    {417, boardIdle, [](T& t) { t.addOpponentRowCard(4, 4); t.moveOpponentFigure(0, 4, 2, 0); }, goTo(418)},
    {418, boardIdle, [](T& t) { t.addOpponentPoints(2); t.opponentDrawFromDeck(); }, goTo(426)},
    {426, boardIdle, [](T& t) { t.markOwnTurn(); t.playOwnCard(4, 1); }, goTo(427)},
    {427, boardIdle, [](T& t) { t.addOwnRowCard(4, 1); t.moveOwnFigure(1, 4, 8, 0, 0); }, goTo(428)},
    {428, boardIdle, [](T& t) { t.addOwnPoints(3); t.collectBonusTile(24); }, goTo(429)},
    {429, boardIdle, [](T& t) { t.addOwnWishStone(); t.addOwnPoints(0); t.ownDrawFromDeck(4, 0); }, goTo(436)},
    {436, boardIdle, [](T& t) { t.markOpponentTurn(); t.opponentPlayCard(3, 9); }, goTo(437)},
    {437, boardIdle, [](T& t) { t.addOpponentRowCard(3, 9); t.moveOpponentFigure(3, 3, 6, 0); }, goTo(438)},
    {438, boardIdle, [](T& t) { t.addOpponentPoints(4); t.opponentDrawFromDeck(); }, goTo(446)},
    {446, boardIdle, [](T& t) { t.speedFactor = 1.0f; t.markOwnTurn(); t.setText("TutorialTextStep04000"); t.showHint(5, true); t.setOwnFigurePulse(1, true); }, goTo(447)},
    {447, [](T& t) { return t.clickHandCard(7, true); }, [](T& t) { t.showHint(5, false); t.setOwnFigurePulse(1, false); }, goTo(448)},
    {448, boardIdle, [](T& t) { t.addOwnRowCard(4, 0); }, goTo(449)},
    {449, boardIdle, [](T& t) { t.setText("TutorialTextStep04100"); }, goTo(450)},
    {450, [](T& t) { return t.clickOwnFigure(); }, [](T& t) { t.moveOwnFigure(3, 2, 5, 0, 0); }, goTo(451)},
    {451, boardIdle, [](T& t) { t.addOwnPoints(1); t.ownDrawFromDeck(2, 1); }, goTo(452)},
    {452, boardIdle, [](T& t) { t.setText("TutorialTextStep04200"); t.showHint(2, true); }, afterNext(453)},
    {453, nullptr, [](T& t) { t.showHint(2, false); t.setText("TutorialTextStep04300"); t.showHint(1, true); }, afterNext(454)},
    {454, nullptr, [](T& t) { t.showHint(1, false); }, goTo(455)},
    {455, boardIdle, [](T& t) { druidTurn(t); t.opponentPlayCard(2, 3); }, goTo(456)},
    {456, boardIdle, [](T& t) { t.addOpponentRowCard(2, 3); t.moveOpponentFigure(2, 2, 5, 0); }, goTo(457)},
    {457, boardIdle, [](T& t) { t.addOpponentPoints(1); t.opponentDrawFromDeck(); }, goTo(465)},
    {465, nullptr, [](T& t) { t.markOwnTurn(); t.setText("TutorialTextStep04400"); t.showHint(8, true); }, goTo(466)},
    {466, [](T& t) { return t.clickHandCard(5, true); }, [](T& t) { t.showHint(8, false); }, goTo(467)},
    {467, boardIdle, [](T& t) { t.addOwnRowCard(2, 5); t.moveOwnFigure(3, 2, 6, 0, 0); }, goTo(468)},
    {468, boardIdle, [](T& t) { t.addOwnPoints(3); }, goTo(469)},
    {469, nullptr, [](T& t) { t.setText("TutorialTextStep04500"); clearHighlights(t); showFinalRanking(t); }, afterNext(470)},
    {470, nullptr, [](T& t) { clearHighlights(t); t.setText("TutorialTextStep05000"); }, afterNext(471)},
    {471, nullptr, [](T& t) { t.setText("TutorialTextStep05100"); }, afterNext(472)},
    {472, nullptr, [](T& t) { t.setText("TutorialTextStep05200"); }, afterNext(473)},
    {473, nullptr, [](T& t) { t.setText("TutorialTextStep05300"); }, afterNext(474)},
    {474, nullptr, [](T& t) { t.setText("TutorialTextStep05400"); }, afterNext(475)},
    {475, nullptr, [](T& t) { t.setText("TutorialTextStep05500"); }, afterNext(476)},
    {476, nullptr, [](T& t) { t.setText("TutorialTextStep05600"); }, afterNext(490)},
    {490, nullptr, [](T& t) { t.setText("TutorialTextStep07001"); }, afterNext(491)},
    {491, nullptr, [](T& t) { t.setText("TutorialTextStep07002"); }, afterNext(492)},
    {492, nullptr, [](T& t) { t.setText("TutorialTextStep07003"); }, afterNext(493)},
    {493, nullptr, [](T& t) { t.setText("TutorialTextStep07004"); }, afterNext(494)},
    {494, nullptr, [](T& t) { t.setText("TutorialTextStep07005"); }, afterNext(495)},
    {495, nullptr, [](T& t) { t.setText("TutorialTextStep07006"); }, afterNext(496)},
    {496, nullptr, [](T& t) { t.setText("TutorialTextStep07007"); }, afterNext(497)},
    {497, nullptr, [](T& t) { t.setText("TutorialTextStep07008"); }, afterNext(498)},
    {498, nullptr, [](T& t) { t.setText("TutorialTextStep07009"); }, afterNext(499)},
    {499, nullptr, [](T& t) { t.setText("TutorialTextStep07010"); }, afterNext(477)},
    {477, nullptr, [](T& t) { t.setText("TutorialTextStep06001"); }, afterNext(478)},
    {478, nullptr, [](T& t) { t.setText("TutorialTextStep06002"); }, afterNext(479)},
    {479, nullptr, [](T& t) { t.setText("TutorialTextStep06003"); }, afterNext(480)},
    {480, nullptr, [](T& t) { t.setText("TutorialTextStep06004"); }, afterNext(481)},
    {481, nullptr, [](T& t) { t.setText("TutorialTextStep06005"); }, afterNext(482)},
    {482, nullptr, [](T& t) { t.setText("TutorialTextStep06006"); }, afterNext(483)},
    {483, nullptr, [](T& t) { t.setText("TutorialTextStep06007"); }, afterNext(484)},
    {484, nullptr, [](T& t) { t.setText("TutorialTextStep06008"); }, afterNext(485)},
    {485, nullptr, [](T& t) { t.setText("TutorialTextStep06009"); }, afterNext(486)},
    {486, nullptr, [](T& t) { t.setText("TutorialTextStep06010"); }, afterNext(487)},
    {487, nullptr, [](T& t) { t.setText("TutorialTextStep06011"); }, afterNext(488)},
    {488, nullptr, [](T& t) { t.setText("TutorialTextStep06012"); }, afterNext(489)},
    {489, nullptr, [](T& t) { t.setText("TutorialTextStep06013"); }, goTo(501)},
    {501, nullptr, [](T& t) { t.speedFactor = 1.0f; }, goTo(501)},
};
// clang-format on

constexpr int kScriptSize = sizeof kScript / sizeof kScript[0];

// The table's row of each step number 0 to 501, -1 for a number that is no step.
struct StepIndex {
  // One entry more than the last step number, so that 501 is itself a valid index.
  int16_t row[TutorialStepEnd + 1];
  // Filled from kScript itself, so a row added to the table is found without any second list to
  // maintain.
  StepIndex() {
    // Has to come first: the array starts with indeterminate values, and the numbers without a
    // row, such as 36 to 42 and 500, are not written by the second loop.
    for (int16_t& r : row) r = -1;
    // Steps 0 to 35 land on rows 0 to 35, and step 43 comes next on row 36. The number is not
    // checked here, so one outside 0 to 501 would write beyond the array.
    for (int i = 0; i < kScriptSize; ++i) row[kScript[i].number] = static_cast<int16_t>(i);
  }
};

// Gives the row for a step number without searching the table, or null if there is nothing to run,
// which covers 500, the gaps and numbers out of range. The pointer leads into the constant table
// and stays valid as long as the program runs, so runStep can go on using it after the actions.
const ScriptStep* findStep(int32_t number) {
  // Built on the first call and kept, so the table is walked once and not at every frame.
  static const StepIndex index;
  // Must stand before the array access: the number comes from the stage's step field, and nothing
  // here limits what that holds.
  if (number < 0 || number > TutorialStepEnd) return nullptr;
  const int16_t r = index.row[number];
  // Row 0 belongs to step 0 and is a real row, hence the test against 0 and not for a positive
  // number.
  return r >= 0 ? &kScript[r] : nullptr;
}

}  // namespace

// Carries out at most one step per call: look it up, ask its wait, act, move on. The successor is
// not tried before the next call, so its boardIdle already sees movement that these actions began.
// From the start, step 0 sets its text and leaves step at 500 and resumeStep at 1; further calls
// then return at once until Next takes the script to step 1. The last row, 501, names itself as
// successor and so sets speedFactor to 1 again at each call.
void GameStageTutorial::runStep() {
  const ScriptStep* current = findStep(step);
  // The ordinary state while the box waits for Next. A successor that named a number without a row
  // would also end up here, and the script would stand still without any message.
  if (current == nullptr) return;
  // Until the wait succeeds, step and text are left alone here, so a click elsewhere keeps the
  // instruction in the box and the same check is asked again next time. Steps 77 and 78 succeed
  // without blanking the box, because they set instructionGoesOn: the text from step 76 stands
  // through both clicks and goes with the click on the draw pile at step 81.
  if (current->wait != nullptr && !current->wait(*this)) return;
  // The click carried out the box's instruction: from this frame on the box shows the
  // next step's text, or nothing while the board moves, never the done instruction.
  if (waitsForClick(*current) && !current->instructionGoesOn) text = nullptr;
  // Comes after the box is blanked, so that a text set by a click step's own actions would remain.
  // It comes before step changes, so a value that an action wrote to step would be replaced by the
  // row's successor.
  if (current->actions != nullptr) current->actions(*this);
  step = current->then.step;
  // Set in the same call as step 500, so the script never waits for Next with the target of an
  // earlier page. For other successors the old value stays and has no effect here.
  if (step == TutorialStepWaitNext) resumeStep = current->then.resume;
}
