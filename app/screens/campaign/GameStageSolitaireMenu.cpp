/*
 * Runs the map of the solitaire campaign: the player picks a field, a match is set up for it, and
 * a finished field or way is shown in a result panel before the map can be used again. On entry
 * the stored position and the pending result flags come from theSettings, the chosen field's
 * starting values are loaded, and then a panel may open. panelState decides what input does and
 * what is drawn; it goes from the map through the field end and the druid's walk, or through the
 * counting, and back by closeResultPanel. Positions number the fields of the ways in one sequence.
 */
#include "app/screens/campaign/GameStageSolitaireMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/GameStageManager.h"
#include "app/screens/GameStageMenu.h"
#include "app/screens/InputSnapshot.h"
#include "app/screens/TextFormat.h"
#include "app/screens/campaign/CampaignMapRules.h"
#include "app/screens/campaign/GameStageCampagneHighscore.h"
#include "app/screens/campaign/GameStageCampagneHighscoreName.h"
#include "app/screens/game/MatchSetup.h"
#include "audio/AudioFileNames.h"
#include "audio/samplemanager.h"
#include "audio/singleton.h"
#include "logic/rules/CampaignLevel.h"
#include "platform/engine/hgeFont.h"
#include "platform/engine/hgeGUI.h"
#include "platform/engine/hgeGUICtrls.h"
#include "presentation/gui/hgeGUIMenuItem.h"
#include "presentation/gui/hgeGUIStaticBitmap.h"
#include "presentation/layout/LayoutData.h"
#include "presentation/profile/GameSettings.h"
#include "presentation/profile/IniAccess.h"
#include "presentation/resources/Resources.h"

using namespace campaignmap;

namespace {

// Field i owns picture id 5 + i and button id 25 + i, so each range has room for 20 fields before
// the next id begins. CoinId up to FirstEndDisplayId + 3, that is 49 to 58, must stay one unbroken
// run, because several loops hide all of it by counting through the ids.
enum : int {
  PlayId = 1,
  BackId = 2,
  ContinueId = 3,
  StartId = 4,
  FirstPictureId = 5,
  FirstButtonId = 25,
  DruidId = 45,
  PointsTextId = 46,
  PointsLabelId = 47,
  BriefingId = 48,
  CoinId = 49,
  ExtraCardsId = 50,
  FirstStartDisplayId = 51,
  FirstEndDisplayId = 55,
};

constexpr int LooseDataTag = 59;
constexpr int BoxCancelOk = 2;
constexpr int BoxOk = 3;
constexpr float ControlDelay = 0.2f;
constexpr uint32_t TextColor = 0xFFD7E884;
constexpr uint32_t PointsColor = 0xFFFF6060;  // a total below zero
constexpr uint32_t White = 0xFFFFFFFF;
// updateWalk takes one minus the remaining seconds as the fraction walked, which is right only as
// long as a walk lasts exactly one second.
constexpr float WalkSeconds = 1.0f;
// The least time between two counting ticks. An update makes at most one tick, so frames longer
// than this count once per frame.
constexpr float TickSeconds = 0.01f;
// The pause between the last counted line and the moment the rewards appear and Continue starts to
// work.
constexpr float RewardDelay = 0.6f;

// A field's square on the map, in pixels; the goal has one of the same size.
constexpr float FieldSquare = 64.0f;

// A way's first field uses the big stones, the other fields the small ones. updateFieldPictures
// picks among the three states.
const char* const kBigActive = "data/UI/solit_weg_big_aktivated.dds";
const char* const kSmallActive = "data/UI/solit_weg_small_aktivated.dds";
const char* const kBigInactive = "data/UI/solit_weg_big_deaktivated.dds";
const char* const kSmallInactive = "data/UI/solit_weg_small_deaktivated.dds";
const char* const kBigSelected = "data/UI/solit_weg_big_selected.dds";
const char* const kSmallSelected = "data/UI/solit_weg_small_selected.dds";

// The bonus pictures: file, size and place of the map's row and the way-end column.
struct BonusPicture {
  const char* file;
  float size;
  float rowX, rowY, columnX, columnY;
};
const BonusPicture kBonusPictures[4] = {
    {"data/Gfx/sf1_x2.dds", 128, 670, 600, 720, 185},
    {"data/Gfx/sf1_symbol.dds", 128, 725, 600, 720, 225},
    {"data/Gfx/wk_kleeblatt.dds", 64, 808, 631, 750, 295},
    {"data/Gfx/wk_30.dds", 64, 863, 631, 750, 335},
};
// Where the bonus row's counts start, by display.
const float kBonusCountX[4] = {714, 769, 824, 879};
// The top of each result line of the way-end panel, by its row (the way end stands
// above the coins and the cards).
const float kResultLineY[ResultLines] = {230, 270, 310, 350, 455, 495, 415};
// The line of the points carried from the way's fields, above the bonus rows.
constexpr float kCarriedLineY = 155;

const LayoutPoint kCoinPlace = {730, 470}, kExtraCardsPlace = {820, 470};
const LayoutPoint kCoinPanelPlace = {750, 440}, kExtraCardsPanelPlace = {750, 480};

// Copies a text into a fixed buffer. A missing text becomes an empty string and one that is too
// long is cut, so the buffer always ends with a terminator.
void copyText(char (&out)[GameStageSolitaireMenu::TextSize], const char* key) {
  const char* text = getText(key);
  std::snprintf(out, sizeof out, "%s", text != nullptr ? text : "");
}

void setCount(BonusDisplay& display, int value) {
  std::snprintf(display.countText, sizeof display.countText, "%dx", value);
}

// The space flag leaves a blank where a minus sign would stand, so 40 gives "= 40" and -40 gives
// "=-40", and the digits start at the same place.
void setLine(char (&out)[GameStageSolitaireMenu::TextSize], int value) {
  std::snprintf(out, sizeof out, "=% d", value);
}

// Lets a text that was not found be passed on as a string argument or turned into a std::string,
// neither of which may be given null.
const char* textOr(const char* text) { return text != nullptr ? text : ""; }

// Positions outside the table are clamped to its ends, so -1 yields the first field's place
// instead of reading before the array. Callers that must treat such a position differently have to
// test it themselves.
LayoutPoint mapPoint(int position) {
  return theLayout.campaignMapPositions[std::clamp(position, 0, GameStageSolitaireMenu::Positions - 1)];
}

// The druid's top-left corner on a position.
LayoutPoint druidPoint(int position) {
  // The marker is an offset inside the druid's picture. Subtracting it brings that point of the
  // picture, not its corner, onto the field's place.
  const LayoutPoint p = mapPoint(position);
  return {p.x - theLayout.campaignMapMarker.x, p.y - theLayout.campaignMapMarker.y};
}

// Takes layout coordinates and adds the screen origin itself. An absent font or an empty text
// draws nothing, so callers can pass texts that were never filled.
void drawText(int font, uint32_t colour, float x, float y, int align, const char* text) {
  hgeFont* f = theLayout.fonts[font];
  if (f == nullptr || text == nullptr || text[0] == '\0') return;
  f->SetColor(colour);
  f->Render(theLayout.screenOrigin.x + x, theLayout.screenOrigin.y + y, align, text);
}

void defaultPlaySound(const std::string& path) {
  vox::util::singleton<vox::samplemanager>::instance().play(path);
}

}  // namespace

// The screen's sounds are played through this pointer, so a different function can be put in
// without touching the calls.
void (*GameStageSolitaireMenu::playSound)(const std::string& path) = defaultPlaySound;
// The id of the last control acted on. It has to outlast the frame of the click, because the end
// of the gui's leave animation is reported as -1, which does not say which item started it.
int GameStageSolitaireMenu::lastActivatedId = 0;

GameStageSolitaireMenu::GameStageSolitaireMenu() {
  setBackground("data/UI/solit_menuback.dds");
  gui = new hgeGUI();
  // The order matters to addMapControls, which takes index 0 for a big stone and index 1 for a
  // small one. The textures must be loaded before it runs, since the buttons are built with their
  // handles.
  const char* const files[4] = {kBigActive, kSmallActive, kBigInactive, kSmallInactive};
  for (int i = 0; i < 4; ++i) wayTextures[i] = theEngine->Texture_Load(files[i]);

  addMapControls();
  addTextControls();
  addBonusDisplays();
  // Coins, cards and bonus pictures start hidden. prepareFieldStart or a result panel turns on
  // those that have something to show.
  for (int id = CoinId; id <= FirstEndDisplayId + 3; ++id) showControl(id, false);
  gui->SetNavMode(HGEGUI_UPDOWN | HGEGUI_CYCLED);
  gui->SetCursor(theLayout.menuCursor);

  copyText(extraTitle, "SolitaireExtraText");
  setCount(coinDisplay, 0);
  setCount(extraCardsDisplay, 0);
  for (BonusDisplay& display : startDisplays) setCount(display, 0);
  for (BonusDisplay& display : endDisplays) setCount(display, 0);
  copyText(bonusTitle, "SolitaireBonusText");
  for (auto& line : lineTexts) setLine(line, 0);
  copyText(extraTitleShort, "SolitaireExtraTextShort");
  copyText(bonusTitleShort, "SolitaireBonusTextShort");
  copyText(endBonusTitle, "SolitaireEndbonusText");
  copyText(carriedTitle, "SolitaireWayEndCarriedText");
  setLine(carriedLine, 0);
  // A result still pending from before this screen was built would otherwise open a panel at the
  // first enter. The settings may be absent here, but enter reads them without a test and needs
  // them.
  if (theSettings != nullptr) {
    theSettings->fieldResultPending = false;
    theSettings->chapterResultPending = false;
  }
}

// The field buttons and pictures of the map, the ways, the druid and the menu items.
void GameStageSolitaireMenu::addMapControls() {
  // The buttons and texts are given screen coordinates, so the origin is added here, while the
  // static bitmaps are given plain layout coordinates.
  const float ox = theLayout.screenOrigin.x, oy = theLayout.screenOrigin.y;
  for (int i = 0; i < Fields; ++i) {
    const LayoutPoint p = mapPoint(i);
    const bool big = isWayStart(i);
    fieldButtons[i] =
        new hgeGUIButton(FirstButtonId + i, p.x + ox, p.y + oy, 64, 64, wayTextures[big ? 0 : 1], 0, 0);
    // The button only takes the click and is never drawn; the picture at the same place shows the
    // field's state. It stays enabled, and update gets the position back by subtracting
    // FirstButtonId from its id.
    fieldButtons[i]->visible = false;
    gui->AddCtrl(fieldButtons[i]);
    fieldPictures[i] = new hgeGUIStaticBitmap(FirstPictureId + i, big ? kBigActive : kSmallActive, 64, 64,
                                              ControlDelay, p.x, p.y);
    gui->AddCtrl(fieldPictures[i]);
  }
  gui->AddCtrl(
      new hgeGUIStaticBitmap(StartId, "data/UI/solit_start_normal.dds", 128, 64, ControlDelay, 118, 556));
  // The way signs are decoration and are never looked up, so they can share the id -1.
  gui->AddCtrl(
      new hgeGUIStaticBitmap(-1, "data/UI/solit_sandsteinweg_normal.dds", 128, 256, ControlDelay, 110, 348));
  gui->AddCtrl(
      new hgeGUIStaticBitmap(-1, "data/UI/solit_granitweg_normal.dds", 256, 128, ControlDelay, 220, 473));
  gui->AddCtrl(
      new hgeGUIStaticBitmap(-1, "data/UI/solit_mondsteinweg_normal.dds", 256, 128, ControlDelay, 305, 311));
  gui->AddCtrl(
      new hgeGUIStaticBitmap(-1, "data/UI/solit_diamnatweg_normal.dds", 256, 128, ControlDelay, 453, 493));
  gui->AddCtrl(new hgeGUIStaticBitmap(-1, "data/UI/solit_ziel_normal.dds", 128, 64, ControlDelay, 576, 350));
  const LayoutPoint d = druidPoint(0);
  druid = new hgeGUIStaticBitmap(DruidId, "data/UI/solit_druide.dds", 128, 128, ControlDelay, d.x, d.y);
  gui->AddCtrl(druid);
  gui->AddCtrl(new hgeGUIMenuItem(0, BackId, ControlDelay, getText("SolitaireMenuBack"), 2, 280, 640));
  gui->AddCtrl(new hgeGUIMenuItem(0, PlayId, ControlDelay, getText("SolitaireMenuPlay"), 2, 550, 640));
  auto* continueItem =
      new hgeGUIMenuItem(0, ContinueId, ControlDelay, getText("SolitaireMenuContinue"), 2, 370, 640);
  // Continue belongs to the result panels. They show it in place of Play and Back, and
  // closeResultPanel hides it again.
  continueItem->visible = false;
  continueItem->enabled = false;
  gui->AddCtrl(continueItem);
}

// The points label and value and the briefing text.
void GameStageSolitaireMenu::addTextControls() {
  const float ox = theLayout.screenOrigin.x, oy = theLayout.screenOrigin.y;
  hgeFont* galahad = theLayout.fonts[Fonts::Galahad28];
  pointsLabel = new hgeGUIText(PointsLabelId, 700 + ox, 535 + oy, 100, 40, galahad);
  pointsLabel->SetMode(HGETEXT_LEFT);
  pointsLabel->SetColor(TextColor);
  pointsLabel->SetText(getText("SolitairePoints"));
  gui->AddCtrl(pointsLabel);
  pointsText = new hgeGUIText(PointsTextId, 830 + ox, 565 + oy, 80, 40, galahad);
  pointsText->SetMode(HGETEXT_RIGHT);
  pointsText->SetColor(PointsColor);
  pointsText->SetText("0");
  gui->AddCtrl(pointsText);
  briefingText = new hgeGUIText(BriefingId, 700 + ox, 140 + oy, 100, 200, galahad);
  briefingText->SetMode(HGETEXT_LEFT);
  briefingText->SetColor(TextColor);
  gui->AddCtrl(briefingText);
}

// The coin and extra-card pictures and the start and end bonus pictures.
void GameStageSolitaireMenu::addBonusDisplays() {
  coinDisplay.picture = new hgeGUIStaticBitmap(CoinId, "data/Gfx/coin_solit.dds", 64, 64, ControlDelay,
                                               kCoinPlace.x, kCoinPlace.y);
  extraCardsDisplay.picture = new hgeGUIStaticBitmap(ExtraCardsId, "data/Gfx/wk_extrakarten5.dds", 64, 64,
                                                     ControlDelay, kExtraCardsPlace.x, kExtraCardsPlace.y);
  gui->AddCtrl(coinDisplay.picture);
  gui->AddCtrl(extraCardsDisplay.picture);
  for (int i = 0; i < 4; ++i) {
    const BonusPicture& b = kBonusPictures[i];
    // The start displays stand in the row on the map, the end displays in the column of the
    // way-end panel. Both use the same four files in the same order, so index i means the same
    // bonus in either set.
    startDisplays[i].picture =
        new hgeGUIStaticBitmap(FirstStartDisplayId + i, b.file, b.size, b.size, ControlDelay, b.rowX, b.rowY);
    gui->AddCtrl(startDisplays[i].picture);
  }
  for (int i = 0; i < 4; ++i) {
    const BonusPicture& b = kBonusPictures[i];
    endDisplays[i].picture = new hgeGUIStaticBitmap(FirstEndDisplayId + i, b.file, b.size, b.size,
                                                    ControlDelay, b.columnX, b.columnY);
    gui->AddCtrl(endDisplays[i].picture);
  }
}

GameStageSolitaireMenu::~GameStageSolitaireMenu() {
  // The controls were handed over with AddCtrl and go with the gui. It is deleted before the
  // textures are freed, because the field buttons were built on them.
  delete gui;
  for (HTEXTURE& texture : wayTextures)
    if (texture != 0 && theEngine != nullptr) theEngine->Texture_Free(texture);
}

// The cast is not checked, so the id has to belong to a menu item.
hgeGUIMenuItem* GameStageSolitaireMenu::item(int id) const {
  return static_cast<hgeGUIMenuItem*>(gui->GetCtrl(id));
}

// Visibility and input are switched together, so a hidden control cannot be triggered. An unknown
// id is ignored.
void GameStageSolitaireMenu::showControl(int id, bool shown) {
  hgeGUIObject* control = gui->GetCtrl(id);
  if (control == nullptr) return;
  control->visible = shown;
  control->enabled = shown;
}

// Places a control by layout coordinates and keeps its size, which is taken from the old rectangle
// before that is overwritten.
void GameStageSolitaireMenu::moveControl(int id, float x, float y) {
  hgeGUIObject* control = gui->GetCtrl(id);
  if (control == nullptr) return;
  const float w = control->rect.x2 - control->rect.x1, h = control->rect.y2 - control->rect.y1;
  const float left = x + theLayout.screenOrigin.x, top = y + theLayout.screenOrigin.y;
  control->rect.Set(left, top, left + w, top + h);
}

// ---- The map ----

void GameStageSolitaireMenu::enter() {
  GameStage::enter();
  hoverHelp_.reset();
  hoveredPosition_ = -1;
  starting = false;
  awaitingAnswer = false;
  gui->Enter();
  // storedPosition keeps the druid's place for the whole visit, while selectedPosition follows the
  // player's clicks. The difference between the two is what wouldLoseWayProgress looks at.
  highestPosition = theSettings->getHighestReachableLevel();
  storedPosition = selectedPosition =
      positionOf(theSettings->campaignStart.way, theSettings->campaignStart.field);
  // This has to run before the panels. prepareFieldStart takes the way's total from
  // lastChapterTotal only while chapterResultPending is still set, and the panels then hide or
  // replace the displays it has turned on.
  refreshMap();
  // A finished way takes precedence over a finished field. Each flag is cleared once its panel is
  // open, so coming back to the screen does not show the same result again.
  if (theSettings->chapterResultPending) {
    showWayEndPanel();
    theSettings->chapterResultPending = false;
  } else if (theSettings->fieldResultPending) {
    showFieldEndPanel();
    theSettings->fieldResultPending = false;
  }
  gui->SetFocus(0);
  gui->Update(0.0f);
}

void GameStageSolitaireMenu::refreshMap() {
  // The pictures mark the current selectedPosition, which enter has already set from the same
  // stored way and field.
  updateFieldPictures(wayOf(highestPosition), fieldOf(highestPosition));
  placeDruid(theSettings->campaignStart.way, theSettings->campaignStart.field);
  selectedPosition = positionOf(theSettings->campaignStart.way, theSettings->campaignStart.field);
  prepareFieldStart(selectedPosition);
}

void GameStageSolitaireMenu::updateFieldPictures(int way, int field) {
  // Fields beyond the highest reachable one are inactive even if selected. With the highest at 6
  // and field 4 selected, 0 to 3, 5 and 6 are active, 4 is selected and 7 onwards are inactive.
  const int last = positionOf(way, field);
  for (int i = 0; i < Fields; ++i) {
    const bool big = isWayStart(i);
    const char* file = i > last                ? (big ? kBigInactive : kSmallInactive)
                       : i == selectedPosition ? (big ? kBigSelected : kSmallSelected)
                                               : (big ? kBigActive : kSmallActive);
    fieldPictures[i]->setBitmap(file);
  }
}

void GameStageSolitaireMenu::placeDruid(int way, int field) {
  const int p = positionOf(way, field);
  // A stored way off the map leaves the druid where it stands.
  if (p >= 0) {
    const LayoutPoint d = druidPoint(p);
    moveControl(DruidId, d.x, d.y);
  }
  // On the goal there is no field left to play, so Play is offered only for positions below it.
  showControl(PlayId, p >= 0 && p < GoalPosition);
}

void GameStageSolitaireMenu::prepareFieldStart(int position) {
  // Fills the start record for a field from what the field before it left behind: position 5 reads
  // the entry of position 4. Without such an entry the start is made with nothing, and old values
  // in the record must be overwritten with zeros.
  xq::druvan::CampaignStartRecord& record = theSettings->campaignStart;
  const GamefieldEntry* e = entryAt(*theSettings, position - 1);
  if (e != nullptr) {
    record.addcards = e->addcards;
    record.druidpoints = e->druidpoints;
    record.solBonusRepeat = e->solBonusRepeat;
    record.solBonusPoints = e->solBonusPoints;
    record.symbolPieces = e->symbolPieces;
    record.doublePieces = e->doublePieces;
    record.coins = e->coins;
    setPointsText(e->druidpoints);
    // While a finished way waits to be shown, the total is the one stored for that way, which the
    // panel counts up to. Otherwise it is simply the number just put on display.
    totalPoints = theSettings->chapterResultPending ? theSettings->lastChapterTotal : shownPoints;
  } else {
    record.addcards = 0;
    record.druidpoints = 0;
    record.solBonusRepeat = 0;
    record.solBonusPoints = 0;
    record.symbolPieces = 0;
    record.doublePieces = 0;
    record.coins = 0;
    setPointsText(0);
    totalPoints = 0;
  }
  showBriefing(record.way, record.field);

  // A count of zero or less hides the picture and is written as 0x, so no number from an earlier
  // selection remains in the buffer.
  coinDisplay.shown = record.coins > 0;
  setCount(coinDisplay, coinDisplay.shown ? record.coins : 0);
  showControl(CoinId, coinDisplay.shown);
  extraCardsDisplay.shown = false;
  setCount(extraCardsDisplay, 0);
  showControl(ExtraCardsId, false);

  // The order must match kBonusPictures and the start displays, because value i decides over
  // picture FirstStartDisplayId + i.
  const int values[4] = {record.doublePieces, record.symbolPieces, record.solBonusRepeat,
                         record.solBonusPoints};
  bool anyShown = false;
  for (int i = 0; i < 4; ++i) {
    startDisplays[i].shown = values[i] > 0;
    setCount(startDisplays[i], startDisplays[i].shown ? values[i] : 0);
    showControl(FirstStartDisplayId + i, startDisplays[i].shown);
    anyShown = anyShown || startDisplays[i].shown;
  }
  if (record.solBonusPoints > 0) {
    const char* joker = selectedPosition >= 14 && selectedPosition <= 19  ? "data/Gfx/wk_50.dds"
                        : selectedPosition >= 9 && selectedPosition <= 13 ? "data/Gfx/wk_40.dds"
                        : selectedPosition >= 4 && selectedPosition <= 8  ? "data/Gfx/wk_30.dds"
                                                                          : nullptr;
    if (joker != nullptr) startDisplays[3].picture->setBitmap(joker);
  }
  // Tells render to draw the row's title, which would otherwise stand above an empty row.
  bonusRowShown = anyShown;
}

void GameStageSolitaireMenu::setPointsText(int32_t value) {
  // shownPoints is more than a copy for display: countTick adds to it, so each change of the
  // number has to go through here.
  shownPoints = value;
  pointsText->Printf("%d", value);
  // Red warns of a total below zero; any other total stands in white.
  pointsText->SetColor(value < 0 ? PointsColor : White);
}

void GameStageSolitaireMenu::showBriefing(int way, int field) {
  const char* text = nullptr;
  // The limits keep the key at one digit after each fixed 0. Way 1 and field 2 give
  // SolitaireBriefingWay02Field03, since the keys count from one. Anything else but the goal gets
  // an empty briefing.
  if (way >= 0 && way <= 3 && field >= 0 && field <= 5) {
    char key[64];
    std::snprintf(key, sizeof key, "SolitaireBriefingWay0%dField0%d", way + 1, field + 1);
    text = getText(key);
  } else if (way == GoalWay && field == 0) {
    text = getText("SolitaireWon");
  }
  briefingText->SetText(text != nullptr ? text : "");
}

bool GameStageSolitaireMenu::wouldLoseWayProgress() {
  // The namespace has to be written out, because this method's own name hides the free function.
  return campaignmap::wouldLoseWayProgress(*theSettings, storedPosition, selectedPosition);
}

void GameStageSolitaireMenu::playSelectedField(bool confirmed) {
  // Taken before anything changes, since the answer depends on the stored and the selected
  // position and is needed again below to decide whether the way is given up.
  const bool losing = wouldLoseWayProgress();
  if (!confirmed && losing) {
    // The question is answered later through notify, which calls this method again with confirmed
    // set. Until then awaitingAnswer keeps update away from the gui, so Play cannot be pressed
    // twice.
    gui->SetCursor(nullptr);
    theStageManager->showSmallMessageBox(LooseDataTag, this, getText("SolitaireLooseData"), BoxCancelOk);
    awaitingAnswer = true;
    return;
  }
  if (selectedPosition < 0 || selectedPosition >= GoalPosition) return;
  // The way given up and the game screen's save of the set-up are one change of the file.
  const IniBatch change;
  // From here on render draws only the background, so the map does not show through while the
  // match is being entered.
  starting = true;
  xq::druvan::CampaignStartRecord& record = theSettings->campaignStart;
  if (losing) {
    // The won fields inside the stored way are given up; its first field stays open.
    const int way = wayOf(storedPosition);
    // Both ends are left out. If the stored way begins at 9 and the druid stands on 12, only 10
    // and 11 are disabled and written back.
    for (int p = positionOf(way, 0) + 1; p < storedPosition; ++p) {
      GamefieldEntry* e = entryAt(*theSettings, p);
      if (e == nullptr) continue;
      e->enabled = false;
      theSettings->persistGamefieldEntry(static_cast<int8_t>(wayOf(p)), static_cast<int8_t>(fieldOf(p)));
    }
    // The progress is saved while the record names the first field of the way given up. Only
    // afterwards does the record take the selected field, so the two steps must not change places.
    record.way = static_cast<uint8_t>(way);
    record.field = 0;
    theSettings->saveSolitaireProgress();
  }
  const int way = wayOf(selectedPosition), field = fieldOf(selectedPosition);
  record.way = static_cast<uint8_t>(way);
  record.field = static_cast<uint8_t>(field);

  MatchSetup setup;
  setup.addSeat("", true, true, 0, 0);
  setup.mode = GameMode::CampaignField;
  setup.playerCount = 1;
  setup.campaignWay = way;
  setup.campaignField = field;
  enterMatch(setup);
}

void GameStageSolitaireMenu::notify(int /*tag*/, int button, const char* /*text*/) {
  // The flag is lifted first, as update ignores the gui while it is set. Any button but OK leaves
  // the selection and the stored progress as they were.
  awaitingAnswer = false;
  gui->SetCursor(theLayout.menuCursor);
  if (button == BoxOk) {
    playSelectedField(true);
  } else {
    gui->Update(0.0f);
  }
}

bool GameStageSolitaireMenu::update(float seconds) {
  // During the walk no input is read, so nothing can be selected or left until updateWalk has
  // closed the panel.
  if (panelState == PanelDruidWalk) {
    updateWalk(seconds);
    return false;
  }
  // The counting goes on before the input is read, so a click on Continue already meets the new
  // panel state.
  if (panelState == PanelCounting) updateCounting(seconds);
  if (awaitingAnswer) {
    lastActivatedId = 0;
    return false;
  }
  const int r = updateWithBack(*gui, seconds, BackId);
  followMouse();
  // Play is caught here, before the gui starts to leave, because the map has to stay on screen
  // behind the question. When nothing would be lost, the click goes on to Leave below and the
  // match starts once the items are gone.
  if (r == PlayId && wouldLoseWayProgress()) {
    playSelectedField(false);
    return false;
  }
  // The leave animation has ended, and the remembered id tells where to go. The state is tested as
  // well, so that only a leave from the plain map has an effect.
  if (r == -1) {
    if (lastActivatedId == PlayId && panelState == PanelMap) {
      playSelectedField(false);
      gui->Update(seconds);
    } else if (lastActivatedId == BackId && panelState == PanelMap) {
      theStageManager->changeStage(Stage::PlayMenu);
    }
    return false;
  }
  if (r == 0) return false;
  lastActivatedId = r;
  if (r == ContinueId) {
    continuePressed();
  } else if (r >= FirstButtonId && r < FirstButtonId + Fields) {
    const int p = r - FirstButtonId;
    // Clicks on fields count only on the plain map and only if choiceAccepted allows the position.
    // A refused click changes nothing and makes no sound.
    if (panelState != PanelMap || !choiceAccepted(p, storedPosition, highestPosition)) return false;
    selectedPosition = p;
    // selectedPosition must be set before this call, which reads it to choose the highlighted
    // stone.
    updateFieldPictures(wayOf(highestPosition), fieldOf(highestPosition));
    prepareFieldStart(p);
    showBriefing(wayOf(p), fieldOf(p));
    showControl(PlayId, p < GoalPosition);
    playSound(SFX_CLICK_POS);
  } else if (panelState != PanelCountDone && panelState != PanelFieldEnd) {
    // Starts the leave animation whose end arrives as -1 in a later update. Back may always leave,
    // since going to the menu gives up no fields.
    if (!wouldLoseWayProgress() || r == BackId) gui->Leave();
  }
  return false;
}

void GameStageSolitaireMenu::render() {
  GameStage::render();
  if (starting) return;
  if (panelState == PanelMap) {
    if (coinDisplay.shown || extraCardsDisplay.shown)
      drawText(Fonts::Arnold18, TextColor, 700, 460, HGETEXT_LEFT, extraTitle);
    if (coinDisplay.shown) drawText(Fonts::Galahad28, White, 739, 487, HGETEXT_RIGHT, coinDisplay.countText);
    if (extraCardsDisplay.shown)
      drawText(Fonts::Galahad28, White, 829, 487, HGETEXT_RIGHT, extraCardsDisplay.countText);
    if (bonusRowShown) {
      drawText(Fonts::Arnold18, TextColor, 700, 595, HGETEXT_LEFT, bonusTitle);
      for (int i = 0; i < 4; ++i)
        if (startDisplays[i].shown)
          drawText(Fonts::Galahad28, White, kBonusCountX[i], 615, HGETEXT_LEFT, startDisplays[i].countText);
    }
  } else if (panelState == PanelCounting || panelState == PanelCountDone) {
    // The points the way's fields brought, which the rows below add to.
    drawText(Fonts::Galahad28, White, 714, kCarriedLineY, HGETEXT_LEFT, carriedTitle);
    drawText(Fonts::Galahad28, White, 840, kCarriedLineY, HGETEXT_LEFT, carriedLine);
    drawText(Fonts::Arnold18, TextColor, 700, 200, HGETEXT_LEFT, bonusTitleShort);
    drawText(Fonts::Arnold18, TextColor, 700, 390, HGETEXT_LEFT, extraTitleShort);
    // After the last way there is no next field to receive the bonuses, so the rewards row is left
    // out.
    if (panelState == PanelCountDone && storedPosition < GoalPosition) {
      drawText(Fonts::Arnold18, TextColor, 700, 595, HGETEXT_LEFT, bonusTitle);
      for (int i = 0; i < 4; ++i)
        drawText(Fonts::Galahad28, White, kBonusCountX[i], 615, HGETEXT_LEFT, startDisplays[i].countText);
    }
    // The line whose points are moving into the total is drawn in the title colour.
    const int counting =
        panelState == PanelCounting && countStep >= 0 && countStep < ResultLines && countRemaining > 0
            ? lineOfStep(countStep)
            : -1;
    auto colourOf = [counting](int line) { return line == counting ? TextColor : White; };
    // The order is that of the result lines, not of their places on screen. The way end has no
    // number of pieces, so its title stands where the others show a count.
    const char* counts[ResultLines] = {endDisplays[0].countText,
                                       endDisplays[1].countText,
                                       endDisplays[2].countText,
                                       endDisplays[3].countText,
                                       coinDisplay.countText,
                                       extraCardsDisplay.countText,
                                       endBonusTitle};
    for (int i = 0; i < ResultLines; ++i) {
      drawText(Fonts::Galahad28, colourOf(i), 714, kResultLineY[i], HGETEXT_LEFT, counts[i]);
      drawText(Fonts::Galahad28, colourOf(i), 840, kResultLineY[i], HGETEXT_LEFT, lineTexts[i]);
    }
  }
  // The field-end panel and the walk have no help line, and neither has the map while the question
  // is open.
  if ((panelState == PanelMap || panelState == PanelCounting || panelState == PanelCountDone) &&
      !awaitingAnswer)
    renderHelpLine();
  gui->Render();
}

void GameStageSolitaireMenu::followMouse() {
  const InputSnapshot in = InputSnapshot::read();
  hoverHelp_.update(*gui, in);
  // Both are cleared on each call, so a mouse that has left the window or an area leaves no old
  // help behind.
  hoveredPosition_ = -1;
  hoveredRow_ = -1;
  if (!in.mouseOver) return;
  if (panelState == PanelCounting || panelState == PanelCountDone) {
    hoveredRow_ = wayEndRowAt(in.x - theLayout.screenOrigin.x, in.y - theLayout.screenOrigin.y);
    // The rewards row is there only once counted, and not after the last way.
    if (hoveredRow_ == RowRewards && (panelState != PanelCountDone || storedPosition >= GoalPosition))
      hoveredRow_ = -1;
    return;
  }
  // The squares of the fields and of the goal; the druid stands over a field and its
  // neighbours, so the picture under the mouse does not tell.
  const float x = in.x - theLayout.screenOrigin.x, y = in.y - theLayout.screenOrigin.y;
  // The goal is included although it cannot be played, because it has a help text of its own. The
  // search stops at the first square hit, and the right and lower edges no longer belong to a
  // square.
  for (int p = 0; p <= GoalPosition && hoveredPosition_ < 0; ++p) {
    const LayoutPoint at = mapPoint(p);
    if (x >= at.x && x < at.x + FieldSquare && y >= at.y && y < at.y + FieldSquare) hoveredPosition_ = p;
  }
}

std::string GameStageSolitaireMenu::fieldHelpLine(int position) const {
  // The goal is answered first, as it belongs to no way with a name. For fields, the letters "sd"
  // give the argument types in order: the way's name as a string, then the field number counted
  // from one.
  if (position == GoalPosition) return textOr(getText("SolitaireMenuGoalHelptext"));
  if (position < 0 || position > GoalPosition) return "";
  char wayKey[32];
  std::snprintf(wayKey, sizeof wayKey, "SolitaireWayName%d", wayOf(position) + 1);
  char line[256];
  // A way's first field has the big stone: it can be chosen again whenever it is reached.
  formatChecked(
      line, sizeof line,
      getText(isWayStart(position) ? "SolitaireMenuWayStartHelptext" : "SolitaireMenuFieldHelptext"), "sd",
      textOr(getText(wayKey)), fieldOf(position) + 1);
  return line;
}

const char* GameStageSolitaireMenu::helpKeyOf(int id) const {
  return id == BackId   ? "SolitaireMenuBackHelptext"
         : id == PlayId ? "SolitaireMenuPlayFieldHelptext"
                        : nullptr;
}

void GameStageSolitaireMenu::renderHelpLine() {
  // A row of the way-end panel comes first, then a field under the mouse, and only then the
  // control that hoverHelp_ names. Outside the plain map, only the rows have help.
  if (hoveredRow_ >= 0) {
    drawHelpLineText(wayEndHelpLine(hoveredRow_).c_str());
    return;
  }
  if (panelState != PanelMap) return;
  if (hoveredPosition_ >= 0) {
    drawHelpLineText(fieldHelpLine(hoveredPosition_).c_str());
    return;
  }
  const int id = hoverHelp_.subject();
  drawHelpLineAfter(gui->GetCtrl(id), helpKeyOf(id));
}

// ---- The way-end panel's help lines ----

int GameStageSolitaireMenu::wayEndRowAt(float x, float y) {
  if (x < 700 || x >= 1000) return -1;
  // A result line's band reaches from a little above its text's top to the next line.
  for (int line = 0; line < ResultLines; ++line)
    if (y >= kResultLineY[line] - 6 && y < kResultLineY[line] + 34) return line;
  if (y >= kCarriedLineY - 6 && y < kCarriedLineY + 34) return RowCarried;
  if (y >= 530 && y < 595) return RowPoints;
  if (y >= 595 && y < 700) return RowRewards;
  return -1;
}

std::string GameStageSolitaireMenu::wayEndHelpLine(int row) const {
  // Without settings or without a level there is nothing to describe, and the caller receives an
  // empty line.
  if (row < 0 || row >= WayEndRows || theSettings == nullptr) return "";
  const xq::druvan::CampaignLevelHolder holder(endWay_, endField_);
  const xq::druvan::CampaignLevel* level = holder.level;
  if (level == nullptr) return "";
  const int32_t* parts = theSettings->chapterResultParts;
  char line[512] = {};
  char wayKey[32];
  std::snprintf(wayKey, sizeof wayKey, "SolitaireWayName%d", endWay_ + 1);
  const char* way = textOr(getText(wayKey));
  switch (row) {
    case RowDoublePieces:
    case RowSymbolPieces:
    case RowRepeatJokers:
    case RowPointsJokers:
    case RowCards: {
      // The array is indexed by the row itself, so these four rows have to keep the numbers 0 to 3
      // in this order.
      static const char* const keys[] = {
          "SolitaireMenuWayEndDoubleHelptext", "SolitaireMenuWayEndSymbolHelptext",
          "SolitaireMenuWayEndCloverHelptext", "SolitaireMenuWayEndPointsJokerHelptext"};
      const int each = row == RowCards                                    ? level->addcardsMultiplier()
                       : row == RowDoublePieces || row == RowSymbolPieces ? level->extraPieceMultiplier()
                                                                          : level->solBonusMultiplier();
      const char* key = row == RowCards ? "SolitaireMenuWayEndCardsHelptext" : keys[row];
      formatChecked(line, sizeof line, getText(key), "ddd", leftOver_[row], each, parts[row]);
      break;
    }
    case RowCoins:
      formatChecked(line, sizeof line, getText("SolitaireMenuWayEndCoinsHelptext"), "dds",
                    leftOver_[RowCoins], parts[RowCoins], way);
      break;
    case RowWayEnd:
      formatChecked(line, sizeof line, getText("SolitaireMenuWayEndBonusHelptext"), "ds", parts[RowWayEnd],
                    way);
      break;
    case RowCarried: {
      // What the fields brought is not stored separately but worked out: a total of 140 with parts
      // adding up to 60 means 80 were carried.
      int sum = 0;
      for (int i = 0; i < ResultLines; ++i) sum += parts[i];
      formatChecked(line, sizeof line, getText("SolitaireMenuWayEndCarriedHelptext"), "ds", totalPoints - sum,
                    way);
      break;
    }
    case RowPoints: {
      int sum = 0;
      for (int i = 0; i < ResultLines; ++i) sum += parts[i];
      formatChecked(line, sizeof line, getText("SolitaireMenuWayEndPointsHelptext"), "ddd", totalPoints - sum,
                    sum, totalPoints);
      break;
    }
    case RowRewards: {
      // The line names the points needed for the next tier. On the highest tier, or if the index
      // is negative, the other text is used, which needs no next threshold.
      const int tier = level->rewardTierIndex(totalPoints);
      const int tiers = static_cast<int>(level->rewardTiers.size());
      if (tier >= 0 && tier + 1 < tiers)
        formatChecked(line, sizeof line, getText("SolitaireMenuWayEndRewardsHelptext"), "dd", totalPoints,
                      level->rewardTiers[static_cast<size_t>(tier + 1)].minPoints);
      else
        formatChecked(line, sizeof line, getText("SolitaireMenuWayEndRewardsTopHelptext"), "d", totalPoints);
      break;
    }
    default:
      break;
  }
  return line;
}

// ---- The panels ----

void GameStageSolitaireMenu::showFieldEndPanel() {
  panelState = PanelFieldEnd;
  showControl(PlayId, false);
  showControl(BackId, false);
  showControl(ContinueId, true);
  // prepareFieldStart has just turned on the displays that apply to the next field. They are
  // hidden again here and return when the panel closes.
  for (int id = CoinId; id <= FirstEndDisplayId + 3; ++id) showControl(id, false);
  briefingText->visible = true;
  const int cards = theSettings->campaignStart.addcards;
  char text[TextSize] = {};
  if (cards > 0) {
    // What was counted, part by part, then the count the next field's pile gets.
    const int32_t* parts = theSettings->fieldEndCards;
    formatChecked(text, sizeof text, getText("SolitaireFieldEnd"), "ddddd", parts[0], parts[1], parts[2],
                  parts[3], cards);
  } else {
    const char* plain = getText("SolitaireFieldEndNoCards");
    std::snprintf(text, sizeof text, "%s", plain != nullptr ? plain : "");
  }
  briefingText->SetText(text);
  // The druid already stands on the new field and is set back to the one just won, so that
  // Continue can let him walk. From position 0 there is no earlier field, and the start and the
  // end are then the same.
  const LayoutPoint from = druidPoint(std::max(0, storedPosition - 1));
  walkFrom[0] = from.x;
  walkFrom[1] = from.y;
  moveControl(DruidId, from.x, from.y);
}

void GameStageSolitaireMenu::startDruidWalk() {
  // Continue may only start the walk from this panel. A second call during the walk would set the
  // druid back to its beginning.
  if (panelState != PanelFieldEnd) return;
  const LayoutPoint from = druidPoint(std::max(0, storedPosition - 1));
  const LayoutPoint to = druidPoint(std::max(0, storedPosition));
  walkFrom[0] = from.x;
  walkFrom[1] = from.y;
  walkTo[0] = to.x;
  walkTo[1] = to.y;
  walkDuration = walkTimer = WalkSeconds;
  moveControl(DruidId, from.x, from.y);
  panelState = PanelDruidWalk;
  playSound(SFX_FIGURE_SET);
}

void GameStageSolitaireMenu::updateWalk(float seconds) {
  walkTimer -= seconds;
  bool ended = false;
  // The timer is held at zero so that the fraction becomes exactly 1 and the last step lands on
  // the target instead of beyond it.
  if (walkTimer < 0.0f) {
    walkTimer = 0.0f;
    ended = true;
  }
  // With 0.25 seconds left, u is 0.75, and a walk from x 100 to x 200 stands at 175. Fractions of
  // a pixel are cut off.
  const float u = 1.0f - walkTimer;
  moveControl(DruidId, std::trunc(walkFrom[0] + (walkTo[0] - walkFrom[0]) * u),
              std::trunc(walkFrom[1] + (walkTo[1] - walkFrom[1]) * u));
  if (ended) closeResultPanel();
}

void GameStageSolitaireMenu::showWayEndPanel() {
  panelState = PanelCounting;
  // A step of -1 makes the first updateCounting load the first line without counting any of it.
  countStep = -1;
  const char* joker = storedPosition == GoalPosition                 ? "data/Gfx/wk_50.dds"
                      : storedPosition >= 9 && storedPosition <= 13  ? "data/Gfx/wk_30.dds"
                      : storedPosition >= 14 && storedPosition <= 19 ? "data/Gfx/wk_40.dds"
                                                                     : nullptr;
  if (joker != nullptr) endDisplays[3].picture->setBitmap(joker);
  showControl(PlayId, false);
  showControl(BackId, false);
  showControl(ContinueId, true);
  briefingText->visible = false;
  for (int i = 0; i < 4; ++i) {
    showControl(FirstStartDisplayId + i, false);
    showControl(FirstEndDisplayId + i, true);
  }
  // The druid's new place is already the first field after the way, so the field before it names
  // the way that has ended: from position 9 it is 8.
  const int last = std::max(0, selectedPosition - 1);
  endWay_ = wayOf(last);
  endField_ = fieldOf(last);
  const GamefieldEntry* e = entryAt(*theSettings, last);
  // Without an entry for the last field the counts must read zero, not those of a way shown
  // earlier.
  for (int& n : leftOver_) n = 0;
  if (e != nullptr) {
    leftOver_[RowDoublePieces] = e->prevdoublePieces;
    leftOver_[RowSymbolPieces] = e->prevsymbolPieces;
    leftOver_[RowRepeatJokers] = e->prevsolBonusRepeat;
    leftOver_[RowPointsJokers] = e->prevsolBonusPoints;
    leftOver_[RowCoins] = e->prevcoins;
    leftOver_[RowCards] = e->prevaddcards;
  }
  for (int i = 0; i < 4; ++i) setCount(endDisplays[i], leftOver_[i]);
  setCount(coinDisplay, leftOver_[RowCoins]);
  setCount(extraCardsDisplay, leftOver_[RowCards]);
  int sum = 0;
  for (int i = 0; i < ResultLines; ++i) {
    setLine(lineTexts[i], theSettings->chapterResultParts[i]);
    sum += theSettings->chapterResultParts[i];
  }
  const int32_t* parts = theSettings->chapterResultParts;
  if (theEngine != nullptr)
    theEngine->System_Log(
        "Way %d end: double figures %d = %d, symbol figures %d = %d, clover jokers %d = %d, "
        "points jokers %d = %d, way end = %d, coins %d = %d, cards %d = %d; points %d + %d = %d",
        endWay_, leftOver_[0], parts[0], leftOver_[1], parts[1], leftOver_[2], parts[2], leftOver_[3],
        parts[3], parts[6], leftOver_[4], parts[4], leftOver_[5], parts[5], totalPoints - sum, sum,
        totalPoints);
  moveControl(CoinId, kCoinPanelPlace.x, kCoinPanelPlace.y);
  moveControl(ExtraCardsId, kExtraCardsPanelPlace.x, kExtraCardsPanelPlace.y);
  showControl(CoinId, true);
  showControl(ExtraCardsId, true);
  // In this panel the lower row shows rewards instead of start bonuses, so its title is exchanged.
  // closeResultPanel puts the usual one back.
  copyText(bonusTitle, "SolitaireSollutionTextShort");
  // A negative total is replaced by the points prepareFieldStart has put on display. This must
  // come before setPointsText below, which overwrites shownPoints.
  if (totalPoints < 0) totalPoints = shownPoints;
  // The display begins without the way's own points, which the counting then adds line by line:
  // with a total of 140 and a sum of 60 it starts at 80.
  setLine(carriedLine, totalPoints - sum);
  setPointsText(totalPoints - sum);
  gui->Update(0.0f);
}

void GameStageSolitaireMenu::updateCounting(float seconds) {
  // The steps run from -1 for the start, through one for each result line, to ResultLines for the
  // final pause. lineOfStep turns a step into the line it counts.
  if (countStep < 0) {
    countStep = 0;
    countTimer = 0.0f;
    countRemaining = theSettings->chapterResultParts[lineOfStep(0)];
    return;
  }
  if (countStep < ResultLines) {
    // A finished line, or one with nothing to count, uses up one update and passes to the next
    // step. After the last line the step equals ResultLines and the branch below takes over.
    if (countRemaining <= 0) {
      startCountLine(countStep + 1);
      return;
    }
    countTimer += seconds;
    if (countTimer > TickSeconds) countTick();
    return;
  }
  countTimer += seconds;
  if (countTimer > RewardDelay) {
    // The numbers beside these pictures were set by prepareFieldStart on entry, so only the
    // pictures need to be turned on.
    if (storedPosition < GoalPosition)
      for (int i = 0; i < 4; ++i) showControl(FirstStartDisplayId + i, true);
    panelState = PanelCountDone;
    if (theEngine != nullptr) theEngine->System_Log("Way %d end counted: points %d", endWay_, shownPoints);
  }
}

void GameStageSolitaireMenu::startCountLine(int line) {
  // The argument is a step of the counting and not a line index. One past the end is valid and
  // loads zero, which leaves just the pause.
  countRemaining = line >= 0 && line < ResultLines ? theSettings->chapterResultParts[lineOfStep(line)] : 0;
  countStep = line;
  countTimer = 0.0f;
}

void GameStageSolitaireMenu::countTick() {
  // The free function decides how many points move at once and what remains. It needs its
  // namespace, since the method of the same name hides it.
  const CountTick tick = campaignmap::countTick(countRemaining);
  countRemaining = tick.remaining;
  // Time beyond the tick is dropped rather than carried over. At 60 frames a second a frame lasts
  // about 0.017 seconds, so each frame moves one portion.
  countTimer = 0.0f;
  playSound(SFX_COUNT_POINTS);
  // The line keeps showing its amount, so that the rows add up to what the points gained;
  // the line being counted is drawn in the title colour meanwhile.
  setPointsText(shownPoints + tick.moved);
}

void GameStageSolitaireMenu::continuePressed() {
  // While the counting runs, or the druid walks, Continue does nothing, so a result cannot be
  // skipped halfway.
  if (panelState == PanelFieldEnd) {
    startDruidWalk();
  } else if (panelState == PanelCountDone) {
    if (storedPosition < GoalPosition) {
      closeResultPanel();
    } else {
      finishCampaign();
    }
  }
}

void GameStageSolitaireMenu::finishCampaign() {
  // The total must be greater than the last ranked value; an equal one goes straight to the table
  // without asking for a name.
  if (totalPoints > theSettings->campaignHighscores[HighscoreRanks - 1].value) {
    theStageManager->changeStage(Stage::CampagneHighscoreName);
    auto* entry = dynamic_cast<GameStageCampagneHighscoreName*>(
        theStageManager->getStage(Stage::CampagneHighscoreName));
    // The stage is fetched and given the total only after the change to it, and a stage of another
    // type is left alone.
    if (entry != nullptr) entry->setPoints(totalPoints);
  } else {
    theStageManager->changeStage(Stage::CampagneHighscore);
    auto* table =
        dynamic_cast<GameStageCampagneHighscore*>(theStageManager->getStage(Stage::CampagneHighscore));
    if (table != nullptr) table->show(this, -1);
  }
}

void GameStageSolitaireMenu::closeResultPanel() {
  panelState = PanelMap;
  // The way-end panel moved these two pictures into its column, so they go back to their places on
  // the map.
  moveControl(CoinId, kCoinPlace.x, kCoinPlace.y);
  moveControl(ExtraCardsId, kExtraCardsPlace.x, kExtraCardsPlace.y);
  for (int id = CoinId; id <= FirstEndDisplayId + 3; ++id) showControl(id, false);
  briefingText->visible = true;
  showControl(ContinueId, false);
  showControl(PlayId, storedPosition < GoalPosition);
  showControl(BackId, true);
  copyText(extraTitle, "SolitaireExtraText");
  copyText(bonusTitle, "SolitaireBonusText");
  // This has to follow the loop that hides the displays, since it turns on those the field needs.
  // The pending flag is cleared by now, so the points shown become the field's own again.
  prepareFieldStart(selectedPosition);
  gui->Update(0.0f);
}
