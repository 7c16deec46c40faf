// The Moorvale computer player's decisions: carrying out the plan, the fallbacks that keep
// every question answered, the draw pile, the discard-card bonus (answered on the decision
// thread, applied by the turn machine) and the decision thread's end.
#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

#include "logic/ai/DruvanMoorvaleAI.h"
#include "logic/rules/MatchListener.h"
#include "tests/logic/ai/test_moorvale_ai_fixture.h"

namespace xq::druvan::AI_MV {
namespace {

using mvtest::MoorvaleTable;

void waitFor(const Player* seat) {
  while (seat->isDecisionPending()) std::this_thread::yield();
}

// Steps the match one handler at a time until the seat reaches the phase (or gives up).
bool runUntil(Match& m, DruvanMoorvaleAI* ai, int phase, int limit = 50) {
  for (int i = 0; i < limit; ++i) {
    waitFor(ai);
    if (ai->phase == phase) return true;
    m.update(false);
  }
  waitFor(ai);
  return ai->phase == phase;
}

struct PhaseLog : MatchListener {
  std::vector<std::pair<int, int>> changes;
  void onPhaseChanged(Match*, Player*, int oldPhase, int newPhase) override {
    changes.emplace_back(oldPhase, newPhase);
  }
};

// Pieces 2 and 3 on (0, 2), one move deep: the plan lays colour 0 and moves piece 3 to
// (0, 3) (the search's tie order).
void planPosition(MoorvaleTable& t) {
  t.setDrawsLeft(1);
  t.place(0, 2, 0, 2);
  t.place(0, 3, 0, 2);
  t.setHand(0, {{0, 1}, {1, 1}});
}

TEST(MoorvalePlayer, CarriesOutThePlan) {
  MoorvaleTable t(2, 2);
  planPosition(t);
  t.ai->planWithSearch();
  ASSERT_EQ(t.ai->decision, DruvanMoorvaleAI::DecisionPlay);
  ASSERT_EQ(t.ai->plays.count, 1);
  EXPECT_FLOAT_EQ(t.ai->plays[0].score, 0.0f);
  Card* card = t.ai->plays[t.ai->chosenCandidate].card;
  EXPECT_EQ(card->colour, 0);
  EXPECT_EQ(card->value, 1);
  EXPECT_EQ(t.ai->fruitlessSearches, 0);

  t.match->lastCard = card;
  EXPECT_EQ(t.ai->choosePiece(t.match.get(), card), t.ai->pieces[3]);
  EXPECT_EQ(t.ai->chosenPiece, 3);
  EXPECT_EQ(t.ai->chooseNode(), t.cell(0, 3));
}

// Without a plan the seat discards its fallback card and counts the fruitless search; the
// next search with a plan resets the count.
TEST(MoorvalePlayer, DiscardsWhenTheSearchFindsNoPlan) {
  MoorvaleTable t(2, 4);
  t.setHand(0, {{0, 2}, {0, 7}});
  t.setRow(0, 0, {8, 5});  // descending from 5: the 7 is dead
  t.ai->planWithSearch();
  EXPECT_EQ(t.ai->decision, DruvanMoorvaleAI::DecisionDiscard);
  ASSERT_EQ(t.ai->discards.count, 1);
  EXPECT_EQ(t.ai->discards[0].card->value, 7);
  EXPECT_EQ(t.ai->fruitlessSearches, 1);
  t.ai->planWithSearch();
  EXPECT_EQ(t.ai->fruitlessSearches, 2);

  planPosition(t);
  t.setRow(0, 0, {});
  t.ai->planWithSearch();
  EXPECT_EQ(t.ai->decision, DruvanMoorvaleAI::DecisionPlay);
  EXPECT_EQ(t.ai->fruitlessSearches, 0);
}

TEST(MoorvalePlayer, FallbackDiscardCard) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, std::vector<int>>> rows;  // colour, values
    std::vector<mvtest::CardSpec> hand;
    mvtest::CardSpec expected;
  };
  const Case cases[] = {
      {"a card below an ascending row goes at once", {{1, {2, 6}}}, {{0, 5}, {1, 3}, {1, 9}}, {1, 3}},
      {"else the card farthest from its row's top", {{0, {1, 2}}, {1, {2, 3}}}, {{0, 3}, {1, 9}}, {1, 9}},
      {"empty rows: the card farthest from both ends", {}, {{0, 2}, {0, 3}, {1, 4}, {1, 8}}, {1, 4}},
      {"a lone card of an empty row is taken", {}, {{0, 3}, {0, 4}, {2, 5}}, {2, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MoorvaleTable t(2, 2);
    for (const auto& [colour, values] : c.rows) {
      CardStack& row = t.ai->rows[colour];
      row.clear();
      for (int v : values) row.push(t.card(colour, v));
    }
    t.setHand(0, {});
    for (const mvtest::CardSpec& s : c.hand) t.ai->hand.push(t.card(s.colour, s.value));
    t.ai->analyseColors();
    const Card* card = t.ai->fallbackDiscardCard();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->colour, c.expected.colour);
    EXPECT_EQ(card->value, c.expected.value);
  }
}

// The seat always lays or discards a card, even when the chosen card has left its hand or
// no analysis ran.
TEST(MoorvalePlayer, AlwaysAnswersTheCardQuestion) {
  for (const bool cardGone : {false, true}) {
    SCOPED_TRACE(cardGone ? "chosen card gone" : "no analysis");
    MoorvaleTable t(2, 2);
    planPosition(t);
    t.ai->phase = PhasePlayCard;
    if (cardGone) {
      t.ai->planWithSearch();
      t.ai->analysed = true;
      int at = 0;
      ASSERT_TRUE(t.ai->hand.indexOf(t.ai->plays[0].card, at));
      t.ai->hand.removeAt(at);
    }
    const int before = t.ai->hand.count;
    t.ai->chooseCard(t.match.get());
    EXPECT_EQ(t.ai->hand.count, before - 1);
    EXPECT_NE(t.match->lastCard, nullptr);
    EXPECT_EQ(t.match->lastCardDiscarded, cardGone);
  }
}

// Without a plan step the piece is one that can move on the card's colour and the cell one
// it may enter.
TEST(MoorvalePlayer, AnswersPieceAndCellWithoutAPlan) {
  MoorvaleTable t(2, 2);
  t.place(0, 1, 0, 3);
  Card* card = t.card(4, 3);
  t.match->lastCard = card;
  Piece* piece = t.ai->choosePiece(t.match.get(), card);
  ASSERT_NE(piece, nullptr);
  std::vector<Piece*> movable;
  t.ai->movablePiecesVariant(movable, 4);
  EXPECT_EQ(piece, movable.back());
  MoorvaleCell* cell = t.ai->chooseNode();
  ASSERT_NE(cell, nullptr);
  EXPECT_TRUE(t.match->isMoorvaleTarget(piece, cell));
}

TEST(MoorvalePlayer, ChooseDrawPile) {
  struct Case {
    const char* name;
    int drawsLeft;
    int pileTop;  // colour 0, on the seat's ascending row 2, 5
    bool leading;
    bool blockedColour;
    bool justDiscarded;
    bool alwaysDrawable;
    int expected;  // -1: the draw pile
  };
  const Case cases[] = {
      {"gap 3 with many draws left", 60, 8, false, false, false, false, 0},
      {"gap 4 with many draws left", 60, 9, false, false, false, false, -1},
      {"gap 4 at four draws per seat", 8, 9, false, false, false, false, 0},
      {"a dead top is no candidate", 8, 4, false, false, false, false, -1},
      {"two cards left while leading", 2, 6, true, false, false, false, -1},
      {"two cards left while not leading", 2, 6, false, false, false, false, 0},
      {"the colour put away with the bonus", 60, 6, false, true, false, false, -1},
      {"the card just discarded", 60, 6, false, false, true, false, -1},
      {"both, when piles are always drawable", 60, 6, false, true, true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MoorvaleTable t(2, 2);
    t.setDrawsLeft(c.drawsLeft);
    t.setRow(0, 0, {2, 5});
    t.setHand(0, {{1, 5}});
    t.setPileTop(0, c.pileTop);
    if (c.leading) t.place(0, 3, 0, 3);
    if (c.blockedColour) t.ai->chosenCardColor = 0;
    if (c.justDiscarded) {
      t.match->lastCard = t.match->discardPiles[0].top();
      t.match->lastCardDiscarded = true;
    }
    t.match->discardAlwaysDrawable = c.alwaysDrawable;
    t.ai->analyseColors();
    EXPECT_EQ(t.ai->chooseDrawPile(), c.expected);
  }
}

TEST(MoorvalePlayer, WantsDiscardBonus) {
  struct Case {
    const char* name;
    int drawsLeft;
    bool leading;
    bool deadCard;  // a dead hand card that seat 1 could not use
    bool expected;
  };
  const Case cases[] = {
      {"two draws left while strictly ahead", 2, true, false, true},
      {"two draws left, level", 2, false, false, false},
      {"more draws left", 5, true, false, false},
      {"a dead card nobody can use", 40, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MoorvaleTable t(2, 2);
    t.setDrawsLeft(c.drawsLeft);
    t.setHand(0, {{1, 4}});
    if (c.leading) t.place(0, 3, 0, 3);
    if (c.deadCard) {
      t.setHand(0, {{0, 3}, {1, 4}});
      t.setRow(0, 0, {2, 6, 7});
      t.setRow(1, 0, {5, 1});
    }
    t.ai->analyseColors();
    EXPECT_EQ(t.ai->wantsDiscardBonus(), c.expected);
  }
}

// A dead 3 on the ascending row 2, 5, 8 does not lie above the 5 before the top: it gets
// no score and goes itself; a dead 6 scores 3 and the row's top 8 goes, reopening the row.
TEST(MoorvalePlayer, ChooseDiscardBonusCard) {
  for (const int dead : {3, 6}) {
    SCOPED_TRACE(dead);
    MoorvaleTable t(2, 2);
    t.setRow(0, 0, {2, 5, 8});
    t.setRow(1, 0, {5, 1});  // seat 1 can use neither card
    t.setHand(0, {{0, dead}, {2, 4}});
    Card* card = t.ai->chooseDiscardBonusCard();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->colour, 0);
    EXPECT_EQ(card->value, dead == 3 ? 3 : 8);
    EXPECT_EQ(t.ai->chosenCard, card);
  }
}

// The decision thread only leaves its answer; the turn machine applies it on the next
// update, in the same order of phase events.
TEST(MoorvalePlayer, DiscardBonusAnswerIsAppliedByTheTurnMachine) {
  struct Case {
    int drawsLeft;
    int expectedPhase;
  };
  for (const Case& c : {Case{2, PhaseChooseDiscardBonusCard}, Case{5, PhaseCardToDraw}}) {
    SCOPED_TRACE(c.drawsLeft);
    MoorvaleTable t(2, 2);
    ASSERT_TRUE(t.ai->threaded);
    PhaseLog log;
    t.match->listener = &log;
    t.setDrawsLeft(c.drawsLeft);
    t.setHand(0, {{1, 4}});
    t.place(0, 3, 0, 3);
    t.match->setPhase(t.ai, PhaseChooseToUseDiscardBonus);
    waitFor(t.ai);
    EXPECT_EQ(t.ai->phase, PhaseChooseToUseDiscardBonus);
    t.match->update(false);
    waitFor(t.ai);
    EXPECT_EQ(t.ai->phase, c.expectedPhase);
    ASSERT_EQ(log.changes.size(), 2u);
    EXPECT_EQ(log.changes[0].second, PhaseChooseToUseDiscardBonus);
    EXPECT_EQ(log.changes[1],
              std::make_pair(static_cast<int>(PhaseChooseToUseDiscardBonus), c.expectedPhase));
    // The answer is taken once.
    EXPECT_EQ(t.ai->takeDiscardBonusAnswer(), PhaseNone);
    t.match->listener = nullptr;
  }
}

// A seat that does not answer the question itself (a human's is answered by the screen)
// stays in the phase.
TEST(MoorvalePlayer, SeatWithoutAnAnswerWaitsInTheDiscardBonusPhase) {
  MoorvaleTable t(2, 2);
  Player* other = t.seat(1);
  t.match->currentPlayer = other;
  t.match->setPhase(other, PhaseChooseToUseDiscardBonus);
  t.match->update(false);
  EXPECT_EQ(other->phase, PhaseChooseToUseDiscardBonus);
}

// Piece 3 lays colour 0 onto the clover at (0, 4); the plan's next step is the extra move
// of the double piece from (1, 1), which the turn machine makes at once (one link).
TEST(MoorvalePlayer, FollowsThePlanThroughAClover) {
  MoorvaleTable t(2, 2);
  t.setDrawsLeft(1);
  t.putTile(0, 4, BonusClover);
  t.place(0, 1, 2, 1);
  t.place(0, 2, 3, 0);
  t.place(0, 3, 0, 3);
  t.place(0, 4, 1, 1);
  t.setHand(0, {{0, 1}});
  t.ai->phase = PhaseIdle;
  ASSERT_TRUE(runUntil(*t.match, t.ai, PhaseCardToDraw));
  EXPECT_EQ(t.ai->pieces[3]->cell, t.cell(0, 4));
  EXPECT_EQ(t.ai->pieces[4]->cell, t.cell(1, 2));
  EXPECT_EQ(t.ai->counters[BonusClover], 1);
}

// When the plan ends with the move that reached the clover, the extra move is the best one
// the search generated below it (piece 3 on to (0, 5)), not just any piece that can move.
TEST(MoorvalePlayer, PlanEndingOnACloverTakesTheBestExtraMove) {
  MoorvaleTable t(2, 2);
  t.setDrawsLeft(1);
  t.putTile(0, 4, BonusClover);
  t.place(0, 1, 2, 1);
  t.place(0, 2, 3, 0);
  t.place(0, 3, 0, 3);
  t.setHand(0, {{0, 1}});
  t.ai->planWithSearch();
  ASSERT_GE(t.ai->planStep, 0);
  t.ai->planLeaf = t.ai->planStep;  // the plan ends on the clover
  t.match->placeMoorvalePiece(t.ai->pieces[3], 0, 4);
  t.match->pieceAwaitingColor = nullptr;
  Piece* piece = t.ai->chooseBonusPiece(t.match.get(), t.cell(0, 4)->bonuses.front());
  EXPECT_EQ(piece, t.ai->pieces[3]);
  EXPECT_EQ(t.ai->chosenPiece, 3);
  t.match->pieceAwaitingColor = piece;
  EXPECT_EQ(t.ai->chooseNode(), t.cell(0, 5));

  // With no extra move generated at all, any piece that can move.
  t.ai->planTree.reset();
  t.ai->planStep = t.ai->planLeaf = t.ai->planRoot = -1;
  piece = t.ai->chooseBonusPiece(t.match.get(), nullptr);
  ASSERT_NE(piece, nullptr);
  EXPECT_FALSE(piece->cell->successors.empty());
}

// Destroying the match while a deep search runs on the decision thread waits for it.
TEST(MoorvalePlayer, WaitsForItsDecisionThreadBeforeItGoes) {
  for (int i = 0; i < 3; ++i) {
    MoorvaleTable t(4, 3, 0.1f + 0.2f * static_cast<float>(i));
    t.setHand(0, {{0, 1}, {0, 9}, {1, 2}, {1, 8}, {2, 3}, {3, 1}, {4, 2}, {4, 9}});
    t.match->setPhase(t.ai, PhasePlayCard);
    // The search runs on the worker: the seat is busy when the match goes.
    EXPECT_TRUE(t.ai->isDecisionPending());
  }
}

}  // namespace
}  // namespace xq::druvan::AI_MV
