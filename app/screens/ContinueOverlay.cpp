#include "app/screens/ContinueOverlay.h"

#include "app/GameStageManager.h"
#include "platform/engine/hgeGUI.h"
#include "platform/engine/hgeSprite.h"
#include "presentation/gui/GameStage.h"
#include "presentation/layout/LayoutData.h"

namespace continueoverlay {

void enter(hgeGUI* gui, int& chosenId) {
  chosenId = 0;
  gui->Enter();
  gui->SetFocus(0);
  gui->Update(0.0f);
}

void update(hgeGUI* gui, int& chosenId, float seconds) {
  const int id = gui->Update(seconds);
  if (id == -1) {
    if (chosenId == ContinueId && theStageManager != nullptr) theStageManager->closeOverlay(false);
    return;
  }
  if (id == ContinueId) {
    chosenId = id;
    gui->Leave();
  }
}

void render(GameStage* under, hgeSprite* picture, hgeGUI* gui) {
  if (under != nullptr) under->render();
  if (picture != nullptr) picture->Render(theLayout.screenOrigin.x, theLayout.screenOrigin.y);
  gui->Render();
}

}  // namespace continueoverlay
