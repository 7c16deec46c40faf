/*
 * Passes the in-game screen's requests on to the global stage manager, testing that pointer anew
 * in each call and keeping no state here.
 */
#include "app/screens/game/GameScreenShell.h"

#include "app/GameStageManager.h"
#include "app/screens/rules/GameStageRules.h"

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
  // With no overlay open this does nothing, so callers need not test first.
  if (theStageManager != nullptr && theStageManager->overlayOpen) theStageManager->closeOverlay(true);
}

void showSmallMessageBox(int tag, GameStage* requester, const char* text, int type) {
  if (theStageManager != nullptr) theStageManager->showSmallMessageBox(tag, requester, text, type);
}

// The rules pages of the game's kind over the board; their Back returns to the match.
void openRules(bool solitaire, bool campaign, bool moorvale) {
  if (theStageManager == nullptr) return;
  // The cast is unchecked: the stage returned must be a GameStageRules or null.
  auto* rules = static_cast<GameStageRules*>(theStageManager->getRulesStage());
  if (rules == nullptr) return;
  // The game's kind is set before the overlay opens, so the pages never open with an earlier
  // game's kind.
  rules->setup(solitaire, campaign, moorvale, true);
  theStageManager->openOverlay(Stage::Rules);
}

}  // namespace gamescreen
