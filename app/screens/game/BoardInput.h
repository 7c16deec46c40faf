#pragma once
// The board input of the in-game screen: the mouse handlers of a human seat decided on
// this machine, one per request, the hit tests they share, the card-play warning that
// waits for its box and the card-row tooltips of the seat panels. It reads the frame's
// input snapshot from the screen and hands a click's choice to the screen's apply
// operations; its own state is the warning's card and the tooltip's row.

#include <cstdint>

#include "app/screens/game/BoardHitRules.h"
#include "app/screens/game/HandSettle.h"
#include "app/screens/game/RowTooltipHover.h"

class GameStageGame;

namespace xq::druvan {
class Player;
}  // namespace xq::druvan

class BoardInput {
 public:
  explicit BoardInput(GameStageGame& screen) : screen_(screen) {}
  BoardInput(const BoardInput&) = delete;
  BoardInput& operator=(const BoardInput&) = delete;

  // A new match starts with no row hovered, no card refused and no card waiting for the
  // warning box.
  void reset();

  // ---- Hit tests ----
  // The positions of the board elements a hit test of the seat compares.
  HitScene collectHitScene(int seat) const;
  // The element under the mouse position (x, y) for the selector.
  int hitTestAt(int hitMode, int seat, float x, float y) const;
  // The element under this frame's mouse, HitElement::None when the mouse is away.
  int hitTest(int hitMode, int seat) const;

  // ---- One handler per request ----
  void inputPlayCard(xq::druvan::Player* player, int seat);
  void inputDiscardBonusCard(xq::druvan::Player* player, int seat);
  void inputCardToDraw(xq::druvan::Player* player, int seat);
  void inputChoosePiece(xq::druvan::Player* player, int seat);
  void inputChoosePieceOnNode(xq::druvan::Player* player, int seat);
  void inputChooseColor(xq::druvan::Player* player, int seat);
  void inputSolitairePath(xq::druvan::Player* player, int seat);
  void inputBonusActPiece(xq::druvan::Player* player, int seat);
  void inputBonusActPieceVariant(xq::druvan::Player* player, int seat);
  void inputChooseOverflowPiece(xq::druvan::Player* player, int seat);
  void inputChooseNode(xq::druvan::Player* player, int seat);

  // ---- Card-play warning ----
  // The warning box closed: with play (its Yes) the card it asked about is played. The
  // card no longer waits however the box closed; false when no card was played.
  bool closeCardPlayWarning(bool play);
  // Whether a card play waits for the warning box's answer.
  bool cardPlayWarningOpen() const { return warningPlayer_ != nullptr; }

  // ---- Refused card ----
  // The help line's reason for the last refused click on a card of the player's hand while
  // that card is still held; nullptr when none was refused since the last card laid.
  const char* refusedCardKey(const xq::druvan::Player* player) const;

  // ---- The hand as the player saw it ----
  // One frame of dt seconds: what every hand slot showed, before this frame's handlers.
  void watchHand(float dt);

  // ---- Row tooltips ----
  // The mouse (mx, my) has to rest on one card row of a panel.
  void updateRowTooltips(float dt, float mx, float my);

 private:
  GameStageGame& screen_;
  xq::druvan::Player* warningPlayer_ = nullptr;    // whose card play waits for the warning box
  int32_t warningHandIndex_ = 0;                   // hand index of that card
  const xq::druvan::Card* refusedCard_ = nullptr;  // the hand card whose click was refused last
  RowTooltipHover rowTooltips_;
  HandSettle handSettle_;
  // The hit, or none for a hand slot of the seat whose card has not yet shown at rest for
  // the moment a click needs.
  int settledHandHit(int hit, int seat) const;
  // The position in the seat's hand of the card that the hand slot shows; -1 when it
  // shows none that lies in the hand.
  int shownHandPosition(const xq::druvan::Player* player, int seat, int slot) const;
};
