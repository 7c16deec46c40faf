/*
 * Writes the points of one campaign step as right-aligned text beside its path. setup reads the
 * step's code from the level, formats the label and takes the place from labelOf, which needs no
 * object and can serve other callers. sync does nothing, as the label depends only on the level.
 */
#include "presentation/board/WegpunktePaintPiece.h"

#include <cstdio>

#include "logic/rules/Match.h"
#include "logic/rules/Scoring.h"
#include "platform/engine/hgeFont.h"
#include "presentation/layout/LayoutData.h"

namespace {

constexpr int LabelLimit = 28;  // the label is written with this bound
constexpr int FirstPointCode = 12;
constexpr int LastPointCode = 37;

}  // namespace

WegpunktePaintPiece::WegpunktePaintPiece(int32_t position)
    : BasePaintPiece(PaintPieceWegpunkte, nullptr), stepIndex(position) {}

void WegpunktePaintPiece::reset() {
  BasePaintPiece::reset();
  pointCode = -1;
}

void WegpunktePaintPiece::setup(xq::druvan::Match* match, BoardView*) {
  const xq::druvan::CampaignLevel* level = match != nullptr ? match->level() : nullptr;
  if (level == nullptr) return;
  pointCode = level->positionCode(stepIndex);
  formatLabel();
  active = true;
  visible = true;
  float right = 0, top = 0;
  int points = 0;
  // The result is not needed: labelOf fills the place even when the step has no label, and the
  // text is then empty.
  labelOf(*level, stepIndex, right, top, points);
  setPosition(right, top);
}

bool WegpunktePaintPiece::labelOf(const xq::druvan::CampaignLevel& level, int step, float& right, float& top,
                                  int& points) {
  const bool last = step == level.pathLength - 1;
  right = 770;
  // Step 3 stands at 492 - 120 = 372; on a path of 10 steps the last, step 9, stands at 472 - 360
  // = 112.
  top = static_cast<float>((last ? 472 : 492) - 40 * step);
  const int code = level.positionCode(step);
  points = code >= FirstPointCode && code <= LastPointCode ? xq::druvan::campaignStepPoints(code) : 0;
  return step >= 0 && step < level.pathLength && code >= FirstPointCode && code <= LastPointCode;
}

void WegpunktePaintPiece::sync(xq::druvan::Match*, BoardView*) {}

void WegpunktePaintPiece::render(xq::druvan::Match* m, BoardView* v) {
  BasePaintPiece::render(m, v);
  hgeFont* font = theLayout.fonts[Fonts::Galahad28];
  if (font == nullptr) return;
  font->SetColor(theLayout.whiteTextColor);
  font->Render(x + theLayout.screenOrigin.x, y + theLayout.screenOrigin.y, HGETEXT_RIGHT, label);
}

void WegpunktePaintPiece::formatLabel() {
  // Codes outside 12 to 37 give no points, so an empty label replaces any earlier text.
  if (pointCode >= FirstPointCode && pointCode <= LastPointCode)
    std::snprintf(label, LabelLimit, "%d", xq::druvan::campaignStepPoints(pointCode));
  else
    label[0] = '\0';
}
