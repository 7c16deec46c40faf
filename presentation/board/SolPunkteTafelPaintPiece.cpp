/*
 * Shows the campaign scores of seat 0 as text over a board picture. Setup takes the scores and the
 * level's target and slides the board in; later the refresh calls compare the seat's scores with
 * the stored ones and, on a change, rewrite the texts and start a glowing hold. The stored numbers
 * thus double as the memory of what is on show, so the order in which they are overwritten
 * matters. Outside campaign mode seatOf yields null, and setup and the refreshes do nothing.
 */
#include "presentation/board/SolPunkteTafelPaintPiece.h"

#include <cstdio>

#include "audio/AudioFileNames.h"
#include "logic/rules/Match.h"
#include "logic/rules/Player.h"
#include "platform/engine/hgeFont.h"
#include "presentation/board/BoardSound.h"
#include "presentation/layout/LayoutData.h"
#include "presentation/resources/Resources.h"

namespace {

using xq::druvan::Match;
using xq::druvan::Player;

constexpr float SlideInTime = 0.75f;
constexpr uint32_t HoldColour = 0x00FFFFFFu;
constexpr LayoutPoint BoardPlace{977, 620};
constexpr LayoutPoint PointsPlace{810, 600};  // points end here, the target starts here
constexpr LayoutPoint DruidPlace{975, 600};
constexpr LayoutPoint WayPlace{850, 565};

const Player* seatOf(const Match* match) {
  return match != nullptr && match->mode == xq::druvan::MatchModeCampaign ? match->players[0] : nullptr;
}

void drawText(int32_t fontIndex, uint32_t colour, LayoutPoint place, int align, const char* text) {
  hgeFont* font = theLayout.fonts[fontIndex];
  if (font == nullptr) return;
  font->SetColor(colour);
  font->Render(place.x + theLayout.screenOrigin.x, place.y + theLayout.screenOrigin.y, align, text);
}

}  // namespace

SolPunkteTafelPaintPiece::SolPunkteTafelPaintPiece(PaintPieceSprite* picture)
    : BasePaintPiece(PaintPieceSolPunkteTafel, picture) {}

void SolPunkteTafelPaintPiece::reset() {
  BasePaintPiece::reset();
  piecePoints = bonusPoints = targetPoints = druidPoints = totalPoints = fieldCount = 0;
  pointsText[0] = targetText[0] = druidText[0] = wayText[0] = '\0';
  arrived = false;
}

void SolPunkteTafelPaintPiece::writePoints() {
  std::snprintf(pointsText, sizeof pointsText, "%d", piecePoints + bonusPoints);
  std::snprintf(targetText, sizeof targetText, "/%d", targetPoints);
}

void SolPunkteTafelPaintPiece::startHold() {
  animKind = AnimationHoldStepped;
  duration = theLayout.panelTime;
  // Back to 0, so a second change during a running hold begins it anew.
  elapsed = 0;
  animFlags = AnimationFlagGlow;
  highlight = true;
  highlightColor = HoldColour;
  animStarted = true;
}

void SolPunkteTafelPaintPiece::setup(Match* match, BoardView*) {
  const Player* seat = seatOf(match);
  const xq::druvan::CampaignLevel* level = match != nullptr ? match->level() : nullptr;
  if (seat == nullptr || level == nullptr) return;
  piecePoints = seat->pieceScore();
  bonusPoints = seat->bonusScore(true);
  targetPoints = level->targetPoints;
  druidPoints = seat->campaignScore();
  fieldCount = xq::druvan::campaignFieldCount(level->way);
  char key[32];
  // Way and field count from 0 in the level but from 1 on show: way 2, field 0 of 7 asks for the
  // text SolitaireWayName3 and ends in 1/7.
  std::snprintf(key, sizeof key, "SolitaireWayName%d", level->way + 1);
  const char* wayName = getText(key);
  std::snprintf(wayText, sizeof wayText, "%s %d/%d", wayName != nullptr ? wayName : "", level->field + 1,
                fieldCount);
  writePoints();
  totalPoints = druidPoints;
  std::snprintf(druidText, sizeof druidText, "%d", totalPoints);
  // Starts one screen width to the right of its place, so the slide brings it in from outside.
  setPosition(BoardPlace.x + theLayout.screenSize.x, BoardPlace.y);
  startMove(BoardPlace.x, BoardPlace.y, 0, 1.0f, SlideInTime, AnimationFlagGlow, false);
  visible = true;
  active = true;
  arrived = false;
}

void SolPunkteTafelPaintPiece::refreshPieceScore(Match* match, BoardView* view) {
  const Player* seat = seatOf(match);
  if (!active || seat == nullptr || seat->pieceScore() == piecePoints) return;
  // A changed path score lets the druid speak again.
  match->druidMayAdvance = true;
  if (match->druidMessageId == 0) match->druidShownAt = match->clock;
  // Must come before piecePoints is stored: refreshTotal compares the seat with the old value and
  // would otherwise see no change and leave the total stale.
  refreshTotal(match, view);
  piecePoints = seat->pieceScore();
  writePoints();
  startHold();
}

void SolPunkteTafelPaintPiece::refreshBonusScore(Match* match, BoardView* view) {
  const Player* seat = seatOf(match);
  if (!active || seat == nullptr || seat->bonusScore(true) == bonusPoints) return;
  refreshTotal(match, view);
  bonusPoints = seat->bonusScore(true);
  writePoints();
  startHold();
}

// Adds up the total from the seat's fresh scores, but of the three it stores druidPoints alone;
// the callers update the other two. With bonus 4, pieces 15 and druid points 20 the text becomes
// 39.
void SolPunkteTafelPaintPiece::refreshTotal(Match* match, BoardView*) {
  const Player* seat = seatOf(match);
  if (!active || seat == nullptr) return;
  const int32_t druid = seat->campaignScore();
  const int32_t bonus = seat->bonusScore(true);
  const int32_t pieces = seat->pieceScore();
  if (druid == druidPoints && bonus == bonusPoints && pieces == piecePoints) return;
  // Changed druid points have a sound of their own; changed field points restart the glow without
  // one here.
  if (druid != druidPoints) playBoardSound(SFX_BONUS_MED);
  druidPoints = druid;
  totalPoints = bonus + pieces + druidPoints;
  std::snprintf(druidText, sizeof druidText, "%d", totalPoints);
  startHold();
}

void SolPunkteTafelPaintPiece::update(float dt) {
  // Tested before the base step as well, so that a slide ending within this step still counts as
  // arrived.
  if (animKind == AnimationMove) arrived = true;
  BasePaintPiece::update(dt);
  if (animKind == AnimationMove) arrived = true;
}

void SolPunkteTafelPaintPiece::render(Match* match, BoardView* view) {
  BasePaintPiece::render(match, view);
  // No numbers while the board slides in.
  if (animKind == AnimationMove) return;
  if (!arrived || !visible || !active) return;
  // Both texts share one anchor, one right-aligned and one left-aligned, so they read as one, such
  // as 12/40, however many digits either has.
  drawText(Fonts::Galahad28Space, theLayout.whiteTextColor, PointsPlace, HGETEXT_RIGHT, pointsText);
  drawText(Fonts::Galahad28Space, theLayout.whiteTextColor, PointsPlace, HGETEXT_LEFT, targetText);
  // The hold draws the same texts again in the glow font, on top of the white ones.
  if (animKind == AnimationHoldStepped) {
    drawText(Fonts::Galahad28SpaceGlow, highlightColor, PointsPlace, HGETEXT_RIGHT, pointsText);
    drawText(Fonts::Galahad28SpaceGlow, highlightColor, PointsPlace, HGETEXT_LEFT, targetText);
  }
  // Red warns of a total below zero; any other total stands in white.
  drawText(Fonts::Galahad28Space, totalPoints < 0 ? theLayout.redTextColor : theLayout.whiteTextColor,
           DruidPlace, HGETEXT_RIGHT, druidText);
  drawText(Fonts::Galahad28, theLayout.textColor, WayPlace, HGETEXT_CENTER, wayText);
}
