/*
 * Holds the behaviour of the match's small linked records: bonus tiles, pieces, path steps and
 * paths. A path points at step rows inside the match, a step keeps its pieces in a fixed slot
 * array, and pieces and tiles point back at their step. All these links are plain pointers, so the
 * destructors just null them and free nothing.
 */
#include "logic/rules/Records.h"

#include "logic/rules/Match.h"

namespace xq::druvan {

int moorvaleSymbolKind(int colour) {
  static const int kinds[ClassicColors] = {BonusSymbol21, BonusSymbol23, BonusSymbol25, BonusSymbol22,
                                           BonusSymbol24};
  // The kinds do not follow colour order, so the table is needed: colour 1 gives BonusSymbol23 and
  // colour 3 gives BonusSymbol22.
  if (colour < 0 || colour >= ClassicColors) return -1;
  return kinds[colour];
}

Bonus::~Bonus() {
  step = nullptr;
  taker = nullptr;
}

bool Bonus::isTakeable() const {
  switch (kind) {
    case BonusWishStone:
    case BonusCoin:
    case BonusTwoCards:
    case BonusThreeCards:
    case BonusFourCards:
      return true;
    default:
      return kind >= BonusSymbol21 && kind <= BonusSymbol25;
  }
}

Piece::~Piece() {
  step = nullptr;
  owner = nullptr;
}

bool Piece::isAtPathEnd() const {
  if (step == nullptr) return false;
  // A campaign match without a level falls back to the classic end, position 8. With a level of
  // path length 10, the end is position 9.
  const CampaignLevel* lv = match != nullptr && match->mode == MatchModeCampaign ? match->level() : nullptr;
  if (lv != nullptr) return step->position + 1 >= lv->pathLength;
  return step->position == PathLastStep;
}

bool Piece::isOnPositionFive() const { return step != nullptr && step->position == StepBeforeEndZone; }

PathStep::~PathStep() { bonus = nullptr; }

// Does not set the piece's own step pointer. A full step keeps its count.
int PathStep::addPiece(Piece* piece) {
  for (int slot = 0; slot < MaxPiecesPerStep; ++slot) {
    if (pieces[slot] == nullptr) {
      pieces[slot] = piece;
      ++pieceCount;
      return slot;
    }
  }
  return MaxPiecesPerStep;
}

void PathStep::removePiece(Piece* piece) {
  if (piece == nullptr) return;
  // The cleared slot stays as a gap that the next addPiece fills, so slot order is not arrival
  // order and nextPiece has to skip nulls.
  for (auto& slot : pieces) {
    if (slot == piece) {
      slot = nullptr;
      --pieceCount;
      return;
    }
  }
}

Piece* PathStep::nextPiece(int& cursor) const {
  if (cursor < 0) cursor = 0;
  while (cursor < MaxPiecesPerStep) {
    Piece* piece = pieces[cursor++];
    if (piece != nullptr) return piece;
  }
  return nullptr;
}

void Path::bind(int pathIndex, Match* match) {
  index = pathIndex;
  for (int k = 0; k < PathSteps; ++k) {
    // A null match or an index outside the step rows nulls these nine pointers, and
    // piecesOnLastStep then answers 0. Slots from 9 up are left untouched.
    steps[k] =
        match != nullptr && pathIndex >= 0 && pathIndex < StepRows ? &match->steps[pathIndex][k] : nullptr;
  }
}

int Path::piecesOnLastStep() const { return steps[8] != nullptr ? steps[8]->pieceCount : 0; }

}  // namespace xq::druvan
