#include "presentation/board/SolBonusButtonPaintPiece.h"

#include <cstdio>

#include "platform/engine/hgeFont.h"
#include "presentation/board/BoardSound.h"
#include "presentation/board/PaintPieceSprite.h"
#include "presentation/layout/LayoutData.h"

namespace {

constexpr float SlideInTime = 0.75f;
// From the button's centre to its count's near edge.
constexpr float CountGap = 31.0f;

}  // namespace

SolBonusButtonPaintPiece::SolBonusButtonPaintPiece(int32_t pieceType, PaintPieceSprite* picture)
    : BasePaintPiece(pieceType, picture) {}

void SolBonusButtonPaintPiece::reset() {
  BasePaintPiece::reset();
  count = 0;
  text[0] = '\0';
}

void SolBonusButtonPaintPiece::writeText(int32_t jokers) { std::snprintf(text, sizeof text, "%dx", jokers); }

void SolBonusButtonPaintPiece::setupButton(int32_t jokers, LayoutPoint place) {
  count = jokers;
  writeText(count);
  visible = count > 0;
  active = true;
  // It slides up from below the screen, in front while it moves.
  setPosition(place.x, theLayout.screenSize.y);
  startMove(place.x, place.y, 0, 1.0f, SlideInTime, AnimationFlagInFront, false);
}

void SolBonusButtonPaintPiece::syncButton(int32_t jokers, const std::string& sound) {
  if (jokers == count) return;
  count = jokers;
  writeText(count);
  visible = count > 0;
  playBoardSound(sound);
}

void SolBonusButtonPaintPiece::renderButton(xq::druvan::Match* match, BoardView* view) {
  if (!active) return;
  if (visible) {
    BasePaintPiece::render(match, view);
  } else if (count <= 0 && sprite != nullptr) {
    // Without a joker the button stays in its place greyed, so that the player sees what
    // it is and that none is left; a points joker's last card in flight hides it.
    sprite->Render(x, y, rotation, scale, true);
  }
  hgeFont* font = theLayout.fonts[Fonts::Galahad28];
  if (font == nullptr || text[0] == '\0') return;
  font->SetColor(theLayout.textColor);
  // Clear of the button's ring (its picture is 64 wide, the ring about 50).
  const float tx = countOnRight ? x + CountGap : x - CountGap;
  font->Render(tx + theLayout.screenOrigin.x, y + theLayout.figureOffsets[1].y + theLayout.screenOrigin.y,
               countOnRight ? HGETEXT_LEFT : HGETEXT_RIGHT, text);
}
