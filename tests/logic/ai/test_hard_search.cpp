// The Hard plan search on small hand-filled tables: its step lookups and
// queries, the held-cards and end-zone guard modes, the point tile on
// position 6, the discard risk, the lone candidate the personality refuses
// and the safer discard that replaces a risky one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/ai/HardPersonality.h"
#include "logic/ai/HardPlanSearch.h"
#include "logic/ai/OddsTable.h"
#include "logic/rules/Card.h"
#include "logic/rules/Match.h"
#include "logic/rules/Player.h"
#include "tests/logic/ai/ai_test_fixture.h"

namespace xq::druvan {
namespace {

using testing::PlanningTable;

using testing::Opponent;
using testing::Planner;
using testing::text;
using testing::tuple;

// A table whose every card not placed lies on a discard pile, so that each
// line counts only on the cards in hand, with the planner's context, turn
// estimate and standing.
class HardTable {
 public:
  explicit HardTable(int seats = 2) : table(seats) {
    estimate.turnsLeftAtStart = 20;
    estimate.turnsLeftNow = 10;
  }

  void discardTheRest() { testing::discardDrawPile(table); }
  void bind() {
    info.init(&table.match, &table.seat(Planner));
    info.turnEstimate = &estimate;
    info.standing = &standing;
  }
  void run(HardPlanSearch& search, const HardPlanSettings& settings) {
    discardTheRest();
    bind();
    search.reset(true);
    search.run(&info, settings);
  }
  // The opponent's pieces fill this many end-zone slots.
  void fillEndZone(int pieces) {
    const int zone[4][2] = {{1, 6}, {2, 7}, {3, 8}, {4, 6}};
    for (int i = 0; i < pieces; ++i) table.placePiece(Opponent, i, zone[i][0], zone[i][1]);
  }

  PlanningTable table;
  HardTurnEstimate estimate;
  ScoreStanding standing;
  HardColorInfo info;
  OddsTable odds{OddsKeyForm::Hard};
  AI_v9::Personality personality;
};

HardPlanSettings heldOnly(int horizon) {
  HardPlanSettings s;
  s.horizon = horizon;
  s.turnsLeft = 10;
  s.heldCardsOnly = true;
  return s;
}

TEST(HardQueries, StepMovesBetweenPositions) {
  PlanningTable table(2);
  table.placeTile(0, 2, BonusClover);
  ColorInfo info;
  info.init(&table.match, &table.seat(Planner));
  struct Case {
    const char* what;
    int from, to;
    bool found;
    int moveFrom, moveTo, overflow;
    bool downward;
  };
  const Case cases[] = {
      {"a target beyond 8 is cut there", 5, 9, true, 5, 8, 1, false},
      {"a target below the start runs backwards", 6, 5, true, 5, 6, 0, true},
      {"from off the board", -1, 3, true, -1, 3, 0, false},
      {"equal positions", 4, 4, false, 0, 0, 0, false},
      {"both beyond 8", 9, 12, false, 0, 0, 4, false},
      {"below off the board", -3, -2, false, 0, 0, 0, true},
  };
  for (const Case& c : cases) {
    int overflow = -9;
    bool downward = !c.downward;
    const StepMove* move = stepMoveBetween(c.from, c.to, info.steps[0], &overflow, &downward);
    ASSERT_EQ(move != nullptr, c.found) << c.what;
    EXPECT_EQ(overflow, c.overflow) << c.what;
    if (!c.found) continue;
    EXPECT_EQ(move->from, c.moveFrom) << c.what;
    EXPECT_EQ(move->to, c.moveTo) << c.what;
    EXPECT_EQ(downward, c.downward) << c.what;
  }
  EXPECT_EQ(stepMoveBetween(-1, 3, info.steps[0], nullptr, nullptr)->cloversPassed, 1);
}

TEST(HardQueries, FindOptionTakesTheGivenStateOrBoth) {
  ColorLineRecord record;
  CardCounts counts;
  LineOption* openUp = record.addOption(RowAscending, LineContinuesRow, counts);
  LineOption* startDown = record.addOption(RowDescending, LineStartsWithCard, counts);
  LineOption* uncommitted = record.addOption(DirectionUncommitted, LineStartsWithCard, counts);
  record.addOption(RowDescending, LineUnset, counts);
  struct Case {
    int direction, state;
    const LineOption* expected;
  };
  const Case cases[] = {
      {RowAscending, LineContinuesRow, openUp},   {RowAscending, LineStartsWithCard, uncommitted},
      {RowAscending, AnyLineState, openUp},       {RowDescending, AnyLineState, startDown},
      {RowDescending, LineContinuesRow, nullptr}, {RowDescending, LineStartsWithCard, startDown},
  };
  for (const Case& c : cases)
    EXPECT_EQ(findOption(record, c.direction, c.state), c.expected)
        << "direction " << c.direction << " state " << c.state;
}

TEST(HardQueries, EndGameStatusOfAPieceOnPositionFive) {
  // The step from 5 to 6 is worth 3 path points.
  struct Case {
    const char* what;
    int position, lead;
    bool tieMode;
    int status;
  };
  const Case cases[] = {
      {"not on position 5", 4, 10, false, -1},
      {"entering puts the seat ahead", 5, -2, false, 0},
      {"entering leaves it behind", 5, -4, false, 1},
      {"entering draws level", 5, -3, false, 2},
      {"level in tie mode without a lead", 5, -3, true, 0},
  };
  for (const Case& c : cases) {
    PlanningTable table(2);
    table.placePiece(Planner, 0, 2, c.position);
    ColorInfo info;
    info.init(&table.match, &table.seat(Planner));
    EXPECT_EQ(endGameStatus(&table.seat(Planner), info.steps[2], 2, c.lead, c.tieMode), c.status) << c.what;
  }
  PlanningTable table(2);
  ColorInfo info;
  info.init(&table.match, &table.seat(Planner));
  EXPECT_EQ(endGameStatus(&table.seat(Planner), info.steps[2], 2, 0, false), -1) << "no piece";
}

TEST(HardQueries, RaceValueOfTheStepIntoTheLastSlot) {
  HardTable t;
  t.table.placePiece(Planner, 0, 0, 5);
  t.table.placePiece(Opponent, 0, 0, 5);
  t.table.placeTile(0, 6, BonusWishStone);
  t.bind();
  HardPlanCandidate play;
  play.card = &t.table.card(0, 0, 7);
  int gain = -7;
  EXPECT_EQ(raceValue(play, t.info, 1, &gain), 0);
  EXPECT_EQ(gain, -7) << "the gain is left as it was";
  // With two slots left the wish stone is contested by the piece beside it.
  EXPECT_GT(raceValue(play, t.info, 2, &gain), 0);
  EXPECT_GT(gain, 0);
}

TEST(HardPlanValue, APointTileOnSixIsWorthNothingWhenItFillsTheLastSlot) {
  HardTable t;
  t.table.placePiece(Planner, 0, 0, 5);
  t.table.placeTile(0, 6, BonusPoints1);  // worth 3
  t.bind();
  HardPlanSearch search(t.odds, t.personality);
  search.context = &t.info;
  const PositionTuple base = tuple(5, -1, -1, -1, -1);
  struct Case {
    const char* what;
    PositionTuple ends;
    int slotsLeft;
    int value;
  };
  // Colour 0 is the likeliest double colour: 2 x path points plus tiles.
  const Case cases[] = {
      {"ends on 6 with the last slot", tuple(6, -1, -1, -1, -1), 1, 2 * 3},
      {"ends on 6 with two slots", tuple(6, -1, -1, -1, -1), 2, 2 * 3 + 3},
      {"passes over 6 to 7", tuple(7, -1, -1, -1, -1), 1, 2 * 4 + 3},
  };
  for (const Case& c : cases) EXPECT_EQ(search.hardPlanValue(c.ends, base, c.slotsLeft), c.value) << c.what;
}

// Colour 0: piece on 3, row 1 3, hand 4 5 6. Colour 1: no piece, hand 6 7 8 9.
TEST(HardSearchModes, HeldCardsOnlyPlansWithTheHandAndListsNoDiscard) {
  HardTable t;
  t.table.placePiece(Planner, 0, 0, 3);
  t.table.toRow(Planner, 0, 0, 1);
  t.table.toRow(Planner, 0, 0, 3);
  for (int v : {4, 5, 6}) t.table.toHand(Planner, 0, 0, v);
  for (int v : {6, 7, 8, 9}) t.table.toHand(Planner, 0, 1, v);
  HardPlanSearch search(t.odds, t.personality);
  t.run(search, heldOnly(8));

  ASSERT_GT(search.candidates().count, 0);
  for (const HardPlanCandidate& c : search.candidates()) {
    EXPECT_FALSE(c.discard);
    EXPECT_EQ(text(c.targets), "(6,3,-1,-1,-1)") << "position plus the best line's hand cards";
  }
  const HardPlanResult& r = search.result;
  ASSERT_TRUE(r.found);
  EXPECT_EQ(r.pointsGap, -r.points);
  EXPECT_EQ(r.slotsLeft, 5);
  EXPECT_EQ(search.coloursWithPiece, 1);
  EXPECT_EQ(search.playableSum, 3 + 4);
  EXPECT_EQ(search.placedPlayableSum, 3);
}

// Two slots are left; the planner stands on 4 (colour 0) and 5 (colour 1).
TEST(HardSearchModes, TheGuardWantsEveryOpenSlotFilled) {
  struct Case {
    const char* what;
    bool colourOneCard;
    bool feasible;
  };
  const Case cases[] = {
      {"only colour 0 reaches the end zone", false, false},
      {"both pieces reach it", true, true},
  };
  for (const Case& c : cases) {
    HardTable t;
    t.fillEndZone(3);
    t.table.placePiece(Planner, 0, 0, 4);
    t.table.placePiece(Planner, 1, 1, 5);
    t.table.toRow(Planner, 0, 0, 2);
    t.table.toRow(Planner, 0, 1, 8);
    for (int v : {5, 6, 7}) t.table.toHand(Planner, 0, 0, v);
    if (c.colourOneCard) t.table.toHand(Planner, 0, 1, 4);
    HardPlanSettings s = heldOnly(8);
    s.mustFillEndZone = true;
    HardPlanSearch search(t.odds, t.personality);
    t.run(search, s);
    EXPECT_EQ(search.result.slotsLeft, 2) << c.what;

    bool anyPlay = false;
    for (const HardPlanCandidate& candidate : search.candidates())
      anyPlay = anyPlay || candidate.card != nullptr;
    EXPECT_EQ(anyPlay, c.feasible) << c.what;
    EXPECT_EQ(search.result.found, c.feasible) << c.what;
    if (c.feasible) {
      EXPECT_GE(search.result.endPositions[1], EndZoneFirstStep) << c.what;
    }
  }
}

// One slot is left and the planner trails; its only card would move its
// piece from 5 into the end zone and lose the game.
TEST(HardSearchModes, ALoneCandidateThePersonalityRefusesFindsNothing) {
  HardTable t;
  t.fillEndZone(4);
  t.table.placePiece(Planner, 0, 0, 5);
  t.table.toRow(Planner, 0, 0, 2);
  t.table.toRow(Planner, 0, 0, 4);
  t.table.toHand(Planner, 0, 0, 6);
  t.standing.smallestLead = -20;
  HardPlanSearch search(t.odds, t.personality);
  t.run(search, heldOnly(4));
  ASSERT_EQ(search.result.slotsLeft, 1);
  ASSERT_EQ(search.tournament().count, 0);
  int withCard = 0;
  for (const HardPlanCandidate& c : search.candidates()) withCard += c.card != nullptr ? 1 : 0;
  EXPECT_EQ(withCard, 1);
  EXPECT_FALSE(search.result.found);
  EXPECT_EQ(search.result.card, nullptr);

  // Leading, the same play is welcome.
  t.standing.smallestLead = 20;
  search.run(&t.info, heldOnly(4));
  EXPECT_TRUE(search.result.found);
  EXPECT_EQ(search.result.card, &t.table.card(0, 0, 6));
}

// Three seats: the planner and two opponents; no card is unseen.
class DiscardRiskTable : public ::testing::Test {
 protected:
  DiscardRiskTable() : t(3) {
    t.discardTheRest();
    t.bind();
    search.context = &t.info;
    search.settings.turnsLeft = 10;
  }
  int risk(int colour, int value) { return search.hardDiscardRisk(&t.table.card(1, colour, value)); }
  // The seat's row of the colour takes nothing more.
  void breakRow(int seat, int colour) {
    for (int v : {1, 0, 2}) t.table.toRow(seat, 0, colour, v);
  }

  HardTable t;
  HardPlanSearch search{t.odds, t.personality};
};

TEST_F(DiscardRiskTable, OnlyOpponentsWithATurnLeftCount) {
  breakRow(1, 0);
  t.table.placePiece(2, 0, 0, 3);  // seat 2 has an open row and a piece on colour 0
  t.estimate.turnsLeftNow = 1;
  EXPECT_EQ(risk(0, 5), 0) << "with one turn left only the next seat counts";
  t.estimate.turnsLeftNow = 2;
  EXPECT_EQ(risk(0, 5), 3);
}

TEST_F(DiscardRiskTable, FromTheLeaderOnly) {
  t.table.placePiece(1, 0, 0, 3);
  breakRow(2, 0);
  t.table.seat(1).rank = 1;
  search.settings.riskFromLeaderOnly = true;
  EXPECT_EQ(risk(0, 5), 0) << "only a trailing opponent could lay it";
  t.table.seat(1).rank = 0;
  EXPECT_EQ(risk(0, 5), 3);
  search.settings.riskFromLeaderOnly = false;
  t.table.seat(1).rank = 1;
  EXPECT_EQ(risk(0, 5), 3);
}

TEST_F(DiscardRiskTable, AnOpponentWithoutAPieceNeedsAReasonToStart) {
  breakRow(2, 0);
  // Seat 1 has no piece on colour 0 and only three turns left to use its row.
  search.settings.turnsLeft = 3;
  EXPECT_EQ(risk(0, 5), 0) << "no tile or clover on its first steps";
  t.table.placeTile(0, 2, BonusClover);
  t.bind();
  EXPECT_EQ(risk(0, 5), 3) << "a clover within its turns";
  search.settings.riskFromLeaderOnly = true;
  t.table.seat(1).rank = 0;
  EXPECT_EQ(risk(0, 5), 0) << "counting the leader only, the clover is no reason";
}

// A personality that ranks discards above plays and risky discards above safe
// ones, so that the risk scan has work to do.
class RiskLovingPersonality : public AI_v9::Personality {
 public:
  float compareCandidates(HardPlanSearch*, HardPlanCandidate* a, HardPlanCandidate* b) override {
    const int ka = (a->discard ? 10 : 0) + a->discardRisk;
    const int kb = (b->discard ? 10 : 0) + b->discardRisk;
    return ka > kb ? 1.0f : (ka < kb ? -1.0f : 0.0f);
  }
};

// Colour 0 and 1 rows that the planner cannot continue with its cards, so
// every hand card is a discard; the opponent can lay colour 0 (risk 3) but
// its colour 1 row is broken (risk 0).
TEST(HardSearchChoice, ARiskyDiscardGivesWayToTheFirstSafeOne) {
  struct Case {
    const char* what;
    bool colourOneOpen;
  };
  const Case cases[] = {{"one colour safe", false}, {"every discard risky", true}};
  for (const Case& c : cases) {
    HardTable t;
    t.table.placePiece(Planner, 0, 0, 2);
    t.table.placePiece(Planner, 1, 1, 2);
    for (int v : {2, 6}) t.table.toRow(Planner, 0, 0, v);
    for (int v : {8, 4}) t.table.toRow(Planner, 0, 1, v);
    t.table.toHand(Planner, 0, 0, 3);
    t.table.toHand(Planner, 0, 1, 7);
    t.table.placePiece(Opponent, 0, 0, 1);
    t.table.placePiece(Opponent, 1, 1, 1);
    if (!c.colourOneOpen)
      for (int v : {1, 0, 2}) t.table.toRow(Opponent, 1, 1, v);
    RiskLovingPersonality personality;
    HardPlanSearch search(t.odds, personality);
    HardPlanSettings s;
    s.horizon = 8;
    s.turnsLeft = 10;
    t.run(search, s);

    const GrowArray<HardPlanCandidate*>& order = search.tournament();
    ASSERT_GT(order.count, 1) << c.what;
    ASSERT_TRUE(order[0]->discard) << c.what;
    ASSERT_EQ(order[0]->discardRisk, 3) << c.what;
    const HardPlanCandidate* safe = nullptr;
    for (const HardPlanCandidate* candidate : order)
      if (safe == nullptr && candidate->discard && candidate->discardRisk == 0) safe = candidate;
    ASSERT_EQ(safe != nullptr, !c.colourOneOpen) << c.what;
    const HardPlanCandidate* expected = safe != nullptr ? safe : order[0];
    ASSERT_TRUE(search.result.found) << c.what;
    EXPECT_EQ(search.result.card, expected->card) << c.what;
    EXPECT_TRUE(search.result.discard) << c.what;
  }
}

}  // namespace
}  // namespace xq::druvan
