// The in-game chat of a LAN match: its pictures, log, input line and sending.
#include "app/screens/game/GameStageGame.h"

void GameStageGame::loadChatTextures() {}
void GameStageGame::renderChat() {}
void GameStageGame::handleChatInput() {}
void GameStageGame::sendChatLine() {}
void GameStageGame::addChatLine(const std::string&, const int&, const std::string&) {}
