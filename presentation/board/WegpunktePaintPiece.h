#pragma once
// The points that a campaign path position gives, written beside the stones.

#include <cstdint>

#include "presentation/board/BasePaintPiece.h"

namespace xq::druvan {
class CampaignLevel;
}

constexpr int WegpunkteLabelSize = 256;

class WegpunktePaintPiece : public BasePaintPiece {
 public:
  int32_t stepIndex;
  int32_t pointCode = -1;
  char label[WegpunkteLabelSize] = {};

  explicit WegpunktePaintPiece(int32_t stepIndex);

  void reset() override;
  void setup(xq::druvan::Match* match, BoardView* view) override;
  void sync(xq::druvan::Match* match, BoardView* view) override;
  void render(xq::druvan::Match* match, BoardView* view) override;
  void formatLabel();

  // Where the label of a path step stands (its right edge and top, design points) and the
  // points it shows; false when the step has no label.
  static bool labelOf(const xq::druvan::CampaignLevel& level, int step, float& right, float& top,
                      int& points);
};
