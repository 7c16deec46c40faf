// The Hard player: its horizon, the order of its searches and retries, the
// piece pick with the last end-zone slot, the standing its own moves keep,
// the discard-pile trial, its card fallback and its decision thread.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "logic/ai/DruvanPlayerImpl_AI_v9.h"
#include "logic/rules/Card.h"
#include "logic/rules/Match.h"
#include "logic/rules/Player.h"
#include "tests/logic/ai/test_planning_fixture.h"

namespace xq::druvan {
namespace {

using AI_v9::DruvanPlayerImpl_AI_v9;
using AI_v9::TurnPlanInputs;
using testing::PlanningTable;

constexpr int Planner = 0;
constexpr int Opponent = 1;

TEST(HardHorizon, FromTheShareOfTheGameLeft) {
  struct Case {
    const char* what;
    int turnsLeft, atStart, rounds;
    int horizon;
  };
  const Case cases[] = {
      {"trunc(4 + 8 x (1 - 18/30) x 0.75) = trunc(6.4)", 12, 30, 4, 6},
      {"at the start: R + (T - R) x 0.75", 30, 30, 4, 23},
      {"never below 1", 1, 30, 0, 1},
      {"no turns at the start divides by 1", 0, 0, 0, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AI_v9::hardHorizon(c.turnsLeft, c.atStart, c.rounds), c.horizon) << c.what;
}

// "horizon threshold risk held guard" of each search planTurn makes.
std::string describe(const HardPlanSettings& s) {
  char line[64];
  std::snprintf(line, sizeof line, "%d %.2f %s%s%s", s.horizon, s.thresholds[0],
                s.riskFromLeaderOnly ? "R" : "-", s.heldCardsOnly ? "H" : "-", s.mustFillEndZone ? "G" : "-");
  return line;
}

TEST(HardRetries, SearchesUntilThePlanReachesTheTarget) {
  struct Case {
    const char* what;
    TurnPlanInputs inputs;
    int reachAt;  // the search whose plan reaches the target; -1 never
    bool found;
    std::vector<std::string> searches;
  };
  // T 7, S0 8: horizon trunc(7 x 0.875 x 0.75) = 4, three turns short of T.
  const TurnPlanInputs early{7, 8, 0, 2, -5, 0.5f};
  // T 4, S0 10 with three seats: late and almost over; horizon 1.
  const TurnPlanInputs late{4, 10, 0, 3, 0, 0.5f};
  const Case cases[] = {
      {"lengthen, lower, ..., then the first settings again",
       early,
       -1,
       true,
       {"4 0.50 ---", "5 0.50 ---", "5 0.35 ---", "6 0.35 ---", "6 0.20 ---", "7 0.20 ---", "7 0.05 ---",
        "4 0.50 ---"}},
      {"the second search reaches", early, 1, true, {"4 0.50 ---", "5 0.50 ---"}},
      {"a search that finds nothing ends the retries", early, -1, false, {"4 0.50 ---"}},
      {"a late held-cards plan that reaches is kept", late, 0, true, {"3 0.50 -HG"}},
      {"late and almost over: the leader's risk flips with the thresholds",
       late,
       -1,
       true,
       {"3 0.50 -HG", "1 0.50 ---", "2 0.50 R--", "2 0.35 ---", "3 0.35 ---", "3 0.20 R--", "4 0.20 R--",
        "4 0.05 ---", "1 0.50 ---"}},
  };
  for (const Case& c : cases) {
    const int target = 1 - c.inputs.smallestLead;
    std::vector<std::string> seen;
    const HardPlanResult plan = AI_v9::planTurn(c.inputs, [&](const HardPlanSettings& s) {
      EXPECT_EQ(s.targetPoints, target) << c.what;
      EXPECT_EQ(s.turnsLeft, c.inputs.turnsLeftNow) << c.what;
      HardPlanResult r;
      r.found = c.found;
      r.points = static_cast<int>(seen.size()) == c.reachAt ? target : target - 1;
      r.stepsBeyondHorizon = static_cast<int>(seen.size());
      seen.push_back(describe(s));
      return r;
    });
    EXPECT_EQ(seen, c.searches) << c.what;
    EXPECT_EQ(plan.stepsBeyondHorizon, static_cast<int>(seen.size()) - 1)
        << c.what << ": the last search's plan is kept";
  }
}

TEST(HardRetries, ALongHorizonIsNotRetried) {
  int searches = 0;
  const TurnPlanInputs inputs{30, 30, 4, 2, -50, 0.5f};
  AI_v9::planTurn(inputs, [&](const HardPlanSettings& s) {
    ++searches;
    EXPECT_FALSE(s.shortHorizon);
    HardPlanResult r;
    r.found = true;
    return r;
  });
  EXPECT_EQ(searches, 1);
}

// A planning table whose seat 0 is a Hard player.
class HardSeatTable {
 public:
  explicit HardSeatTable(int seats = 2) : table(seats) {
    delete table.match.players[Planner];
    hard = new DruvanPlayerImpl_AI_v9(&table.match, Planner);
    hard->joined = true;
    hard->hand.setCapacity(16);
    table.match.players[Planner] = hard;
    table.match.currentPlayer = hard;
  }
  void bind() {
    hard->colorInfo.init(&table.match, hard);
    hard->colorInfo.turnEstimate = &hard->turnEstimate;
    hard->colorInfo.standing = &hard->standing;
  }
  Piece* doublePiece() {
    for (Piece* p : hard->pieces)
      if (p != nullptr && p->weight == 2) return p;
    return nullptr;
  }

  PlanningTable table;
  DruvanPlayerImpl_AI_v9* hard = nullptr;  // owned by the match
};

// One slot left: the piece on colour 0 stands on 5 (entering gains 3 path
// points), another piece stands on colour 1.
TEST(HardPiecePick, TheLastSlotIsFilledOnlyToEndTheGameAhead) {
  struct Case {
    const char* what;
    int lead;
    bool entersEndZone;
  };
  const Case cases[] = {
      {"entering puts the seat ahead", -2, true},
      {"entering draws level and nothing wins", -3, true},
      {"entering leaves it behind", -5, false},
  };
  for (const Case& c : cases) {
    HardSeatTable t;
    t.table.placePiece(Planner, 0, 0, 5);
    t.table.placePiece(Planner, 1, 1, 2);
    t.bind();
    t.hard->plan.slotsLeft = 1;
    t.hard->standing.smallestLead = c.lead;
    int colour = -1;
    Piece* picked = t.hard->pickPiece(&t.table.match, colour);
    ASSERT_NE(picked, nullptr) << c.what;
    EXPECT_EQ(picked == t.hard->pieces[0], c.entersEndZone) << c.what;
    EXPECT_EQ(colour, c.entersEndZone ? 0 : 1) << c.what;
  }
}

TEST(HardProgress, OwnMovesKeepTheStandingAndTheSlotsCurrent) {
  HardSeatTable t;
  t.table.placePiece(Planner, 0, 2, 5);
  t.table.placeTile(2, 6, BonusPoints1);  // worth 3
  t.bind();
  t.hard->plan.slotsLeft = 2;
  t.hard->standing.ownScore = 10;
  t.hard->standing.smallestLead = -4;
  Match* m = &t.table.match;
  Player* other = &t.table.seat(Opponent);

  // From 5 to 6: 3 path points and the tile's 3; the slot is taken.
  t.hard->onPieceChosen(m, t.hard, nullptr, t.hard->pieces[0]);
  EXPECT_EQ(t.hard->plan.slotsLeft, 1);
  EXPECT_EQ(t.hard->standing.ownScore, 16);
  EXPECT_EQ(t.hard->standing.smallestLead, 2);

  // The double piece enters colour 3: from off the board to -4 points, twice.
  t.hard->onColorChosen(m, t.hard, t.doublePiece(), 3);
  EXPECT_EQ(t.hard->standing.ownScore, 8);
  EXPECT_EQ(t.hard->standing.smallestLead, -6);

  // Other seats' moves and a bonus with no piece change nothing.
  t.hard->onPieceChosen(m, other, nullptr, other->pieces[0]);
  t.hard->onBonusPieceChosen(m, t.hard, nullptr, nullptr);
  t.hard->onColorChosen(m, other, other->pieces[1], 2);
  EXPECT_EQ(t.hard->standing.ownScore, 8);
  EXPECT_EQ(t.hard->plan.slotsLeft, 1);
}

// The colour 0 discard pile's top card 5 fits the seat's row; the seat
// discarded it itself at its turn `stamp`, and now plays its tenth turn.
TEST(HardDraw, ACardDiscardedLatelyIsNotDrawnBack) {
  struct Case {
    const char* what;
    int stamp;
    bool drawnBack;
  };
  const Case cases[] = {
      {"discarded two turns ago", 8, false},
      {"discarded four turns ago", 6, true},
  };
  for (const Case& c : cases) {
    HardSeatTable t;
    t.table.placePiece(Planner, 0, 0, 2);
    t.table.toRow(Planner, 0, 0, 3);
    t.table.toHand(Planner, 0, 0, 6);
    t.table.toDiscard(1, 0, 5);
    Card& top = t.table.card(1, 0, 5);
    top.previousLocation = LocationHand;
    top.previousIndex = Planner;
    top.turnStamp = c.stamp;
    t.hard->turns = 10;
    t.bind();
    t.hard->turnEstimate.turnsLeftNow = 3;
    const int handBefore = t.hard->hand.count;
    const int pileBefore = t.table.match.drawPile.count;

    t.hard->drawCard(&t.table.match);
    EXPECT_EQ(t.hard->hand.count, handBefore + 1) << c.what;
    EXPECT_EQ(top.location == LocationHand, c.drawnBack) << c.what;
    EXPECT_EQ(t.table.match.drawPile.count, pileBefore - (c.drawnBack ? 0 : 1)) << c.what;
    EXPECT_EQ(t.table.match.discardPiles[0].count, c.drawnBack ? 0 : 1) << c.what;
  }
}

TEST(HardCard, AStalePlanStillLaysACard) {
  struct Case {
    const char* what;
    bool cardInHand;
  };
  const Case cases[] = {
      {"the plan's card is gone", false},
      {"the row no longer takes the plan's card", true},
  };
  for (const Case& c : cases) {
    HardSeatTable t;
    t.table.toRow(Planner, 0, 0, 2);
    t.table.toRow(Planner, 0, 0, 6);
    t.table.toHand(Planner, 0, 0, 3);
    t.table.toHand(Planner, 0, 1, 4);
    t.hard->phase = PhasePlayCard;
    t.hard->plan.found = true;
    t.hard->plan.card = c.cardInHand ? &t.table.card(0, 0, 3) : &t.table.card(1, 2, 9);
    t.hard->plan.discard = false;
    t.hard->chooseCard(&t.table.match);
    EXPECT_EQ(t.hard->hand.count, 1) << c.what;
    EXPECT_NE(t.table.match.lastCard, nullptr) << c.what;
  }
}

// A threaded seat deleted while it plans waits for its decision thread.
TEST(HardThread, DestroyingASeatWaitsForItsDecision) {
  for (int round = 0; round < 3; ++round) {
    Match m(MatchModeClassic, 0.3f + 0.1f * static_cast<float>(round), -1, -1);
    m.start(MatchModeClassic, 0, 0);
    auto* hard = new DruvanPlayerImpl_AI_v9(&m, 0);
    ASSERT_TRUE(m.addPlayer(0, hard));
    auto* other = new Player(&m, 1, false);
    ASSERT_TRUE(m.addPlayer(1, other));
    hard->setThinkDelay(15, 99u + static_cast<unsigned>(round));
    hard->requestDecision(&m, PhaseNone, PhasePlayCard);
    EXPECT_TRUE(hard->isDecisionPending());
    // The match is not touched while the seat thinks; it forgets the seat after.
    delete hard;
    m.players[0] = nullptr;
  }
}

TEST(HardThread, AnAnalysisOnARealTablePlansACardInTheHand) {
  Match m(MatchModeClassic, 0.42f, -1, -1);
  m.start(MatchModeClassic, 0, 0);
  auto* hard = new DruvanPlayerImpl_AI_v9(&m, 0);
  ASSERT_TRUE(m.addPlayer(0, hard));
  ASSERT_TRUE(m.addPlayer(1, new Player(&m, 1, false)));
  ASSERT_TRUE(m.addPlayer(2, new Player(&m, 2, false)));
  hard->requestDecision(&m, PhaseNone, PhasePlayCard);
  hard->waitForDecision();
  EXPECT_FALSE(hard->isDecisionPending());
  EXPECT_GT(hard->turnEstimate.turnsLeftAtStart, 0);
  EXPECT_EQ(hard->turnEstimate.fractionPlayed, 0.0f);
  ASSERT_TRUE(hard->plan.found);
  int at = 0;
  EXPECT_TRUE(hard->hand.indexOf(hard->plan.card, at));
  EXPECT_EQ(hard->getType(), PlayerTypeHard);
}

// Whole matches of Hard seats (each thinking on its own thread) against base
// seats: every match ends, and every card decision of a Hard seat lays or
// discards exactly one card.
TEST(HardMatches, EveryMatchEndsWithOneCardLaidAtEachDecision) {
  for (int seed = 0; seed < 6; ++seed) {
    const int seats = 2 + seed % 3;
    Match m(MatchModeClassic, 0.07f + 0.13f * static_cast<float>(seed), -1, -1);
    m.start(MatchModeClassic, 0, 0);
    for (int s = 0; s < seats; ++s) {
      Player* p =
          s % 2 == 0 ? static_cast<Player*>(new DruvanPlayerImpl_AI_v9(&m, s)) : new Player(&m, s, false);
      ASSERT_TRUE(m.addPlayer(s, p));
    }
    m.begin();
    int decisions = 0;
    for (int u = 0; u < 20000 && !m.isGameOver(); ++u) {
      for (int s = 0; s < seats; ++s)
        while (m.players[s]->isDecisionPending()) std::this_thread::yield();
      Player* seat = m.currentPlayer;
      const bool hardCard =
          seat != nullptr && seat->phase == PhasePlayCard && seat->getType() == PlayerTypeHard;
      const int before = hardCard ? seat->hand.count : 0;
      m.update(false);
      if (hardCard) {
        ++decisions;
        ASSERT_EQ(seat->hand.count, before - 1) << "seed " << seed << " update " << u;
      }
    }
    EXPECT_TRUE(m.isGameOver()) << "seed " << seed;
    EXPECT_GT(decisions, 10) << "seed " << seed;
  }
}

}  // namespace
}  // namespace xq::druvan
