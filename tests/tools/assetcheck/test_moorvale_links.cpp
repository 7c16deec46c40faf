#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tools/assetcheck/MoorvaleLinks.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/MoorvaleGrid.h"

namespace {

constexpr int W = 1024;
constexpr int H = 768;

Canvas darkBoard() {
  Canvas c(W, H);
  c.fillAll([](float, float) { return rgb(0x1F3B30); });
  return c;
}

struct Faults {
  int links = 0;  // checked pairs
  std::vector<std::string> failed;
  bool has(const std::string& text) const {
    return std::any_of(failed.begin(), failed.end(), [&](const std::string& f) { return f.find(text) == 0; });
  }
};

Faults check(const Canvas& c) {
  Faults f;
  for (const MoorvaleLinkResult& r : checkMoorvaleLinks(c.argb(), W, H)) {
    ++f.links;
    if (!r.ok) f.failed.push_back(r.what + " " + r.why);
  }
  return f;
}

int countOf(const Faults& f, const std::string& part) {
  return int(std::count_if(f.failed.begin(), f.failed.end(),
                           [&](const std::string& s) { return s.find(part) != std::string::npos; }));
}

}  // namespace

TEST(MoorvaleLinkCheck, TheGridAsThePicturesDrawItPasses) {
  Canvas c = darkBoard();
  paintMoorvaleGrid(c, GridPlacement{});
  const Faults f = check(c);
  EXPECT_TRUE(f.failed.empty()) << f.failed.front();
  EXPECT_GT(f.links, 55);  // every link and the neighbouring pairs without one
}

TEST(MoorvaleLinkCheck, AMissingLinkIsNamed) {
  Canvas c = darkBoard();
  paintMoorvaleGrid(c, GridPlacement{});
  // Paint the middle of the diagonal from (1, 2) to (0, 3) over with the ground.
  const LayoutPoint a = theLayout.moorvaleNodes[1][2], b = theLayout.moorvaleNodes[0][3];
  c.fill(circleMask(W, H, (a.x + b.x) / 2, (a.y + b.y) / 2, 9), rgb(0x1F3B30));
  const Faults f = check(c);
  ASSERT_EQ(f.failed.size(), 1u);
  EXPECT_TRUE(f.has("link (1, 2) -> (0, 3) is not drawn"));
}

// The picture the board had before: each row's active nodes joined into a lane and the
// nodes of one column joined across neighbouring rows, here in the link ink so that the
// joins look like links. The diagonal links are missing and the joins without a link show.
TEST(MoorvaleLinkCheck, LanesAndCrossLinesFail) {
  Canvas c = darkBoard();
  const Color ink = moorvaleLinkInk();
  for (int r = 0; r < 5; ++r) {
    std::vector<float> lane;
    for (int col = 0; col < MoorvaleColumns; ++col) {
      const LayoutPoint p = theLayout.moorvaleNodes[r][col];
      if (p.x < 0) continue;
      lane.push_back(p.x);
      lane.push_back(p.y);
    }
    c.fill(strokeMask(W, H, lane, 6), ink);
  }
  for (int col = 0; col < MoorvaleColumns; ++col)
    for (int r = 0; r + 1 < 5; ++r) {
      const LayoutPoint a = theLayout.moorvaleNodes[r][col], b = theLayout.moorvaleNodes[r + 1][col];
      if (a.x >= 0 && b.x >= 0) c.fill(strokeMask(W, H, {a.x, a.y, b.x, b.y}, 6), ink);
    }
  const Faults f = check(c);
  EXPECT_EQ(countOf(f, "is not drawn"), 21);
  EXPECT_EQ(countOf(f, "drawn joined"), 39);
  EXPECT_TRUE(f.has("link (1, 2) -> (0, 3) is not drawn"));
  EXPECT_TRUE(f.has("link (4, 2) -> (2, 3) is not drawn"));
  EXPECT_TRUE(f.has("cells (0, 1) and (1, 1) have no link but are drawn joined"));
  EXPECT_TRUE(f.has("cells (4, 2) and (4, 5) have no link but are drawn joined"));
  EXPECT_FALSE(f.has("link (0, 0) -> (0, 1)"));
}
