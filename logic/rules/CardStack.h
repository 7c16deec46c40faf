#pragma once
// The program's own growable array of card pointers. It owns the array, never the cards.

#include <cstdint>

#include "logic/rules/Types.h"

namespace xq::druvan {

class MatchRandom;

class CardStack {
 public:
  bool growable = false;
  int32_t capacity = 0;
  Card** data = nullptr;
  int32_t count = 0;
  int32_t keptOut = 0;  // draw pile: cards at the bottom that may never be drawn

  CardStack() = default;
  explicit CardStack(bool isGrowable) : growable(isGrowable) {}
  ~CardStack();
  CardStack(const CardStack&) = delete;
  CardStack& operator=(const CardStack&) = delete;
  CardStack(CardStack&& other) noexcept;
  CardStack& operator=(CardStack&& other) noexcept;

  // The last card, or null.
  Card* top() const { return count > 0 ? data[count - 1] : nullptr; }
  // The card at the index, or null out of range.
  Card* at(int index) const { return index >= 0 && index < count ? data[index] : nullptr; }
  // Adds a card on top; a full non-growable stack refuses.
  bool push(Card* card);
  // Growable stacks only: one more slot (zeroed).
  void grow();
  // Removes the card at the index, shifting the rest down; nothing for a bad index.
  void removeAt(int index);
  // Moves from's card at the index onto this stack; null and no change on refusal.
  Card* moveCard(int index, CardStack& from);
  // Copies capacity, count and pointers.
  void assign(const CardStack& from);
  // Position of the card; false with index = count when absent.
  bool indexOf(const Card* card, int& index) const;
  // count - keptOut, or 0 when that is below 1.
  int drawableCount() const;
  // swaps random transpositions from the match's generator (two draws per pass).
  void shuffle(int swaps, Match* match, bool force);
  void shuffle(int swaps, MatchRandom& random, bool force);
  // -1 open, 0 ascending, 1 descending, 2 broken; lastValue (may be null) gets the value to follow.
  int rowDirection(int* lastValue) const;

  // Sets the number of slots exactly (new slots zeroed; count clipped).
  void setCapacity(int newCapacity);
  // Empties the stack (capacity kept).
  void clear();
  // Stable sort with compareCardsAscending (the hand order).
  void sortAscending();
  // Stable sort with compareCardsDescending.
  void sortDescending();
};

}  // namespace xq::druvan
