// The planning context and the line records of the computer players.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "logic/ai/GrowArray.h"
#include "logic/ai/LineRecords.h"
#include "logic/ai/PlanningContext.h"
#include "logic/rules/Card.h"
#include "logic/rules/CardStack.h"
#include "logic/rules/Scoring.h"
#include "tests/logic/ai/test_planning_fixture.h"

namespace xq::druvan {
namespace {

// Checks the arithmetic that planning for a computer player rests on, from plain numbers up to a
// whole match. Table-driven cases first pin the pure functions: turns left, rounds until the
// opponents fill the end zone, score standing and the value ranges of a line. Later tests fill a
// PlanningTable with pieces and tiles and then call ColorInfo::init, refreshTurnEstimate or
// computeStanding, which derive the same kind of figures from the match. Pieces and tiles have to
// be in place before such a call, because the results are computed when it runs and do not follow
// later changes by themselves.
TEST(GrowArray, GrowsByNZeroedAndFreesAtZero) {
  struct Pair {
    std::int32_t a, b;
  };
  GrowArray<Pair> array;
  Pair* first = growArray(array, 3);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(array.count, 3);
  first[2] = Pair{7, 8};
  // This growth may move the storage, so first must not be used from here on; the old element is
  // read through array[2] instead.
  Pair* more = growArray(array, 2);
  ASSERT_NE(more, nullptr);
  EXPECT_EQ(more, array.data + 3);
  EXPECT_EQ(array[2].a, 7);  // kept across the reallocation
  EXPECT_EQ(more[0].a, 0);
  EXPECT_EQ(more[1].b, 0);
  // A negative n shrinks the array. Here 5 - 5 leaves no elements, which frees the storage, so the
  // null result does not mean a failed allocation.
  EXPECT_EQ(growArray(array, -5), nullptr);
  EXPECT_EQ(array.count, 0);
  EXPECT_EQ(array.data, nullptr);
}

// The result is the drawable cards divided by the seats, rounded up, minus one, and not below 0.
// Drawable means the draw pile less the cards kept out: 40 - 30 = 10 cards for two seats give 5 -
// 1 = 4, and 78 cards for four seats give 20 - 1 = 19.
TEST(TurnEstimate, TurnsLeftFromTheDrawableCards) {
  struct Case {
    const char* what;
    int drawPile, keptOut, seats, expected;
  };
  const Case cases[] = {
      {"9 cards, 4 seats", 9, 0, 4, 2},
      {"no card left", 0, 0, 4, 0},
      {"one card, one seat", 1, 0, 1, 0},
      {"even share", 8, 0, 2, 3},
      {"two seats keep 30 out", 40, 30, 2, 4},
      {"fewer cards than kept out", 25, 30, 2, 0},
      {"start of a four-seat game", 78, 0, 4, 19},
  };
  for (const Case& c : cases)
    EXPECT_EQ(estimateTurnsLeft(c.drawPile, c.keptOut, c.seats), c.expected) << c.what;
}

// An end-zone race with every opponent's pieces at the given positions.
EndZoneRace race(std::initializer_list<std::array<int, ClassicColors>> opponents) {
  // The opponents field starts at 0 and doubles as the index of the next row to fill. Positions
  // are stored by colour, with -1 for a piece that is off the board.
  EndZoneRace r;
  for (const auto& positions : opponents) {
    for (int c = 0; c < ClassicColors; ++c)
      r.positions[r.opponents][c] = positions[static_cast<std::size_t>(c)];
    ++r.opponents;
  }
  return r;
}

// The result is the zero-based round in which the fifth opposing piece enters the end zone, capped
// at the turns left. Each opponent makes one move per round if it can, and all of them fill the
// same five slots. With {5, 5, -1, -1, -1} and {5, 5, 5, -1, -1}, two pieces enter in round 0, two
// in round 1 and the fifth in round 2.
TEST(TurnEstimate, RoundsUntilTheOpponentsFillTheEndZone) {
  EndZoneRace clovers = race({{-1, -1, -1, -1, -1}});
  for (int c = 0; c < ClassicColors; ++c) clovers.clover[c][1] = true;
  EndZoneRace cloverChain = race({{-1, -1, -1, -1, -1}});
  // Only colour 0 gets the chain, so one piece needs a single move and the other four still need 7
  // each. Move 1 + 28 = 29 fills the zone, which is round 28.
  for (int p = 0; p < EndZoneFirstStep; ++p) cloverChain.clover[0][p] = true;
  struct Case {
    const char* what;
    EndZoneRace race;
    int turnsLeft, expected;
  };
  const Case cases[] = {
      {"no turns left", race({{5, 5, 5, 5, 5}}), 0, 0},
      // 5 pieces of 7 steps each: the 35th move fills it, 34 whole rounds.
      {"one opponent from the start", race({{-1, -1, -1, -1, -1}}), 100, 34},
      {"never within the turns", race({{-1, -1, -1, -1, -1}}), 10, 10},
      // A clover on position 1 saves one step per piece.
      {"clovers on position 1", clovers, 100, 29},
      // A chain of clovers carries the first piece from 0 straight to 6.
      {"clover chain", cloverChain, 100, 28},
      // The second opponent's piece on 5 fills the last slot in round 0.
      {"last slot in the first round", race({{6, 6, 6, 6, -1}, {5, -1, -1, -1, -1}}), 10, 0},
      {"two opponents share the moves", race({{5, 5, -1, -1, -1}, {5, 5, 5, -1, -1}}), 10, 2},
      // With five already in, one more is needed.
      {"already full", race({{6, 6, 6, 6, 6}, {4, -1, -1, -1, -1}}), 10, 1},
      {"nobody can move", race({{6, 6, 6, 6, 6}}), 10, 10},
  };
  for (const Case& c : cases) EXPECT_EQ(roundsUntilEndZoneFull(c.race, c.turnsLeft), c.expected) << c.what;
}

// The smallest lead is the own score minus the best other score, or 1000 without others. Pressure
// depends on the target 90 / seats in integer division: below it, pressure is the own score minus
// the target, otherwise it equals the smallest lead. It is not the smaller of the two: 21 points
// at four seats give -1 although the lead is -9.
TEST(ScoreStanding, LeadAndPressureFromTheScores) {
  struct Case {
    const char* what;
    int own;
    std::vector<int> others;
    int seats;
    ScoreStanding expected;
  };
  const Case cases[] = {
      {"alone at the table", 95, {}, 1, {95, 1000, 1000}},
      {"alone, below 90", 40, {}, 1, {40, 1000, -50}},
      {"behind and below 90 / 3", 20, {25, 10}, 3, {20, -5, -10}},
      {"ahead and above 90 / 2", 50, {25}, 2, {50, 25, 25}},
      {"90 / 4 is 22", 22, {30, 20, 21}, 4, {22, -8, -8}},
      {"just below 90 / 4", 21, {30, 20, 21}, 4, {21, -9, -1}},
  };
  for (const Case& c : cases) {
    const ScoreStanding s =
        standingFromScores(c.own, c.others.data(), static_cast<int>(c.others.size()), c.seats);
    EXPECT_EQ(s.ownScore, c.expected.ownScore) << c.what;
    EXPECT_EQ(s.smallestLead, c.expected.smallestLead) << c.what;
    EXPECT_EQ(s.pressure, c.expected.pressure) << c.what;
  }
}

// A range is half open: start is included, end is not, and step gives the direction. A bound card
// is excluded too, so ascending from 4 to a bound of 7 covers 4, 5 and 6. A bound on the wrong
// side of the start makes the range empty by setting end to start, so a loop over it ends at once.
TEST(LineRecords, ValueRanges) {
  Card bound;
  bound.value = 7;
  Card low;
  low.value = 2;
  struct Case {
    const char* what;
    ValueRange actual;
    int start, end, step;
  };
  const Case cases[] = {
      {"ascending, no start", valueRange(RowAscending, NoValue, nullptr), 0, 11, 1},
      {"descending, no start", valueRange(RowDescending, NoValue, nullptr), 10, -1, -1},
      {"uncommitted runs ascending", valueRange(DirectionUncommitted, NoValue, nullptr), 0, 11, 1},
      {"ascending from 4", valueRange(RowAscending, 4, nullptr), 4, 11, 1},
      {"descending from 4", valueRange(RowDescending, 4, nullptr), 4, -1, -1},
      {"ascending 4 up to the bound", valueRange(RowAscending, 4, &bound), 4, 7, 1},
      {"ascending bound below the start", valueRange(RowAscending, 4, &low), 4, 4, 1},
      {"descending 9 down to the bound", valueRange(RowDescending, 9, &bound), 9, 7, -1},
      {"descending bound above the start", valueRange(RowDescending, 4, &bound), 4, 4, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.actual.start, c.start) << c.what;
    EXPECT_EQ(c.actual.end, c.end) << c.what;
    EXPECT_EQ(c.actual.step, c.step) << c.what;
  }
}

// A card equal to the top of the row may still be laid, in line with the 5 on 5 case. When the row
// refuses the card, start and end both take the card's value, which is what empty() reports.
TEST(LineRecords, RangeAfterRowIsEmptyWhenTheRowDoesNotAllowTheCard) {
  Card five, three, eight;
  five.value = 5;
  three.value = 3;
  eight.value = 8;
  CardStack empty(true);
  CardStack row(true);
  row.push(&five);
  struct Case {
    const char* what;
    // Held by reference, so the two stacks above must outlive the table of cases.
    const CardStack& row;
    const Card* card;
    int direction;
    bool empty;
    int start, end;
  };
  const Case cases[] = {
      {"empty row, ascending", empty, &three, RowAscending, false, 3, 11},
      {"empty row, descending", empty, &eight, RowDescending, false, 8, -1},
      {"ascending above the top", row, &eight, RowAscending, false, 8, 11},
      {"ascending on the top value", row, &five, RowAscending, false, 5, 11},
      {"ascending below the top", row, &three, RowAscending, true, 3, 3},
      {"descending below the top", row, &three, RowDescending, false, 3, -1},
      {"descending above the top", row, &eight, RowDescending, true, 8, 8},
  };
  for (const Case& c : cases) {
    const ValueRange r = rangeAfterRow(c.row, c.card, c.direction);
    EXPECT_EQ(r.empty(), c.empty) << c.what;
    EXPECT_EQ(r.start, c.start) << c.what;
    EXPECT_EQ(r.end, c.end) << c.what;
  }
}

TEST(LineRecords, RowDirectionMapping) {
  // The raw value 2 maps to -1, the same result as for the raw value -1.
  const int raw[] = {-1, 0, 1, 2};
  const int mapped[] = {-1, 0, 1, -1};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(mappedRowDirection(raw[i]), mapped[i]) << raw[i];
}

using testing::PlanningTable;

// Colour 0 carries a clover on 1, point tiles of kinds 1, 3 and 2 on 2, 4 and
// 6 and a clover on 8; colour 1 has no tile.
class StepTables : public ::testing::Test {
 protected:
  // The tiles go down before init, because init fills the step tables from what lies on the path
  // at that moment.
  StepTables() : table(2) {
    table.placeTile(0, 1, BonusClover);
    table.placeTile(0, 2, BonusPoints1);
    table.placeTile(0, 4, BonusPoints3);
    table.placeTile(0, 6, BonusPoints2);
    table.placeTile(0, 8, BonusClover);
    table.placeTile(0, 3, BonusWishStone);  // neither points nor clover
    info.init(&table.match, &table.seat(0));
  }
  // Declared before info, so it is destroyed after it; info keeps using the match and seat given
  // to init, as refreshPositions shows by taking no arguments.
  PlanningTable table;
  ColorInfo info;
};

// A move counts the tiles after from up to and including to. Going from 1 to 2 therefore skips the
// clover on 1 and takes only the tile on 2. The tile value is not the number in the kind's name:
// BonusPoints1 adds 3, BonusPoints2 adds 2 and BonusPoints3 adds 1. The wish stone on 3 adds
// nothing.
TEST_F(StepTables, MovesHoldThePointsTilesAndCloversOfTheirSteps) {
  struct Case {
    const char* what;
    int colour, from, to;
    int points, tiles, clovers;
  };
  const Case cases[] = {
      {"the whole path", 0, -1, 8, 10, 3 + 1 + 2, 2},
      {"from 0 over the clover and the 1-tile", 0, 0, 3, 5, 3, 1},
      {"onto the 1-tile", 0, 1, 2, 1, 3, 0},
      {"onto the 2-tile in the end zone", 0, 5, 6, 3, 2, 0},
      {"onto the last clover", 0, 7, 8, 3, 0, 1},
      {"a new piece onto 0 loses nothing", 0, -1, 0, -4, 0, 0},
      {"a path without tiles", 1, -1, 8, 10, 0, 0},
  };
  for (const Case& c : cases) {
    const StepMove* move = info.steps[c.colour].move(c.from, c.to);
    ASSERT_NE(move, nullptr) << c.what;
    EXPECT_EQ(move->from, c.from) << c.what;
    EXPECT_EQ(move->to, c.to) << c.what;
    EXPECT_EQ(move->pointChange, c.points) << c.what;
    EXPECT_EQ(move->tileValue, c.tiles) << c.what;
    EXPECT_EQ(move->cloversPassed, c.clovers) << c.what;
    EXPECT_EQ(move->spare, 0) << c.what;
  }
}

TEST_F(StepTables, EveryMoveIsTheSumOfItsParts) {
  for (int colour = 0; colour < ClassicColors; ++colour) {
    const StepTable& steps = info.steps[colour];
    EXPECT_EQ(steps.colour, colour);
    // Slot s holds the moves that start at s - 1. From -1 there are nine targets, 0 to 8, and each
    // later start has one fewer.
    for (int slot = 0; slot < StepTable::SlotCount; ++slot)
      EXPECT_EQ(steps.slots[slot].count, 9 - slot) << "colour " << colour;
    for (int from = -1; from <= PathLastStep; ++from) {
      for (int to = from + 1; to <= PathLastStep; ++to) {
        const StepMove* whole = steps.move(from, to);
        ASSERT_NE(whole, nullptr);
        EXPECT_EQ(whole->pointChange, pathPoints(to) - pathPoints(from));
        // Splitting at any step between must give the same sums. This fails if the tile on mid is
        // counted in both halves or in neither.
        for (int mid = from + 1; mid < to; ++mid) {
          const StepMove* a = steps.move(from, mid);
          const StepMove* b = steps.move(mid, to);
          EXPECT_EQ(whole->pointChange, a->pointChange + b->pointChange);
          EXPECT_EQ(whole->tileValue, a->tileValue + b->tileValue);
          EXPECT_EQ(whole->cloversPassed, a->cloversPassed + b->cloversPassed);
        }
      }
    }
  }
}

TEST_F(StepTables, MovesOutsideTheTableAreNull) {
  const StepTable& steps = info.steps[0];
  // The pairs cover a start on the last step, a backward move, a move of no steps, a start below
  // -1 and targets beyond 8.
  const int outside[][2] = {{8, 8}, {3, 2}, {4, 4}, {-2, 0}, {0, 9}, {9, 10}};
  for (const auto& m : outside) EXPECT_EQ(steps.move(m[0], m[1]), nullptr) << m[0] << " -> " << m[1];
}

TEST_F(StepTables, InitAgainRebuildsTheTablesAndPositionsFollowThePieces) {
  table.placePiece(0, 0, 2, 4);
  table.placePiece(0, 4, 0, 7);
  info.init(&table.match, &table.seat(0));
  // Still 9 after the second init, so the old moves are replaced and not appended to.
  EXPECT_EQ(info.steps[3].slots[0].count, 9);
  // The first five entries are indexed by colour, not by piece slot: piece slot 4 stands on colour
  // 0 at 7, so 7 comes first.
  EXPECT_EQ((PositionTuple{7, -1, 4, -1, -1, 0}), info.positions);
  table.placePiece(0, 1, 4, 0);
  info.refreshPositions();
  EXPECT_EQ((PositionTuple{7, -1, 4, -1, 0, 0}), info.positions);
}

TEST(TurnEstimate, RefreshReadsTheDrawPileAndOnlyTheOpponentsPieces) {
  PlanningTable table(3);
  // 110 cards for 3 seats: ceil(110 / 3) - 1 = 36 turns.
  // The planning seat 1 already has five pieces in the end zone; they do
  // not count. Seat 2 puts its piece from 5 into the zone in round 0, seat 0
  // its four pieces from 5 in rounds 0 to 3.
  for (int c = 0; c < ClassicColors; ++c) table.placePiece(1, c, c, 6);
  for (int c = 0; c < 4; ++c) table.placePiece(0, c, c, 5);
  table.placePiece(2, 0, 4, 5);
  TurnEstimate estimate;
  // Of the values set here, only turnsLeftAtStart survives the refresh; the spare entries go back
  // to 0 and the scale to 1.
  estimate.turnsLeftAtStart = 40;
  estimate.spare[0] = 3;
  estimate.scale = 0.5f;
  refreshTurnEstimate(&table.seat(1), estimate, &table.match);
  EXPECT_EQ(estimate.turnsLeftAtStart, 40);
  EXPECT_EQ(estimate.turnsLeftNow, 36);
  EXPECT_EQ(estimate.roundsUntilFull, 3);
  EXPECT_EQ(estimate.spare[0], 0);
  EXPECT_EQ(estimate.spare[1], 0);
  EXPECT_EQ(estimate.scale, 1.0f);

  table.match.drawPile.keptOut = 104;  // 6 drawable: one turn left
  refreshTurnEstimate(&table.seat(1), estimate, &table.match);
  EXPECT_EQ(estimate.turnsLeftNow, 1);
  // The pieces would still need until round 3, but the count is capped at the one turn left.
  EXPECT_EQ(estimate.roundsUntilFull, 1);
  EXPECT_EQ(estimateTurnsLeft(&table.match), 1);
}

// The chained piece takes one move and the four new ones 28, so the 29th move fills the zone in
// round 28.
TEST(TurnEstimate, CloversOnTheBoardSpeedTheOpponentsUp) {
  PlanningTable table(2);
  // The opponent's piece on 3 of colour 0 moves to 4 and on over the
  // clovers on 4 and 5 into the end zone; then four new pieces of 7 steps.
  table.placeTile(0, 4, BonusClover);
  table.placeTile(0, 5, BonusClover);
  table.placePiece(1, 0, 0, 3);
  TurnEstimate estimate;
  refreshTurnEstimate(&table.seat(0), estimate, &table.match);
  EXPECT_EQ(estimate.roundsUntilFull, 28);
}

// The seats end at 10 - 4 = 6, 12 - 4 = 8 and -4. Seat 1 therefore leads the best other seat by 2,
// and being below 90 / 3 = 30 it gets a pressure of 8 - 30.
TEST(ScoreStanding, ComputedFromEachSeatsBonusAndPieceScores) {
  PlanningTable table(3);
  // Every seat starts at -4 for holding no wish stone.
  table.placePiece(0, 0, 0, 8);  // 10
  table.placePiece(1, 4, 1, 6);  // double piece: 12
  ScoreStanding standing;
  computeStanding(standing, &table.match, &table.seat(1));
  EXPECT_EQ(standing.ownScore, 8);
  EXPECT_EQ(standing.smallestLead, 2);
  EXPECT_EQ(standing.pressure, 8 - 30);

  PlanningTable alone(1);
  computeStanding(standing, &alone.match, &alone.seat(0));
  EXPECT_EQ(standing.ownScore, -4);
  EXPECT_EQ(standing.smallestLead, 1000);
  EXPECT_EQ(standing.pressure, -4 - 90);
}

}  // namespace
}  // namespace xq::druvan
