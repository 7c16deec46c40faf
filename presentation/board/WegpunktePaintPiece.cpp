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
  const bool last = stepIndex == level->pathLength - 1;
  setPosition(770, static_cast<float>((last ? 472 : 492) - 40 * stepIndex));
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
  if (pointCode >= FirstPointCode && pointCode <= LastPointCode)
    std::snprintf(label, LabelLimit, "%d", xq::druvan::campaignStepPoints(pointCode));
  else
    label[0] = '\0';
}
