#include "presentation/board/SolPunkteTafelPaintPiece.h"

SolPunkteTafelPaintPiece::SolPunkteTafelPaintPiece(PaintPieceSprite* picture)
    : BasePaintPiece(PaintPieceSolPunkteTafel, picture) {}

void SolPunkteTafelPaintPiece::reset() {
  BasePaintPiece::reset();
  piecePoints = bonusPoints = targetPoints = druidPoints = fieldCount = 0;
  pointsText[0] = targetText[0] = druidText[0] = wayText[0] = '\0';
  arrived = false;
}

void SolPunkteTafelPaintPiece::setup(xq::druvan::Match*, BoardView*) {}

void SolPunkteTafelPaintPiece::render(xq::druvan::Match* m, BoardView* v) { BasePaintPiece::render(m, v); }

void SolPunkteTafelPaintPiece::refreshPieceScore(xq::druvan::Match*, BoardView*) {}

void SolPunkteTafelPaintPiece::refreshBonusScore(xq::druvan::Match*, BoardView*) {}

void SolPunkteTafelPaintPiece::refreshTotal(xq::druvan::Match*, BoardView*) {}
