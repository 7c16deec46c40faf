// The LAN match flow: the host's and the client's frame drivers, the requests sent to
// and answered by the clients, and the match state sent to them.
#include "app/screens/game/GameStageGame.h"

bool GameStageGame::updateHost(float dt) {
  if (match == nullptr) return false;
  return handleMenuAndHotkeys(dt);
}

bool GameStageGame::updateClient(float dt) {
  if (match == nullptr) return false;
  return handleMenuAndHotkeys(dt);
}

bool GameStageGame::requestRemoteInput(int) { return false; }
void GameStageGame::startHostMatch() {}
xq::druvan::Player* GameStageGame::takePendingRemoteRequest(int, int, int) { return nullptr; }
void GameStageGame::finishRemoteDecision(int, float) {}
void GameStageGame::broadcastMatchData() {}
void GameStageGame::setupClientMatch(float) {}
void GameStageGame::dispatchClientInput(float) {}
int GameStageGame::firstLocalPlayer() const { return -1; }
void GameStageGame::markDisconnectedPlayers() {}
void GameStageGame::queueBonusDiscardAnimation(int, int) {}
void GameStageGame::sendDiscardBonusChoice(bool) {}
void GameStageGame::leaveNetworkGame() {}
