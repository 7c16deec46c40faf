#pragma once
// What the campaign's two joker buttons share: the joker count and its "%dx" text, the
// slide-in from below the screen, the count's refresh with its sound, and the drawing.

#include <cstdint>
#include <string>

#include "presentation/board/BasePaintPiece.h"
#include "presentation/layout/LayoutData.h"

constexpr int BonusButtonTextSize = 28;

class SolBonusButtonPaintPiece : public BasePaintPiece {
 public:
  int32_t count = 0;
  char text[BonusButtonTextSize] = {};

  SolBonusButtonPaintPiece(int32_t type, PaintPieceSprite* sprite);

  void reset() override;

 protected:
  // "%dx" of the count into the bounded text.
  void writeText(int32_t jokers);
  // Shows the count (visible only with a joker, active always) and slides in to the place.
  void setupButton(int32_t jokers, LayoutPoint place);
  // A changed count is shown, with the button's sound whether it rose or fell.
  void syncButton(int32_t jokers, const std::string& sound);
  // The picture (greyed without a joker), then the count beside it, 0 too: the repeat
  // button's on its left, the points button's on its right, so that the two counts stand
  // on the outer sides and neither sits between the buttons.
  void renderButton(xq::druvan::Match* match, BoardView* view);
  // Where the count stands: right of the button instead of left.
  bool countOnRight = false;
};
