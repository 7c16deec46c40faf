/*
 * Lays out the screen where a player sets up a LAN game, and turns its controls into a hosted
 * game. The constructor fills the controls from theSettings; clicks come to onControl, which
 * writes seat types and strengths straight back to theSettings, while the board choice stays in
 * variantMode. On each update a default match name follows the host's name. Start goes through
 * choose, which moves on to the lobby only after startHosting has opened the game and filled its
 * seats.
 */
#include "app/screens/lan/GameStageNetworkServerMenu.h"

#include <string>

#include "app/GameStageManager.h"
#include "app/MessageBoxTypes.h"
#include "app/screens/Selector.h"
#include "app/screens/lan/GameStageNetworkLobby.h"
#include "app/screens/lan/LanScreenText.h"
#include "net/game/NetworkGame.h"
#include "platform/engine/hgeGUI.h"
#include "presentation/gui/hgeGUIEditbox.h"
#include "presentation/gui/hgeGUIMenuItem.h"
#include "presentation/gui/hgeGUIStaticBitmap.h"
#include "presentation/gui/hgeGUIStaticText.h"
#include "presentation/profile/GameSettings.h"
#include "presentation/resources/Resources.h"

namespace {

// Control ids.
enum : int {
  ServerNameLabelId = 1,
  MatchNameBoxId = 2,
  PasswordLabelId = 3,
  PasswordBoxId = 4,
  TimeLimitItemId = 6,
  TimeLimitLabelId = 7,
  AddressLabelId = 8,
  ModeItemId = 9,
  ModeLabelId = 10,
  // Three ids begin runs of neighbours: the markers take 11 to 14, the type items 17 and 18, the
  // strength items 19 and 20. A new id must stay out of these ranges.
  FirstMarkerId = 11,
  HostTypeId = 15,
  ClientTypeId = 16,
  FirstTypeItemId = 17,
  FirstDifficultyItemId = 19,
  HostNameBoxId = 23,
  BackId = 24,
  StartId = 25,
};

// Indexed by the stored difficulty, 0 to 3, so the order must not change. Clicks cycle through the
// first three; the fourth shows when the profile already holds 3.
const char* const kDifficultyKeys[] = {"AIDifficultyEasy", "AIDifficultyNormal", "AIDifficultyHard",
                                       "AIDifficultyVeryHard"};

// A key without a text gives an empty string instead of a null pointer.
const char* textOf(const char* key) {
  const char* text = getText(key);
  return text != nullptr ? text : "";
}

// An edit box over the given rectangle of the design.
hgeGUIEditbox* makeEditbox(int id, const char* picture, float delay, float x1, float y1, float x2, float y2,
                           const char* text) {
  auto* box = new hgeGUIEditbox(id, picture, delay, x1, y1, text, theLayout.fonts[Fonts::Galahad28]);
  // The constructor takes the design position, but rect is set with the screen origin added: with
  // an origin x of 100, a box from 453 to 663 gets a rect from 553 to 763.
  box->rect.Set(x1 + theLayout.screenOrigin.x, y1 + theLayout.screenOrigin.y, x2 + theLayout.screenOrigin.x,
                y2 + theLayout.screenOrigin.y);
  return box;
}

}  // namespace

int32_t nextLanSlotType(int32_t type) {
  switch (type) {
    case 0:
      return 1;
    case 1:
      return 2;
    default:
      return 0;
  }
}

int32_t nextLanSlotDifficulty(int32_t difficulty) {
  // Gives 0, 1, 2 and then 0 again. A stored 3 fails the range test and comes back unchanged,
  // which onControl takes as nothing to do.
  return difficulty >= 0 && difficulty <= 2 ? (difficulty + 1) % 3 : difficulty;
}

// Seats are filled without gaps, so a seat number is not a row number: types {2, 1} give count 3
// with rowOfSeat[2] = 1, and {0, 1} give count 4 with rows 0 and 1 on seats 2 and 3.
LanSeatPlan planLanSeats(const int32_t (&types)[2]) {
  LanSeatPlan plan;
  int n = 2;
  for (int row = 0; row < 2; ++row) {
    // Any value but 0 and 1 counts as closed, so an unknown stored type adds no seat.
    if (types[row] != 0 && types[row] != 1) continue;
    plan.rowOfSeat[n] = row;
    ++n;
  }
  plan.count = n;
  return plan;
}

GameStageNetworkServerMenu::GameStageNetworkServerMenu() : GameStageMenu("data/UI/menuback.dds", {}) {
  // A name box that edits keeps the focus while the player looks at the other controls.
  helpFollowsMouse = true;
  const float step = theLayout.fadeTime;
  // The classic board's first player is the right source here because variantMode starts as false.
  // Without settings the name is empty.
  const char* firstName = theSettings != nullptr ? theSettings->classicPlayers[0].name : "";

  gui->AddCtrl(new hgeGUIStaticText(2, ModeLabelId, 0.0f, textOf("NetworkServerMenuModeLabel"), 2, 268, 305));
  modeItem = new hgeGUIMenuItem(2, ModeItemId, 0.0f, textOf("NetworkServerMenuModeClassic"), 2, 268, 340);
  gui->AddCtrl(modeItem);
  gui->AddCtrl(
      new hgeGUIStaticText(2, ServerNameLabelId, 0.0f, textOf("NetworkServerMenuServername"), 0, 461, 305));
  gui->AddCtrl(
      new hgeGUIStaticText(2, PasswordLabelId, 0.0f, textOf("NetworkServerMenuPassword"), 0, 691, 305));
  // addressText is still empty at this point; enter fills it each time the screen opens.
  addressLabel = new hgeGUIStaticText(2, AddressLabelId, step, addressText, 0, 790, 660);
  gui->AddCtrl(addressLabel);

  // Must be the name the default match name is built from. hostNameBox starts with the same text,
  // so update sees a change only once the player alters it.
  followedHostName_ = firstName;
  const std::string matchName = defaultLanMatchName(firstName);
  matchNameBox =
      makeEditbox(MatchNameBoxId, "data/UI/editboxsmall.dds", step, 453, 340, 663, 380, matchName.c_str());
  gui->AddCtrl(matchNameBox);
  passwordBox = makeEditbox(PasswordBoxId, "data/UI/editboxsmall.dds", step, 683, 340, 893, 380, "");
  // What the host types as the password is not shown in the clear.
  passwordBox->masked = true;
  gui->AddCtrl(passwordBox);

  // The pictures sf1 to sf4 stand at y 372, 407, 442 and 477, the same 35 unit pitch as the seat
  // rows at 420, 455, 490 and 525.
  for (int k = 0; k < 4; ++k) {
    const std::string picture = "data/UI/sf" + std::to_string(k + 1) + "_wegstein.dds";
    gui->AddCtrl(
        new hgeGUIStaticBitmap(FirstMarkerId + k, picture.c_str(), (k + 2) * step, 165, 372.0f + 35.0f * k));
  }
  gui->AddCtrl(new hgeGUIStaticText(2, HostTypeId, 2 * step, textOf("PlayerTypeLANHuman"), 0, 260, 420));
  hostNameBox =
      makeEditbox(HostNameBoxId, "data/UI/editboxmedium.dds", 2 * step, 453, 418, 793, 458, firstName);
  gui->AddCtrl(hostNameBox);
  gui->AddCtrl(
      new hgeGUIStaticText(2, ClientTypeId, 3 * step, textOf("PlayerTypeLANHumanNetwork"), 0, 260, 455));
  for (int row = 0; row < 2; ++row) {
    const float y = 490.0f + 35.0f * row;
    // The text stays empty until the setter calls at the end of the constructor. Row 0 gets id 17
    // and row 1 id 18, which onControl turns back into the row.
    typeItems[row] = new hgeGUIMenuItem(2, FirstTypeItemId + row, (4 + row) * step, "", 0, 260, y);
    gui->AddCtrl(typeItems[row]);
  }
  for (int row = 0; row < 2; ++row) {
    const float y = 490.0f + 35.0f * row;
    difficultyItems[row] =
        new hgeGUIMenuItem(2, FirstDifficultyItemId + row, (4 + row) * step, "", 0, 460, y);
    gui->AddCtrl(difficultyItems[row]);
  }
  // The thinking time of the game, in the column under the password: the seat rows end
  // before it.
  gui->AddCtrl(new hgeGUIStaticText(2, TimeLimitLabelId, 4 * step, textOf("LocalgameMenuTimeLimitLabel"), 0,
                                    691, 490));
  timeLimitItem = new hgeGUIMenuItem(2, TimeLimitItemId, 5 * step, "", 0, 691, 525);
  gui->AddCtrl(timeLimitItem);
  showProfileTimeLimit(timeLimitItem);
  gui->AddCtrl(new hgeGUIMenuItem(0, BackId, 6 * step, textOf("NetworkServerMenuBack"), 2, 385, 580));
  backControl = BackId;
  gui->AddCtrl(new hgeGUIMenuItem(0, StartId, 6 * step, textOf("NetworkServerMenuStart"), 2, 645, 580));

  // Has to come after the items exist, since both setters reach into them. They also write to the
  // settings, but here that only stores the value just read.
  if (theSettings != nullptr) {
    for (int row = 0; row < 2; ++row) {
      setLanSlotDifficulty(row, theSettings->lanSlots[row].difficulty);
      setLanSlotType(row, theSettings->lanSlots[row].type);
    }
  }
}

// Stores the type before showing it. An unknown type is stored too but leaves the row's look
// alone, and the next click turns it into 0.
void GameStageNetworkServerMenu::setLanSlotType(int row, int type) {
  if (row < 0 || row > 1 || theSettings == nullptr) return;
  theSettings->lanSlots[row].type = type;
  const char* key = nullptr;
  bool strength = false;
  switch (type) {
    case 0:
      key = "PlayerTypeLANHumanNetwork";
      break;
    case 1:
      key = "PlayerTypeLANComputer";
      strength = true;
      break;
    case 2:
      key = "PlayerTypeLANNone";
      break;
    default:
      return;
  }
  typeItems[row]->setText(textOf(key));
  // Only a computer has a strength, so for other types the item is hidden and also disabled. The
  // stored difficulty is kept and applies again when the row returns to a computer.
  difficultyItems[row]->visible = strength;
  difficultyItems[row]->enabled = strength;
}

void GameStageNetworkServerMenu::setLanSlotDifficulty(int row, int difficulty) {
  if (row < 0 || row > 1 || theSettings == nullptr) return;
  theSettings->lanSlots[row].difficulty = difficulty;
  // The range test keeps the index inside kDifficultyKeys; for any other value the item keeps its
  // text.
  if (difficulty >= 0 && difficulty <= 3) difficultyItems[row]->setText(textOf(kDifficultyKeys[difficulty]));
}

std::string defaultLanMatchName(const std::string& hostName) {
  // The temporary string from tableText lives until the whole expression ends, so its pointer is
  // still valid inside formatWithText.
  return formatWithText("MultiplayerDefaultGameName",
                        hostName.empty() ? tableText("PlayerNameHuman").c_str() : hostName.c_str());
}

std::string followingMatchName(const std::string& matchName, const std::string& before,
                               const std::string& after) {
  // Recognises a default name by building it again from the old host name. If the format were
  // "Game of %s", "Game of Bert" would become "Game of Anna", while "Friday" would stay. A typed
  // name that equals the default is treated as one.
  return matchName == defaultLanMatchName(before) ? defaultLanMatchName(after) : matchName;
}

std::string hostShownAddress(const std::string& bindAddress, const std::string& localAddress) {
  return bindAddress.empty() || bindAddress == "0.0.0.0" ? localAddress : bindAddress;
}

void GameStageNetworkServerMenu::enter() {
  const std::string shown =
      theNetworkGame != nullptr
          ? hostShownAddress(theNetworkGame->getSettings().bindAddress, theNetworkGame->localAddress)
          : std::string();
  copyText(addressText, sizeof addressText, shown);
  addressLabel->setText(addressText);
  // The local set-up edits the same time limit.
  showProfileTimeLimit(timeLimitItem);
  // Comes last, so the address and the time limit are up to date before the base class opens the
  // screen.
  GameStageMenu::enter();
}

bool GameStageNetworkServerMenu::update(float seconds) {
  // Runs first, so a host's name taken over in this frame is compared below in the same frame.
  updateControls(seconds);
  // A changed host's name (taken over from its box) renames a game that still has the
  // default name of the one before, before the game is opened with it.
  if (followedHostName_ != hostNameBox->text) {
    // A match name that is being edited is not overwritten. followingMatchName returns a new
    // string, so the copy never reads from the buffer it writes to.
    if (!matchNameBox->editing)
      copyText(matchNameBox->text, sizeof matchNameBox->text,
               followingMatchName(matchNameBox->text, followedHostName_, hostNameBox->text));
    // Moves on even when the match name was left alone, so each change of the host's name is
    // handled once.
    followedHostName_ = hostNameBox->text;
  }
  return false;
}

// Returns true for the ids dealt with here and false for the rest, among them Start and Back,
// whose work is in choose.
bool GameStageNetworkServerMenu::onControl(int id) {
  switch (id) {
    case MatchNameBoxId:
    case PasswordBoxId:
    case HostNameBoxId:
      // The boxes hold their own text, which update and startHosting read when they need it.
      break;
    case FirstTypeItemId:
    case FirstTypeItemId + 1: {
      const int row = id - FirstTypeItemId;
      setLanSlotType(row, nextLanSlotType(theSettings->lanSlots[row].type));
      keepSetUpChoice();
      break;
    }
    case FirstDifficultyItemId:
    case FirstDifficultyItemId + 1: {
      const int row = id - FirstDifficultyItemId;
      const int32_t current = theSettings->lanSlots[row].difficulty;
      // A difficulty that the click does not change, such as 3, is neither shown nor kept again.
      if (nextLanSlotDifficulty(current) != current) {
        setLanSlotDifficulty(row, nextLanSlotDifficulty(current));
        keepSetUpChoice();
      }
      break;
    }
    case TimeLimitItemId:
      chooseNextTimeLimit(timeLimitItem);
      break;
    case ModeItemId:
      // Held in this object only; startHosting reads it for the host's player row and for the
      // game's variant.
      variantMode = !variantMode;
      modeItem->setText(
          textOf(variantMode ? "NetworkServerMenuModeMoorvale" : "NetworkServerMenuModeClassic"));
      break;
    default:
      return false;
  }
  return true;
}

// Returns false on every path. Start needs a network game and a successful startHosting; otherwise
// the screen stays open.
bool GameStageNetworkServerMenu::choose(int id) {
  if (theStageManager == nullptr) return false;
  if (id == BackId) {
    theStageManager->changeStage(Stage::NetworkgameMenu);
  } else if (id == StartId && theNetworkGame != nullptr && startHosting(*theNetworkGame)) {
    // The lobby is set up before the stage changes, so it is prepared by the time it is entered.
    if (theStageManager->lobbyStage != nullptr) theStageManager->lobbyStage->setup(true);
    theStageManager->changeStage(Stage::NetworkLobby);
  }
  return false;
}

// Hands over names, password and time limit before hostGame, and fills the seats only after it
// succeeds. On failure this method returns before it touches the slots, maxPlayers or variant. It
// uses theStageManager unchecked, relying on the test in choose.
bool GameStageNetworkServerMenu::startHosting(NetworkGame& game) {
  // The host's name goes into the first player row of the chosen board.
  PlayerSetup& first = variantMode ? theSettings->moorvalePlayers[0] : theSettings->classicPlayers[0];
  copyText(first.name, sizeof first.name, hostNameBox->text);
  // Saved before the attempt to host, so the name is kept even if the game cannot be opened.
  theSettings->saveOptions();

  game.setServerName(matchNameBox->text);
  game.setPassword(passwordBox->text);
  game.timeLimitIndex = theSettings->timeLimit;
  // Only the name played under falls back to the table's text; the name stored above stays empty.
  const std::string name = hostNameBox->text[0] != '\0' ? hostNameBox->text : tableText("PlayerNameHuman");
  game.setPlayerName(name);
  if (!game.hostGame(name)) {
    // Nobody could reach a lobby that cannot listen: say why and stay here.
    theStageManager->showSmallMessageBox(MessageBoxTag::HostFailed, this, getText(game.hostFailedKey()),
                                         MessageBoxType::Ok);
    return false;
  }
  // Seats 0 and 1 belong to the host and the first client. They are set here because the plan
  // covers only the seats from 2 on.
  for (int s = 0; s < 2; ++s) {
    game.slots[s].type = NetworkPlayerType::Human;
    game.slots[s].aiLevel = 0;
  }
  const int32_t types[2] = {theSettings->lanSlots[0].type, theSettings->lanSlots[1].type};
  const LanSeatPlan plan = planLanSeats(types);
  // With row 0 closed and row 1 a computer, the loop runs once and seat 2 takes its strength from
  // row 1.
  for (int seat = 2; seat < plan.count; ++seat) {
    const LanSlotSetup& row = theSettings->lanSlots[plan.rowOfSeat[seat]];
    if (row.type == 1) {
      game.addComputerPlayer(seat, row.difficulty, tableText("PlayerNameComputer"));
    } else {
      // Type and level are both written, so a computer left in this seat by an earlier game does
      // not remain.
      game.slots[seat].type = NetworkPlayerType::Human;
      game.slots[seat].aiLevel = 0;
    }
  }
  // Between 2, with both rows closed, and 4, with neither closed.
  game.maxPlayers = plan.count;
  game.variant = variantMode;
  return true;
}

void GameStageNetworkServerMenu::notify(int tag, int, const char*) {
  // The box about a game that could not be opened: the controls come back.
  if (tag == MessageBoxTag::HostFailed) {
    gui->Enter();
    // No control has id 0, so this clears the focus. The zero-second update then refreshes the
    // controls without letting time pass.
    gui->SetFocus(0);
    gui->Update(0.0f);
  }
}

const char* GameStageNetworkServerMenu::helpKeyOf(int id) const {
  switch (id) {
    // The first two seats are fixed: the host's own and the first client's.
    case HostTypeId:
      return "NetworkServerMenuHostSeatHelptext";
    case ClientTypeId:
      return "NetworkServerMenuClientSeatHelptext";
    case FirstTypeItemId:
    case FirstTypeItemId + 1:
      return "NetworkServerMenuPlayerTypeHelptext";
    case FirstDifficultyItemId:
    case FirstDifficultyItemId + 1:
      return "NetworkServerMenuDifficultyHelptext";
    case HostNameBoxId:
      return "NetworkServerMenuPlayernameHelptext";
    case MatchNameBoxId:
      return "NetworkServerMenuServernameHelptext";
    case PasswordBoxId:
      return "NetworkServerMenuPasswordHelptext";
    case StartId:
      return "NetworkServerMenuStartHelptext";
    case BackId:
      return "NetworkServerMenuBackHelptext";
    case ModeItemId:
      return "NetworkServerMenuModeHelp";
    case TimeLimitItemId:
    // The label shares the help of its item; labels and markers not listed here have none and get
    // null.
    case TimeLimitLabelId:
      return "LocalgameMenuTimeLimitHelptext";
    default:
      return nullptr;
  }
}
