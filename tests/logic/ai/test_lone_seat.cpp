// A computer seat left alone at its table: whatever moment the other seat leaves at, the
// match reaches its end. A lone seat that keeps taking back the other discard pile's top
// card never shrinks the draw pile, so without care such a match would never end.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "logic/ai/DruvanMoorvaleAI.h"
#include "logic/ai/DruvanPlayerImpl_AI_ShortTerm4.h"
#include "logic/ai/DruvanPlayerImpl_AI_v7.h"
#include "logic/ai/DruvanPlayerImpl_AI_v9.h"
#include "logic/rules/Match.h"
#include "logic/rules/MatchListener.h"
#include "logic/rules/MoorvaleBoard.h"
#include "logic/rules/Player.h"

namespace xq::druvan {
namespace {

constexpr int MaxUpdates = 20000;

// One kind of computer seat, by the name the tools give it.
struct Kind {
  const char* name;
  bool moorvale;
  Player* (*make)(Match* m, int seat);
};

const Kind Kinds[] = {
    {"easy", false,
     [](Match* m, int s) -> Player* { return new AI_v0::DruvanPlayerImpl_AI_ShortTerm4(m, s); }},
    {"normal", false, [](Match* m, int s) -> Player* { return new AI_v7::DruvanPlayerImpl_AI_v7(m, s); }},
    {"hard", false, [](Match* m, int s) -> Player* { return new AI_v9::DruvanPlayerImpl_AI_v9(m, s); }},
    {"mv0", true, [](Match* m, int s) -> Player* { return new AI_MV::DruvanMoorvaleAI(m, s, 0); }},
    {"mv1", true, [](Match* m, int s) -> Player* { return new AI_MV::DruvanMoorvaleAI(m, s, 1); }},
    {"mv2", true, [](Match* m, int s) -> Player* { return new AI_MV::DruvanMoorvaleAI(m, s, 2); }},
    {"mv3", true, [](Match* m, int s) -> Player* { return new AI_MV::DruvanMoorvaleAI(m, s, 3); }},
    {"mv4", true, [](Match* m, int s) -> Player* { return new AI_MV::DruvanMoorvaleAI(m, s, 4); }},
};

// Two seats of the kind, built as the game screen builds a match.
std::unique_ptr<Match> twoSeats(const Kind& kind, float seed) {
  const int mode = kind.moorvale ? MatchModeMoorvale : MatchModeClassic;
  auto m = std::make_unique<Match>(mode, kind.moorvale ? 0.0f : seed, -1, -1);
  if (kind.moorvale) {
    m->setSeed(seed);
    m->moorvaleBoard->buildLayout();
  }
  m->start(mode, 0, 0);
  for (int s = 0; s < 2; ++s) {
    Player* seat = kind.make(m.get(), s);
    if (!m->addPlayer(s, seat)) delete seat;
  }
  m->begin();
  return m;
}

// Joins every seat's decision thread, so that the match is stepped or changed only while
// nobody thinks.
void awaitThinking(Match& m) {
  for (Player* p : m.players) {
    if (p != nullptr) p->waitForDecision();
  }
}

// Counts the cards the lone seat takes from a discard pile while the draw pile still
// holds one it could have drawn instead.
class LoneDrawWatch : public MatchListener {
 public:
  void onCardDrawn(Match* m, Player* seat, CardStack* source, Card*) override {
    if (alone && seat == m->players[0] && source != &m->drawPile && m->drawPile.drawableCount() > 0)
      ++discardTops;
  }
  bool alone = false;
  int discardTops = 0;
};

// Steps the match; seat 1 leaves before update leaveAt, as a client that goes does. True
// when the match ended; the watch hears the draws.
bool playsToTheEnd(Match& m, int leaveAt, LoneDrawWatch& watch) {
  m.listener = &watch;
  for (int u = 0; u < MaxUpdates; ++u) {
    awaitThinking(m);
    if (m.isGameOver()) return true;
    if (u == leaveAt) {
      Player* leaving = m.players[1];
      leaving->joined = false;
      watch.alone = true;
      if (m.currentPlayer == leaving) m.nextPlayer();
    }
    m.update(false);
  }
  return false;
}

// The seat left alone takes no discard-pile top while the draw pile holds a card, so the
// draw pile shrinks every turn; a seat that still took them could end only by chance.
TEST(LoneSeat, EveryMatchEndsWhateverMomentTheOtherSeatLeavesAt) {
  // Normal matches are the quickest to play, so they go over the most seeds.
  const int leaveAts[] = {0, 10, 60};
  for (const Kind& kind : Kinds) {
    const int seeds = std::string(kind.name) == "normal" ? 100 : 50;
    int unfinished = 0;
    for (int leaveAt : leaveAts) {
      for (int i = 0; i < seeds; ++i) {
        const float seed = (static_cast<float>(i) + 0.5f) / static_cast<float>(seeds);
        std::unique_ptr<Match> m = twoSeats(kind, seed);
        LoneDrawWatch watch;
        if (!playsToTheEnd(*m, leaveAt, watch)) {
          ++unfinished;
          ADD_FAILURE() << kind.name << ": seed " << seed << ", seat 1 left at update " << leaveAt
                        << ": the match never ended";
        }
        EXPECT_EQ(watch.discardTops, 0) << kind.name << ": seed " << seed << ", seat 1 left at update "
                                        << leaveAt << ": the lone seat took discard-pile tops";
        awaitThinking(*m);
        m->listener = nullptr;
      }
    }
    EXPECT_EQ(unfinished, 0) << kind.name;
  }
}

}  // namespace
}  // namespace xq::druvan
