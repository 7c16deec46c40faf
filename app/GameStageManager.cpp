/*
 * Keeps the screens in one map by id and moves the current pointer between them. A full change
 * leaves the old screen before it enters the new one, while an overlay enters on top and
 * previousId remembers the way back. current, currentId, previousId and overlayOpen describe one
 * state together, so a method that moves one of them has to keep the others in step.
 */
#include "app/GameStageManager.h"

#include "app/screens/GameStageMessageBox.h"
#include "app/screens/ScreenRegistry.h"
#include "app/screens/game/GameStageGame.h"
#include "platform/engine/HGE.h"
#include "presentation/gui/GameStage.h"

GameStageManager* theStageManager = nullptr;

GameStageManager::GameStageManager() { createStages(); }

GameStageManager::GameStageManager(Empty) {}

GameStageManager::~GameStageManager() { destroyStages(); }

void GameStageManager::createStages() {
  registerScreens(*this);
  inputBlocked = false;
}

void GameStageManager::registerStage(StageId id, GameStage* stage) {
  if (stage == nullptr) return;
  // emplace leaves the map as it is when the id is taken; the newcomer already belongs to the
  // manager, so it would leak without the delete.
  if (!registry.emplace(id, stage).second) delete stage;
}

void GameStageManager::destroyStages() {
  // Ascending id, the game screen last; a screen still shown is deleted without leave.
  for (auto& entry : registry) delete entry.second;
  registry.clear();
  current = nullptr;
  currentId = Stage::None;
  previousId = Stage::None;
  gameStage = nullptr;
  lobbyStage = nullptr;
  tutorialStage = nullptr;
}

GameStage* GameStageManager::getStage(StageId id) const {
  auto found = registry.find(id);
  return found == registry.end() ? nullptr : found->second;
}

void GameStageManager::changeStage(StageId id) {
  GameStage* next = getStage(id);
  if (next == nullptr) {
    // Keep the player on a screen that works rather than on an empty one.
    if (theEngine != nullptr)
      theEngine->System_Log("changeStage: no screen %d, staying on %d", id, currentId);
    return;
  }
  if (current != nullptr) current->leave();
  // Going from MainMenu (3) to PlayMenu (4) gives previousId 3 and currentId 4, both set before
  // enter runs, while leave still saw the old values.
  previousId = currentId;
  current = next;
  currentId = id;
  current->enter();
}

void GameStageManager::openOverlay(StageId id) {
  GameStage* overlay = getStage(id);
  if (overlay == nullptr) {
    if (theEngine != nullptr)
      theEngine->System_Log("openOverlay: no screen %d, staying on %d", id, currentId);
    return;
  }
  current = overlay;
  // A second overlay keeps the screen at the bottom: Game (31), then box 26, then Rules (24)
  // leaves previousId at 31, so closing returns to the game.
  if (!overlayOpen) previousId = currentId;
  currentId = id;
  overlay->enter();
  overlayOpen = true;
}

void GameStageManager::closeOverlay(bool skipUpdate) {
  // Without an open overlay there is no screen below to return to.
  if (!overlayOpen) return;
  overlayOpen = false;
  if (current != nullptr) current->leave();
  StageId overlayId = currentId;
  currentId = previousId;
  // The two ids swap: box 26 over Game 31 ends as currentId 31, previousId 26. The screen below
  // gets no enter, since opening the overlay never left it.
  previousId = overlayId;
  current = getStage(currentId);
  if (!skipUpdate && current != nullptr) current->update(0.0f);
}

void GameStageManager::passTimeUnderOverlay(float dt) {
  if (overlayOpen && gameStage != nullptr && previousId == Stage::Game && current != gameStage)
    gameStage->passTimeUnderBox(dt);
}

void GameStageManager::openBox(StageId id, int tag, GameStage* requester, const char* text, int type) {
  auto* box = dynamic_cast<GameStageMessageBox*>(getStage(id));
  // The box is filled before openOverlay calls its enter, so enter finds the new text and layout.
  if (box != nullptr) box->setup(tag, requester, text, type);
  openOverlay(id);
}

void GameStageManager::showMessageBox(GameStage* requester, const char* text) {
  openBox(Stage::MessageBox, MessageBoxTag::Password, requester, text, MessageBoxType::TextEntry);
}

void GameStageManager::showSmallMessageBox(int tag, GameStage* requester, const char* text, int type) {
  openBox(Stage::MessageBoxSmall, tag, requester, text, type);
}
