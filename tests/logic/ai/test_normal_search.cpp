// The Normal plan search: its tuple enumerations, the colour ranking, the
// extra steps of clovers, the candidates and scores of small hand-filled
// tables, and that the memo of evaluations changes no result.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "logic/ai/OddsTable.h"
#include "logic/ai/PlanSearch.h"
#include "logic/ai/PlanningContext.h"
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

std::vector<std::string> texts(const GrowArray<PositionTuple>& list) {
  std::vector<std::string> out;
  for (const PositionTuple& t : list) out.push_back(text(t));
  return out;
}

TEST(PlanPick, NearBestCutTruncatesTheDoubleProduct) {
  // score x 0.8999999761581421, truncated: a product taken in float rounds the
  // multiples of 10 up to a whole number and lets one point too many through.
  const struct {
    int score;
    int cut;
  } cases[] = {{0, 0},   {9, 8},   {10, 8},   {11, 9},     {20, 17},  {30, 26},
               {50, 44}, {90, 80}, {100, 89}, {1000, 899}, {-10, -8}, {-20, -17}};
  for (const auto& c : cases) EXPECT_EQ(nearBestCut(c.score), c.cut) << "score " << c.score;
}

TEST(PlanTuples, ReductionsLowerTheTargetsTowardTheBase) {
  struct Case {
    const char* what;
    PositionTuple targets, base;
    int excess;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"exactly the excess, colour 0 first left as it is",
       tuple(3, 2, -1, -1, -1),
       tuple(1, 1, -1, -1, -1),
       2,
       {"(2,1,-1,-1,-1)", "(1,2,-1,-1,-1)"}},
      {"three colours share one step",
       tuple(4, 5, 6, -1, -1),
       tuple(3, 4, 5, -1, -1),
       1,
       {"(4,5,5,-1,-1)", "(4,4,6,-1,-1)", "(3,5,6,-1,-1)"}},
      {"less room than excess: all the way down",
       tuple(3, 2, 0, -1, -1),
       tuple(1, 1, -1, -1, -1),
       5,
       {"(1,1,-1,-1,-1)"}},
      {"no room at all", tuple(1, 1, -1, -1, -1), tuple(1, 1, -1, -1, -1), 2, {}},
      {"a target below its base", tuple(4, 0, -1, -1, -1), tuple(1, 1, -1, -1, -1), 1, {}},
  };
  GrowArray<PositionTuple> out;
  for (const Case& c : cases) {
    enumerateReductions(c.targets, c.base, c.excess, out);
    EXPECT_EQ(texts(out), c.expected) << c.what;
  }
}

TEST(PlanTuples, WeakNewPiecesAreKeptFirstThenDroppedInEveryCombination) {
  GrowArray<PositionTuple> out;
  // Colours 0 and 1 would bring new pieces to 0 and 2; colour 2 reaches 3,
  // colour 4 already has a piece.
  enumerateWeakDrops(tuple(0, 2, 3, -1, 1), tuple(-1, -1, -1, -1, 0), out);
  std::vector<std::string> got = texts(out);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0], "(0,2,3,-1,1)");
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got,
            (std::vector<std::string>{"(-1,-1,3,-1,1)", "(-1,2,3,-1,1)", "(0,-1,3,-1,1)", "(0,2,3,-1,1)"}));

  enumerateWeakDrops(tuple(3, 2, -1, -1, -1), tuple(-1, 0, -1, -1, -1), out);
  EXPECT_EQ(out.count, 0) << "no weak colour";
}

TEST(PlanTuples, ExtraStepsGoToTheHighestStepValueFirst) {
  GrowArray<PositionTuple> out;
  const int values[5] = {5, 12, 9, 3, 0};
  // Colour 1 has one step of room, colour 2 takes the rest; colour 3 is at 8.
  enumerateDistributions(tuple(6, 7, 2, 8, -1), 4, values, true, out);
  EXPECT_EQ(texts(out), (std::vector<std::string>{"(6,8,5,8,-1)"}));

  // Without greed every way, colour 0 first taking none.
  enumerateDistributions(tuple(7, 7, 8, 8, 8), 1, values, false, out);
  EXPECT_EQ(texts(out), (std::vector<std::string>{"(7,8,8,8,8)", "(8,7,8,8,8)"}));
}

TEST(PlanTuples, ColoursRankByTheirSumsAgainstTheCut) {
  struct Case {
    const char* what;
    int sums[5];
    int ranks[5];  // by colour
  };
  const Case cases[] = {
      // cut trunc(10 x 0.85) = 8: 9 stays with the first, each new sum below it steps down.
      {"cut at 8", {10, 9, 5, 5, -2}, {0, 0, 1, 1, 2}},
      {"a negative largest sum cuts at 1", {-1, -1, -1, -1, -1}, {0, 0, 0, 0, 0}},
      {"one planned colour", {0, 0, 0, 0, 3}, {1, 1, 1, 1, 0}},
  };
  for (const Case& c : cases) {
    ColorRank entries[5];
    for (int i = 0; i < 5; ++i) entries[i] = ColorRank{UnrankedColour, c.sums[i], i};
    rankColors(entries, 0.85f);
    for (int i = 0; i < 4; ++i) EXPECT_GE(entries[i].sum, entries[i + 1].sum) << c.what;
    for (const ColorRank& entry : entries)
      EXPECT_EQ(entry.rank, c.ranks[entry.colour]) << c.what << ", colour " << entry.colour;
  }
}

// A two-seat table where no card is unseen: every card not placed lies on a
// discard pile, so each line can count only on the cards in the hand.
class HeldCardsTable : public ::testing::Test {
 protected:
  HeldCardsTable() : table(2) {}

  void discardTheRest() { testing::discardDrawPile(table); }
  void runSearch(int horizon, Card* extra = nullptr) {
    discardTheRest();
    info.init(&table.match, &table.seat(Planner));
    settings.horizon = horizon;
    search.reset(true);
    search.run(&info, settings, extra);
  }

  PlanningTable table;
  ColorInfo info;
  OddsTable odds{OddsKeyForm::Normal};
  PlanSearch search{odds};
  PlanSettings settings;
};

// "score points P|D listed card usable": P for a play or a wait, D for a discard.
std::string describe(const PlanCandidate& c) {
  std::string card =
      c.card != nullptr ? std::to_string(c.card->colour) + ":" + std::to_string(c.card->value) : "-";
  return std::to_string(c.score) + " " + std::to_string(c.points) + " " + (c.discard ? "D" : "P") +
         (c.listed ? " listed " : " copied ") + card + " " + std::to_string(c.line->counts.usable());
}

// Pieces on colour 0 (position 3, row 1 3 rising) and colour 1 (position 5,
// row 10 7 falling); in hand 2 4 6 of colour 0 and 5 8 of colour 1. The
// opponent's colour 0 row is broken, its colour 1 row still takes 5 and 8.
TEST_F(HeldCardsTable, CandidatesScoresAndTheChosenCard) {
  table.placePiece(Planner, 0, 0, 3);
  table.placePiece(Planner, 1, 1, 5);
  table.toRow(Planner, 0, 0, 1);
  table.toRow(Planner, 0, 0, 3);
  table.toRow(Planner, 0, 1, 10);
  table.toRow(Planner, 0, 1, 7);
  for (int v : {2, 4, 6}) table.toHand(Planner, 0, 0, v);
  for (int v : {5, 8}) table.toHand(Planner, 0, 1, v);
  for (int v : {1, 0, 2}) table.toRow(Opponent, 1, 0, v);
  for (int v : {0, 1}) table.toRow(Opponent, 1, 1, v);
  runSearch(8);

  // Plays and waits that reach (5, 6) score 8 (colour 1 counts double as the
  // likeliest double colour); a discard of 4 or 6 gives up one step on colour
  // 0 (7), of 5 one on colour 1 (4, less 3 for the open opponent row). Dead
  // cards go with a waiting plan (8, 8 less 3). Ties in score order by
  // usable cards of the line; listed discards before copies.
  const std::vector<std::vector<std::string>> groups = {
      {"8 8 P listed - 22", "8 8 P listed - 22", "8 8 P listed - 22"},
      {"8 8 P listed - 15"},
      {"8 8 P listed 0:4 14"},
      {"8 8 P listed - 13"},
      {"8 8 P listed 1:5 10"},
      {"8 8 D copied 0:2 15", "8 8 D copied 0:2 15", "8 8 D copied 0:2 22"},
      {"7 7 D listed 0:4 15", "7 7 D listed 0:4 15", "7 7 D listed 0:6 15", "7 7 D listed 0:6 15"},
      {"5 8 D copied 1:8 13", "5 8 D copied 1:8 13", "5 8 D copied 1:8 22"},
      {"1 4 D listed 1:5 13", "1 4 D listed 1:5 13"},
  };
  const GrowArray<PlanCandidate>& all = search.candidates();
  int at = 0;
  for (const auto& group : groups) {
    std::vector<std::string> got;
    for (std::size_t k = 0; k < group.size() && at < all.count; ++k) got.push_back(describe(all[at++]));
    std::vector<std::string> want = group;
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want) << "group starting " << group[0];
  }
  EXPECT_EQ(at, all.count);

  // Every colour has a row waiting on it before a play on it, so the best
  // play (card 4) is chosen; among the near-best, 4 skips fewer cards than 5.
  const PlanResult& r = search.result;
  ASSERT_TRUE(r.found);
  EXPECT_EQ(r.card, &table.card(0, 0, 4));
  EXPECT_FALSE(r.discard);
  EXPECT_EQ(r.pointsGap, 0);
  EXPECT_EQ(text(r.targets), "(5,6,-1,-1,-1)");
  EXPECT_EQ(text(r.endPositions), "(5,6,-1,-1,-1)");
  // Colour 1 ranks first and, with the double piece off the board, its path
  // points count once more: 8 + (6 - 3).
  EXPECT_EQ(r.ranks[1].rank, 0);
  EXPECT_EQ(r.ranks[0].rank, 1);
  EXPECT_EQ(r.ranks[2].rank, 2);
  EXPECT_EQ(r.points, 11);
  EXPECT_EQ(r.stepsBeyondHorizon, 3 - 8);
  EXPECT_EQ(r.slotsLeft, 5);
}

TEST_F(HeldCardsTable, ANewPieceThatWouldEndLowIsPlannedWithoutIt) {
  table.toHand(Planner, 0, 0, 2);
  table.toHand(Planner, 0, 0, 5);
  table.toHand(Planner, 0, 1, 7);
  runSearch(8);
  // Laying the 2 starts colour 0 (two cards: position 1); the lone 7 would
  // bring a new piece to 0 on colour 1, which the plan drops.
  const PlanCandidate* play = nullptr;
  for (const PlanCandidate& c : search.candidates())
    if (c.card == &table.card(0, 0, 2) && !c.discard) play = &c;
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(text(play->targets), "(1,-1,-1,-1,-1)");
  EXPECT_EQ(text(play->endPositions), "(1,-1,-1,-1,-1)");
  EXPECT_EQ(play->points, 2 * -3);
}

TEST_F(HeldCardsTable, TheLastEndZoneSlotFromPositionFive) {
  struct Case {
    const char* what;
    int extraPoints;
    int bonus;
  };
  const Case cases[] = {
      {"trailing", 0, -100},
      {"leading", 500, 12},
  };
  for (const Case& c : cases) {
    PlanningTable t(2);
    t.placePiece(Planner, 0, 0, 5);
    t.toRow(Planner, 0, 0, 2);
    t.toRow(Planner, 0, 0, 4);
    t.toHand(Planner, 0, 0, 6);
    t.seat(Planner).extraPoints = c.extraPoints;
    // The opponent already fills four end-zone slots.
    const int zone[4][2] = {{1, 6}, {2, 7}, {3, 8}, {4, 6}};
    for (int i = 0; i < 4; ++i) t.placePiece(Opponent, i, zone[i][0], zone[i][1]);
    testing::discardDrawPile(t);
    ColorInfo context;
    context.init(&t.match, &t.seat(Planner));
    PlanSearch s(odds);
    settings.horizon = 8;
    s.run(&context, settings);
    EXPECT_EQ(s.result.slotsLeft, 1) << c.what;
    const PlanCandidate* play = nullptr;
    for (const PlanCandidate& candidate : s.candidates())
      if (candidate.card == &t.card(0, 0, 6) && !candidate.discard) play = &candidate;
    ASSERT_NE(play, nullptr) << c.what;
    EXPECT_TRUE(play->lastSlot) << c.what;
    EXPECT_EQ(play->score, play->points + c.bonus) << c.what;
  }
}

TEST_F(HeldCardsTable, OnlyRowsToWaitOnGiveNoPlan) {
  table.placePiece(Planner, 0, 0, 3);
  table.toRow(Planner, 0, 0, 1);
  table.toRow(Planner, 0, 0, 3);
  runSearch(8);
  ASSERT_GT(search.candidates().count, 0);
  for (const PlanCandidate& c : search.candidates()) EXPECT_EQ(c.card, nullptr);
  EXPECT_FALSE(search.result.found);
  EXPECT_EQ(search.result.card, nullptr);
}

TEST_F(HeldCardsTable, AnExtraHandCardIsPlannedWithButNeverMoved) {
  table.placePiece(Planner, 0, 0, 3);
  table.toRow(Planner, 0, 0, 3);
  table.toHand(Planner, 0, 1, 5);
  discardTheRest();
  Card& top = table.card(1, 0, 7);  // on the colour 0 discard pile
  ASSERT_EQ(top.location, LocationDiscardPile);
  Player& seat = table.seat(Planner);
  const int handBefore = seat.hand.count;
  const int pileBefore = table.match.discardPiles[0].count;

  runSearch(8, &top);
  EXPECT_EQ(seat.hand.count, handBefore);
  EXPECT_EQ(table.match.discardPiles[0].count, pileBefore);
  EXPECT_EQ(top.location, LocationDiscardPile);
  EXPECT_EQ(search.hand().count, handBefore + 1);
  bool planned = false;
  for (const PlanCandidate& c : search.candidates()) planned = planned || (c.card == &top && !c.discard);
  EXPECT_TRUE(planned) << "the extra card is laid in some plan";
}

// Clovers on colour 0 at positions 4 and 6; the planner's piece there stands
// on 3, and a hand card of colour 2 makes that colour the next to take steps.
TEST_F(HeldCardsTable, CloversAndStepsBeyondEightBecomeExtraSteps) {
  table.placePiece(Planner, 0, 0, 3);
  table.placeTile(0, 4, BonusClover);
  table.placeTile(0, 6, BonusClover);
  table.toHand(Planner, 0, 2, 3);
  runSearch(8);
  struct Case {
    const char* what;
    PositionTuple targets;
    const char* ends;
  };
  const Case cases[] = {
      {"no clover passed", tuple(3, -1, -1, -1, -1), "(3,-1,-1,-1,-1)"},
      {"one clover: one step more", tuple(4, -1, -1, -1, -1), "(5,-1,-1,-1,-1)"},
      {"two clovers take the piece to 8", tuple(6, -1, -1, -1, -1), "(8,-1,-1,-1,-1)"},
      {"steps beyond 8 and two clovers go to colour 2", tuple(11, -1, -1, -1, -1), "(8,-1,4,-1,-1)"},
      {"more extra steps than room: every piece at 8", tuple(8, 8, 8, 7, 11), "(8,8,8,8,8)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(text(search.resolveTargets(info.positions, c.targets)), c.ends) << c.what;
}

TEST(PlanMemo, KeysKeepEveryPositionWhole) {
  // Pairs that agree in their low four bits, and keys that differ only in the excess.
  PlanMemo memo;
  const PositionTuple base = tuple(0, -1, 2, -1, 3);
  PlanMemoOutcome stored;
  stored.feasible = true;
  memo.store(packMemoKey(tuple(1, -1, 4, 8, 3), base, 2), stored);
  struct Case {
    const char* what;
    PlanMemoKey key;
  };
  const Case others[] = {
      {"17 against 1", packMemoKey(tuple(17, -1, 4, 8, 3), base, 2)},
      {"15 against -1", packMemoKey(tuple(1, 15, 4, 8, 3), base, 2)},
      {"another base", packMemoKey(tuple(1, -1, 4, 8, 3), tuple(0, 15, 2, -1, 3), 2)},
      {"excess 258 against 2", packMemoKey(tuple(1, -1, 4, 8, 3), base, 258)},
  };
  for (const Case& c : others) EXPECT_EQ(memo.find(c.key), nullptr) << c.what;
  const PlanMemoOutcome* same = memo.find(packMemoKey(tuple(1, -1, 4, 8, 3), base, 2));
  ASSERT_NE(same, nullptr);
  EXPECT_TRUE(same->feasible);
}

// Everything a run leaves, compared field by field.
std::string summary(const PlanSearch& s) {
  std::string out;
  for (const PlanCandidate& c : s.candidates()) {
    out += describe(c) + " " + text(c.targets) + text(c.endPositions) + std::to_string(c.discardRisk) +
           std::to_string(c.line->state) + std::to_string(c.line->direction) + "|";
  }
  const PlanResult& r = s.result;
  out += std::to_string(r.found) + std::to_string(r.discard) +
         (r.card != nullptr ? std::to_string(r.card->colour * 100 + r.card->value) : "-") + " " +
         std::to_string(r.pointsGap) + " " + std::to_string(r.points) + " " +
         std::to_string(r.stepsBeyondHorizon) + text(r.targets) + text(r.endPositions);
  for (const ColorRank& rank : r.ranks)
    out += " " + std::to_string(rank.rank) + "/" + std::to_string(rank.sum);
  return out + " " + std::to_string(r.slotsLeft);
}

// Matches played by the base player's random seats: at every card decision
// two searches plan for the seat to move, one with the memo and one without,
// with short horizons so that plans must be cut down.
TEST(PlanMemo, TheMemoChangesNoResult) {
  int compared = 0;
  int hits = 0;
  int deep = 0;
  for (int seed = 0; seed < 6; ++seed) {
    const int seats = 2 + seed % 3;
    Match m(MatchModeClassic, 0.1f + 0.13f * static_cast<float>(seed), -1, -1);
    testing::startWithBaseSeats(m, seats);
    OddsTable odds(OddsKeyForm::Normal);
    for (int u = 0; u < 4000 && !m.isGameOver(); ++u) {
      Player* seat = m.currentPlayer;
      if (seat != nullptr && seat->phase == PhasePlayCard && u % 3 == 0) {
        ColorInfo info;
        info.init(&m, seat);
        PlanSettings settings;
        settings.horizon = 1 + u % 5;
        for (float& t : settings.thresholds) t = 0.38f + 0.1f * static_cast<float>(u % 3);
        PlanSearch withMemo(odds);
        withMemo.reset(true);
        withMemo.run(&info, settings);
        PlanSearch without(odds);
        without.reset(false);
        without.run(&info, settings);
        ASSERT_EQ(summary(withMemo), summary(without)) << "seed " << seed << " update " << u;
        ++compared;
        hits += withMemo.memoHits();
        deep += withMemo.deepEvaluations();
        EXPECT_EQ(without.memoHits(), 0);
      }
      m.update(false);
    }
  }
  EXPECT_GT(compared, 50);
  EXPECT_GT(deep, 0) << "plans were cut down";
  EXPECT_GT(hits, 0) << "the memo answered some of them";
}

}  // namespace
}  // namespace xq::druvan
