#include "app/screens/game/GameScreenShell.h"

// Without a stage manager the screen runs on its own: nothing blocks input, the screen
// is always current, and changes, overlays and boxes go nowhere.
namespace gamescreen {

bool inputBlocked() { return false; }
void clearInputBlocked() {}
bool isCurrentStage(const GameStage*) { return true; }
void changeStage(int) {}
void openOverlay(int) {}
void showSmallMessageBox(int, GameStage*, const char*, int) {}
void openRules(bool, bool, bool) {}

}  // namespace gamescreen
