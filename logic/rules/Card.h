#pragma once
// One card of a match.

#include <cstdint>
#include <utility>

#include "logic/rules/Types.h"

namespace xq::druvan {

class Card {
 public:
  int32_t deck = 0;
  int32_t colour = -1;
  int32_t value = -1;
  int32_t location = LocationNone;  // CardLocation
  int32_t locationIndex = -1;       // discard pile colour, or the seat of a hand or row
  int32_t previousLocation = -1;
  int32_t previousIndex = -1;
  int32_t turnStamp = -1;
  uint8_t flag = 0;

  Card() = default;
  virtual ~Card() = default;

  // Records a move to (location, index), remembering where the card lay before and
  // stamping the owning seat's turn count when it leaves or enters a hand or a row.
  void setLocation(Match* match, std::pair<int, int> where);
};

// qsort-style comparators: colour, then value; ascending puts nulls last,
// descending is the exact negation. Inline: every hand sort calls them.
inline int compareCardsAscending(Card* const* a, Card* const* b) {
  const Card* ca = *a;
  const Card* cb = *b;
  if (ca == nullptr) return cb != nullptr ? 1 : 0;
  if (cb == nullptr) return -1;
  if (ca->colour != cb->colour) return ca->colour - cb->colour;
  return ca->value - cb->value;
}
inline int compareCardsDescending(Card* const* a, Card* const* b) { return -compareCardsAscending(a, b); }

// Short colour name 0..7 for log lines; "" outside that range.
const char* colorName(int colour);

}  // namespace xq::druvan
