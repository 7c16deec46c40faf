/*
 * Shows one solitaire highscore table at a time, picked by a difficulty and a start level
 * selector. A click on a selector moves its value on by one, rewrites its text and fills the table
 * again from the settings. Back goes through leaveWith, and the change of stage itself is made in
 * choose.
 */
#include "app/screens/highscores/GameStageHighscoresSolitaire.h"

#include "app/GameStageManager.h"
#include "app/screens/Selector.h"
#include "platform/engine/hgeGUI.h"
#include "presentation/gui/hgeGUIMenuItem.h"
#include "presentation/profile/GameSettings.h"
#include "presentation/resources/Resources.h"

namespace {

// The table takes the ids 4 to 6 for its headers and 7 to 21 for its fifteen cells, so the box
// follows at 22.
enum : int { BackId = 1, DifficultyId = 2, StartLevelId = 3, FirstHeaderId = 4, FirstCellId = 7, BoxId = 22 };

bool isDifficulty(int32_t d) { return d >= 0 && d < SolitaireDifficulties; }

}  // namespace

const char* GameStageHighscoresSolitaire::helpKeyOf(int id) const {
  switch (id) {
    case BackId:
      return "HighscoreTableBackHelptext";
    case DifficultyId:
      return "HighscoreMenuSolitaireDifficultyHelptext";
    case StartLevelId:
      return "HighscoreMenuSolitaireLevelHelptext";
    default:
      return nullptr;
  }
}

GameStageHighscoresSolitaire::GameStageHighscoresSolitaire() : GameStageMenu("data/UI/menuback.dds", {}) {
  difficultySelector = new hgeGUIMenuItem(0, DifficultyId, 0.0f, "", 2, 390, 320);
  gui->AddCtrl(difficultySelector);
  startLevelSelector =
      new hgeGUIMenuItem(0, StartLevelId, 0.0f, getText(SolitaireStartLevelKeys[0]), 2, 650, 320);
  gui->AddCtrl(startLevelSelector);
  table.build(gui, "SolitaireHighscoresRank", FirstHeaderId, BoxId, FirstCellId);
  gui->AddCtrl(new hgeGUIMenuItem(0, BackId, 0.3f, getText("HighscoreMenuBack"), 2, 512, 590));
  backControl = BackId;
  // The difficulty is read from the settings just once, here; later visits keep what the selector
  // was last set to.
  difficulty = theSettings->solitaireDifficulty;
  startLevel = 0;
  showSelectorValue(difficultySelector, SolitaireDifficultyKeys, difficulty);
  fillTable();
}

void GameStageHighscoresSolitaire::enter() {
  // A solitaire game may have entered a new score since the last visit.
  fillTable();
  GameStageMenu::enter();
}

void GameStageHighscoresSolitaire::setStartLevel(int32_t level) {
  startLevel = level;
  showSelectorValue(startLevelSelector, SolitaireStartLevelKeys, level);
}

void GameStageHighscoresSolitaire::fillTable() {
  table.fill(solitaireTable(*theSettings, difficulty, startLevel));
}

bool GameStageHighscoresSolitaire::update(float seconds) {
  const int id = updateGui(seconds);
  switch (id) {
    case -1:
      choose(chosenId);
      break;
    case DifficultyId:
      // A difficulty out of range, as an edited profile may hold, is not stepped on:
      // solitaireTable gives null for it and the rows stay empty.
      if (!isDifficulty(difficulty)) break;
      difficulty = (difficulty + 1) % SolitaireDifficulties;
      showSelectorValue(difficultySelector, SolitaireDifficultyKeys, difficulty);
      fillTable();
      break;
    case StartLevelId:
      // The last start level wraps to 0, and so does a value outside the range.
      setStartLevel(startLevel >= 0 && startLevel < SolitaireStartLevels - 1 ? startLevel + 1 : 0);
      fillTable();
      break;
    case BackId:
      leaveWith(id);
      break;
    default:
      break;
  }
  return false;
}

bool GameStageHighscoresSolitaire::choose(int id) {
  if (id == BackId) theStageManager->changeStage(Stage::Highscores);
  return false;
}
