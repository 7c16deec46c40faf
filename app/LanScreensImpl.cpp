/*
 * Carries the network game's events to the screens and answers its questions about them. The
 * target screen is looked up afresh through theStageManager on each call and no pointer to it is
 * kept, so a call for a screen that does not exist is dropped or answered with false or Other. A
 * client's match depends on order: prepareClientMatch sets the mode that setupClientMatch,
 * importBonusLayout and receiveMatchData test before they pass anything on.
 */
#include "app/LanScreensImpl.h"

#include <algorithm>
#include <cmath>

#include "app/GameStageManager.h"
#include "app/MessageBoxTypes.h"
#include "app/StageIds.h"
#include "app/screens/game/GameStageGame.h"
#include "app/screens/game/MatchSetup.h"
#include "app/screens/lan/GameStageNetworkClientMenu.h"
#include "app/screens/lan/GameStageNetworkLobby.h"
#include "logic/rules/Player.h"
#include "presentation/DruvanMatch.h"
#include "presentation/board/BoardView.h"
#include "presentation/board/PlayerStatusPaintPiece.h"
#include "presentation/resources/Resources.h"

GameStageGame* LanScreensImpl::game() {
  return theStageManager != nullptr ? theStageManager->gameStage : nullptr;
}

namespace {

LanScreen lanScreenOf(StageId id) {
  switch (id) {
    case Stage::Game:
      return LanScreen::Game;
    case Stage::NetworkLobby:
      return LanScreen::Lobby;
    case Stage::NetworkClientMenu:
      return LanScreen::ClientMenu;
    // The boxes and other overlays have stage ids as well and end up here, which is why
    // screenUnderOverlays has to pass the id below them.
    default:
      return LanScreen::Other;
  }
}

GameStageNetworkClientMenu* clientMenu() {
  // No manager, no registered screen and a screen of another type all give null, so the callers
  // need just one test.
  return theStageManager != nullptr
             ? dynamic_cast<GameStageNetworkClientMenu*>(theStageManager->getStage(Stage::NetworkClientMenu))
             : nullptr;
}

GameStageNetworkLobby* lobby() { return theStageManager != nullptr ? theStageManager->lobbyStage : nullptr; }

}  // namespace

LanScreen LanScreensImpl::currentScreen() const {
  // An open overlay hides the screen below from this answer: a box over the lobby gives Other here
  // but Lobby from screenUnderOverlays.
  if (theStageManager == nullptr || theStageManager->overlayOpen) return LanScreen::Other;
  return lanScreenOf(theStageManager->currentId);
}

LanScreen LanScreensImpl::screenUnderOverlays() const {
  if (theStageManager == nullptr) return LanScreen::Other;
  // previousId names the screen below only while an overlay is open; at other times it is a screen
  // already left, so the flag has to choose. With box 26 over Game 31 the answer is Game.
  return lanScreenOf(theStageManager->overlayOpen ? theStageManager->previousId : theStageManager->currentId);
}

std::string LanScreensImpl::text(const char* key) const {
  const char* found = getText(key);
  // A std::string must not be built from a null pointer, so a key without a text becomes an empty
  // string.
  return found != nullptr ? found : "";
}

void LanScreensImpl::showConnectionLost(const std::string& message) {
  if (theStageManager == nullptr) return;
  // A client's match whose end is still to play shows it first.
  if (GameStageGame* g = game();
      g != nullptr && screenUnderOverlays() == LanScreen::Game && g->holdHostGone(message))
    return;
  // The box reports to its requester, which must be the screen that remains when the box closes.
  // With an overlay open that is the one below, as the new box takes the overlay's place as
  // current.
  GameStage* requester = theStageManager->overlayOpen ? theStageManager->getStage(theStageManager->previousId)
                                                      : theStageManager->current;
  if (requester == nullptr) return;
  theStageManager->showSmallMessageBox(MessageBoxTag::ConnectionLost, requester, message.c_str(),
                                       MessageBoxType::Ok);
}

void LanScreensImpl::showGameFull(const std::string& message) {
  // The refusal reaches the lobby that the connect opened: the player goes back to the
  // games list, where a game listed as full shows the same box, and finds what he typed
  // there as he left it.
  GameStageNetworkClientMenu* menu = clientMenu();
  // The way back to the games list is taken only from the lobby itself with nothing on top; in any
  // other situation the same message appears in the connection-lost box.
  if (theStageManager == nullptr || menu == nullptr || theStageManager->overlayOpen ||
      theStageManager->currentId != Stage::NetworkLobby) {
    showConnectionLost(message);
    return;
  }
  theStageManager->changeStage(Stage::NetworkClientMenu);
  // Asked for after changeStage, when the lobby's leave and the menu's enter have both run.
  menu->showGameFullWhenShown();
}

void LanScreensImpl::enterGameScreen() {
  if (theStageManager != nullptr) theStageManager->changeStage(Stage::Game);
}

void LanScreensImpl::addMatch(const LanMatchListing& listing) {
  if (GameStageNetworkClientMenu* menu = clientMenu()) menu->addMatch(listing);
}

// Whether or not the games list is shown: it knows whether its connecting box is open.
void LanScreensImpl::onConnectResult(bool ok) {
  if (GameStageNetworkClientMenu* menu = clientMenu()) menu->onConnectResult(ok);
}

void LanScreensImpl::onLobbyPlayerConnected(int playerIndex, const std::string& name) {
  if (GameStageNetworkLobby* screen = lobby()) screen->onPlayerConnected(playerIndex, name);
}

void LanScreensImpl::onLobbyPlayerDisconnected(int playerIndex, const std::string& name, LanDeparture how) {
  if (GameStageNetworkLobby* screen = lobby()) screen->onPlayerDisconnected(playerIndex, name, how);
}

void LanScreensImpl::addLobbyChatLine(const std::string& name, const std::string& text, int senderIndex) {
  if (GameStageNetworkLobby* screen = lobby()) screen->addChatLine(name, text, senderIndex);
}

void LanScreensImpl::onGamePlayerDisconnected(int playerIndex) {
  if (GameStageGame* g = game(); g != nullptr && playerIndex >= 0 && playerIndex < kLanSeats)
    g->onPlayerDisconnected(playerIndex);
}

// The departure is noted only while the match is on screen, but a box open over it does not
// matter, since the test looks below overlays.
void LanScreensImpl::onPlayerDeparted(int playerIndex, const std::string& name, LanDeparture how) {
  if (GameStageGame* g = game(); g != nullptr && screenUnderOverlays() == LanScreen::Game)
    g->notePlayerDeparture(playerIndex, name, how);
}

void LanScreensImpl::addGameChatLine(const std::string& name, int senderIndex, const std::string& text) {
  // A line has a sender's colour only for the seats of a LAN game.
  if (GameStageGame* g = game(); g != nullptr && senderIndex >= 0 && senderIndex < kLanSeats)
    g->addChatLine(name, senderIndex, text);
}

void LanScreensImpl::setPlayerSlot(int seat, const std::string& name, bool isHuman, bool isLocal,
                                   int aiDifficulty, int colorIndex) {
  if (GameStageGame* g = game())
    g->setPlayerSlot(seat, name.c_str(), isHuman, isLocal, aiDifficulty, colorIndex);
}

void LanScreensImpl::prepareClientMatch(bool variant, int playerCount, int timeLimitSeconds) {
  GameStageGame* g = game();
  if (g == nullptr) return;
  // The seats came one by one through setPlayerSlot; this set-up keeps them.
  MatchSetup setup;
  // importBonusLayout goes by this choice: in a classic client match a received layout is dropped.
  setup.mode = variant ? GameMode::LanClientMoorvale : GameMode::LanClientClassic;
  setup.playerCount = playerCount;
  // A limit of 90 becomes 90.0f, while 0 and negative numbers both become -1.0f.
  setup.timeLimit = timeLimitSeconds > 0 ? static_cast<float>(timeLimitSeconds) : -1.0f;
  applyMatchSetup(*g, setup);
}

// The finite test is needed beside the range test because NaN compares false with both bounds and
// would pass. 0.0 is accepted and 1.0 refused. The mode must already be a LAN client's, as
// prepareClientMatch sets it.
void LanScreensImpl::setupClientMatch(float seed) {
  GameStageGame* g = game();
  // A seed outside [0, 1) cannot have come from a host's generator.
  if (g == nullptr || !isLanClientMode(g->mode) || !std::isfinite(seed) || seed < 0.0f || seed >= 1.0f)
    return;
  g->setupClientMatch(seed);
}

void LanScreensImpl::importBonusLayout(const std::int32_t kinds[kLanBonusLayoutEntries],
                                       const std::int32_t rows[kLanBonusLayoutEntries],
                                       const std::int32_t columns[kLanBonusLayoutEntries]) {
  GameStageGame* g = game();
  // A layout for another mode is dropped without a log line; the line below is written only when
  // the game screen itself refuses one.
  if (g == nullptr || g->mode != GameMode::LanClientMoorvale) return;
  if (!g->importBonusLayout(kinds, rows, columns) && theEngine != nullptr)
    theEngine->System_Log("%s", "LAN: bonus layout refused");
}

void LanScreensImpl::storeReceivedState(const std::uint8_t record[kLanStateRecordBytes]) {
  if (GameStageGame* g = game()) g->clientRequest().storeReceivedState(record);
}

void LanScreensImpl::receiveMatchData(const LanSeatData seats[kLanSeats],
                                      const std::uint8_t record[kLanStateRecordBytes]) {
  GameStageGame* g = game();
  // The mode test keeps received data out of a match that this program does not play as a LAN
  // client.
  if (g != nullptr && isLanClientMode(g->mode)) g->receiveMatchData(seats, record);
}

bool LanScreensImpl::isLocalSeat(int seat) const {
  GameStageGame* g = game();
  // The range is tested before players is indexed; a seat outside it counts as not local.
  return g != nullptr && seat >= 0 && seat < kLanSeats && g->players[seat].isLocal;
}

void LanScreensImpl::setRemoteRequest(int requestKind) {
  if (GameStageGame* g = game()) g->setRemoteRequest(requestKind);
}

void LanScreensImpl::startBonusDiscardAnimation(int playerIndex, int colour) {
  GameStageGame* g = game();
  if (g == nullptr || g->boardView == nullptr || playerIndex < 0 || playerIndex >= kLanSeats) return;
  // A missing panel skips only the animation; the note about the card further down is still made.
  if (PlayerStatusPaintPiece* panel = g->boardView->findPlayerStatus(playerIndex))
    panel->startBonusDiscardAnimation(colour);
  // The card still tops its row here (the state that takes it comes next); the player
  // who put it away needs no word of it.
  const PlayerSlot& slot = g->players[playerIndex];
  // Without a match there is no seat to read the card from, and the call ends with the animation
  // alone.
  xq::druvan::Player* seat = g->match != nullptr ? g->match->players[playerIndex] : nullptr;
  // Both flags are needed to skip the note: a local computer seat has isHuman false and is still
  // noted. The colour is tested here because it indexes rows next.
  if (seat == nullptr || (slot.isHuman && slot.isLocal) || colour < 0 || colour >= xq::druvan::MaxColors)
    return;
  const xq::druvan::Card* top = seat->rows[colour].top();
  // An empty row has no top card, so nothing is noted. The value is read now because the next
  // state removes the card.
  if (top != nullptr) g->noteRowCardPutAway(playerIndex, colour, top->value);
}

bool LanScreensImpl::readMatchData(LanSeatData seats[kLanSeats], std::uint8_t record[kLanStateRecordBytes]) {
  GameStageGame* g = game();
  // Without a game screen the && stops before the read and both arrays stay untouched, so the
  // caller may use them only after true.
  return g != nullptr && g->readMatchData(seats, record);
}

void LanScreensImpl::onClientDecision(const MPClientDecisionEvent& decision) {
  if (GameStageGame* g = game()) g->onClientDecision(decision);
}
