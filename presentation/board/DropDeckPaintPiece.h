#pragma once
// One discard pile (colour index 0-5): the top card of the pile it stands for.

#include <cstdint>

#include "presentation/board/BasePaintPiece.h"

class DropDeckPaintPiece : public BasePaintPiece {
 public:
  PaintPieceSprite** cardSprites;  // the 66 card pictures, colour * 11 + value; not owned
  xq::druvan::Card* topCard = nullptr;
  int32_t colorIndex;
  int32_t value = -1;

  DropDeckPaintPiece(PaintPieceSprite** cardSprites, int32_t colorIndex);

  void reset() override;
  void setup(xq::druvan::Match* match, BoardView* view) override;
  void sync(xq::druvan::Match* match, BoardView* view) override;
  // Shows the card that a removed-card flight brought.
  virtual void receiveCard(xq::druvan::Match* match, BoardView* view, xq::druvan::Card* card);
  virtual void tutorialShow();
  virtual void setValue(int32_t value);
};
