/*
 * Turns one colour's row, the seat's hand and the location of each card into a list of possible
 * lines, and ranks them by the cards each can hope for. buildDirectionCards has to run first: it
 * sets the step table, position and playable cards that buildLineOptions and nextStartOption read
 * from the same ColorLineRecord. Options keep the counts taken when they were built, so after a
 * change to the match, hand or row both builders must run again. The record owns its options, and
 * rebuilding or destroying it invalidates pointers handed out earlier.
 */
#include "logic/ai/LineRecords.h"

#include <algorithm>

#include "logic/ai/OddsTable.h"
#include "logic/rules/Card.h"
#include "logic/rules/CardStack.h"
#include "logic/rules/Match.h"
#include "logic/rules/Player.h"
#include "logic/rules/Records.h"

namespace xq::druvan {

namespace {

// The cards an opponent holds, as the odds count the unseen population.
constexpr int OpponentHandCards = 8;

bool isDescending(int direction) { return direction == RowDescending; }

// The record's colour: the colour of its step table.
int recordColour(const ColorLineRecord& record) {
  // Without a step table the colour is -1, which countCardsInRange answers with zero counts and
  // buildLineOptions with no options.
  return record.steps != nullptr ? record.steps->colour : -1;
}

int piecePosition(const Player* player, int colour) {
  const Piece* piece = player->pieceOnColor(colour);
  if (piece == nullptr || piece->step == nullptr) return -1;
  return piece->step->position;
}

// The seat's double piece stands on the colour, or it is the only piece still
// off the board and no piece stands on the colour.
bool hasDoubleMark(const Player* player, int colour) {
  const Piece* doublePiece = nullptr;
  int offBoard = 0;
  const int pieces = std::min(player->pieceCount(), MaxPieceSlots);
  for (int i = 0; i < pieces; ++i) {
    const Piece* piece = player->pieces[i];
    if (piece == nullptr) continue;
    // The double piece counts itself here when it is off the board, so a total of 1 below means
    // every other piece found is already on it.
    if (piece->step == nullptr) ++offBoard;
    if (piece->kind == PieceDouble && doublePiece == nullptr) doublePiece = piece;
  }
  if (doublePiece == nullptr) return false;
  if (doublePiece->step != nullptr) return doublePiece->step->colour == colour;
  return offBoard == 1 && player->pieceOnColor(colour) == nullptr;
}

const Card* firstPlayable(const DirectionCards& cards) { return cards.split.playable.at(0); }

// Adds an option over the range when the line still has a usable card.
void addOptionIfUsable(ColorLineRecord& record, const ColorInfo& context, int direction, int state,
                       const ValueRange& range) {
  const CardCounts counts = countCardsInRange(context, recordColour(record), range);
  if (counts.usable() > 0) record.addOption(direction, state, counts);
}

}  // namespace

ColorLineRecord::~ColorLineRecord() { clearOptions(); }

void ColorLineRecord::clearOptions() {
  for (LineOption* option : options) delete option;
  // The negative amount shrinks the array to empty; otherwise the next clear or the destructor
  // would delete the same options twice.
  growArray(options, -options.count);
}

// The option points back to this record, so it is usable only while the record lives. Returns null
// when the array cannot grow.
LineOption* ColorLineRecord::addOption(int direction, int state, const CardCounts& counts) {
  LineOption** slot = growArray(options, 1);
  if (slot == nullptr) return nullptr;
  *slot = new LineOption{direction, state, this, counts};
  return *slot;
}

int mappedRowDirection(int rawDirection) {
  return rawDirection == RowAscending || rawDirection == RowDescending ? rawDirection : RowOpen;
}

ValueRange valueRange(int direction, int start, const Card* bound) {
  const bool descending = isDescending(direction);
  ValueRange range;
  range.step = descending ? -1 : 1;
  range.start = start != NoValue ? start : (descending ? HighestCardValue : 0);
  range.end = descending ? -1 : HighestCardValue + 1;
  // The clamp keeps a bound on the wrong side of the start from producing a range that runs away
  // from its step. Ascending from 6 with a bound of 4 gives end 6, an empty range.
  if (bound != nullptr)
    range.end = descending ? std::min(bound->value, range.start) : std::max(bound->value, range.start);
  return range;
}

ValueRange rangeAfterRow(const CardStack& row, const Card* card, int direction) {
  // Read as ascending unless descending: a row that cannot take the card leaves an empty range.
  const int readAs = isDescending(direction) ? RowDescending : RowAscending;
  if (!rowTakesCard(*card, readAs, row))
    return ValueRange{card->value, card->value, isDescending(direction) ? -1 : 1};
  // The card's own value is included, so its copies in other decks count too: ascending from 7
  // covers 7, 8, 9 and 10.
  return valueRange(direction, card->value, nullptr);
}

CardCounts countCardsInRange(const ColorInfo& context, int colour, const ValueRange& range) {
  CardCounts counts;
  const Match* match = context.match;
  // A step of 0 is refused because the loop below would never reach its end.
  if (match == nullptr || colour < 0 || colour >= MaxColorSlots || range.step == 0) return counts;
  const int decks = std::min(match->deckCount(), MaxDecks);
  const int seat = context.player != nullptr ? context.player->index : -1;
  for (int value = range.start; range.step > 0 ? value < range.end : value > range.end; value += range.step) {
    // The value indexes the card table directly, so values outside it are skipped.
    if (value < 0 || value > HighestCardValue) continue;
    for (int deck = 0; deck < decks; ++deck) {
      const Card& card = match->cards[deck][colour][value];
      switch (card.location) {
        case LocationDrawPile:
          ++counts.total;
          ++counts.unseen;
          break;
        case LocationHand:
          ++counts.total;
          // Another player's hand card is counted like one in the draw pile, so the planner gains
          // no knowledge of who holds it.
          if (card.locationIndex == seat)
            ++counts.own;
          else
            ++counts.unseen;
          break;
        case LocationRow:
          ++counts.total;
          ++counts.laid;
          break;
        case LocationDiscardPile:
          ++counts.total;
          ++counts.discarded;
          break;
        default:
          break;
      }
    }
  }
  return counts;
}

float cardSpread(const DirectionCards& cards, int decks) {
  const int playable = std::min(cards.split.playable.count, cards.gaps.count);
  if (playable < 2) return -1.0f;
  int before = 0;
  // Each before count starts at the row's last value, not at the previous playable card, so the
  // counts overlap and cards near the row weigh in repeatedly. With three playable cards, 4 and 7
  // cards before the second and third, and two decks, the average 5.5 over 22 gives -0.25.
  for (int i = 1; i < playable; ++i) before += cards.gaps[i].before.unseen + cards.gaps[i].before.discarded;
  const float average = static_cast<float>(before) / static_cast<float>(playable - 1);
  return -(average / static_cast<float>(decks * CardValues));
}

void buildDirectionCards(ColorLineRecord& record, const ColorInfo& context, int colour) {
  buildDirectionCards(record, context, colour, context.player->hand);
}

void buildDirectionCards(ColorLineRecord& record, const ColorInfo& context, int colour,
                         const CardStack& hand) {
  const Player* player = context.player;
  record.steps = colour >= 0 && colour < ClassicColors ? &context.steps[colour] : nullptr;
  record.position = piecePosition(player, colour);
  record.doubleMark = hasDoubleMark(player, colour);
  const CardStack& row = player->rows[colour];
  record.rowDirection = mappedRowDirection(row.rowDirection(nullptr));

  const Card* last = row.top();
  for (int d = RowAscending; d <= RowDescending; ++d) {
    DirectionCards& cards = record.directions[d];
    splitColorCards(row, colour, hand, &cards.split, d);
    // Emptied first so that gaps[i] keeps matching playable card i when a record is filled again.
    growArray(cards.gaps, -cards.gaps.count);
    const int start = last != nullptr ? last->value : (isDescending(d) ? HighestCardValue : 0);
    for (int i = 0; i < cards.split.playable.count; ++i) {
      const Card* card = cards.split.playable.at(i);
      CardGapStats* gap = growArray(cards.gaps, 1);
      // This can leave fewer gaps than playable cards, which is why cardSpread takes the smaller
      // of the two counts.
      if (gap == nullptr) break;
      gap->valid = true;
      gap->before = countCardsInRange(context, colour, valueRange(d, start, card));
      gap->after = countCardsInRange(context, colour, rangeAfterRow(row, card, d));
    }
    cards.spread = cardSpread(cards, context.match->deckCount());
  }
}

void buildLineOptions(ColorLineRecord& record, const ColorInfo& context) {
  record.clearOptions();
  const int colour = recordColour(record);
  if (colour < 0) return;
  const CardStack& row = context.player->rows[colour];
  const DirectionCards* cards = record.directions;
  const bool ascendingPlayable = cards[RowAscending].split.playable.count > 0;
  const bool descendingPlayable = cards[RowDescending].split.playable.count > 0;
  // The range starts at the top card's value. That card itself counts as laid and so never makes
  // the option usable, but a copy from another deck can.
  const auto addContinuation = [&](int d) {
    addOptionIfUsable(record, context, d, LineContinuesRow, rangeAfterRow(row, row.top(), d));
  };
  const auto addStart = [&](int d) {
    if (cards[d].split.playable.count > 0)
      addOptionIfUsable(record, context, d, LineStartsWithCard,
                        rangeAfterRow(row, firstPlayable(cards[d]), d));
  };

  // Continuing needs both a piece on the colour and a card in the row, which also ensures that
  // row.top() has a card to give. All other cases are treated below as a fresh start.
  if (record.position != -1 && row.count > 0) {
    if (!ascendingPlayable && !descendingPlayable) {
      // The raw direction is asked again because the record's own value folds a broken row into
      // RowOpen; only a truly open row gets a continuation in both directions.
      if (row.rowDirection(nullptr) == RowOpen) {
        addContinuation(RowAscending);
        addContinuation(RowDescending);
      } else {
        addContinuation(record.rowDirection);
      }
    } else if (record.rowDirection == RowOpen) {
      addContinuation(RowAscending);
      addContinuation(RowDescending);
      addStart(RowAscending);
      addStart(RowDescending);
    } else {
      addContinuation(record.rowDirection);
      // The direction is ascending or descending here, as addStart needs, since it uses it as an
      // index into the two DirectionCards.
      addStart(record.rowDirection);
    }
    return;
  }
  // No direction is fixed yet, so the counts cover all values from 0 to 10.
  addOptionIfUsable(record, context, DirectionUncommitted, LineContinuesRow,
                    valueRange(RowAscending, NoValue, nullptr));
  if (ascendingPlayable) {
    addStart(RowAscending);
    addStart(RowDescending);
  }
}

int expectedCards(const ColorInfo& context, OddsTable& odds, const LineOption& option, float threshold,
                  int horizon, float share) {
  const Match* match = context.match;
  const int opponents = match->numPlayers - 1;
  const int population = match->drawPile.count + OpponentHandCards * opponents;
  // Adding 0.5 before the cut rounds to the nearest whole card. With three opponents, a share of
  // 1.6 gives 4.8 and holds back 5, so 7 unseen cards leave 2 wanted; the Hard share gives 4 and
  // leaves 3.
  const int heldBack = static_cast<int>(static_cast<double>(share) * opponents + 0.5);
  const int wanted = std::max(0, option.counts.unseen - heldBack);
  // Only unseen cards go through the odds; discarded ones add nothing here although they made the
  // option usable. Cards in hand are certain and count in full.
  return odds.quantile(population, wanted, horizon, threshold) + option.counts.own;
}

LineOption* bestLine(const ColorLineRecord& record, const ColorInfo& context, OddsTable& odds,
                     float threshold, int horizon, float share) {
  LineOption* best = nullptr;
  int bestCards = 0;
  for (LineOption* option : record.options) {
    if (option->state == LineUnset) continue;
    const int cards = expectedCards(context, odds, *option, threshold, horizon, share);
    // The null test lets an option expecting no cards still be chosen, and the strict comparison
    // keeps the earlier one on ties, so the order in which buildLineOptions adds options matters.
    if (best == nullptr || cards > bestCards) {
      best = option;
      bestCards = cards;
    }
  }
  return best;
}

LineOption* findContinuation(const ColorLineRecord& record, int direction) {
  for (LineOption* option : record.options)
    if (option->state == LineContinuesRow &&
        (option->direction == direction || option->direction == DirectionUncommitted))
      return option;
  return nullptr;
}

LineOption* bestHeldOption(const ColorLineRecord& record) {
  LineOption* best = nullptr;
  // Looks only at cards already held, without odds, so an option with none in hand is still
  // returned when no other has more.
  for (LineOption* option : record.options)
    if (best == nullptr || option->counts.own > best->counts.own) best = option;
  return best;
}

LineOption* nextStartOption(const ColorLineRecord& record, const Card* card, const LineOption* after) {
  int i = 0;
  if (after != nullptr) {
    while (i < record.options.count && record.options[i] != after) ++i;
    // Steps past the previous result, so passing each result back in walks through all matches. If
    // that option is not in the list, the index ends beyond the count and the search returns null.
    ++i;
  }
  for (; i < record.options.count; ++i) {
    LineOption* option = record.options[i];
    if (option->state != LineStartsWithCard ||
        (option->direction != RowAscending && option->direction != RowDescending))
      continue;
    // The direction check above must come first, since an uncommitted or open direction would
    // index outside the two entries.
    const Card* first = firstPlayable(record.directions[option->direction]);
    // Compares values rather than card identity, so a copy from another deck finds the same
    // option.
    if (first != nullptr && first->value == card->value) return option;
  }
  return nullptr;
}

}  // namespace xq::druvan
