#pragma once
// Seat helpers the computer players share: the think-delay test hook, the open-row
// direction of a line record, the discard-pile top a plan may take, the draw of a seat
// left alone, and the piece and colour questions answered from a plan.

#include <cstdint>
#include <random>

#include "logic/ai/LineRecords.h"
#include "logic/ai/PlanSearch.h"
#include "logic/rules/Player.h"
#include "logic/rules/Records.h"

namespace xq::druvan {

// The test hook that delays a computer player's decisions by a random 0 to
// maxMs milliseconds (0 turns it off). It has its own generator and never
// touches the match's.
class ThinkDelay {
 public:
  void set(int maxMs, std::uint32_t seed);
  // Sleeps the next delay; nothing while the hook is off.
  void wait();

 private:
  int maxMs_ = 0;
  std::minstd_rand random_;
};

// The direction for the open row of the record: the one whose continuation
// can still use more cards, descending when no ascending one is left.
int openRowDirection(const ColorLineRecord& record);

// The top card of the colour's discard pile when the seat may draw it and lay
// it on its row and it is not the card the plan lays; null otherwise, and always
// for a seat that must draw from the draw pile (drawsFromDrawPileOnly).
Card* drawableDiscardTop(Match* m, Player& seat, int colour, const Card* planned);
// Whether the seat must draw from the draw pile: every other seat of the match has left
// and the pile holds a card it may draw. A lone seat that takes discard-pile tops could
// lay a card away and take another back turn after turn without ever shrinking the draw
// pile, and the match would never end; with every draw from the pile it does.
bool drawsFromDrawPileOnly(const Match& m, const Player& seat);
// Whether the plan discards a card of the same colour and value as the card.
bool discardsLike(const PlanResult& plan, const Card* card);

// The match's colour slot, null outside the slots.
Color* colourSlot(Match* m, int colour);
// Whether a new piece of the seat may enter the colour: one of the match's
// colours on which the seat has no piece yet.
bool colourIsFree(const Player& seat, int colour);

// The piece a computer player's plan moves next; its colour is kept as the
// seat's pending colour for the colour question that may follow. Null (and
// no pending colour) when the plan names none.
template <class Seat>
Piece* plannedPiece(Seat& seat, Match* m) {
  seat.pendingColor = nullptr;
  int colour = -1;
  Piece* piece = seat.pickPiece(m, colour);
  if (piece != nullptr) seat.pendingColor = colourSlot(m, colour);
  return piece;
}

// The colour a new piece of a computer player should enter: the pending
// colour (used up by asking) or, with a plan, that of the piece it moves
// next, while that colour is free. Null leaves the choice to the base player.
template <class Seat>
Color* plannedColour(Seat& seat, Match* m) {
  if (seat.pendingColor != nullptr) {
    Color* colour = seat.pendingColor;
    seat.pendingColor = nullptr;
    return colourIsFree(seat, colour->index) ? colour : nullptr;
  }
  if (seat.plan.found) {
    int colour = -1;
    if (seat.pickPiece(m, colour) != nullptr && colourIsFree(seat, colour)) return colourSlot(m, colour);
  }
  return nullptr;
}

}  // namespace xq::druvan
