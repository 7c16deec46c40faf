// Applying a human seat's decisions: on this machine and on a LAN host through the
// human player's setters (which log, check and store the answer and end the seat's
// wait), on a LAN client as a decision for the host; and the card-play warning rule.
// The host's handlers of the clients' answers call the same operations.
#include "app/screens/game/ClientDecisions.h"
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

// Hands the answer to the seat's human player, if it is one, and redraws the board.
template <typename Apply>
void applyToHuman(Player* player, BoardView* boardView, Apply apply) {
  HumanPlayer* human = asHuman(player);
  if (human == nullptr) return;
  apply(*human);
  boardView->requestRefresh();
}

// A card laid from the hand counts for its seat's statistics.
void countCardPlayed(PlayerSlot (&players)[4], const HumanPlayer& human) {
  const int seat = human.getIndex();
  if (seat >= 0 && seat < 4) players[seat].cardsPlayed += 1;
}

}  // namespace

void GameStageGame::applyPlayCard(int handIndex, Player* player, Card* card, bool discard) {
  if (isLanClientMode(mode)) {
    sendClientDecision(clientdecision::PlayCard::build(handIndex, discard));
    return;
  }
  applyToHuman(player, boardView, [&](HumanPlayer& human) {
    if (card == nullptr)
      card = handIndex >= 0 && handIndex < human.hand.count ? human.hand.at(handIndex) : nullptr;
    human.setPlayCard(handIndex, discard, card);
    countCardPlayed(players, human);
  });
}

void GameStageGame::applyDiscardBonusCard(Card* card, Player* player, int index) {
  if (mode == GameMode::LanClientMoorvale) {
    sendClientDecision(clientdecision::ChooseDiscardBonusCard::build(
        card != nullptr ? card->location : -1, card != nullptr ? card->colour : -1, index));
    return;
  }
  applyToHuman(player, boardView, [&](HumanPlayer& human) {
    human.setPlayCard(index, false, card);
    countCardPlayed(players, human);
  });
}

void GameStageGame::applyChoosePiece(int choice, Player* player) {
  if (isLanClientMode(mode)) {
    sendClientDecision(clientdecision::ChoosePiece::build(choice == 1, 0));
    return;
  }
  applyToHuman(player, boardView, [&](HumanPlayer& human) {
    if (match->mode == xq::druvan::MatchModeCampaign) {
      human.setChoosePieceKind(choice);
    } else {
      human.setChoosePiece(choice == 1);
    }
  });
}

void GameStageGame::applyChoosePieceOnNode(int pieceIndex, Player* player) {
  if (isLanClientMode(mode)) {
    sendClientDecision(clientdecision::ChoosePiece::build(false, pieceIndex));
    return;
  }
  applyToHuman(player, boardView, [&](HumanPlayer& human) { human.setChoosePieceOnNode(pieceIndex); });
}

void GameStageGame::applyChooseNode(int row, int column, Player* player) {
  if (isLanClientMode(mode)) {
    sendClientDecision(clientdecision::ChooseNode::build(row, column));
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
    sendClientDecision(clientdecision::ChooseOverflowPiece::build(pieceIndex));
    return;
  }
  applyToHuman(player, boardView, [&](HumanPlayer& human) { human.setChooseOverflowPiece(pieceIndex); });
}

void GameStageGame::applyBonusActPiece(int pieceIndex, Player* player) {
  if (isLanClientMode(mode)) {
    sendClientDecision(clientdecision::BonusActPiece::build(pieceIndex));
    return;
  }
  applyToHuman(player, boardView, [&](HumanPlayer& human) { human.setBonusActPiece(pieceIndex); });
}

void GameStageGame::applyColorToMove(int colour, Player* player) {
  if (isLanClientMode(mode)) {
    sendClientDecision(clientdecision::ColorToMove::build(colour));
    return;
  }
  applyToHuman(player, boardView, [&](HumanPlayer& human) {
    // A colour this match does not have reaches the setter as none, which refuses it.
    human.setBonusActPieceOnColor(colour >= 0 && colour < xq::druvan::MaxColorSlots ? &match->colors[colour]
                                                                                    : nullptr);
  });
}

void GameStageGame::applyCardToDraw(int source, Player* player) {
  if (isLanClientMode(mode)) {
    if (player != nullptr && player->phase == xq::druvan::PhaseCardToDrawAfterDiscardBonus) {
      sendClientDecision(clientdecision::CardToDrawAfterDiscardBonus::build(source));
    } else {
      sendClientDecision(clientdecision::CardToDraw::build(source));
    }
    return;
  }
  applyToHuman(player, boardView, [&](HumanPlayer& human) { human.setCardToDraw(source); });
}

void GameStageGame::applySolitairePath(Player* player, int pieceIndex, bool keepWaiting) {
  applyToHuman(player, boardView, [&](HumanPlayer& human) {
    const bool waiting = human.waitingForUser;
    human.setChoosePathToMoveSolitaire(pieceIndex);
    // The special field asks a second question before the seat's wait ends.
    if (keepWaiting) human.waitingForUser = waiting;
  });
}

void GameStageGame::reportTimeLimitOver() {
  if (!isLanClientMode(mode)) return;
  sendClientDecision(clientdecision::TimeLimitOver::build());
}

bool GameStageGame::cardPlayWarning(Player* player, int handIndex) {
  return cardPlayNeedsWarning(match, player, handIndex);
}
