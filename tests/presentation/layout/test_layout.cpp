/*
 * Compares the layout's start values and its position functions with expected numbers; no engine
 * is started. One constant is copied from the layout while the program's static objects are still
 * being initialised, and a test looks at that copy later. The position functions are checked
 * through a table of named points, and the campaign numbering is walked from the first field to
 * the goal, in both directions.
 */
#include <gtest/gtest.h>

#include <vector>

#include "presentation/layout/LayoutData.h"
#include "presentation/layout/LayoutPositions.h"

namespace {

// Read by another static initialiser: the layout must already hold its values then.
const float kWidthSeenDuringStaticInit = theLayout.screenSize.x;

// One table row. The got value is worked out while the table is built, so the position functions
// have run before the first comparison.
struct PointCase {
  const char* what;
  LayoutPoint got;
  LayoutPoint want;
};

// The row's name goes into both messages, because a failure in any row is reported at the same two
// lines.
void expectPoints(const std::vector<PointCase>& cases) {
  for (const PointCase& c : cases) {
    EXPECT_FLOAT_EQ(c.got.x, c.want.x) << c.what;
    EXPECT_FLOAT_EQ(c.got.y, c.want.y) << c.what;
  }
}

// A layout filled by a dynamic initialiser in another source file could still be all zeros when
// the constant above reads it, as the order between source files is not fixed.
TEST(Layout, FilledBeforeAnyDynamicInitialiser) {
  EXPECT_FLOAT_EQ(kWidthSeenDuringStaticInit, 1024.0f);
  EXPECT_EQ(theLayout.windowSize.width, 1024);
  EXPECT_EQ(theLayout.windowSize.height, 768);
  EXPECT_EQ(theLayout.stringTable, nullptr);
  for (hgeFont* font : theLayout.fonts) EXPECT_EQ(font, nullptr);
  EXPECT_EQ(theLayout.menuCursor, nullptr);
  EXPECT_EQ(theLayout.gameCursor, nullptr);
}

TEST(Layout, PositionFunctions) {
  // The menu rows assume 310 px of height from y 315 with equal gaps. Six items of 40 px leave 70
  // px, which is seven gaps of 10, so the third item starts at 315 + 10 + 2 * 50 = 425.
  expectPoints({
      {"centre of one item", menuItemPositionForHeight(0, 1, 40), {517, 315 + (310 - 40) / 2.0f}},
      {"third of six items", menuItemPositionForHeight(2, 6, 40), {517, 315 + 10 + 2 * 50}},
      {"group of one", figureGroupOffset(1, 0), {0, 0}},
      {"group of nine", figureGroupOffset(9, 0), {0, 0}},
      {"last of eight", figureGroupOffset(8, 7), {13, 0}},
      {"second of two", figureGroupOffset(2, 1), {11, 1}},
      {"last of five", figureGroupOffset(5, 4), {0, 13}},
      {"first of seven", figureGroupOffset(7, 0), {-13, -13}},
      {"Moorvale hole", pathStepPosition(3, 3, false, true), {-1, -1}},
      {"Moorvale corner", pathStepPosition(4, 9, false, true), {628, 75}},
      {"classic last step", pathStepPosition(4, 8, false, false), {645, 164}},
      {"campaign tests the campaign flag first", pathStepPosition(3, 3, true, true), {466, 322}},
      {"empty sixth path", pathStepPosition(5, 4, false, false), {0, 0}},
      {"seat 3 lower", startFieldPosition(3, true, false, false), {295, 490}},
      {"Moorvale seat 1 upper", startFieldPosition(1, false, false, true), {420, 485}},
      {"campaign seat 0", startFieldPosition(0, false, true, true), {350, 460}},
      {"hand slot 7", handCardSlotPosition(7, false), {282, 100}},
      {"small hand slot 4", handCardSlotPosition(4, true), {180, 38}},
      {"campaign hand", handPanelPosition(true), {116, 553}},
      {"hand", handPanelPosition(false), {45, 556}},
      {"solitaire pile", drawPilePosition(true), {136, 496}},
      {"draw pile", drawPilePosition(false), {156, 496}},
      {"campaign counter", panelCounterOffset(true), {226, 110}},
      {"counter", panelCounterOffset(false), {226, 68}},
      {"symbol 21", symbolSlotOffset(21), {226, 78}},
      {"symbol 25", symbolSlotOffset(25), {210, 46}},
      {"no symbol", symbolSlotOffset(20), {512, 386}},
      {"map goal", theLayout.campaignMapPositions[20], {597, 340}},
  });
}

TEST(Layout, CampaignPositions) {
  EXPECT_EQ(campaignPosition(4, 0), -1);
  EXPECT_EQ(campaignPosition(-1, 0), -1);
  // Position 20 is the goal behind the last field. It counts as field 6 of way 3, since that way
  // starts at 14 and its own fields end at 5.
  EXPECT_EQ(campaignWayOf(20), 3);
  EXPECT_EQ(campaignFieldOf(20), 6);
  EXPECT_EQ(campaignWayOf(-1), -1);
  EXPECT_EQ(campaignFieldOf(-1), -1);
  const int fieldsPerWay[4] = {4, 5, 5, 6};
  int position = 0;
  for (int way = 0; way < 4; ++way) {
    for (int field = 0; field < fieldsPerWay[way]; ++field, ++position) {
      EXPECT_EQ(campaignPosition(way, field), position);
      EXPECT_EQ(campaignWayOf(position), way) << position;
      EXPECT_EQ(campaignFieldOf(position), field) << position;
      // The starts are the sums of the way lengths: 4, 4 + 5 = 9 and 9 + 5 = 14. Position 0 does
      // not count as a way start, but the goal at 20 does.
      EXPECT_EQ(isCampaignWayStart(position), position == 4 || position == 9 || position == 14) << position;
    }
  }
  EXPECT_EQ(position, 20);
  EXPECT_TRUE(isCampaignWayStart(20));
}

}  // namespace
