#pragma once
// The colour sign at the top end of a path; it shows only while its state asks for a glow.

#include <cstdint>

#include "presentation/board/BasePaintPiece.h"

class RowColorPaintPiece : public BasePaintPiece {
 public:
  int32_t colorIndex;

  RowColorPaintPiece(PaintPieceSprite* sprite, int32_t colorIndex);

  void setup(xq::druvan::Match* match, BoardView* view) override;
  virtual void tutorialShow(BoardView* view);
};
