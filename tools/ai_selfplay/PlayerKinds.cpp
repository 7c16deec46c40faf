/*
 * Turns a kind's name into a seat that times its own decisions. A fixed table pairs each name with
 * a factory, and callers find an entry there and call its make. The normal and hard factories also
 * read the shared think delay and fetch a draw-time list by name. The delay therefore has to be
 * set before seats are made, as later changes do not reach existing ones.
 */
#include "tools/ai_selfplay/PlayerKinds.h"

#include <cstring>

#include "logic/ai/DruvanMoorvaleAI.h"
#include "logic/ai/DruvanPlayerImpl_AI_ShortTerm4.h"
#include "logic/ai/DruvanPlayerImpl_AI_v7.h"
#include "logic/ai/DruvanPlayerImpl_AI_v9.h"
#include "tools/rules_soak/MoorvaleSoakSeat.h"

namespace xq::druvan::selfplay {

namespace {

Player* makeBase(Match* m, int seat, DecisionTimes* times) {
  return new TimedSeat<Player>(times, m, seat, false);
}

Player* makeEasy(Match* m, int seat, DecisionTimes* times) {
  return new TimedSeat<AI_v0::DruvanPlayerImpl_AI_ShortTerm4>(times, m, seat);
}

int thinkDelay = 0;
// Counts delayed seats so that each gets its own seed. The unsigned product wraps: seat 1 gets
// 2654435761, seat 2 gets 1013904226.
uint32_t delaySeeds = 0;

Player* makeNormal(Match* m, int seat, DecisionTimes* times) {
  auto* player = new TimedDrawSeat<AI_v7::DruvanPlayerImpl_AI_v7>(times, drawTimesFor("normal"), m, seat);
  if (thinkDelay > 0) player->setThinkDelay(thinkDelay, ++delaySeeds * 2654435761u);
  return player;
}

Player* makeHard(Match* m, int seat, DecisionTimes* times) {
  auto* player = new TimedDrawSeat<AI_v9::DruvanPlayerImpl_AI_v9>(times, drawTimesFor("hard"), m, seat);
  if (thinkDelay > 0) player->setThinkDelay(thinkDelay, ++delaySeeds * 2654435761u);
  return player;
}

// The Moorvale computer player at one level.
template <int Level>
Player* makeMoorvale(Match* m, int seat, DecisionTimes* times) {
  return new TimedSeat<AI_MV::DruvanMoorvaleAI>(times, m, seat, Level);
}

// The soak runs' Moorvale seat: random legal answers from the match's generator.
Player* makeMoorvaleRandom(Match* m, int seat, DecisionTimes* times) {
  return new TimedSeat<soak::MoorvaleSoakSeat>(times, m, seat);
}

}  // namespace

// Goes by the prefix alone, so a classic kind must not have a name starting with mv.
bool isMoorvaleKind(const PlayerKind& kind) { return std::strncmp(kind.name, "mv", 2) == 0; }

void setThinkDelayMs(int maxMs) { thinkDelay = maxMs; }
int thinkDelayMs() { return thinkDelay; }

std::deque<std::pair<const char*, DecisionTimes>>& drawDecisionTimes() {
  // Seats keep pointers to these lists, and a deque leaves its elements in place when it grows at
  // the end, which a vector would not.
  static std::deque<std::pair<const char*, DecisionTimes>> times;
  return times;
}

DecisionTimes* drawTimesFor(const char* kind) {
  auto& all = drawDecisionTimes();
  for (auto& [name, times] : all) {
    if (std::strcmp(name, kind) == 0) return &times;
  }
  // Stores the name pointer itself, so the text must outlive the list; the factories pass
  // literals.
  all.emplace_back(kind, DecisionTimes{});
  return &all.back().second;
}

const std::vector<PlayerKind>& playerKinds() {
  // Built once and never changed, so pointers to entries stay valid and can identify a kind.
  static const std::vector<PlayerKind> kinds = {
      {"base", makeBase},       {"easy", makeEasy},
      {"normal", makeNormal},   {"hard", makeHard},
      {"mv0", makeMoorvale<0>}, {"mv1", makeMoorvale<1>},
      {"mv2", makeMoorvale<2>}, {"mv3", makeMoorvale<3>},
      {"mv4", makeMoorvale<4>}, {"mvrandom", makeMoorvaleRandom},
  };
  return kinds;
}

const PlayerKind* findPlayerKind(const char* name) {
  for (const PlayerKind& kind : playerKinds()) {
    if (std::strcmp(kind.name, name) == 0) return &kind;
  }
  return nullptr;
}

}  // namespace xq::druvan::selfplay
