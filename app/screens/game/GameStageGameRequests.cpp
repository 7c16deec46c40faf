// Decision requests and time budgets: one frame of the seat whose turn it is (a computer
// seat steps the match, a local human is offered the mouse, a client's seat is asked
// over the network), the request offered to the mouse handlers, and the seats'
// thinking-time budgets.
#include "app/MessageBoxTypes.h"
#include "app/StageIds.h"
#include "app/screens/game/GameScreenShell.h"
#include "app/screens/game/GameStageGame.h"
#include "logic/rules/Card.h"
#include "logic/rules/Player.h"
#include "presentation/DruvanMatch.h"
#include "presentation/board/BoardView.h"
#include "presentation/board/PlayerStatusPaintPiece.h"
#include "presentation/resources/Resources.h"

using xq::druvan::Player;

namespace {

constexpr int LocationCardRow = 3;

}  // namespace

void GameStageGame::processCurrentPlayer(int seat, float dt) {
  Player* player = seatPlayer(seat);
  if (player == nullptr) {
    // No seated player to ask: the refresh that follows picks the seat again.
    boardView->requestRefresh();
    return;
  }
  const PlayerSlot& slot = players[seat];
  const bool host = isLanHostMode(mode);
  int noted = player->phase;
  auto unchanged = [&]() {
    return player->phase == noted && match->currentPlayer == player && !match->listener->changed;
  };
  auto refresh = [&]() {
    boardView->requestRefresh();
    if (host) broadcastMatchData();
  };

  if (!slot.isHuman) {
    match->update(false);
    const bool timeUp = host && accountTime(seat, dt);
    if (!unchanged() || timeUp) {
      // A card put away from the row for the discard bonus flies off the panel.
      if (noted == xq::druvan::PhaseChooseDiscardBonusCard && player->chosenCard != nullptr &&
          player->chosenCard->previousLocation == LocationCardRow) {
        const int colour = player->chosenCard->colour;
        if (host) queueBonusDiscardAnimation(seat, colour);
        if (PlayerStatusPaintPiece* panel = boardView->findPlayerStatus(seat))
          panel->startBonusDiscardAnimation(colour);
        noteRowCardPutAway(seat, colour, player->chosenCard->value);
      }
      refresh();
    }
  } else if (slot.isLocal) {
    dispatchLocalInput(seat);
    // The input may have started a new match or left the screen.
    if (match == nullptr || seatPlayer(seat) != player) return;
    noted = player->phase;
    match->update(false);
    const bool timeUp = host && accountTime(seat, dt);
    if (!unchanged() || timeUp) refresh();
  } else if (requestRemoteInput(seat)) {
    match->update(false);
    countDownTime(seat, dt);
    removeSilentRemoteSeat(seat);
  } else {
    noted = player->phase;
    match->update(false);
    if (!unchanged()) refresh();
  }

  if (!isLanMode(mode)) accountTime(seat, dt);
}

void GameStageGame::dispatchLocalInput(int seat) {
  Player* player = seatPlayer(seat);
  if (player == nullptr || player->getType() != xq::druvan::PlayerTypeHuman) {
    boardView->requestRefresh();
    return;
  }
  int request = player->phase;
  if (mode != GameMode::LocalMoorvale && mode != GameMode::LanClientClassic &&
      mode != GameMode::LanClientMoorvale && request == xq::druvan::PhaseChoosePiece &&
      match->isOverflowChoice(player))
    request = RequestChooseOverflowPiece;
  // A campaign field that has reached its end takes no more cards.
  if (request == xq::druvan::PhasePlayCard && traits().campaign && match->isGameOver()) return;
  if (request == xq::druvan::PhaseChoosePathToMove) {
    boardInput_.inputSolitairePath(player, seat);
    return;
  }
  if (request == xq::druvan::PhaseDiscardBonusDone) return;
  // The repeat joker's second move asks the same question as a bonus move.
  if (request == xq::druvan::PhaseRepeatBonusActPiece) request = xq::druvan::PhaseBonusActPiece;
  // Nothing to ask (no phase, idle, a skull): the match goes on by itself.
  if (!routeBoardInput(request, player, seat)) boardView->requestRefresh();
}

bool GameStageGame::routeBoardInput(int request, Player* player, int seat) {
  const bool moorvale = match->mode == xq::druvan::MatchModeMoorvale;
  switch (request) {
    case xq::druvan::PhasePlayCard:
      boardInput_.inputPlayCard(player, seat);
      return true;
    case xq::druvan::PhaseChoosePiece:
      if (moorvale) {
        boardInput_.inputChoosePieceOnNode(player, seat);
      } else {
        boardInput_.inputChoosePiece(player, seat);
      }
      return true;
    case xq::druvan::PhaseColorToMove:
      boardInput_.inputChooseColor(player, seat);
      return true;
    case xq::druvan::PhaseBonusActPiece:
      if (moorvale) {
        boardInput_.inputBonusActPieceVariant(player, seat);
      } else {
        boardInput_.inputBonusActPiece(player, seat);
      }
      return true;
    case xq::druvan::PhaseCardToDraw:
    case xq::druvan::PhaseCardToDrawAfterDiscardBonus:
      discardBonusBoxOpen = false;
      boardInput_.inputCardToDraw(player, seat);
      return true;
    case RequestChooseOverflowPiece:
      boardInput_.inputChooseOverflowPiece(player, seat);
      return true;
    case xq::druvan::PhaseChooseNode:
      boardInput_.inputChooseNode(player, seat);
      return true;
    case xq::druvan::PhaseChooseToUseDiscardBonus:
      // The question is put once, however many frames it stays open.
      if (!discardBonusBoxOpen) {
        gamescreen::showSmallMessageBox(MessageBoxTag::DiscardCardBonus, this,
                                        getText("MessageBoxTitleDiscardCardBonus"),
                                        MessageBoxType::DiscardOrEndTurn);
        discardBonusBoxOpen = true;
      }
      return true;
    case xq::druvan::PhaseChooseDiscardBonusCard:
      boardInput_.inputDiscardBonusCard(player, seat);
      discardBonusBoxOpen = false;
      return true;
    default:
      return false;
  }
}

bool GameStageGame::accountTime(int seat, float dt) {
  if (seat < 0 || seat >= 4) return false;
  PlayerSlot& slot = players[seat];
  float t = dt;
  // A computer seat pays a tenth of a second more per frame it is processed.
  if (!slot.isHuman) t = static_cast<float>(static_cast<double>(dt) + static_cast<double>(0.1f));
  if (slot.timeLeft > 0.0f) {
    // A running budget gives at most what it has left: the thinking time charged is the
    // time the seat had, however long the frame or the answer that ended it.
    slot.timeUsed += t < slot.timeLeft ? t : slot.timeLeft;
    slot.timeLeft -= t;
    if (slot.timeLeft <= 0.0f) {
      // The budget is used up: the seat leaves the match for good.
      Player* player = seatPlayer(seat);
      if (player != nullptr) {
        // A computer seat may still be thinking on its own thread, which reads the match:
        // the match changes only once that thread is done.
        player->waitForDecision();
        player->joined = false;
      }
      // A question the host sent the seat is void now: a late answer must not step the
      // match while the next seat may already be thinking on its own thread.
      clearPendingRequestOf(seat);
      // The update of this frame may have ended the seat's turn already; the seat now in
      // turn keeps it.
      if (match != nullptr && match->currentPlayer == player) match->nextPlayer();
      boardView->requestRefresh();
      slot.timeLeft = 0.0f;
      return true;
    }
  } else {
    slot.timeUsed += t;
  }
  return false;
}

void GameStageGame::countDownTime(int seat, float dt) {
  if (seat < 0 || seat >= 4) return;
  PlayerSlot& slot = players[seat];
  if (slot.timeLeft > 0.0f) {
    slot.timeLeft -= dt;
    if (slot.timeLeft <= 0.0f) slot.timeLeft = 0.0f;
  }
}
