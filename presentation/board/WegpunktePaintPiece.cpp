#include "presentation/board/WegpunktePaintPiece.h"

WegpunktePaintPiece::WegpunktePaintPiece(int32_t position)
    : BasePaintPiece(PaintPieceWegpunkte, nullptr), stepIndex(position) {}

void WegpunktePaintPiece::reset() {
  BasePaintPiece::reset();
  pointCode = -1;
}

void WegpunktePaintPiece::setup(xq::druvan::Match*, BoardView*) {}

void WegpunktePaintPiece::sync(xq::druvan::Match*, BoardView*) {}

void WegpunktePaintPiece::render(xq::druvan::Match* m, BoardView* v) { BasePaintPiece::render(m, v); }

void WegpunktePaintPiece::formatLabel() {}
