// Applying a human seat's decisions: on this machine through the human player's
// setters, on a LAN client as a message to the host; and the card-play warning.
#include "app/screens/game/GameStageGame.h"

void GameStageGame::applyPlayCard(int, xq::druvan::Player*, xq::druvan::Card*, bool) {}
void GameStageGame::applyDiscardBonusCard(xq::druvan::Card*, xq::druvan::Player*, int) {}
void GameStageGame::applyChoosePiece(int, xq::druvan::Player*) {}
void GameStageGame::applyChoosePieceOnNode(int, xq::druvan::Player*) {}
void GameStageGame::applyChooseNode(int, int, xq::druvan::Player*) {}
void GameStageGame::applyChooseOverflowPiece(int, xq::druvan::Player*) {}
void GameStageGame::applyBonusActPiece(int, xq::druvan::Player*) {}
void GameStageGame::applyColorToMove(int, xq::druvan::Player*) {}
void GameStageGame::applyCardToDraw(int, xq::druvan::Player*) {}
void GameStageGame::applySolitairePath(xq::druvan::Player*, int, bool) {}
void GameStageGame::reportTimeLimitOver() {}
bool GameStageGame::cardPlayWarning(xq::druvan::Player*, int) { return true; }
