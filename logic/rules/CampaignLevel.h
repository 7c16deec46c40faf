#pragma once
// The campaign's field descriptions and the level object a campaign match reads.

#include <cstdint>
#include <vector>

namespace xq::druvan {

// The twelve vectors that describe one campaign field.
struct CampaignLevelDescription {
  std::vector<int> fieldParams;       // deck count, cards in play, hand size, target points
  std::vector<int> colors;            // colour ids of the field's cards and rows
  std::vector<int> tileCounts;        // wish stones, clovers, coins
  std::vector<int> pointTiles;        // value v gives kind 4 + v; -1 no tile
  std::vector<int> cardTiles;         // value n gives kind 15 + n; -1 no tile
  std::vector<int> pathSteps;         // per path: pathLength pairs (step code, colour id)
  std::vector<int> stepCodes;         // point code per path position
  std::vector<int> coinTable;         // points for i + 1 coins
  std::vector<int> wishStoneTable;    // points for i wish stones
  std::vector<int> scoreValues;       // 6 values
  std::vector<int> chapterEndValues;  // 4 values
  std::vector<int> rewardTiers;       // groups of 5

  // Fills the one shared description with the constants of the field and returns it.
  // An unknown (way, field) gives an empty description.
  static const CampaignLevelDescription& forField(int way, int field);
};

// The number of fields on each of the four ways.
constexpr int CampaignWayCount = 4;
int campaignFieldCount(int way);

// Step codes of a campaign path.
enum CampaignStepCode : int32_t {
  CampaignStepPlain = 0,
  CampaignStepTile = 1,
  CampaignStepSkull = 2,
  CampaignStepTile250 = 3,
};

// The two kinds of joker a way's result can bring for the way after it.
enum class CampaignJoker { Points, Clover };

// Where a player who has no jokers of a kind left, on a way, can still get new ones: from
// this way's result, only from a later way's, or from none (the last way has no way after
// it, and a way whose reward tiers give none of the kind brings none).
enum class JokerSource { ThisWay, LaterWay, None };
JokerSource campaignJokerSource(int way, CampaignJoker kind);

struct CampaignRewardTier {
  int32_t minPoints = 0;
  int32_t solBonusPoints = 0;
  int32_t solBonusRepeat = 0;
  int32_t doublePieces = 0;
  int32_t symbolPieces = 0;
};

struct CampaignIntList {
  std::vector<int> values;
  int32_t count = 0;
};

struct CampaignStep {
  int32_t color = -1;
  int32_t code = 0;
};

struct CampaignPath {
  int32_t index = 0;
  std::vector<CampaignStep> steps;
  bool singleColor = true;
  int32_t stepCount = 0;
  int32_t skullCount = 0;
};

// The level of one campaign match, built once from a description.
class CampaignLevel {
 public:
  CampaignIntList colors;
  int32_t deckCount = 0;
  int32_t cardsInPlay = 0;
  int32_t handSize = 0;
  int32_t targetPoints = 0;
  int32_t wishStoneCount = 0;
  std::vector<int> pointTileValues;
  int32_t cloverCount = 0;
  int32_t coinCount = 0;
  std::vector<int> cardTileValues;
  int32_t bonusTileCount = 0;
  bool singleColorPaths = true;
  CampaignIntList stepCodes;
  std::vector<CampaignPath> paths;
  int32_t pathCount = 0;
  int32_t pathLength = 0;
  int32_t skullCount = 0;
  std::vector<int> coinTable;
  std::vector<int> wishStoneTable;
  std::vector<int> scoreValues;
  std::vector<int> chapterEndValues;
  std::vector<CampaignRewardTier> rewardTiers;
  int32_t coinTableSize = 0;
  int32_t wishStoneTableSize = 0;
  int32_t way = 0;
  int32_t field = 0;

  CampaignLevel(int way, int field, CampaignLevelDescription description);

  // Way 3, field 1 has the special sixth path (colour 5) beside the level's own.
  bool hasSixthPath() const;

  int rewardTierIndex(int points) const;
  int rewardSolBonusPoints(int points) const;
  int rewardSolBonusRepeat(int points) const;
  int rewardDoublePieces(int points) const;
  int rewardSymbolPieces(int points) const;
  int nextGoal(int points) const;
  int coinPoints(int coins) const;
  // What the coins held at a way's end bring: the coin table read at the count, which
  // stops one short of the table's length.
  int wayEndCoinPoints(int coins) const;

  // chapterEndValues[0..3]; 0 when missing.
  int chapterBonus() const;
  int extraPieceMultiplier() const;
  int solBonusMultiplier() const;
  int addcardsMultiplier() const;

  // scoreValues[2..4]; 0 when missing.
  int runPoints() const;
  int equalValuePoints() const;
  int runCardPoints() const;
  // scoreValues[i], 0 outside the table.
  int scoreValue(int i) const;

  // The colour id of step s of path p; -1 outside the level.
  int stepColor(int path, int step) const;
  // The step code of step s of path p; -1 outside the level.
  int stepCode(int path, int step) const;
  // The point code of a path position; -1 outside the level.
  int positionCode(int position) const;
  // Points for n wish stones: the table's entry, or its last entry beyond it.
  int wishStonePoints(int stones) const;
};

// The match's owner of its level.
class CampaignLevelHolder {
 public:
  CampaignLevel* level = nullptr;

  CampaignLevelHolder(int way, int field);
  ~CampaignLevelHolder();
  CampaignLevelHolder(const CampaignLevelHolder&) = delete;
  CampaignLevelHolder& operator=(const CampaignLevelHolder&) = delete;

  // Whether the colour id is among the level's colours.
  bool contains(int color) const;
};

// The campaign progress carried into a field.
struct CampaignStartRecord {
  uint8_t addcards = 0;
  int32_t druidpoints = 0;
  uint8_t solBonusRepeat = 0;
  uint8_t solBonusPoints = 0;
  uint8_t symbolPieces = 0;
  uint8_t doublePieces = 0;
  uint8_t coins = 0;
  uint8_t way = 0;
  uint8_t field = 0;
};

}  // namespace xq::druvan
