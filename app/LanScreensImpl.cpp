#include "app/LanScreensImpl.h"

#include <cstring>

#include "app/GameStageManager.h"
#include "app/MessageBoxTypes.h"
#include "app/screens/game/GameStageGame.h"
#include "app/screens/lan/GameStageNetworkClientMenu.h"
#include "app/screens/lan/GameStageNetworkLobby.h"
#include "presentation/gui/GameStage.h"
#include "presentation/resources/Resources.h"

namespace {

GameStageNetworkClientMenu* clientMenu() {
  return theStageManager != nullptr
             ? dynamic_cast<GameStageNetworkClientMenu*>(theStageManager->getStage(Stage::NetworkClientMenu))
             : nullptr;
}

GameStageNetworkLobby* lobby() { return theStageManager != nullptr ? theStageManager->lobbyStage : nullptr; }

GameStageGame* game() { return theStageManager != nullptr ? theStageManager->gameStage : nullptr; }

}  // namespace

ProgramLanScreens& programLanScreens() {
  static ProgramLanScreens screens;
  return screens;
}

LanScreen ProgramLanScreens::currentScreen() const {
  if (theStageManager == nullptr || theStageManager->overlayOpen) return LanScreen::Other;
  switch (theStageManager->currentId) {
    case Stage::NetworkClientMenu:
      return LanScreen::ClientMenu;
    case Stage::NetworkLobby:
      return LanScreen::Lobby;
    case Stage::Game:
      return LanScreen::Game;
    default:
      return LanScreen::Other;
  }
}

std::string ProgramLanScreens::text(const char* key) const {
  const char* found = getText(key);
  return found != nullptr ? found : "";
}

void ProgramLanScreens::showConnectionLost(const std::string& message) {
  if (theStageManager == nullptr) return;
  GameStage* requester = theStageManager->overlayOpen ? theStageManager->getStage(theStageManager->previousId)
                                                      : theStageManager->current;
  // The box takes the place of an open overlay (a question that no longer matters).
  if (theStageManager->overlayOpen) theStageManager->closeOverlay(true);
  theStageManager->showSmallMessageBox(MessageBoxTag::ConnectionLost, requester, message.c_str(),
                                       MessageBoxType::Ok);
}

void ProgramLanScreens::enterGameScreen() {
  if (theStageManager != nullptr) theStageManager->changeStage(Stage::Game);
}

void ProgramLanScreens::addMatch(const LanMatchListing& listing) {
  if (GameStageNetworkClientMenu* menu = clientMenu()) menu->addMatch(listing);
}

void ProgramLanScreens::onConnectResult(bool ok) {
  if (GameStageNetworkClientMenu* menu = clientMenu()) menu->onConnectResult(ok);
}

void ProgramLanScreens::onLobbyPlayerConnected(int playerIndex, const std::string& name) {
  if (GameStageNetworkLobby* screen = lobby()) screen->onPlayerConnected(playerIndex, name);
}

void ProgramLanScreens::onLobbyPlayerDisconnected(int playerIndex, const std::string& name) {
  if (GameStageNetworkLobby* screen = lobby()) screen->onPlayerDisconnected(playerIndex, name);
}

void ProgramLanScreens::addLobbyChatLine(const std::string& name, const std::string& text, int senderIndex) {
  if (GameStageNetworkLobby* screen = lobby()) screen->addChatLine(name, text, senderIndex);
}

bool ProgramLanScreens::hasGameScreen() const { return game() != nullptr; }

void ProgramLanScreens::onGamePlayerDisconnected(int playerIndex) {
  if (GameStageGame* screen = game()) screen->onPlayerDisconnected(playerIndex);
}

void ProgramLanScreens::addGameChatLine(const std::string& name, int senderIndex, const std::string& text) {
  if (GameStageGame* screen = game()) screen->addChatLine(name, senderIndex, text);
}

void ProgramLanScreens::setPlayerSlot(int seat, const std::string& name, bool isHuman, bool isLocal,
                                      int aiDifficulty, int colorIndex) {
  if (GameStageGame* screen = game())
    screen->setPlayerSlot(seat, name.c_str(), isHuman, isLocal, aiDifficulty, colorIndex);
}

void ProgramLanScreens::prepareClientMatch(bool variant, int playerCount, int timeLimitSeconds) {
  GameStageGame* screen = game();
  if (screen == nullptr) return;
  screen->mode = variant ? GameMode::LanClientMoorvale : GameMode::LanClientClassic;
  screen->playerCount = playerCount;
  screen->timeLimit = static_cast<float>(timeLimitSeconds);
  screen->soloLevel = 0;
}

void ProgramLanScreens::setupClientMatch(float seed) {
  if (GameStageGame* screen = game()) screen->setupClientMatch(seed);
}

// The in-game screen's LAN flow takes over the messages below.
void ProgramLanScreens::importBonusLayout(const std::int32_t[kLanBonusLayoutEntries],
                                          const std::int32_t[kLanBonusLayoutEntries],
                                          const std::int32_t[kLanBonusLayoutEntries]) {}

void ProgramLanScreens::storeReceivedState(const std::uint8_t record[kLanStateRecordBytes]) {
  GameStageGame* screen = game();
  if (screen == nullptr) return;
  std::memcpy(screen->receivedState, record, sizeof screen->receivedState);
  screen->receivedStatePending = false;
}

void ProgramLanScreens::receiveMatchData(const LanSeatData[kLanSeats],
                                         const std::uint8_t record[kLanStateRecordBytes]) {
  GameStageGame* screen = game();
  if (screen == nullptr) return;
  std::memcpy(screen->receivedState, record, sizeof screen->receivedState);
  screen->receivedStatePending = true;
}

bool ProgramLanScreens::isLocalSeat(int seat) const {
  GameStageGame* screen = game();
  return screen != nullptr && seat >= 0 && seat < 4 && screen->players[seat].isLocal;
}

void ProgramLanScreens::setRemoteRequest(int requestKind) {
  GameStageGame* screen = game();
  if (screen == nullptr) return;
  screen->remoteRequest = requestKind;
  screen->requestClock = 0.0f;
}

void ProgramLanScreens::startBonusDiscardAnimation(int, int) {}

bool ProgramLanScreens::readMatchData(LanSeatData[kLanSeats], std::uint8_t[kLanStateRecordBytes]) {
  return false;
}

void ProgramLanScreens::onClientDecision(const MPClientDecisionEvent&) {}
