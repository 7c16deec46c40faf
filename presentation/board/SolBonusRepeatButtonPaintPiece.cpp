#include "presentation/board/SolBonusRepeatButtonPaintPiece.h"

SolBonusRepeatButtonPaintPiece::SolBonusRepeatButtonPaintPiece(PaintPieceSprite* picture)
    : SolBonusButtonPaintPiece(PaintPieceSolBonusRepeatButton, picture) {}

void SolBonusRepeatButtonPaintPiece::setup(xq::druvan::Match*, BoardView*) {}

void SolBonusRepeatButtonPaintPiece::sync(xq::druvan::Match*, BoardView*) {}

void SolBonusRepeatButtonPaintPiece::render(xq::druvan::Match* m, BoardView* v) {
  BasePaintPiece::render(m, v);
}
