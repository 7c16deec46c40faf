#pragma once
// The kinds of seat that self-play runs can seat, by name. Every seat is wrapped so that
// the time of each of its card decisions is recorded.

#include <chrono>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "logic/rules/Match.h"
#include "logic/rules/Player.h"

namespace xq::druvan::selfplay {

// The times of one kind's card decisions, in nanoseconds.
using DecisionTimes = std::vector<int64_t>;

// A seat of the base class whose card decision (the think that answers the card
// question plus the choice itself) is timed into a kind's list. A threaded seat's think
// runs on its worker; the driver reads the figure only after the worker has finished.
template <typename Base>
class TimedSeat : public Base {
 public:
  template <typename... Args>
  explicit TimedSeat(DecisionTimes* sink, Args&&... args) : Base(std::forward<Args>(args)...), sink_(sink) {}
  ~TimedSeat() override { this->waitForDecision(); }

  void think(Match* m, int oldPhase, int newPhase) override {
    const auto started = Clock::now();
    Base::think(m, oldPhase, newPhase);
    if (newPhase == PhasePlayCard) thinkNanos_ = elapsed(started);
  }

  void chooseCard(Match* m) override {
    const auto started = Clock::now();
    Base::chooseCard(m);
    if (sink_ != nullptr) sink_->push_back(thinkNanos_ + elapsed(started));
    thinkNanos_ = 0;
  }

 private:
  using Clock = std::chrono::steady_clock;
  static int64_t elapsed(Clock::time_point since) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - since).count();
  }

  DecisionTimes* sink_;
  int64_t thinkNanos_ = 0;
};

// The times of every draw decision, by kind name, for the kinds that time them.
std::deque<std::pair<const char*, DecisionTimes>>& drawDecisionTimes();
DecisionTimes* drawTimesFor(const char* kind);

// A timed seat whose draw decisions are timed too.
template <typename Base>
class TimedDrawSeat : public TimedSeat<Base> {
 public:
  template <typename... Args>
  explicit TimedDrawSeat(DecisionTimes* sink, DecisionTimes* drawSink, Args&&... args)
      : TimedSeat<Base>(sink, std::forward<Args>(args)...), drawSink_(drawSink) {}

  void drawCard(Match* m) override {
    const auto started = std::chrono::steady_clock::now();
    Base::drawCard(m);
    if (drawSink_ != nullptr) {
      drawSink_->push_back(
          std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - started)
              .count());
    }
  }

 private:
  DecisionTimes* drawSink_;
};

// The most milliseconds a threaded computer seat sleeps, at random, before it answers
// (0: no delay). A delay must never change a match.
void setThinkDelayMs(int maxMs);
int thinkDelayMs();

// One kind of seat: its name on the command line and how a seat of it is made.
struct PlayerKind {
  const char* name;
  Player* (*make)(Match* match, int seat, DecisionTimes* times);
};

// The kinds that play the Moorvale variant (named mv...); the others play the classic game.
bool isMoorvaleKind(const PlayerKind& kind);

// Every kind, in the order the summary lists them.
const std::vector<PlayerKind>& playerKinds();

// The kind of that name, or null.
const PlayerKind* findPlayerKind(const char* name);

}  // namespace xq::druvan::selfplay
