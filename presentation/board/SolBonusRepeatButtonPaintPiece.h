/*
 * Adapts the base button to one joker: the overrides hand that joker's count, place and sound, or
 * the draw call, to it.
 */
#pragma once
// The campaign's repeat-joker button.

#include "presentation/board/SolBonusButtonPaintPiece.h"

class SolBonusRepeatButtonPaintPiece : public SolBonusButtonPaintPiece {
 public:
  explicit SolBonusRepeatButtonPaintPiece(PaintPieceSprite* sprite);

  void setup(xq::druvan::Match* match, BoardView* view) override;
  void sync(xq::druvan::Match* match, BoardView* view) override;
  void render(xq::druvan::Match* match, BoardView* view) override;
};
