// ai_selfplay --mode classic|moorvale --seats N --players KIND,KIND,... --seeds A-B
// (for Moorvale, --levels 4,2,3 stands for --players mv4,mv2,mv3)
// Plays one seeded match per seed to its end with seats of the given kinds (seat s of
// match i takes kind (s + i) modulo the list's length, so the seat order rotates over the
// seeds), checks every card decision of a computer seat and the match after every step,
// and prints matches, wins per kind, who beat whom, refused and illegal plays, a hash of
// every listener event, card decision times (p50, p99, max), draw decision times of the
// kinds that time them and the peak memory. --think-delay-ms makes threaded seats sleep at
// random before they answer, which must leave every match as it was.
// Exits non-zero on any refused or illegal play, broken match or match that does not end.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "logic/rules/Match.h"
#include "logic/rules/Player.h"
#include "tools/ai_selfplay/PlayChecker.h"
#include "tools/ai_selfplay/PlayerKinds.h"
#include "tools/rules_soak/MatchInvariants.h"
#include "tools/rules_soak/MoorvaleSoakSeat.h"
#include "tools/rules_soak/SoakRun.h"

using namespace xq::druvan;
using selfplay::DecisionTimes;
using selfplay::PlayChecker;
using selfplay::PlayerKind;

namespace {

constexpr int MaxUpdates = 20000;

// The seed of match number i: spread over [0, 1) and exact as a float.
float seedFor(uint32_t i) {
  const uint32_t mixed = (i + 1u) * 2246822519u;
  return static_cast<float>(mixed >> 8) / 16777216.0f;
}

// A classic match of the seed with one seat of each given kind, begun and ready to step.
std::unique_ptr<Match> buildClassic(uint32_t i, const std::vector<const PlayerKind*>& seats,
                                    std::vector<DecisionTimes*>& times) {
  auto m = std::make_unique<Match>(MatchModeClassic, seedFor(i), -1, -1);
  m->start(MatchModeClassic, 0, 0);
  for (int s = 0; s < static_cast<int>(seats.size()); ++s) {
    Player* seat = seats[s]->make(m.get(), s, times[s]);
    if (!m->addPlayer(s, seat)) delete seat;
  }
  m->begin();
  return m;
}

// A Moorvale match in the host's order: seed, board, start, seats, begin.
std::unique_ptr<Match> buildMoorvale(uint32_t i, const std::vector<const PlayerKind*>& seats,
                                     std::vector<DecisionTimes*>& times) {
  auto m = std::make_unique<Match>(MatchModeMoorvale, 0.0f, -1, -1);
  m->setSeed(seedFor(i));
  m->moorvaleBoard->buildLayout();
  m->start(MatchModeMoorvale, 0, 0);
  for (int s = 0; s < static_cast<int>(seats.size()); ++s) {
    Player* seat = seats[s]->make(m.get(), s, times[s]);
    if (!m->addPlayer(s, seat)) delete seat;
  }
  m->begin();
  return m;
}

// One row per mode: how a match is built and the seat counts allowed.
struct ModeSpec {
  const char* name;
  std::unique_ptr<Match> (*build)(uint32_t index, const std::vector<const PlayerKind*>& seats,
                                  std::vector<DecisionTimes*>& times);
  int minSeats;
  int maxSeats;
};

const ModeSpec Modes[] = {
    {"classic", buildClassic, 2, 4},
    {"moorvale", buildMoorvale, 2, 4},
};

// What the run found for one kind of seat.
struct KindTally {
  uint64_t seats = 0;
  uint64_t wins = 0;  // seats on the first rank, ties included
  DecisionTimes times;
};

// How often a seat of one kind scored more than, as much as or less than a seat of another.
struct PairTally {
  uint64_t more = 0;
  uint64_t equal = 0;
  uint64_t less = 0;
};

bool parsePlayers(const char* text, std::vector<const PlayerKind*>& out) {
  out.clear();
  std::string list = text;
  size_t start = 0;
  while (start <= list.size()) {
    const size_t comma = list.find(',', start);
    const std::string name =
        list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const PlayerKind* kind = selfplay::findPlayerKind(name.c_str());
    if (kind == nullptr) {
      std::fprintf(stderr, "ai_selfplay: unknown player kind '%s'\n", name.c_str());
      return false;
    }
    out.push_back(kind);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return !out.empty();
}

int usage() {
  std::fprintf(stderr, "usage: ai_selfplay --mode");
  for (const ModeSpec& spec : Modes) std::fprintf(stderr, " %s", spec.name);
  std::fprintf(stderr,
               " [--seats N] --players KIND[,KIND...] | --levels L[,L...] [--seeds A-B]"
               " [--think-delay-ms MS]\nkinds:");
  for (const PlayerKind& kind : selfplay::playerKinds()) std::fprintf(stderr, " %s", kind.name);
  std::fprintf(stderr, "\n");
  return 2;
}

// The value below which the given share of the sorted samples lie (nearest rank).
int64_t percentile(const DecisionTimes& sorted, double share) {
  if (sorted.empty()) return 0;
  const auto n = static_cast<double>(sorted.size());
  size_t rank = static_cast<size_t>(share * n + 0.999999);
  rank = std::clamp<size_t>(rank, 1, sorted.size());
  return sorted[rank - 1];
}

int scoreOf(const Match& m, const Player* seat) {
  for (int s = 0; s < m.numPlayers && s < MaxSeats; ++s) {
    if (m.ranking[s].player == seat) return m.ranking[s].score;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const ModeSpec* spec = nullptr;
  int seats = -1;
  uint32_t first = 0;
  uint32_t last = 99;
  std::vector<const PlayerKind*> lineUp;
  for (int a = 1; a < argc; ++a) {
    const std::string arg = argv[a];
    if (a + 1 >= argc) return usage();
    const char* value = argv[++a];
    if (arg == "--mode") {
      for (const ModeSpec& s : Modes) {
        if (std::strcmp(s.name, value) == 0) spec = &s;
      }
      if (spec == nullptr) return usage();
    } else if (arg == "--seats") {
      seats = std::atoi(value);
    } else if (arg == "--players") {
      if (!parsePlayers(value, lineUp)) return usage();
    } else if (arg == "--levels") {
      // Moorvale computer players by level: 4,2,3 stands for mv4,mv2,mv3.
      std::string names = std::string("mv") + value;
      for (size_t at = names.find(','); at != std::string::npos; at = names.find(',', at + 3)) {
        names.insert(at + 1, "mv");
      }
      if (!parsePlayers(names.c_str(), lineUp)) return usage();
    } else if (arg == "--seeds") {
      if (!soak::parseSeeds(value, first, last)) return usage();
    } else if (arg == "--think-delay-ms") {
      selfplay::setThinkDelayMs(std::atoi(value));
    } else {
      return usage();
    }
  }
  if (spec == nullptr || lineUp.empty()) return usage();
  const bool moorvale = std::strcmp(spec->name, "moorvale") == 0;
  for (const PlayerKind* kind : lineUp) {
    if (selfplay::isMoorvaleKind(*kind) != moorvale) {
      std::fprintf(stderr, "ai_selfplay: kind %s does not play %s\n", kind->name, spec->name);
      return 2;
    }
  }
  if (seats < 0) seats = std::clamp(static_cast<int>(lineUp.size()), spec->minSeats, spec->maxSeats);
  if (seats < spec->minSeats || seats > spec->maxSeats) {
    std::fprintf(stderr, "ai_selfplay: --seats %d outside %d..%d for %s\n", seats, spec->minSeats,
                 spec->maxSeats, spec->name);
    return 2;
  }

  const std::vector<PlayerKind>& kinds = selfplay::playerKinds();
  std::map<const PlayerKind*, KindTally> tally;
  std::map<std::pair<const PlayerKind*, const PlayerKind*>, PairTally> pairs;
  PlayChecker checker;
  uint64_t matches = 0;
  uint64_t unfinished = 0;
  uint64_t refused = 0;
  uint64_t illegal = 0;
  uint64_t violations = 0;
  uint64_t decisions = 0;
  const auto started = std::chrono::steady_clock::now();

  for (uint64_t i = first; i <= last; ++i) {
    std::vector<const PlayerKind*> seatKinds(static_cast<size_t>(seats));
    std::vector<DecisionTimes*> seatTimes(static_cast<size_t>(seats));
    for (int s = 0; s < seats; ++s) {
      seatKinds[s] = lineUp[(static_cast<uint64_t>(s) + i) % lineUp.size()];
      seatTimes[s] = &tally[seatKinds[s]].times;
    }
    std::unique_ptr<Match> m = spec->build(static_cast<uint32_t>(i), seatKinds, seatTimes);
    m->listener = &checker;

    bool broken = false;
    bool ended = false;
    for (int u = 0; u < MaxUpdates && !broken; ++u) {
      if (m->isGameOver()) {
        ended = true;
        break;
      }
      Player* seat = m->currentPlayer;
      // A threaded seat that is thinking (the current one, or one that has just left its
      // turn and would drop its next request) is waited for by joining its worker; the
      // match is not stepped meanwhile. (Deleting the match would wait for it just the same.)
      bool stillThinking = false;
      for (int s = 0; s < m->numPlayers && s < MaxSeats && !stillThinking; ++s) {
        Player* thinker = m->players[s];
        if (thinker == nullptr) continue;
        if (thinker->isDecisionPending()) thinker->waitForDecision();
        // A seat blocked without a worker would never answer.
        stillThinking = thinker->isDecisionPending();
      }
      if (stillThinking) break;
      const bool cardDecision =
          seat != nullptr && seat->phase == PhasePlayCard && seat->getType() != PlayerTypeHuman;
      if (cardDecision) checker.arm(*m, seat);
      // The game screen's share: the discard-card bonus question of a seat that does not
      // answer it itself (the Moorvale computer player does).
      if (seat != nullptr && m->mode == MatchModeMoorvale && seat->getType() != PlayerTypeMoorvale) {
        soak::MoorvaleSoakSeat::answerDiscardBonus(*m);
      }
      // One handler per call, so that a refused card shows after the call instead of the
      // machine asking the seat again inside it.
      m->update(false);
      if (cardDecision) {
        ++decisions;
        const PlayChecker::Outcome outcome = checker.disarm();
        if (outcome != PlayChecker::Outcome::Fine) {
          const bool wasRefused = outcome == PlayChecker::Outcome::Refused;
          ++(wasRefused ? refused : illegal);
          broken = true;
          std::fprintf(stderr, "seed %" PRIu64 " update %d: seat %d (%s) %s\n", i, u, seat->getIndex(),
                       seatKinds[seat->getIndex()]->name,
                       wasRefused ? "laid no card" : "made an illegal play");
        }
      }
      if (!broken) {
        const std::string why = soak::checkInvariants(*m);
        if (!why.empty()) {
          broken = true;
          ++violations;
          std::fprintf(stderr, "seed %" PRIu64 " update %d: %s\n", i, u, why.c_str());
        }
      }
    }
    if (!ended && !broken) {
      ++unfinished;
      soak::reportUnfinished(i, MaxUpdates, *m);
    }
    if (ended) {
      m->updateRanking();
      for (int s = 0; s < seats; ++s) {
        const Player* a = m->players[s];
        KindTally& t = tally[seatKinds[s]];
        ++t.seats;
        if (a != nullptr && a->rank == 0) ++t.wins;
        for (int o = 0; o < seats; ++o) {
          if (o == s || seatKinds[o] == seatKinds[s]) continue;
          const int mine = scoreOf(*m, a);
          const int theirs = scoreOf(*m, m->players[o]);
          PairTally& p = pairs[{seatKinds[s], seatKinds[o]}];
          ++(mine > theirs ? p.more : mine == theirs ? p.equal : p.less);
        }
      }
    }
    m->listener = nullptr;
    ++matches;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  std::string names;
  for (const PlayerKind* kind : lineUp) names += (names.empty() ? "" : ",") + std::string(kind->name);
  std::printf("mode=%s seats=%d players=%s seeds=%" PRIu32 "-%" PRIu32 " matches=%" PRIu64
              " unfinished=%" PRIu64 " refused=%" PRIu64 " illegal=%" PRIu64 " violations=%" PRIu64
              " decisions=%" PRIu64 " events=%" PRIu64 " hash=%016" PRIx64 " seconds=%.2f\n",
              spec->name, seats, names.c_str(), first, last, matches, unfinished, refused, illegal,
              violations, decisions, checker.events, checker.hash, seconds);
  for (const PlayerKind& kind : kinds) {
    auto found = tally.find(&kind);
    if (found == tally.end()) continue;
    KindTally& t = found->second;
    std::sort(t.times.begin(), t.times.end());
    const double share = t.seats > 0 ? static_cast<double>(t.wins) / static_cast<double>(t.seats) : 0.0;
    std::printf("kind=%s seats=%" PRIu64 " wins=%" PRIu64
                " win_share=%.3f decisions=%zu"
                " decision_us_p50=%.3f p99=%.3f max=%.3f\n",
                kind.name, t.seats, t.wins, share, t.times.size(),
                static_cast<double>(percentile(t.times, 0.50)) / 1000.0,
                static_cast<double>(percentile(t.times, 0.99)) / 1000.0,
                t.times.empty() ? 0.0 : static_cast<double>(t.times.back()) / 1000.0);
  }
  for (auto& [name, times] : selfplay::drawDecisionTimes()) {
    if (times.empty()) continue;
    std::sort(times.begin(), times.end());
    std::printf("kind=%s draws=%zu draw_us_p50=%.3f p99=%.3f max=%.3f\n", name, times.size(),
                static_cast<double>(percentile(times, 0.50)) / 1000.0,
                static_cast<double>(percentile(times, 0.99)) / 1000.0,
                static_cast<double>(times.back()) / 1000.0);
  }
  for (const auto& [key, p] : pairs) {
    const uint64_t all = p.more + p.equal + p.less;
    std::printf("pair %s-vs-%s more=%" PRIu64 " equal=%" PRIu64 " less=%" PRIu64 " more_share=%.3f\n",
                key.first->name, key.second->name, p.more, p.equal, p.less,
                all > 0 ? static_cast<double>(p.more) / static_cast<double>(all) : 0.0);
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak_rss_kb=%ld\n", usage.ru_maxrss);
  return refused == 0 && illegal == 0 && violations == 0 && unfinished == 0 ? 0 : 1;
}
