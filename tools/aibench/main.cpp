// Classic matches between Easy computer players, played to the end as fast as the rules
// model and the players allow; reports matches per CPU-second at 2 and 4 seats.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "logic/ai/DruvanPlayerImpl_AI_ShortTerm4.h"
#include "logic/rules/Match.h"

namespace {

using xq::druvan::Match;
using xq::druvan::MatchModeClassic;

// Safety net against a match that never ends; a classic match needs a few hundred steps.
constexpr int MaxUpdates = 20000;

float seedFor(uint32_t i) {
  const uint32_t mixed = (i + 1u) * 2246822519u;
  return static_cast<float>(mixed >> 8) / 16777216.0f;
}

// Plays one match of the seed to its end; returns the steps taken.
int playEasyMatch(uint32_t index, int seats) {
  auto m = std::make_unique<Match>(MatchModeClassic, seedFor(index), -1, -1);
  m->start(MatchModeClassic, 0, 0);
  for (int s = 0; s < seats; ++s) {
    auto* seat = new xq::druvan::AI_v0::DruvanPlayerImpl_AI_ShortTerm4(m.get(), s);
    if (!m->addPlayer(s, seat)) delete seat;
  }
  m->begin();
  int updates = 0;
  while (updates < MaxUpdates && !m->isGameOver()) {
    m->update(false);
    ++updates;
  }
  return updates;
}

void EasyClassicMatches(benchmark::State& state) {
  const int seats = static_cast<int>(state.range(0));
  uint32_t index = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(playEasyMatch(index, seats));
    index = (index + 1) % 200;
  }
  // A rate counter is divided by the CPU time.
  state.counters["matches_per_cpu_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(EasyClassicMatches)->Arg(2)->Arg(4)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
