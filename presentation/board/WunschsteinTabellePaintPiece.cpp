/*
 * Lists how many points each number of wish stones is worth and marks the rows that seat 0 has
 * reached. setup and sync store the seat's counter first and then call rebuild, which turns the
 * level's table into ready texts; render only draws those rows. Rows run upward from
 * wishStoneTablePosition, and rebuild, render and rowAt share that layout, so a change of row
 * height or order must suit all three.
 */
#include "presentation/board/WunschsteinTabellePaintPiece.h"

#include <cstdio>

#include "logic/rules/Match.h"
#include "logic/rules/Player.h"
#include "platform/engine/hgeFont.h"
#include "presentation/layout/LayoutData.h"

namespace {

constexpr float CountColumn = 850;   // row counts centred here
constexpr float PointsColumn = 920;  // points right-aligned here
constexpr float RowHeight = 30;

// Seat 0's wish-stone counter, or 0 without a seat.
int32_t wishStonesOf(const xq::druvan::Match* match) {
  const xq::druvan::Player* seat = match != nullptr ? match->players[0] : nullptr;
  return seat != nullptr ? seat->counters[xq::druvan::BonusWishStone] : 0;
}

}  // namespace

WunschsteinTabellePaintPiece::WunschsteinTabellePaintPiece(PaintPieceSprite* picture)
    : BasePaintPiece(PaintPieceWunschsteinTabelle, picture) {}

WunschsteinTabellePaintPiece::~WunschsteinTabellePaintPiece() = default;

void WunschsteinTabellePaintPiece::reset() {
  BasePaintPiece::reset();
  rows.clear();
  wishStones = 0;
}

void WunschsteinTabellePaintPiece::setup(xq::druvan::Match* match, BoardView*) {
  visible = true;
  active = true;
  wishStones = wishStonesOf(match);
  rebuild(match);
}

void WunschsteinTabellePaintPiece::sync(xq::druvan::Match* match, BoardView*) {
  const int32_t now = wishStonesOf(match);
  // The texts are formatted again only when the counter changes.
  if (now == wishStones) return;
  wishStones = now;
  rebuild(match);
}

void WunschsteinTabellePaintPiece::rebuild(xq::druvan::Match* match) {
  rows.clear();
  const xq::druvan::CampaignLevel* level = match != nullptr ? match->level() : nullptr;
  if (level != nullptr) {
    for (size_t i = 0; i < level->wishStoneTable.size(); ++i) {
      WunschsteinTabelleRow row{};
      std::snprintf(row.countText, sizeof row.countText, "%d", static_cast<int>(i));
      std::snprintf(row.pointsText, sizeof row.pointsText, "%d", level->wishStoneTable[i]);
      // The row number is the stone count: with 2 stones, rows 0, 1 and 2 are reached.
      row.reached = wishStones >= static_cast<int32_t>(i);
      rows.push_back(row);
    }
  }
  // The table's picture stands just above its top row.
  const LayoutPoint bottom = theLayout.wishStoneTablePosition;
  // With 7 rows the picture stands 210 above the bottom row and 30 above the top one. Without a
  // level there are no rows and no lift.
  setPosition(bottom.x + theLayout.wishStoneTableExtra,
              bottom.y - RowHeight * static_cast<float>(rows.size()));
}

void WunschsteinTabellePaintPiece::render(xq::druvan::Match* match, BoardView* view) {
  if (!visible || !active) return;
  hgeFont* font = theLayout.fonts[Fonts::Galahad28];
  if (font != nullptr) {
    const LayoutPoint origin = theLayout.screenOrigin;
    float rowY = theLayout.wishStoneTablePosition.y;
    for (const WunschsteinTabelleRow& row : rows) {
      font->SetColor(row.reached ? theLayout.textColor : theLayout.greyTextColor);
      font->Render(CountColumn + origin.x, rowY + origin.y, HGETEXT_CENTER, row.countText);
      font->Render(PointsColumn + origin.x, rowY + origin.y, HGETEXT_RIGHT, row.pointsText);
      rowY -= RowHeight;
    }
  }
  BasePaintPiece::render(match, view);
}

// Takes a point without the screen origin, which render adds only for drawing. Each row owns its
// top edge but not its bottom one, so with the bottom row at y 600, y 599 belongs to row 1 and y
// 600 to row 0.
int WunschsteinTabellePaintPiece::rowAt(float x, float y) const {
  // From a little left of the counts to a little right of the points.
  if (x < CountColumn - 35 || x >= PointsColumn + 10) return -1;
  const int rowCount = static_cast<int>(rows.size());
  for (int i = 0; i < rowCount; ++i) {
    const float top = theLayout.wishStoneTablePosition.y - RowHeight * static_cast<float>(i);
    if (y >= top && y < top + RowHeight) return i;
  }
  return -1;
}
