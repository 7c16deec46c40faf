#include "presentation/board/SpielerhandPaintPiece.h"

SpielerhandPaintPiece::SpielerhandPaintPiece(PaintPieceSprite* picture, int32_t colour)
    : BasePaintPiece(PaintPieceSpielerhand, picture), colorIndex(colour) {}

void SpielerhandPaintPiece::setup(xq::druvan::Match*, BoardView*) {}

void SpielerhandPaintPiece::sync(xq::druvan::Match*, BoardView*) {}

void SpielerhandPaintPiece::tutorialShow(BoardView*) {}
