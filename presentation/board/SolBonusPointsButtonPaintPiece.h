#pragma once
// The campaign's points-joker button, with the joker card that flies when one is used.

#include <cstdint>

#include "presentation/board/SolBonusButtonPaintPiece.h"

class WegkartePaintPiece;

class SolBonusPointsButtonPaintPiece : public SolBonusButtonPaintPiece {
 public:
  PaintPieceSprite* cardSprite = nullptr;  // owned while the card flies
  WegkartePaintPiece* card = nullptr;      // owned while the card flies
  int16_t cardStartX = 0;
  int16_t cardStartY = 0;
  int16_t cardTargetX = 0;
  int16_t cardTargetY = 0;
  xq::druvan::Match* match = nullptr;
  BoardView* view = nullptr;

  explicit SolBonusPointsButtonPaintPiece(PaintPieceSprite* sprite);
  ~SolBonusPointsButtonPaintPiece() override;

  void setup(xq::druvan::Match* match, BoardView* view) override;
  void sync(xq::druvan::Match* match, BoardView* view) override;
  void render(xq::druvan::Match* match, BoardView* view) override;
  void startCustomAnimation(bool started) override;
  void customAnimationStep(float dt) override;

 private:
  // Deletes the flying card and its picture.
  void dropCard();
};
