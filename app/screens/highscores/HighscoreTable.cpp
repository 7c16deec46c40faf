/*
 * Lays out and fills the ranked rows that the highscore screens share. build creates the controls
 * once and keeps pointers to them, and fill then rewrites just the names and points, so build must
 * have run before the first fill. The texts are formatted into buffers that belong to the table.
 */
#include "app/screens/highscores/HighscoreTable.h"

#include <cstdio>
#include <cstring>

#include "platform/engine/hgeFont.h"
#include "platform/engine/hgeGUI.h"
#include "presentation/gui/hgeGUIStaticBitmap.h"
#include "presentation/gui/hgeGUIStaticText.h"
#include "presentation/resources/Resources.h"

namespace {

// Centres of the rank, name and points columns.
const float kColumnX[3] = {240, 510, 765};
const float kHeaderY = 375;
const float kFirstRowY = 420;
const float kRowStep = 30;

hgeGUIStaticText* addCell(hgeGUI* gui, int id, float delay, const char* text, float x, float y) {
  auto* cell = new hgeGUIStaticText(2, id, delay, text, 2, x, y);
  gui->AddCtrl(cell);
  return cell;
}

}  // namespace

const HighscoreEntry* solitaireTable(const GameSettings& settings, int difficulty, int startLevel) {
  // Both values index the settings' array directly, so either one out of range has to be caught
  // before the access.
  if (difficulty < 0 || difficulty >= SolitaireDifficulties || startLevel < 0 ||
      startLevel >= SolitaireStartLevels)
    return nullptr;
  return settings.solitaireHighscores[difficulty][startLevel];
}

void HighscoreTable::build(hgeGUI* gui, const char* rankKey, int headerId, int boxId, int firstCellId) {
  const char* headerKeys[3] = {rankKey, "SolitaireHighscoresPlayer", "SolitaireHighscoresPoints"};
  for (int c = 0; c < 3; ++c)
    headers[c] = addCell(gui, headerId + c, 0.1f, getText(headerKeys[c]), kColumnX[c], kHeaderY);
  box = new hgeGUIStaticBitmap(boxId, "data/UI/box.dds", 625, 170, 0.0f, 204, 410);
  gui->AddCtrl(box);
  for (int r = 0; r < HighscoreRanks; ++r) {
    // The five rows stand at y 420, 450, 480, 510 and 540.
    const float y = kFirstRowY + kRowStep * r;
    std::snprintf(rankTexts[r], sizeof rankTexts[r], "%d.", r + 1);
    rankCells[r] = addCell(gui, firstCellId + r, 0.2f, rankTexts[r], kColumnX[0], y);
    nameCells[r] = addCell(gui, firstCellId + HighscoreRanks + r, 0.2f, "", kColumnX[1], y);
    pointsCells[r] = addCell(gui, firstCellId + 2 * HighscoreRanks + r, 0.2f, pointsTexts[r], kColumnX[2], y);
  }
}

void HighscoreTable::fill(const HighscoreEntry* entries) {
  for (int r = 0; r < HighscoreRanks; ++r) {
    if (entries != nullptr) {
      // The name is fitted with the cell's own font, because the room is a width in pixels and not
      // a number of letters.
      fitName(nameTexts[r], sizeof nameTexts[r], entries[r].name, nameCells[r]->font, HighscoreNameWidth);
      nameCells[r]->setText(nameTexts[r]);
      std::snprintf(pointsTexts[r], sizeof pointsTexts[r], "%d", entries[r].value);
    } else {
      nameCells[r]->setText("");
      // The points buffer is emptied, not just the cell, since the shared setText below shows
      // whatever the buffer holds.
      pointsTexts[r][0] = '\0';
    }
    pointsCells[r]->setText(pointsTexts[r]);
  }
}
