#pragma once
// The frame of the hand of one player colour, under the hand cards.

#include <cstdint>

#include "presentation/board/BasePaintPiece.h"

class SpielerhandPaintPiece : public BasePaintPiece {
 public:
  int32_t colorIndex;
  int32_t playerIndex = -1;

  SpielerhandPaintPiece(PaintPieceSprite* sprite, int32_t colorIndex);

  void setup(xq::druvan::Match* match, BoardView* view) override;
  void sync(xq::druvan::Match* match, BoardView* view) override;
  virtual void tutorialShow(BoardView* view);
};
