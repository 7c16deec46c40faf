// Applying a human seat's decisions: on this machine and on a LAN host through the
// human player's setters (which log, check and store the answer and end the seat's
// wait), on a LAN client as a decision for the host; and the card-play warning rule.
// The host's handlers of the clients' answers call the same operations.
#include "app/screens/game/GameStageGame.h"
#include "logic/rules/Card.h"
#include "logic/rules/MoorvaleBoard.h"
#include "logic/rules/Player.h"
#include "presentation/DruvanMatch.h"
#include "presentation/HumanPlayer.h"
#include "presentation/board/BoardView.h"

using xq::druvan::Card;
using xq::druvan::HumanPlayer;
using xq::druvan::Player;

namespace {

HumanPlayer* asHuman(Player* player) { return dynamic_cast<HumanPlayer*>(player); }

}  // namespace

void GameStageGame::applyPlayCard(int handIndex, Player* player, Card* card, bool discard) {
  if (isLanClientMode(mode)) {
    ClientDecision d;
    d.kind = ClientDecisionKind::PlayCard;
    d.player = firstLocalPlayer();
    d.value = handIndex;
    d.flag = discard;
    d.decisionTime = requestClock;
    sendClientDecision(d);
    return;
  }
  HumanPlayer* human = asHuman(player);
  if (human == nullptr) return;
  if (card == nullptr)
    card = handIndex >= 0 && handIndex < human->hand.count ? human->hand.at(handIndex) : nullptr;
  human->setPlayCard(handIndex, discard, card);
  const int seat = human->getIndex();
  if (seat >= 0 && seat < 4) players[seat].cardsPlayed += 1;
  boardView->requestRefresh();
}

void GameStageGame::applyDiscardBonusCard(Card* card, Player* player, int index) {
  if (mode == GameMode::LanClientMoorvale) {
    ClientDecision d;
    d.kind = ClientDecisionKind::DiscardBonusCard;
    d.player = firstLocalPlayer();
    d.source = card != nullptr ? card->location : -1;
    d.value2 = card != nullptr ? card->colour : -1;
    d.value = index;
    d.decisionTime = requestClock;
    sendClientDecision(d);
    return;
  }
  HumanPlayer* human = asHuman(player);
  if (human == nullptr) return;
  human->setPlayCard(index, false, card);
  const int seat = human->getIndex();
  if (seat >= 0 && seat < 4) players[seat].cardsPlayed += 1;
  boardView->requestRefresh();
}

void GameStageGame::applyChoosePiece(int choice, Player* player) {
  if (isLanClientMode(mode)) {
    ClientDecision d;
    d.kind = ClientDecisionKind::ChoosePiece;
    d.player = firstLocalPlayer();
    d.flag = choice == 1;
    d.value = 0;
    d.decisionTime = requestClock;
    sendClientDecision(d);
    return;
  }
  HumanPlayer* human = asHuman(player);
  if (human == nullptr) return;
  if (match->mode == xq::druvan::MatchModeCampaign) {
    human->setChoosePieceKind(choice);
  } else {
    human->setChoosePiece(choice == 1);
  }
  boardView->requestRefresh();
}

void GameStageGame::applyChoosePieceOnNode(int pieceIndex, Player* player) {
  if (isLanClientMode(mode)) {
    ClientDecision d;
    d.kind = ClientDecisionKind::ChoosePiece;
    d.player = firstLocalPlayer();
    d.flag = false;
    d.value = pieceIndex;
    d.decisionTime = requestClock;
    sendClientDecision(d);
    return;
  }
  HumanPlayer* human = asHuman(player);
  if (human == nullptr) return;
  human->setChoosePieceOnNode(pieceIndex);
  boardView->requestRefresh();
}

void GameStageGame::applyChooseNode(int row, int column, Player* player) {
  if (isLanClientMode(mode)) {
    ClientDecision d;
    d.kind = ClientDecisionKind::ChooseNode;
    d.player = firstLocalPlayer();
    d.value = row;
    d.value2 = column;
    d.decisionTime = requestClock;
    sendClientDecision(d);
    return;
  }
  HumanPlayer* human = asHuman(player);
  if (human == nullptr || match->moorvaleBoard == nullptr) return;
  xq::druvan::MoorvaleBoard* board = match->moorvaleBoard;
  xq::druvan::MoorvaleCell* cell = nullptr;
  if (row != -1 && column != -1) {
    // A place outside the grid (a value from the network) holds no cell.
    if (row >= 0 && column >= 0 && column < MoorvaleColumns &&
        row * MoorvaleColumns + column < xq::druvan::MoorvaleCellCount)
      cell = board->cells[row * MoorvaleColumns + column];
  } else {
    cell = board->startCell;
  }
  // The setter writes the decision's log line, checks the cell against the chosen
  // piece's targets and ends the seat's wait.
  human->setChooseNode(cell);
  boardView->requestRefresh();
  human->extraMove = false;
}

void GameStageGame::applyChooseOverflowPiece(int pieceIndex, Player* player) {
  if (isLanClientMode(mode)) {
    ClientDecision d;
    d.kind = ClientDecisionKind::ChooseOverflowPiece;
    d.player = firstLocalPlayer();
    d.value = pieceIndex;
    d.decisionTime = requestClock;
    sendClientDecision(d);
    return;
  }
  HumanPlayer* human = asHuman(player);
  if (human == nullptr) return;
  human->setChooseOverflowPiece(pieceIndex);
  boardView->requestRefresh();
}

void GameStageGame::applyBonusActPiece(int pieceIndex, Player* player) {
  if (isLanClientMode(mode)) {
    ClientDecision d;
    d.kind = ClientDecisionKind::BonusActPiece;
    d.player = firstLocalPlayer();
    d.value = pieceIndex;
    d.decisionTime = requestClock;
    sendClientDecision(d);
    return;
  }
  HumanPlayer* human = asHuman(player);
  if (human == nullptr) return;
  human->setBonusActPiece(pieceIndex);
  boardView->requestRefresh();
}

void GameStageGame::applyColorToMove(int colour, Player* player) {
  if (isLanClientMode(mode)) {
    ClientDecision d;
    d.kind = ClientDecisionKind::ColorToMove;
    d.player = firstLocalPlayer();
    d.value = colour;
    d.decisionTime = requestClock;
    sendClientDecision(d);
    return;
  }
  HumanPlayer* human = asHuman(player);
  if (human == nullptr) return;
  // A colour this match does not have reaches the setter as none, which refuses it.
  human->setBonusActPieceOnColor(colour >= 0 && colour < xq::druvan::MaxColorSlots ? &match->colors[colour]
                                                                                   : nullptr);
  boardView->requestRefresh();
}

void GameStageGame::applyCardToDraw(int source, Player* player) {
  if (isLanClientMode(mode)) {
    ClientDecision d;
    d.kind = player != nullptr && player->phase == xq::druvan::PhaseCardToDrawAfterDiscardBonus
                 ? ClientDecisionKind::CardToDrawAfterDiscardBonus
                 : ClientDecisionKind::CardToDraw;
    d.player = firstLocalPlayer();
    d.value = source;
    d.decisionTime = requestClock;
    sendClientDecision(d);
    return;
  }
  HumanPlayer* human = asHuman(player);
  if (human == nullptr) return;
  human->setCardToDraw(source);
  boardView->requestRefresh();
}

void GameStageGame::applySolitairePath(Player* player, int pieceIndex, bool keepWaiting) {
  HumanPlayer* human = asHuman(player);
  if (human == nullptr) return;
  const bool waiting = human->waitingForUser;
  human->setChoosePathToMoveSolitaire(pieceIndex);
  // The special field asks a second question before the seat's wait ends.
  if (keepWaiting) human->waitingForUser = waiting;
  boardView->requestRefresh();
}

void GameStageGame::reportTimeLimitOver() {
  if (!isLanClientMode(mode)) return;
  ClientDecision d;
  d.kind = ClientDecisionKind::TimeLimitOver;
  d.player = firstLocalPlayer();
  d.decisionTime = requestClock;
  sendClientDecision(d);
}

bool GameStageGame::cardPlayWarning(Player* player, int handIndex) {
  return cardPlayNeedsWarning(match, player, handIndex);
}
