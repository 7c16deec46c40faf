#include "presentation/board/CoinStackPaintPiece.h"

#include "presentation/board/PaintPieceSprite.h"

CoinStackPaintPiece::CoinStackPaintPiece(PaintPieceSprite* picture)
    : BasePaintPiece(PaintPieceCoinStack, picture) {}

CoinStackPaintPiece::~CoinStackPaintPiece() { delete collectedSprite; }

void CoinStackPaintPiece::reset() {
  BasePaintPiece::reset();
  coins = 0;
  text[0] = '\0';
}

void CoinStackPaintPiece::setup(xq::druvan::Match*, BoardView*) {}

void CoinStackPaintPiece::sync(xq::druvan::Match*, BoardView*) {}

void CoinStackPaintPiece::render(xq::druvan::Match* m, BoardView* v) { BasePaintPiece::render(m, v); }
