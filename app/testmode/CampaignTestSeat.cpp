#include "app/testmode/CampaignTestSeat.h"

#include "app/GameStageManager.h"
#include "app/Shell.h"
#include "app/screens/game/GameStageGame.h"
#include "app/testmode/ScriptedUser.h"
#include "app/testmode/TestModes.h"
#include "logic/rules/Match.h"
#include "platform/engine/HGE.h"
#include "presentation/DruvanMatch.h"
#include "presentation/HumanPlayer.h"
#include "presentation/board/BoardView.h"

namespace {

bool installed = false;  // the test mode's frame function is the engine's

}  // namespace

bool campaignAutoplayEnabled() { return testSettingOn("DRUVAN_CAMPAIGN_AUTOPLAY"); }

void steerCampaignTestSeat() {
  if (!installed || theStageManager == nullptr) return;
  GameStageGame* screen = theStageManager->gameStage;
  if (screen == nullptr || theStageManager->current != screen || screen->mode != GameMode::CampaignField)
    return;
  if (screen->match == nullptr || screen->introRunning || screen->endState() != EndIdle) return;
  auto* seat = dynamic_cast<xq::druvan::HumanPlayer*>(screen->match->players[0]);
  if (seat == nullptr || !seat->isDecisionPending()) return;
  if (screen->boardView->refreshPhase != RefreshPhaseIdle || screen->currentPlayer != 0) return;
  // A field that has reached its end is left to the in-game screen, which ends it in its
  // own update; an answer here would keep it going.
  if (screen->match->isGameOver() && !screen->match->isCampaignTurnPending()) return;
  scripteduser::answerHuman(*screen->match, *seat);
}

namespace {

// The test mode's frame: the scripted seat answers first, then the program's frame runs
// as it does without the test mode.
bool steeredFrame() {
  steerCampaignTestSeat();
  return frameCallback();
}

}  // namespace

void installCampaignTestSeat() {
  if (!campaignAutoplayEnabled()) return;
  installed = true;
  theEngine->System_SetState(HGE_FRAMEFUNC, steeredFrame);
}
