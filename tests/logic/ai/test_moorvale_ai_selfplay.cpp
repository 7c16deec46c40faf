// Whole Moorvale matches between computer players of every level (levels 2 to 4 on their
// decision threads) and a random seat: every question is answered, every card laid, the
// match ends, and the same seed gives the same match. Two seats that find no plan any
// more and only hand discard-pile tops round still end their match.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "logic/ai/DruvanMoorvaleAI.h"
#include "logic/rules/Card.h"
#include "logic/rules/Match.h"
#include "logic/rules/MatchListener.h"
#include "logic/rules/MoorvaleBoard.h"
#include "tools/rules_soak/MoorvaleSoakSeat.h"

namespace xq::druvan::AI_MV {
namespace {

// Folds every event into a hash and counts the cards laid.
struct EventHash : MatchListener {
  uint64_t hash = 1469598103934665603ull;
  int cardsPlayed = 0;
  void mix(int64_t v) { hash = (hash ^ static_cast<uint64_t>(v)) * 1099511628211ull; }
  void onPhaseChanged(Match*, Player* p, int oldPhase, int newPhase) override {
    mix(1);
    mix(p->getIndex());
    mix(oldPhase);
    mix(newPhase);
  }
  void onCardPlayed(Match*, Player* p, Card* card, bool discarded) override {
    ++cardsPlayed;
    mix(2);
    mix(p->getIndex());
    mix(card->colour * 11 + card->value);
    mix(discarded);
  }
  void onCardDrawn(Match*, Player* p, CardStack*, Card* card) override {
    mix(3);
    mix(p->getIndex());
    mix(card != nullptr ? card->colour * 11 + card->value : -1);
  }
  void onPieceChosen(Match*, Player* p, Card*, Piece* piece) override {
    mix(4);
    mix(p->pieceIndex(piece));
  }
  void onBonusPieceChosen(Match*, Player* p, Bonus*, Piece* piece) override {
    mix(5);
    mix(p->pieceIndex(piece));
  }
};

struct Outcome {
  bool ended = false;
  bool cardRefused = false;
  int stuckPhase = -99;
  uint64_t hash = 0;
};

// levels: one entry per seat, -1 for the random seat.
Outcome play(float seed, const std::vector<int>& levels) {
  auto m = std::make_unique<Match>(MatchModeMoorvale, 0.0f, -1, -1);
  m->setSeed(seed);
  m->moorvaleBoard->buildLayout();
  m->start(MatchModeMoorvale, 0, 0);
  for (int s = 0; s < static_cast<int>(levels.size()); ++s) {
    Player* seat = levels[s] < 0 ? static_cast<Player*>(new soak::MoorvaleSoakSeat(m.get(), s))
                                 : new DruvanMoorvaleAI(m.get(), s, levels[s]);
    m->addPlayer(s, seat);
  }
  m->begin();
  EventHash events;
  m->listener = &events;
  Outcome out;
  int quiet = 0;
  for (int u = 0; u < 20000; ++u) {
    for (int s = 0; s < m->numPlayers; ++s) {
      while (m->players[s]->isDecisionPending()) std::this_thread::yield();
    }
    if (m->isGameOver()) {
      out.ended = true;
      break;
    }
    Player* seat = m->currentPlayer;
    const bool cardQuestion =
        seat != nullptr && seat->phase == PhasePlayCard && seat->getType() == PlayerTypeMoorvale;
    if (seat != nullptr && seat->getType() != PlayerTypeMoorvale) {
      soak::MoorvaleSoakSeat::answerDiscardBonus(*m);
    }
    const uint64_t before = events.hash;
    const int played = events.cardsPlayed;
    m->update(false);
    for (int s = 0; s < m->numPlayers; ++s) {
      while (m->players[s]->isDecisionPending()) std::this_thread::yield();
    }
    if (cardQuestion && events.cardsPlayed == played) {
      out.cardRefused = true;
      break;
    }
    quiet = events.hash == before ? quiet + 1 : 0;
    if (quiet > 100) {
      out.stuckPhase = seat != nullptr ? seat->phase : -1;
      break;
    }
  }
  m->listener = nullptr;
  out.hash = events.hash;
  return out;
}

TEST(MoorvaleSelfPlay, MatchesEndWithEveryQuestionAnswered) {
  const std::vector<std::vector<int>> lineUps = {
      {4, 2}, {3, 4}, {2, 3, 4}, {4, 2, 3, -1}, {0, 1, -1}, {3, 3},
  };
  for (size_t k = 0; k < lineUps.size(); ++k) {
    for (int i = 0; i < 4; ++i) {
      const float seed = static_cast<float>(k * 4 + i + 1) / 29.0f;
      SCOPED_TRACE(::testing::Message() << "line-up " << k << " seed " << seed);
      const Outcome a = play(seed, lineUps[k]);
      EXPECT_TRUE(a.ended);
      EXPECT_FALSE(a.cardRefused);
      EXPECT_EQ(a.stuckPhase, -99);
      if (i == 0) {
        EXPECT_EQ(play(seed, lineUps[k]).hash, a.hash);
      }
    }
  }
}

// Seeds (ai_selfplay's matches of two seats, by the levels of seats 0 and 1) whose seats
// came to stand with nothing their searches would lay: each discarded a card and took a
// discard-pile top back, turn after turn, and the draw pile never shrank.
TEST(MoorvaleSelfPlay, SeatsThatOnlyTradeDiscardTopsStillEnd) {
  struct Case {
    float seed;
    int seat0;
    int seat1;
  };
  const Case cases[] = {
      {0x1.e6dabap-1f, 3, 2}, {0x1.0991d8p-3f, 2, 3}, {0x1.9baf6p-2f, 2, 4},  {0x1.fa42ep-5f, 2, 4},
      {0x1.0098d2p-1f, 2, 4}, {0x1.ce8754p-1f, 2, 3}, {0x1.18ee78p-3f, 2, 3}, {0x1.b3ebf4p-1f, 2, 3},
      {0x1.5a7c9p-1f, 3, 4},  {0x1.d37b9p-4f, 4, 3},  {0x1.945e98p-1f, 4, 2}, {0x1.fd8822p-1f, 4, 2},
      {0x1.e6dabap-1f, 2, 4}, {0x1.791efap-1f, 4, 2}, {0x1.e074e4p-2f, 2, 4}, {0x1.e6dabap-1f, 3, 4},
      {0x1.a4a628p-1f, 3, 4}, {0x1.3bc352p-1f, 4, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "seed " << c.seed << " levels " << c.seat0 << "," << c.seat1);
    const Outcome out = play(c.seed, {c.seat0, c.seat1});
    EXPECT_TRUE(out.ended);
    EXPECT_FALSE(out.cardRefused);
    EXPECT_EQ(out.stuckPhase, -99);
  }
}

}  // namespace
}  // namespace xq::druvan::AI_MV
