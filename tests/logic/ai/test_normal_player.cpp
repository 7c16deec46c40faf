// The Normal computer player: its confidence thresholds, the answers it gives
// the turn machine from its plan (and the fallbacks when the plan has none),
// its decision thread, and whole matches that a random delay in that thread
// leaves unchanged.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>

#include "logic/ai/DruvanPlayerImpl_AI_ShortTerm4.h"
#include "logic/ai/DruvanPlayerImpl_AI_v7.h"
#include "logic/rules/Card.h"
#include "logic/rules/Match.h"
#include "logic/rules/MatchListener.h"
#include "logic/rules/Player.h"
#include "logic/rules/Records.h"
#include "tests/logic/ai/ai_test_fixture.h"

namespace xq::druvan {
namespace {

using AI_v7::DruvanPlayerImpl_AI_v7;
using testing::PlanningTable;

using testing::Opponent;
using testing::Planner;

// A hand-filled table whose seat 0 is a Normal player.
class NormalTable {
 public:
  // The table is built with a player already in seat 0. That player is deleted and a Normal one
  // put in its slot, and currentPlayer is set as well, so that it cannot still point at the
  // deleted seat.
  explicit NormalTable(int seats) : table(seats) {
    delete table.match.players[Planner];
    normal = new DruvanPlayerImpl_AI_v7(&table.match, Planner);
    normal->joined = true;
    normal->hand.setCapacity(16);
    table.match.players[Planner] = normal;
    table.match.currentPlayer = normal;
  }
  PlanningTable table;
  DruvanPlayerImpl_AI_v7* normal = nullptr;  // owned by the match
};

// The threshold starts at 0.58 for two seats and drops by 0.1 for each further seat. These are
// float results, so they are compared with a small tolerance; 0.5 is exact in binary and compared
// exactly.
TEST(NormalPersonality, ConfidenceFallsByATenthPerSeat) {
  const AI_v7::Personality personality;
  EXPECT_FLOAT_EQ(personality.confidenceThreshold(2), 0.58f);
  EXPECT_FLOAT_EQ(personality.confidenceThreshold(3), 0.48f);
  EXPECT_FLOAT_EQ(personality.confidenceThreshold(4), 0.38f);
  EXPECT_EQ(personality.spareWeight1(), 0.5f);
}

// A colour without a piece of the seat has its threshold raised to 0.75 late in the opening. In
// these cases that happens when seats plus placed pieces reach seven: 4 + 3 and 3 + 4 raise it,
// while 4 + 2, 3 + 3 and 2 + 4 do not.
TEST(NormalPlayer, LateFreeColoursNeedMoreConfidence) {
  struct Case {
    const char* what;
    int seats, placed;
    bool raised;
  };
  const Case cases[] = {
      {"four seats, three colours placed", 4, 3, true}, {"four seats, four placed", 4, 4, true},
      {"four seats, two placed", 4, 2, false},          {"three seats, four placed", 3, 4, true},
      {"three seats, three placed", 3, 3, false},       {"two seats, four placed", 2, 4, false},
  };
  for (const Case& c : cases) {
    NormalTable t(c.seats);
    // Piece i goes to colour i, so colours from c.placed up to 4 stay free.
    for (int colour = 0; colour < c.placed; ++colour) t.table.placePiece(Planner, colour, colour, 1);
    t.normal->colorInfo.init(&t.table.match, t.normal);
    t.normal->analyse(&t.table.match);
    const float base = t.normal->personality.confidenceThreshold(c.seats);
    for (int colour = 0; colour < 5; ++colour) {
      const bool free = colour >= c.placed;
      const float expected = free && c.raised ? 0.75f : base;
      EXPECT_EQ(t.normal->settings.thresholds[colour], expected) << c.what << ", colour " << colour;
    }
  }
}

// Colour 0's row is 4, 5, so a 6 can be laid there, while a 2 can leave the hand only as a
// discard. The colour 3 card is in the hand in each case, which gives the fallback something to
// pick even when the plan's card is missing.
TEST(NormalPlayer, ChooseCardLaysThePlansCardOrFallsBackToARandomOne) {
  struct Case {
    const char* what;
    int planColour, planValue;  // the plan's card, deck 1
    bool inHand, discard;
    bool laysPlanCard;  // as the plan says (the random card may be the same one)
  };
  const Case cases[] = {
      {"the plan's card is laid", 0, 6, true, false, true},
      {"the plan's card is discarded", 0, 2, true, true, true},
      {"no longer in the hand", 1, 9, false, false, false},
      {"a card its row refuses", 0, 2, true, false, false},
  };
  for (const Case& c : cases) {
    NormalTable t(2);
    t.table.placePiece(Planner, 0, 0, 2);
    t.table.toRow(Planner, 0, 0, 4);
    t.table.toRow(Planner, 0, 0, 5);
    t.table.toHand(Planner, 0, 3, 3);
    if (c.inHand) t.table.toHand(Planner, 1, c.planColour, c.planValue);
    t.normal->phase = PhasePlayCard;
    t.normal->plan.found = true;
    t.normal->plan.card = &t.table.card(1, c.planColour, c.planValue);
    t.normal->plan.discard = c.discard;
    const int before = t.normal->hand.count;
    t.normal->chooseCard(&t.table.match);
    ASSERT_NE(t.table.match.lastCard, nullptr) << c.what << ": a card always goes";
    EXPECT_EQ(t.normal->hand.count, before - 1) << c.what;
    // The card and the way it went must both match the plan. In the last case the random pick may
    // also be the 2, but it then goes as a discard while the plan said to lay it, so it still
    // counts as the fallback.
    const bool planCard =
        t.table.match.lastCard == t.normal->plan.card && t.table.match.lastCardDiscarded == c.discard;
    EXPECT_EQ(planCard, c.laysPlanCard) << c.what;
  }
}

// The seat trails with one end-zone slot left; its colour 0 piece stands on 5.
TEST(NormalPlayer, ATrailingSeatKeepsItsPieceOnFiveOutOfTheLastSlot) {
  struct Case {
    const char* what;
    int extraPoints;
    bool otherPiece;
    int expectedSlot;  // -1: nothing
  };
  const Case cases[] = {
      {"leading: the plan's piece on 5", 500, true, 0},
      {"trailing: another piece takes the step", 0, true, 1},
      {"trailing: a piece off the board instead", 0, false, 4},
  };
  for (const Case& c : cases) {
    NormalTable t(2);
    t.table.placePiece(Planner, 0, 0, 5);
    if (c.otherPiece) t.table.placePiece(Planner, 1, 1, 2);
    // Colour and step of the opponent's four pieces. They stay off colour 0 and stand on step 6 or
    // beyond, which fits the single slot the plan is given below.
    const int zone[4][2] = {{1, 6}, {2, 7}, {3, 8}, {4, 6}};
    for (int i = 0; i < 4; ++i) t.table.placePiece(Opponent, i, zone[i][0], zone[i][1]);
    t.normal->extraPoints = c.extraPoints;
    // The standing is worked out from the board and the extra points, so it has to follow both;
    // pickPiece would otherwise judge leading or trailing by old numbers.
    computeStanding(t.normal->standing, &t.table.match, t.normal);
    t.normal->plan.found = true;
    t.normal->plan.slotsLeft = 1;
    // The plan ranks colour 0 first and wants one more step there, so the piece on 5 is the
    // natural pick unless the standing rules it out.
    t.normal->plan.ranks[0].rank = 0;
    t.normal->extraSteps[0] = 1;
    // Starts at -2, a value no case expects, so the -1 checked below must have been written by
    // pickPiece.
    int colour = -2;
    Piece* picked = t.normal->pickPiece(&t.table.match, colour);
    ASSERT_NE(picked, nullptr) << c.what;
    EXPECT_EQ(t.normal->pieceIndex(picked), c.expectedSlot) << c.what;
    if (c.expectedSlot == 4) {
      EXPECT_EQ(colour, -1) << c.what;
    }
  }
}

TEST(NormalPlayer, PieceAndColourAnswersNeverLeaveTheMachineWaiting) {
  NormalTable t(2);
  // Colour 1 holds the seat's double piece; the plan still wants a step there.
  t.table.placePiece(Planner, 4, 1, 3);
  Card& card = t.table.card(0, 2, 5);
  t.normal->plan.found = true;
  t.normal->plan.ranks[2].rank = 0;
  t.normal->extraSteps[1] = 2;

  // Colour 2 ranks first but the double piece is placed: a piece all the same.
  Piece* piece = t.normal->choosePiece(&t.table.match, &card);
  ASSERT_NE(piece, nullptr);
  // A null step means the piece is still off the board, so the answer is a new piece although the
  // double one is already in use.
  EXPECT_EQ(piece->step, nullptr);

  // The plan's pick is the piece on colour 1; a new piece cannot enter there.
  Color* colour = t.normal->chooseColorForPiece(&t.table.match, piece);
  ASSERT_NE(colour, nullptr);
  EXPECT_EQ(t.normal->pieceOnColor(colour->index), nullptr);
}

// Both cards are wanted by colour, but the row 2, 3 rises: a 6 fits on top of the 3, a 1 does not.
// In the second case the seat has to turn to the draw pile.
TEST(NormalPlayer, DrawsADiscardPilesTopCardOnlyWhenItsRowTakesIt) {
  struct Case {
    const char* what;
    int topValue;  // colour 0, deck 1, on the discard pile
    bool fromPile;
  };
  const Case cases[] = {
      {"continues the rising row", 6, true},
      {"below the row's top card", 1, false},
  };
  for (const Case& c : cases) {
    NormalTable t(2);
    t.table.placePiece(Planner, 0, 0, 3);
    t.table.toRow(Planner, 0, 0, 2);
    t.table.toRow(Planner, 0, 0, 3);
    t.table.toHand(Planner, 0, 1, 5);
    t.table.toHand(Planner, 0, 2, 7);
    Card& top = t.table.card(1, 0, c.topValue);
    t.table.toDiscard(1, 0, c.topValue);
    Match& m = t.table.match;
    // Noted before the draw, because drawing takes this card off the pile.
    Card* drawTop = m.drawPile.top();
    t.normal->colorInfo.init(&m, t.normal);
    t.normal->analyse(&m);
    t.normal->phase = PhaseCardToDraw;
    const int before = t.normal->hand.count;
    t.normal->drawCard(&m);
    ASSERT_EQ(t.normal->hand.count, before + 1) << c.what;
    int at = 0;
    // indexOf tells by its result whether the card is in the hand; the position in at is not used.
    // Checking both cards shows which pile was drawn from.
    EXPECT_EQ(t.normal->hand.indexOf(&top, at), c.fromPile) << c.what;
    EXPECT_EQ(t.normal->hand.indexOf(drawTop, at), !c.fromPile) << c.what;
    EXPECT_EQ(m.discardPiles[0].count, c.fromPile ? 0 : 1) << c.what;
  }
}

// The player is deleted by hand while its worker still runs, so this test keeps its own table
// instead of a NormalTable, whose normal pointer would be left dangling.
TEST(NormalPlayer, TheDestructorWaitsForARunningDecision) {
  PlanningTable table(2);
  delete table.match.players[Planner];
  auto* normal = new DruvanPlayerImpl_AI_v7(&table.match, Planner);
  table.match.players[Planner] = normal;
  normal->joined = true;
  table.toHand(Planner, 0, 2, 4);
  // A first decision fills the plan search's records.
  normal->setPhase(&table.match, PhasePlayCard);
  normal->waitForDecision();
  // Going back to idle lets the second PhasePlayCard be entered afresh, and waiting each time
  // keeps two decisions from overlapping.
  normal->setPhase(&table.match, PhaseIdle);
  normal->waitForDecision();
  // The second one sleeps before it plans again.
  normal->setThinkDelay(30, 7);  // this generator's first delay is 28 ms
  normal->setPhase(&table.match, PhasePlayCard);
  EXPECT_TRUE(normal->isDecisionPending());
  std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the worker is asleep in it
  delete normal;                                              // joins the worker before the plan search goes
  // The match owns its players, so the slot is emptied to keep the match from deleting this one a
  // second time.
  table.match.players[Planner] = nullptr;
}

// Folds every event of a match into one number.
class EventHash : public MatchListener {
 public:
  // Only indices, phases, colours and values are mixed in, never addresses, which would differ
  // between two runs of the same match.
  std::uint64_t hash = 1469598103934665603ull;
  // The multiplication after each xor makes the order count: the same events in another sequence
  // give a different number.
  void add(std::int64_t v) {
    hash ^= static_cast<std::uint64_t>(v);
    hash *= 1099511628211ull;
  }
  void onPhaseChanged(Match*, Player* p, int oldPhase, int newPhase) override {
    // Packs three numbers into one: seat 1 going from phase 2 to phase 3 adds 1043.
    add(p->index * 1000 + oldPhase * 20 + newPhase);
  }
  void onCardPlayed(Match*, Player* p, Card* card, bool discarded) override {
    // Seat 2 discarding the 7 of colour 3 adds 20000 + 3000 + 70 + 1 = 23071.
    add(p->index * 10000 + card->colour * 1000 + card->value * 10 + (discarded ? 1 : 0));
  }
  void onCardDrawn(Match*, Player* p, CardStack*, Card* card) override {
    add(card != nullptr ? p->index * 10000 + card->colour * 100 + card->value : -1);
  }
  void onPieceChosen(Match*, Player* p, Card*, Piece* piece) override { add(p->pieceIndex(piece)); }
  void onBonusPieceChosen(Match*, Player* p, Bonus*, Piece* piece) override {
    // The offsets of 100 here and 200 for colours keep these answers apart from an ordinary piece
    // choice with the same index.
    add(100 + p->pieceIndex(piece));
  }
  void onColorChosen(Match*, Player*, Piece*, int colour) override { add(200 + colour); }
};

struct MatchOutcome {
  std::uint64_t hash = 0;
  bool ended = false;
  // Counts updates after which a seat asked for a card was still in that phase with as many cards
  // as before.
  int refusedTurns = 0;
};

// A three-seat match of Normal, Easy and Normal, stepped only while no seat thinks.
MatchOutcome playMatch(float seed, int delayMs) {
  Match m(MatchModeClassic, seed, -1, -1);
  m.start(MatchModeClassic, 0, 0);
  for (int s = 0; s < 3; ++s) {
    Player* p = nullptr;
    if (s == 1) {
      p = new AI_v0::DruvanPlayerImpl_AI_ShortTerm4(&m, s);
    } else {
      auto* normal = new DruvanPlayerImpl_AI_v7(&m, s);
      // Seats 0 and 2 get different generator seeds, 11 and 13, so their delays do not run in
      // step.
      normal->setThinkDelay(delayMs, 11u + static_cast<std::uint32_t>(s));
      p = normal;
    }
    // A player the match did not accept still belongs to this function and is freed here.
    if (!m.addPlayer(s, p)) delete p;
  }
  EventHash events;
  // Attached before begin, so events raised while the match opens are hashed too.
  m.listener = &events;
  m.begin();
  MatchOutcome outcome;
  const auto settle = [&m] {
    for (Player* p : m.players)
      while (p != nullptr && p->isDecisionPending()) std::this_thread::yield();
  };
  m.update(true);
  // The bound turns a match that never finishes into ended = false instead of a hanging test.
  for (int u = 0; u < 20000; ++u) {
    settle();
    if (m.isGameOver()) {
      outcome.ended = true;
      break;
    }
    // Kept from before the update, which may pass the turn to another seat.
    Player* seat = m.currentPlayer;
    const bool asked = seat != nullptr && seat->phase == PhasePlayCard;
    const int hand = asked ? seat->hand.count : 0;
    m.update(false);
    if (asked && seat->phase == PhasePlayCard && seat->hand.count == hand) ++outcome.refusedTurns;
  }
  settle();
  // events is destroyed before m, so the match must not keep a pointer to it.
  m.listener = nullptr;
  outcome.hash = events.hash;
  return outcome;
}

// Each seed is played twice, without a delay and with one of up to a few milliseconds. If a
// decision depended on when its thread finished, some event would differ and so would the hash.
TEST(NormalPlayer, ARandomDelayInTheDecisionThreadChangesNoMatch) {
  for (float seed : {0.125f, 0.5f, 0.8125f}) {
    const MatchOutcome plain = playMatch(seed, 0);
    const MatchOutcome delayed = playMatch(seed, 2);
    EXPECT_TRUE(plain.ended) << seed;
    EXPECT_EQ(plain.refusedTurns, 0) << seed;
    EXPECT_EQ(plain.hash, delayed.hash) << seed;
  }
}

}  // namespace
}  // namespace xq::druvan
