// The rules of the screens behind the main menu, as tables: the option steps, the
// solitaire choices and what an edited profile may hold, the highscore table lookup,
// the rules pages and the credits' scrolling.
#include <gtest/gtest.h>

#include <cstring>

#include "app/screens/credits/GameStageCredits.h"
#include "app/screens/highscores/HighscoreTable.h"
#include "app/screens/options/GameStageOptions.h"
#include "app/screens/rules/GameStageRules.h"
#include "app/screens/solitaire/GameStageSolitairePCMenu.h"

namespace {

TEST(OptionSteps, VolumesStepByTenAndWrapAtTheTop) {
  const struct {
    int from, to;
  } cases[] = {{0, 10}, {10, 20}, {90, 100}, {95, 100}, {100, 0}, {250, 0}, {-40, 0}, {-5, 5}};
  for (const auto& c : cases) EXPECT_EQ(nextOptionsVolume(c.from), c.to) << "from " << c.from;
}

TEST(OptionSteps, GameSpeedCyclesFourStepsAndAStrayValueRestarts) {
  const struct { int from, to; } cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {7, 0}, {-2, 0}};
  for (const auto& c : cases) EXPECT_EQ(nextOptionsGameSpeed(c.from), c.to) << "from " << c.from;
}

TEST(SolitaireChoices, StartLevelsCycleWithinTheUnlockedOnes) {
  const struct {
    int from, unlocked, to;
  } cases[] = {
      {0, 0, 0},                        // nothing unlocked: the first level stays
      {0, 2, 1}, {1, 2, 2}, {2, 2, 0},  // 1, 2, 3 and back to 1
      {2, 3, 3}, {3, 3, 0},             // the fourth level is the last
      {3, 1, 0},                        // a level beyond the unlocked ones goes back
  };
  for (const auto& c : cases)
    EXPECT_EQ(nextSolitaireStartLevel(c.from, c.unlocked), c.to) << c.from << " with " << c.unlocked;
}

TEST(SolitaireChoices, DifficultyCyclesAndAStrayOneStays) {
  const struct { int from, to; } cases[] = {{0, 1}, {1, 2}, {2, 0}, {3, 3}, {-1, -1}};
  for (const auto& c : cases) EXPECT_EQ(nextSolitaireDifficulty(c.from), c.to) << "from " << c.from;
}

TEST(SolitaireChoices, AnEditedProfileNeverIndexesOutsideTheUnlockedLevels) {
  const int32_t unlocked[3] = {2, 9, -4};  // Hard and VeryHard hold values never written
  const struct { int difficulty, level; } cases[] = {{0, 2}, {1, 0}, {2, 0}, {3, 0}, {-1, 0}, {1000000, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(unlockedSolitaireLevel(unlocked, c.difficulty), c.level) << "difficulty " << c.difficulty;
}

TEST(HighscoreTables, OnlyDifficultiesAndLevelsInRangeHaveATable) {
  static GameSettings settings;  // large; the tables start from the defaults
  std::strcpy(settings.solitaireHighscores[2][3][0].name, "last table");
  EXPECT_EQ(solitaireTable(settings, 0, 0), settings.solitaireHighscores[0][0]);
  EXPECT_STREQ(solitaireTable(settings, 2, 3)[0].name, "last table");
  const struct { int difficulty, level; } outside[] = {{3, 0}, {-1, 0}, {0, 4}, {0, -1}, {7, 9}};
  for (const auto& c : outside)
    EXPECT_EQ(solitaireTable(settings, c.difficulty, c.level), nullptr) << c.difficulty << "/" << c.level;
}

TEST(RulesPages, EachSetHasItsPagesAndPictures) {
  const struct {
    bool solitaire, campaign, moorvale;
    int pages;
    const char* first;
    const char* last;
  } cases[] = {
      {false, false, false, 8, "data/UI/rules01.dds", "data/UI/rules08.dds"},
      {true, false, false, 5, "data/UI/rules_soli_01.dds", "data/UI/rules_soli_05.dds"},
      {false, true, false, 4, "data/UI/rules_kamp_01.dds", "data/UI/rules_kamp_04.dds"},
      {false, false, true, 4, "data/UI/rules_mv_01.dds", "data/UI/rules_mv_04.dds"},
      {true, true, true, 5, "data/UI/rules_soli_01.dds", "data/UI/rules_soli_05.dds"},   // solitaire first
      {false, true, true, 4, "data/UI/rules_kamp_01.dds", "data/UI/rules_kamp_04.dds"},  // then campaign
  };
  for (const auto& c : cases) {
    const RuleSet set = ruleSetOf(c.solitaire, c.campaign, c.moorvale);
    EXPECT_EQ(rulesPageCount(set), c.pages) << c.first;
    char picture[64];
    ASSERT_TRUE(rulesPagePicture(set, 0, picture, sizeof picture));
    EXPECT_STREQ(picture, c.first);
    ASSERT_TRUE(rulesPagePicture(set, c.pages - 1, picture, sizeof picture));
    EXPECT_STREQ(picture, c.last);
    EXPECT_FALSE(rulesPagePicture(set, c.pages, picture, sizeof picture)) << "no page beyond the last";
    EXPECT_FALSE(rulesPagePicture(set, -1, picture, sizeof picture));
  }
  char tiny[8];
  EXPECT_FALSE(rulesPagePicture(RuleSet::Classic, 0, tiny, sizeof tiny)) << "a cut name is no picture";
}

TEST(CreditsScroll, ThirtyPixelsASecondThenAgainFromTheBottom) {
  const float h = 28, window = 310;
  EXPECT_FLOAT_EQ(nextCreditsOffset(310, 1.0f, h, window), 280);
  EXPECT_FLOAT_EQ(nextCreditsOffset(310, 0.5f, h, window), 295);
  // The same distance in many short frames as in one long one.
  float offset = 310;
  for (int i = 0; i < 100; ++i) offset = nextCreditsOffset(offset, 0.01f, h, window);
  EXPECT_NEAR(offset, 280, 1e-2);
  // The last line leaves the window's top at -90 h; only below that does the loop restart.
  EXPECT_FLOAT_EQ(nextCreditsOffset(-90 * h + 1, 1.0f / 30, h, window), -90 * h);
  EXPECT_FLOAT_EQ(nextCreditsOffset(-90 * h, 0.1f, h, window), 310);
}

}  // namespace
