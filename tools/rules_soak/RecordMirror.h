#pragma once
// A LAN client's copy of a soak match, built in the client's order, that takes every
// state of the host's match through the state record; and the Moorvale board checks.

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "logic/rules/Match.h"
#include "logic/rules/MoorvaleBoard.h"
#include "logic/rules/Player.h"

namespace xq::druvan::soak {

// A client's seat: whoever plays it, its decisions come from elsewhere.
class MirrorSeat : public Player {
 public:
  MirrorSeat(Match* m, int seat) : Player(m, seat, false) {}
  bool isDecisionPending() const override { return true; }
};

// Every piece and tile is listed exactly once, on the cell its pointer names.
inline std::string checkMoorvaleBoard(const Match& m) {
  if (m.mode != MatchModeMoorvale) return {};
  const MoorvaleBoard& b = *m.moorvaleBoard;
  auto listed = [](const auto& list, const void* item) {
    int n = 0;
    for (const auto* x : list) n += static_cast<const void*>(x) == item;
    return n;
  };
  for (int s = 0; s < m.numPlayers; ++s) {
    const Player* p = m.players[s];
    if (!p) continue;
    for (int k = 0; k < p->pieceCount(); ++k) {
      const Piece* piece = p->pieces[k];
      if (!piece->cell) return "seat " + std::to_string(s) + " piece " + std::to_string(k) + " has no cell";
      if (piece->cell != b.startCell && !piece->cell->active) return "a piece stands on an inactive cell";
      if (listed(piece->cell->pieces, piece) != 1) return "a piece is not listed once on its cell";
    }
  }
  size_t onCells = b.startCell->pieces.size();
  for (const MoorvaleCell* cell : b.cells) onCells += cell->pieces.size();
  if (onCells != 20) return "the board lists " + std::to_string(onCells) + " pieces";
  if (m.moorvaleBonuses.size() != static_cast<size_t>(MoorvaleTileCount)) return "the board lost tiles";
  for (const Bonus* tile : m.moorvaleBonuses) {
    if (!tile->cell || listed(tile->cell->bonuses, tile) != 1) return "a tile is not listed once on its cell";
    if (tile->kind < 0 || tile->kind >= BonusKindCount) return "a tile of no known kind";
  }
  return {};
}

class RecordMirror {
 public:
  using Record = std::array<uint8_t, MatchStateRecordSize>;

  // Builds the client's copy of a freshly set-up host match (classic or Moorvale).
  explicit RecordMirror(const Match& host) {
    const bool moorvale = host.mode == MatchModeMoorvale;
    const float seed = host.random.seed;
    client_ = std::make_unique<Match>(host.mode, moorvale ? 0.0f : seed, -1, -1);
    client_->setSeed(seed);
    client_->start(host.mode, 0, 0);
    for (int s = 0; s < host.numPlayers; ++s) client_->addPlayer(s, new MirrorSeat(client_.get(), s));
    if (moorvale) {
      client_->moorvaleBoard->buildLayout();
      const Record first = recordOf(host);
      if (!client_->readState(first.data())) setupError_ = "the client refused the seed message's record";
    }
    client_->begin();
    if (moorvale) {
      int32_t kinds[MoorvaleTileCount], rows[MoorvaleTileCount], columns[MoorvaleTileCount];
      host.moorvaleBoard->exportBonusLayout(kinds, rows, columns);
      if (!client_->moorvaleBoard->importBonusLayout(kinds, rows, columns))
        setupError_ = "the client refused the host's layout";
    } else {
      // The classic client relies on the seed for the tiles on the steps.
      for (int c = 0; c < StepRows; ++c) {
        for (int k = 0; k < MaxPathSteps; ++k) {
          const Bonus* a = host.steps[c][k].bonus;
          const Bonus* b = client_->steps[c][k].bonus;
          if ((a ? a->kind : -1) != (b ? b->kind : -1))
            setupError_ = "the client's tiles differ from the host's";
        }
      }
    }
  }

  // Sends the host's current state to the client; empty when the client's own record
  // then equals the host's byte for byte.
  std::string check(const Match& host) {
    if (!setupError_.empty()) return std::exchange(setupError_, std::string());
    const Record sent = recordOf(host);
    if (!client_->readState(sent.data())) return "the client refused the host's record";
    const Record rebuilt = recordOf(*client_);
    for (int i = 0; i < MatchStateRecordSize; ++i) {
      if (rebuilt[i] != sent[i]) {
        char why[96];
        std::snprintf(why, sizeof why, "record byte 0x%03x: host %u, client %u", i, sent[i], rebuilt[i]);
        return why;
      }
    }
    return checkMoorvaleBoard(*client_);
  }

 private:
  static Record recordOf(const Match& m) {
    Record r{};
    m.writeState(r.data());
    return r;
  }

  std::unique_ptr<Match> client_;
  std::string setupError_;
};

}  // namespace xq::druvan::soak
