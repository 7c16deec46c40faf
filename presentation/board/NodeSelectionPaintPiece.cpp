#include "presentation/board/NodeSelectionPaintPiece.h"

NodeSelectionPaintPiece::NodeSelectionPaintPiece(PaintPieceSprite** glows)
    : BasePaintPiece(PaintPieceNodeSelection, nullptr), glowSprites(glows) {}

void NodeSelectionPaintPiece::setup(xq::druvan::Match*, BoardView*) {}

void NodeSelectionPaintPiece::sync(xq::druvan::Match*, BoardView*) {}

void NodeSelectionPaintPiece::tutorialShow(BoardView*) {}
