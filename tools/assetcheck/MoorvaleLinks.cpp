/*
 * Compares a picture of the Moorvale board with the rules model's grid, pair by pair. The entry
 * point at the end walks the active cells, keeps the pairs that count as neighbours and looks up
 * in the successor lists whether a link joins them. For each pair it samples the picture along the
 * straight line between the two nodes and counts the points that show link ink. A linked pair
 * needs a high share of ink, an unlinked one must stay below a lower share.
 */
#include "tools/assetcheck/MoorvaleLinks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "tools/assetgen/MoorvaleGrid.h"

using xq::druvan::MoorvaleBoard;
using xq::druvan::MoorvaleCell;

namespace {

// A link is drawn when nearly all of its free points show the link ink (its arrow head's
// edge crosses the line); a pair is joined when half of them do.
constexpr float DrawnShare = 0.8f;
constexpr float JoinedShare = 0.5f;
constexpr float InkTolerance = 24;  // per channel, of 255
constexpr float PlateMargin = 3;
constexpr float SampleSpacing = 1.5f;
constexpr int FewestSamples = 3;

// Compares addresses, so both cells must come from the same board object.
bool leadsTo(const MoorvaleCell& from, const MoorvaleCell& to) {
  return std::find(from.successors.begin(), from.successors.end(), &to) != from.successors.end();
}

// b lies after a: in the next column up to two rows away, in the next row of a's column, or
// further on in a's row with only holes between. Each pair of neighbours comes once.
bool neighbours(const MoorvaleBoard& board, const MoorvaleCell& a, const MoorvaleCell& b) {
  // The column difference keeps its sign, so a pair taken backwards has a negative dc and fails
  // the tests below; that is what makes each pair come once.
  const int dr = std::abs(a.row - b.row), dc = b.column - a.column;
  if (dc == 1) return dr <= 2;
  if (dc == 0) return b.row - a.row == 1;
  if (dc < 2 || dr != 0) return false;
  for (int c = a.column + 1; c < b.column; ++c)
    if (board.cellAt(a.row, c) != nullptr) return false;
  return true;
}

bool onAPlate(const MoorvaleBoard& board, float x, float y) {
  for (const MoorvaleCell* cell : board.cells) {
    if (!cell->active) continue;
    if (onMoorvalePlate(moorvaleNodeOf(*cell), x, y, PlateMargin)) return true;
  }
  return false;
}

struct Share {
  int ink = 0;
  int points = 0;
};

Share inkBetween(const MoorvaleBoard& board, const std::vector<uint32_t>& argb, int width, int height,
                 LayoutPoint a, LayoutPoint b) {
  const Color ink = moorvaleLinkInk();
  const int want[3] = {int(std::lround(ink.r * 255)), int(std::lround(ink.g * 255)),
                       int(std::lround(ink.b * 255))};
  Share s;
  // About one step per 1.5 pixels: nodes 90 apart give 60 steps, so 61 points with both ends. The
  // minimum of 1 keeps the division for t valid when the nodes coincide.
  const int steps = std::max(1, int(std::hypot(b.x - a.x, b.y - a.y) / SampleSpacing));
  for (int i = 0; i <= steps; ++i) {
    const float t = float(i) / float(steps), x = a.x + (b.x - a.x) * t, y = a.y + (b.y - a.y) * t;
    // Points skipped here or outside the picture do not enter the total, so they cannot lower the
    // ink share.
    if (onAPlate(board, x, y)) continue;
    const int px = int(std::lround(x)), py = int(std::lround(y));
    if (px < 0 || py < 0 || px >= width || py >= height) continue;
    const uint32_t v = argb[size_t(py) * size_t(width) + size_t(px)];
    const int got[3] = {int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF)};
    ++s.points;
    bool near = true;
    for (int k = 0; k < 3; ++k) near = near && std::abs(got[k] - want[k]) <= InkTolerance;
    if (near) ++s.ink;
  }
  return s;
}

std::string cellName(const MoorvaleCell& c) {
  return "(" + std::to_string(c.row) + ", " + std::to_string(c.column) + ")";
}

}  // namespace

std::vector<MoorvaleLinkResult> checkMoorvaleLinks(const std::vector<uint32_t>& argb, int width, int height) {
  std::vector<MoorvaleLinkResult> results;
  if (width <= 0 || height <= 0 || argb.size() != size_t(width) * size_t(height)) return results;
  const MoorvaleBoard& board = moorvaleGridModel();
  for (const MoorvaleCell* a : board.cells) {
    if (!a->active) continue;
    for (const MoorvaleCell* b : board.cells) {
      if (!b->active || a == b || !neighbours(board, *a, *b)) continue;
      // The neighbour order follows columns and rows, not the link's direction, so toB is kept to
      // name the link from its source.
      const bool toB = leadsTo(*a, *b), link = toB || leadsTo(*b, *a);
      const Share s = inkBetween(board, argb, width, height, moorvaleNodeOf(*a), moorvaleNodeOf(*b));
      const std::string seen =
          "link ink on " + std::to_string(s.ink) + " of " + std::to_string(s.points) + " points";
      MoorvaleLinkResult r;
      if (link) {
        r.what = "link " + cellName(toB ? *a : *b) + " -> " + cellName(toB ? *b : *a);
        // Without the minimum, a pair with no usable points would pass as 0 >= 0. Of 20 points, 16
        // must show ink.
        r.ok = s.points >= FewestSamples && float(s.ink) >= DrawnShare * float(s.points);
        r.why = "is not drawn (" + seen + ")";
      } else {
        r.what = "cells " + cellName(*a) + " and " + cellName(*b);
        // The max lets a pair without usable points pass, since 0 < 0.5; of 10 points, 4 with ink
        // pass and 5 fail.
        r.ok = float(s.ink) < JoinedShare * float(std::max(s.points, 1));
        r.why = "have no link but are drawn joined (" + seen + ")";
      }
      // Passing pairs are returned too, with why filled in, so only ok tells a failure.
      results.push_back(r);
    }
  }
  return results;
}
