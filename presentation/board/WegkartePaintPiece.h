#pragma once
// One bonus tile: it shows up on its step or Moorvale cell and flies to its collector
// when it is taken.

#include <cstdint>
#include <string>

#include "presentation/board/BasePaintPiece.h"
#include "presentation/layout/LayoutData.h"

namespace xq::druvan {
class Bonus;
}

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

  // The tile's bonus in the match: a skull, the 250-point tile or the bonus at the index.
  xq::druvan::Bonus* bonusIn(xq::druvan::Match* match) const;

 private:
  // Hidden until the wait of the delay ends, then shown for a short glow.
  void startWait(float delay, uint32_t flags);
  // Where a collected tile flies and, in the campaign, the sound it plays; false for a
  // kind that has no place to fly to in this match.
  bool flightOf(const xq::druvan::Bonus& bonus, BoardView* view, LayoutPoint& target,
                const std::string*& sound) const;
};
