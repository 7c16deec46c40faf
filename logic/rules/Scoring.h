#pragma once
// Score tables and the scoring functions that read them.

#include <array>
#include <cstdint>

#include "logic/rules/Types.h"

namespace xq::druvan {

extern const int32_t PathPositionPoints[12];
extern const int32_t WishStonePoints[10];
extern const int32_t SolitaireWishStonePoints[10];
extern const int32_t MoorvaleColumnPoints[10];

// Points of a campaign step code (12..37); 0 for every other code.
int campaignStepPoints(int code);

// One flag per classic step at colour * PathSteps + position: the classic steps that carry a bonus tile.
const std::array<bool, ClassicColors * PathSteps>& classicBonusSteps();

// Points of a path position (campaign: the level's step code).
int positionScore(const Match* match, int position);

// Points of count tiles of kind kindIndex + 1.
int bonusPoints(const Match* match, int kindIndex, int count, bool campaignTable);

}  // namespace xq::druvan
