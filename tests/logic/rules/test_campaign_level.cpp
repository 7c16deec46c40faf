// The twenty campaign fields and the level object built from them.
#include <gtest/gtest.h>

#include <numeric>

#include "logic/rules/CampaignLevel.h"

using namespace xq::druvan;

namespace {

struct Field {
  int way;
  int field;
};

// Lists the fields way by way, the order the expected tables rely on: entry 16 of tileCounts is
// way 3, field 2, whose 9 tiles SpecialFields checks as well.
std::vector<Field> allFields() {
  std::vector<Field> fields;
  for (int w = 0; w < CampaignWayCount; ++w) {
    for (int f = 0; f < campaignFieldCount(w); ++f) fields.push_back({w, f});
  }
  return fields;
}

CampaignLevel levelOf(int way, int field) {
  return CampaignLevel(way, field, CampaignLevelDescription::forField(way, field));
}

}  // namespace

TEST(CampaignLevelTest, EveryFieldIsComplete) {
  const int tileCounts[20] = {12, 16, 12, 20, 20, 25, 18, 14, 30, 25, 30, 21, 24, 35, 37, 36, 9, 16, 30, 42};
  const auto fields = allFields();
  // Stops the test here on a mismatch, because tileCounts has 20 entries and is indexed by the
  // same i below.
  ASSERT_EQ(fields.size(), 20u);
  for (size_t i = 0; i < fields.size(); ++i) {
    const Field& f = fields[i];
    SCOPED_TRACE(testing::Message() << "way " << f.way << " field " << f.field);
    const CampaignLevelDescription& d = CampaignLevelDescription::forField(f.way, f.field);
    EXPECT_EQ(d.fieldParams.size(), 4u);
    EXPECT_EQ(d.tileCounts.size(), 3u);
    EXPECT_EQ(d.scoreValues.size(), 6u);
    EXPECT_EQ(d.chapterEndValues.size(), 4u);
    EXPECT_EQ(d.coinTable.size(), 21u);
    // A tier takes five values, so at least 10 values means at least two tiers.
    EXPECT_EQ(d.rewardTiers.size() % 5, 0u);
    EXPECT_GE(d.rewardTiers.size(), 10u);
    // A path takes two values for each step code; with 10 codes the size must be a multiple of 20.
    EXPECT_EQ(d.pathSteps.size() % (2 * d.stepCodes.size()), 0u) << "whole paths only";

    const CampaignLevel lv = levelOf(f.way, f.field);
    EXPECT_EQ(lv.bonusTileCount, tileCounts[i]);
    int tileSteps = 0;
    for (const CampaignPath& p : lv.paths) {
      EXPECT_EQ(p.stepCount, lv.pathLength);
      // Counts plain tile steps only; skull steps and CampaignStepTile250 steps have codes of
      // their own and do not add to the sum.
      for (const CampaignStep& s : p.steps) tileSteps += s.code == CampaignStepTile ? 1 : 0;
    }
    EXPECT_EQ(tileSteps, lv.bonusTileCount) << "every tile finds a step";
    EXPECT_LE(lv.pathCount, 6);
    EXPECT_LE(lv.pathLength, 12);
    EXPECT_LE(lv.colors.count, 6);

    // Each deck holds 11 cards of each colour. What is left after cardsInPlay is the reserve, and
    // it must be strictly larger than all the card tiles can hand out together.
    const int cards = lv.deckCount * lv.colors.count * 11;
    const int extraCards = std::accumulate(lv.cardTileValues.begin(), lv.cardTileValues.end(), 0);
    EXPECT_GT(cards - lv.cardsInPlay, extraCards) << "the reserve outlasts the card tiles";
    // Three fields have paths that change colour along the way: way 2 field 3, and way 3 fields 1
    // and 4. SpecialFields checks their steps.
    const bool mixed = (f.way == 2 && f.field == 3) || (f.way == 3 && (f.field == 1 || f.field == 4));
    EXPECT_EQ(lv.singleColorPaths, !mixed);
  }
  auto reserve = [](int way, int field) {
    const CampaignLevel lv = levelOf(way, field);
    return lv.deckCount * lv.colors.count * 11 - lv.cardsInPlay;
  };
  EXPECT_EQ(reserve(0, 2), 23);
  EXPECT_EQ(reserve(3, 5), 96);
}

TEST(CampaignLevelTest, SpecialFields) {
  const CampaignLevel sixth = levelOf(3, 1);
  // The test must stop if this fails, since paths[5] is read below.
  ASSERT_EQ(sixth.pathCount, 6);
  for (int way = 0; way < CampaignWayCount; ++way) {
    for (int field = 0; field < campaignFieldCount(way); ++field) {
      EXPECT_EQ(levelOf(way, field).hasSixthPath(), way == 3 && field == 1) << way << "/" << field;
    }
  }
  const CampaignPath& p5 = sixth.paths[5];
  // The sixth path runs through colours 0 to 4 twice, so step 7 has colour 2 and is also a skull.
  for (int s = 0; s < 10; ++s) EXPECT_EQ(p5.steps[static_cast<size_t>(s)].color, s % 5);
  EXPECT_EQ(p5.steps[3].code, CampaignStepSkull);
  EXPECT_EQ(p5.steps[7].code, CampaignStepSkull);
  EXPECT_EQ(p5.steps[9].code, CampaignStepTile250);
  EXPECT_EQ(sixth.colors.count, 5);

  const CampaignLevel stones = levelOf(3, 2);
  EXPECT_EQ(stones.bonusTileCount, 9);
  EXPECT_EQ(stones.wishStoneCount, 9);
  EXPECT_EQ(stones.skullCount, 4);
  // One skull on step 4 of each of the four paths accounts for the whole skullCount.
  for (int p = 0; p < 4; ++p) EXPECT_EQ(stones.stepCode(p, 4), CampaignStepSkull);

  const CampaignLevel turning = levelOf(2, 3);
  // From step 4 to step 5 each path takes over the colour of the next path, and the last wraps
  // round to the first: path 0 goes from 0 to 2, path 3 from 4 to 0.
  const int before[4] = {0, 2, 3, 4};
  const int after[4] = {2, 3, 4, 0};
  for (int p = 0; p < 4; ++p) {
    EXPECT_EQ(turning.stepColor(p, 4), before[p]);
    EXPECT_EQ(turning.stepColor(p, 5), after[p]);
  }

  // Colour 5 cuts across all five paths at step 4, while step 3 still has the path's own colour.
  const CampaignLevel five = levelOf(3, 4);
  for (int p = 0; p < 5; ++p) {
    EXPECT_EQ(five.stepColor(p, 4), 5);
    EXPECT_EQ(five.stepColor(p, 3), p);
  }

  CampaignLevelHolder plain(0, 3);
  EXPECT_FALSE(plain.contains(5));
  EXPECT_TRUE(plain.contains(4));
  CampaignLevelHolder withFive(3, 0);
  EXPECT_TRUE(withFive.contains(5));
}

TEST(CampaignLevelTest, RewardTiers) {
  struct Case {
    int way;
    int points;
    int tier;
    int solBonusPoints, solBonusRepeat, doublePieces, symbolPieces;
  };
  // A tier is reached at exactly its points, as 1900 on way 0 gives tier 1. Scores beyond the last
  // tier stay on it: 2750 and 5000 both give tier 17. Way 3 shows that a higher tier need not
  // bring any of these rewards.
  const Case cases[] = {
      {0, 1000, 0, 1, 0, 1, 0},  {0, 1900, 1, 2, 0, 1, 0}, {0, 2750, 17, 6, 0, 5, 0},
      {0, 5000, 17, 6, 0, 5, 0}, {1, 7330, 7, 2, 3, 1, 1}, {3, 40000, 1, 0, 0, 0, 0},
      {3, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "way " << c.way << " points " << c.points);
    const CampaignLevel lv = levelOf(c.way, 0);
    EXPECT_EQ(lv.rewardTierIndex(c.points), c.tier);
    EXPECT_EQ(lv.rewardSolBonusPoints(c.points), c.solBonusPoints);
    EXPECT_EQ(lv.rewardSolBonusRepeat(c.points), c.solBonusRepeat);
    EXPECT_EQ(lv.rewardDoublePieces(c.points), c.doublePieces);
    EXPECT_EQ(lv.rewardSymbolPieces(c.points), c.symbolPieces);
  }

  const CampaignLevel way0 = levelOf(0, 0);
  // The next goal is strictly above the points, so 1899 still aims at 1900 but 1900 already aims
  // at 1950. Once the last goal is passed it is returned again, as 3000 gives 2750.
  const int goals[][2] = {{0, 1900}, {1899, 1900}, {1900, 1950}, {2749, 2750}, {3000, 2750}};
  for (const auto& g : goals) EXPECT_EQ(way0.nextGoal(g[0]), g[1]) << "points " << g[0];
}

TEST(CampaignLevelTest, ChapterEndOfWayOne) {
  // Adds up a chapter end by hand: 6000 points, the chapter bonus, 2 extra pieces, 1 sol bonus, 10
  // addcards and the points for 15 coins. The parts after the 6000 must come to 1330. RewardTiers
  // uses the same total of 7330 on field 0 of this way and also expects tier 7.
  const CampaignLevel lv = levelOf(1, 4);
  const int total = 6000 + lv.chapterBonus() + 2 * lv.extraPieceMultiplier() + 1 * lv.solBonusMultiplier() +
                    10 * lv.addcardsMultiplier() + lv.coinPoints(15);
  EXPECT_EQ(total, 7330);
  EXPECT_EQ(lv.rewardTierIndex(total), 7);
}

TEST(CampaignLevelTest, CoinPoints) {
  struct Case {
    int way;
    int coins;
    int points;
  };
  // Negative counts score like no coins, and 10 coins still score nothing while 11 score 10. On
  // way 1 the points stop growing by 21 coins, so 25 give the same 800; the same 25 coins are
  // worth more on ways 2 and 3.
  const Case cases[] = {{1, 0, 0},    {1, -3, 0},   {1, 10, 0},    {1, 11, 10},
                        {1, 21, 800}, {1, 25, 800}, {2, 25, 1400}, {3, 25, 2800}};
  for (const Case& c : cases) {
    EXPECT_EQ(levelOf(c.way, 0).coinPoints(c.coins), c.points) << "way " << c.way << " coins " << c.coins;
  }
}

TEST(CampaignLevelTest, OutOfRangeQuestionsGiveNeutralAnswers) {
  const CampaignLevel lv = levelOf(0, 0);
  // Colours and codes answer -1 because 0 is a real colour.
  EXPECT_EQ(lv.stepColor(-1, 0), -1);
  EXPECT_EQ(lv.stepColor(0, 99), -1);
  EXPECT_EQ(lv.stepColor(9, 0), -1);
  EXPECT_EQ(lv.stepCode(3, 0), -1);
  EXPECT_EQ(lv.positionCode(7), -1);
  // There are six score values, so 6 is the first index past the end.
  EXPECT_EQ(lv.scoreValue(6), 0);

  // An unknown field yields an empty level whose questions all have neutral answers.
  const CampaignLevel none = levelOf(7, 0);
  EXPECT_EQ(none.pathCount, 0);
  // Tier 0 is a real tier, so having no tier at all is -1, while rewards, goals and points fall
  // back to 0.
  EXPECT_EQ(none.rewardTierIndex(100), -1);
  EXPECT_EQ(none.rewardSolBonusPoints(100), 0);
  EXPECT_EQ(none.nextGoal(100), 0);
  EXPECT_EQ(none.coinPoints(5), 0);
  EXPECT_EQ(none.chapterBonus(), 0);
  EXPECT_EQ(none.runPoints(), 0);
  EXPECT_EQ(none.wishStonePoints(3), 0);
  EXPECT_EQ(campaignFieldCount(4), 0);
}
