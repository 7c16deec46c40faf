#include "presentation/board/WegsteinPaintPiece.h"

#include "logic/rules/Match.h"
#include "presentation/board/PaintPieceSprite.h"

WegsteinPaintPiece::WegsteinPaintPiece(int32_t column, int32_t position, PaintPieceSprite* placeholder)
    : BasePaintPiece(PaintPieceWegstein, placeholder), path(column), step(position) {}

WegsteinPaintPiece::~WegsteinPaintPiece() { delete ownedSprite; }

void WegsteinPaintPiece::reset() {
  BasePaintPiece::reset();
  fieldCode = -1;
  displayPath = -1;
}

void WegsteinPaintPiece::setup(xq::druvan::Match*, BoardView*) {}

void WegsteinPaintPiece::sync(xq::druvan::Match*, BoardView*) {}

StonePosition WegsteinPaintPiece::stonePosition(int32_t column, int32_t position, xq::druvan::Match* m) const {
  const xq::druvan::CampaignLevel* level = m != nullptr ? m->level() : nullptr;
  const bool last = level != nullptr && position == level->pathLength - 1;
  return StonePosition{static_cast<int16_t>(151 + 100 * column),
                       static_cast<int16_t>((last ? 487 : 507) - 40 * position)};
}

void WegsteinPaintPiece::choosePicture(xq::druvan::Match*) {}
