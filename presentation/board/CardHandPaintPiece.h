#pragma once
// One card place of one hand: seat 0-3, hand slot 0-7. It deals, flies leaving cards to
// their pile or row and brings new cards in: face up into a local human's hand, face
// down (or face up off a discard pile) out at the right edge for every other seat.

#include <cstdint>

#include "presentation/board/BasePaintPiece.h"
#include "presentation/board/GameMode.h"
#include "presentation/layout/LayoutData.h"

class CardHandPaintPiece : public BasePaintPiece {
 public:
  PaintPieceSprite** cardSprites;  // the 66 card pictures; not owned
  int32_t playerIndex;
  int32_t handSlot;
  xq::druvan::Card* shownCard = nullptr;  // the card the element stands for
  int32_t color = -1;                     // the picture shown, -1 for none
  int32_t value = -1;
  bool changed = false;                   // the hand's card at this slot is not the shown card
  bool moving = false;                    // the flight of the leaving card has been started
  bool discarded = false;                 // the shown card went to a discard pile
  xq::druvan::Card* modelCard = nullptr;  // the slot's card when last read
  int32_t modelColor = -1;
  int32_t modelValue = -1;

  CardHandPaintPiece(PaintPieceSprite** cardSprites, int32_t playerIndex, int32_t handSlot);

  void reset() override;
  // As any element, except that the pulsing glow of a card that may be laid never fades
  // out: it breathes between a clear rim and full strength.
  void render(xq::druvan::Match* match, BoardView* view) override;
  // The deal.
  void setup(xq::druvan::Match* match, BoardView* view) override;
  // The leaving card.
  void sync(xq::druvan::Match* match, BoardView* view) override;
  virtual void tutorialDeal(BoardView* view, int32_t colour, int32_t value);
  virtual void tutorialLayOnRow(BoardView* view);
  // Shows the card of that colour and value (either below 0: nothing).
  virtual void setCard(int32_t colour, int32_t value);
  virtual void tutorialDrawFromDeck(BoardView* view, int32_t colour, int32_t value);
  virtual void tutorialDrawFromDiscard(BoardView* view, int32_t colour, int32_t value);
  virtual void tutorialDiscard();
  virtual void tutorialSortIn(BoardView* view, int32_t fromSlot, int32_t colour, int32_t value);
  // Puts the card at its slot and shows only the hand of a local human whose turn is shown.
  virtual void placeForShownPlayer(xq::druvan::Match* match, BoardView* view);
  // New cards arrive.
  virtual void receiveCard(xq::druvan::Match* match, BoardView* view);
  // The card read last becomes the shown one.
  virtual void commitCard(xq::druvan::Match* match, BoardView* view);

  // Where a card of this hand goes, by the card's location.
  LayoutPoint cardTargetPosition(xq::druvan::Card* card, xq::druvan::Match* match, BoardView* view);

  // The place of a hand slot: the hand origin (campaign match or not) plus the slot's
  // offset (small hand pictures in the LAN modes).
  static LayoutPoint handSlotPosition(int32_t slot, bool campaignMatch, GameMode gameMode);

 private:
  PaintPieceSprite* picture(int32_t colour, int32_t value) const;
  // In a campaign match only the level's hand size of slots take part.
  bool slotInPlay(xq::druvan::Match* match) const;
  // The row place of the next card of this element's colour on the seat's panel.
  LayoutPoint rowTarget(BoardView* view, bool campaignMatch) const;
  // y of the seat's panel plus 100: where a card of another seat leaves at the right edge.
  float rightEdgeY(BoardView* view) const;
  // Starts the deal: the card appears after its slot's turn and glows a moment.
  void startDealAppear();
};
