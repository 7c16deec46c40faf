/*
 * Builds a five-row score table with a Continue item once, in the constructor, and lets setup()
 * refill the same controls for each new result. The controls belong to gui, while this screen
 * holds the text buffers and pointers to the cells. Opening, input and drawing go through the
 * continueoverlay helpers, with enter() and update() sharing chosenId.
 */
#include "app/screens/GameStageSolitaireHighscoreOverlay.h"

#include <cstdio>

#include "app/GameStageManager.h"
#include "app/screens/ContinueOverlay.h"
#include "app/screens/highscores/HighscoreTable.h"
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

GameStageSolitaireHighscoreOverlay::GameStageSolitaireHighscoreOverlay() {
  gui = new hgeGUI();
  continueoverlay::addTableHeader(gui, "SolitaireHighscoresWon");
  for (int r = 0; r < Rows; ++r) {
    std::snprintf(rankTexts[r], sizeof rankTexts[r], "%d.", r + 1);
    const continueoverlay::TableRow row = continueoverlay::addTableRow(gui, r, rankTexts[r], pointsTexts[r]);
    // The flat array holds three blocks of Rows pointers, so row 2 has its rank at 2, its name at
    // 7 and its points at 12. setup() relies on the same offsets.
    cells[r] = row.rank;
    cells[Rows + r] = row.name;
    cells[2 * Rows + r] = row.points;
  }
  gui->AddCtrl(new hgeGUIMenuItem(BigStyle, ContinueId, 0.3f, getText("SolitaireHighscoresContinue"), Centred,
                                  510, 510));
  gui->SetNavMode(HGEGUI_UPDOWN | HGEGUI_CYCLED);
  gui->SetCursor(theLayout.menuCursor);
  pictureSprite = continueoverlay::loadPicture(continueoverlay::OverlayPicture, pictureTexture,
                                               continueoverlay::OverlayPictureError);
}

GameStageSolitaireHighscoreOverlay::~GameStageSolitaireHighscoreOverlay() {
  delete gui;
  continueoverlay::freePicture(pictureSprite, pictureTexture);
}

void GameStageSolitaireHighscoreOverlay::setup(GameStage* under_, int difficulty_, int startLevel_,
                                               int newRank_) {
  under = under_;
  difficulty = difficulty_;
  startLevel = startLevel_;
  newRank = newRank_;
  // Without a profile the table stays null, and each row below is then filled from a null entry.
  const HighscoreEntry* table =
      theSettings != nullptr ? solitaireTable(*theSettings, difficulty, startLevel) : nullptr;
  for (int r = 0; r < Rows; ++r) {
    const HighscoreEntry* entry = table != nullptr ? &table[r] : nullptr;
    // newRank counts from 0, so 2 highlights the row labelled "3.", and -1 matches no row.
    const uint32_t colour = r == newRank ? HighlightColor : theLayout.tableTextColor;
    continueoverlay::fillTableRow({cells[r], cells[Rows + r], cells[2 * Rows + r]}, entry, nameTexts[r],
                                  pointsTexts[r], sizeof pointsTexts[r], colour);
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
