// The self-play runs' check of one card decision: it must see exactly one card leave
// the hand, and a laid card must have been one its row took when the seat was asked.
#include <gtest/gtest.h>

#include <memory>

#include "logic/rules/Match.h"
#include "logic/rules/Player.h"
#include "tools/ai_selfplay/PlayChecker.h"

namespace xq::druvan {
namespace {

using selfplay::PlayChecker;
using Outcome = PlayChecker::Outcome;

// A begun two-seat classic match whose first seat is asked for a card.
std::unique_ptr<Match> askedMatch() {
  auto m = std::make_unique<Match>(MatchModeClassic, 0.25f, -1, -1);
  m->start(MatchModeClassic, 0, 0);
  for (int s = 0; s < 2; ++s) m->addPlayer(s, new Player(m.get(), s, false));
  m->begin();
  m->update(false);  // phase -1 -> PhasePlayCard for the first seat
  return m;
}

TEST(SelfPlayChecker, JudgesOneCardDecision) {
  enum Act { Nothing, LayLegal, Discard, LayTwice, ForeignCard };
  struct Case {
    const char* name;
    Act act;
    Outcome outcome;
  };
  const Case cases[] = {
      {"no card moved", Nothing, Outcome::Refused},
      {"one card laid on its row", LayLegal, Outcome::Fine},
      {"one card discarded", Discard, Outcome::Fine},
      {"two cards moved", LayTwice, Outcome::Illegal},
      {"a card that was not in the hand", ForeignCard, Outcome::Illegal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = askedMatch();
    Player* seat = m->currentPlayer;
    ASSERT_NE(seat, nullptr);
    ASSERT_EQ(seat->phase, PhasePlayCard);
    PlayChecker checker;
    m->listener = &checker;
    checker.arm(*m, seat);
    switch (c.act) {
      case Nothing:
        break;
      case LayLegal:
      case LayTwice:
        // Every row is empty, so any hand card may be laid.
        ASSERT_TRUE(m->playCard(seat, 0, false));
        if (c.act == LayTwice) {
          ASSERT_TRUE(m->playCard(seat, 0, true));
        }
        break;
      case Discard:
        ASSERT_TRUE(m->playCard(seat, 0, true));
        break;
      case ForeignCard:
        m->notifyCardPlayed(m.get(), seat, m->drawPile.top(), false);
        break;
    }
    EXPECT_EQ(checker.disarm(), c.outcome);
    m->listener = nullptr;
  }
}

// Cards moved by a seat that is not being watched are not judged.
TEST(SelfPlayChecker, IgnoresOtherSeats) {
  auto m = askedMatch();
  PlayChecker checker;
  m->listener = &checker;
  checker.arm(*m, m->players[1]);
  ASSERT_TRUE(m->playCard(m->currentPlayer, 0, false));
  EXPECT_EQ(checker.disarm(), Outcome::Refused);
  EXPECT_GT(checker.events, 0u);
  m->listener = nullptr;
}

}  // namespace
}  // namespace xq::druvan
