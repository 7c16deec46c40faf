#include "presentation/board/RowColorPaintPiece.h"

RowColorPaintPiece::RowColorPaintPiece(PaintPieceSprite* picture, int32_t colour)
    : BasePaintPiece(PaintPieceRowColor, picture), colorIndex(colour) {}

void RowColorPaintPiece::setup(xq::druvan::Match*, BoardView*) {}

void RowColorPaintPiece::tutorialShow(BoardView*) {}
