/*
 * Places the hand frame of one player colour and decides when it shows. Setup turns the colour
 * into a seat and slides in the frame of the first local human; sync then follows
 * view->shownPlayer as it changes. Frames of other joined seats become active but stay hidden. The
 * tutorial takes the colour itself as the seat and needs no match.
 */
#include "presentation/board/SpielerhandPaintPiece.h"

#include "logic/rules/Match.h"
#include "logic/rules/Player.h"
#include "presentation/board/BoardView.h"
#include "presentation/board/PlayerSlot.h"
#include "presentation/layout/LayoutPositions.h"

namespace {

constexpr float SlideInTime = 0.75f;
constexpr float TutorialSlideInTime = 0.5f;
constexpr uint32_t SteadyWhite = 0xFFFFFFFFu;
constexpr uint32_t ShownPlayerState = StatePulseGlow | StateKeep;  // 0x11

// The first seat whose slot has the player colour, or -1.
int32_t seatOfColour(const BoardView* view, int32_t colour) {
  if (view == nullptr || view->playerSlots == nullptr) return -1;
  for (int32_t seat = 0; seat < PlayerColourCount; ++seat)
    if (view->playerSlots[seat].colorIndex == colour) return seat;
  return -1;
}

bool isLocalHuman(const BoardView* view, int32_t seat) {
  if (view == nullptr || view->playerSlots == nullptr || seat < 0 || seat >= PlayerColourCount) return false;
  return view->playerSlots[seat].isHuman && view->playerSlots[seat].isLocal;
}

}  // namespace

SpielerhandPaintPiece::SpielerhandPaintPiece(PaintPieceSprite* picture, int32_t colour)
    : BasePaintPiece(PaintPieceSpielerhand, picture), colorIndex(colour) {}

void SpielerhandPaintPiece::setup(xq::druvan::Match* match, BoardView* view) {
  playerIndex = seatOfColour(view, colorIndex);
  if (playerIndex < 0 || match == nullptr) return;
  const xq::druvan::Player* player = match->players[playerIndex];
  if (player == nullptr || !player->joined) return;
  const LayoutPoint place = handPanelPosition(match->mode == xq::druvan::MatchModeCampaign);
  // Set before the visibility test, so a hidden frame already stands in its final place and sync
  // can show it without a slide.
  setPosition(place.x, place.y);
  active = true;

  // Only the hand of the first local human seat (seat 0 when there is none) shows.
  int32_t firstHuman = 0;
  for (int32_t seat = 0; seat < PlayerColourCount; ++seat) {
    if (isLocalHuman(view, seat)) {
      firstHuman = seat;
      break;
    }
  }
  // With a computer on seat 0 and local humans on 1 and 2, seat 1 slides in and seat 2 waits
  // hidden.
  if (playerIndex != firstHuman) {
    visible = false;
    return;
  }
  visible = true;
  setPosition(place.x, theLayout.screenSize.y);
  startMove(place.x, place.y, 0, 1.0f, SlideInTime, 0, false);
}

void SpielerhandPaintPiece::sync(xq::druvan::Match*, BoardView* view) {
  if (!active || !isLocalHuman(view, playerIndex)) return;
  if (playerIndex == view->shownPlayer) {
    // Written on a change of state alone, so that a repeated sync does not put pulseColor back to
    // white.
    if (state != ShownPlayerState) {
      state = ShownPlayerState;
      pulseColor = SteadyWhite;
    }
    visible = true;
    return;
  }
  if (state != 0) {
    state = 0;
    pulseColor = SteadyWhite;
  }
  // While a seat that is not a local human is shown, this frame stays visible without its glow; it
  // gives way to another local human.
  if (isLocalHuman(view, view->shownPlayer)) visible = false;
}

void SpielerhandPaintPiece::tutorialShow(BoardView*) {
  playerIndex = colorIndex;
  const LayoutPoint place = theLayout.handPanel;
  active = true;
  visible = true;
  setPosition(place.x, theLayout.screenSize.y);
  startMove(place.x, place.y, 0, 1.0f, TutorialSlideInTime, 0, false);
}
