// The Easy player keeps what it worked out from each colour's cards between decisions,
// keyed on the match's change counts. Every decision of whole matches is checked against
// an analysis made afresh, and the counts are checked to move for each kind of card move.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "logic/ai/DruvanPlayerImpl_AI_ShortTerm4.h"
#include "logic/rules/Card.h"
#include "logic/rules/Match.h"

namespace xq::druvan {
namespace {

using AI_v0::DruvanPlayerImpl_AI_ShortTerm4;

// Everything an analysis and its decision leave behind, as plain values.
struct Outcome {
  std::vector<int> values;
  std::vector<const Card*> cards;
  std::vector<float> figures;
  bool operator==(const Outcome& o) const {
    return values == o.values && cards == o.cards && figures == o.figures;
  }
};

Outcome outcomeOf(const DruvanPlayerImpl_AI_ShortTerm4& p) {
  Outcome out;
  for (int c = 0; c < ClassicColors; ++c) {
    const AI_v0::EasyColorPlan& plan = p.colorPlans[c];
    const AI_v0::EasyColorStats& stats = p.colorStats[c];
    out.values.insert(out.values.end(),
                      {plan.category, plan.hasPiece, plan.split.direction, stats.valid, stats.hasPiece,
                       stats.ownCards, stats.unseenCards, plan.split.playable.count, plan.split.dead.count});
    for (int i = 0; i < plan.split.playable.count; ++i) out.cards.push_back(plan.split.playable.at(i));
    for (int i = 0; i < plan.split.dead.count; ++i) out.cards.push_back(plan.split.dead.at(i));
  }
  out.values.insert(out.values.end(), {p.turnsLeft, p.candidates.plannedCards, p.candidates.plays.count,
                                       p.candidates.discards.count, p.decision.kind, p.decision.candidate});
  for (int i = 0; i < p.candidates.plays.count; ++i) {
    out.cards.push_back(p.candidates.plays.data[i].card);
    out.figures.push_back(p.candidates.plays.data[i].risk);
  }
  for (int i = 0; i < p.candidates.discards.count; ++i) {
    out.cards.push_back(p.candidates.discards.data[i].card);
    out.figures.insert(out.figures.end(),
                       {p.candidates.discards.data[i].loss, p.candidates.discards.data[i].weight});
  }
  out.cards.push_back(p.decision.card);
  out.figures.push_back(p.decision.score);
  return out;
}

// An Easy seat that, at every card decision, also analyses afresh from the same match
// and generator state and counts the decisions where the two differ.
class CheckedEasy : public DruvanPlayerImpl_AI_ShortTerm4 {
 public:
  using DruvanPlayerImpl_AI_ShortTerm4::DruvanPlayerImpl_AI_ShortTerm4;
  int checked = 0;
  int differing = 0;

  void think(Match* m, int oldPhase, int newPhase) override {
    if (m == nullptr || newPhase != PhasePlayCard) return;
    const MatchRandom before = m->random;
    DruvanPlayerImpl_AI_ShortTerm4::think(m, oldPhase, newPhase);
    const Outcome kept = outcomeOf(*this);
    const MatchRandom after = m->random;
    m->random = before;
    forgetCards();
    DruvanPlayerImpl_AI_ShortTerm4::think(m, oldPhase, newPhase);
    ++checked;
    if (!(outcomeOf(*this) == kept)) ++differing;
    // The one-pass piece lookup finds what the per-colour query finds.
    for (int c = 0; c < ClassicColors; ++c) {
      if (colorPlans[c].hasPiece != (pieceOnColor(c) != nullptr)) ++differing;
    }
    m->random = after;
  }
};

struct CheckedMatch {
  std::unique_ptr<Match> match;
  std::array<CheckedEasy*, MaxSeats> seats{};

  CheckedMatch(float seed, int count) : match(std::make_unique<Match>(MatchModeClassic, seed, -1, -1)) {
    match->start(MatchModeClassic, 0, 0);
    for (int s = 0; s < count; ++s) {
      seats[s] = new CheckedEasy(match.get(), s);
      EXPECT_TRUE(match->addPlayer(s, seats[s]));
    }
    match->begin();
  }
  // Runs at most the given number of steps; true when the match is over.
  bool run(int steps) {
    for (int i = 0; i < steps && !match->isGameOver(); ++i) match->update(false);
    return match->isGameOver();
  }
  void expectAgreement(const char* what) const {
    int checked = 0;
    for (const CheckedEasy* seat : seats) {
      if (seat == nullptr) continue;
      checked += seat->checked;
      EXPECT_EQ(seat->differing, 0) << what << ", seat " << seat->getIndex();
    }
    EXPECT_GT(checked, 0) << what;
  }
};

TEST(EasyCache, EveryDecisionOfWholeMatchesAgreesWithAFreshAnalysis) {
  // Plays, discards, draws from the draw pile and the discard piles, pieces entering and
  // moving: whole matches at each seat count meet them all.
  for (int seats : {2, 3, 4}) {
    for (int i = 0; i < 12; ++i) {
      CheckedMatch m(0.05f + 0.07f * static_cast<float>(i), seats);
      EXPECT_TRUE(m.run(20000));
      m.expectAgreement(seats == 2 ? "2 seats" : seats == 3 ? "3 seats" : "4 seats");
    }
  }
}

TEST(EasyCache, ALoadedStateRecordIsAnalysedAfresh) {
  // Another match's state, loaded halfway through, replaces every hand and row at once.
  for (int seats : {2, 4}) {
    CheckedMatch host(0.61f, seats);
    CheckedMatch client(0.23f, seats);
    host.run(120);
    client.run(90);
    MatchStateRecord record;
    host.match->writeState(record.bytes);
    ASSERT_TRUE(client.match->readState(record.bytes));
    EXPECT_TRUE(client.run(20000));
    client.expectAgreement("after a loaded record");
  }
}

// The change counts of seat 0 for colour 2 after one move of a colour-2 card.
struct MoveCase {
  const char* what;
  int fromLocation, fromIndex, toLocation, toIndex;
  bool seatCount;  // seatCardChanges(0, 2) moves
  bool viewCount;  // seatViewChanges(0, 2) moves
};

TEST(EasyCache, ChangeCountsMoveForTheMovesASeatCanSee) {
  const MoveCase cases[] = {
      {"draw pile to own hand", LocationDrawPile, 0, LocationHand, 0, true, true},
      {"own hand to own row", LocationHand, 0, LocationRow, 0, true, true},
      {"own hand to discard pile", LocationHand, 0, LocationDiscardPile, 2, true, true},
      {"discard pile to own hand", LocationDiscardPile, 2, LocationHand, 0, true, true},
      {"draw pile to another hand", LocationDrawPile, 0, LocationHand, 1, false, false},
      {"another hand to its row", LocationHand, 1, LocationRow, 1, false, true},
      {"another hand to discard pile", LocationHand, 1, LocationDiscardPile, 2, false, true},
      {"discard pile to another hand", LocationDiscardPile, 2, LocationHand, 1, false, true},
      {"draw pile out of play", LocationDrawPile, 0, LocationNone, -1, false, true},
  };
  for (const MoveCase& c : cases) {
    Match m(MatchModeClassic, 0.5f, -1, -1);
    Card& card = m.cards[0][2][4];
    card.location = c.fromLocation;
    card.locationIndex = c.fromIndex;
    const uint32_t seat = m.seatCardChanges(0, 2);
    const uint32_t view = m.seatViewChanges(0, 2);
    const uint32_t otherColour = m.seatViewChanges(0, 3);
    card.setLocation(&m, {c.toLocation, c.toIndex});
    EXPECT_EQ(m.seatCardChanges(0, 2) != seat, c.seatCount) << c.what;
    EXPECT_EQ(m.seatViewChanges(0, 2) != view, c.viewCount) << c.what;
    EXPECT_EQ(m.seatViewChanges(0, 3), otherColour) << c.what;
  }
}

}  // namespace
}  // namespace xq::druvan
