#pragma once
// The draw pile: its height picture, its count, and the flight of the cards that the
// solitaire and campaign games remove onto the first discard pile.

#include <cstdint>

#include "presentation/board/BasePaintPiece.h"
#include "presentation/board/GameMode.h"
#include "presentation/layout/LayoutData.h"

class CardDeckPaintPiece : public BasePaintPiece {
 public:
  PaintPieceSprite** heightSprites;  // the five draw-pile pictures; not owned
  xq::druvan::Card* topCard = nullptr;
  int32_t count = 0;  // drawable cards when last read
  xq::druvan::Card* flyingCard = nullptr;
  int32_t cardsToFly = 0;  // removed cards still to fly, the one in flight included
  int16_t flyX = 0;
  int16_t flyY = 0;
  int16_t flyTargetX = 0;
  int16_t flyTargetY = 0;
  float flyDuration = 0.3f;
  float flyElapsed = 0;
  BoardView* view = nullptr;
  xq::druvan::Match* match = nullptr;
  PaintPieceSprite* flyingSprite = nullptr;  // owned

  explicit CardDeckPaintPiece(PaintPieceSprite** heightSprites);
  ~CardDeckPaintPiece() override;

  void reset() override;
  // Reads the pile and puts it at the draw-pile place of the game mode.
  void setup(xq::druvan::Match* match, BoardView* view) override;
  // Reads the pile again; a new count or top card chooses the height picture anew.
  void sync(xq::druvan::Match* match, BoardView* view) override;
  // The count label, the pile picture (only with cards) and the card in flight.
  void render(xq::druvan::Match* match, BoardView* view) override;
  // Prepares the flight of the next removed card (lowest first).
  void startCustomAnimation(bool started) override;
  // One frame of the flight; at its end the card lands on the first discard pile.
  void customAnimationStep(float dt) override;
  // Starts the flight of the cards the match removed (solitaire and campaign views).
  virtual void startRemovedCardsFlight(xq::druvan::Match* match, BoardView* view);
  virtual void unusedRefresh(xq::druvan::Match* match, BoardView* view);
  // The tutorial's full pile, highlighted for a second.
  virtual bool tutorialShow();
  // Changes the shown count by delta, never below 0.
  virtual void adjustCount(int32_t delta);

  // The draw-pile place and the place of its count label in a game mode.
  static LayoutPoint drawPilePlace(GameMode gameMode);
  static LayoutPoint labelPlace(GameMode gameMode);

 private:
  void readPile(xq::druvan::Match* match);
  void chooseHeightPicture();
};
