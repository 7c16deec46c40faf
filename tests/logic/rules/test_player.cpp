// The player base: fan-out order, decision threads, piece queries, scores and the base
// decisions.
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "logic/rules/Match.h"
#include "logic/rules/Player.h"
#include "support/RulesFixtures.h"

using namespace xq::druvan;
using namespace xq::druvan::rulestest;

namespace {

// A seat that thinks on its own thread, slowly, and counts its thoughts. Its think reads
// the match and its own fields after the pause, so a match deleted too early shows up.
class SlowThinker : public Player {
 public:
  SlowThinker(Match* m, int seat, int millis) : Player(m, seat, true), millis_(millis) {}
  ~SlowThinker() override { waitForDecision(); }
  void think(Match* m, int, int newPhase) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(millis_));
    lastSeen_ = m->handSize + newPhase + hand.count;
    thoughts.fetch_add(1);
  }
  std::atomic<int> thoughts{0};

 private:
  int millis_;
  int lastSeen_ = 0;
};

// A seat that logs when it thinks, to show thinking happens before the listeners hear.
class LoggingThinker : public RecordingSeat {
 public:
  LoggingThinker(Match* m, int seat, EventLog* log) : RecordingSeat(m, seat, log), log_(log) {}
  void think(Match*, int, int newPhase) override { log_->push_back("think" + std::to_string(newPhase)); }

 private:
  EventLog* log_;
};

void waitUntilIdle(const Player& p) {
  for (int i = 0; i < 2000 && p.isDecisionPending(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace

TEST(PlayerTest, FanOutGoesToSeatsInOrderThenTheListener) {
  EventLog log;
  RecordingListener screen("screen", &log);
  Match m(MatchModeClassic, 0.5f, -1, -1);
  m.start(MatchModeClassic, 0, 0);
  m.listener = &screen;
  m.addPlayer(2, new RecordingSeat(&m, 2, &log));
  m.addPlayer(0, new LoggingThinker(&m, 0, &log));
  m.begin();

  m.setPhase(m.players[0], PhasePlayCard);
  const EventLog expected = {"think1", "seat0:phase1", "seat2:phase1", "screen:phase1"};
  EXPECT_EQ(log, expected);

  log.clear();
  m.notifyColorChosen(&m, m.players[2], nullptr, &m.colors[3]);
  m.notifyCardDrawn(&m, m.players[2], &m.drawPile, nullptr);
  const EventLog expected2 = {"seat0:colour3",    "seat2:colour3",    "screen:colour3",
                              "seat0:drawn-none", "seat2:drawn-none", "screen:drawn-none"};
  EXPECT_EQ(log, expected2);
}

TEST(PlayerTest, ThreadedSeatAskedTwiceWhileBusyThinksOnce) {
  auto m = classicMatch(0);
  auto* seat = new SlowThinker(m.get(), 0, 60);
  ASSERT_TRUE(m->addPlayer(0, seat));
  seat->requestDecision(m.get(), 0, 1);
  EXPECT_TRUE(seat->isDecisionPending());
  seat->requestDecision(m.get(), 1, 2);  // dropped: the first decision still runs
  waitUntilIdle(*seat);
  EXPECT_FALSE(seat->isDecisionPending());
  EXPECT_EQ(seat->thoughts.load(), 1);

  seat->requestDecision(m.get(), 2, 3);  // a later request runs again
  waitUntilIdle(*seat);
  EXPECT_EQ(seat->thoughts.load(), 2);
}

// A seat keeps its decision thread between decisions: a turn does not start a thread.
// waitForDecision returns once the decision has ended, with the thread still there.
TEST(PlayerTest, ASeatsDecisionsRunOnOneThreadOfItsOwn) {
  class ThreadNoter : public Player {
   public:
    ThreadNoter(Match* m, int seat) : Player(m, seat, true) {}
    ~ThreadNoter() override { waitForDecision(); }
    void think(Match*, int, int) override {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      threads.push_back(static_cast<long>(syscall(SYS_gettid)));  // thread ids are reused, task ids not
    }
    std::vector<long> threads;  // read only while no decision runs
  };
  auto m = classicMatch(0);
  auto* seat = new ThreadNoter(m.get(), 0);
  ASSERT_TRUE(m->addPlayer(0, seat));
  for (int phase = 1; phase <= 3; ++phase) {
    seat->requestDecision(m.get(), phase - 1, phase);
    EXPECT_TRUE(seat->isDecisionPending());
    seat->waitForDecision();
    EXPECT_FALSE(seat->isDecisionPending());
    ASSERT_EQ(seat->threads.size(), static_cast<size_t>(phase)) << "the decision had not ended";
  }
  EXPECT_NE(seat->threads[0], static_cast<long>(syscall(SYS_gettid)));
  EXPECT_EQ(seat->threads[1], seat->threads[0]);
  EXPECT_EQ(seat->threads[2], seat->threads[0]);
  EXPECT_TRUE(seat->decisionThread.joinable());
  m.reset();  // the idle thread ends with its seat
}

// On a test run's fixed time step the match waits at its next update for a seat that
// thinks on its own thread, so the answer never depends on the machine's speed.
TEST(PlayerTest, AMatchThatAwaitsThinkingTakesTheAnswerAtItsNextUpdate) {
  auto m = std::make_unique<Match>(MatchModeClassic, 0.5f, -1, -1);
  m->start(MatchModeClassic, 0, 0);
  auto* seat = new SlowThinker(m.get(), 0, 200);
  ASSERT_TRUE(m->addPlayer(0, seat));
  ASSERT_TRUE(m->addPlayer(1, new Player(m.get(), 1, false)));
  m->begin();
  m->awaitThinking = true;
  m->currentPlayer = seat;
  seat->requestDecision(m.get(), 0, PhasePlayCard);
  ASSERT_TRUE(seat->isDecisionPending());
  m->update(false);
  EXPECT_GE(seat->thoughts.load(), 1) << "the update went on before the thread had thought";
}

TEST(PlayerTest, ASeatWhoseThreadCannotStartThinksAtOnceAndIsNotLeftBusy) {
  // The platform refuses every new thread.
  class NoThreads : public Player {
   public:
    NoThreads(Match* m, int seat) : Player(m, seat, true) {}
    void think(Match*, int, int) override { ++thoughts; }
    void startDecisionThread(DecisionRequest*) override {
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    }
    int thoughts = 0;
  };
  auto m = classicMatch(0);
  auto* seat = new NoThreads(m.get(), 0);
  ASSERT_TRUE(m->addPlayer(0, seat));
  seat->requestDecision(m.get(), 0, 1);
  EXPECT_FALSE(seat->isDecisionPending());
  EXPECT_EQ(seat->thoughts, 1);
  seat->requestDecision(m.get(), 1, 2);  // not dropped as if a worker still ran
  EXPECT_EQ(seat->thoughts, 2);
}

TEST(PlayerTest, DeletingAMatchWhileASeatThinksIsClean) {
  auto m = std::make_unique<Match>(MatchModeClassic, 0.5f, -1, -1);
  m->start(MatchModeClassic, 0, 0);
  auto* slow = new SlowThinker(m.get(), 0, 80);
  auto* other = new SlowThinker(m.get(), 1, 40);
  m->addPlayer(0, slow);
  m->addPlayer(1, other);
  m->begin();
  m->setPhase(slow, PhasePlayCard);
  m->setPhase(other, PhasePlayCard);
  EXPECT_TRUE(slow->isDecisionPending());
  m.reset();  // waits for both workers, then deletes the seats
  SUCCEED();
}

TEST(PlayerTest, UnconfiguredCampaignSlotsCountAsAbsent) {
  auto m = campaignMatch(0, 2);  // two paths of nine steps: six slots, two configured
  Player& seat = *m->players[0];
  ASSERT_EQ(seat.pieceCount(), 6);
  int normal = -1, twice = -1, symbol = -1;
  EXPECT_EQ(seat.countUnplacedByKind(&normal, &twice, &symbol), 2);
  EXPECT_EQ(normal, 2);
  EXPECT_EQ(seat.countUnplacedByWeight(nullptr, nullptr), 2);
  EXPECT_EQ(seat.findUnplacedPiece(true, true), seat.pieces[0]);
  EXPECT_EQ(seat.findMovablePiece(true, true), seat.pieces[0]);
  EXPECT_TRUE(seat.hasUnfinishedPiece());

  // Both pieces at their path end: nothing is left, and the empty slots do not count.
  placePiece(*seat.pieces[0], m->steps[0][8]);
  placePiece(*seat.pieces[1], m->steps[1][8]);
  EXPECT_TRUE(seat.pieces[0]->isAtPathEnd()) << "position + 1 reaches the level's length";
  EXPECT_FALSE(seat.hasUnfinishedPiece());
  EXPECT_EQ(seat.findUnplacedPieceOfKinds(true, true, true), nullptr);
  EXPECT_EQ(seat.findMovablePiece(true, true), nullptr);
  EXPECT_EQ(seat.firstPieceNotAtEnd(), nullptr);
  EXPECT_EQ(seat.countAtEndByKind(&normal, &twice, &symbol), 2);
  EXPECT_EQ(seat.chooseBonusPiece(m.get(), nullptr), nullptr);
  EXPECT_EQ(seat.choosePiece(m.get(), nullptr), nullptr);

  // On a seven-step field the end is position 6, not 8.
  auto shortField = campaignMatch(0, 0);
  Player& s2 = *shortField->players[0];
  placePiece(*s2.pieces[0], shortField->steps[0][6]);
  EXPECT_TRUE(s2.pieces[0]->isAtPathEnd());
  EXPECT_EQ(s2.countAtEndByKind(nullptr, nullptr, nullptr), 1);
}

TEST(PlayerTest, PieceQueriesAndScores) {
  auto m = classicMatch(2);
  Player& seat = *m->players[0];
  EXPECT_EQ(seat.pieceCount(), 5);
  EXPECT_EQ(seat.countFreeColors(), 5);
  placePiece(*seat.pieces[4], m->steps[2][6]);  // the double piece on position 6
  EXPECT_EQ(seat.pieceScore(), 12);
  EXPECT_EQ(seat.pieceOnColor(2), seat.pieces[4]);
  EXPECT_EQ(seat.pieceForColorInMatch(m.get(), 2), seat.pieces[4]);
  EXPECT_EQ(seat.countFreeColors(), 4);
  EXPECT_EQ(seat.firstFreeColor(), &m->colors[0]);
  EXPECT_EQ(seat.pieceIndex(seat.pieces[4]), 4);
  EXPECT_EQ(seat.pieceIndex(m->players[1]->pieces[0]), -1);
  EXPECT_EQ(seat.findUnplacedPiece(false, true), nullptr) << "the double piece is placed";
  placePiece(*seat.pieces[0], m->steps[2][8]);
  EXPECT_TRUE(seat.pieces[0]->isAtPathEnd());
  EXPECT_EQ(m->paths[2].piecesOnLastStep(), 1);
  EXPECT_EQ(seat.firstPlacedPieceNotAtEnd(), seat.pieces[4]);

  // Moorvale symbols: three colours, one of them three times.
  Match moorvale(MatchModeMoorvale, 0.5f, -1, -1);
  Player mv(&moorvale, 0, false);
  mv.counters[21] = 3;
  mv.counters[23] = 1;
  mv.counters[25] = 1;
  mv.counters[BonusPoints2] = 2;
  mv.extraPoints = 1;
  EXPECT_EQ(mv.bonusScore(false), 3 + 10 + 4 + 1);
  EXPECT_EQ(mv.colorSymbolBonus(0), 10);
  EXPECT_EQ(mv.colorSymbolBonus(-1), 10);

  // Collecting a tile counts it; a kind outside the counters counts nothing.
  Bonus odd(77);
  EXPECT_EQ(seat.collectBonus(m.get(), &odd), nullptr);
  Bonus stone(BonusWishStone);
  EXPECT_EQ(*seat.collectBonus(m.get(), &stone), 1);
}

TEST(PlayerTest, BaseChooseCardDiscardsOnceInThirtyOne) {
  // With one playable card the seat draws two numbers: the index, then the discard roll.
  int discards = 0;
  for (int i = 0; i < 200; ++i) {
    const float seed = static_cast<float>(i) / 200.0f;
    auto m = classicMatch(2, seed);
    Player& seat = *m->players[0];
    while (seat.hand.count > 1) seat.hand.removeAt(0);
    m->currentPlayer = &seat;
    seat.phase = PhasePlayCard;
    MatchRandom predicted = m->random;
    predicted.next();
    const bool expectDiscard = predicted.next() % 31 == 0;
    seat.chooseCard(m.get());
    EXPECT_EQ(m->lastCardDiscarded, expectDiscard) << "seed " << seed;
    EXPECT_EQ(seat.hand.count, 0);
    discards += expectDiscard ? 1 : 0;
  }
  EXPECT_LT(discards, 30);
}

TEST(PlayerTest, BaseDrawCard) {
  auto m = classicMatch(2);
  Player& seat = *m->players[0];
  m->currentPlayer = &seat;
  seat.hand.removeAt(0);
  m->drawPile.keptOut = m->drawPile.count;  // nothing drawable
  seat.drawCard(m.get());
  EXPECT_EQ(seat.hand.count, 7) << "no pile to draw from";

  // Only one discard pile holds cards: the seat takes from it.
  Card* five = m->drawPile.top();
  const int colour = five->colour;
  m->discardPiles[colour].moveCard(m->drawPile.count - 1, m->drawPile);
  five->setLocation(m.get(), {LocationDiscardPile, colour});
  seat.drawCard(m.get());
  EXPECT_EQ(seat.hand.count, 8);
  EXPECT_EQ(five->location, LocationHand);
  EXPECT_EQ(five->locationIndex, 0);
}
