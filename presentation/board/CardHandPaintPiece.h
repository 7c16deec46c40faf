#pragma once
// One card place of one hand: seat 0-3, hand slot 0-7. It deals, flies leaving cards to
// their pile or row and brings new cards in.

#include <cstdint>

#include "presentation/board/BasePaintPiece.h"
#include "presentation/layout/LayoutData.h"

class CardHandPaintPiece : public BasePaintPiece {
 public:
  PaintPieceSprite** cardSprites;  // the 66 card pictures; not owned
  int32_t playerIndex;
  int32_t handSlot;
  xq::druvan::Card* shownCard = nullptr;
  int32_t color = -1;
  int32_t value = -1;
  bool changed = false;
  bool moving = false;
  bool discarded = false;
  xq::druvan::Card* modelCard = nullptr;
  int32_t modelColor = -1;
  int32_t modelValue = -1;

  CardHandPaintPiece(PaintPieceSprite** cardSprites, int32_t playerIndex, int32_t handSlot);

  void reset() override;
  // The deal.
  void setup(xq::druvan::Match* match, BoardView* view) override;
  // The leaving card.
  void sync(xq::druvan::Match* match, BoardView* view) override;
  virtual void tutorialDeal(BoardView* view, int32_t colour, int32_t value);
  virtual void tutorialLayOnRow(BoardView* view);
  virtual void setCard(int32_t colour, int32_t value);
  virtual void tutorialDrawFromDeck(BoardView* view, int32_t colour, int32_t value);
  virtual void tutorialDrawFromDiscard(BoardView* view, int32_t colour, int32_t value);
  virtual void tutorialDiscard();
  virtual void tutorialSortIn(BoardView* view, int32_t fromSlot, int32_t colour, int32_t value);
  virtual void placeForShownPlayer(xq::druvan::Match* match, BoardView* view);
  // New cards arrive.
  virtual void receiveCard(xq::druvan::Match* match, BoardView* view);
  virtual void commitCard(xq::druvan::Match* match, BoardView* view);

  // Where a card of this hand goes, by the card's location.
  LayoutPoint cardTargetPosition(xq::druvan::Card* card, xq::druvan::Match* match, BoardView* view);
};
