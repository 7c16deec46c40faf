#pragma once
// The draw pile: its height picture, its count, and the flight of the cards that the
// solitaire and campaign games remove onto the first discard pile.

#include <cstdint>

#include "presentation/board/BasePaintPiece.h"

class CardDeckPaintPiece : public BasePaintPiece {
 public:
  PaintPieceSprite** heightSprites;  // the five draw-pile pictures; not owned
  xq::druvan::Card* topCard = nullptr;
  int32_t count = 0;  // drawable cards when last read
  xq::druvan::Card* flyingCard = nullptr;
  int32_t cardsToFly = 0;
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
  void setup(xq::druvan::Match* match, BoardView* view) override;
  void sync(xq::druvan::Match* match, BoardView* view) override;
  void render(xq::druvan::Match* match, BoardView* view) override;
  void startCustomAnimation(bool started) override;
  void customAnimationStep(float dt) override;
  // Starts the flight of the cards the match removed (solitaire and campaign views).
  virtual void startRemovedCardsFlight(xq::druvan::Match* match, BoardView* view);
  virtual void unusedRefresh(xq::druvan::Match* match, BoardView* view);
  // The tutorial's full pile, highlighted for a second.
  virtual bool tutorialShow();
  // Changes the shown count by delta, never below 0.
  virtual void adjustCount(int32_t delta);
};
