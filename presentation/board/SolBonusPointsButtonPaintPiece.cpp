#include "presentation/board/SolBonusPointsButtonPaintPiece.h"

#include "presentation/board/PaintPieceSprite.h"
#include "presentation/board/WegkartePaintPiece.h"

SolBonusPointsButtonPaintPiece::SolBonusPointsButtonPaintPiece(PaintPieceSprite* picture)
    : SolBonusButtonPaintPiece(PaintPieceSolBonusPointsButton, picture) {}

SolBonusPointsButtonPaintPiece::~SolBonusPointsButtonPaintPiece() {
  delete card;
  delete cardSprite;
}

void SolBonusPointsButtonPaintPiece::setup(xq::druvan::Match*, BoardView*) {}

void SolBonusPointsButtonPaintPiece::sync(xq::druvan::Match*, BoardView*) {}

void SolBonusPointsButtonPaintPiece::render(xq::druvan::Match* m, BoardView* v) {
  BasePaintPiece::render(m, v);
}

void SolBonusPointsButtonPaintPiece::startCustomAnimation(bool started) {
  BasePaintPiece::startCustomAnimation(started);
}

void SolBonusPointsButtonPaintPiece::customAnimationStep(float dt) { BasePaintPiece::customAnimationStep(dt); }
