// Board input of a human seat decided on this machine: the hit test and the mouse
// handlers of every request. Until they are built a local human's request waits.
#include "app/screens/game/GameStageGame.h"

int GameStageGame::hitTest(int, int) { return -1; }
void GameStageGame::inputPlayCard(xq::druvan::Player*, int) {}
void GameStageGame::inputDiscardBonusCard(xq::druvan::Player*, int) {}
void GameStageGame::inputCardToDraw(xq::druvan::Player*, int) {}
void GameStageGame::inputChoosePiece(xq::druvan::Player*, int) {}
void GameStageGame::inputChoosePieceOnNode(xq::druvan::Player*, int) {}
void GameStageGame::inputChooseColor(xq::druvan::Player*, int) {}
void GameStageGame::inputSolitairePath(xq::druvan::Player*, int) {}
void GameStageGame::inputBonusActPiece(xq::druvan::Player*, int) {}
void GameStageGame::inputBonusActPieceVariant(xq::druvan::Player*, int) {}
void GameStageGame::inputChooseOverflowPiece(xq::druvan::Player*, int) {}
void GameStageGame::inputChooseNode(xq::druvan::Player*, int) {}
