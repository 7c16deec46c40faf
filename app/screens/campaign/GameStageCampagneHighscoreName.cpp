/*
 * Asks for the player's name after a campaign and enters it with the points into the campaign
 * highscores. setPoints() has to supply the points before the entry is confirmed, since update()
 * inserts whatever is stored then. Once the controls have left, update() inserts and saves the
 * score, changes to the table screen and hands it the new row.
 */
#include "app/screens/campaign/GameStageCampagneHighscoreName.h"

#include "app/GameStageManager.h"
#include "app/screens/ContinueOverlay.h"
#include "app/screens/GameStageMenu.h"
#include "app/screens/campaign/GameStageCampagneHighscore.h"
#include "platform/engine/hgeFont.h"
#include "platform/engine/hgeGUI.h"
#include "platform/engine/hgeGUICtrls.h"
#include "platform/engine/hgeSprite.h"
#include "presentation/gui/hgeGUIEditbox.h"
#include "presentation/gui/hgeGUIMenuItem.h"
#include "presentation/layout/LayoutData.h"
#include "presentation/profile/GameSettings.h"
#include "presentation/resources/Resources.h"

namespace {

using continueoverlay::ContinueId;
// Differs from ContinueId so that update() can tell the two apart, although either one confirms
// the entry.
constexpr int NameBoxId = 2;
constexpr uint32_t TextColor = 0xFFD7E884u;
constexpr uint32_t EditingColor = 0xFFFFFFFFu;

hgeGUIText* label(int id, float x, float y, const char* key) {
  // Positions are given relative to the layout, and adding screenOrigin turns them into screen
  // coordinates.
  auto* text = new hgeGUIText(id, x + theLayout.screenOrigin.x, y + theLayout.screenOrigin.y, 400, 80,
                              theLayout.fonts[Fonts::Galahad28]);
  text->SetMode(HGETEXT_RIGHT);
  text->SetColor(TextColor);
  text->SetText(getText(key));
  return text;
}

}  // namespace

int GameStageCampagneHighscoreName::lastActivatedId = 0;

GameStageCampagneHighscoreName::GameStageCampagneHighscoreName() {
  gui = new hgeGUI();
  nameBox = new hgeGUIEditbox(NameBoxId, "data/UI/editboxbig.dds", 0.1f, 300, 430,
                              theSettings->classicPlayers[0].name, theLayout.fonts[Fonts::Galahad28]);
  // The rectangle is set explicitly to 450 by 40 pixels, moved by the screen origin.
  nameBox->rect.Set(300 + theLayout.screenOrigin.x, 430 + theLayout.screenOrigin.y,
                    750 + theLayout.screenOrigin.x, 470 + theLayout.screenOrigin.y);
  nameBox->setChannelTarget(0, TextColor);
  nameBox->setChannelTarget(1, EditingColor);
  gui->AddCtrl(nameBox);
  textLabel = label(3, 400, 277, "HighscoreCampagneText");
  gui->AddCtrl(textLabel);
  nameLabel = label(4, 385, 337, "HighscoreCampagneName");
  gui->AddCtrl(nameLabel);
  gui->AddCtrl(new hgeGUIMenuItem(0, ContinueId, 0.3f, getText("SolitaireHighscoresContinue"), 2, 510, 510));
  gui->SetNavMode(HGEGUI_UPDOWN | HGEGUI_CYCLED);
  gui->SetCursor(theLayout.menuCursor);
  overlaySprite = continueoverlay::loadPicture(continueoverlay::OverlayPicture, overlayTexture,
                                               continueoverlay::OverlayPictureError);
  mapSprite = continueoverlay::loadPicture("data/UI/solit_menuback.dds", mapTexture, nullptr);
}

GameStageCampagneHighscoreName::~GameStageCampagneHighscoreName() {
  delete gui;
  continueoverlay::freePicture(overlaySprite, overlayTexture);
  continueoverlay::freePicture(mapSprite, mapTexture);
}

void GameStageCampagneHighscoreName::setPoints(int points_) { points = points_; }

void GameStageCampagneHighscoreName::enter() {
  GameStage::enter();
  bringInControls(gui);
}

bool GameStageCampagneHighscoreName::update(float seconds) {
  const int r = gui->Update(seconds);
  if (r == -1) {
    if (lastActivatedId == ContinueId || lastActivatedId == NameBoxId) {
      // The text is read only now, after the controls have left. The returned row is what the
      // table highlights.
      const int row = theSettings->insertCampaignHighscore(nameBox->text, points);
      // Saving follows the insertion, so the new entry is part of what is written.
      theSettings->saveScores();
      theStageManager->changeStage(Stage::CampagneHighscore);
      auto* table =
          dynamic_cast<GameStageCampagneHighscore*>(theStageManager->getStage(Stage::CampagneHighscore));
      // show() comes after the change of stage because it restarts the fade-in only on an active
      // screen, and the fade must end in the highlight colour. Passing this screen as the one
      // underneath keeps its picture behind the table.
      if (table != nullptr) table->show(this, row);
    }
    return false;
  }
  if (r != 0) {
    // The id must be kept here, because the later -1 no longer tells which control was used.
    lastActivatedId = r;
    gui->Leave();
  }
  return false;
}

void GameStageCampagneHighscoreName::render() {
  // The map picture goes first so that the overlay and controls lie on top. The helper gets null,
  // as no other screen is drawn below.
  if (mapSprite != nullptr) mapSprite->Render(theLayout.screenOrigin.x, theLayout.screenOrigin.y);
  continueoverlay::render(nullptr, overlaySprite, gui);
}
