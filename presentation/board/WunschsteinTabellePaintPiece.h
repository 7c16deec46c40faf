#pragma once
// The campaign's table of what wish stones are worth, the reached rows bright.

#include <cstdint>
#include <vector>

#include "presentation/board/BasePaintPiece.h"

struct WunschsteinTabelleRow {
  char countText[256];
  char pointsText[256];
  bool reached;
};

class WunschsteinTabellePaintPiece : public BasePaintPiece {
 public:
  std::vector<WunschsteinTabelleRow> rows;
  int32_t wishStones = 0;

  explicit WunschsteinTabellePaintPiece(PaintPieceSprite* sprite);
  ~WunschsteinTabellePaintPiece() override;

  void reset() override;
  void setup(xq::druvan::Match* match, BoardView* view) override;
  void sync(xq::druvan::Match* match, BoardView* view) override;
  void render(xq::druvan::Match* match, BoardView* view) override;
  // The row (its wish-stone count) whose count or points stand at (x, y) in design
  // pixels, -1 for none.
  int rowAt(float x, float y) const;

 private:
  // One row per entry of the level's table, the reached ones bright, and the picture's
  // place just above the top row.
  void rebuild(xq::druvan::Match* match);
};
