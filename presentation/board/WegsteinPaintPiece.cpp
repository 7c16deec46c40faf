/*
 * Shows one campaign stone with a picture picked by field colour and chance. setup finds which
 * match path belongs to this column, reads the field colour from the level, and only then calls
 * choosePicture, which builds the file name from that colour. The piece owns the picture it makes
 * and frees it on a new choice or in the destructor; the match is only referenced.
 */
#include "presentation/board/WegsteinPaintPiece.h"

#include <cstdio>
#include <cstdlib>

#include "logic/rules/Match.h"
#include "presentation/board/PaintPieceSprite.h"

namespace {

// Stone pictures by the colour id of the field: -1 none, then 0 to 5.
const char* const StoneColourNames[7] = {"leer", "braun", "gelb", "rosa", "gruen", "lila", "cyan"};
constexpr const char* StoneGlow = "data/gfx/wk2_glow.dds";
constexpr int32_t SixthPath = 5;

bool isCampaign(const xq::druvan::Match* match) {
  return match != nullptr && match->mode == xq::druvan::MatchModeCampaign && match->level() != nullptr;
}

}  // namespace

WegsteinPaintPiece::WegsteinPaintPiece(int32_t column, int32_t position, PaintPieceSprite* placeholder)
    : BasePaintPiece(PaintPieceWegstein, placeholder), path(column), step(position) {}

WegsteinPaintPiece::~WegsteinPaintPiece() { delete ownedSprite; }

void WegsteinPaintPiece::reset() {
  BasePaintPiece::reset();
  fieldCode = -1;
  displayPath = -1;
}

void WegsteinPaintPiece::setup(xq::druvan::Match* m, BoardView*) {
  if (!isCampaign(m)) return;
  match = m;
  const xq::druvan::CampaignLevel* level = m->level();
  const bool sixthPathField = level->hasSixthPath();
  displayPath = -1;
  for (int32_t i = 0; i < m->pathCount() && i < xq::druvan::StepRows; ++i) {
    // The first hit wins. In a level with a sixth path, a column that none of paths 0 to 4 claims
    // takes path 5 whatever its index.
    if (m->paths[i].index == path || (sixthPathField && i == SixthPath)) {
      displayPath = i;
      break;
    }
  }
  fieldCode = displayPath >= 0 ? level->stepColor(displayPath, step) : -1;
  choosePicture(m);
  active = true;
  visible = true;
  const StonePosition place = stonePosition(path, step, m);
  setPosition(place.x, place.y);
}

void WegsteinPaintPiece::sync(xq::druvan::Match*, BoardView*) {}

StonePosition WegsteinPaintPiece::stonePosition(int32_t column, int32_t position,
                                                xq::druvan::Match* m) const {
  const xq::druvan::CampaignLevel* level = m != nullptr ? m->level() : nullptr;
  const bool last = level != nullptr && position == level->pathLength - 1;
  // Column 2, step 3 gives x 351 and y 387, or y 367 if step 3 is the last.
  return StonePosition{static_cast<int16_t>(151 + 100 * column),
                       static_cast<int16_t>((last ? 487 : 507) - 40 * position)};
}

void WegsteinPaintPiece::choosePicture(xq::druvan::Match* m) {
  // The process-wide generator, not the match's: the looks of the stones are no part of
  // the match and may differ between LAN peers.
  int r = std::rand() % 11 + 1;
  const xq::druvan::CampaignLevel* level = m != nullptr ? m->level() : nullptr;
  if (level != nullptr && step == level->pathLength - 1) r = 0;
  // 0 gives 11 (the last stone of every path), 11 gives 10 once more.
  const int number = r == 0 ? 11 : r == 11 ? 10 : r;
  // Any other code counts as -1, so colour + 1 stays within the seven names: -1 gives leer, 5
  // gives cyan.
  const int colour = fieldCode >= -1 && fieldCode <= 5 ? fieldCode : -1;
  char file[64];
  std::snprintf(file, sizeof file, "data/gfx/stone_%s_%02d.dds", StoneColourNames[colour + 1], number);
  // Deleting null on the first call does nothing. After a repeated call, sprite points to the old
  // picture until the last line renews it.
  delete ownedSprite;
  ownedSprite = new PaintPieceSprite(file, StoneGlow, StoneGlow, HotspotCentre);
  sprite = ownedSprite;
}
