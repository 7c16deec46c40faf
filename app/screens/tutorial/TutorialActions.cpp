// The board operations of the tutorial script and its click checks. No match exists:
// they move the board's pieces to show a game, and a piece the board lacks is skipped.
#include "app/screens/tutorial/GameStageTutorial.h"
#include "app/screens/tutorial/TutorialRules.h"
#include "platform/engine/HGE.h"
#include "presentation/board/BoardView.h"
#include "presentation/board/CardDeckPaintPiece.h"
#include "presentation/board/CardHandPaintPiece.h"
#include "presentation/board/DropDeckPaintPiece.h"
#include "presentation/board/PlayerStatusPaintPiece.h"
#include "presentation/board/RowColorPaintPiece.h"
#include "presentation/board/SpielerhandPaintPiece.h"
#include "presentation/board/SpielfigurPaintPiece.h"
#include "presentation/board/WegkartePaintPiece.h"
#include "presentation/layout/LayoutData.h"

namespace {

// Player numbers as passed to the board view's lookups.
constexpr int32_t User = 0;
constexpr int32_t Opponent = 1;

// Interaction states of a piece.
constexpr uint32_t StatePlain = 0;
// The pointer is on the target, but the awaited button has not been released.
constexpr uint32_t StateHover = 2;
constexpr uint32_t StateTarget = 9;        // glowing and pulsing: click here
constexpr uint32_t StateTurnShown = 0x11;  // steady glow: whose turn it is

// The discard pile the opponent's and the user's pile-takes use.
constexpr int32_t TakenPileColour = 4;

}  // namespace

void setTutorialPieceState(BasePaintPiece* piece, uint32_t state) {
  // The click checks ask for StateTarget again in each frame; without the equality test, a waiting
  // piece would have its pulseColor written back to the starting value every time.
  if (piece == nullptr || piece->state == state) return;
  piece->state = state;
  piece->pulseColor = state == StateTarget ? 0x00FFFFFFu : 0xFFFFFFFFu;
}

CardHandPaintPiece* GameStageTutorial::ownHandCard(int32_t slot) const {
  BoardView* view = board();
  return view != nullptr ? view->findHandCard(User, slot) : nullptr;
}

// The opponent's hand is not tracked card by card. The piece in slot 0 gets the scripted colour
// and value just before it moves, so the same piece can serve play after play; the deal must
// therefore come before the lay.
void GameStageTutorial::opponentPlayCard(int32_t colour, int32_t value) {
  BoardView* view = board();
  CardHandPaintPiece* card = view != nullptr ? view->findHandCard(Opponent, 0) : nullptr;
  if (card == nullptr) return;
  card->tutorialDeal(view, colour, value);
  card->tutorialLayOnRow(view);
}

void GameStageTutorial::opponentDiscardCard(int32_t colour, int32_t value) {
  BoardView* view = board();
  CardHandPaintPiece* card = view != nullptr ? view->findHandCard(Opponent, 0) : nullptr;
  if (card == nullptr) return;
  card->tutorialDeal(view, colour, value);
  card->tutorialDiscard();
}

void GameStageTutorial::opponentDrawFromDeck() {
  BoardView* view = board();
  if (view == nullptr) return;
  // The colour and value passed here do not matter to later moves, because opponentPlayCard and
  // opponentDiscardCard deal this piece a new card before using it.
  if (CardHandPaintPiece* card = view->findHandCard(Opponent, 0)) card->tutorialDrawFromDeck(view, 0, 0);
  if (CardDeckPaintPiece* deck = view->findCardDeck()) deck->adjustCount(-1);
}

void GameStageTutorial::opponentTakeDiscardPile() {
  BoardView* view = board();
  if (view == nullptr) return;
  if (DropDeckPaintPiece* pile = view->findDiscardPile(TakenPileColour)) pile->setValue(-1);
  if (CardHandPaintPiece* card = view->findHandCard(Opponent, 0))
    card->tutorialDrawFromDiscard(view, TakenPileColour, 10);
}

// Looks for the card by colour and value instead of by slot, since makeRoomInOwnHand moves cards
// from slot to slot. The first match is played; without a match nothing happens.
void GameStageTutorial::playOwnCard(int32_t colour, int32_t value) {
  for (int32_t slot = 0; slot < TutorialHandSlots; ++slot) {
    CardHandPaintPiece* card = ownHandCard(slot);
    if (card == nullptr || card->color != colour || card->value != value) continue;
    card->tutorialLayOnRow(board());
    return;
  }
}

int32_t GameStageTutorial::makeRoomInOwnHand(int32_t colour, int32_t value) {
  // The whole hand is copied before anything moves, and planHandRoom works on the copy alone. A
  // slot without a piece keeps the default TutorialHandCard.
  TutorialHandCard hand[TutorialHandSlots];
  for (int32_t slot = 0; slot < TutorialHandSlots; ++slot) {
    if (const CardHandPaintPiece* card = ownHandCard(slot))
      hand[slot] = {card->visible, card->color, card->value};
  }
  const TutorialHandRoom room = planHandRoom(hand, colour, value);
  // Each shift carries its own colour and value, so the card sorted in does not depend on what an
  // earlier shift has already done to the slot it comes from.
  for (const TutorialHandShift& shift : room.shifts)
    if (CardHandPaintPiece* card = ownHandCard(shift.to))
      card->tutorialSortIn(board(), shift.from, shift.colour, shift.value);
  // Clears the freed slot, so the card that stood there is not left behind once it has been
  // shifted. For a full hand room.slot is -1, and the lookup must then find no piece.
  if (CardHandPaintPiece* card = ownHandCard(room.slot)) card->setCard(-1, -1);
  return room.slot;
}

// The slot has to come from makeRoomInOwnHand for the same colour and value; any other would break
// the sorting of the hand. If the slot has no piece, the card is not shown.
void GameStageTutorial::takeIntoHand(int32_t slot, int32_t colour, int32_t value, bool fromDeck) {
  CardHandPaintPiece* card = ownHandCard(slot);
  if (card == nullptr) return;
  if (fromDeck) {
    card->tutorialDrawFromDeck(board(), colour, value);
  } else {
    card->tutorialDrawFromDiscard(board(), colour, value);
  }
}

void GameStageTutorial::ownDrawFromDeck(int32_t colour, int32_t value) {
  // Room is made before the flight, because the incoming card takes over the piece in the freed
  // slot.
  const int32_t slot = makeRoomInOwnHand(colour, value);
  takeIntoHand(slot, colour, value, true);
  BoardView* view = board();
  if (CardDeckPaintPiece* deck = view != nullptr ? view->findCardDeck() : nullptr) deck->adjustCount(-1);
}

// The card is fixed as colour 3 with value 6. The pair must be the same in both hand calls, or the
// card would land in a slot freed for another one.
void GameStageTutorial::ownTakeDiscardPile() {
  const int32_t slot = makeRoomInOwnHand(3, 6);
  BoardView* view = board();
  if (DropDeckPaintPiece* pile = view != nullptr ? view->findDiscardPile(3) : nullptr) pile->setValue(-1);
  takeIntoHand(slot, 3, 6, false);
}

void GameStageTutorial::addOwnRowCard(int32_t colour, int32_t value) {
  BoardView* view = board();
  if (PlayerStatusPaintPiece* panel = view != nullptr ? view->findPlayerStatus(User) : nullptr)
    panel->tutorialAddRowCard(colour, value);
}

void GameStageTutorial::addOpponentRowCard(int32_t colour, int32_t value) {
  BoardView* view = board();
  if (PlayerStatusPaintPiece* panel = view != nullptr ? view->findPlayerStatus(Opponent) : nullptr)
    panel->tutorialAddRowCard(colour, value);
}

void GameStageTutorial::addOwnPoints(int32_t delta) {
  BoardView* view = board();
  if (PlayerStatusPaintPiece* panel = view != nullptr ? view->findPlayerStatus(User) : nullptr)
    panel->tutorialAddPieceScore(delta);
}

void GameStageTutorial::addOpponentPoints(int32_t delta) {
  BoardView* view = board();
  if (PlayerStatusPaintPiece* panel = view != nullptr ? view->findPlayerStatus(Opponent) : nullptr)
    panel->tutorialAddPieceScore(delta);
}

void GameStageTutorial::addOwnWishStone() {
  BoardView* view = board();
  if (PlayerStatusPaintPiece* panel = view != nullptr ? view->findPlayerStatus(User) : nullptr)
    panel->tutorialAddWishStone();
}

// step_ has its underscore because the class already has a member named step, the script's
// position, which a parameter of that name would hide.
void GameStageTutorial::moveOwnFigure(int32_t figure, int32_t path, int32_t step_, bool sound,
                                      bool secondSound) {
  BoardView* view = board();
  if (SpielfigurPaintPiece* f = view != nullptr ? view->findFigure(User, figure) : nullptr)
    f->tutorialMove(view, path, step_, sound, secondSound);
}

void GameStageTutorial::moveOpponentFigure(int32_t figure, int32_t path, int32_t step_, bool sound) {
  BoardView* view = board();
  if (SpielfigurPaintPiece* f = view != nullptr ? view->findFigure(Opponent, figure) : nullptr)
    f->tutorialMove(view, path, step_, sound, false);
}

void GameStageTutorial::showOpponentWaitingFigure(int32_t figure, int32_t count) {
  BoardView* view = board();
  SpielfigurPaintPiece* f = view != nullptr ? view->findFigure(Opponent, figure) : nullptr;
  if (f == nullptr) return;
  f->visible = true;
  f->setWaitingCount(count);
}

void GameStageTutorial::showOwnLastFigure() {
  BoardView* view = board();
  SpielfigurPaintPiece* f = view != nullptr ? view->findFigure(User, 4) : nullptr;
  if (f == nullptr) return;
  f->visible = true;
  // Differs from the count that clickWaitingFigure gives figure 4 after figure 3 has been placed,
  // which is 4 - 3 = 1.
  f->setWaitingCount(-1);
}

void GameStageTutorial::collectBonusTile(int32_t tile) {
  BoardView* view = board();
  if (WegkartePaintPiece* t = view != nullptr ? view->findBonusTile(tile) : nullptr)
    t->tutorialCollect(view, User);
}

void GameStageTutorial::setDiscardPileTop(int32_t colour, int32_t value) {
  BoardView* view = board();
  if (DropDeckPaintPiece* pile = view != nullptr ? view->findDiscardPile(colour) : nullptr)
    pile->setValue(value);
}

// Sets all three pieces on each call, so the result does not depend on whose turn was marked
// before; markOpponentTurn does the same the other way round.
void GameStageTutorial::markOwnTurn() {
  BoardView* view = board();
  if (view == nullptr) return;
  setTutorialPieceState(view->findPlayerStatus(User), StateTurnShown);
  setTutorialPieceState(view->findFirstPlayerHand(), StateTurnShown);
  setTutorialPieceState(view->findPlayerStatus(Opponent), StatePlain);
}

void GameStageTutorial::markOpponentTurn() {
  BoardView* view = board();
  if (view == nullptr) return;
  setTutorialPieceState(view->findPlayerStatus(Opponent), StateTurnShown);
  setTutorialPieceState(view->findFirstPlayerHand(), StatePlain);
  setTutorialPieceState(view->findPlayerStatus(User), StatePlain);
}

void GameStageTutorial::setOwnScoreGlow(bool on) {
  BoardView* view = board();
  if (PlayerStatusPaintPiece* panel = view != nullptr ? view->findPlayerStatus(User) : nullptr)
    panel->tutorialScoreGlow = on;
}

void GameStageTutorial::setOwnFigurePulse(int32_t figure, bool on) {
  BoardView* view = board();
  // A missing figure can be passed on unchecked, since setTutorialPieceState ignores null.
  setTutorialPieceState(view != nullptr ? view->findFigure(User, figure) : nullptr,
                        on ? StateTarget : StatePlain);
}

// Callers set StateTarget and test that the pointer is over the window before they come here.
// Outside the area nothing is touched, so the piece goes on pulsing as a target.
bool GameStageTutorial::clickCheck(BasePaintPiece* target, bool inside, bool successButton) {
  if (!inside) return false;
  if (successButton) {
    setTutorialPieceState(target, StatePlain);
    return true;
  }
  // Holds for this frame only: the caller sets StateTarget again in the next one, so the hover
  // look ends by itself when the pointer leaves the area.
  setTutorialPieceState(target, StateHover);
  return false;
}

// play chooses both the button and the move: the left button lays the card on its row, the right
// one discards it. The script can call this in every frame, and the board changes only in the
// frame that returns true.
bool GameStageTutorial::clickHandCard(int32_t slot, bool play) {
  CardHandPaintPiece* card = ownHandCard(slot);
  if (card == nullptr) return false;
  setTutorialPieceState(card, StateTarget);
  const Pointer p = pointer();
  if (!p.over) return false;
  if (!clickCheck(card, insideHandCardArea(slot, p.x, p.y), play ? p.leftUp : p.rightUp)) return false;
  if (play) {
    card->tutorialLayOnRow(board());
  } else {
    card->tutorialDiscard();
  }
  return true;
}

bool GameStageTutorial::clickWaitingFigure(bool doubleFigure, int32_t figure, int32_t path) {
  BoardView* view = board();
  if (view == nullptr) return false;
  // The piece is looked up by its kind, but the click area below comes from the figure number, so
  // the script must pass the number of the figure that is really waiting.
  SpielfigurPaintPiece* target =
      view->findWaitingFigure(User, doubleFigure ? xq::druvan::PieceDouble : xq::druvan::PieceNormal);
  if (target == nullptr) return false;
  setTutorialPieceState(target, StateTarget);
  const Pointer p = pointer();
  if (!p.over) return false;
  const LayoutPoint at = view->figurePosition(User, figure);
  if (!clickCheck(target, insideFigureArea(at.x, at.y, p.x, p.y), p.leftUp)) return false;
  // A negative path asks for the click alone: the figure returns to its plain state and stays
  // where it is.
  if (path < 0) return true;
  target->tutorialMove(view, path, 0, false, false);
  // A normal figure that leaves uncovers the next one, with a count that falls by one each time:
  // placing figure 0 shows figure 1 with 4, placing figure 1 shows figure 2 with 3. A double
  // figure brings up no successor.
  if (!doubleFigure) {
    if (SpielfigurPaintPiece* next = view->findFigure(User, figure + 1)) {
      next->visible = true;
      next->setWaitingCount(4 - figure);
    }
  }
  return true;
}

// Waits for a click on figure 3 and moves nothing; what follows is left to the script.
bool GameStageTutorial::clickOwnFigure() {
  BoardView* view = board();
  SpielfigurPaintPiece* target = view != nullptr ? view->findFigure(User, 3) : nullptr;
  if (target == nullptr) return false;
  setTutorialPieceState(target, StateTarget);
  const Pointer p = pointer();
  if (!p.over) return false;
  const LayoutPoint at = view->figurePosition(User, 3);
  return clickCheck(target, insideFigureArea(at.x, at.y, p.x, p.y), p.leftUp);
}

bool GameStageTutorial::clickDiscardPile() {
  BoardView* view = board();
  DropDeckPaintPiece* pile = view != nullptr ? view->findDiscardPile(TakenPileColour) : nullptr;
  if (pile == nullptr) return false;
  setTutorialPieceState(pile, StateTarget);
  const Pointer p = pointer();
  if (!p.over) return false;
  if (!clickCheck(pile, insideDiscardPileArea(p.x, p.y), p.leftUp)) return false;
  // The value 6 is fixed and not read from the pile, so the script must have that card lying on
  // top by now for the picture to match.
  const int32_t slot = makeRoomInOwnHand(TakenPileColour, 6);
  pile->setValue(-1);
  takeIntoHand(slot, TakenPileColour, 6, false);
  return true;
}

bool GameStageTutorial::clickDrawPile() {
  BoardView* view = board();
  CardDeckPaintPiece* deck = view != nullptr ? view->findCardDeck() : nullptr;
  if (deck == nullptr) return false;
  setTutorialPieceState(deck, StateTarget);
  const Pointer p = pointer();
  if (!p.over) return false;
  // The right button takes a card from the draw pile wherever the mouse is.
  const bool success = p.rightUp || clickCheck(deck, insideDrawPileArea(p.x, p.y), p.leftUp);
  if (!success) return false;
  // A right click skips clickCheck through the short circuit and leaves the deck pulsing, so it
  // has to be set plain here; after a left click this changes nothing.
  setTutorialPieceState(deck, StatePlain);
  // The drawn card is fixed too, colour 1 with value 9, and the same pair goes to takeIntoHand
  // below.
  const int32_t slot = makeRoomInOwnHand(1, 9);
  deck->adjustCount(-1);
  takeIntoHand(slot, 1, 9, true);
  return true;
}

// Follows the pattern of clickCheck but spells it out: on success the figures change first and the
// marker goes plain last.
bool GameStageTutorial::clickPath() {
  BoardView* view = board();
  RowColorPaintPiece* marker = view != nullptr ? view->findRowColor(1) : nullptr;
  if (marker == nullptr) return false;
  setTutorialPieceState(marker, StateTarget);
  const Pointer p = pointer();
  if (!p.over) return false;
  if (!insidePathArea(p.x, p.y)) return false;
  if (!p.leftUp) {
    setTutorialPieceState(marker, StateHover);
    return false;
  }
  // Figure 2 goes to path 1, the one whose marker was highlighted. Figure 3 then appears with the
  // count 2, which agrees with the 4 - figure of clickWaitingFigure.
  moveOwnFigure(2, 1, 0, false, false);
  if (SpielfigurPaintPiece* next = view->findFigure(User, 3)) {
    next->visible = true;
    next->setWaitingCount(2);
  }
  setTutorialPieceState(marker, StatePlain);
  return true;
}
