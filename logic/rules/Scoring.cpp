/*
 * Turns board positions and collected bonus tiles into points. Constant tables serve the classic
 * and solitaire rules, while a campaign match supplies its own step codes and wish stone table
 * through its level. The functions keep no changing state, and codes or kinds without a score
 * yield 0.
 */
#include "logic/rules/Scoring.h"

#include "logic/rules/Match.h"

namespace xq::druvan {

const int32_t PathPositionPoints[12] = {-4, -3, -2, 1, 2, 3, 6, 7, 10, 11, 12, 13};
const int32_t WishStonePoints[10] = {-4, -3, 2, 3, 6, 10, 10, 10, 10, 10};
// Climbs more slowly than WishStonePoints: five tiles score 3 here and 10 there.
const int32_t SolitaireWishStonePoints[10] = {-4, -3, -3, 2, 2, 3, 3, 6, 6, 10};
const int32_t MoorvaleColumnPoints[10] = {-4, -2, 0, 5, 3, 6, 8, 7, 6, 10};

int campaignStepPoints(int code) {
  // The codes form a scale with changing strides: 12 to 16 run from -50 to -10, 18 to 33 from 10
  // to 160, and 34 to 37 from 180 to 240 in twenties.
  if (code >= 12 && code <= 16) return -50 + (code - 12) * 10;
  if (code == 17) return 0;
  if (code >= 18 && code <= 33) return (code - 17) * 10;
  if (code >= 34 && code <= 37) return 180 + (code - 34) * 20;
  return 0;
}

const std::array<bool, ClassicColors * PathSteps>& classicBonusSteps() {
  // Built once, at the first call, and shared by later callers. Colour 1, position 3 sets flag 1 *
  // 9 + 3 = 12.
  static const std::array<bool, ClassicColors* PathSteps> flags = [] {
    static const int positions[ClassicColors][5] = {
        {2, 4, 5, 6, 8}, {1, 3, 5, 6, 8}, {1, 2, 4, 6, 8}, {1, 3, 4, 6, 8}, {2, 3, 5, 6, 8}};
    std::array<bool, ClassicColors * PathSteps> f{};
    for (int colour = 0; colour < ClassicColors; ++colour) {
      for (int p : positions[colour]) f[colour * PathSteps + p] = true;
    }
    return f;
  }();
  return flags;
}

int positionScore(const Match* match, int position) {
  const CampaignLevel* lv = match != nullptr && match->mode == MatchModeCampaign ? match->level() : nullptr;
  // A position outside the level's path falls through to the classic table, which has entries up
  // to position 11.
  if (lv != nullptr && position >= 0 && position < lv->pathLength) {
    return campaignStepPoints(lv->positionCode(position));
  }
  if (position < 0 || position >= MaxPathSteps) return 0;
  return PathPositionPoints[position];
}

namespace {

// Clamps the count to the table's ends: -1 reads the first entry and 12 the last.
int tableAt(const int32_t (&table)[10], int count) {
  if (count < 0) return table[0];
  if (count >= 10) return table[9];
  return table[count];
}

}  // namespace

int bonusPoints(const Match* match, int kindIndex, int count, bool campaignTable) {
  // The index is one below the BonusKind number: index 5 is kind 6, so two such tiles give 2 * 3 *
  // 10 = 60.
  const int kind = kindIndex + 1;
  if (kind >= 1 && kind <= 3) return count * kind;
  if (kind >= 4 && kind <= 11) return count * (kind - 3) * 10;
  if (kind == BonusPoints250) return count * 250;
  // Wish stones and colour symbols are scored by table, not per tile, so a count of 0 still costs
  // points: -4 in both constant tables. Solitaire is tested before campaignTable and therefore
  // overrides it.
  if (kind == BonusWishStone || (kind >= BonusSymbol21 && kind <= BonusSymbol25)) {
    if (match == nullptr) return tableAt(WishStonePoints, count);
    if (match->mode == MatchModeSolitaire) return tableAt(SolitaireWishStonePoints, count);
    if (!campaignTable) return count >= 0 && count < 10 ? WishStonePoints[count] : 0;
    const CampaignLevel* lv = match->level();
    return lv != nullptr ? lv->wishStonePoints(count) : 0;
  }
  if (kind == BonusCoin) {
    return match != nullptr && match->mode == MatchModeSolitaire ? count * 2 : 0;
  }
  return 0;
}

}  // namespace xq::druvan
