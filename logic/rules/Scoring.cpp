#include "logic/rules/Scoring.h"

namespace xq::druvan {

const int32_t PathPositionPoints[12] = {-4, -3, -2, 1, 2, 3, 6, 7, 10, 11, 12, 13};
const int32_t WishStonePoints[10] = {-4, -3, 2, 3, 6, 10, 10, 10, 10, 10};
const int32_t SolitaireWishStonePoints[10] = {-4, -3, -3, 2, 2, 3, 3, 6, 6, 10};
const int32_t MoorvaleColumnPoints[10] = {-4, -2, 0, 5, 3, 6, 8, 7, 6, 10};

int campaignStepPoints(int code) {
  if (code >= 12 && code <= 16) return -50 + (code - 12) * 10;
  if (code == 17) return 0;
  if (code >= 18 && code <= 33) return (code - 17) * 10;
  if (code >= 34 && code <= 37) return 180 + (code - 34) * 20;
  return 0;
}

const std::array<bool, 45>& classicBonusSteps() {
  static const std::array<bool, 45> flags = [] {
    static const int positions[5][5] = {
        {2, 4, 5, 6, 8}, {1, 3, 5, 6, 8}, {1, 2, 4, 6, 8}, {1, 3, 4, 6, 8}, {2, 3, 5, 6, 8}};
    std::array<bool, 45> f{};
    for (int colour = 0; colour < 5; ++colour) {
      for (int p : positions[colour]) f[colour * 9 + p] = true;
    }
    return f;
  }();
  return flags;
}

}  // namespace xq::druvan
