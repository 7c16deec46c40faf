#pragma once
// What the campaign's two joker buttons share: the joker count and its "%dx" text.

#include <cstdint>

#include "presentation/board/BasePaintPiece.h"

constexpr int BonusButtonTextSize = 28;

class SolBonusButtonPaintPiece : public BasePaintPiece {
 public:
  int32_t count = 0;
  char text[BonusButtonTextSize] = {};

  SolBonusButtonPaintPiece(int32_t type, PaintPieceSprite* sprite);

  void reset() override;
};
