// The LAN match flow: the host's and the client's frame drivers, the requests sent to
// and answered by the clients, and the match state sent to them.
#include <cstdio>

#include "app/MessageBoxTypes.h"
#include "app/screens/game/BoardHitRules.h"
#include "app/screens/game/ClientDecisions.h"
#include "app/screens/game/GameScreenShell.h"
#include "app/screens/game/GameStageGame.h"
#include "app/screens/lan/LanScreenText.h"
#include "logic/rules/Card.h"
#include "logic/rules/MoorvaleBoard.h"
#include "logic/rules/Player.h"
#include "net/events/MatchEvents.h"
#include "net/game/NetworkGame.h"
#include "presentation/DruvanMatch.h"
#include "presentation/HumanPlayer.h"
#include "presentation/board/BoardView.h"
#include "presentation/board/PlayerStatusPaintPiece.h"
#include "presentation/resources/FitName.h"
#include "presentation/resources/Resources.h"

using xq::druvan::Card;
using xq::druvan::HumanPlayer;
using xq::druvan::Player;

namespace {

// Where the discard bonus takes its card from.
constexpr int DiscardSourceHand = 2;
constexpr int DiscardSourceRow = 3;

NetworkGame* network() { return theNetworkGame; }

// Queues the request for the clients (each takes up only a request for its own seat).
void queueRemoteRequest(int seat, int request) {
  if (NetworkGame* net = network()) {
    auto* event = new MPRequestClientInputEvent();
    event->playerIndex = seat;
    event->number = request;
    net->sendToClients(event);
  }
}

bool validPiece(const Player* player, int index) {
  return index >= 0 && index < xq::druvan::MaxPieceSlots && player->pieces[index] != nullptr;
}

}  // namespace

// ---- Client decisions, one row per kind ----

namespace clientdecision {

namespace {

// A new message of one number (the layout ids 24 to 28 share).
template <typename Event>
Event* valueEvent(int value) {
  auto* event = new Event();
  event->value = value;
  return event;
}

// The host's match is played on the Moorvale board.
bool isMoorvale(const GameStageGame& game) { return game.match->mode == xq::druvan::MatchModeMoorvale; }

}  // namespace

// The seat's time ran out on its client: it leaves the match (a time of 0 is charged).
template <>
bool TimeLimitOver::isLegal(GameStageGame&, const Message&, Player&) {
  return true;
}
template <>
AfterAnswer TimeLimitOver::apply(GameStageGame&, const Message&, Player&) {
  return AfterAnswer::SeatTimedOut;
}
template <>
MPClientTimeLimitOverEvent* TimeLimitOver::build() {
  return new MPClientTimeLimitOverEvent();
}

template <>
bool PlayCard::isLegal(GameStageGame& game, const Message& d, Player& player) {
  if (d.handIndex < 0 || d.handIndex >= player.hand.count) return false;
  Card* card = player.hand.at(d.handIndex);
  // Any hand card may be discarded; one laid must fit its row, as for the mouse.
  return card != nullptr && (d.discard || isHandCardPlayable(game.match, &player, card));
}
template <>
AfterAnswer PlayCard::apply(GameStageGame& game, const Message& d, Player& player) {
  game.applyPlayCard(d.handIndex, &player,
                     isMoorvale(game) && !d.discard ? player.hand.at(d.handIndex) : nullptr, d.discard);
  return AfterAnswer::CompleteUnlessRefused;
}
template <>
MPClientPlayCardEvent* PlayCard::build(int handIndex, bool discard) {
  auto* event = new MPClientPlayCardEvent();
  event->handIndex = handIndex;
  event->discard = discard;
  return event;
}

template <>
bool ChoosePiece::isLegal(GameStageGame& game, const Message& d, Player& player) {
  return !isMoorvale(game) || validPiece(&player, d.target);
}
template <>
AfterAnswer ChoosePiece::apply(GameStageGame& game, const Message& d, Player& player) {
  if (isMoorvale(game)) {
    game.applyChoosePieceOnNode(d.target, &player);
  } else {
    game.applyChoosePiece(d.choice ? 1 : 0, &player);
  }
  return AfterAnswer::CompleteUnlessRefused;
}
template <>
MPClientChoosePieceEvent* ChoosePiece::build(bool choice, int target) {
  auto* event = new MPClientChoosePieceEvent();
  event->choice = choice;
  event->target = target;
  return event;
}

template <>
bool ChooseNode::isLegal(GameStageGame& game, const Message& d, Player&) {
  const xq::druvan::MoorvaleBoard* board = game.match->moorvaleBoard;
  if (!isMoorvale(game) || board == nullptr) return false;
  // The start cell (-1, -1) or a cell of the grid; the setter then checks that the
  // chosen piece reaches it.
  if (d.x == -1 && d.y == -1) return true;
  return d.x >= 0 && d.x < xq::druvan::MoorvaleRows && d.y >= 0 && d.y < xq::druvan::MoorvaleColumns &&
         board->cells[d.x * xq::druvan::MoorvaleColumns + d.y] != nullptr;
}
template <>
AfterAnswer ChooseNode::apply(GameStageGame& game, const Message& d, Player& player) {
  game.applyChooseNode(d.x, d.y, &player);
  return AfterAnswer::CompleteUnlessRefused;
}
template <>
MPClientChooseNodeEvent* ChooseNode::build(int row, int column) {
  auto* event = new MPClientChooseNodeEvent();
  event->x = row;
  event->y = column;
  return event;
}

// The answer moves the match's current seat to the bonus card's choice or on to the draw.
template <>
bool ChooseToUseKartenablageBonus::isLegal(GameStageGame&, const Message&, Player&) {
  return true;
}
template <>
AfterAnswer ChooseToUseKartenablageBonus::apply(GameStageGame& game, const Message& d, Player&) {
  if (Player* current = game.match->currentPlayer) {
    if (d.use) {
      game.match->setPhase(current, xq::druvan::PhaseChooseDiscardBonusCard);
    } else {
      game.match->setPhase(current, xq::druvan::PhaseCardToDraw);
      game.discardBonusBoxOpen = false;
    }
  }
  return AfterAnswer::Complete;
}
template <>
MPClientChooseToUseKartenablageBonus* ChooseToUseKartenablageBonus::build(bool use) {
  auto* event = new MPClientChooseToUseKartenablageBonus();
  event->use = use;
  return event;
}

template <>
bool ChooseDiscardBonusCard::isLegal(GameStageGame& game, const Message& d, Player& player) {
  if (d.source == DiscardSourceHand) return d.handIndex >= 0 && d.handIndex < player.hand.count;
  if (d.source == DiscardSourceRow)
    return d.colour >= 0 && d.colour < game.match->colorCount() && d.colour < xq::druvan::MaxColors &&
           player.rows[d.colour].count > 0;
  return false;
}
// The card is taken from the match's current seat; a row card also starts its flight on
// the host's status panel (the clients see it in the next state).
template <>
AfterAnswer ChooseDiscardBonusCard::apply(GameStageGame& game, const Message& d, Player& player) {
  Player* current = game.match->currentPlayer != nullptr ? game.match->currentPlayer : &player;
  Card* card = nullptr;
  if (d.source == DiscardSourceHand) {
    card = d.handIndex >= 0 && d.handIndex < current->hand.count ? current->hand.at(d.handIndex) : nullptr;
  } else if (d.source == DiscardSourceRow && d.colour >= 0 && d.colour < xq::druvan::MaxColors &&
             current->rows[d.colour].count > 0) {
    card = current->rows[d.colour].at(current->rows[d.colour].count - 1);
    if (PlayerStatusPaintPiece* panel = game.boardView->findPlayerStatus(current->getIndex()))
      panel->startBonusDiscardAnimation(d.colour);
    game.noteRowCardPutAway(current->getIndex(), d.colour, card->value);
  }
  game.applyDiscardBonusCard(card, current, d.handIndex);
  return AfterAnswer::CompleteUnlessRefused;
}
template <>
MPClientChooseDiscardBonusCard* ChooseDiscardBonusCard::build(int source, int colour, int handIndex) {
  auto* event = new MPClientChooseDiscardBonusCard();
  event->source = source;
  event->colour = colour;
  event->handIndex = handIndex;
  return event;
}

template <>
bool ChooseOverflowPiece::isLegal(GameStageGame&, const Message& d, Player& player) {
  return validPiece(&player, d.value);
}
template <>
AfterAnswer ChooseOverflowPiece::apply(GameStageGame& game, const Message& d, Player& player) {
  game.applyChooseOverflowPiece(d.value, &player);
  return AfterAnswer::CompleteUnlessRefused;
}
template <>
MPClientChooseOverflowPieceEvent* ChooseOverflowPiece::build(int pieceIndex) {
  return valueEvent<MPClientChooseOverflowPieceEvent>(pieceIndex);
}

template <>
bool BonusActPiece::isLegal(GameStageGame&, const Message& d, Player& player) {
  return validPiece(&player, d.value);
}
template <>
AfterAnswer BonusActPiece::apply(GameStageGame& game, const Message& d, Player& player) {
  game.applyBonusActPiece(d.value, &player);
  return AfterAnswer::CompleteUnlessRefused;
}
template <>
MPClientBonusActPieceEvent* BonusActPiece::build(int pieceIndex) {
  return valueEvent<MPClientBonusActPieceEvent>(pieceIndex);
}

template <>
bool ColorToMove::isLegal(GameStageGame& game, const Message& d, Player&) {
  return d.value >= 0 && d.value < game.match->colorCount();
}
template <>
AfterAnswer ColorToMove::apply(GameStageGame& game, const Message& d, Player& player) {
  game.applyColorToMove(d.value, &player);
  return AfterAnswer::CompleteUnlessRefused;
}
template <>
MPClientColorToMoveEvent* ColorToMove::build(int colour) {
  return valueEvent<MPClientColorToMoveEvent>(colour);
}

namespace {

// The draw pile (-1) or a colour's discard pile that holds a card.
bool isDrawSource(const GameStageGame& game, int source) {
  if (source == -1) return true;
  return source >= 0 && source < game.match->colorCount() && game.match->discardPiles[source].count > 0;
}

}  // namespace

template <>
bool CardToDraw::isLegal(GameStageGame& game, const Message& d, Player&) {
  return isDrawSource(game, d.value);
}
template <>
AfterAnswer CardToDraw::apply(GameStageGame& game, const Message& d, Player& player) {
  game.applyCardToDraw(d.value, &player);
  return AfterAnswer::CompleteUnlessRefused;
}
template <>
MPClientCardToDrawEvent* CardToDraw::build(int source) {
  return valueEvent<MPClientCardToDrawEvent>(source);
}

template <>
bool CardToDrawAfterDiscardBonus::isLegal(GameStageGame& game, const Message& d, Player&) {
  return isDrawSource(game, d.value);
}
template <>
AfterAnswer CardToDrawAfterDiscardBonus::apply(GameStageGame& game, const Message& d, Player& player) {
  game.applyCardToDraw(d.value, &player);
  return AfterAnswer::CompleteUnlessRefused;
}
template <>
MPClientCardToDrawAfterDiscardBonusEvent* CardToDrawAfterDiscardBonus::build(int source) {
  return valueEvent<MPClientCardToDrawAfterDiscardBonusEvent>(source);
}

const Row* find(std::int32_t typeId) {
  static const auto rows = rowsOf(Kinds{});
  for (const Row& row : rows) {
    if (row.typeId == typeId) return &row;
  }
  return nullptr;
}

}  // namespace clientdecision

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
  // A request's age is the asked seat's thinking time as the host measures it.
  hostRequest_.advance(thinkingTime(dt));
  askRemoteSeatAgainWhenDue();
  runMatchFrame(dt);
  if (!gamescreen::isCurrentStage(this)) return false;
  return handleMenuAndHotkeys(dt);
}

bool GameStageGame::requestRemoteInput(int seat) {
  if (hostRequest_.isOut()) return true;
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
  sendRemoteRequest(seat, request);
  hostRequest_.saveTimeLeft(players[seat].timeLeft);
  return true;
}

void GameStageGame::sendRemoteRequest(int seat, int request) {
  queueRemoteRequest(seat, request);
  hostRequest_.ask(seat, request);
}

bool GameStageGame::chargeRemoteAnswer(int seat, float decisionTime) {
  players[seat].timeLeft = hostRequest_.savedTimeLeft();
  return accountTime(seat, decisionTime);
}

void GameStageGame::askRemoteSeatAgain(int seat) {
  // The client chooses the decision time it reports, so a refused answer is charged the
  // time the host measured instead: answering what cannot be taken never stops the clock.
  const int refusedBefore = hostRequest_.refusedAnswers();
  const float askedFor = hostRequest_.pendingRequestAge();
  if (chargeRemoteAnswer(seat, hostRequest_.refuse())) {
    // The seat's thinking time in all (its whole budget now), then how long ago it was
    // asked: an answer may come in after the budget ran out.
    theEngine->System_Log(
        "P%d %s gave %d answers that could not be taken, ran out of its time and leaves the match "
        "(%.1f s of thinking time used; asked %.1f s before)",
        seat, players[seat].name, refusedBefore + 1, static_cast<double>(players[seat].timeUsed),
        static_cast<double>(askedFor));
    // The seat has left and the turn has passed on: the clients hear of it.
    hostRequest_.saveTimeLeft(0.0f);
    broadcastMatchData();
    return;
  }
  hostRequest_.saveTimeLeft(players[seat].timeLeft);
  // Without a time limit no budget ends a seat that only answers what cannot be taken.
  if (timeLimit <= 0.0f && hostRequest_.refusedAnswers() >= HostRemoteRequest::RefusedAnswersLimit) {
    theEngine->System_Log("P%d gave %d answers that could not be taken and leaves the match", seat,
                          hostRequest_.refusedAnswers());
    timeOutRemoteSeat(seat);
    return;
  }
  askRemoteSeatAgainWhenDue();
}

void GameStageGame::askRemoteSeatAgainWhenDue() {
  if (!hostRequest_.askAgainDue()) return;
  queueRemoteRequest(hostRequest_.pendingRequestPlayer(), hostRequest_.pendingRequestType());
  hostRequest_.askedAgain();
}

Player* GameStageGame::takePendingRemoteRequest(int seat, int requestType, int senderIndex) {
  if (!hostRequest_.take(seat, requestType, senderIndex)) return nullptr;
  Player* player = seatPlayer(seat);
  if (player == nullptr) return nullptr;
  if (player->getType() == xq::druvan::PlayerTypeHuman) return player;
  boardView->requestRefresh();
  return nullptr;
}

void GameStageGame::finishRemoteDecision(int seat, float decisionTime) {
  if (match == nullptr || seat < 0 || seat >= 4) return;
  match->update(false);
  chargeRemoteAnswer(seat, decisionTime);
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

void GameStageGame::timeOutRemoteSeat(int seat) {
  // A seat whose time is up, by its client's report or by its silence, is charged the
  // time the host measured since the request went out (less what refused answers were
  // charged), as any answer is, up to what it had left; without a limit nothing is left
  // to charge.
  const float left = hostRequest_.savedTimeLeft();
  if (left > 0.0f) players[seat].timeUsed += hostRequest_.clampedDecisionTime(left);
  clearPendingRequestOf(seat);
  if (Player* player = seatPlayer(seat)) player->joined = false;
  match->nextPlayer();
  players[seat].timeLeft = 0.0f;
  hostRequest_.saveTimeLeft(0.0f);
  finishRemoteDecision(seat, 0.0f);
}

void GameStageGame::removeSilentRemoteSeat(int seat) {
  // Without a time limit the host waits as long as the client stays connected.
  if (timeLimit <= 0.0f || seat != hostRequest_.pendingRequestPlayer() || match == nullptr) return;
  if (!hostRequest_.isSilentPastGrace()) return;
  // The client keeps its connection but neither answers nor reports its time-out: the
  // seat's time is up all the same. It is charged the time it had left; the grace
  // waited beyond that is nobody's thinking time.
  const float asked = hostRequest_.pendingRequestAge();
  const float left = hostRequest_.savedTimeLeft() > 0.0f ? hostRequest_.savedTimeLeft() : 0.0f;
  const float pastItsTime = hostRequest_.unchargedAge() - left;
  timeOutRemoteSeat(seat);
  theEngine->System_Log(
      "P%d gave no answer within its time and leaves the match (%.1f s of thinking time used; asked "
      "%.1f s before, %.1f s of them waited past its time)",
      seat, static_cast<double>(players[seat].timeUsed), static_cast<double>(asked),
      static_cast<double>(pastItsTime));
}

void GameStageGame::onClientDecision(const MPClientDecisionEvent& decision) {
  if (!isLanHostMode(mode) || match == nullptr) return;
  const clientdecision::Row* row = clientdecision::find(decision.typeId);
  const int seat = decision.playerIndex;
  // Only the answer the host waits for, from the connection that owns the seat.
  if (row == nullptr || seat != hostRequest_.pendingRequestPlayer() ||
      row->request != hostRequest_.pendingRequestType() || decision.senderIndex != seat)
    return;
  // The seat is charged at most the time the request has been out; a time no clock
  // can measure counts as none, and the answer itself is applied as any other (the
  // client never sends it again, so dropping it would leave the seat waiting for ever).
  const float time = hostRequest_.clampedDecisionTime(decision.decisionTime);
  Player* asked = seatPlayer(seat);
  if (asked != nullptr && asked->getType() == xq::druvan::PlayerTypeHuman &&
      !remoteDecisionIsLegal(*row, decision, asked)) {
    // The client's screen has put the request away with its answer: it is offered
    // the request again, or the match would wait for an answer that never comes.
    askRemoteSeatAgain(seat);
    return;
  }

  Player* player = takePendingRemoteRequest(seat, row->request, decision.senderIndex);
  if (player == nullptr) return;
  switch (row->apply(*this, decision, *player)) {
    case clientdecision::AfterAnswer::SeatTimedOut:
      timeOutRemoteSeat(seat);
      return;
    case clientdecision::AfterAnswer::CompleteUnlessRefused:
      // A setter that refused the value (a cell the piece cannot reach, say) leaves the
      // seat waiting: the answer is dropped and the seat asked again.
      if (static_cast<HumanPlayer*>(player)->waitingForUser) {
        hostRequest_.putBack(seat, row->request);
        askRemoteSeatAgain(seat);
        return;
      }
      break;
    case clientdecision::AfterAnswer::Complete:
      break;
  }
  finishRemoteDecision(seat, time);
}

bool GameStageGame::remoteDecisionIsLegal(const clientdecision::Row& row,
                                          const MPClientDecisionEvent& decision, Player* player) {
  return dynamic_cast<HumanPlayer*>(player) != nullptr && row.isLegal(*this, decision, *player);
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
  match->awaitThinking = awaitThinking;
  match->setSeed(newSeed);
  theEngine->System_Log("Seed: %f", static_cast<double>(newSeed));
  match->start(moorvale ? xq::druvan::MatchModeMoorvale : xq::druvan::MatchModeClassic, 0, 0);
  for (int i = 0; i < playerCount && i < 4; ++i) {
    PlayerSlot& slot = players[i];
    slot.startMatch(timeLimit);
    Player* player = new HumanPlayer(match, i);
    if (!match->addPlayer(i, player)) delete player;
  }
  if (moorvale) {
    match->moorvaleBoard->buildLayout();
    // The host's record sets every card and piece; one this match cannot hold leaves
    // the board as built.
    if (!match->readState(clientRequest_.receivedState()))
      theEngine->System_Log("%s", "LAN: seed record refused");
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

static_assert(kLanStateRecordBytes == xq::druvan::MatchStateRecordSize,
              "a match-data message carries one state record");

void GameStageGame::receiveMatchData(const LanSeatData seats[kLanSeats],
                                     const std::uint8_t record[kLanStateRecordBytes]) {
  for (int i = 0; i < kLanSeats; ++i) {
    players[i].cardsPlayed = seats[i].cardsPlayed;
    players[i].timeLeft = seats[i].timeLeft;
    players[i].timeUsed = seats[i].timeUsed;
    players[i].active = seats[i].active;
  }
  clientRequest_.receiveState(record);
}

void GameStageGame::setRemoteRequest(int requestKind) { clientRequest_.setRemoteRequest(requestKind); }

void GameStageGame::passTimeUnderBox(float dt) {
  if (!traits().client || match == nullptr || introRunning || match->isGameOver()) return;
  // Counted as the screen's own frames count thinking time.
  clientRequest_.passTimeUnderBox(thinkingTime(dt));
}

void GameStageGame::catchUpShownClock() {
  const float behind = clientRequest_.shownClockBehind();
  clientRequest_.shownClockCaughtUp();
  if (behind <= 0.0f || match == nullptr || match->isGameOver() || currentPlayer < 0 || currentPlayer >= 4)
    return;
  PlayerSlot& slot = players[currentPlayer];
  if (!slot.isLocal) {
    countDownTime(currentPlayer, behind);
    return;
  }
  // This machine's seat counts only while the host's request is out, as its frames do.
  if (!clientRequest_.isOut() || slot.timeLeft <= 0.0f) return;
  slot.timeLeft -= behind;
  if (slot.timeLeft <= 0.0f) {
    slot.timeLeft = 0.0f;
    reportTimeLimitOver();
  }
}

bool GameStageGame::updateClient(float dt) {
  if (match == nullptr) return false;
  boardView->update(dt);
  runMatchFrame(dt);
  if (!gamescreen::isCurrentStage(this)) return false;
  showHostGoneWhenDue();
  if (!gamescreen::isCurrentStage(this)) return false;
  return handleMenuAndHotkeys(dt);
}

bool GameStageGame::endStillToPlay() const {
  // Only an end is waited for; a running match is over for this client.
  return match->isGameOver() && endSequence_.step() != EndFinished;
}

bool GameStageGame::holdHostGone(const std::string& message) {
  if (!traits().client || match == nullptr) return false;
  // Nothing more comes from the host: the last record received is all there is to show,
  // so it is applied now rather than when the board is next idle; only then is it known
  // whether it ends the match. Without an end the loss is told at once.
  applyReceivedState();
  if (!endStillToPlay()) return false;
  hostGone_ = message;
  theEngine->System_Log("%s", "LAN: the host has gone; the end of the match plays first");
  return true;
}

void GameStageGame::showHostGoneWhenDue() {
  if (!hostGone_ || match == nullptr || endStillToPlay()) return;
  const std::string message = *hostGone_;
  hostGone_.reset();
  gamescreen::showSmallMessageBox(MessageBoxTag::ConnectionLost, this, message.c_str(), MessageBoxType::Ok);
}

void GameStageGame::applyReceivedState() {
  if (!clientRequest_.receivedStatePending()) return;
  // A record the rules model refuses is dropped; the match keeps its state.
  if (!match->readState(clientRequest_.receivedState()))
    theEngine->System_Log("%s", "LAN: match record refused");
  clientRequest_.receivedStateApplied();
  boardView->requestRefresh();
}

void GameStageGame::notePlayerDeparture(int seat, const std::string& name, LanDeparture how) {
  if (!traits().lan || seat < 0 || seat >= 4) return;
  const bool left = how == LanDeparture::Left;
  players[seat].leftGame = left;
  chat_.addNotice(
      tableText("ChatServerConnectionMessageSender"),
      formatWithText(left ? "ChatPlayerLeftGame" : "ChatPlayerConnectionLost", nameInText(name).c_str()));
}

void GameStageGame::updateOutageLine() {
  NetworkGame* net = network();
  if (!traits().lan || net == nullptr) {
    outageLine_.clear();
    return;
  }
  outageLine_ = lanSilenceLine(lanSilence(*net));
}

void GameStageGame::playClientTurnStep(float dt) {
  if (clientRequest_.receivedStatePending()) {
    applyReceivedState();
  } else if (currentPlayer >= 0 && currentPlayer < 4 && players[currentPlayer].isLocal) {
    dispatchClientInput(dt);
  } else {
    countDownTime(currentPlayer, dt);
  }
}

void GameStageGame::dispatchClientInput(float dt) {
  if (!clientRequest_.isOut()) return;
  const int seat = firstLocalPlayer();
  if (seat < 0) return;
  Player* player = seatPlayer(seat);
  if (player == nullptr || player->getType() != xq::druvan::PlayerTypeHuman) return;
  clientRequest_.advanceClock(dt);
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
  if (!routeBoardInput(clientRequest_.remoteRequest(), player, seat)) clientRequest_.dropRemoteRequest();
}

void GameStageGame::sendClientDecision(MPClientDecisionEvent* decision) {
  // The request this decision answered is done either way, so the handler is not
  // offered it again.
  clientRequest_.dropRemoteRequest();
  NetworkGame* net = network();
  if (net == nullptr) {
    delete decision;
    return;
  }
  decision->playerIndex = firstLocalPlayer();
  decision->decisionTime = clientRequest_.requestClock();
  net->sendToServer(decision);
}

void GameStageGame::sendDiscardBonusChoice(bool use) {
  sendClientDecision(clientdecision::ChooseToUseKartenablageBonus::build(use));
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
  // A client whose host has gone plays its end with the seats the last record holds.
  if (net == nullptr || net->state == NetworkGameState::Idle) return;
  for (int i = 0; i < playerCount && i < 4 && i < NetworkGame::kSlots; ++i) {
    if (net->slots[i].occupied) continue;
    if (Player* player = seatPlayer(i)) player->joined = false;
    players[i].active = false;
  }
}

void GameStageGame::clearPendingRequestOf(int seat) { hostRequest_.clearOf(seat); }

void GameStageGame::leaveNetworkGame() {
  if (NetworkGame* net = network()) net->leave();
}
