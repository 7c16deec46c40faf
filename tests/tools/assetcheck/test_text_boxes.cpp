#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/engine/DdsReader.h"
#include "presentation/layout/LayoutData.h"
#include "tools/assetcheck/TextBoxes.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Style.h"

namespace {

const std::string ScoreFont = std::string(DRUVAN_DATA_ROOT) + "/data/Fonts/Galahad42Outline.fnt";

struct Report {
  int failed = 0;
  std::string why;
};

Report checkBadge(const std::vector<uint32_t>& argb, int width, int height) {
  Report report;
  checkScoreBadge(argb, width, height, ScoreFont, "panel",
                  [&](bool ok, const std::string&, const std::string& why) {
                    if (!ok) {
                      ++report.failed;
                      report.why = why;
                    }
                  });
  return report;
}

}  // namespace

// The panels' former round badge, 60 pixels across, let every two-digit negative score and
// every score above 99 spill over its ring; the generated panels hold them all.
TEST(TextBoxes, ScoreBadgeHoldsEveryScoreOfThePanel) {
  const int W = 300, H = 196;
  const LayoutPoint score = theLayout.playerPanelOffsets[7];
  Canvas round(W, H);
  round.fill(roundRectMask(W, H, 2, 2, W - 2, H, 12), rgb(0x3A2A30, 0.9f));
  round.fill(circleMask(W, H, score.x, score.y + 19, 30), withAlpha(rgb(0x0C1016), 0.75f));
  round.fill(circleRing(W, H, score.x, score.y + 19, 30, 2), kGold);
  const Report old = checkBadge(round.argb(), W, H);
  EXPECT_EQ(old.failed, 1);
  EXPECT_NE(old.why.find("the scores -99 to -10, 100 to 199 run past it"), std::string::npos) << old.why;

  std::ifstream in(std::string(DRUVAN_DATA_ROOT) + "/data/gfx/hud_norm_red.dds", std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  DdsImage panel;
  ASSERT_EQ(decodeDds(bytes.data(), bytes.size(), &panel), DdsResult::Ok);
  const Report now = checkBadge(panel.argb, panel.width, panel.height);
  EXPECT_EQ(now.failed, 0) << now.why;
}
