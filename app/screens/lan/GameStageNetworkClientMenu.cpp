/*
 * Lets the player find a LAN game or type an address, and joins it. Answers to the search come in
 * through addMatch, which fills the list and a parallel record of which rows need a password.
 * Start commits the typed texts and resolves them with the chosen row to one target; connect then
 * opens the connecting box and starts the join, by way of the password box when one is needed.
 * onConnectResult ends the attempt in the lobby or in a failure box, and notify handles the
 * buttons of the boxes.
 */
#include "app/screens/lan/GameStageNetworkClientMenu.h"

#include "app/GameStageManager.h"
#include "app/MessageBoxTypes.h"
#include "app/screens/lan/GameStageNetworkLobby.h"
#include "app/screens/lan/LanScreenText.h"
#include "net/game/LanScreens.h"
#include "net/game/NetworkGame.h"
#include "platform/engine/hgeGUI.h"
#include "presentation/gui/hgeGUIBitmapButton.h"
#include "presentation/gui/hgeGUIEditbox.h"
#include "presentation/gui/hgeGUIMenuItem.h"
#include "presentation/gui/hgeGUIServerList.h"
#include "presentation/gui/hgeGUIStaticText.h"
#include "presentation/profile/GameSettings.h"
#include "presentation/resources/Resources.h"

namespace {

// Control ids.
enum : int {
  MatchListLabelId = 1,
  NameHeadingId = 2,
  AddressHeadingId = 3,
  PlayersHeadingId = 4,
  PasswordHeadingId = 5,
  ModeHeadingId = 7,
  PlayerNameLabelId = 8,
  NameBoxId = 9,
  AddressLabelId = 10,
  AddressBoxId = 11,
  MatchListId = 12,
  ScrollUpId = 13,
  ScrollDownId = 14,
  BackId = 15,
  StartId = 16,
};

const char kQuery[] = "game=DRUVANMARK";

// A missing text becomes an empty one, so the controls are never given null.
const char* textOf(const char* key) {
  const char* text = getText(key);
  return text != nullptr ? text : "";
}

hgeGUIEditbox* makeEditbox(int id, float delay, float x1, float y1, float x2, float y2, const char* text) {
  auto* box = new hgeGUIEditbox(id, "data/UI/editboxmedium.dds", delay, x1, y1, text,
                                theLayout.fonts[Fonts::Galahad28]);
  // The corners are layout coordinates and have to be shifted by the screen's origin: with an
  // origin of (100, 0), the name box's 115 to 455 becomes 215 to 555.
  box->rect.Set(x1 + theLayout.screenOrigin.x, y1 + theLayout.screenOrigin.y, x2 + theLayout.screenOrigin.x,
                y2 + theLayout.screenOrigin.y);
  return box;
}

void show(hgeGUIObject* control, bool on) {
  control->visible = on;
  control->enabled = on;
}

}  // namespace

// A typed address wins over the chosen row. Nothing is known about the game behind it, so a
// password is asked for in any case and the game is not reported as full. Without an address the
// row decides, and with no valid row either the target comes back as not found.
LanJoinTarget resolveLanJoinTarget(const std::string& typedAddress, int selectedRow, int rowCount,
                                   const std::string& rowAddress, bool rowNeedsPassword, int rowPlayers,
                                   int rowMaxPlayers) {
  LanJoinTarget target;
  if (!typedAddress.empty()) {
    target.found = true;
    target.address = typedAddress;
    target.passwordNeeded = true;
    return target;
  }
  if (selectedRow < 0 || selectedRow >= rowCount) return target;
  target.found = true;
  target.address = rowAddress;
  target.passwordNeeded = rowNeedsPassword;
  // A row with 4 of 4 players is full, one with 3 of 4 is not.
  target.full = rowPlayers >= rowMaxPlayers;
  return target;
}

GameStageNetworkClientMenu::GameStageNetworkClientMenu() : GameStageMenu("data/UI/menuback.dds", {}) {
  // A name box that edits keeps the focus while the player looks at the other controls.
  helpFollowsMouse = true;
  // The delays are multiples of the fade time, so the controls come in groups from top to bottom:
  // headings, list, labels, boxes and at last the two menu items.
  const float step = theLayout.fadeTime;
  gui->AddCtrl(
      new hgeGUIStaticText(2, MatchListLabelId, 0.0f, textOf("NetworkClientMenuMatchList"), 0, 123, 305));
  gui->AddCtrl(
      new hgeGUIStaticText(2, ModeHeadingId, step, textOf("NetworkClientMenuMatchGameMode"), 0, 121, 345));
  gui->AddCtrl(
      new hgeGUIStaticText(2, NameHeadingId, step, textOf("NetworkClientMenuMatchName"), 0, 283, 345));
  gui->AddCtrl(
      new hgeGUIStaticText(2, AddressHeadingId, step, textOf("NetworkClientMenuMatchIP"), 0, 463, 345));
  gui->AddCtrl(
      new hgeGUIStaticText(2, PlayersHeadingId, step, textOf("NetworkClientMenuMatchPlayer"), 0, 658, 345));
  gui->AddCtrl(new hgeGUIStaticText(2, PasswordHeadingId, step, textOf("NetworkClientMenuMatchPassword"), 0,
                                    768, 345));
  matchList = new hgeGUIServerList(810, 105, 2 * step, 115, 375);
  gui->AddCtrl(matchList);
  scrollUp = new hgeGUIBitmapButton(ScrollUpId, 17, 35, 2 * step, "data/Gfx/chat_up_norm.dds",
                                    "data/Gfx/chat_up_over.dds", 892, 385, "data/Gfx/chat_up_pressed.dds");
  gui->AddCtrl(scrollUp);
  scrollDown =
      new hgeGUIBitmapButton(ScrollDownId, 17, 35, 2 * step, "data/Gfx/chat_down_norm.dds",
                             "data/Gfx/chat_down_over.dds", 892, 440, "data/Gfx/chat_down_pressed.dds");
  gui->AddCtrl(scrollDown);
  gui->AddCtrl(new hgeGUIStaticText(2, PlayerNameLabelId, 3 * step, textOf("NetworkClientMenuPlayerName"), 0,
                                    123, 492));
  nameBox = makeEditbox(NameBoxId, 4 * step, 115, 525, 455, 565,
                        theSettings != nullptr ? theSettings->classicPlayers[0].name : "");
  gui->AddCtrl(nameBox);
  gui->AddCtrl(new hgeGUIStaticText(2, AddressLabelId, 3 * step, textOf("NetworkClientMenuIP"), 0, 593, 492));
  addressBox = makeEditbox(AddressBoxId, 4 * step, 585, 525, 925, 565, "");
  gui->AddCtrl(addressBox);
  gui->AddCtrl(new hgeGUIMenuItem(0, BackId, 5 * step, textOf("NetworkClientMenuBack"), 2, 385, 580));
  backControl = BackId;
  gui->AddCtrl(new hgeGUIMenuItem(0, StartId, 5 * step, textOf("NetworkClientMenuStart"), 2, 645, 580));
}

void GameStageNetworkClientMenu::enter() {
  GameStage::enter();
  refreshTimer = 0.0f;
  // The search starts before the controls enter, so the rows of an earlier visit are already gone
  // when the list appears.
  refreshMatchList();
  gui->Enter();
  gui->SetFocus(0);
  gui->Update(0.0f);
}

// Empties the list and searches again. The address of the chosen row is remembered first, because
// row numbers mean nothing once the games answer in a new order; addMatch chooses the row again
// when that address returns. With no row chosen the remembered address is dropped.
void GameStageNetworkClientMenu::refreshMatchList() {
  refreshTimer = 0.0f;
  const bool valid = matchList->selected >= 0 && matchList->selected < matchList->count;
  rememberedAddress.clear();
  if (valid) {
    const ServerListItem* item = matchList->items;
    for (int i = 0; item != nullptr && i < matchList->selected; ++i) item = item->next;
    if (item != nullptr) rememberedAddress = item->address;
  }
  matchList->clear();
  // Only a game that answers again is chosen again.
  matchList->selected = -1;
  matchList->firstVisible = 0;
  rowNeedsPassword.clear();
  // Without a network game no search is tried, and that does not count as a failed one.
  searchFailed = theNetworkGame != nullptr && !theNetworkGame->refreshLanGames(kQuery);
  updateScrollButtons();
}

void GameStageNetworkClientMenu::updateScrollButtons() {
  // Only whole rows count. With 10 rows and 3 visible, the down button shows up to a first row of
  // 6 and goes at 7, where the last row is in view.
  const int visible =
      static_cast<int>((matchList->rect.y2 - matchList->rect.y1) / hgeGUIServerList::RowHeight);
  show(scrollUp, matchList->firstVisible > 0);
  show(scrollDown, matchList->firstVisible < matchList->count - visible);
}

void GameStageNetworkClientMenu::addMatch(const LanMatchListing& listing) {
  const std::string players =
      formatWithNumbers("NetworkClientMenuMatchPlayerDisplay", listing.playerCount, listing.maxPlayers);
  const char* password =
      textOf(listing.passwordProtected ? "NetworkClientMenuPasswordYes" : "NetworkClientMenuPasswordNo");
  const char* timeLimit = getTimeLimitText(listing.timeLimitIndex);
  const int row =
      matchList->addItem(listing.variant ? 1 : 0, listing.serverName.c_str(), listing.address.c_str(),
                         players.c_str(), password, timeLimit, listing.playerCount, listing.maxPlayers);
  // A full list takes no more rows.
  if (row < 0) return;
  // The record is kept in step with the list by row number; it grows here and is emptied with the
  // list at each refresh.
  if (static_cast<int>(rowNeedsPassword.size()) <= row) rowNeedsPassword.resize(row + 1, false);
  rowNeedsPassword[row] = listing.passwordProtected;
  if (!rememberedAddress.empty() && listing.address == rememberedAddress) matchList->selected = row;
  updateScrollButtons();
}

// Gathers the typed address and the data of the chosen row for resolveLanJoinTarget. If the walk
// along the linked items finds no item, the row is passed as -1, so that only a typed address can
// still give a target.
LanJoinTarget GameStageNetworkClientMenu::resolveTarget() const {
  const int selected = matchList->selected;
  const ServerListItem* item = nullptr;
  if (selected >= 0 && selected < matchList->count) {
    item = matchList->items;
    for (int i = 0; item != nullptr && i < selected; ++i) item = item->next;
  }
  const bool needs =
      selected >= 0 && selected < static_cast<int>(rowNeedsPassword.size()) && rowNeedsPassword[selected];
  return resolveLanJoinTarget(addressBox->text, item != nullptr ? selected : -1, matchList->count,
                              item != nullptr ? item->address : "", needs,
                              item != nullptr ? item->players : 0, item != nullptr ? item->maxPlayers : 0);
}

void GameStageNetworkClientMenu::takeTypedTexts() {
  // Start can be chosen while a box is still being edited: what is typed there counts,
  // Enter or not.
  if (nameBox->editing) nameBox->commit();
  if (addressBox->editing) addressBox->commit();
}

bool GameStageNetworkClientMenu::connect(const char* password) {
  takeTypedTexts();
  // The target is worked out anew, since a password box may have stood between Start and this
  // call. The checks for a missing target and a full game are therefore made here as well.
  const LanJoinTarget target = resolveTarget();
  if (!target.found || theNetworkGame == nullptr || theStageManager == nullptr) return false;
  if (target.full) {
    showGameFull();
    return false;
  }
  // The typed name is kept as the host's is: in the first classic row, where the box
  // takes it from at the next start.
  if (theSettings != nullptr) {
    copyText(theSettings->classicPlayers[0].name, sizeof theSettings->classicPlayers[0].name, nameBox->text);
    theSettings->saveOptions();
  }
  // An empty name is saved as it is, but the network game gets the default player name in its
  // place.
  theNetworkGame->setPlayerName(nameBox->text[0] != '\0' ? nameBox->text : tableText("PlayerNameHuman"));
  theNetworkGame->setPassword(password != nullptr ? password : "");
  theNetworkGame->timeLimitIndex = -1;
  // The box is opened before the join starts, because onConnectResult looks for an open box over
  // this screen to tell whether the result is still awaited.
  theStageManager->showSmallMessageBox(MessageBoxTag::Connecting, this, getText("ConnectingMessage"),
                                       MessageBoxType::Cancel);
  return theNetworkGame->joinGame(target.address.c_str());
}

void GameStageNetworkClientMenu::showGameFull() {
  theStageManager->showSmallMessageBox(MessageBoxTag::GameFull, this, getText("GameFullMessage"),
                                       MessageBoxType::Cancel);
}

bool GameStageNetworkClientMenu::update(float seconds) {
  if (gameFullDue) {
    bool shown = true;
    // The notice waits until every control reports that it is done; until then the flag stays set
    // and the screen runs on as usual.
    for (hgeGUIObject* control : gui->GetCtrls()) shown = shown && control->IsDone();
    if (shown && theStageManager != nullptr) {
      gameFullDue = false;
      showGameFull();
      return false;
    }
  }
  refreshTimer += seconds;
  if (refreshTimer > RefreshSeconds) refreshMatchList();
  // The refresh sets the timer back itself, so a refresh by key also starts a full new interval.
  if (theEngine != nullptr && theEngine->Input_GetKey() == HGEK_F5) refreshMatchList();
  updateControls(seconds);
  return false;
}

void GameStageNetworkClientMenu::renderHelpLine() {
  // Without a search the list stays empty whatever is focused, so the way round it is
  // shown in place of every control's own help, from when the list has faded in.
  if (searchFailed) {
    drawHelpLineAfter(matchList, "NetworkClientMenuSearchFailedHelptext");
    return;
  }
  GameStageMenu::renderHelpLine();
}

// Handles the controls that act without leaving the screen and returns true for them. Back is not
// among them: it gets false here and is dealt with in choose.
bool GameStageNetworkClientMenu::onControl(int id) {
  switch (id) {
    case NameBoxId:
    case AddressBoxId:
      break;
    case StartId: {
      // The texts are committed first, because an address still being edited must already count
      // against the chosen row.
      takeTypedTexts();
      const LanJoinTarget target = resolveTarget();
      if (theStageManager == nullptr) break;
      if (!target.found) {
        // Nothing to join yet: the player is told what Join needs.
        theStageManager->showSmallMessageBox(MessageBoxTag::NoGameChosen, this,
                                             getText("NoGameChosenMessage"), MessageBoxType::Ok);
      } else if (target.full) {
        showGameFull();
      } else if (target.passwordNeeded) {
        // The join goes on in notify, which passes the entered password to connect.
        theStageManager->showMessageBox(this, getText("MessageBoxTitlePassword"));
      } else {
        connect(nullptr);
      }
      break;
    }
    case MatchListId:
      updateScrollButtons();
      break;
    case ScrollUpId:
      matchList->scrollTo(matchList->firstVisible - 1);
      updateScrollButtons();
      break;
    case ScrollDownId:
      matchList->scrollTo(matchList->firstVisible + 1);
      updateScrollButtons();
      break;
    default:
      return false;
  }
  return true;
}

bool GameStageNetworkClientMenu::choose(int id) {
  if (id == BackId && theStageManager != nullptr) theStageManager->changeStage(Stage::NetworkgameMenu);
  return false;
}

// Continuing from the password box starts the join, and its other button does nothing. A button of
// the connecting or failure box stops the client if there is one, which is how a running attempt
// is cancelled.
void GameStageNetworkClientMenu::notify(int tag, int button, const char* text) {
  if (tag == MessageBoxTag::Password) {
    if (button == MessageBoxButton::ContinueRight) connect(text != nullptr ? text : "");
    return;
  }
  if (tag == MessageBoxTag::Connecting || tag == MessageBoxTag::ConnectFailed) {
    if (theNetworkGame != nullptr && theNetworkGame->getClient() != nullptr) theNetworkGame->stopClient();
  }
}

void GameStageNetworkClientMenu::onConnectResult(bool ok) {
  if (theStageManager == nullptr) return;
  // The result belongs to the connecting box over this screen. Found anywhere else it
  // closes nothing and opens nothing; a connection that nobody waits for is dropped.
  const bool boxOverThis =
      theStageManager->overlayOpen && theStageManager->previousId == Stage::NetworkClientMenu;
  const bool shown = !theStageManager->overlayOpen && theStageManager->currentId == Stage::NetworkClientMenu;
  // If the player has moved on to another screen, a successful connection is stopped and a failed
  // one is passed over in silence.
  if (!boxOverThis && !shown) {
    if (ok && theNetworkGame != nullptr) theNetworkGame->stopClient();
    return;
  }
  // The connecting box has to go first, as either the lobby or the failure box takes its place.
  if (boxOverThis) theStageManager->closeOverlay(false);
  if (ok) {
    if (theNetworkGame != nullptr) theNetworkGame->enterClientLobby();
    // The lobby is set up before the change, so that it is ready when it is entered.
    if (theStageManager->lobbyStage != nullptr) theStageManager->lobbyStage->setup(false);
    theStageManager->changeStage(Stage::NetworkLobby);
    return;
  }
  theStageManager->showSmallMessageBox(MessageBoxTag::ConnectFailed, this, getText("ConnectFailedMessage"),
                                       MessageBoxType::Ok);
}

// Headings, labels and scroll buttons have no help of their own and give null. While the search
// has failed, renderHelpLine shows its own text and these keys are not reached from there.
const char* GameStageNetworkClientMenu::helpKeyOf(int id) const {
  switch (id) {
    case NameBoxId:
      return "NetworkClientMenuPlayerNameHelptext";
    case AddressBoxId:
      return "NetworkClientMenuIPHelptext";
    case MatchListId:
      return "NetworkClientMenuMatchListHelptext";
    case BackId:
      return "NetworkClientMenuBackHelptext";
    case StartId:
      return "NetworkClientMenuStartHelptext";
    default:
      return nullptr;
  }
}
