/*
 * Shows the five campaign scores over another screen and goes back to the map on Continue. The
 * constructor builds the controls and loads both pictures, show() fills in the rows, and update()
 * waits for the controls to leave before it changes the stage. The screen given to show() also
 * decides what render() draws underneath.
 */
#include "app/screens/campaign/GameStageCampagneHighscore.h"

#include <cstdio>

#include "app/GameStageManager.h"
#include "app/screens/ContinueOverlay.h"
#include "app/screens/GameStageMenu.h"
#include "app/screens/campaign/GameStageSolitaireMenu.h"
#include "platform/engine/hgeGUI.h"
#include "platform/engine/hgeSprite.h"
#include "presentation/gui/hgeGUIMenuItem.h"
#include "presentation/gui/hgeGUIStaticText.h"
#include "presentation/layout/LayoutData.h"
#include "presentation/profile/GameSettings.h"
#include "presentation/resources/Resources.h"

namespace {

constexpr int BigStyle = 0;
constexpr int Centred = 2;
using continueoverlay::ContinueId;

}  // namespace

// Carries the chosen id from the frame of the click to the later frame in which the leave
// animation ends. Being static, it is shared by all instances.
int GameStageCampagneHighscore::lastActivatedId = 0;

GameStageCampagneHighscore::GameStageCampagneHighscore() {
  gui = new hgeGUI();
  continueoverlay::addTableHeader(gui, "HighscoreMenuCampageTitle");
  for (int r = 0; r < Rows; ++r) {
    std::snprintf(rankTexts[r], sizeof rankTexts[r], "%d.", r + 1);
    const continueoverlay::TableRow row = continueoverlay::addTableRow(gui, r, rankTexts[r], pointsTexts[r]);
    rankCells[r] = row.rank;
    nameCells[r] = row.name;
    pointsCells[r] = row.points;
  }
  gui->AddCtrl(new hgeGUIMenuItem(BigStyle, ContinueId, 0.3f, getText("SolitaireHighscoresContinue"), Centred,
                                  510, 510));
  gui->SetNavMode(HGEGUI_UPDOWN | HGEGUI_CYCLED);
  gui->SetCursor(theLayout.menuCursor);
  overlaySprite = continueoverlay::loadPicture(continueoverlay::OverlayPicture, overlayTexture,
                                               continueoverlay::OverlayPictureError);
  mapSprite = continueoverlay::loadPicture("data/UI/solit_menuback.dds", mapTexture, nullptr);
}

GameStageCampagneHighscore::~GameStageCampagneHighscore() {
  // The gui owns the controls added to it, so the cell pointers are not deleted separately.
  delete gui;
  continueoverlay::freePicture(overlaySprite, overlayTexture);
  continueoverlay::freePicture(mapSprite, mapTexture);
}

void GameStageCampagneHighscore::show(GameStage* under_, int newRow) {
  under = under_;
  highlightRow = newRow;
  for (int r = 0; r < Rows; ++r) {
    // Rows count from 0, so newRow 0 highlights the row labelled "1.".
    const uint32_t colour = r == highlightRow ? HighlightColor : theLayout.tableTextColor;
    continueoverlay::fillTableRow({rankCells[r], nameCells[r], pointsCells[r]},
                                  &theSettings->campaignHighscores[r], nameTexts[r], pointsTexts[r],
                                  sizeof pointsTexts[r], colour);
  }
  // Called right after the screen was entered: the fade-in starts again from the colours
  // just set, so that the highlighted row ends in its own colour.
  if (active) bringInControls(gui);
}

void GameStageCampagneHighscore::enter() {
  GameStage::enter();
  bringInControls(gui);
}

bool GameStageCampagneHighscore::update(float seconds) {
  const int r = gui->Update(seconds);
  // The engine's gui reports -1 once the controls have finished leaving, and the id of an
  // activated control before that.
  if (r == -1) {
    if (lastActivatedId == ContinueId) {
      theStageManager->changeStage(Stage::SolitaireMenu);
      auto* map = dynamic_cast<GameStageSolitaireMenu*>(theStageManager->getStage(Stage::SolitaireMenu));
      // The result panel is closed only after the change of stage, on the map that has just been
      // made current.
      if (map != nullptr) map->closeResultPanel();
    }
    return false;
  }
  if (r != 0) {
    lastActivatedId = r;
    // Only starts the leave animation; the stage changes in the -1 branch above.
    gui->Leave();
  }
  return false;
}

void GameStageCampagneHighscore::render() {
  // The cast is also null for a null under, so the map picture is drawn only when the table was
  // opened from the map itself.
  const bool overMap = dynamic_cast<GameStageSolitaireMenu*>(under) != nullptr;
  if (overMap && mapSprite != nullptr) mapSprite->Render(theLayout.screenOrigin.x, theLayout.screenOrigin.y);
  // Over the map, null is passed in place of the screen, because its picture has just been drawn
  // here. Otherwise the helper receives the screen, such as the name entry.
  continueoverlay::render(overMap ? nullptr : under, overlaySprite, gui);
}
