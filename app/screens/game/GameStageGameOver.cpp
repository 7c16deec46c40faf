// The end of a match: the sequence that starts once the last move has been shown
// (endState 1), its picture, and the outcome tests it uses.
#include "app/screens/game/GameStageGame.h"
#include "logic/rules/CampaignLevel.h"
#include "logic/rules/Player.h"
#include "logic/rules/Records.h"
#include "platform/engine/hgeSprite.h"
#include "presentation/DruvanMatch.h"
#include "presentation/layout/LayoutData.h"

// The sequence itself is not run yet: the match stays handed over (endState 1).
bool GameStageGame::updateGameOver(float) { return false; }

void GameStageGame::renderEndPicture() {
  if (endState == 0 || endSprite == nullptr) return;
  endSprite->Render(theLayout.screenOrigin.x + 512.0f, theLayout.screenOrigin.y + 384.0f);
}

bool GameStageGame::isSolitaireLevelComplete() const {
  if (match == nullptr || match->mode != xq::druvan::MatchModeSolitaire) return false;
  const xq::druvan::Player* seat = match->players[0];
  if (seat == nullptr) return false;
  // One piece per path, each on the path's last step.
  for (int i = 0; i < xq::druvan::ClassicColors; ++i) {
    const xq::druvan::Piece* piece = seat->pieces[i];
    if (piece == nullptr || piece->step == nullptr || piece->step->position != xq::druvan::PathLastStep) return false;
  }
  return true;
}

bool GameStageGame::isCampaignTargetReached() const {
  if (match == nullptr || match->mode != xq::druvan::MatchModeCampaign) return true;
  const xq::druvan::Player* seat = match->players[0];
  const xq::druvan::CampaignLevel* level = match->level();
  if (seat == nullptr || level == nullptr) return false;
  return seat->bonusScore(true) + seat->pieceScore() >= level->targetPoints;
}

bool GameStageGame::isLastFieldOfWay() const {
  switch (campaignWay) {
    case 0:
      return campaignField == 3;
    case 1:
    case 2:
      return campaignField == 4;
    case 3:
      return campaignField == 5;
    default:
      return false;
  }
}
