// The LAN match flow: the host's and the client's frame drivers, the requests sent to
// and answered by the clients, and the match state sent to them.
#include <cmath>
#include <cstdio>

#include "app/MessageBoxTypes.h"
#include "app/screens/game/BoardHitRules.h"
#include "app/screens/game/GameScreenShell.h"
#include "app/screens/game/GameStageGame.h"
#include "logic/rules/Card.h"
#include "logic/rules/MoorvaleBoard.h"
#include "logic/rules/Player.h"
#include "net/events/MatchEvents.h"
#include "net/game/NetworkGame.h"
#include "presentation/DruvanMatch.h"
#include "presentation/HumanPlayer.h"
#include "presentation/board/BoardView.h"
#include "presentation/board/PlayerStatusPaintPiece.h"
#include "presentation/resources/Resources.h"

using xq::druvan::Card;
using xq::druvan::HumanPlayer;
using xq::druvan::Player;

namespace {

// A new decision event of the given type carrying the decision's time.
template <typename Event>
Event* timedEvent(const ClientDecision& d) {
  auto* e = new Event();
  e->decisionTime = d.decisionTime;
  return e;
}

// The screen-only request of a piece choice where the colour's own piece stands at the
// end of its path.
constexpr int RequestChooseOverflowPiece = 7;
// Where the discard bonus takes its card from.
constexpr int DiscardSourceHand = 2;
constexpr int DiscardSourceRow = 3;

NetworkGame* network() { return theNetworkGame; }

// The request a client decision answers, by its type id; -1 for none (id 29 answers a
// request this program never asks).
int requestOf(int typeId) {
  switch (typeId) {
    case MPEventId::ClientTimeLimitOver:
    case MPEventId::ClientPlayCard:
      return xq::druvan::PhasePlayCard;
    case MPEventId::ClientChoosePiece:
      return xq::druvan::PhaseChoosePiece;
    case MPEventId::ClientChooseNode:
      return xq::druvan::PhaseChooseNode;
    case MPEventId::ClientChooseToUseKartenablageBonus:
      return xq::druvan::PhaseChooseToUseDiscardBonus;
    case MPEventId::ClientChooseDiscardBonusCard:
      return xq::druvan::PhaseChooseDiscardBonusCard;
    case MPEventId::ClientChooseOverflowPiece:
      return RequestChooseOverflowPiece;
    case MPEventId::ClientBonusActPiece:
      return xq::druvan::PhaseBonusActPiece;
    case MPEventId::ClientColorToMove:
      return xq::druvan::PhaseColorToMove;
    case MPEventId::ClientCardToDraw:
      return xq::druvan::PhaseCardToDraw;
    case MPEventId::ClientCardToDrawAfterDiscardBonus:
      return xq::druvan::PhaseCardToDrawAfterDiscardBonus;
    default:
      return -1;
  }
}

bool validPiece(const Player* player, int index) {
  return index >= 0 && index < xq::druvan::MaxPieceSlots && player->pieces[index] != nullptr;
}

}  // namespace

// ---- Host ----

void GameStageGame::startHostMatch() {
  setupLocalMatch();
  markDisconnectedPlayers();
  NetworkGame* net = network();
  if (net == nullptr || match == nullptr) return;
  auto* event = new MPSetSeedEvent();
  const float matchSeed = match->random.seed;
  if (match->mode == xq::druvan::MatchModeMoorvale && match->moorvaleBoard != nullptr) {
    std::int32_t kinds[kLanBonusLayoutEntries];
    std::int32_t rows[kLanBonusLayoutEntries];
    std::int32_t columns[kLanBonusLayoutEntries];
    match->moorvaleBoard->exportBonusLayout(kinds, rows, columns);
    event->setBonusLayout(matchSeed, kinds, rows, columns);
  } else {
    event->clearBonusLayout(matchSeed);
  }
  // The record is the state right after set-up: the queue leaves with the next flush,
  // before the match is stepped.
  match->writeState(event->record);
  net->sendToClients(event);
}

bool GameStageGame::updateHost(float dt) {
  if (match == nullptr) return false;
  boardView->update(dt);
  if (pendingRequestPlayer >= 0) pendingRequestAge_ += dt;
  runMatchFrame(dt);
  return handleMenuAndHotkeys(dt);
}

bool GameStageGame::requestRemoteInput(int seat) {
  if (pendingRequestPlayer >= 0 && pendingRequestType != -1) return true;
  Player* player = seatPlayer(seat);
  if (player == nullptr || !player->isDecisionPending() || player->getType() != xq::druvan::PlayerTypeHuman) {
    boardView->requestRefresh();
    return false;
  }
  int request = player->phase;
  switch (request) {
    case xq::druvan::PhasePlayCard:
    case xq::druvan::PhaseChoosePiece:
    case xq::druvan::PhaseColorToMove:
    case xq::druvan::PhaseBonusActPiece:
    case xq::druvan::PhaseCardToDraw:
    case xq::druvan::PhaseChooseNode:
    case xq::druvan::PhaseChooseToUseDiscardBonus:
    case xq::druvan::PhaseChooseDiscardBonusCard:
    case xq::druvan::PhaseCardToDrawAfterDiscardBonus:
      break;
    default:
      boardView->requestRefresh();
      return false;
  }
  if (request == xq::druvan::PhaseChoosePiece && match->isOverflowChoice(player))
    request = RequestChooseOverflowPiece;
  if (NetworkGame* net = network()) {
    auto* event = new MPRequestClientInputEvent();
    event->playerIndex = seat;
    event->number = request;
    net->sendToClients(event);
  }
  pendingRequestPlayer = seat;
  pendingRequestType = request;
  savedTimeLeft = players[seat].timeLeft;
  pendingRequestAge_ = 0.0f;
  return true;
}

Player* GameStageGame::takePendingRemoteRequest(int seat, int requestType, int senderIndex) {
  if (seat != pendingRequestPlayer || requestType != pendingRequestType || senderIndex != seat)
    return nullptr;
  pendingRequestPlayer = -1;
  pendingRequestType = -1;
  Player* player = seatPlayer(seat);
  if (player == nullptr) return nullptr;
  if (player->getType() == xq::druvan::PlayerTypeHuman) return player;
  boardView->requestRefresh();
  return nullptr;
}

void GameStageGame::finishRemoteDecision(int seat, float decisionTime) {
  if (match == nullptr || seat < 0 || seat >= 4) return;
  match->update(false);
  players[seat].timeLeft = savedTimeLeft;
  accountTime(seat, decisionTime);
  broadcastMatchData();
  boardView->requestRefresh();
}

void GameStageGame::broadcastMatchData() {
  if (match == nullptr) return;
  if (NetworkGame* net = network()) net->sendToClients(new MPMatchDataEvent());
}

void GameStageGame::queueBonusDiscardAnimation(int seat, int colour) {
  if (NetworkGame* net = network()) {
    auto* event = new MPTriggerBonusDiscardAnimationEvent();
    event->playerIndex = seat;
    event->number = colour;
    net->sendToClients(event);
  }
}

bool GameStageGame::readMatchData(LanSeatData seats[kLanSeats],
                                  std::uint8_t record[kLanStateRecordBytes]) const {
  if (match == nullptr) return false;
  for (int i = 0; i < kLanSeats; ++i) {
    seats[i].cardsPlayed = players[i].cardsPlayed;
    seats[i].timeLeft = players[i].timeLeft;
    seats[i].timeUsed = players[i].timeUsed;
    seats[i].active = players[i].active;
  }
  match->writeState(record);
  return true;
}

bool GameStageGame::remoteDecisionIsLegal(const MPClientDecisionEvent& decision, Player* player) {
  auto* human = dynamic_cast<HumanPlayer*>(player);
  if (human == nullptr) return false;
  const bool moorvale = match->mode == xq::druvan::MatchModeMoorvale;
  switch (decision.typeId) {
    case MPEventId::ClientTimeLimitOver:
      return true;
    case MPEventId::ClientPlayCard: {
      const auto& d = static_cast<const MPClientPlayCardEvent&>(decision);
      if (d.handIndex < 0 || d.handIndex >= player->hand.count) return false;
      Card* card = player->hand.at(d.handIndex);
      // Any hand card may be discarded; one laid must fit its row, as for the mouse.
      return card != nullptr && (d.discard || isHandCardPlayable(match, player, card));
    }
    case MPEventId::ClientChoosePiece: {
      const auto& d = static_cast<const MPClientChoosePieceEvent&>(decision);
      return !moorvale || validPiece(player, d.target);
    }
    case MPEventId::ClientChooseNode: {
      const auto& d = static_cast<const MPClientChooseNodeEvent&>(decision);
      if (!moorvale || match->moorvaleBoard == nullptr) return false;
      // The start cell (-1, -1) or a cell of the grid; the setter then checks that the
      // chosen piece reaches it.
      if (d.x == -1 && d.y == -1) return true;
      return d.x >= 0 && d.x < xq::druvan::MoorvaleRows && d.y >= 0 && d.y < xq::druvan::MoorvaleColumns &&
             match->moorvaleBoard->cells[d.x * xq::druvan::MoorvaleColumns + d.y] != nullptr;
    }
    case MPEventId::ClientChooseToUseKartenablageBonus:
      return true;
    case MPEventId::ClientChooseDiscardBonusCard: {
      const auto& d = static_cast<const MPClientChooseDiscardBonusCard&>(decision);
      if (d.source == DiscardSourceHand) return d.handIndex >= 0 && d.handIndex < player->hand.count;
      if (d.source == DiscardSourceRow)
        return d.colour >= 0 && d.colour < match->colorCount() && d.colour < xq::druvan::MaxColors &&
               player->rows[d.colour].count > 0;
      return false;
    }
    case MPEventId::ClientChooseOverflowPiece:
    case MPEventId::ClientBonusActPiece: {
      const auto& d = static_cast<const MPClientValueEvent&>(decision);
      return validPiece(player, d.value);
    }
    case MPEventId::ClientColorToMove: {
      const auto& d = static_cast<const MPClientValueEvent&>(decision);
      return d.value >= 0 && d.value < match->colorCount();
    }
    case MPEventId::ClientCardToDraw:
    case MPEventId::ClientCardToDrawAfterDiscardBonus: {
      const auto& d = static_cast<const MPClientValueEvent&>(decision);
      if (d.value == -1) return true;
      return d.value >= 0 && d.value < match->colorCount() && match->discardPiles[d.value].count > 0;
    }
    default:
      return false;
  }
}

float GameStageGame::clampedDecisionTime(float decisionTime) const {
  if (!std::isfinite(decisionTime) || decisionTime < 0.0f) return 0.0f;
  return decisionTime > pendingRequestAge_ ? pendingRequestAge_ : decisionTime;
}

void GameStageGame::timeOutRemoteSeat(int seat) {
  clearPendingRequestOf(seat);
  if (Player* player = seatPlayer(seat)) player->joined = false;
  match->nextPlayer();
  players[seat].timeLeft = 0.0f;
  savedTimeLeft = 0.0f;
  finishRemoteDecision(seat, 0.0f);
}

void GameStageGame::removeSilentRemoteSeat(int seat) {
  // Without a time limit the host waits as long as the client stays connected.
  if (timeLimit <= 0.0f || seat != pendingRequestPlayer || match == nullptr) return;
  const float budget = savedTimeLeft > 0.0f ? savedTimeLeft : 0.0f;
  if (pendingRequestAge_ < budget + SilentSeatGraceSeconds) return;
  // The client keeps its connection but neither answers nor reports its time-out: the
  // seat's time is up all the same.
  theEngine->System_Log("P%d gave no answer within its time and leaves the match (%.1f s)", seat,
                        static_cast<double>(pendingRequestAge_));
  timeOutRemoteSeat(seat);
}

void GameStageGame::onClientDecision(const MPClientDecisionEvent& decision) {
  if (!isLanHostMode(mode) || match == nullptr) return;
  const int request = requestOf(decision.typeId);
  const int seat = decision.playerIndex;
  // Only the answer the host waits for, from the connection that owns the seat.
  if (request < 0 || seat != pendingRequestPlayer || request != pendingRequestType ||
      decision.senderIndex != seat)
    return;
  Player* asked = seatPlayer(seat);
  if (asked != nullptr && asked->getType() == xq::druvan::PlayerTypeHuman &&
      !remoteDecisionIsLegal(decision, asked))
    return;
  // The seat is charged at most the time the request has been out; a time no clock
  // can measure counts as none, and the answer itself is applied as any other (the
  // client never sends it again, so dropping it would leave the seat waiting for ever).
  const float time = clampedDecisionTime(decisionTime(decision));

  Player* player = takePendingRemoteRequest(seat, request, decision.senderIndex);
  if (player == nullptr) return;
  auto* human = static_cast<HumanPlayer*>(player);
  bool answered = true;
  switch (decision.typeId) {
    case MPEventId::ClientTimeLimitOver:
      timeOutRemoteSeat(seat);
      return;
    case MPEventId::ClientPlayCard: {
      const auto& d = static_cast<const MPClientPlayCardEvent&>(decision);
      const bool moorvale = match->mode == xq::druvan::MatchModeMoorvale;
      applyPlayCard(d.handIndex, player, moorvale && !d.discard ? player->hand.at(d.handIndex) : nullptr,
                    d.discard);
      break;
    }
    case MPEventId::ClientChoosePiece: {
      const auto& d = static_cast<const MPClientChoosePieceEvent&>(decision);
      if (match->mode == xq::druvan::MatchModeMoorvale) {
        applyChoosePieceOnNode(d.target, player);
      } else {
        applyChoosePiece(d.choice ? 1 : 0, player);
      }
      break;
    }
    case MPEventId::ClientChooseNode: {
      const auto& d = static_cast<const MPClientChooseNodeEvent&>(decision);
      applyChooseNode(d.x, d.y, player);
      break;
    }
    case MPEventId::ClientChooseToUseKartenablageBonus: {
      const auto& d = static_cast<const MPClientChooseToUseKartenablageBonus&>(decision);
      Player* current = match->currentPlayer;
      if (current != nullptr) {
        if (d.use) {
          match->setPhase(current, xq::druvan::PhaseChooseDiscardBonusCard);
        } else {
          match->setPhase(current, xq::druvan::PhaseCardToDraw);
          discardBonusBoxOpen = false;
        }
      }
      finishRemoteDecision(seat, time);
      return;
    }
    case MPEventId::ClientChooseDiscardBonusCard: {
      const auto& d = static_cast<const MPClientChooseDiscardBonusCard&>(decision);
      Player* current = match->currentPlayer != nullptr ? match->currentPlayer : player;
      Card* card = nullptr;
      if (d.source == DiscardSourceHand) {
        card =
            d.handIndex >= 0 && d.handIndex < current->hand.count ? current->hand.at(d.handIndex) : nullptr;
      } else if (d.source == DiscardSourceRow && d.colour >= 0 && d.colour < xq::druvan::MaxColors &&
                 current->rows[d.colour].count > 0) {
        card = current->rows[d.colour].at(current->rows[d.colour].count - 1);
        if (PlayerStatusPaintPiece* panel = boardView->findPlayerStatus(current->getIndex()))
          panel->startBonusDiscardAnimation(d.colour);
      }
      applyDiscardBonusCard(card, current, d.handIndex);
      break;
    }
    case MPEventId::ClientChooseOverflowPiece:
      applyChooseOverflowPiece(static_cast<const MPClientValueEvent&>(decision).value, player);
      break;
    case MPEventId::ClientBonusActPiece:
      applyBonusActPiece(static_cast<const MPClientValueEvent&>(decision).value, player);
      break;
    case MPEventId::ClientColorToMove:
      applyColorToMove(static_cast<const MPClientValueEvent&>(decision).value, player);
      break;
    case MPEventId::ClientCardToDraw:
    case MPEventId::ClientCardToDrawAfterDiscardBonus:
      applyCardToDraw(static_cast<const MPClientValueEvent&>(decision).value, player);
      break;
    default:
      answered = false;
      break;
  }
  // A setter that refused the value (a cell the piece cannot reach, say) leaves the
  // seat waiting: the request stays out and the answer is dropped.
  if (!answered || human->waitingForUser) {
    pendingRequestPlayer = seat;
    pendingRequestType = request;
    return;
  }
  finishRemoteDecision(seat, time);
}

float GameStageGame::decisionTime(const MPClientDecisionEvent& decision) {
  switch (decision.typeId) {
    case MPEventId::ClientPlayCard:
      return static_cast<const MPClientPlayCardEvent&>(decision).decisionTime;
    case MPEventId::ClientChoosePiece:
      return static_cast<const MPClientChoosePieceEvent&>(decision).decisionTime;
    case MPEventId::ClientChooseNode:
      return static_cast<const MPClientChooseNodeEvent&>(decision).decisionTime;
    case MPEventId::ClientChooseToUseKartenablageBonus:
      return static_cast<const MPClientChooseToUseKartenablageBonus&>(decision).decisionTime;
    case MPEventId::ClientChooseDiscardBonusCard:
      return static_cast<const MPClientChooseDiscardBonusCard&>(decision).decisionTime;
    case MPEventId::ClientChooseOverflowPiece:
    case MPEventId::ClientBonusActPiece:
    case MPEventId::ClientColorToMove:
    case MPEventId::ClientCardToDraw:
    case MPEventId::ClientCardToDrawAfterDiscardBonus:
      return static_cast<const MPClientValueEvent&>(decision).decisionTime;
    default:
      return 0.0f;
  }
}

// ---- Client ----

void GameStageGame::setupClientMatch(float newSeed) {
  resetMatch();
  gamescreen::closeOverlaySkippingUpdate();
  retireMatch();
  const bool moorvale = mode == GameMode::LanClientMoorvale;
  seed = newSeed;
  match = moorvale ? new DruvanMatch(xq::druvan::MatchModeMoorvale, this, 0.0f, -1, -1)
                   : new DruvanMatch(xq::druvan::MatchModeClassic, this, newSeed, -1, -1);
  match->setSeed(newSeed);
  theEngine->System_Log("Seed: %f", static_cast<double>(newSeed));
  match->start(moorvale ? xq::druvan::MatchModeMoorvale : xq::druvan::MatchModeClassic, 0, 0);
  for (int i = 0; i < playerCount && i < 4; ++i) {
    PlayerSlot& slot = players[i];
    slot.timeLeft = timeLimit;
    slot.timeUsed = 0.0f;
    slot.cardsPlayed = 0;
    slot.active = true;
    Player* player = new HumanPlayer(match, i);
    if (!match->addPlayer(i, player)) delete player;
  }
  if (moorvale) {
    match->moorvaleBoard->buildLayout();
    // The host's record sets every card and piece; one this match cannot hold leaves
    // the board as built.
    if (!match->readState(receivedState)) theEngine->System_Log("%s", "LAN: seed record refused");
  }
  markDisconnectedPlayers();
  match->begin();
  boardView->setup(players, mode, timeLimit > 0.0f, match);
  viewHoldsRetired_ = false;
  introRunning = true;
}

bool GameStageGame::importBonusLayout(const std::int32_t kinds[kLanBonusLayoutEntries],
                                      const std::int32_t rows[kLanBonusLayoutEntries],
                                      const std::int32_t columns[kLanBonusLayoutEntries]) {
  if (match == nullptr || match->moorvaleBoard == nullptr) return false;
  return match->moorvaleBoard->importBonusLayout(kinds, rows, columns);
}

void GameStageGame::receiveMatchData(const LanSeatData seats[kLanSeats],
                                     const std::uint8_t record[kLanStateRecordBytes]) {
  for (int i = 0; i < kLanSeats; ++i) {
    players[i].cardsPlayed = seats[i].cardsPlayed;
    players[i].timeLeft = seats[i].timeLeft;
    players[i].timeUsed = seats[i].timeUsed;
    players[i].active = seats[i].active;
  }
  std::copy(record, record + kLanStateRecordBytes, receivedState);
  receivedStatePending = true;
}

void GameStageGame::setRemoteRequest(int requestKind) {
  remoteRequest = requestKind;
  requestClock = 0.0f;
}

bool GameStageGame::updateClient(float dt) {
  if (match == nullptr) return false;
  boardView->update(dt);
  runMatchFrame(dt);
  return handleMenuAndHotkeys(dt);
}

void GameStageGame::playClientTurnStep(float dt) {
  if (receivedStatePending) {
    // A record the rules model refuses is dropped; the match keeps its state.
    if (!match->readState(receivedState)) theEngine->System_Log("%s", "LAN: match record refused");
    receivedStatePending = false;
    boardView->requestRefresh();
  } else if (currentPlayer >= 0 && currentPlayer < 4 && players[currentPlayer].isLocal) {
    dispatchClientInput(dt);
  } else {
    countDownTime(currentPlayer, dt);
  }
}

void GameStageGame::dispatchClientInput(float dt) {
  if (remoteRequest == -1) return;
  const int seat = firstLocalPlayer();
  if (seat < 0) return;
  Player* player = seatPlayer(seat);
  if (player == nullptr || player->getType() != xq::druvan::PlayerTypeHuman) return;
  requestClock += dt;
  PlayerSlot& slot = players[seat];
  if (slot.timeLeft > 0.0f) {
    slot.timeLeft -= dt;
    if (slot.timeLeft <= 0.0f) {
      slot.timeLeft = 0.0f;
      reportTimeLimitOver();
      return;
    }
  }
  // A request no input answers is dropped.
  if (!routeBoardInput(remoteRequest, player, seat)) remoteRequest = -1;
}

void GameStageGame::sendClientDecision(const ClientDecision& d) {
  // The request this decision answered is done either way, so the handler is not
  // offered it again.
  remoteRequest = -1;
  NetworkGame* net = network();
  if (net == nullptr) return;
  MPClientDecisionEvent* event = nullptr;
  switch (d.kind) {
    case ClientDecisionKind::PlayCard: {
      auto* e = timedEvent<MPClientPlayCardEvent>(d);
      e->handIndex = d.value;
      e->discard = d.flag;
      event = e;
      break;
    }
    case ClientDecisionKind::DiscardBonusCard: {
      auto* e = timedEvent<MPClientChooseDiscardBonusCard>(d);
      e->source = d.source;
      e->colour = d.value2;
      e->handIndex = d.value;
      event = e;
      break;
    }
    case ClientDecisionKind::ChoosePiece: {
      auto* e = timedEvent<MPClientChoosePieceEvent>(d);
      e->choice = d.flag;
      e->target = d.value;
      event = e;
      break;
    }
    case ClientDecisionKind::ChooseNode: {
      auto* e = timedEvent<MPClientChooseNodeEvent>(d);
      e->x = d.value;
      e->y = d.value2;
      event = e;
      break;
    }
    case ClientDecisionKind::TimeLimitOver:
      event = new MPClientTimeLimitOverEvent();
      break;
    case ClientDecisionKind::ChooseOverflowPiece:
    case ClientDecisionKind::BonusActPiece:
    case ClientDecisionKind::ColorToMove:
    case ClientDecisionKind::CardToDraw:
    case ClientDecisionKind::CardToDrawAfterDiscardBonus: {
      MPClientValueEvent* e = nullptr;
      if (d.kind == ClientDecisionKind::ChooseOverflowPiece)
        e = timedEvent<MPClientChooseOverflowPieceEvent>(d);
      if (d.kind == ClientDecisionKind::BonusActPiece) e = timedEvent<MPClientBonusActPieceEvent>(d);
      if (d.kind == ClientDecisionKind::ColorToMove) e = timedEvent<MPClientColorToMoveEvent>(d);
      if (d.kind == ClientDecisionKind::CardToDraw) e = timedEvent<MPClientCardToDrawEvent>(d);
      if (d.kind == ClientDecisionKind::CardToDrawAfterDiscardBonus)
        e = timedEvent<MPClientCardToDrawAfterDiscardBonusEvent>(d);
      e->value = d.value;
      event = e;
      break;
    }
  }
  event->playerIndex = d.player;
  net->sendToServer(event);
}

void GameStageGame::sendDiscardBonusChoice(bool use) {
  NetworkGame* net = network();
  if (net == nullptr) return;
  auto* event = new MPClientChooseToUseKartenablageBonus();
  event->playerIndex = firstLocalPlayer();
  event->use = use;
  event->decisionTime = requestClock;
  net->sendToServer(event);
}

// ---- Both ----

int GameStageGame::firstLocalPlayer() const {
  for (int i = 0; i < playerCount && i < 4; ++i) {
    if (players[i].isLocal) return i;
  }
  return -1;
}

void GameStageGame::markDisconnectedPlayers() {
  NetworkGame* net = network();
  if (net == nullptr) return;
  for (int i = 0; i < playerCount && i < 4 && i < NetworkGame::kSlots; ++i) {
    if (net->slots[i].occupied) continue;
    if (Player* player = seatPlayer(i)) player->joined = false;
    players[i].active = false;
  }
}

void GameStageGame::clearPendingRequestOf(int seat) {
  if (pendingRequestPlayer == seat) {
    pendingRequestPlayer = -1;
    pendingRequestType = -1;
  }
}

void GameStageGame::leaveNetworkGame() {
  NetworkGame* net = network();
  if (net == nullptr) return;
  if (isServerState(net->state)) {
    net->stopServer();
  } else if (isClientState(net->state)) {
    net->stopClient();
  }
}
