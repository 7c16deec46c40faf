/*
 * Turns the flat integer vectors of a campaign field into a level object and answers scoring and
 * path questions from it. The constructor does the parsing once: it drops absent tiles, cuts the
 * step list into paths, groups the reward tiers and caches the table sizes. The lookups then read
 * those members without changing them, so the cached counts must stay in step with their vectors.
 * Reward lookups go through rewardTierIndex, and most out-of-range requests yield 0 or -1 instead
 * of throwing. CampaignLevelHolder builds a level from the shared description and owns it.
 */
#include "logic/rules/CampaignLevel.h"

#include <algorithm>

namespace xq::druvan {

namespace {

// The entry at i, or 0 when the vector lacks it (a description always holds its fixed
// sizes; a missing entry must not throw inside the rules model).
int entryOr0(const std::vector<int>& v, int i) {
  return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : 0;
}

}  // namespace

// The description is taken by value because forField hands out one shared object that the next
// call refills. The level keeps its own copies of what it needs and does not depend on that object
// afterwards.
CampaignLevel::CampaignLevel(int w, int f, CampaignLevelDescription d) {
  colors.values = d.colors;
  colors.count = static_cast<int32_t>(d.colors.size());
  deckCount = entryOr0(d.fieldParams, 0);
  cardsInPlay = entryOr0(d.fieldParams, 1);
  handSize = entryOr0(d.fieldParams, 2);
  targetPoints = entryOr0(d.fieldParams, 3);

  wishStoneCount = entryOr0(d.tileCounts, 0);
  cloverCount = entryOr0(d.tileCounts, 1);
  coinCount = entryOr0(d.tileCounts, 2);
  for (int v : d.pointTiles) {
    if (v >= 0) pointTileValues.push_back(v);
  }
  for (int v : d.cardTiles) {
    if (v >= 0) cardTileValues.push_back(v);
  }
  // Counted after the negative entries are filtered out, so point tiles of 5, -1, 10 add two here,
  // not three.
  bonusTileCount = wishStoneCount + cloverCount + coinCount +
                   static_cast<int32_t>(pointTileValues.size() + cardTileValues.size());

  stepCodes.values = d.stepCodes;
  stepCodes.count = static_cast<int32_t>(d.stepCodes.size());
  pathLength = stepCodes.count;
  const size_t total = d.pathSteps.size();
  // Each step takes two integers, its code and its colour. With a pathLength of 5 a path spans 10
  // entries, and 30 entries make three paths.
  const size_t chunk = 2 * static_cast<size_t>(pathLength);
  // A description without step codes gives a chunk of 0, with which the loop below would never
  // advance.
  if (chunk > 0) {
    for (size_t start = 0; start < total; start += chunk) {
      CampaignPath path;
      path.index = static_cast<int32_t>(paths.size());
      // The test on k + 1 keeps the pair inside the vector when the data ends early. With 7
      // entries and a chunk of 4, the second path gets one step and the lone last entry is
      // ignored, so stepCount can be less than pathLength.
      for (size_t k = start; k + 1 < total && k < start + chunk; k += 2) {
        CampaignStep step;
        step.code = d.pathSteps[k];
        step.color = d.pathSteps[k + 1];
        // Comparing with the step just before is enough: a path of several colours must change
        // colour somewhere. One such path also clears singleColorPaths for the whole level.
        if (!path.steps.empty() && step.color != path.steps.back().color) {
          path.singleColor = false;
        }
        if (step.code == CampaignStepSkull) ++path.skullCount;
        path.steps.push_back(step);
      }
      path.stepCount = static_cast<int32_t>(path.steps.size());
      skullCount += path.skullCount;
      if (!path.singleColor) singleColorPaths = false;
      paths.push_back(std::move(path));
    }
  }
  pathCount = static_cast<int32_t>(paths.size());

  coinTable = d.coinTable;
  wishStoneTable = d.wishStoneTable;
  scoreValues = d.scoreValues;
  chapterEndValues = d.chapterEndValues;
  coinTableSize = static_cast<int32_t>(coinTable.size());
  wishStoneTableSize = static_cast<int32_t>(wishStoneTable.size());
  // Only complete groups of five become tiers; a shorter remainder at the end is skipped.
  for (size_t k = 0; k + 5 <= d.rewardTiers.size(); k += 5) {
    CampaignRewardTier tier;
    tier.minPoints = d.rewardTiers[k];
    tier.solBonusPoints = d.rewardTiers[k + 1];
    tier.solBonusRepeat = d.rewardTiers[k + 2];
    tier.doublePieces = d.rewardTiers[k + 3];
    tier.symbolPieces = d.rewardTiers[k + 4];
    rewardTiers.push_back(tier);
  }
  way = w;
  field = f;
}

namespace {

// Whether some reward tier of the way gives jokers of the kind.
bool wayRewardsBring(int way, CampaignJoker kind) {
  // Only field 0 is consulted, so its tiers stand for the whole way. The temporary level is built
  // just for this answer.
  const CampaignLevel level(way, 0, CampaignLevelDescription::forField(way, 0));
  for (const CampaignRewardTier& tier : level.rewardTiers)
    if ((kind == CampaignJoker::Points ? tier.solBonusPoints : tier.solBonusRepeat) > 0) return true;
  return false;
}

}  // namespace

JokerSource campaignJokerSource(int way, CampaignJoker kind) {
  if (way < 0) return JokerSource::None;
  // A way's result brings its jokers for the next way: the last way's brings nothing.
  for (int w = way; w + 1 < CampaignWayCount; ++w)
    if (wayRewardsBring(w, kind)) return w == way ? JokerSource::ThisWay : JokerSource::LaterWay;
  return JokerSource::None;
}

// Tier 0's own threshold is never compared: every total below tier 1's gives 0.
bool CampaignLevel::hasSixthPath() const { return way == 3 && field == 1; }

// Finds the first tier still out of reach and steps back one, which relies on thresholds in
// ascending order. With thresholds 0, 50 and 100, 70 points stop at i = 2 and give 1, while 100
// points pass every test and give the last tier, 2. Without tiers the result is -1, which the
// reward getters turn into 0.
int CampaignLevel::rewardTierIndex(int points) const {
  const int n = static_cast<int>(rewardTiers.size());
  if (n == 0) return -1;
  for (int i = 1; i < n; ++i) {
    if (rewardTiers[static_cast<size_t>(i)].minPoints > points) return i - 1;
  }
  return n - 1;
}

int CampaignLevel::rewardSolBonusPoints(int points) const {
  const int i = rewardTierIndex(points);
  return i < 0 ? 0 : rewardTiers[static_cast<size_t>(i)].solBonusPoints;
}

int CampaignLevel::rewardSolBonusRepeat(int points) const {
  const int i = rewardTierIndex(points);
  return i < 0 ? 0 : rewardTiers[static_cast<size_t>(i)].solBonusRepeat;
}

int CampaignLevel::rewardDoublePieces(int points) const {
  const int i = rewardTierIndex(points);
  return i < 0 ? 0 : rewardTiers[static_cast<size_t>(i)].doublePieces;
}

int CampaignLevel::rewardSymbolPieces(int points) const {
  const int i = rewardTierIndex(points);
  return i < 0 ? 0 : rewardTiers[static_cast<size_t>(i)].symbolPieces;
}

int CampaignLevel::nextGoal(int points) const {
  int kept = 0;
  for (const CampaignRewardTier& tier : rewardTiers) {
    if (tier.minPoints > points) {
      // While no positive threshold has been reached, the goal is tier 1's, since tier 0 already
      // applies from the start. With thresholds 10, 50 and 100, 5 points give 50 and 60 points
      // give 100. Past the last threshold the loop ends and the last one, 100, is returned.
      if (kept > 0) return tier.minPoints;
      return rewardTiers.size() > 1 ? rewardTiers[1].minPoints : tier.minPoints;
    }
    kept = tier.minPoints;
  }
  return kept;
}

int CampaignLevel::coinPoints(int coins) const {
  if (coins <= 0 || coinTableSize <= 0) return 0;
  const int extraPerCoin = way == 2 ? 100 : way == 3 ? 200 : 0;
  // The entry for n coins sits at n - 1. Coins beyond the table add a flat amount each: on way 2,
  // 12 coins with a table of 10 give the last entry plus 2 * 100. On ways other than 2 and 3 they
  // add nothing.
  int points = coinTable[static_cast<size_t>(std::min(coins, coinTableSize) - 1)];
  if (coins > coinTableSize) points += (coins - coinTableSize) * extraPerCoin;
  return points;
}

int CampaignLevel::wayEndCoinPoints(int coins) const {
  // The cap keeps the count below the table's length, so neither the last entry nor the extra per
  // coin is ever used here: with a table of 10, 12 coins count as 9. The outer max turns the -1 of
  // an empty table into 0 coins.
  return coinPoints(std::max(0, std::min(coins, coinTableSize - 1)));
}

int CampaignLevel::chapterBonus() const { return entryOr0(chapterEndValues, 0); }
int CampaignLevel::extraPieceMultiplier() const { return entryOr0(chapterEndValues, 1); }
int CampaignLevel::solBonusMultiplier() const { return entryOr0(chapterEndValues, 2); }
int CampaignLevel::addcardsMultiplier() const { return entryOr0(chapterEndValues, 3); }
int CampaignLevel::runPoints() const { return entryOr0(scoreValues, 2); }
int CampaignLevel::equalValuePoints() const { return entryOr0(scoreValues, 3); }
int CampaignLevel::runCardPoints() const { return entryOr0(scoreValues, 4); }
int CampaignLevel::scoreValue(int i) const { return entryOr0(scoreValues, i); }

int CampaignLevel::stepColor(int path, int step) const {
  if (path < 0 || path >= pathCount) return -1;
  const CampaignPath& p = paths[static_cast<size_t>(path)];
  // Checked against this path's own stepCount, not pathLength, because a path cut short by the
  // data holds fewer steps.
  if (step < 0 || step >= p.stepCount) return -1;
  return p.steps[static_cast<size_t>(step)].color;
}

int CampaignLevel::stepCode(int path, int step) const {
  if (path < 0 || path >= pathCount) return -1;
  const CampaignPath& p = paths[static_cast<size_t>(path)];
  if (step < 0 || step >= p.stepCount) return -1;
  return p.steps[static_cast<size_t>(step)].code;
}

int CampaignLevel::positionCode(int position) const {
  if (position < 0 || position >= stepCodes.count) return -1;
  return stepCodes.values[static_cast<size_t>(position)];
}

int CampaignLevel::wishStonePoints(int stones) const {
  if (wishStoneTableSize <= 0) return 0;
  if (stones < 0) stones = 0;
  // Unlike the coin table, this one starts at zero stones, so the count is the index itself. In a
  // table of 6, 5 stones read the last entry and so does any higher count.
  if (stones >= wishStoneTableSize) return wishStoneTable.back();
  return wishStoneTable[static_cast<size_t>(stones)];
}

CampaignLevelHolder::CampaignLevelHolder(int way, int field)
    : level(new CampaignLevel(way, field, CampaignLevelDescription::forField(way, field))) {}

CampaignLevelHolder::~CampaignLevelHolder() { delete level; }

bool CampaignLevelHolder::contains(int color) const {
  if (level == nullptr) return false;
  return std::find(level->colors.values.begin(), level->colors.values.end(), color) !=
         level->colors.values.end();
}

}  // namespace xq::druvan
