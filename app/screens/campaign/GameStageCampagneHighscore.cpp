#include "app/screens/campaign/GameStageCampagneHighscore.h"

#include <cstdio>

#include "app/GameStageManager.h"
#include "app/screens/campaign/GameStageSolitaireMenu.h"
#include "platform/engine/hgeGUI.h"
#include "platform/engine/hgeSprite.h"
#include "presentation/gui/hgeGUIMenuItem.h"
#include "presentation/gui/hgeGUIStaticBitmap.h"
#include "presentation/gui/hgeGUIStaticText.h"
#include "presentation/layout/LayoutData.h"
#include "presentation/profile/GameSettings.h"
#include "presentation/resources/Resources.h"

namespace {

constexpr int BigStyle = 0;
constexpr int SmallStyle = 2;
constexpr int Centred = 2;
constexpr int ContinueId = 1;
constexpr int FirstRankId = 6, FirstNameId = 11, FirstPointsId = 16;
constexpr float RankX = 240, NameX = 510, PointsX = 765;
constexpr float FirstRowY = 350, RowStep = 25;
constexpr uint32_t TableColor = 0xFFD7E8C0u;

// A picture over the whole screen, or null when it cannot be loaded (reported only for
// the overlay, whose failure the player is told of).
hgeSprite* loadPicture(const char* path, HTEXTURE& texture, const char* failure) {
  texture = theEngine->Texture_Load(path);
  if (texture == 0) {
    if (failure != nullptr) theEngine->System_ErrorBox(failure);
    return nullptr;
  }
  return new hgeSprite(texture, 0, 0, static_cast<float>(theEngine->Texture_GetWidth(texture)),
                       static_cast<float>(theEngine->Texture_GetHeight(texture)));
}

}  // namespace

int GameStageCampagneHighscore::lastActivatedId = 0;

GameStageCampagneHighscore::GameStageCampagneHighscore() {
  gui = new hgeGUI();
  gui->AddCtrl(
      new hgeGUIStaticText(BigStyle, 2, 0.0f, getText("HighscoreMenuCampageTitle"), Centred, 512, 237));
  gui->AddCtrl(
      new hgeGUIStaticText(SmallStyle, 3, 0.1f, getText("SolitaireHighscoresRank"), Centred, RankX, 295));
  gui->AddCtrl(
      new hgeGUIStaticText(SmallStyle, 4, 0.1f, getText("SolitaireHighscoresPlayer"), Centred, NameX, 295));
  gui->AddCtrl(
      new hgeGUIStaticText(SmallStyle, 5, 0.1f, getText("SolitaireHighscoresPoints"), Centred, PointsX, 295));
  gui->AddCtrl(new hgeGUIStaticBitmap(21, "data/UI/box.dds", 625, 165, 0.0f, 200, 330));
  for (int r = 0; r < Rows; ++r) {
    std::snprintf(rankTexts[r], sizeof rankTexts[r], "%d.", r + 1);
    const float y = FirstRowY + RowStep * static_cast<float>(r);
    rankCells[r] = new hgeGUIStaticText(SmallStyle, FirstRankId + r, 0.2f, rankTexts[r], Centred, RankX, y);
    nameCells[r] = new hgeGUIStaticText(SmallStyle, FirstNameId + r, 0.2f, "", Centred, NameX, y);
    pointsCells[r] =
        new hgeGUIStaticText(SmallStyle, FirstPointsId + r, 0.2f, pointsTexts[r], Centred, PointsX, y);
    gui->AddCtrl(rankCells[r]);
    gui->AddCtrl(nameCells[r]);
    gui->AddCtrl(pointsCells[r]);
  }
  gui->AddCtrl(new hgeGUIMenuItem(BigStyle, ContinueId, 0.3f, getText("SolitaireHighscoresContinue"), Centred,
                                  510, 510));
  gui->SetNavMode(HGEGUI_UPDOWN | HGEGUI_CYCLED);
  gui->SetCursor(theLayout.menuCursor);
  overlaySprite =
      loadPicture("data/UI/textoverlay_winner.dds", overlayTexture, "Can't load 'textoverlay_winner.dds'");
  mapSprite = loadPicture("data/UI/solit_menuback.dds", mapTexture, nullptr);
}

GameStageCampagneHighscore::~GameStageCampagneHighscore() {
  delete gui;
  if (overlaySprite != nullptr) overlaySprite = destroySprite(overlaySprite);
  if (mapSprite != nullptr) mapSprite = destroySprite(mapSprite);
  if (theEngine != nullptr) {
    if (overlayTexture != 0) theEngine->Texture_Free(overlayTexture);
    if (mapTexture != 0) theEngine->Texture_Free(mapTexture);
  }
}

void GameStageCampagneHighscore::show(GameStage* under_, int newRow) {
  under = under_;
  highlightRow = newRow;
  for (int r = 0; r < Rows; ++r) {
    const HighscoreEntry& entry = theSettings->campaignHighscores[r];
    nameCells[r]->setText(entry.name);
    std::snprintf(pointsTexts[r], sizeof pointsTexts[r], "%d", static_cast<int>(entry.value));
    pointsCells[r]->setText(pointsTexts[r]);
    const uint32_t colour = r == highlightRow ? HighlightColor : TableColor;
    rankCells[r]->setChannelTarget(0, colour);
    nameCells[r]->setChannelTarget(0, colour);
    pointsCells[r]->setChannelTarget(0, colour);
  }
  // Called right after the screen was entered: the fade-in starts again from the colours
  // just set, so that the highlighted row ends in its own colour.
  if (active) {
    gui->Enter();
    gui->SetFocus(0);
    gui->Update(0.0f);
  }
}

void GameStageCampagneHighscore::enter() {
  GameStage::enter();
  gui->Enter();
  gui->SetFocus(0);
  gui->Update(0.0f);
}

bool GameStageCampagneHighscore::update(float seconds) {
  const int r = gui->Update(seconds);
  if (r == -1) {
    if (lastActivatedId == ContinueId) {
      theStageManager->changeStage(Stage::SolitaireMenu);
      auto* map = dynamic_cast<GameStageSolitaireMenu*>(theStageManager->getStage(Stage::SolitaireMenu));
      if (map != nullptr) map->closeResultPanel();
    }
    return false;
  }
  if (r != 0) {
    lastActivatedId = r;
    gui->Leave();
  }
  return false;
}

void GameStageCampagneHighscore::render() {
  if (dynamic_cast<GameStageSolitaireMenu*>(under) != nullptr) {
    if (mapSprite != nullptr) mapSprite->Render(theLayout.screenOrigin.x, theLayout.screenOrigin.y);
  } else if (under != nullptr) {
    under->render();
  }
  if (overlaySprite != nullptr) overlaySprite->Render(theLayout.screenOrigin.x, theLayout.screenOrigin.y);
  gui->Render();
}
