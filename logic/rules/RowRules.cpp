/*
 * Judges how the cards of one colour fit the row already laid. The split first reads the row's
 * direction, gathers the colour's cards from the hand and, for an open row with no wanted
 * direction, lets the suggestion choose one. It then sorts the cards into laying order and parts
 * them by the value of the row's last card.
 */
#include "logic/rules/RowRules.h"

#include "logic/rules/Card.h"

namespace xq::druvan {

bool rowTakesCard(const Card& card, int direction, const CardStack& row) {
  if (direction == RowOpen) return true;
  if (direction == RowBroken) return false;
  const Card* topCard = row.top();
  if (row.count == 0 || topCard == nullptr) return true;
  if (direction == RowAscending) return card.value >= topCard->value;
  if (direction == RowDescending) return card.value <= topCard->value;
  return false;
}

// The cards must hold no null entries, since their values are read unchecked. With no cards the
// answer is false and the direction RowOpen.
bool suggestRowDirection(const CardStack& row, CardStack& cards, int* direction) {
  cards.sortAscending();
  if (cards.count <= 0) {
    if (direction != nullptr) *direction = RowOpen;
    return false;
  }
  int result = RowAscending;
  const Card* topCard = row.top();
  if (row.count == 0 || topCard == nullptr) {
    const int lowest = cards.at(0)->value;
    const int highest = cards.at(cards.count - 1)->value;
    // Compares the gap below the lowest card with the gap above the highest. Cards 3 and 9 give 3
    // > 1, so descending; cards 1 and 8 give 1 > 2, which fails, so ascending.
    result = lowest > HighestCardValue - highest ? RowDescending : RowAscending;
  } else {
    const int t = topCard->value;
    int below = 0;
    int above = 0;
    for (int i = 0; i < cards.count; ++i) {
      const int v = cards.at(i)->value;
      // A card equal to the top fits both ways and counts on both sides. With top 6 and cards 2,
      // 6, 9 the counts tie at 2, and 6 >= 5 settles on descending.
      if (v <= t) ++below;
      if (v >= t) ++above;
    }
    if (above < below) {
      result = RowDescending;
    } else if (above > below) {
      result = RowAscending;
    } else {
      result = t >= 5 ? RowDescending : RowAscending;
    }
  }
  if (direction != nullptr) *direction = result;
  return true;
}

void splitColorCards(const CardStack& row, int colour, const CardStack& hand, ColorCardSplit* out,
                     int wanted) {
  if (out == nullptr) return;
  out->direction = RowOpen;
  out->playable.clear();
  out->dead.clear();
  int last = -1;
  const int d = row.rowDirection(&last);

  // The colour's cards, in a stack each thread keeps so that a split allocates nothing.
  thread_local CardStack own(true);
  // The stack outlives the call, so the cards of the previous split must go first.
  own.clear();
  for (int i = 0; i < hand.count; ++i) {
    Card* card = hand.at(i);
    if (card != nullptr && card->colour == colour) own.push(card);
  }

  if (d == RowOpen) {
    if (wanted == RowOpen) suggestRowDirection(row, own, &wanted);
  } else {
    if (wanted == RowOpen) wanted = d;
    // A row that already has a direction cannot be split for another one: the result stays RowOpen
    // with both lists empty.
    if (wanted != d) return;
  }

  out->direction = wanted;
  switch (wanted) {
    case RowOpen:
      for (int i = 0; i < own.count; ++i) out->playable.push(own.at(i));
      break;
    case RowAscending:
      own.sortAscending();
      for (int i = 0; i < own.count; ++i) {
        Card* card = own.at(i);
        // While last is -1 there is no value to compare with and each card is playable. With last
        // 4 and cards 2, 5, 7, the 2 is dead and 5, 7 are playable in that order.
        if (last != -1 && card->value < last) {
          out->dead.push(card);
        } else {
          out->playable.push(card);
        }
      }
      break;
    case RowDescending:
      own.sortDescending();
      for (int i = 0; i < own.count; ++i) {
        Card* card = own.at(i);
        if (last != -1 && card->value > last) {
          out->dead.push(card);
        } else {
          out->playable.push(card);
        }
      }
      break;
    case RowBroken:
      for (int i = 0; i < own.count; ++i) out->dead.push(own.at(i));
      break;
    default:
      break;
  }
}

}  // namespace xq::druvan
