// The per-colour line records: direction cards with their gap counts, the
// line options a row and a hand allow, and the expected cards of a line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/ai/LineRecords.h"
#include "logic/ai/OddsTable.h"
#include "logic/ai/PlanningContext.h"
#include "tests/logic/ai/test_planning_fixture.h"

namespace xq::druvan {
namespace {

using testing::PlanningTable;

// Checks how the line records of one colour are built from a table and then searched. The builders
// run in a fixed order: ColorInfo::init, then buildDirectionCards, which sorts the held cards by
// direction and counts the gaps, then buildLineOptions, which turns them into options. The lookups
// findContinuation, nextStartOption, bestHeldOption and bestLine read the finished options and
// return pointers into the record. Each expected count can be worked out by hand, since a colour
// has the values 0 to 10 twice, 22 cards in all.
constexpr int Red = 2;
constexpr int Planner = 0;
constexpr int Opponent = 1;

// {direction, state, total, unseen, laid, discarded, own}
struct OptionRow {
  int direction, state;
  // In the counts expected from the builders, total is the sum of the other four. For example,
  // {12, 8, 2, 1, 1} splits into 8 unseen, 2 laid, 1 discarded and 1 own card.
  CardCounts counts;
};

std::string describe(const CardCounts& c) {
  return std::to_string(c.total) + "/" + std::to_string(c.unseen) + "/" + std::to_string(c.laid) + "/" +
         std::to_string(c.discarded) + "/" + std::to_string(c.own);
}

// Comparing the text forms puts all five numbers into one failure message, instead of stopping at
// a single field.
void expectCounts(const CardCounts& actual, const CardCounts& expected, const std::string& what) {
  EXPECT_EQ(describe(actual), describe(expected)) << what;
}

void expectOptions(const ColorLineRecord& record, const std::vector<OptionRow>& expected, const char* what) {
  // A wrong number of options ends this helper before the loop can index past either list.
  // ASSERT_EQ returns from the helper only, so the calling test goes on.
  ASSERT_EQ(record.options.count, static_cast<int>(expected.size())) << what;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const LineOption& option = *record.options[static_cast<int>(i)];
    const std::string where = std::string(what) + ", option " + std::to_string(i);
    EXPECT_EQ(option.direction, expected[i].direction) << where;
    EXPECT_EQ(option.state, expected[i].state) << where;
    // An option points back to the record that holds it, and the check is on the address, not on
    // equal content.
    EXPECT_EQ(option.record, &record) << where;
    expectCounts(option.counts, expected[i].counts, where);
  }
}

// A two-seat table whose planning seat looks at the red colour.
class RedLine : public ::testing::Test {
 protected:
  RedLine() : table(2) {}
  // Call this after the cards and pieces are placed. buildLineOptions is not given a colour and
  // works from the record, so buildDirectionCards has to fill that first.
  void build() {
    info.init(&table.match, &table.seat(Planner));
    buildDirectionCards(record, info, Red);
    buildLineOptions(record, info);
  }
  PlanningTable table;
  ColorInfo info;
  ColorLineRecord record;
};

// With nothing laid, the uncommitted line covers all 22 cards. Each start line counts from its
// first card in laying order: ascending from 3 covers 3 to 10, descending from 7 covers 7 to 0,
// both 8 values or 16 cards. Two of those are own, which leaves 14 unseen.
TEST_F(RedLine, NoPieceAndAnEmptyRowOfferTheUncommittedLineAndBothStarts) {
  table.toHand(Planner, 0, Red, 3);
  table.toHand(Planner, 0, Red, 7);
  build();
  EXPECT_EQ(record.steps, &info.steps[Red]);
  EXPECT_EQ(record.position, -1);
  EXPECT_EQ(record.rowDirection, RowOpen);
  expectOptions(record,
                {{DirectionUncommitted, LineContinuesRow, {22, 20, 0, 0, 2}},
                 {RowAscending, LineStartsWithCard, {16, 14, 0, 0, 2}},
                 {RowDescending, LineStartsWithCard, {16, 14, 0, 0, 2}}},
                "empty row");

  // Laying order and gap counts: ascending 3 then 7, descending 7 then 3.
  const DirectionCards& up = record.directions[RowAscending];
  const DirectionCards& down = record.directions[RowDescending];
  ASSERT_EQ(up.split.playable.count, 2);
  ASSERT_EQ(up.gaps.count, 2);
  EXPECT_EQ(up.split.playable.at(0)->value, 3);
  expectCounts(up.gaps[0].before, {6, 6, 0, 0, 0}, "values 0-2 before the 3");
  expectCounts(up.gaps[0].after, {16, 14, 0, 0, 2}, "values 3-10 from the 3");
  // The before count of a later card runs from the beginning of the range, not from the previous
  // card. Values 0 to 6 are 14 cards, of which the held 3 is one, so 13 are unseen.
  expectCounts(up.gaps[1].before, {14, 13, 0, 0, 1}, "values 0-6 before the 7");
  ASSERT_EQ(down.split.playable.count, 2);
  EXPECT_EQ(down.split.playable.at(0)->value, 7);
  expectCounts(down.gaps[0].before, {6, 6, 0, 0, 0}, "values 10-8 before the 7");
  expectCounts(down.gaps[1].before, {14, 13, 0, 0, 1}, "values 10-4 before the 3");
  EXPECT_TRUE(up.gaps[0].valid);
  // The values 3 and 7 mirror each other around 5, so both directions give the same counts and the
  // same spread.
  EXPECT_FLOAT_EQ(up.spread, -13.0f / 22.0f);
  EXPECT_FLOAT_EQ(down.spread, -13.0f / 22.0f);

  // The uncommitted line counts as the continuation for either direction.
  EXPECT_EQ(findContinuation(record, RowAscending), record.options[0]);
  EXPECT_EQ(findContinuation(record, RowDescending), record.options[0]);
  Card& three = table.card(0, Red, 3);
  Card& seven = table.card(0, Red, 7);
  EXPECT_EQ(nextStartOption(record, &three, nullptr), record.options[1]);
  // The third argument is the option to search after. The descending line also covers the 3 but
  // begins with the 7, so the search finds nothing more: a card matches by the value a line starts
  // with, not by lying in its range.
  EXPECT_EQ(nextStartOption(record, &three, record.options[1]), nullptr);
  EXPECT_EQ(nextStartOption(record, &seven, nullptr), record.options[2]);
}

// The continuation counts from the top card 5, so values 5 to 10 make 12 cards. Laid are the own 5
// and the opponent's 6, discarded is the 9, own is the 8, and 8 stay unseen. The 2 in the row and
// the dead 4 lie outside the range. The line from the 8 covers 6 cards, 4 of them unseen.
TEST_F(RedLine, AnAscendingRowContinuesAndStartsFromItsFirstPlayableCard) {
  table.placePiece(Planner, 0, Red, 2);
  table.toRow(Planner, 0, Red, 2);
  table.toRow(Planner, 0, Red, 5);
  table.toHand(Planner, 0, Red, 4);  // below the row: dead
  table.toHand(Planner, 0, Red, 8);
  table.toDiscard(1, Red, 9);
  // A card in the opponent's hand is counted as unseen, just like one in the draw pile.
  table.toHand(Opponent, 0, Red, 10);  // unseen
  table.toRow(Opponent, 1, Red, 6);    // laid
  build();
  EXPECT_EQ(record.position, 2);
  EXPECT_EQ(record.rowDirection, RowAscending);
  expectOptions(record,
                {{RowAscending, LineContinuesRow, {12, 8, 2, 1, 1}},
                 {RowAscending, LineStartsWithCard, {6, 4, 0, 1, 1}}},
                "ascending row");
  const DirectionCards& up = record.directions[RowAscending];
  ASSERT_EQ(up.split.playable.count, 1);
  EXPECT_EQ(up.split.dead.count, 1);
  expectCounts(up.gaps[0].before, {6, 4, 2, 0, 0}, "values 5-7 before the 8");
  EXPECT_EQ(up.spread, -1.0f);
  EXPECT_EQ(record.directions[RowDescending].split.playable.count, 0);

  EXPECT_EQ(findContinuation(record, RowAscending), record.options[0]);
  EXPECT_EQ(findContinuation(record, RowDescending), nullptr);
  EXPECT_EQ(bestHeldOption(record), record.options[0]);  // first of equal own counts
  EXPECT_EQ(nextStartOption(record, &table.card(0, Red, 8), nullptr), record.options[1]);
  EXPECT_EQ(nextStartOption(record, &table.card(0, Red, 4), nullptr), nullptr);
}

// A single 5 leaves both directions possible, and both ranges include the 5 itself: 5 to 10 and 5
// to 0 are 12 cards each. The continuations come first, then the starts, ascending before
// descending within each pair.
TEST_F(RedLine, AnOpenRowWithCardsOnBothSidesOffersFourLines) {
  table.placePiece(Planner, 0, Red, 0);
  table.toRow(Planner, 0, Red, 5);
  table.toHand(Planner, 0, Red, 3);
  table.toHand(Planner, 0, Red, 8);
  table.toHand(Planner, 1, Red, 8);
  build();
  EXPECT_EQ(record.rowDirection, RowOpen);
  expectOptions(record,
                {{RowAscending, LineContinuesRow, {12, 9, 1, 0, 2}},
                 {RowDescending, LineContinuesRow, {12, 10, 1, 0, 1}},
                 {RowAscending, LineStartsWithCard, {6, 4, 0, 0, 2}},
                 {RowDescending, LineStartsWithCard, {8, 7, 0, 0, 1}}},
                "open row");
  // Options 0 and 2 both hold the two eights, so the earlier one is returned.
  EXPECT_EQ(bestHeldOption(record), record.options[0]);
  // Both eights start the ascending line.
  Card& eight0 = table.card(0, Red, 8);
  Card& eight1 = table.card(1, Red, 8);
  EXPECT_EQ(nextStartOption(record, &eight0, nullptr), record.options[2]);
  EXPECT_EQ(nextStartOption(record, &eight1, nullptr), record.options[2]);
  EXPECT_EQ(nextStartOption(record, &table.card(0, Red, 3), nullptr), record.options[3]);
}

// An option is left out when the cards in its range are all laid. After 9 and 10 the ascending
// range is just the two tens: with both laid the line is gone, but with one of them discarded it
// stays, even though no unseen card is left.
TEST_F(RedLine, RowsWithoutPlayableCards) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> row;  // (deck, value) in laying order
    std::vector<std::pair<int, int>> opponentRow;
    std::vector<std::pair<int, int>> discards;
    std::vector<OptionRow> expected;
  };
  const Case cases[] = {
      {"two equal cards keep the row open: both continuations",
       {{0, 5}, {1, 5}},
       {},
       {},
       {{RowAscending, LineContinuesRow, {12, 10, 2, 0, 0}},
        {RowDescending, LineContinuesRow, {12, 10, 2, 0, 0}}}},
      {"a single 10 is descending",
       {{0, 10}},
       {},
       {},
       {{RowDescending, LineContinuesRow, {22, 21, 1, 0, 0}}}},
      {"every card left is laid: no option", {{0, 9}, {0, 10}}, {{1, 9}, {1, 10}}, {}, {}},
      {"a discarded card keeps the line",
       {{0, 9}, {0, 10}},
       {{1, 9}},
       {{1, 10}},
       {{RowAscending, LineContinuesRow, {2, 0, 1, 1, 0}}}},
  };
  for (const Case& c : cases) {
    // A new table for each case, because cards and pieces placed on the fixture's table would
    // carry over into the next one.
    PlanningTable fresh(2);
    fresh.placePiece(Planner, 0, Red, 3);
    for (const auto& [deck, value] : c.row) fresh.toRow(Planner, deck, Red, value);
    for (const auto& [deck, value] : c.opponentRow) fresh.toRow(Opponent, deck, Red, value);
    for (const auto& [deck, value] : c.discards) fresh.toDiscard(deck, Red, value);
    ColorInfo context;
    context.init(&fresh.match, &fresh.seat(Planner));
    ColorLineRecord line;
    buildDirectionCards(line, context, Red);
    buildLineOptions(line, context);
    expectOptions(line, c.expected, c.what);
    // Without options the lookups return null, so their callers have to check the result.
    if (c.expected.empty()) {
      EXPECT_EQ(bestHeldOption(line), nullptr) << c.what;
      EXPECT_EQ(findContinuation(line, RowAscending), nullptr) << c.what;
    }
  }
}

// The 3 moves from the hand to the row between two builds. The options then follow the row
// although info is not initialised again, so the builders read the cards anew on each run.
// Ascending from 3 gives 16 cards, descending from 3 gives 8, each with the 3 laid.
TEST_F(RedLine, RebuildingReplacesTheOldOptions) {
  table.toHand(Planner, 0, Red, 3);
  build();
  ASSERT_EQ(record.options.count, 3);
  table.placePiece(Planner, 0, Red, 0);
  table.toRow(Planner, 0, Red, 3);
  buildDirectionCards(record, info, Red);
  buildLineOptions(record, info);
  // A row of a single 3 is still open.
  expectOptions(record,
                {{RowAscending, LineContinuesRow, {16, 15, 1, 0, 0}},
                 {RowDescending, LineContinuesRow, {8, 7, 1, 0, 0}}},
                "open row of one 3");
  // The hand is empty now, so the gap left by the first build must be gone as well.
  EXPECT_EQ(record.directions[RowAscending].gaps.count, 0);
}

// Slot 4 is the double piece. On the board it marks the colour it stands on. Off the board it
// marks a colour only when the other four pieces are placed, because then just one colour is left
// for it: with 0, 1, 3 and 4 taken, that is 2. With more than one piece still to place, no colour
// is marked.
TEST(LineRecords, DoubleMark) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> pieces;  // (slot, colour) on position 1
    bool marked[ClassicColors];
  };
  const Case cases[] = {
      {"the double piece stands on red", {{4, Red}, {0, 0}}, {false, false, true, false, false}},
      {"the double piece is the last one off the board",
       {{0, 0}, {1, 1}, {2, 3}, {3, 4}},
       {false, false, true, false, false}},
      {"other pieces are off the board too", {{0, 0}, {1, 1}}, {false, false, false, false, false}},
      {"no piece placed", {}, {false, false, false, false, false}},
  };
  for (const Case& c : cases) {
    PlanningTable table(2);
    for (const auto& [slot, colour] : c.pieces) table.placePiece(Planner, slot, colour, 1);
    ColorInfo context;
    context.init(&table.match, &table.seat(Planner));
    for (int colour = 0; colour < ClassicColors; ++colour) {
      ColorLineRecord line;
      buildDirectionCards(line, context, colour);
      EXPECT_EQ(line.doubleMark, c.marked[colour]) << c.what << ", colour " << colour;
    }
  }
}

TEST(LineRecords, ExpectedCardsAskTheQuantileOfTheUnseenPopulation) {
  // The draw pile holds 110 cards minus those taken out below; every
  // opponent holds 8 and keeps trunc(share x opponents + 0.5) wanted cards.
  struct Case {
    const char* what;
    int seats;
    float share;
    int heldBack;
  };
  const Case cases[] = {
      {"Normal, two seats", 2, NormalHeldBackShare, 2},  {"Normal, three seats", 3, NormalHeldBackShare, 3},
      {"Normal, four seats", 4, NormalHeldBackShare, 5}, {"Hard, two seats", 2, HardHeldBackShare, 1},
      {"Hard, four seats", 4, HardHeldBackShare, 4},
  };
  for (const Case& c : cases) {
    PlanningTable table(c.seats);
    table.toHand(Planner, 0, Red, 6);
    table.toHand(Opponent, 1, Red, 6);
    ColorInfo context;
    context.init(&table.match, &table.seat(Planner));
    LineOption option;
    option.state = LineStartsWithCard;
    option.counts = CardCounts{10, 9, 0, 0, 1};
    // Two sixes leave the draw pile, so 110 - 2 = 108 cards remain, and each opponent counts as 8
    // cards however many it really holds. Two seats give 116, four seats give 132.
    const int population = 108 + 8 * (c.seats - 1);
    for (float threshold : {0.38f, 0.5f, 0.75f}) {
      // A new table for each threshold, so the entry count starts at 0 and shows just the one
      // question asked by expectedCards.
      OddsTable odds(OddsKeyForm::Normal);
      const int cards = expectedCards(context, odds, option, threshold, 6, c.share);
      // The memo shows the question asked: asking it again adds nothing.
      ASSERT_EQ(odds.quantileEntries(), 1u) << c.what;
      // The wanted cards are the 9 unseen less those held back, so 9 - 2 = 7 for Normal at two
      // seats, with 6 draws. The 1 added to the quantile equals the option's own count. The entry
      // count below must stay at 1; a different population, wanted count, draw count or threshold
      // would add a second entry.
      EXPECT_EQ(odds.quantile(population, 9 - c.heldBack, 6, threshold) + 1, cards)
          << c.what << ", t " << threshold;
      EXPECT_EQ(odds.quantileEntries(), 1u) << c.what << ", t " << threshold;
    }
  }
}

TEST_F(RedLine, BestLineSkipsUnsetOptionsAndKeepsTheFirstOfEqualOnes) {
  table.placePiece(Planner, 0, Red, 0);
  table.toRow(Planner, 0, Red, 5);
  table.toHand(Planner, 0, Red, 3);
  table.toHand(Planner, 0, Red, 8);
  table.toHand(Planner, 1, Red, 8);
  build();
  OddsTable odds(OddsKeyForm::Normal);
  // Starting at -1 lets an option with 0 expected cards win, and the strict comparison below keeps
  // the first of equal ones, the same rule bestLine is held to.
  int best = -1;
  int bestIndex = -1;
  for (int i = 0; i < record.options.count; ++i) {
    const int cards = expectedCards(info, odds, *record.options[i], 0.58f, 5);
    if (cards > best) {
      best = cards;
      bestIndex = i;
    }
  }
  ASSERT_GE(bestIndex, 0);
  EXPECT_EQ(bestLine(record, info, odds, 0.58f, 5), record.options[bestIndex]);

  // An option still unset never wins, however many cards it holds.
  record.addOption(RowAscending, LineUnset, CardCounts{20, 20, 0, 0, 20});
  EXPECT_EQ(bestLine(record, info, odds, 0.58f, 5), record.options[bestIndex]);

  // Two equal options: the first stays.
  ColorLineRecord twins;
  twins.steps = &info.steps[Red];
  // The options are kept as pointers, so first still names the same option after the second one is
  // added. The counts are equal and only the direction differs, so the order of adding decides.
  LineOption* first = twins.addOption(RowAscending, LineContinuesRow, {6, 5, 0, 0, 1});
  twins.addOption(RowDescending, LineContinuesRow, {6, 5, 0, 0, 1});
  EXPECT_EQ(bestLine(twins, info, odds, 0.58f, 5), first);
  EXPECT_EQ(bestHeldOption(twins), first);

  ColorLineRecord none;
  EXPECT_EQ(bestLine(none, info, odds, 0.58f, 5), nullptr);
}

}  // namespace
}  // namespace xq::druvan
