/*
 * Answers small questions on which the computer players base their moves. Apart from ThinkDelay,
 * which keeps a limit and a generator between calls, the functions hold no state and work only
 * from the match, seat, record or plan passed in. drawableDiscardTop asks drawsFromDrawPileOnly
 * first, so the rule for a lone seat comes before any look at the discard piles.
 */
#include "logic/ai/SeatHelpers.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "logic/rules/Card.h"
#include "logic/rules/Match.h"

namespace xq::druvan {

void ThinkDelay::set(int maxMs, std::uint32_t seed) {
  maxMs_ = std::max(0, maxMs);
  random_.seed(seed == 0 ? 1u : seed);
}

void ThinkDelay::wait() {
  if (maxMs_ > 0) {
    const auto ms = random_() % static_cast<unsigned>(maxMs_ + 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
}

int openRowDirection(const ColorLineRecord& record) {
  const LineOption* up = findContinuation(record, RowAscending);
  const LineOption* down = findContinuation(record, RowDescending);
  // A tie goes to ascending: with 3 usable cards both ways, 3 < 3 is false. With only one
  // continuation present, that one decides.
  const bool descending = up == nullptr || (down != nullptr && up->counts.usable() < down->counts.usable());
  return descending ? RowDescending : RowAscending;
}

Card* drawableDiscardTop(Match* m, Player& seat, int colour, const Card* planned) {
  // A seat left alone takes nothing back, so that the draw pile shrinks every turn.
  if (drawsFromDrawPileOnly(*m, seat)) return nullptr;
  // The colour indexes the piles and the seat's rows unchecked, so callers must pass a valid one.
  CardStack& pile = m->discardPiles[colour];
  if (pile.count == 0 || !m->canDrawFromDiscardPile(colour)) return nullptr;
  Card* top = pile.top();
  if (top == nullptr || !m->canPlayCard(top, seat.rows[colour]) || top == planned) return nullptr;
  return top;
}

bool drawsFromDrawPileOnly(const Match& m, const Player& seat) {
  // With nothing left to draw from the pile the restriction is lifted, so the discard piles stay
  // open to a lone seat.
  if (!seat.joined || m.drawPile.drawableCount() <= 0) return false;
  // A match of one seat (solitaire, the campaign) has nobody who could have left.
  bool othersLeft = false;
  for (const Player* other : m.players) {
    if (other == nullptr || other == &seat) continue;
    if (other->joined) return false;
    othersLeft = true;
  }
  return othersLeft;
}

bool discardsLike(const PlanResult& plan, const Card* card) {
  return plan.discard && plan.card != nullptr && plan.card->colour == card->colour &&
         plan.card->value == card->value;
}

Color* colourSlot(Match* m, int colour) {
  return colour >= 0 && colour < MaxColorSlots ? &m->colors[colour] : nullptr;
}

bool colourIsFree(const Player& seat, int colour) {
  return colour >= 0 && colour < seat.match->colorCount() && seat.pieceOnColor(colour) == nullptr;
}

}  // namespace xq::druvan
