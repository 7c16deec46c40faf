#include "presentation/board/WegkartePaintPiece.h"

WegkartePaintPiece::WegkartePaintPiece(int32_t index, PaintPieceSprite* picture, bool skull, bool bigPoints)
    : BasePaintPiece(PaintPieceWegkarte, picture),
      tileIndex(index),
      isSkull(skull),
      isBigPoints(bigPoints),
      ownSprite(picture) {}

void WegkartePaintPiece::reset() {
  BasePaintPiece::reset();
  onLastStep = false;
  stackCount = -1;
}

void WegkartePaintPiece::setup(xq::druvan::Match*, BoardView*) {}

void WegkartePaintPiece::sync(xq::druvan::Match*, BoardView*) {}

void WegkartePaintPiece::render(xq::druvan::Match* m, BoardView* v) { BasePaintPiece::render(m, v); }

void WegkartePaintPiece::tutorialShow(BoardView*, int32_t, int32_t) {}

void WegkartePaintPiece::tutorialCollect(BoardView*, int32_t) {}

void WegkartePaintPiece::showWithMatch(xq::druvan::Match*, BoardView*) {}
