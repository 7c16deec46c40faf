/*
 * Writes the match as one seat sees it into a flat list of numbers and looks for the same list
 * among those kept from earlier calls. The kept lists all belong to one draw pile size and are
 * dropped when it changes.
 */
#include "logic/ai/DrawPositionMemory.h"

#include <algorithm>

#include "logic/rules/Card.h"
#include "logic/rules/MoorvaleBoard.h"

namespace xq::druvan::AI_MV {

namespace {

void putStack(std::vector<int16_t>& out, const CardStack& stack) {
  // The count goes first, so that cards moving from one stack to its neighbour cannot give the
  // same list.
  out.push_back(static_cast<int16_t>(stack.count));
  for (int i = 0; i < stack.count; ++i) {
    const Card* card = stack.at(i);
    // Colour 2 with value 7 gives 39; values must stay below 16 to keep cards distinct.
    out.push_back(static_cast<int16_t>(card != nullptr ? card->colour * 16 + card->value : -1));
  }
}

void putCell(std::vector<int16_t>& out, const Piece* piece) {
  const MoorvaleCell* cell = piece != nullptr ? piece->cell : nullptr;
  out.push_back(static_cast<int16_t>(cell != nullptr ? cell->row * 16 + cell->column : -99));
}

// The seat's hand and the public state of the match, written out value by value.
std::vector<int16_t> positionOf(const Match& m, const Player& seat) {
  std::vector<int16_t> out;
  out.push_back(static_cast<int16_t>(m.drawPile.count));
  for (const CardStack& pile : m.discardPiles) putStack(out, pile);
  // Only a discarded last card counts, and only by its colour.
  out.push_back(static_cast<int16_t>(m.lastCardDiscarded && m.lastCard != nullptr ? m.lastCard->colour : -1));
  for (const Player* p : m.players) {
    if (p == nullptr) {
      out.push_back(-1);
      continue;
    }
    out.push_back(static_cast<int16_t>(p->joined ? p->hand.count : -2));
    for (const CardStack& row : p->rows) putStack(out, row);
    for (const Piece* piece : p->pieces) putCell(out, piece);
  }
  putStack(out, seat.hand);
  return out;
}

}  // namespace

bool DrawPositionMemory::seenBefore(const Match& m, const Player& seat) {
  if (m.drawPile.count != drawCount_) {
    drawCount_ = m.drawPile.count;
    seen_.clear();
  }
  std::vector<int16_t> position = positionOf(m, seat);
  if (std::find(seen_.begin(), seen_.end(), position) != seen_.end()) return true;
  seen_.push_back(std::move(position));
  return false;
}

}  // namespace xq::druvan::AI_MV
