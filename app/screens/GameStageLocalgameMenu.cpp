/*
 * Edits the line-up of a local game directly in the profile and turns it into a match. Type and
 * strength clicks go through setSeatType and setSeatDifficulty, which store the value in the row
 * of the current mode and then update the controls; the two counts that decide whether Play may
 * start are recomputed from the profile. Typed names stay in their boxes until Back or Play has
 * finished fading out. Both buttons therefore work in two steps: chosenId_ is set on the click,
 * and the action follows when the GUI reports -1.
 */
#include "app/screens/GameStageLocalgameMenu.h"

#include <cstdio>

#include "app/GameStageManager.h"
#include "app/MessageBoxTypes.h"
#include "app/screens/GameStageMenu.h"
#include "app/screens/InputSnapshot.h"
#include "app/screens/Selector.h"
#include "app/screens/game/GameStageGame.h"
#include "app/screens/game/MatchSetup.h"
#include "platform/engine/hgeFont.h"
#include "platform/engine/hgeGUI.h"
#include "presentation/gui/hgeGUIEditbox.h"
#include "presentation/gui/hgeGUIMenuItem.h"
#include "presentation/gui/hgeGUIStaticBitmap.h"
#include "presentation/gui/hgeGUIStaticText.h"
#include "presentation/layout/LayoutData.h"
#include "presentation/profile/GameSettings.h"
#include "presentation/resources/Resources.h"

namespace {

// Each kind of control takes four ids in a row, one per seat: 2 to 5, 6 to 9, 10 to 13 and 14 to
// 17. Subtracting the base gives the seat back, so id 12 is the strength of row 12 - 10 = 2. More
// rows would need the bases moved apart.
constexpr int PictureId = 2;  // + row
constexpr int TypeId = 6;
constexpr int DifficultyId = 10;
constexpr int NameId = 14;
constexpr int BackId = 18;
constexpr int PlayId = 19;
constexpr int TimeLimitLabelId = 20;
constexpr int TimeLimitId = 21;
// The heading that names the game being set up.
constexpr int TitleId = 22;

constexpr float RowStep = 42.0f;
constexpr int SmallStyle = 2;  // the Galahad28 pair
constexpr int BigStyle = 0;    // the Galahad42 pair
constexpr int AlignLeft = 0;
constexpr int AlignCentre = 2;
constexpr uint32_t NameColour = 0xFFD7E884u;

// The heading by the mode: classic, Moorvale.
const char* const TitleKeys[2] = {"LocalgameMenuTitleClassic", "LocalgameMenuTitleMoorvale"};
// Indexed by the stored SeatType value, so the order must match Human 0, Computer 1, None 2.
const char* const TypeKeys[3] = {"PlayerTypeHuman", "PlayerTypeComputer", "PlayerTypeNone"};
// Indexed by the stored strength, 0 to 3.
const char* const DifficultyKeys[4] = {"AIDifficultyEasy", "AIDifficultyNormal", "AIDifficultyHard",
                                       "AIDifficultyVeryHard"};

// Switches both flags together, so a hidden control does not go on taking clicks where another one
// is shown.
void show(hgeGUIObject* control, bool shown) {
  if (control == nullptr) return;
  control->visible = shown;
  control->enabled = shown;
}

}  // namespace

int nextSeatType(int type) {
  switch (type) {
    case SeatType::Human:
      return SeatType::Computer;
    case SeatType::Computer:
      return SeatType::None;
    case SeatType::None:
      return SeatType::Human;
    default:
      return type;
  }
}

int nextSeatDifficulty(int difficulty) {
  switch (difficulty) {
    case 0:
      return 1;
    case 1:
      return 2;
    // Hard goes straight back to Easy, so clicking never reaches 3; a stored 3 is shown until the
    // first click turns it into 0.
    case 2:
    case 3:
      return 0;
    default:
      return difficulty;
  }
}

const char* localgameStartRefusal(int activeCount, int humanCount) {
  // With one computer seat both tests would refuse; the missing second player is reported first.
  if (activeCount < 2) return "LocalgameMenuPlayNotEnoughPlayersMessage";
  if (humanCount == 0) return "LocalgameMenuPlayInactiveMessage";
  return nullptr;
}

GameStageLocalgameMenu::GameStageLocalgameMenu() {
  setBackground("data/UI/menuback.dds");
  gui = new hgeGUI();
  // The heading stands where the other menu screens under the logo have theirs.
  title = new hgeGUIStaticText(BigStyle, TitleId, 0.0f, getText(TitleKeys[0]), AlignCentre, 512.0f, 237.0f);
  gui->AddCtrl(title);
  for (int i = 0; i < Rows; ++i) {
    // Each row comes in a tenth of a second after the one above; the time limit at 0.4 and the
    // buttons at 0.6 continue the sequence.
    const float delay = 0.1f * static_cast<float>(i);
    const float dy = RowStep * static_cast<float>(i);
    char picture[64];
    // The picture files count from 1, so row 0 loads sf1_wegstein.dds.
    std::snprintf(picture, sizeof picture, "data/UI/sf%d_wegstein.dds", i + 1);
    auto* seatPicture = new hgeGUIStaticBitmap(PictureId + i, picture, delay, 165.0f, 292.0f + dy);
    seatPicture->isStatic = true;
    gui->AddCtrl(seatPicture);

    typeItems[i] = new hgeGUIMenuItem(SmallStyle, TypeId + i, delay, getText(TypeKeys[0]), AlignLeft, 260.0f,
                                      340.0f + dy);
    gui->AddCtrl(typeItems[i]);
    difficultyItems[i] = new hgeGUIMenuItem(SmallStyle, DifficultyId + i, delay, getText(DifficultyKeys[0]),
                                            AlignLeft, 460.0f, 340.0f + dy);
    gui->AddCtrl(difficultyItems[i]);

    const PlayerSetup* row = profileRow(i, false);
    // The box covers the place of the strength item, whose column starts at x 460. That works
    // because setSeatType shows one of the two at most.
    const float boxX = 453.0f;
    const float boxY = 338.0f + dy;
    nameBoxes[i] = new hgeGUIEditbox(NameId + i, "data/UI/editboxbig.dds", delay, boxX, boxY,
                                     row != nullptr ? row->name : "", theLayout.fonts[Fonts::Galahad28]);
    // Fixes the box's area at 450 by 40 whatever the length of the name in it.
    nameBoxes[i]->rect.Set(boxX, boxY, boxX + 450.0f, boxY + 40.0f);
    nameBoxes[i]->setChannelTarget(0, NameColour);
    gui->AddCtrl(nameBoxes[i]);
  }
  // The thinking time, a row of its own below the seats in their type and strength columns.
  const char* label = getText("LocalgameMenuTimeLimitLabel");
  gui->AddCtrl(new hgeGUIStaticText(SmallStyle, TimeLimitLabelId, 0.4f, label != nullptr ? label : "",
                                    AlignLeft, 260.0f, 340.0f + RowStep * Rows + 10.0f));
  // Sits one row step plus a gap of 10 below the last seat: 340 + 42 * 4 + 10 = 518.
  timeLimitItem = new hgeGUIMenuItem(SmallStyle, TimeLimitId, 0.4f, "", AlignLeft, 460.0f,
                                     340.0f + RowStep * Rows + 10.0f);
  gui->AddCtrl(timeLimitItem);
  showProfileTimeLimit(timeLimitItem);
  gui->AddCtrl(
      new hgeGUIMenuItem(BigStyle, BackId, 0.6f, getText("LocalgameMenuBack"), AlignCentre, 385.0f, 580.0f));
  gui->AddCtrl(
      new hgeGUIMenuItem(BigStyle, PlayId, 0.6f, getText("LocalgameMenuPlay"), AlignCentre, 645.0f, 580.0f));
  gui->SetNavMode(HGEGUI_UPDOWN | HGEGUI_CYCLED);
  gui->SetCursor(theLayout.menuCursor);

  // Writes the classic values back unchanged, to bring labels, visibility and counts in line with
  // the profile. The false here agrees with moorvaleMode's initial value; the setters store by
  // that field.
  for (int i = 0; i < Rows; ++i) {
    setSeatDifficulty(i, seatDifficulty(i, false));
    setSeatType(i, seatType(i, false));
  }
}

GameStageLocalgameMenu::~GameStageLocalgameMenu() { delete gui; }

PlayerSetup* GameStageLocalgameMenu::profileRow(int row, bool moorvale) const {
  // The null result is what the callers build their defaults on: without a profile a seat reads as
  // None with strength 0, and nothing is stored.
  if (theSettings == nullptr || row < 0 || row >= Rows) return nullptr;
  return moorvale ? &theSettings->moorvalePlayers[row] : &theSettings->classicPlayers[row];
}

int GameStageLocalgameMenu::seatType(int row, bool moorvale) const {
  const PlayerSetup* setup = profileRow(row, moorvale);
  return setup != nullptr ? setup->type : SeatType::None;
}

int GameStageLocalgameMenu::seatDifficulty(int row, bool moorvale) const {
  const PlayerSetup* setup = profileRow(row, moorvale);
  return setup != nullptr ? setup->difficulty : 0;
}

void GameStageLocalgameMenu::setMode(bool moorvale) {
  // Must come before the loop: the setters store into the mode held here, so with the old mode
  // still set, the values read from one line-up would overwrite the other.
  moorvaleMode = moorvale;
  title->setText(getText(TitleKeys[moorvale ? 1 : 0]));
  for (int i = 0; i < Rows; ++i) {
    const PlayerSetup* row = profileRow(i, moorvale);
    // The box holds fewer characters than a stored name may have: it shows the start.
    char* shown = nameBoxes[i]->text;
    const size_t capacity = sizeof nameBoxes[i]->text;
    const char* name = row != nullptr ? row->name : "";
    size_t n = 0;
    // Stops one short of the capacity to leave room for the terminator, and copies nothing when
    // the name is empty.
    for (; n + 1 < capacity && name[n] != '\0'; ++n) shown[n] = name[n];
    shown[n] = '\0';
    setSeatDifficulty(i, seatDifficulty(i, moorvale));
    setSeatType(i, seatType(i, moorvale));
  }
}

void GameStageLocalgameMenu::setSeatDifficulty(int row, int value) {
  if (row < 0 || row >= Rows) return;
  // Stores by the current mode, whichever line-up the value was read from.
  if (PlayerSetup* setup = profileRow(row, moorvaleMode)) setup->difficulty = value;
  showSelectorValue(difficultyItems[row], DifficultyKeys, value);
}

void GameStageLocalgameMenu::setSeatType(int row, int value) {
  if (row < 0 || row >= Rows) return;
  if (PlayerSetup* setup = profileRow(row, moorvaleMode)) setup->type = value;
  // Any other stored type has no label, so the row's controls stay as they were.
  if (value >= SeatType::Human && value <= SeatType::None) {
    showSelectorValue(typeItems[row], TypeKeys, value);
    // A computer seat shows its strength, a human seat its name box, and an empty seat neither.
    show(difficultyItems[row], value == SeatType::Computer);
    show(nameBoxes[row], value == SeatType::Human);
  }
  // Has to follow the store above, because the count reads the types back from the profile.
  recount();
}

void GameStageLocalgameMenu::setSeatName(int row, const char* text, bool moorvale) {
  // A name too long for the profile's field is cut and still terminated; null is stored as an
  // empty name.
  if (PlayerSetup* setup = profileRow(row, moorvale))
    std::snprintf(setup->name, sizeof setup->name, "%s", text != nullptr ? text : "");
}

void GameStageLocalgameMenu::recount() {
  humanCount = 0;
  activeCount = 0;
  for (int i = 0; i < Rows; ++i) {
    const int type = seatType(i, moorvaleMode);
    if (type == SeatType::Human) ++humanCount;
    // A computer seat counts here but not as human, so one human and two computers give 3 active
    // and 1 human.
    if (type != SeatType::None) ++activeCount;
  }
}

void GameStageLocalgameMenu::enter() {
  GameStage::enter();
  // Forgets the button that closed the menu last time, so that a later -1 cannot repeat its
  // action.
  chosenId_ = 0;
  hoverHelp_.reset();
  // The host set-up edits the same time limit.
  showProfileTimeLimit(timeLimitItem);
  gui->Enter();
  gui->SetFocus(0);
  gui->Update(0.0f);
}

bool GameStageLocalgameMenu::update(float seconds) {
  const int id = updateWithBack(*gui, seconds, BackId);
  hoverHelp_.update(*gui, InputSnapshot::read());
  if (id == -1) {
    if (chosenId_ == BackId) {
      // The names typed in are copied here, before the choice is kept. Only human rows are copied,
      // so a name stored for a computer or empty seat survives.
      for (int i = 0; i < Rows; ++i)
        if (seatType(i, moorvaleMode) == SeatType::Human) setSeatName(i, nameBoxes[i]->text, moorvaleMode);
      keepSetUpChoice();
      if (theStageManager != nullptr) theStageManager->changeStage(Stage::PlayMenu);
    } else if (chosenId_ == PlayId) {
      startGame();
    }
    return false;
  }
  if (id >= TypeId && id < TypeId + Rows) {
    const int row = id - TypeId;
    // Reads the type from the profile, not from the label, and setSeatType stores the next one,
    // swaps the row's controls and recounts.
    setSeatType(row, nextSeatType(seatType(row, moorvaleMode)));
    keepSetUpChoice();
  } else if (id >= DifficultyId && id < DifficultyId + Rows) {
    const int row = id - DifficultyId;
    setSeatDifficulty(row, nextSeatDifficulty(seatDifficulty(row, moorvaleMode)));
    keepSetUpChoice();
  } else if (id == TimeLimitId) {
    chooseNextTimeLimit(timeLimitItem);
  } else if (id == PlayId) {
    // The counts are current here because every type change recounts. On a refusal chosenId_ stays
    // unset and the controls remain, so the line-up can be corrected.
    if (const char* refusal = localgameStartRefusal(activeCount, humanCount)) {
      if (theStageManager != nullptr)
        theStageManager->showSmallMessageBox(MessageBoxTag::LocalgameCannotStart, this, getText(refusal),
                                             MessageBoxType::Ok);
    } else {
      // Only noted here; startGame runs from the -1 branch once the fade-out has ended.
      chosenId_ = PlayId;
      gui->Leave();
    }
  } else if (id == BackId) {
    chosenId_ = BackId;
    gui->Leave();
  }
  return false;
}

void GameStageLocalgameMenu::startGame() {
  // Checked before anything is written, so without an in-game screen the names are not stored
  // either.
  if (theStageManager == nullptr || theStageManager->gameStage == nullptr) return;
  MatchSetup setup;
  for (int r = 0; r < Rows; ++r) {
    // Empty rows are skipped, so seats close up while r still tells the row: human, none, none,
    // computer gives two seats from rows 0 and 3.
    const int type = seatType(r, moorvaleMode);
    const int difficulty = seatDifficulty(r, moorvaleMode);
    if (type == SeatType::Human) {
      setSeatName(r, nameBoxes[r]->text, moorvaleMode);
      setup.addSeat(nameBoxes[r]->text, true, true, difficulty, r);
    } else if (type == SeatType::Computer) {
      setup.addSeat(getText("PlayerNameComputer"), false, true, difficulty, r);
    }
  }
  setup.mode = moorvaleMode ? GameMode::LocalMoorvale : GameMode::LocalClassic;
  // Read after the loop, when the seats in use have been added.
  setup.playerCount = setup.seatCount;
  // The profile's limit is one lower than the index: a stored 2 asks for index 3, and a stored -1
  // for index 0, which is also used without a profile. An index outside 0 to 6 sets -1 instead of
  // being looked up.
  const int index = theSettings != nullptr ? theSettings->timeLimit + 1 : 0;
  setup.timeLimit = index >= 0 && index <= 6 ? getTimeLimitSeconds(index) : -1.0f;
  enterMatch(setup);
}

void GameStageLocalgameMenu::render() {
  GameStage::render();
  renderHelpLine();
  gui->Render();
}

void GameStageLocalgameMenu::renderHelpLine() {
  // Takes the control from the hover tracking rather than the GUI's focus, which may rest on a
  // name box being edited.
  const int focus = hoverHelp_.subject();
  drawHelpLineAfter(gui->GetCtrl(focus), helpKeyOf(focus));
}

const char* GameStageLocalgameMenu::helpKeyOf(int focus) const {
  const char* key = nullptr;
  if (focus >= TypeId && focus < TypeId + Rows) {
    key = "LocalgameMenuPlayerTypeHelptext";
  } else if (focus >= DifficultyId && focus < DifficultyId + Rows) {
    key = "LocalgameMenuDifficultyHelptext";
  } else if (focus >= NameId && focus < NameId + Rows) {
    key = "LocalgameMenuPlayernameHelptext";
  } else if (focus == TimeLimitId || focus == TimeLimitLabelId) {
    key = "LocalgameMenuTimeLimitHelptext";
  } else if (focus == BackId) {
    key = "LocalgameMenuBackHelptext";
  } else if (focus == PlayId) {
    // Tests in the same order as localgameStartRefusal, so the help line names the same obstacle
    // that a click on Play would report.
    key = activeCount < 2   ? "LocalgameMenuPlayNotEnoughPlayersHelptext"
          : humanCount == 0 ? "LocalgameMenuPlayInactiveHelptext"
                            : "LocalgameMenuPlayHelptext";
  }
  return key;
}

void GameStageLocalgameMenu::leave() { GameStage::leave(); }
