/*
 * Shows the campaign highscores in a HighscoreTable between a heading and a Back item. The
 * constructor creates the controls with empty rows, and enter fills them from the settings at each
 * visit.
 */
#include "app/screens/highscores/GameStageHighscoresCampagne.h"

#include "app/GameStageManager.h"
#include "platform/engine/hgeGUI.h"
#include "presentation/gui/hgeGUIMenuItem.h"
#include "presentation/gui/hgeGUIStaticText.h"
#include "presentation/profile/GameSettings.h"
#include "presentation/resources/Resources.h"

namespace {

// The ids must not overlap: the table takes three headers from 3 to 5 and fifteen cells from 6 to
// 20, so the box comes at 21.
enum : int { BackId = 1, HeadingId = 2, FirstHeaderId = 3, FirstCellId = 6, BoxId = 21 };

}  // namespace

GameStageHighscoresCampagne::GameStageHighscoresCampagne() : GameStageMenu("data/UI/menuback.dds", {}) {
  gui->AddCtrl(new hgeGUIStaticText(2, HeadingId, 0.0f, getText("HighscoreMenuCampageTitle"), 2, 510, 320));
  table.build(gui, "CampagneHighscoresRank", FirstHeaderId, BoxId, FirstCellId);
  gui->AddCtrl(new hgeGUIMenuItem(0, BackId, 0.3f, getText("HighscoreMenuBack"), 2, 512, 590));
  backControl = BackId;
}

void GameStageHighscoresCampagne::enter() {
  GameStageMenu::enter();
  fillTable();
}

void GameStageHighscoresCampagne::fillTable() { table.fill(theSettings->campaignHighscores); }

bool GameStageHighscoresCampagne::choose(int id) {
  if (id == BackId) theStageManager->changeStage(Stage::Highscores);
  return false;
}

const char* GameStageHighscoresCampagne::helpKeyOf(int id) const {
  return id == BackId ? "HighscoreTableBackHelptext" : nullptr;
}
