#include "presentation/board/WunschsteinTabellePaintPiece.h"

WunschsteinTabellePaintPiece::WunschsteinTabellePaintPiece(PaintPieceSprite* picture)
    : BasePaintPiece(PaintPieceWunschsteinTabelle, picture) {}

WunschsteinTabellePaintPiece::~WunschsteinTabellePaintPiece() = default;

void WunschsteinTabellePaintPiece::reset() {
  BasePaintPiece::reset();
  rows.clear();
  wishStones = 0;
}

void WunschsteinTabellePaintPiece::setup(xq::druvan::Match*, BoardView*) {}

void WunschsteinTabellePaintPiece::sync(xq::druvan::Match*, BoardView*) {}

void WunschsteinTabellePaintPiece::render(xq::druvan::Match* m, BoardView* v) { BasePaintPiece::render(m, v); }
