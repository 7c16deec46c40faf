/*
 * Manages a raw array of card pointers with realloc and free, together with the queries and
 * orderings the rules need from it. Slots from 0 to count - 1 are in use, the last being the top,
 * and capacity must match the allocated size. Additions go through push, which may call grow, and
 * moveCard combines push with removeAt. shuffle takes its randomness from a MatchRandom passed in
 * or held by the match, so its result depends on that generator's state.
 */
#include "logic/rules/CardStack.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "logic/rules/Card.h"
#include "logic/rules/Match.h"
#include "logic/rules/MatchRandom.h"

namespace xq::druvan {

namespace {

// Reallocates the array to n slots and zeroes the slots beyond the old size.
Card** reallocSlots(Card** data, int oldSize, int n) {
  // Size 0 is handled by hand because what realloc does with it depends on the platform.
  if (n <= 0) {
    std::free(data);
    return nullptr;
  }
  auto* grown = static_cast<Card**>(std::realloc(data, sizeof(Card*) * static_cast<size_t>(n)));
  // Throwing before anything is assigned leaves the caller's pointer and capacity as they were,
  // since a failed realloc keeps the old block.
  if (grown == nullptr) throw std::bad_alloc();
  for (int i = std::max(oldSize, 0); i < n; ++i) grown[i] = nullptr;
  return grown;
}

}  // namespace

CardStack::~CardStack() { std::free(data); }

CardStack::CardStack(CardStack&& other) noexcept
    : growable(other.growable),
      capacity(other.capacity),
      data(other.data),
      count(other.count),
      keptOut(other.keptOut) {
  // The source must let go of the array, or both destructors would free it. It keeps its growable
  // flag and can be filled again.
  other.capacity = 0;
  other.data = nullptr;
  other.count = 0;
  other.keptOut = 0;
}

CardStack& CardStack::operator=(CardStack&& other) noexcept {
  if (this != &other) {
    std::free(data);
    growable = other.growable;
    capacity = other.capacity;
    data = other.data;
    count = other.count;
    keptOut = other.keptOut;
    other.capacity = 0;
    other.data = nullptr;
    other.count = 0;
    other.keptOut = 0;
  }
  return *this;
}

bool CardStack::push(Card* card) {
  if (count >= capacity) {
    if (!growable) return false;
    grow();
  }
  data[count] = card;
  ++count;
  return true;
}

void CardStack::grow() {
  if (!growable) return;
  // Growth is by exactly one slot, so a growable stack filled by pushes has count equal to
  // capacity, which shuffle tests for.
  data = reallocSlots(data, capacity, capacity + 1);
  ++capacity;
}

void CardStack::removeAt(int index) {
  if (count <= 0 || index < 0 || index >= count) return;
  for (int i = index; i + 1 < count; ++i) data[i] = data[i + 1];
  data[count - 1] = nullptr;
  --count;
}

// The card is pushed first so that a refusing stack leaves from unchanged.
Card* CardStack::moveCard(int index, CardStack& from) {
  if (from.count <= 0 || index < 0 || index >= from.count) return nullptr;
  Card* card = from.data[index];
  // Moving within one stack also works if the push succeeds: taking index 1 of a, b, c gives a, b,
  // c, b and then a, c, b.
  if (!push(card)) return nullptr;
  from.removeAt(index);
  return card;
}

void CardStack::assign(const CardStack& from) {
  if (this == &from) return;
  // Only the slots, capacity and count follow the source; growable and keptOut stay this stack's
  // own.
  if (capacity != from.capacity) {
    data = reallocSlots(data, capacity, from.capacity);
    capacity = from.capacity;
  }
  count = from.count;
  for (int i = 0; i < from.capacity; ++i) data[i] = from.data[i];
}

bool CardStack::indexOf(const Card* card, int& index) const {
  for (index = 0; index < count; ++index) {
    if (at(index) == card) return true;
  }
  return false;
}

int CardStack::drawableCount() const {
  const int n = count - keptOut;
  return n < 1 ? 0 : n;
}

void CardStack::shuffle(int swaps, Match* match, bool force) {
  if (match != nullptr) shuffle(swaps, match->random, force);
}

void CardStack::shuffle(int swaps, MatchRandom& random, bool force) {
  // Unless forced, only a full stack is shuffled. A call that returns early draws nothing from the
  // generator, so it leaves later random results unchanged.
  if (!force && count != capacity) return;
  if (count < 1 || swaps < 1) return;
  const auto n = static_cast<uint32_t>(count);
  for (int pass = 0; pass < swaps; ++pass) {
    const uint32_t i = random.next() % n;
    const uint32_t j = random.next() % n;
    std::swap(data[i], data[j]);
  }
}

// The first value that differs from the first card's sets the direction, and later cards are
// checked against it. Values 3, 3, 5 are ascending with 5 to follow; 3, 3, 5, 4 are broken, with
// lastValue still 5. Null slots after the first are skipped.
int CardStack::rowDirection(int* lastValue) const {
  int last = -1;
  int direction = RowOpen;
  if (count > 0 && data[0] != nullptr) {
    const int first = data[0]->value;
    int k = 1;
    while (k < count && (data[k] == nullptr || data[k]->value == first)) ++k;
    if (k >= count) {
      // A row holding only the lowest or highest value can go just one way, so its direction is
      // settled already. lastValue stays -1 in these two cases, as for an empty row, whereas a
      // lone 4 is open with 4.
      if (first == 0) {
        direction = RowAscending;
      } else if (first == HighestCardValue) {
        direction = RowDescending;
      } else {
        last = first;
      }
    } else {
      const int second = data[k]->value;
      direction = second < first ? RowDescending : RowAscending;
      last = second;
      for (int i = k; i < count && direction != RowBroken; ++i) {
        if (data[i] == nullptr) continue;
        const int v = data[i]->value;
        // The comparison is strict, so repeated values never break a row.
        if (direction == RowAscending ? v < last : v > last) {
          direction = RowBroken;
        } else {
          last = v;
        }
      }
    }
  }
  if (lastValue != nullptr) *lastValue = last;
  return direction;
}

void CardStack::setCapacity(int newCapacity) {
  if (newCapacity < 0) newCapacity = 0;
  if (newCapacity != capacity) {
    data = reallocSlots(data, capacity, newCapacity);
    capacity = newCapacity;
  }
  // Cards above a lower capacity drop out of the stack but are not deleted. keptOut is clipped
  // after count because it may not exceed it.
  if (count > capacity) count = capacity;
  if (keptOut > count) keptOut = count;
}

void CardStack::clear() {
  for (int i = 0; i < count; ++i) data[i] = nullptr;
  count = 0;
}

// A stable sort, so equal cards (the same colour and value from two decks) keep
// their order and every peer gets the same hand order.
namespace {

// A stable insertion sort: the stacks sorted are hands and one colour of a hand, a few
// cards each, and sorting them must not allocate.
template <typename Compare>
void insertionSort(Card** data, int count, Compare compare) {
  for (int i = 1; i < count; ++i) {
    Card* card = data[i];
    int j = i;
    // The strict test stops at an equal card, which keeps the sort stable. The card being placed
    // is held in a local because the shifting overwrites its slot.
    for (; j > 0 && compare(&card, &data[j - 1]) < 0; --j) data[j] = data[j - 1];
    data[j] = card;
  }
}

}  // namespace

void CardStack::sortAscending() {
  if (count < 2) return;
  insertionSort(data, count, [](Card* const* a, Card* const* b) { return compareCardsAscending(a, b); });
}

void CardStack::sortDescending() {
  if (count < 2) return;
  // As the comparison is negated, nulls come first here, while equal cards still keep their order.
  insertionSort(data, count, [](Card* const* a, Card* const* b) { return compareCardsDescending(a, b); });
}

}  // namespace xq::druvan
