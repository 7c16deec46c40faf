#pragma once
// One bonus tile: it shows up on its step or Moorvale cell and flies to its collector
// when it is taken.

#include <cstdint>

#include "presentation/board/BasePaintPiece.h"

class WegkartePaintPiece : public BasePaintPiece {
 public:
  int32_t tileIndex;
  bool onLastStep = false;  // collecting it plays no sound of its own
  bool isSkull;
  bool isBigPoints;
  xq::druvan::Match* match = nullptr;
  int32_t path = 0;
  int32_t step = 0;
  int32_t stackCount = -1;  // Moorvale: free tiles on its cell
  bool detached = false;    // shown for another element; ignores the match
  PaintPieceSprite* ownSprite;

  WegkartePaintPiece(int32_t tileIndex, PaintPieceSprite* sprite, bool isSkull, bool isBigPoints);

  void reset() override;
  void setup(xq::druvan::Match* match, BoardView* view) override;
  void sync(xq::druvan::Match* match, BoardView* view) override;
  void render(xq::druvan::Match* match, BoardView* view) override;
  virtual void tutorialShow(BoardView* view, int32_t path, int32_t step);
  virtual void tutorialCollect(BoardView* view, int32_t playerIndex);
  virtual void showWithMatch(xq::druvan::Match* match, BoardView* view);
};
