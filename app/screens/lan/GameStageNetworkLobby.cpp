#include "app/screens/lan/GameStageNetworkLobby.h"

#include <cstdio>

#include "app/GameStageManager.h"
#include "app/MessageBoxTypes.h"
#include "app/screens/TextFormat.h"
#include "app/screens/game/MatchSetup.h"
#include "app/screens/lan/GameStageNetworkServerMenu.h"
#include "app/screens/lan/LanScreenText.h"
#include "net/events/LobbyEvents.h"
#include "net/game/NetworkGame.h"
#include "platform/engine/hgeGUI.h"
#include "presentation/gui/hgeGUIBitmapButton.h"
#include "presentation/gui/hgeGUIChatWindow.h"
#include "presentation/gui/hgeGUIEditbox.h"
#include "presentation/gui/hgeGUIMenuItem.h"
#include "presentation/gui/hgeGUIStaticBitmap.h"
#include "presentation/gui/hgeGUIStaticText.h"
#include "presentation/profile/GameSettings.h"
#include "presentation/resources/FitName.h"
#include "presentation/resources/Resources.h"

namespace {

// Control ids.
enum : int {
  MatchNameHeadingId = 1,
  PasswordHeadingId = 2,
  AddressHeadingId = 4,
  TimeLimitHeadingId = 5,
  MatchNameId = 6,
  PasswordId = 7,
  AddressId = 9,
  TimeLimitId = 10,
  ChatWindowId = 11,
  ChatBoxId = 12,
  SendId = 13,
  ChatUpId = 14,
  ChatDownId = 15,
  FirstPictureId = 16,
  FirstTypeId = 20,
  FirstNameId = 24,
  BackId = 28,
  StartId = 29,
  WaitingId = 30,
};

// The chat colours of the senders 0 to 3, and the host's connection lines: a light
// parchment that reads well on the chat window's dark field and is no sender's colour.
const uint32_t kSenderColors[4] = {0xFFFF6B6B, 0xFFFFAD3F, 0xFF8F8FFF, 0xFF79FFFD};
const uint32_t kConnectionLineColor = 0xFFF0E2B8;

const char* const kStrengthKeys[] = {"AIDifficultyEasy", "AIDifficultyNormal", "AIDifficultyHard"};

const char* textOf(const char* key) {
  const char* text = getText(key);
  return text != nullptr ? text : "";
}

std::string seatPicture(int seat, bool ready) {
  return "data/UI/sf" + std::to_string(seat + 1) + "_wegstein" + (ready ? "_glow" : "") + ".dds";
}

// A line of the chat window names a player as its chat lines do.
std::string lobbyLineName(const std::string& name) { return chatName(name, theLayout.fonts[Fonts::Arial12]); }

}  // namespace

uint32_t lobbyChatColor(int senderIndex) {
  return senderIndex >= 0 && senderIndex < 4 ? kSenderColors[senderIndex] : kConnectionLineColor;
}

LobbySeatRow lobbySeatRow(const NetworkPlayerSlot& slot, int seat, int ownSeat) {
  LobbySeatRow row;
  switch (slot.type) {
    case NetworkPlayerType::Human:
      // The player's own seat is not a network player to them, and the host's seat (the
      // first) is named as the host, as its chat lines are. A seat that waits for a
      // network player says so; once its player is named, the type is a word that ends
      // well short of the name's column, so that the two read apart.
      row.typeKey = seat == ownSeat     ? "PlayerTypeLANHuman"
                    : seat == 0         ? "ChatServerConnectionMessageSender"
                    : slot.name.empty() ? "PlayerTypeLANHumanNetwork"
                                        : "NetworkLobbySeatPlayer";
      row.name = slot.name;
      break;
    case NetworkPlayerType::Computer:
      row.typeKey = "PlayerTypeLANComputer";
      if (slot.aiLevel >= 0 && slot.aiLevel <= 2) row.name = textOf(kStrengthKeys[slot.aiLevel]);
      break;
    default:
      return row;
  }
  row.counted = true;
  row.ready = slot.ready;
  row.picture = seatPicture(seat, slot.ready);
  return row;
}

LobbyStartHold lobbyStartHold(const NetworkPlayerSlot (&slots)[4], const double (&silence)[4]) {
  LobbyStartHold hold;
  for (int s = 0; s < 4 && hold.kind == LobbyHoldKind::None; ++s) {
    const NetworkPlayerSlot& slot = slots[s];
    if (slot.type != NetworkPlayerType::Human && slot.type != NetworkPlayerType::Computer) continue;
    if (slot.ready && silence[s] > kLanSilenceNoticeSeconds) {
      hold.kind = LobbyHoldKind::Silent;
      hold.silentSeconds = static_cast<int>(silence[s]);
    } else if (slot.ready) {
      continue;
    } else {
      // A seat is named only once its client's hello is accepted.
      hold.kind = slot.name.empty() ? LobbyHoldKind::SeatOpen : LobbyHoldKind::NotReady;
    }
    hold.seat = s;
    hold.name = slot.name;
  }
  return hold;
}

std::string lobbyHoldText(const LobbyStartHold& hold) {
  char text[512];
  switch (hold.kind) {
    case LobbyHoldKind::SeatOpen:
      formatChecked(text, sizeof text, getText("NetworkLobbyNoStartSeatOpen"), "d", hold.seat + 1);
      break;
    case LobbyHoldKind::NotReady:
      formatChecked(text, sizeof text, getText("NetworkLobbyNoStartNotReady"), "s",
                    nameInText(hold.name).c_str());
      break;
    case LobbyHoldKind::Silent:
      formatChecked(text, sizeof text, getText("NetworkLobbyNoStartSilent"), "sd",
                    nameInText(hold.name).c_str(), hold.silentSeconds);
      break;
    default:
      return std::string();
  }
  return text;
}

float lobbyTimeLimitSeconds(int32_t index) { return static_cast<float>(timeLimitSeconds(index)); }

std::string lobbyTimeLimitText(const NetworkGame& game) {
  // Every roster gives the host's seat its type, and the host's own game has it from
  // the start: before that a client does not know the limit yet.
  if (game.slots[0].type == NetworkPlayerType::None) return std::string();
  // An index outside the table gives a match without a limit.
  const int32_t index = timeLimitSeconds(game.timeLimitIndex) < 0 ? -1 : game.timeLimitIndex;
  const char* text = getTimeLimitText(index);
  return text != nullptr ? text : "";
}

GameStageNetworkLobby::GameStageNetworkLobby() : GameStageMenu("data/UI/menuback.dds", {}) {
  const float step = theLayout.fadeTime;
  gui->AddCtrl(
      new hgeGUIStaticText(2, MatchNameHeadingId, 0.0f, textOf("NetworkLobbyMatchName"), 0, 130, 310));
  gui->AddCtrl(
      new hgeGUIStaticText(2, PasswordHeadingId, 0.0f, textOf("NetworkLobbyMatchPassword"), 0, 370, 310));
  gui->AddCtrl(
      new hgeGUIStaticText(2, AddressHeadingId, 0.0f, textOf("NetworkLobbyMatchIP"), 0, AddressX, 310));
  matchNameLabel = new hgeGUIStaticText(2, MatchNameId, step, matchNameText, 0, 130, 350);
  gui->AddCtrl(matchNameLabel);
  passwordLabel = new hgeGUIStaticText(2, PasswordId, step, passwordText, 0, 370, 350);
  gui->AddCtrl(passwordLabel);
  addressLabel = new hgeGUIStaticText(2, AddressId, step, addressText, 0, AddressX, 350);
  gui->AddCtrl(addressLabel);
  // The game's thinking time, beside the address: a player learns it before the match.
  gui->AddCtrl(new hgeGUIStaticText(2, TimeLimitHeadingId, 0.0f, textOf("LocalgameMenuTimeLimitLabel"), 0,
                                    TimeLimitX, 310));
  timeLimitLabel = new hgeGUIStaticText(2, TimeLimitId, step, timeLimitText, 0, TimeLimitX, 350);
  gui->AddCtrl(timeLimitLabel);
  for (int s = 0; s < 4; ++s) {
    shownPictures_[s] = seatPicture(s, false);
    seatPictures[s] = new hgeGUIStaticBitmap(FirstPictureId + s, shownPictures_[s].c_str(), 2 * step, 80,
                                             362.0f + 40.0f * s);
    gui->AddCtrl(seatPictures[s]);
  }
  for (int s = 0; s < 4; ++s) {
    seatTypes[s] = new hgeGUIStaticText(2, FirstTypeId + s, 2 * step, "", 0, SeatTypeX, 410.0f + 40.0f * s);
    gui->AddCtrl(seatTypes[s]);
  }
  for (int s = 0; s < 4; ++s) {
    seatNameLabels[s] =
        new hgeGUIStaticText(2, FirstNameId + s, 2 * step, seatNames[s], 0, SeatNameX, 410.0f + 40.0f * s);
    gui->AddCtrl(seatNameLabels[s]);
  }
  chatWindow = new hgeGUIChatWindow(3 * step, 610, 395);
  gui->AddCtrl(chatWindow);
  chatBox = new hgeGUIEditbox(ChatBoxId, nullptr, 3 * step, 624, 536, "", theLayout.fonts[Fonts::Arial12]);
  chatBox->rect.Set(624 + theLayout.screenOrigin.x, 536 + theLayout.screenOrigin.y,
                    854 + theLayout.screenOrigin.x, 576 + theLayout.screenOrigin.y);
  gui->AddCtrl(chatBox);
  sendButton =
      new hgeGUIBitmapButton(SendId, 20, 20, 3 * step, "data/Gfx/chat_enter_norm.dds",
                             "data/Gfx/chat_enter_over.dds", 900, 538, "data/Gfx/chat_enter_pressed.dds");
  gui->AddCtrl(sendButton);
  chatUpButton =
      new hgeGUIBitmapButton(ChatUpId, 17, 35, 3 * step, "data/Gfx/chat_up_norm.dds",
                             "data/Gfx/chat_up_over.dds", 900, 405, "data/Gfx/chat_up_pressed.dds");
  gui->AddCtrl(chatUpButton);
  chatDownButton =
      new hgeGUIBitmapButton(ChatDownId, 17, 35, 3 * step, "data/Gfx/chat_down_norm.dds",
                             "data/Gfx/chat_down_over.dds", 900, 495, "data/Gfx/chat_down_pressed.dds");
  gui->AddCtrl(chatDownButton);
  backItem = new hgeGUIMenuItem(0, BackId, 4 * step, "", 2, 355, 580);
  gui->AddCtrl(backItem);
  startItem = new hgeGUIMenuItem(0, StartId, 4 * step, "", 2, 675, 580);
  gui->AddCtrl(startItem);
  // A client whose player has no seat yet says so where the seats stand.
  waitingLabel = new hgeGUIStaticText(2, WaitingId, 2 * step, textOf("NetworkLobbyWaitingForSeat"), 0,
                                      SeatTypeX, 410.0f);
  waitingLabel->visible = false;
  gui->AddCtrl(waitingLabel);
}

void GameStageNetworkLobby::setup(bool server) {
  isServer = server;
  ready = false;
  for (int s = 0; s < 4; ++s) {
    seatTypes[s]->setText(textOf("PlayerTypeLANNone"));
    seatNames[s][0] = '\0';
  }
  NetworkGame* game = theNetworkGame;
  backItem->setText(textOf(server ? "NetworkLobbyBackServer" : "NetworkLobbyBackClient"));
  startItem->setText(textOf(server ? "NetworkLobbyStart" : "NetworkLobbyReady"));
  if (game != nullptr) {
    // The password is shown as stars only; the network game keeps it as typed.
    copyText(passwordText, sizeof passwordText, maskedPassword(game->getPassword()));
    if (server) {
      showMatchName(game->getServerName());
      copyText(addressText, sizeof addressText,
               hostShownAddress(game->getSettings().bindAddress, game->localAddress));
      for (int s = 0; s < game->maxPlayers && s < NetworkGame::kSlots; ++s) {
        const LobbySeatRow row = lobbySeatRow(game->slots[s], s, game->localPlayerIndex);
        seatTypes[s]->setText(row.typeKey != nullptr ? textOf(row.typeKey) : "");
        showSeatName(s, row.name);
      }
    } else {
      matchNameText[0] = '\0';
      copyText(addressText, sizeof addressText, game->serverAddress);
    }
  }
  timeLimitText[0] = '\0';
  if (game != nullptr) copyText(timeLimitText, sizeof timeLimitText, lobbyTimeLimitText(*game));
  matchNameLabel->setText(matchNameText);
  passwordLabel->setText(passwordText);
  addressLabel->setText(addressText);
  timeLimitLabel->setText(timeLimitText);
}

void GameStageNetworkLobby::showMatchName(const std::string& name) {
  fitName(matchNameText, sizeof matchNameText, name.c_str(), matchNameLabel->font, MatchNameWidth);
}

void GameStageNetworkLobby::showSeatName(int seat, const std::string& name) {
  fitName(seatNames[seat], sizeof seatNames[seat], name.c_str(), seatNameLabels[seat]->font, SeatNameWidth);
}

void GameStageNetworkLobby::enter() {
  GameStage::enter();
  refreshTimer = 0.0f;
  refreshSlots();
  gui->Enter();
  gui->SetFocus(0);
  gui->Update(0.0f);
  chatWindow->lines.clear();
  chatWindow->scrollOffset = 0;
}

bool lobbyWaitsForSeat(const NetworkGame& game, bool isServer) { return !isServer && !game.hasOwnSeat(); }

void GameStageNetworkLobby::refreshSlots() {
  refreshTimer = 0.0f;
  NetworkGame* game = theNetworkGame;
  if (game == nullptr) return;
  // A client without a seat knows nothing of the game yet: no name, no time limit, no
  // seats, and no Ready to say; the lobby says that he waits for a seat.
  waitingForSeat = lobbyWaitsForSeat(*game, isServer);
  waitingLabel->visible = waitingForSeat;
  startItem->visible = !waitingForSeat;
  startItem->enabled = !waitingForSeat;
  showMatchName(waitingForSeat ? std::string() : game->getServerName());
  matchNameLabel->setText(matchNameText);
  copyText(timeLimitText, sizeof timeLimitText, waitingForSeat ? std::string() : lobbyTimeLimitText(*game));
  timeLimitLabel->setText(timeLimitText);
  for (int s = 0; s < 4; ++s) {
    const LobbySeatRow row =
        waitingForSeat ? LobbySeatRow() : lobbySeatRow(game->slots[s], s, game->localPlayerIndex);
    seatTypes[s]->setText(row.typeKey != nullptr ? textOf(row.typeKey) : "");
    showSeatName(s, row.name);
    seatPictures[s]->visible = row.counted;
    if (!row.counted) continue;
    if (row.picture != shownPictures_[s]) {
      shownPictures_[s] = row.picture;
      seatPictures[s]->setBitmap(row.picture.c_str());
    }
  }
  if (!isServer) return;
  double silence[4];
  for (int s = 0; s < 4; ++s) silence[s] = game->secondsSinceHeard(s);
  startHold = lobbyStartHold(game->slots, silence);
  canStart = startHold.kind == LobbyHoldKind::None;
}

bool GameStageNetworkLobby::update(float seconds) {
  refreshTimer += seconds;
  if (refreshTimer > RefreshSeconds) refreshSlots();
  silenceLine_ = theNetworkGame != nullptr ? lanSilenceLine(lanSilence(*theNetworkGame)) : std::string();
  updateControls(seconds);
  return false;
}

bool GameStageNetworkLobby::onControl(int id) {
  switch (id) {
    case StartId:
      if (!isServer) {
        setReady(!ready);
        break;
      }
      // The seats as they stand at the click, not as the last rebuild saw them.
      refreshSlots();
      if (canStart) {
        leaveWith(id);
      } else if (theStageManager != nullptr) {
        const std::string why = lobbyHoldText(startHold);
        theStageManager->showSmallMessageBox(MessageBoxTag::LobbyCannotStart, this, why.c_str(),
                                             MessageBoxType::Ok);
      }
      break;
    case ChatBoxId:
    case SendId:
      // The arrow sends the line as Enter does, also while the box still edits it.
      if (chatBox->editing) chatBox->commit();
      if (chatBox->text[0] != '\0' && theNetworkGame != nullptr) theNetworkGame->sendChat(chatBox->text);
      chatBox->text[0] = '\0';
      chatBox->buffer[0] = '\0';
      // The box goes on editing, empty, so that the next line can be typed at once.
      gui->SetFocus(ChatBoxId);
      chatBox->startEditing();
      break;
    case ChatUpId:
      chatWindow->scroll(1);
      break;
    case ChatDownId:
      chatWindow->scroll(-1);
      break;
    default:
      return false;
  }
  return true;
}

bool GameStageNetworkLobby::choose(int id) {
  if (id == BackId) {
    leaveNetworkGame();
    if (theStageManager != nullptr)
      theStageManager->changeStage(isServer ? Stage::NetworkServerMenu : Stage::NetworkClientMenu);
  } else if (id == StartId) {
    startGame();
  }
  return false;
}

void GameStageNetworkLobby::leaveNetworkGame() {
  NetworkGame* game = theNetworkGame;
  if (game != nullptr) game->leave();
}

void GameStageNetworkLobby::setReady(bool value) {
  ready = value;
  startItem->setText(textOf(value ? "NetworkLobbyNotReady" : "NetworkLobbyReady"));
  NetworkGame* game = theNetworkGame;
  if (game == nullptr) return;
  // The seat shows ready only once the host's roster says so: a Ready sent into an
  // outage is not accepted before the host has it.
  game->sendToServer(new MPLobbyReadyEvent(value));
}

void GameStageNetworkLobby::startGame() {
  NetworkGame* game = theNetworkGame;
  if (game == nullptr || theStageManager == nullptr || theStageManager->gameStage == nullptr) return;
  MatchSetup setup;
  for (int i = 0; i < game->maxPlayers && i < NetworkGame::kSlots; ++i) {
    const NetworkPlayerSlot& slot = game->slots[i];
    if (slot.type == NetworkPlayerType::Human) {
      setup.addSeat(slot.name.c_str(), true, i == 0, 0, i);
    } else if (slot.type == NetworkPlayerType::Computer) {
      setup.addSeat(textOf("PlayerNameComputer"), false, true, slot.aiLevel, i);
    }
  }
  setup.mode = game->variant ? GameMode::LanHostMoorvale : GameMode::LanHostClassic;
  setup.timeLimit = lobbyTimeLimitSeconds(game->timeLimitIndex);
  setup.playerCount = game->maxPlayers;
  game->startHostedMatch();
  enterMatch(setup);
}

void GameStageNetworkLobby::addConnectionLine(const std::string& text) {
  if (text.empty()) return;
  const std::string sender = tableText("ChatServerConnectionMessageSender");
  chatWindow->addLine(kConnectionLineColor, sender.c_str(), text.c_str());
}

namespace {

// A connection line of the string table, with the seat numbered from 1 and the name as
// the chat shows it; empty when the text is missing or takes other arguments.
std::string connectionLineOf(const char* key, int playerIndex, const std::string& name) {
  char line[256];
  formatChecked(line, sizeof line, getText(key), "ds", playerIndex + 1, lobbyLineName(name).c_str());
  return line;
}

}  // namespace

std::string lobbyConnectionLine(int playerIndex, const std::string& name) {
  return connectionLineOf("NetworkLobbyPlayerJoined", playerIndex, name);
}

void GameStageNetworkLobby::onPlayerConnected(const int& playerIndex, const std::string& name) {
  addConnectionLine(lobbyConnectionLine(playerIndex, name));
}

std::string lobbyDepartureLine(int playerIndex, const std::string& name, LanDeparture how) {
  return connectionLineOf(how == LanDeparture::Left ? "NetworkLobbyPlayerLeft" : "NetworkLobbyPlayerLost",
                          playerIndex, name);
}

void GameStageNetworkLobby::onPlayerDisconnected(const int& playerIndex, const std::string& name,
                                                 LanDeparture how) {
  addConnectionLine(lobbyDepartureLine(playerIndex, name, how));
}

void GameStageNetworkLobby::addChatLine(const std::string& name, const std::string& text,
                                        const int& senderIndex) {
  chatWindow->addLine(lobbyChatColor(senderIndex), name.c_str(), text.c_str());
}

void GameStageNetworkLobby::notify(int tag, int, const char*) {
  if (tag != MessageBoxTag::ConnectionLost) return;
  leaveNetworkGame();
  if (theStageManager != nullptr) theStageManager->changeStage(Stage::NetworkgameMenu);
}

void GameStageNetworkLobby::renderHelpLine() {
  if (silenceLine_.empty()) {
    GameStageMenu::renderHelpLine();
    return;
  }
  drawHelpLineText(silenceLine_.c_str());
}

const char* GameStageNetworkLobby::helpKeyOf(int id) const {
  if (id == BackId) return isServer ? "NetworkLobbyBackServerHelptext" : "NetworkLobbyBackClientHelptext";
  if (id != StartId) return nullptr;
  if (isServer) return canStart ? "NetworkLobbyStartHelptext" : "NetworkLobbyNoStartHelptext";
  if (waitingForSeat) return nullptr;
  return ready ? "NetworkLobbyReadyHelptext" : "NetworkLobbyNotReadyHelptext";
}
