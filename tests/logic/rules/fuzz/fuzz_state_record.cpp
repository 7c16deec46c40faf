// Feeds random and mutated state records and Moorvale bonus layouts to client matches.
// Properties: nothing crashes; a refused input leaves the match's own record unchanged;
// an accepted record, written back out, is accepted again and reproduces itself.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "logic/rules/Match.h"
#include "logic/rules/MoorvaleBoard.h"
#include "logic/rules/Player.h"
#include "tools/rules_soak/MoorvaleSoakSeat.h"

namespace xq::druvan {
namespace {

using Record = std::vector<uint8_t>;

class WaitingSeat : public Player {
 public:
  WaitingSeat(Match* m, int seat) : Player(m, seat, false) {}
  bool isDecisionPending() const override { return true; }
};

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "fuzz_state_record: %s\n", what);
  std::abort();
}

Record recordOf(const Match& m) {
  Record r(MatchStateRecordSize, 0xCD);
  m.writeState(r.data());
  return r;
}

struct Layout {
  int32_t kinds[MoorvaleTileCount], rows[MoorvaleTileCount], columns[MoorvaleTileCount];
};

constexpr float HostSeed = 0.3141f;

std::unique_ptr<Match> newMatch(bool moorvale, int seats, bool host) {
  auto m = std::make_unique<Match>(moorvale ? MatchModeMoorvale : MatchModeClassic,
                                   moorvale ? 0.0f : HostSeed, -1, -1);
  m->setSeed(HostSeed);
  if (moorvale && host) m->moorvaleBoard->buildLayout();
  m->start(moorvale ? MatchModeMoorvale : MatchModeClassic, 0, 0);
  for (int s = 0; s < seats; ++s) {
    Player* p = !host      ? static_cast<Player*>(new WaitingSeat(m.get(), s))
                : moorvale ? static_cast<Player*>(new soak::MoorvaleSoakSeat(m.get(), s))
                           : new Player(m.get(), s, false);
    m->addPlayer(s, p);
  }
  if (moorvale && !host) m->moorvaleBoard->buildLayout();
  m->begin();
  return m;
}

// Valid records and the host's layout for every (mode, seats): states taken along one
// host game, from its start to late in play.
struct Corpus {
  std::vector<Record> records[2][5];
  Layout layout{};
  Corpus() {
    for (int moorvale = 0; moorvale < 2; ++moorvale) {
      for (int seats = 2; seats <= 4; ++seats) {
        auto host = newMatch(moorvale != 0, seats, true);
        if (moorvale && seats == 2)
          host->moorvaleBoard->exportBonusLayout(layout.kinds, layout.rows, layout.columns);
        records[moorvale][seats].push_back(recordOf(*host));
        for (int i = 0; i < 400 && !host->isGameOver(); ++i) {
          soak::MoorvaleSoakSeat::answerDiscardBonus(*host);
          host->update(i == 0);
          if (i % 25 == 0) records[moorvale][seats].push_back(recordOf(*host));
        }
      }
    }
  }
};

const Corpus& corpus() {
  static const Corpus c;
  return c;
}

// Reads what a client's screen and computer players read, so that a state the record
// allowed is also one they can look at.
void readBack(Match& m) {
  for (int s = 0; s < m.numPlayers; ++s) {
    Player* p = m.players[s];
    if (!p) continue;
    (void)p->pieceScore();
    (void)p->bonusScore(false);
    std::vector<MoorvaleCell*> cells;
    std::vector<Piece*> pieces;
    for (int c = -1; c < 5; ++c) {
      p->reachableCells(cells, c);
      p->movablePiecesVariant(pieces, c);
    }
  }
  (void)m.isGameOver();
  if (m.currentPlayer) (void)m.hasPlayableCard(m.currentPlayer);
}

// Applies one record to the client and checks the properties.
void feedRecord(Match& client, const uint8_t* record) {
  const Record before = recordOf(client);
  if (!client.readState(record)) {
    if (recordOf(client) != before) fail("a refused record changed the match");
    return;
  }
  readBack(client);
  const Record written = recordOf(client);
  if (!client.readState(written.data())) fail("the match refused its own record");
  if (recordOf(client) != written) fail("the match's own record did not reproduce itself");
}

void feedLayout(Match& client, const Layout& layout) {
  const Record before = recordOf(client);
  Layout own{};
  client.moorvaleBoard->exportBonusLayout(own.kinds, own.rows, own.columns);
  if (!client.moorvaleBoard->importBonusLayout(layout.kinds, layout.rows, layout.columns)) {
    Layout after{};
    client.moorvaleBoard->exportBonusLayout(after.kinds, after.rows, after.columns);
    if (std::memcmp(&own, &after, sizeof own) != 0) fail("a refused layout changed the tiles");
    if (recordOf(client) != before) fail("a refused layout changed the match");
  }
  // Each tile lies on the cell its pointer names, once.
  for (Bonus* tile : client.moorvaleBonuses) {
    if (!tile->cell) continue;
    int n = 0;
    for (Bonus* b : tile->cell->bonuses) n += b == tile;
    if (n != 1) fail("a tile is not listed exactly once on its cell");
  }
  readBack(client);
}

}  // namespace
}  // namespace xq::druvan

// Input: byte 0 chooses the match (bit 0 Moorvale, bits 1-2 seats), the base record
// (bits 3-6) and the use of the rest (bit 7: a whole raw record, else edits). Edits are
// (offset low, offset high, value) triples on the base record; with bit 0 set the last
// edits of the input also go, as (entry, field, value) triples, into a layout.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace xq::druvan;
  if (size < 1) return 0;
  const Corpus& c = corpus();
  const bool moorvale = data[0] & 1;
  const int seats = 2 + ((data[0] >> 1) & 3) % 3;
  const auto& bases = c.records[moorvale][seats];
  const Record& base = bases[((data[0] >> 3) & 15) % bases.size()];

  auto client = newMatch(moorvale, seats, false);
  if (moorvale && !client->moorvaleBoard->importBonusLayout(c.layout.kinds, c.layout.rows, c.layout.columns))
    fail("the host's own layout was refused");
  if (!client->readState(c.records[moorvale][seats][0].data())) fail("the host's first record was refused");

  Record record = base;
  const uint8_t* rest = data + 1;
  size_t restSize = size - 1;
  if ((data[0] & 0x80) && restSize >= MatchStateRecordSize) {
    std::memcpy(record.data(), rest, MatchStateRecordSize);
    rest += MatchStateRecordSize;
    restSize -= MatchStateRecordSize;
  } else {
    for (size_t i = 0; i + 3 <= restSize && i < 3 * 64; i += 3) {
      const size_t at = (rest[i] | (rest[i + 1] << 8)) % MatchStateRecordSize;
      record[at] = rest[i + 2];
    }
  }
  feedRecord(*client, record.data());

  if (moorvale && restSize >= 3) {
    Layout layout = c.layout;
    for (size_t i = 0; i + 3 <= restSize && i < 3 * 16; i += 3) {
      const int entry = rest[restSize - 3 - i] % MoorvaleTileCount;
      const int value = static_cast<int8_t>(rest[restSize - 1 - i]);
      switch (rest[restSize - 2 - i] % 3) {
        case 0:
          layout.kinds[entry] = value;
          break;
        case 1:
          layout.rows[entry] = value;
          break;
        default:
          layout.columns[entry] = value;
          break;
      }
    }
    feedLayout(*client, layout);
    feedRecord(*client, record.data());
  }
  return 0;
}
