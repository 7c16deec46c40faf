#pragma once
// The Moorvale board picture against the rules model's grid: each link is drawn, and no
// two neighbouring cells without a link look joined.

#include <cstdint>
#include <string>
#include <vector>

struct MoorvaleLinkResult {
  std::string what;  // the link or the pair of cells
  bool ok = false;
  std::string why;  // what the picture shows there, when not ok
};

// Samples the picture (0xAARRGGBB, rows top first) along the straight line between the
// layout's nodes of every link of the grid, and of every pair of neighbouring active cells
// without one: the cells of adjacent columns up to two rows apart, of one column in adjacent
// rows, and of one row with only holes between them. Points on any cell's plate are skipped.
std::vector<MoorvaleLinkResult> checkMoorvaleLinks(const std::vector<uint32_t>& argb, int width, int height);
