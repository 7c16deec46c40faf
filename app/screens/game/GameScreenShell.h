#pragma once
// What the in-game screen uses of the stage manager: the screen changes, the overlays
// and boxes it opens, and the one-frame input block the rules overlay leaves behind.
// Without a stage manager (the screen driven on its own by a tool or a test) nothing
// blocks input, the screen counts as current, and changes, overlays and boxes go nowhere.

class GameStage;

namespace gamescreen {

bool inputBlocked();
void clearInputBlocked();
// The screen itself is the current one (no overlay over it).
bool isCurrentStage(const GameStage* stage);
void changeStage(int stageId);
// Closes an open overlay (a box, say) without an update of the screen below.
void closeOverlaySkippingUpdate();
void showSmallMessageBox(int tag, GameStage* requester, const char* text, int type);
// Opens the rules pages over the game for the game's kind.
void openRules(bool solitaire, bool campaign, bool moorvale);

}  // namespace gamescreen
