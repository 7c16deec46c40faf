/*
 * Finds the record holders in two passes: the first settles the best value among the candidates
 * that laid a card and have a value, the second collects the seats that equal it.
 */
#include "app/screens/game/RecordHolders.h"

RecordHolders recordHolders(const RecordCandidate* candidates, int count, RecordDirection direction) {
  RecordHolders best;
  if (candidates == nullptr) return best;
  if (count > 4) count = 4;
  auto better = [direction](int32_t a, int32_t b) {
    return direction == RecordDirection::Higher ? a > b : a < b;
  };
  bool found = false;
  for (int i = 0; i < count; ++i) {
    const RecordCandidate& c = candidates[i];
    if (c.cardsLaid <= 0 || !c.value) continue;
    // The first eligible value is taken unconditionally: compared with the initial 0, a value of
    // 12 could never win under Lower.
    if (!found || better(*c.value, best.value)) best.value = *c.value;
    found = true;
  }
  if (!found) return best;
  int sharing[4] = {};
  int shared = 0;
  int localSeat = -1;
  int locals = 0;
  for (int i = 0; i < count; ++i) {
    const RecordCandidate& c = candidates[i];
    // With Higher and the values 12, 15 and 15, the last two seats share 15.
    if (c.cardsLaid <= 0 || !c.value || *c.value != best.value) continue;
    sharing[shared++] = c.seat;
    if (c.local) {
      localSeat = c.seat;
      ++locals;
    }
  }
  // Each machine keeps its own records: there the player at it is the one congratulated.
  if (locals == 1) {
    best.seats[0] = localSeat;
    best.count = 1;
    return best;
  }
  for (int i = 0; i < shared; ++i) best.seats[i] = sharing[i];
  best.count = shared;
  return best;
}
