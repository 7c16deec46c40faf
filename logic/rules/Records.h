#pragma once
// The small records a match owns in fixed arrays and links by plain pointers.

#include <cstdint>

#include "logic/rules/Types.h"

namespace xq::druvan {

// One colour: 0..4 the card colours and paths, 5 the campaign's sixth path.
class Color {
 public:
  int32_t index = -1;
  int32_t index2 = -1;

  Color() = default;
  virtual ~Color() = default;
};

// One bonus tile.
class Bonus {
 public:
  int32_t kind = BonusNone;
  PathStep* step = nullptr;
  Player* taker = nullptr;
  MoorvaleCell* cell = nullptr;

  Bonus() = default;
  explicit Bonus(int32_t k) : kind(k) {}
  virtual ~Bonus();

  // True for the kinds whose taker the state record carries.
  bool isTakeable() const;
};

// One playing piece.
class Piece {
 public:
  Match* match = nullptr;
  int32_t kind = PieceKindNone;  // PieceKind
  int32_t weight = 1;
  PathStep* step = nullptr;
  Player* owner = nullptr;
  MoorvaleCell* cell = nullptr;

  Piece() = default;
  virtual ~Piece();

  // The piece stands on the last position of its path (campaign: of the level's path length).
  bool isAtPathEnd() const;
  bool isOnPositionFive() const;
};

// One position of a path.
class PathStep {
 public:
  int32_t colour = -1;
  int32_t position = -1;
  Bonus* bonus = nullptr;
  Piece* pieces[MaxPiecesPerStep] = {nullptr, nullptr, nullptr, nullptr};
  int32_t pieceCount = 0;
  int32_t pathIndex = 0;

  PathStep() = default;
  virtual ~PathStep();

  // Stores the piece in the first free slot; returns the slot, or 4 when the step is full.
  int addPiece(Piece* piece);
  // Clears the slot holding the piece; nothing for null or an absent piece.
  void removePiece(Piece* piece);
  // The next piece from the cursor on (cursor left one past it); null once the cursor reaches 4.
  Piece* nextPiece(int& cursor) const;
};

// One path: pointers to its steps.
class Path {
 public:
  int32_t index = 0;
  PathStep* steps[MaxPathSteps] = {};

  Path() = default;
  virtual ~Path() = default;

  // Points steps 0..8 at the match's step row of that index.
  void bind(int index, Match* match);
  // Pieces on the step in slot 8, or 0.
  int piecesOnLastStep() const;
};

}  // namespace xq::druvan
