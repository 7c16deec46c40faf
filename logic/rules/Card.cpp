#include "logic/rules/Card.h"

namespace xq::druvan {

int compareCardsAscending(Card* const* a, Card* const* b) {
  const Card* ca = *a;
  const Card* cb = *b;
  if (ca == nullptr) return cb != nullptr ? 1 : 0;
  if (cb == nullptr) return -1;
  if (ca->colour != cb->colour) return ca->colour - cb->colour;
  return ca->value - cb->value;
}

int compareCardsDescending(Card* const* a, Card* const* b) { return -compareCardsAscending(a, b); }

const char* colorName(int colour) {
  static const char* const names[8] = {"pple (MV: brwn)", "ylw", "red (MV: pink)", "grn",
                                       "blu (MV: violet)", "cyan", "brwn", "vlt"};
  if (colour < 0 || colour >= 8) return "";
  return names[colour];
}

}  // namespace xq::druvan
