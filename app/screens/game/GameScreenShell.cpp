#include "app/screens/game/GameScreenShell.h"

#include "app/GameStageManager.h"

namespace gamescreen {

bool inputBlocked() { return theStageManager != nullptr && theStageManager->inputBlocked; }

void clearInputBlocked() {
  if (theStageManager != nullptr) theStageManager->inputBlocked = false;
}

bool isCurrentStage(const GameStage* stage) {
  return theStageManager == nullptr || theStageManager->current == stage;
}

void changeStage(int stageId) {
  if (theStageManager != nullptr) theStageManager->changeStage(stageId);
}

void closeOverlaySkippingUpdate() {
  if (theStageManager != nullptr && theStageManager->overlayOpen) theStageManager->closeOverlay(true);
}

void showSmallMessageBox(int tag, GameStage* requester, const char* text, int type) {
  if (theStageManager != nullptr) theStageManager->showSmallMessageBox(tag, requester, text, type);
}

// The rules pages set themselves up for the game's kind once they are part of the
// program; until then the overlay opens as it is (an id without a screen opens none).
void openRules(bool, bool, bool) {
  if (theStageManager != nullptr && theStageManager->getRulesStage() != nullptr)
    theStageManager->openOverlay(Stage::Rules);
}

}  // namespace gamescreen
