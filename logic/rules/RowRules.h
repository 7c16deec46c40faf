#pragma once
// Row helpers the computer players use to look at one colour of a hand.

#include <cstdint>

#include "logic/rules/CardStack.h"

namespace xq::druvan {

// One colour of a hand split against its row.
struct ColorCardSplit {
  int32_t direction = RowOpen;
  CardStack playable{true};
  CardStack dead{true};
};

// Whether the card may follow the row laid in the direction (the match's own
// mode rules aside): an open row takes every card and a broken one none; an
// empty row takes every card; otherwise the card may not fall below the top
// card of an ascending row nor rise above that of a descending one.
bool rowTakesCard(const Card& card, int direction, const CardStack& row);

// Suggests a direction for an open row from the colour's cards (sorted ascending in place).
bool suggestRowDirection(const CardStack& row, CardStack& colourCards, int* direction);

// Splits the hand's cards of the colour into those that can still follow the row and the dead ones.
void splitColorCards(const CardStack& row, int colour, const CardStack& hand, ColorCardSplit* out,
                     int wantedDirection);

}  // namespace xq::druvan
