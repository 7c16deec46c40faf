#include "presentation/board/SolBonusButtonPaintPiece.h"

SolBonusButtonPaintPiece::SolBonusButtonPaintPiece(int32_t pieceType, PaintPieceSprite* picture)
    : BasePaintPiece(pieceType, picture) {}

void SolBonusButtonPaintPiece::reset() {
  BasePaintPiece::reset();
  count = 0;
  text[0] = '\0';
}
