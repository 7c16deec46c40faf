// The campaign display: the druid's messages with their pictures and the wish-stone
// notice of a completed set of symbols.
#include "app/screens/game/GameStageGame.h"

void GameStageGame::updateDruidMessage() {}
void GameStageGame::renderDruidMessage() {}
void GameStageGame::showWishstoneNotice() {}
