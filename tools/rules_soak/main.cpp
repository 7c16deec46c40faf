// rules_soak --mode classic|solitaire|campaign|moorvale --seats N --seeds A-B
// Plays one match per seed with simple seats, checks the match after every update and
// prints one summary line. Exits non-zero on any violation or a match that never ends.
// Classic and Moorvale matches also feed a LAN client's copy the state record after every
// update; the copy's own record must equal the host's byte for byte.
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "logic/rules/Match.h"
#include "logic/rules/Player.h"
#include "tools/rules_soak/CampaignSoakSeat.h"
#include "tools/rules_soak/MatchInvariants.h"
#include "tools/rules_soak/MoorvaleSoakSeat.h"
#include "tools/rules_soak/RecordMirror.h"
#include "tools/rules_soak/SoakRun.h"
#include "tools/rules_soak/TranscriptListener.h"

using namespace xq::druvan;

namespace {

constexpr int MaxUpdates = 20000;

// The seed of match number i: spread over [0, 1) and exact as a float.
float seedFor(uint32_t i) {
  const uint32_t mixed = (i + 1u) * 2654435761u;
  return static_cast<float>(mixed >> 8) / 16777216.0f;
}

std::unique_ptr<Match> buildClassic(uint32_t i, int seats) {
  auto m = std::make_unique<Match>(MatchModeClassic, seedFor(i), -1, -1);
  m->start(MatchModeClassic, 0, 0);
  for (int s = 0; s < seats; ++s) {
    auto* seat = new Player(m.get(), s, false);
    if (!m->addPlayer(s, seat)) delete seat;
  }
  m->begin();
  return m;
}

// Every start level with every difficulty, in turn.
std::unique_ptr<Match> buildSolitaire(uint32_t i, int) {
  auto m = std::make_unique<Match>(MatchModeSolitaire, seedFor(i), -1, -1);
  m->start(MatchModeSolitaire, static_cast<int>((i / 4) % 3), static_cast<int>(i % 4));
  auto* seat = new Player(m.get(), 0, false);
  if (!m->addPlayer(0, seat)) delete seat;
  m->begin();
  return m;
}

// Every field in turn, with a varying start record, in the game screen's calling order.
std::unique_ptr<Match> buildCampaign(uint32_t i, int) {
  int k = static_cast<int>(i % 20);
  int way = 0;
  while (k >= campaignFieldCount(way)) k -= campaignFieldCount(way++);
  auto m = std::make_unique<Match>(MatchModeCampaign, seedFor(i), way, k);
  m->startCampaign();
  auto* seat = new soak::CampaignSoakSeat(m.get(), 0, seedFor(i + 7777u));
  if (!m->addPlayer(0, seat)) delete seat;
  m->begin();
  m->setSeed(seedFor(i + 99991u));
  m->drawPile.shuffle(10 * m->drawPile.capacity, m.get(), true);
  m->reserve.shuffle(10 * m->reserve.capacity, m.get(), true);
  CampaignStartRecord record;
  record.addcards = static_cast<uint8_t>((i / 20) % 4 * 5);
  record.druidpoints = static_cast<int32_t>(i * 37 % 5000);
  record.solBonusRepeat = static_cast<uint8_t>((i / 20) % 3);
  record.solBonusPoints = static_cast<uint8_t>((i / 40) % 3);
  record.doublePieces = static_cast<uint8_t>((i / 20) % 4);
  record.symbolPieces = static_cast<uint8_t>((i / 60) % 4);
  record.coins = static_cast<uint8_t>(i % 16);
  record.way = static_cast<uint8_t>(way);
  record.field = static_cast<uint8_t>(k);
  m->applyCampaignStart(record);
  return m;
}

// The host's order for the grid variant: re-seed, build the board, start, seat, begin.
std::unique_ptr<Match> buildMoorvale(uint32_t i, int seats) {
  auto m = std::make_unique<Match>(MatchModeMoorvale, 0.0f, -1, -1);
  m->setSeed(seedFor(i));
  m->moorvaleBoard->buildLayout();
  m->start(MatchModeMoorvale, 0, 0);
  for (int s = 0; s < seats; ++s) {
    auto* seat = new soak::MoorvaleSoakSeat(m.get(), s);
    if (!m->addPlayer(s, seat)) delete seat;
  }
  m->begin();
  return m;
}

void screenNone(Match&) {}

// The game screen's share of a Moorvale frame: the answer to the discard-card question.
void screenMoorvale(Match& m) { soak::MoorvaleSoakSeat::answerDiscardBonus(m); }

// The game screen's share of a campaign frame: druid messages, jokers, the seat's input.
void screenCampaign(Match& m) {
  m.updateDruidMessages(1.0f);
  m.druidMayAdvance = true;
  if (soak::useCampaignJoker(m)) return;
  auto* seat = dynamic_cast<soak::CampaignSoakSeat*>(m.currentPlayer);
  if (seat != nullptr && seat->waiting()) seat->answer(m);
}

// One row per mode: how a match is built, what the screen does before each update, and
// the seat counts allowed.
struct ModeSpec {
  const char* name;
  std::unique_ptr<Match> (*build)(uint32_t index, int seats);
  void (*screen)(Match&);
  int minSeats;
  int maxSeats;
};

const ModeSpec Modes[] = {
    {"classic", buildClassic, screenNone, 2, 4},
    {"solitaire", buildSolitaire, screenNone, 1, 1},
    {"campaign", buildCampaign, screenCampaign, 1, 1},
    {"moorvale", buildMoorvale, screenMoorvale, 2, 4},
};

int usage() {
  std::fprintf(stderr, "usage: rules_soak --mode");
  for (const ModeSpec& spec : Modes) std::fprintf(stderr, " %s", spec.name);
  std::fprintf(stderr, " [--seats N] [--seeds A-B]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const ModeSpec* spec = nullptr;
  int seats = -1;
  uint32_t first = 0;
  uint32_t last = 99;
  for (int a = 1; a < argc; ++a) {
    const std::string arg = argv[a];
    if (a + 1 >= argc) return usage();
    const char* value = argv[++a];
    if (arg == "--mode") {
      for (const ModeSpec& s : Modes) {
        if (std::strcmp(s.name, value) == 0) spec = &s;
      }
    } else if (arg == "--seats") {
      seats = std::atoi(value);
    } else if (arg == "--seeds") {
      if (!soak::parseSeeds(value, first, last)) return usage();
    } else {
      return usage();
    }
  }
  if (spec == nullptr) return usage();
  if (seats < 0) seats = spec->maxSeats;
  if (seats < spec->minSeats || seats > spec->maxSeats) {
    std::fprintf(stderr, "rules_soak: --seats %d outside %d..%d for %s\n", seats, spec->minSeats,
                 spec->maxSeats, spec->name);
    return 2;
  }

  soak::TranscriptListener transcript;
  uint64_t matches = 0;
  uint64_t violations = 0;
  uint64_t unfinished = 0;
  uint64_t updates = 0;
  const auto started = std::chrono::steady_clock::now();
  for (uint64_t i = first; i <= last; ++i) {
    std::unique_ptr<Match> m = spec->build(static_cast<uint32_t>(i), seats);
    m->listener = &transcript;
    std::unique_ptr<soak::RecordMirror> mirror;
    if (m->mode == MatchModeClassic || m->mode == MatchModeMoorvale)
      mirror = std::make_unique<soak::RecordMirror>(*m);
    bool broken = false;
    auto check = [&](int step) {
      if (broken) return;
      std::string why = soak::checkInvariants(*m);
      if (why.empty()) why = soak::checkMoorvaleBoard(*m);
      if (why.empty() && mirror) why = mirror->check(*m);
      if (!why.empty()) {
        broken = true;
        ++violations;
        std::fprintf(stderr, "seed %" PRIu64 " update %d: %s\n", i, step, why.c_str());
      }
    };
    check(-1);
    m->update(true);
    check(0);
    bool ended = false;
    for (int u = 1; u <= MaxUpdates && !broken; ++u) {
      if (m->isGameOver()) {
        ended = true;
        break;
      }
      spec->screen(*m);
      m->update(false);
      ++updates;
      check(u);
    }
    if (!ended && !broken) {
      ++unfinished;
      soak::reportUnfinished(i, MaxUpdates, *m);
    }
    m->listener = nullptr;
    ++matches;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("mode=%s seats=%d matches=%" PRIu64 " violations=%" PRIu64 " unfinished=%" PRIu64
              " updates=%" PRIu64 " events=%" PRIu64 " hash=%016" PRIx64 " matches_per_sec=%.1f\n",
              spec->name, seats, matches, violations, unfinished, updates, transcript.events, transcript.hash,
              seconds > 0 ? static_cast<double>(matches) / seconds : 0.0);
  return violations == 0 && unfinished == 0 ? 0 : 1;
}
