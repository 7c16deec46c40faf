// How finely a quad is cut before it is drawn as triangles. SDL's software renderer
// interpolates texture coordinates in 32-bit integers that overflow (and then read
// outside the picture) once a triangle's area times its texture's size grows too large,
// so a large rotated or scaled quad is drawn as a grid of smaller quads.
#pragma once

#include <cstdint>

// Largest triangle area in pixels times the texture's longer side that is drawn in one
// piece. The renderer overflows near 2^28; the margin covers a window scaled up to twice
// the design size in each direction.
constexpr double kTriangleLoadLimit = double(1 << 26);

// Most cells along one side of a quad; the cells of a quad that would need more are
// drawn only where they still fit.
constexpr int kMaxGridSide = 256;

struct QuadGrid {
  int columns = 1;  // cells along the edge from corner 0 to corner 1
  int rows = 1;     // cells along the edge from corner 0 to corner 3
};

// The grid for the quad with corners (x[i], y[i]) in drawing order, textured with a
// picture whose longer side is textureSide pixels (1 for an untextured quad).
QuadGrid quadGrid(const float x[4], const float y[4], int textureSide);

// The area of the larger of the two triangles the quad is drawn as.
double largerTriangleArea(const float x[4], const float y[4]);

// The point at (u, v) of the quad, both from 0 to 1: u runs from corner 0 towards corner 1,
// v from corner 0 towards corner 3.
void gridPoint(const float x[4], const float y[4], double u, double v, float* px, float* py);

// The corners of one cell of the grid, in the quad's drawing order.
void cellCorners(const float x[4], const float y[4], QuadGrid grid, int column, int row, float cx[4],
                 float cy[4]);
