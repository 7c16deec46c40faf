#pragma once
// A pulsing marker on a Moorvale cell that a piece may move to.

#include <cstdint>

#include "presentation/board/BasePaintPiece.h"

class NodeSelectionPaintPiece : public BasePaintPiece {
 public:
  int32_t color = -1;              // the colour a card needs to enter the cell, -1 any
  PaintPieceSprite** glowSprites;  // six stone glows, the sixth for any colour; not owned
  int32_t row = 0;
  int32_t column = 0;

  explicit NodeSelectionPaintPiece(PaintPieceSprite** glowSprites);

  void setup(xq::druvan::Match* match, BoardView* view) override;
  void sync(xq::druvan::Match* match, BoardView* view) override;
  virtual void tutorialShow(BoardView* view);
};
