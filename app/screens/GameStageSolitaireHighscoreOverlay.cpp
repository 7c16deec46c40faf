#include "app/screens/GameStageSolitaireHighscoreOverlay.h"

#include <cstdio>

#include "app/GameStageManager.h"
#include "app/screens/ContinueOverlay.h"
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
using continueoverlay::ContinueId;
constexpr int FirstRankId = 6, FirstNameId = 11, FirstPointsId = 16;
constexpr float RankX = 240, NameX = 510, PointsX = 765;
constexpr float FirstRowY = 350, RowStep = 25;

}  // namespace

GameStageSolitaireHighscoreOverlay::GameStageSolitaireHighscoreOverlay() {
  gui = new hgeGUI();
  gui->AddCtrl(new hgeGUIStaticText(BigStyle, 2, 0.0f, getText("SolitaireHighscoresWon"), Centred, 512, 237));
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
    cells[r] = new hgeGUIStaticText(SmallStyle, FirstRankId + r, 0.2f, rankTexts[r], Centred, RankX, y);
    cells[Rows + r] = new hgeGUIStaticText(SmallStyle, FirstNameId + r, 0.2f, nullptr, Centred, NameX, y);
    cells[2 * Rows + r] =
        new hgeGUIStaticText(SmallStyle, FirstPointsId + r, 0.2f, pointsTexts[r], Centred, PointsX, y);
  }
  for (hgeGUIStaticText* cell : cells) gui->AddCtrl(cell);
  gui->AddCtrl(new hgeGUIMenuItem(BigStyle, ContinueId, 0.3f, getText("SolitaireHighscoresContinue"), Centred,
                                  510, 510));
  gui->SetNavMode(HGEGUI_UPDOWN | HGEGUI_CYCLED);
  gui->SetCursor(theLayout.menuCursor);

  pictureTexture = theEngine->Texture_Load("data/UI/textoverlay_winner.dds");
  if (pictureTexture == 0) {
    theEngine->System_ErrorBox("Can't load 'textoverlay_winner.dds'");
  } else {
    pictureSprite =
        new hgeSprite(pictureTexture, 0, 0, static_cast<float>(theEngine->Texture_GetWidth(pictureTexture)),
                      static_cast<float>(theEngine->Texture_GetHeight(pictureTexture)));
  }
}

GameStageSolitaireHighscoreOverlay::~GameStageSolitaireHighscoreOverlay() {
  delete gui;
  if (pictureSprite != nullptr) pictureSprite = destroySprite(pictureSprite);
  if (pictureTexture != 0 && theEngine != nullptr) theEngine->Texture_Free(pictureTexture);
}

void GameStageSolitaireHighscoreOverlay::setup(GameStage* under_, int difficulty_, int startLevel_,
                                               int newRank_) {
  under = under_;
  difficulty = difficulty_;
  startLevel = startLevel_;
  newRank = newRank_;
  const bool known = theSettings != nullptr && difficulty >= 0 && difficulty < SolitaireDifficulties &&
                     startLevel >= 0 && startLevel < SolitaireStartLevels;
  for (int r = 0; r < Rows; ++r) {
    const HighscoreEntry* entry =
        known ? &theSettings->solitaireHighscores[difficulty][startLevel][r] : nullptr;
    cells[Rows + r]->setText(entry != nullptr ? entry->name : "");
    if (entry != nullptr) {
      std::snprintf(pointsTexts[r], sizeof pointsTexts[r], "%d", static_cast<int>(entry->value));
    } else {
      pointsTexts[r][0] = '\0';
    }
    cells[2 * Rows + r]->setText(pointsTexts[r]);
    const uint32_t colour = r == newRank ? HighlightColor : theLayout.tableTextColor;
    for (int column = 0; column < 3; ++column) cells[column * Rows + r]->setChannelTarget(0, colour);
  }
}

void GameStageSolitaireHighscoreOverlay::enter() {
  GameStage::enter();
  continueoverlay::enter(gui, chosenId);
}

bool GameStageSolitaireHighscoreOverlay::update(float seconds) {
  continueoverlay::update(gui, chosenId, seconds);
  return false;
}

void GameStageSolitaireHighscoreOverlay::render() { continueoverlay::render(under, pictureSprite, gui); }
