/*
 * Runs overlays drawn over another screen without keeping any state of its own: the calling screen
 * holds the GUI, the picture, the text buffers and the chosen id, and passes them in. A click on
 * Continue is only noted in chosenId and starts the fade-out; closing waits until the GUI reports
 * -1 on a later frame. For tables, addTableRow creates the cells once and fillTableRow later
 * changes their text and colour.
 */
#include "app/screens/ContinueOverlay.h"

#include <cstdio>

#include "app/GameStageManager.h"
#include "app/screens/GameStageMenu.h"
#include "app/screens/highscores/HighscoreTable.h"
#include "platform/engine/hgeGUI.h"
#include "platform/engine/hgeSprite.h"
#include "presentation/gui/GameStage.h"
#include "presentation/gui/hgeGUIStaticBitmap.h"
#include "presentation/gui/hgeGUIStaticText.h"
#include "presentation/layout/LayoutData.h"
#include "presentation/profile/GameSettings.h"
#include "presentation/resources/Resources.h"

namespace continueoverlay {

namespace {

constexpr int BigStyle = 0;
constexpr int SmallStyle = 2;
constexpr int Centred = 2;
// The id ranges lie five apart, so rows 0 to 4 take 6 to 10, 11 to 15 and 16 to 20, just below the
// box's id 21. A row 5 would give its rank cell id 11, which is row 0's name.
constexpr int FirstRankId = 6, FirstNameId = 11, FirstPointsId = 16;
constexpr float RankX = 240, NameX = 510, PointsX = 765;
constexpr float HeaderY = 295, FirstRowY = 350, RowStep = 25;

}  // namespace

void enter(hgeGUI* gui, int& chosenId) {
  // A ContinueId left from an earlier showing would let update close the overlay on a -1 without a
  // new click.
  chosenId = 0;
  bringInControls(gui);
}

void update(hgeGUI* gui, int& chosenId, float seconds) {
  const int id = gui->Update(seconds);
  // -1 means the controls have finished leaving, so the id of the click has to be remembered from
  // the earlier frame.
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

hgeSprite* loadPicture(const char* path, HTEXTURE& texture, const char* failure) {
  texture = theEngine->Texture_Load(path);
  // On failure texture stays 0 and the sprite is null, a pair that freePicture accepts.
  if (texture == 0) {
    if (failure != nullptr) theEngine->System_ErrorBox(failure);
    return nullptr;
  }
  return new hgeSprite(texture, 0, 0, static_cast<float>(theEngine->Texture_GetWidth(texture)),
                       static_cast<float>(theEngine->Texture_GetHeight(texture)));
}

void freePicture(hgeSprite*& sprite, HTEXTURE& texture) {
  // The sprite draws from the texture, so it goes first. Zeroing the handle afterwards keeps a
  // second call from freeing the texture twice.
  if (sprite != nullptr) sprite = destroySprite(sprite);
  if (texture != 0 && theEngine != nullptr) theEngine->Texture_Free(texture);
  texture = 0;
}

void addTableHeader(hgeGUI* gui, const char* titleKey) {
  gui->AddCtrl(new hgeGUIStaticText(BigStyle, 2, 0.0f, getText(titleKey), Centred, 512, 237));
  gui->AddCtrl(
      new hgeGUIStaticText(SmallStyle, 3, 0.1f, getText("SolitaireHighscoresRank"), Centred, RankX, HeaderY));
  gui->AddCtrl(new hgeGUIStaticText(SmallStyle, 4, 0.1f, getText("SolitaireHighscoresPlayer"), Centred, NameX,
                                    HeaderY));
  gui->AddCtrl(new hgeGUIStaticText(SmallStyle, 5, 0.1f, getText("SolitaireHighscoresPoints"), Centred,
                                    PointsX, HeaderY));
  gui->AddCtrl(new hgeGUIStaticBitmap(21, "data/UI/box.dds", 625, 165, 0.0f, 200, 330));
}

TableRow addTableRow(hgeGUI* gui, int r, const char* rankText, const char* pointsText) {
  // Rows run downwards from r = 0; row 4 lies at 350 + 25 * 4 = 450.
  const float y = FirstRowY + RowStep * static_cast<float>(r);
  const TableRow row{
      new hgeGUIStaticText(SmallStyle, FirstRankId + r, 0.2f, rankText, Centred, RankX, y),
      new hgeGUIStaticText(SmallStyle, FirstNameId + r, 0.2f, "", Centred, NameX, y),
      new hgeGUIStaticText(SmallStyle, FirstPointsId + r, 0.2f, pointsText, Centred, PointsX, y)};
  gui->AddCtrl(row.rank);
  gui->AddCtrl(row.name);
  gui->AddCtrl(row.points);
  return row;
}

void fillTableRow(const TableRow& row, const HighscoreEntry* entry, char* nameText, char* pointsText,
                  std::size_t size, uint32_t colour) {
  // The name is measured in the cell's own font, so a change of that font changes where names are
  // cut. nameText must really have ProfileNameSize bytes, as no size for it is passed in.
  fitName(nameText, ProfileNameSize, entry != nullptr ? entry->name : "", row.name->font, HighscoreNameWidth);
  row.name->setText(nameText);
  if (entry != nullptr) {
    std::snprintf(pointsText, size, "%d", static_cast<int>(entry->value));
  } else if (size > 0) {
    // An empty row shows no points rather than 0; the size test keeps a zero-length buffer
    // untouched.
    pointsText[0] = '\0';
  }
  row.points->setText(pointsText);
  row.rank->setChannelTarget(0, colour);
  row.name->setChannelTarget(0, colour);
  row.points->setChannelTarget(0, colour);
}

}  // namespace continueoverlay
