#pragma once
// The Moorvale grid as our pictures show it: the rules model's own cells and one-way links,
// placed at the layout's node positions. The board picture and the rules pages draw it, and
// the checker reads the board picture against it.

#include "logic/rules/MoorvaleBoard.h"
#include "presentation/layout/LayoutData.h"
#include "tools/assetgen/Canvas.h"

// A board of the rules model after its build: links, colours, any-colour flags, tiles.
const xq::druvan::MoorvaleBoard& moorvaleGridModel();
// The layout's node of a grid cell.
LayoutPoint moorvaleNodeOf(const xq::druvan::MoorvaleCell& cell);

// The fill of every link, and of nothing else on the board picture.
Color moorvaleLinkInk();
// Each cell is a plate wider than high, so that its colour shows left and right of a tile
// or a figure standing on it (the nodes of one lane are closer than the lanes).
constexpr float MoorvalePlateHalfWidth = 27;
constexpr float MoorvalePlateHalfHeight = 10;
// The point lies on the plate of the cell at node, or within margin of it (the plate is a
// bar with round ends).
bool onMoorvalePlate(LayoutPoint node, float x, float y, float margin);

// Where a picture puts the grid: a node position p lands at (x + scale * p.x, y + scale * p.y).
struct GridPlacement {
  float scale = 1;
  float x = 0;
  float y = 0;
};
// Where a placement puts the node position p.
inline LayoutPoint placedNode(const GridPlacement& at, LayoutPoint p) {
  return {at.x + at.scale * p.x, at.y + at.scale * p.y};
}

// One cell's plate at p (the legend of the rules pages uses it too).
void paintMoorvaleCell(Canvas& c, const xq::druvan::MoorvaleCell& cell, LayoutPoint p, float scale);
// One link from a to b, with its arrow head towards b.
void paintMoorvaleLink(Canvas& c, LayoutPoint a, LayoutPoint b, float scale);

// Every link, with an arrow head pointing to the higher column, then every active cell in
// its colour (five stripes for a cell that takes any colour); end-zone cells get gold rims.
void paintMoorvaleGrid(Canvas& c, const GridPlacement& at);
