#include "tools/assetgen/MoorvaleGrid.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "logic/rules/Match.h"
#include "tools/assetgen/Style.h"

using xq::druvan::MoorvaleBoard;
using xq::druvan::MoorvaleCell;

const MoorvaleBoard& moorvaleGridModel() {
  // The links and colours do not depend on the seed; only the tiles' kinds do, and no
  // picture shows single tiles from this board.
  static const std::unique_ptr<xq::druvan::Match> match = [] {
    auto m = std::make_unique<xq::druvan::Match>(xq::druvan::MatchModeMoorvale, 0.0f, -1, -1);
    m->moorvaleBoard->buildLayout();
    return m;
  }();
  return *match->moorvaleBoard;
}

LayoutPoint moorvaleNodeOf(const MoorvaleCell& cell) {
  return theLayout.moorvaleNodes[cell.row][cell.column];
}

Color moorvaleLinkInk() { return rgb(0xF2E6C4); }

bool onMoorvalePlate(LayoutPoint node, float x, float y, float margin) {
  const float reach = MoorvalePlateHalfWidth - MoorvalePlateHalfHeight;
  const float dx = std::max(std::fabs(x - node.x) - reach, 0.0f);
  return std::hypot(dx, y - node.y) <= MoorvalePlateHalfHeight + margin;
}

namespace {

constexpr Color kLinkEdge{0.14f, 0.10f, 0.07f, 1};

}  // namespace

// A light band with a dark edge and, halfway, an arrow head towards the later cell.
void paintMoorvaleLink(Canvas& c, LayoutPoint a, LayoutPoint b, float k) {
  const int w = c.width(), h = c.height();
  c.fill(strokeMask(w, h, {a.x, a.y, b.x, b.y}, 11 * k), kLinkEdge);
  const float dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
  if (len <= 0) return;
  const float ux = dx / len, uy = dy / len, mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
  auto head = [&](float size) {
    const float tipX = mx + ux * size, tipY = my + uy * size;
    const float baseX = mx - ux * size * 0.6f, baseY = my - uy * size * 0.6f;
    return polygonMask(
        w, h, {tipX, tipY, baseX - uy * size, baseY + ux * size, baseX + uy * size, baseY - ux * size});
  };
  c.fill(head(11 * k), kLinkEdge);
  c.fill(head(7.5f * k), moorvaleLinkInk());
  // The band runs on through the head, so the whole line between the cells is link ink.
  c.fill(strokeMask(w, h, {a.x, a.y, b.x, b.y}, 6 * k), moorvaleLinkInk());
}

void paintMoorvaleCell(Canvas& c, const MoorvaleCell& cell, LayoutPoint p, float k) {
  const int w = c.width(), h = c.height();
  const float hw = MoorvalePlateHalfWidth * k, hh = MoorvalePlateHalfHeight * k;
  Mask plate = roundRectMask(w, h, p.x - hw, p.y - hh, p.x + hw, p.y + hh, hh);
  c.shadow(plate, 1 * k, 2 * k, 2 * k, 0.6f);
  if (cell.anyColor) {
    // Five stripes, so that both ends show every colour whatever stands on the middle.
    const float top = p.y - hh, band = 2 * hh / 5;
    c.fill(plate, [=](float, float y) { return cardColor(std::clamp(int((y - top) / band), 0, 4)); });
  } else {
    c.fill(plate, [&](float x, float) {
      return mix(lighten(cardColor(cell.color), 0.25f), darken(cardColor(cell.color), 0.2f),
                 (x - p.x + hw) / (2 * hw));
    });
  }
  c.fill(roundRectRing(w, h, p.x - hw, p.y - hh, p.x + hw, p.y + hh, hh, 1.6f * k), kLinkEdge);
  // The end zone's plates get a gold rim, which shows beside a tile or a figure as well.
  const bool endZone = cell.column >= xq::druvan::MoorvaleEndZoneColumn;
  if (endZone)
    c.fill(roundRectRing(w, h, p.x - hw + k, p.y - hh + k, p.x + hw - k, p.y + hh - k, hh - k, 2.2f * k),
           kGold);
  // The stone in the middle, where figures and tiles stand.
  const float r = 8.5f * k;
  c.fill(circleMask(w, h, p.x, p.y, r), [&](float x, float y) {
    return mix(rgb(0xC9C3B4), rgb(0x6A655C),
               std::clamp(std::hypot(x - p.x + r / 3, y - p.y + r / 3) / (r * 1.6f), 0.0f, 1.0f));
  });
  c.fill(circleRing(w, h, p.x, p.y, r, 1.5f * k), kLinkEdge);
  if (endZone) c.fill(circleRing(w, h, p.x, p.y, r + 2.2f * k, 2.2f * k), kGold);
}

void paintMoorvaleGrid(Canvas& c, const GridPlacement& at) {
  const MoorvaleBoard& board = moorvaleGridModel();
  for (const MoorvaleCell* cell : board.cells)
    for (const MoorvaleCell* next : cell->successors)
      paintMoorvaleLink(c, placedNode(at, moorvaleNodeOf(*cell)), placedNode(at, moorvaleNodeOf(*next)),
                        at.scale);
  for (const MoorvaleCell* cell : board.cells)
    if (cell->active) paintMoorvaleCell(c, *cell, placedNode(at, moorvaleNodeOf(*cell)), at.scale);
}
