#pragma once
// One discard pile (colour index 0-5): the top card of the pile it stands for. In the
// solitaire and campaign views all six stand at one place and show the one pile there.

#include <cstdint>

#include "presentation/board/BasePaintPiece.h"
#include "presentation/board/GameMode.h"
#include "presentation/layout/LayoutData.h"

class DropDeckPaintPiece : public BasePaintPiece {
 public:
  PaintPieceSprite** cardSprites;  // the 66 card pictures, colour * 11 + value; not owned
  xq::druvan::Card* topCard = nullptr;
  int32_t colorIndex;
  int32_t value = -1;  // value of the card shown, -1 for none

  DropDeckPaintPiece(PaintPieceSprite** cardSprites, int32_t colorIndex);

  void reset() override;
  // Puts the pile at its place and shows the top card of the pile it stands for.
  void setup(xq::druvan::Match* match, BoardView* view) override;
  // Shows a new top card; one changed by a seat that is not a local human glows a second.
  void sync(xq::druvan::Match* match, BoardView* view) override;
  // Shows the card that a removed-card flight brought.
  virtual void receiveCard(xq::druvan::Match* match, BoardView* view, xq::druvan::Card* card);
  // The tutorial: the classic place of the colour, nothing shown.
  virtual void tutorialShow();
  // The tutorial: shows a card of the pile's own colour with that value (below 0 none).
  virtual void setValue(int32_t value);

  // The place of the discard pile of the colour in a game mode.
  static LayoutPoint discardPilePlace(GameMode gameMode, int32_t colour);

 private:
  // Shows the card (none: nothing), with the one-second glow when asked.
  void showCard(xq::druvan::Card* card, bool glow);
};
