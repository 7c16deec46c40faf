#pragma once

#include <cstdint>

#include "logic/ai/GrowArray.h"
#include "logic/ai/PlanningContext.h"
#include "logic/rules/RowRules.h"

namespace xq::druvan {

class Card;
class CardStack;
class OddsTable;
struct ColorLineRecord;

// Line records use the row directions (RowOpen also stands for a broken row)
// and one of their own: a colour without a row that is not yet committed.
constexpr int DirectionUncommitted = 3;

// Line option states.
constexpr int LineContinuesRow = 1;    // continues the row as it is
constexpr int LineStartsWithCard = 0;  // begins by playing a hand card
constexpr int LineUnset = -1;          // a freshly created option

// How many unseen cards each opponent is taken to hold back from a line, per
// opponent, as the two players count it.
constexpr float NormalHeldBackShare = 1.6f;
constexpr float HardHeldBackShare = 1.3333333730697632f;

// The cards of one colour and a range of values, over every deck copy.
struct CardCounts {
  std::int32_t total = 0;
  std::int32_t unseen = 0;  // in the draw pile or an opponent's hand
  std::int32_t laid = 0;    // in any row
  std::int32_t discarded = 0;
  std::int32_t own = 0;  // in the planning seat's hand

  // The cards a line can still use: unseen + discarded + own.
  std::int32_t usable() const { return unseen + discarded + own; }
};

// The card values from start (inclusive) to end (exclusive) by step +1 or -1.
struct ValueRange {
  std::int32_t start = 0;
  std::int32_t end = 0;
  std::int32_t step = 1;

  bool empty() const { return start == end; }
};

// No start value, or no bound card, for valueRange().
constexpr int NoValue = -1;

// The values of a direction: without a start 0 to 10 ascending or 10 to 0
// descending; with one from it to the end of the direction; a bound card ends
// the range at its value, but never before the start.
ValueRange valueRange(int direction, int start, const Card* bound);
// The values from the card on to the end of the direction, or an empty range
// when the row's last card does not let the card follow it.
ValueRange rangeAfterRow(const CardStack& row, const Card* card, int direction);
// Counts the colour's cards in the range by where they lie, as the planning
// seat of the context sees them.
CardCounts countCardsInRange(const ColorInfo& context, int colour, const ValueRange& range);

// The counts around one playable hand card.
struct CardGapStats {
  bool valid = true;
  CardCounts before;  // from the row's last value up to the card
  CardCounts after;   // from the card on; empty when the row does not allow it
};

// One direction of a colour: the hand cards that can follow the row in it,
// their gap counts and how spread out the gaps are.
struct DirectionCards {
  ColorCardSplit split;
  GrowArray<CardGapStats> gaps;  // one per playable card, in laying order
  float spread = -1.0f;
};

// One way a colour's row can go on.
struct LineOption {
  std::int32_t direction = RowOpen;
  std::int32_t state = LineUnset;
  ColorLineRecord* record = nullptr;
  CardCounts counts;  // the values the line can still use
};

// One colour as the planning seat sees it in a plan search run.
struct ColorLineRecord {
  const StepTable* steps = nullptr;  // its colour is steps->colour
  std::int32_t position = -1;
  std::int32_t rowDirection = RowOpen;
  bool doubleMark = false;
  GrowArray<LineOption*> options;  // owned
  DirectionCards directions[2];    // ascending, descending

  ColorLineRecord() = default;
  ColorLineRecord(const ColorLineRecord&) = delete;
  ColorLineRecord& operator=(const ColorLineRecord&) = delete;
  ~ColorLineRecord();

  // Deletes every option.
  void clearOptions();
  // Adds an option of the direction and state with the counts of the range.
  LineOption* addOption(int direction, int state, const CardCounts& counts);
};

// Maps CardStack::rowDirection to the record's: 0 and 1 stay, anything else
// (open or broken) is -1.
int mappedRowDirection(int rawDirection);

// -(the average, over the playable cards after the first, of the unseen and
// discarded cards before each, divided by decks x 11); -1 with fewer than two
// playable cards. The Hard engine's spread is one more than this.
float cardSpread(const DirectionCards& cards, int decks);

// Fills the record's position, double mark, row direction and both
// directions' playable and dead cards with their gap counts and spread.
void buildDirectionCards(ColorLineRecord& record, const ColorInfo& context, int colour);
// The same over the given hand in place of the seat's own (a search that
// weighs a card the seat does not hold yet passes a copy with that card).
void buildDirectionCards(ColorLineRecord& record, const ColorInfo& context, int colour,
                         const CardStack& hand);
// Replaces the record's line options by those the row and the hand allow;
// an option with no usable card left is not added.
void buildLineOptions(ColorLineRecord& record, const ColorInfo& context);

// Wanted cards the option can expect within horizon draws at the confidence
// threshold, plus those already in hand; share is the per-opponent number of
// unseen cards taken as held back.
int expectedCards(const ColorInfo& context, OddsTable& odds, const LineOption& option, float threshold,
                  int horizon, float share = NormalHeldBackShare);
// The set option with the most expected cards (first on ties), or null.
LineOption* bestLine(const ColorLineRecord& record, const ColorInfo& context, OddsTable& odds,
                     float threshold, int horizon, float share = NormalHeldBackShare);

// The first option continuing the row in the direction (or uncommitted), or null.
LineOption* findContinuation(const ColorLineRecord& record, int direction);
// The option with the most cards in hand (first on ties), or null.
LineOption* bestHeldOption(const ColorLineRecord& record);
// The next starting option after `after` (from the first when null) whose
// direction's first playable card has the card's value, or null.
LineOption* nextStartOption(const ColorLineRecord& record, const Card* card, const LineOption* after);

}  // namespace xq::druvan
