/*
 * Places a marker and keeps its glow picture and white pulse matched to its colour while a
 * Moorvale match runs. After setup it waits hidden on the first node; sync changes neither its
 * place nor its visibility.
 */
#include "presentation/board/NodeSelectionPaintPiece.h"

#include "logic/rules/Match.h"
#include "presentation/layout/LayoutData.h"

namespace {

constexpr int32_t MarkedColours = 5;  // glows 0-4 by colour, the sixth for any colour
constexpr uint32_t PulsingState = StatePulseGlow | StatePulse;  // 9
constexpr uint32_t PulseWhite = 0x00FFFFFFu;

}  // namespace

NodeSelectionPaintPiece::NodeSelectionPaintPiece(PaintPieceSprite** glows)
    : BasePaintPiece(PaintPieceNodeSelection, nullptr), glowSprites(glows) {}

void NodeSelectionPaintPiece::setup(xq::druvan::Match*, BoardView*) {
  row = 0;
  column = 0;
  setPosition(theLayout.moorvaleNodes[0][0].x, theLayout.moorvaleNodes[0][0].y);
  visible = false;
  active = true;
}

void NodeSelectionPaintPiece::sync(xq::druvan::Match* match, BoardView*) {
  if (!active || match == nullptr || match->mode != xq::druvan::MatchModeMoorvale) return;
  // A colour of -1 or above 4 takes entry 5, the glow for any colour.
  if (glowSprites != nullptr)
    sprite = glowSprites[color >= 0 && color < MarkedColours ? color : MarkedColours];
  // The pulse colour is written only on entering the state, so repeated syncs leave it alone.
  if (state != PulsingState) {
    state = PulsingState;
    pulseColor = PulseWhite;
  }
}

void NodeSelectionPaintPiece::tutorialShow(BoardView*) {
  if (color >= 0 && color < 6)
    setPosition(theLayout.rowColorPositions[color].x, theLayout.rowColorPositions[color].y);
  visible = true;
  active = true;
}
