#include "presentation/board/CardDeckPaintPiece.h"

#include "presentation/board/PaintPieceSprite.h"

CardDeckPaintPiece::CardDeckPaintPiece(PaintPieceSprite** pictures)
    : BasePaintPiece(PaintPieceCardDeck, pictures != nullptr ? pictures[0] : nullptr),
      heightSprites(pictures) {}

CardDeckPaintPiece::~CardDeckPaintPiece() { delete flyingSprite; }

void CardDeckPaintPiece::reset() {
  BasePaintPiece::reset();
  count = 0;
  topCard = nullptr;
}

void CardDeckPaintPiece::setup(xq::druvan::Match*, BoardView*) {}

void CardDeckPaintPiece::sync(xq::druvan::Match*, BoardView*) {}

void CardDeckPaintPiece::render(xq::druvan::Match* m, BoardView* v) { BasePaintPiece::render(m, v); }

void CardDeckPaintPiece::startCustomAnimation(bool started) { BasePaintPiece::startCustomAnimation(started); }

void CardDeckPaintPiece::customAnimationStep(float dt) { BasePaintPiece::customAnimationStep(dt); }

void CardDeckPaintPiece::startRemovedCardsFlight(xq::druvan::Match*, BoardView*) {}

void CardDeckPaintPiece::unusedRefresh(xq::druvan::Match*, BoardView*) {}

bool CardDeckPaintPiece::tutorialShow() { return true; }

void CardDeckPaintPiece::adjustCount(int32_t delta) {
  count += delta;
  if (count < 0) count = 0;
}
