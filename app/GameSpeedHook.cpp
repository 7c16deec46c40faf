#include "app/GameSpeedHook.h"

#include "app/GameStageManager.h"
#include "app/screens/game/GameStageGame.h"
#include "presentation/profile/GameSettings.h"

namespace {

// The tutorial's own animation speed.
float tutorialSpeedFactor() {
  // The tutorial screen joins here: theStageManager->tutorialStage->speedFactor.
  return 1.0f;
}

// True while the in-game screen runs a LAN game.
bool gameRunsLanMatch() { return theStageManager->gameStage->isNetworkMode(); }

}  // namespace

bool screenGameSpeed(float* factor) {
  if (theStageManager == nullptr) return false;
  if (theStageManager->currentId == Stage::Tutorial && theStageManager->tutorialStage != nullptr) {
    *factor = tutorialSpeedFactor();
    return true;
  }
  if (theStageManager->gameStage != nullptr && gameRunsLanMatch()) {
    *factor = 1.0f;
    return true;
  }
  return false;
}

void installGameSpeedHook() { setGameSpeedOverride(screenGameSpeed); }
