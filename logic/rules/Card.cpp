/*
 * Records where a card lies and lay before, and supplies colour names; setLocation updates only
 * the card's own fields, so moving its pointer between stacks is a separate step.
 */
#include "logic/rules/Card.h"

#include "logic/rules/Match.h"
#include "logic/rules/Player.h"

namespace xq::druvan {

namespace {

// The turn count of the seat whose hand or row the location names, or -1 for none.
int seatTurns(const Match* match, int location, int seat) {
  if (match == nullptr || (location != LocationHand && location != LocationRow)) return -1;
  if (seat < 0 || seat >= MaxSeats || match->players[seat] == nullptr) return -1;
  return match->players[seat]->turns;
}

}  // namespace

void Card::setLocation(Match* match, std::pair<int, int> where) {
  previousLocation = location;
  previousIndex = locationIndex;
  // Leaving is stamped before entering, so the entered seat's count wins when both exist. A move
  // from a hand at turn 4 to a discard pile keeps 4; a move between two piles keeps the older
  // stamp.
  int stamp = seatTurns(match, previousLocation, previousIndex);
  if (stamp >= 0) turnStamp = stamp;
  location = where.first;
  locationIndex = where.second;
  stamp = seatTurns(match, location, locationIndex);
  if (stamp >= 0) turnStamp = stamp;
}

const char* colorName(int colour) {
  static const char* const names[8] = {"pple (MV: brwn)",  "ylw",  "red (MV: pink)", "grn",
                                       "blu (MV: violet)", "cyan", "brwn",           "vlt"};
  if (colour < 0 || colour >= 8) return "";
  return names[colour];
}

}  // namespace xq::druvan
