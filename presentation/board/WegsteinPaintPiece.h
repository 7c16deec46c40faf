#pragma once
// One stone of a campaign path, in the colour of the level's field at its place.

#include <cstdint>

#include "presentation/board/BasePaintPiece.h"

// A screen position in whole pixels.
struct StonePosition {
  int16_t x;
  int16_t y;
};

class WegsteinPaintPiece : public BasePaintPiece {
 public:
  int32_t path;  // the campaign colour column 0-5
  int32_t step;
  int32_t fieldCode = -1;                   // colour id of the level's field shown here, -1 none
  int32_t displayPath = -1;                 // the match path shown in this column, -1 none
  xq::druvan::Match* match = nullptr;       // set by a campaign set-up
  PaintPieceSprite* ownedSprite = nullptr;  // the picture the set-up made; owned

  // The placeholder picture belongs to the view.
  WegsteinPaintPiece(int32_t path, int32_t step, PaintPieceSprite* placeholder);
  ~WegsteinPaintPiece() override;

  void reset() override;
  void setup(xq::druvan::Match* match, BoardView* view) override;
  void sync(xq::druvan::Match* match, BoardView* view) override;

  // The campaign place of the stone of (path, step): columns 100 pixels apart from
  // x 151, 40 pixels a step upward from y 507, the last stone 20 pixels higher.
  StonePosition stonePosition(int32_t path, int32_t step, xq::druvan::Match* match) const;
  void choosePicture(xq::druvan::Match* match);
};
