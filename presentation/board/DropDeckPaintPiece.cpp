#include "presentation/board/DropDeckPaintPiece.h"

DropDeckPaintPiece::DropDeckPaintPiece(PaintPieceSprite** pictures, int32_t colour)
    : BasePaintPiece(PaintPieceDropDeck, nullptr), cardSprites(pictures), colorIndex(colour) {}

void DropDeckPaintPiece::reset() {
  BasePaintPiece::reset();
  topCard = nullptr;
  value = -1;
  sprite = nullptr;
}

void DropDeckPaintPiece::setup(xq::druvan::Match*, BoardView*) {}

void DropDeckPaintPiece::sync(xq::druvan::Match*, BoardView*) {}

void DropDeckPaintPiece::receiveCard(xq::druvan::Match*, BoardView*, xq::druvan::Card*) {}

void DropDeckPaintPiece::tutorialShow() {}

void DropDeckPaintPiece::setValue(int32_t) {}
