// The in-game screen's frame loop: the choice of driver by mode, the local driver and
// the steps all three drivers share (the dealing intro, one step of the current seat
// whenever the board view is idle, the handshake with the view's refresh sequence, the
// hand-over to the end sequence).
#include "app/screens/game/GameScreenShell.h"
#include "app/screens/game/GameStageGame.h"
#include "logic/rules/Player.h"
#include "presentation/DruvanMatch.h"
#include "presentation/board/BoardView.h"

bool GameStageGame::update(float dt) { return update(dt, InputSnapshot::read()); }

bool GameStageGame::update(float dt, const InputSnapshot& input) {
  // The input is read once; every handler of this frame sees the same.
  frameInput_ = input;
  frameInputTaken_ = true;
  // Matches given up earlier go once the view has let go of them and nobody thinks.
  releaseRetiredMatches(false);
  // The hand as the last frame showed it: what a click of this frame was aimed at.
  if (match != nullptr && boardView != nullptr) boardInput_.watchHand(dt);
  const ModeTraits t = traits();
  // Under a box or page the match stood still here, and on a host for every seat; the
  // clients, which count the seat in turn down themselves meanwhile, are given the
  // clocks as they stand again.
  if (covered_ && t.host && match != nullptr && !match->isGameOver()) broadcastMatchData();
  // A client's own box stopped only its view of the clocks: uncovered, it shows the
  // host's count again.
  if (t.client && gamescreen::isCurrentStage(this)) catchUpShownClock();
  const bool result = t.host ? updateHost(dt) : t.client ? updateClient(dt) : updateLocal(dt);
  updateOutageLine();
  updateBoardNotice(dt);
  if (!result) gamescreen::clearInputBlocked();
  // Last, so that a card flight started in this frame's update moves in this frame.
  if (match != nullptr && boardView != nullptr) boardView->stepCardFlights(dt);
  loadDruidPicture();
  covered_ = !gamescreen::isCurrentStage(this);
  frameInputTaken_ = false;
  return result;
}

bool GameStageGame::updateLocal(float dt) {
  if (match == nullptr) return handleMenuAndHotkeys(dt);
  boardView->update(dt);
  match->updateDruidMessages(dt);
  runMatchFrame(dt);
  if (!gamescreen::isCurrentStage(this)) return false;
  updateDruidMessage();
  return handleMenuAndHotkeys(dt);
}

// A step that leaves the screen (a campaign field's result goes to the map) or lays a box
// or page over it ends the screen's frame: the drivers run nothing after it, so a key of
// that frame opens nothing over the screen now shown.
void GameStageGame::runMatchFrame(float dt) {
  if (endSequence_.running()) {
    while (updateGameOver(dt)) {
    }
    return;
  }
  if (introRunning) {
    runIntroStep();
    return;
  }
  const bool lan = traits().lan;
  // A campaign turn still running keeps a match going whose end test already holds; a
  // LAN match has no campaign turn.
  const bool over = match->isGameOver() && (lan || !match->isCampaignTurnPending());
  if (over) {
    if (lan) markDisconnectedPlayers();
    if (boardView->refreshPhase == RefreshPhaseIdle) boardView->requestRefresh();
    if (boardView->refreshPhase == RefreshPhaseFinished) endSequence_.start();
  } else if (boardView->refreshPhase == RefreshPhaseIdle && !gamescreen::inputBlocked()) {
    playTurnStep(thinkingTime(dt));
  }
  // The step may have ended the match (a box's new game or leaving the screen leaves
  // another match or none).
  if (match != nullptr) {
    boardView->runRefreshSequence(match);
    if (boardView->refreshPhase == RefreshPhaseFinished && !match->isGameOver()) pickCurrentPlayer();
  }
}

bool GameStageGame::runIntroStep() {
  boardView->runIntroSequence(match);
  if (boardView->introPhase != IntroPhaseDone) return false;
  introRunning = false;
  match->update(true);
  return true;
}

void GameStageGame::playTurnStep(float dt) {
  if (traits().client) {
    playClientTurnStep(dt);
    return;
  }
  match->listener->reset();
  processCurrentPlayer(currentPlayer, dt);
}

void GameStageGame::pickCurrentPlayer() {
  currentPlayer = -1;
  if (match == nullptr) return;
  for (int s = 0; s < xq::druvan::MaxSeats; ++s) {
    xq::druvan::Player* seated = match->players[s];
    if (match->currentPlayer != nullptr ? seated == match->currentPlayer : seated != nullptr) {
      currentPlayer = s;
      break;
    }
  }
  boardView->shownPlayer = currentPlayer;
}
