#include "tools/ai_selfplay/PlayerKinds.h"

#include <cstring>

#include "logic/ai/DruvanPlayerImpl_AI_ShortTerm4.h"

namespace xq::druvan::selfplay {

namespace {

Player* makeBase(Match* m, int seat, DecisionTimes* times) {
  return new TimedSeat<Player>(times, m, seat, false);
}

Player* makeEasy(Match* m, int seat, DecisionTimes* times) {
  return new TimedSeat<AI_v0::DruvanPlayerImpl_AI_ShortTerm4>(times, m, seat);
}

}  // namespace

const std::vector<PlayerKind>& playerKinds() {
  static const std::vector<PlayerKind> kinds = {
      {"base", makeBase},
      {"easy", makeEasy},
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
