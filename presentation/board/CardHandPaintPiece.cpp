#include "presentation/board/CardHandPaintPiece.h"

CardHandPaintPiece::CardHandPaintPiece(PaintPieceSprite** pictures, int32_t player, int32_t slot)
    : BasePaintPiece(PaintPieceCardHand, nullptr), cardSprites(pictures), playerIndex(player), handSlot(slot) {}

void CardHandPaintPiece::reset() {
  BasePaintPiece::reset();
  changed = false;
  moving = false;
  discarded = false;
  shownCard = nullptr;
  modelCard = nullptr;
  modelColor = -1;
  modelValue = -1;
  sprite = nullptr;
}

void CardHandPaintPiece::setup(xq::druvan::Match*, BoardView*) {}

void CardHandPaintPiece::sync(xq::druvan::Match*, BoardView*) {}

void CardHandPaintPiece::tutorialDeal(BoardView*, int32_t, int32_t) {}

void CardHandPaintPiece::tutorialLayOnRow(BoardView*) {}

void CardHandPaintPiece::setCard(int32_t, int32_t) {}

void CardHandPaintPiece::tutorialDrawFromDeck(BoardView*, int32_t, int32_t) {}

void CardHandPaintPiece::tutorialDrawFromDiscard(BoardView*, int32_t, int32_t) {}

void CardHandPaintPiece::tutorialDiscard() {}

void CardHandPaintPiece::tutorialSortIn(BoardView*, int32_t, int32_t, int32_t) {}

void CardHandPaintPiece::placeForShownPlayer(xq::druvan::Match*, BoardView*) {}

void CardHandPaintPiece::receiveCard(xq::druvan::Match*, BoardView*) {}

void CardHandPaintPiece::commitCard(xq::druvan::Match*, BoardView*) {}

LayoutPoint CardHandPaintPiece::cardTargetPosition(xq::druvan::Card*, xq::druvan::Match*, BoardView*) {
  return LayoutPoint{0, 0};
}
