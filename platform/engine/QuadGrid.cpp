#include "platform/engine/QuadGrid.h"

#include <algorithm>
#include <cmath>

namespace {

double triangleArea(double ax, double ay, double bx, double by, double cx, double cy) {
  return std::fabs((bx - ax) * (cy - ay) - (by - ay) * (cx - ax)) / 2;
}

int clampSide(double n) {
  if (!(n >= 1)) return 1;  // also for NaN
  return int(std::min<double>(kMaxGridSide, std::ceil(n)));
}

// The heaviest cell of the grid, as largerTriangleArea x textureSide.
double heaviestCell(const float x[4], const float y[4], QuadGrid grid, int textureSide) {
  double most = 0;
  for (int r = 0; r < grid.rows; ++r)
    for (int c = 0; c < grid.columns; ++c) {
      float cx[4], cy[4];
      cellCorners(x, y, grid, c, r, cx, cy);
      most = std::max(most, largerTriangleArea(cx, cy));
    }
  return most * textureSide;
}

}  // namespace

double largerTriangleArea(const float x[4], const float y[4]) {
  // The quad is drawn as the triangles (0, 1, 2) and (0, 2, 3).
  return std::max(triangleArea(x[0], y[0], x[1], y[1], x[2], y[2]),
                  triangleArea(x[0], y[0], x[2], y[2], x[3], y[3]));
}

void gridPoint(const float x[4], const float y[4], double u, double v, float* px, float* py) {
  const double w0 = (1 - u) * (1 - v), w1 = u * (1 - v), w2 = u * v, w3 = (1 - u) * v;
  *px = float(w0 * x[0] + w1 * x[1] + w2 * x[2] + w3 * x[3]);
  *py = float(w0 * y[0] + w1 * y[1] + w2 * y[2] + w3 * y[3]);
}

void cellCorners(const float x[4], const float y[4], QuadGrid grid, int column, int row, float cx[4],
                 float cy[4]) {
  const double u0 = double(column) / grid.columns, u1 = double(column + 1) / grid.columns;
  const double v0 = double(row) / grid.rows, v1 = double(row + 1) / grid.rows;
  gridPoint(x, y, u0, v0, &cx[0], &cy[0]);
  gridPoint(x, y, u1, v0, &cx[1], &cy[1]);
  gridPoint(x, y, u1, v1, &cx[2], &cy[2]);
  gridPoint(x, y, u0, v1, &cx[3], &cy[3]);
}

QuadGrid quadGrid(const float x[4], const float y[4], int textureSide) {
  QuadGrid grid;
  textureSide = std::max(1, textureSide);
  const double load = largerTriangleArea(x, y) * textureSide;
  if (!std::isfinite(load)) {
    grid.columns = grid.rows = kMaxGridSide;
    return grid;
  }
  if (load <= kTriangleLoadLimit) return grid;
  // Each cell's triangles carry about 1 / (columns x rows) of the quad's load; the cuts
  // are shared out by the lengths of the two edges so that the cells stay near square.
  const double cells = std::ceil(2 * load / kTriangleLoadLimit);
  const double across = std::hypot(x[1] - x[0], y[1] - y[0]);
  const double down = std::hypot(x[3] - x[0], y[3] - y[0]);
  const double ratio = across > 0 && down > 0 ? across / down : 1.0;
  grid.columns = clampSide(std::sqrt(cells * ratio));
  grid.rows = clampSide(cells / grid.columns);
  // A quad far from a parallelogram has uneven cells: cut finer until the heaviest fits.
  while (heaviestCell(x, y, grid, textureSide) > kTriangleLoadLimit &&
         (grid.columns < kMaxGridSide || grid.rows < kMaxGridSide)) {
    grid.columns = std::min(kMaxGridSide, grid.columns * 2);
    grid.rows = std::min(kMaxGridSide, grid.rows * 2);
  }
  return grid;
}
