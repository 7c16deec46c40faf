#pragma once
// What the in-game screen uses of the stage manager: the screen changes, the overlays
// and boxes it opens, and the one-frame input block the rules overlay leaves behind.

class GameStage;

namespace gamescreen {

// Message boxes the screen opens (tags) and their kinds and buttons.
enum BoxTag : int {
  BoxNewGame = 1,
  BoxExitGame = 2,
  BoxCardPlayWarning = 3,
  BoxDiscardBonus = 5,
  BoxConnectionLost = 4919,
};
enum BoxType : int {
  BoxCancelOk = 2,
  BoxDiscardOrEndTurn = 7,
};
enum BoxButton : int {
  ButtonOk = 3,
  ButtonYes = 9,
  ButtonDiscardCard = 11,
};

bool inputBlocked();
void clearInputBlocked();
// The screen itself is the current one (no overlay over it).
bool isCurrentStage(const GameStage* stage);
void changeStage(int stageId);
void openOverlay(int stageId);
void showSmallMessageBox(int tag, GameStage* requester, const char* text, int type);
// Sets up the rules overlay for the game's kind and opens it.
void openRules(bool solitaire, bool campaign, bool moorvale);

}  // namespace gamescreen
