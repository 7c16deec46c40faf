// The turn machine: one call of update runs the handler of the current seat's phase.
#include <vector>

#include "logic/rules/Match.h"
#include "logic/rules/MoorvaleBoard.h"
#include "logic/rules/Player.h"

namespace xq::druvan {

namespace {

bool anySeatJoined(const Match& m) {
  for (const Player* p : m.players) {
    if (p != nullptr && p->joined) return true;
  }
  return false;
}

}  // namespace

void Match::update(bool runUntilBlocked) {
  if (!anySeatJoined(*this)) return;
  if (currentPlayer == nullptr) {
    nextPlayer();
    if (currentPlayer == nullptr) return;  // no seat can be made current
  }
  if (!currentPlayer->joined) {
    nextPlayer();
    if (currentPlayer == nullptr) return;
  }
  Player* const seat = currentPlayer;
  do {
    if (currentPlayer->isDecisionPending()) {
      if (!awaitThinking || !currentPlayer->threaded) return;
      currentPlayer->waitForDecision();
      if (currentPlayer->isDecisionPending()) return;
    }
    runPhase(currentPlayer, runUntilBlocked);
  } while (runUntilBlocked && currentPlayer != nullptr && currentPlayer->joined && anySeatJoined(*this) &&
           currentPlayer == seat && currentPlayer->phase != PhaseIdle);
}

// After a move: a seat with every piece finished ends its moves. Returns true when it
// ended the call.
bool Match::finishCheck(Player* seat, bool solitaireForm, bool campaignForm) {
  if (seat->hasUnfinishedPiece()) return false;
  const bool allFinished = finishedPieceCount == colorCount() && seat->hand.count > 0;
  if (solitaireForm && mode == MatchModeSolitaire && allFinished) {
    seat->setPhase(this, PhaseCardToDraw);
    return false;
  }
  if (campaignForm && mode == MatchModeCampaign && allFinished) {
    setPhase(seat, PhaseCardToDraw);
    return false;
  }
  setPhase(seat, PhaseIdle);
  return true;
}

void Match::runPhase(Player* seat, bool& runUntilBlocked) {
  using Handler = void (Match::*)(Player*, bool&);
  // Indexed by phase + 1; 7 and 11 are not phases and do nothing.
  static constexpr Handler handlers[] = {
      &Match::runIdle,                         // PhaseNone
      &Match::runIdle,                         // PhaseIdle
      &Match::runPlayCard,                     // PhasePlayCard
      &Match::runChoosePiece,                  // PhaseChoosePiece
      &Match::runColorToMove,                  // PhaseColorToMove
      &Match::runChoosePathToMove,             // PhaseChoosePathToMove
      &Match::runBonusActPiece,                // PhaseBonusActPiece
      &Match::runCardToDraw,                   // PhaseCardToDraw
      nullptr,                                 // 7
      &Match::runChooseNode,                   // PhaseChooseNode
      &Match::runRepeatBonusActPiece,          // PhaseRepeatBonusActPiece
      &Match::runSkull,                        // PhaseSkull
      nullptr,                                 // 11
      &Match::runChooseToUseDiscardBonus,      // PhaseChooseToUseDiscardBonus
      &Match::runChooseDiscardBonusCard,       // PhaseChooseDiscardBonusCard
      &Match::runCardToDrawAfterDiscardBonus,  // PhaseCardToDrawAfterDiscardBonus
      &Match::runDiscardBonusDone,             // PhaseDiscardBonusDone
  };
  constexpr int handlerCount = static_cast<int>(sizeof(handlers) / sizeof(handlers[0]));
  const int at = seat->phase + 1;
  if (at < 0 || at >= handlerCount || handlers[at] == nullptr) return;
  (this->*handlers[at])(seat, runUntilBlocked);
}

// An extra move's piece: one off the board waits for its colour, one on the board moves
// on. Returns whether it moved.
bool Match::moveExtraPiece(Player* seat, Piece* piece) {
  if (piece->step == nullptr) {
    pieceAwaitingColor = piece;
    setPhase(seat, PhaseColorToMove);
    return false;
  }
  reachedBonus = nullptr;
  movePiece(nullptr, piece);
  return true;
}

// A druid message on show may move on once the seat is asked for its move.
void Match::letDruidAdvance() {
  if (druidMessageId > 0) druidMayAdvance = true;
}

void Match::runIdle(Player* seat, bool& runUntilBlocked) {
  if (seat->hasUnfinishedPiece()) {
    setPhase(seat, PhasePlayCard);
  } else if (mode == MatchModeCampaign) {
    // The field's end is judged while the seat is asked for its card, so a seat left with
    // every piece finished and an empty hand is asked too; else the field never ends.
    setPhase(seat, PhasePlayCard);
  } else if (mode == MatchModeSolitaire && seat->hand.count > 0) {
    seat->setPhase(this, PhasePlayCard);
  } else {
    runUntilBlocked = false;
  }
}

void Match::runPlayCard(Player* seat, bool& runUntilBlocked) {
  cardsLost = 0;
  jokerMove = false;
  reachedBonus = nullptr;
  lastReachedBonus = nullptr;
  lastCard = nullptr;
  seat->chosenCell = nullptr;
  seat->chosenPiece = -1;
  seat->chosenCardColor = -1;
  seat->extraMove = false;
  overflowChoice = false;
  chosenPathIndex = -1;
  reserveExhausted = false;

  seat->chooseCard(this);
  seat->hand.sortAscending();
  seat->handChanged = true;
  // No card laid (no answer yet, or a refused play): the seat is asked again.
  if (lastCard == nullptr) return;
  if (lastCardDiscarded) {
    setPhase(seat, PhaseCardToDraw);
    return;
  }
  if (mode == MatchModeSolitaire && finishedPieceCount == colorCount()) {
    seat->setPhase(this, PhaseCardToDraw);
    return;
  }
  if (mode == MatchModeCampaign) {
    const int allPaths = colorCount() + (isSpecialSixthPathField() ? 1 : 0);
    if (finishedPieceCount == allPaths) {
      setPhase(seat, PhaseCardToDraw);
      return;
    }
  }
  if (mode == MatchModeMoorvale) {
    setPhase(seat, PhaseChoosePiece);
    return;
  }
  const int colour = lastCard->colour;
  Piece* piece = nullptr;
  if (mode == MatchModeCampaign) {
    const CampaignLevel* lv = level();
    int candidates = 0;
    for (int p = 0; lv != nullptr && p < pathCount(); ++p) {
      const int pathColour = isSpecialSixthPathField() ? p : lv->stepColor(p, 0);
      const Piece* q = seat->pieceForColorInMatch(this, pathColour);
      if (q != nullptr) {
        const int pos = q->step->position;
        if (pos + 1 < pathLength() && lv->stepColor(q->step->pathIndex, pos + 1) == colour) {
          ++candidates;
        }
      } else if (lv->stepColor(p, 0) == colour) {
        ++candidates;
      }
    }
    if (candidates > 1) {
      setPhase(seat, PhaseChoosePathToMove);
      return;
    }
    piece = seat->campaignPieceForColor(this, colour, nullptr);
  } else {
    piece = seat->pieceOnColor(colour);
  }
  if (piece == nullptr) {
    setPhase(seat, PhaseChoosePiece);
    return;
  }
  if (piece->isAtPathEnd()) {
    overflowChoice = true;
    setPhase(seat, PhaseChoosePiece);
    druidMayAdvance = true;
    if (druidMessageId <= 0) druidShownAt = clock;
    return;
  }
  movePiece(nullptr, piece);
  if (finishCheck(seat, true, true)) runUntilBlocked = false;
}

void Match::runChoosePiece(Player* seat, bool& runUntilBlocked) {
  letDruidAdvance();
  Piece* piece = seat->choosePiece(this, cardInPlay);
  if (mode == MatchModeMoorvale) {
    if (piece == nullptr) return;
    notifyPieceChosen(this, seat, cardInPlay, piece);
    seat->chosenPiece = seat->pieceIndex(piece);
    std::vector<MoorvaleCell*> cells;
    seat->reachableCells(cells, lastCard != nullptr ? lastCard->colour : -1);
    if (cells.size() > 1) {
      setPhase(seat, PhaseChooseNode);
    } else {
      // A piece that no link of the colour leads on from ends the move in place.
      moveMoorvalePiece(piece, cells.empty() ? nullptr : cells[0]);
    }
    return;
  }
  if (piece == nullptr) return;
  notifyPieceChosen(this, seat, cardInPlay, piece);
  movePiece(nullptr, piece);
  if (finishCheck(seat, true, true)) runUntilBlocked = false;
}

void Match::runColorToMove(Player* seat, bool& runUntilBlocked) {
  letDruidAdvance();
  Piece* piece = pieceAwaitingColor;
  if (piece == nullptr) return;
  Color* colour = seat->chooseColorForPiece(this, piece);
  // Without a colour the piece keeps waiting and the seat is asked again.
  if (colour == nullptr) return;
  notifyColorChosen(this, seat, piece, colour);
  pieceAwaitingColor = nullptr;
  reachedBonus = nullptr;
  movePiece(colour, piece);
  if (finishCheck(seat, true, true)) runUntilBlocked = false;
}

void Match::runChoosePathToMove(Player* seat, bool& runUntilBlocked) {
  int* chosen = seat->choosePathToMove(this, cardInPlay);
  notifyPathChosen(this, seat, cardInPlay, chosen);
  if (chosen == nullptr) return;
  const int slot = *chosen;
  if (slot < 0 || slot >= MaxPieceSlots || players[0] == nullptr) return;
  chosenPathIndex = slot;
  Piece* piece = players[0]->pieces[slot];
  if (piece == nullptr || piece->kind < 0) return;
  if (piece->isAtPathEnd()) {
    overflowChoice = true;
    setPhase(seat, PhaseChoosePiece);
    return;
  }
  Color* colour = nullptr;
  if (seat->hasChosenPathColor()) {
    const int c = seat->takeChosenPathColor();
    if (c >= 0 && c < MaxColorSlots) colour = &colors[c];
  }
  movePiece(colour, piece);
  if (finishCheck(seat, false, true)) runUntilBlocked = false;
}

void Match::runBonusActPiece(Player* seat, bool& runUntilBlocked) {
  letDruidAdvance();
  Piece* piece = seat->chooseBonusPiece(this, reachedBonus);
  seat->chosenCell = nullptr;
  cardsLost = 0;
  notifyBonusPieceChosen(this, seat, reachedBonus, piece);
  if (piece == nullptr) return;
  if (mode == MatchModeMoorvale) {
    const size_t links = piece->cell != nullptr ? piece->cell->successors.size() : 0;
    if (links > 1) {
      pieceAwaitingColor = piece;
      seat->chosenPiece = seat->pieceIndex(piece);
      setPhase(seat, PhaseChooseNode);
    } else {
      // A piece on a path end has nowhere to go: the extra move ends in place.
      reachedBonus = nullptr;
      moveMoorvalePiece(piece, links == 1 ? piece->cell->successors[0] : nullptr);
    }
    return;
  }
  if (moveExtraPiece(seat, piece) && finishCheck(seat, true, false)) runUntilBlocked = false;
}

void Match::runCardToDraw(Player* seat, bool& runUntilBlocked) {
  endOfTurnCleanup();
  if (jokerMove) {
    setPhase(seat, PhaseIdle);
    runUntilBlocked = false;
    return;
  }
  if (mode == MatchModeCampaign && isCampaignTargetReached()) {
    setPhase(seat, PhaseIdle);
    runUntilBlocked = false;
    return;
  }
  const int before = seat->hand.count;
  if (mode == MatchModeSolitaire || !isEndZoneFull()) seat->drawCard(this);
  const bool drew = seat->hand.count > before;
  if (mode == MatchModeClassic || mode == MatchModeMoorvale) {
    // One card per call until the hand is full; a draw that adds nothing ends the
    // filling, so a seat that cannot draw never holds the match.
    if (drew && seat->hand.count < handSize) {
      runUntilBlocked = false;
      return;
    }
    seat->discardBonusUsed = false;
  }
  seat->hand.sortAscending();
  seat->handChanged = true;
  setPhase(seat, PhaseIdle);
  ++seat->turns;
  // nextPlayer brings the ranking up to date before it passes the turn.
  nextPlayer();
  if (currentPlayer != nullptr) {
    currentPlayer->chosenCard = nullptr;
    currentPlayer->analysed = false;
  }
}

void Match::runChooseNode(Player* seat, bool& /*runUntilBlocked*/) {
  if (seat->chosenCell == nullptr) seat->chosenCell = seat->chooseNode();
  if (seat->chosenCell == nullptr) return;
  if (seat->chosenPiece < 0 || seat->chosenPiece >= MaxPieceSlots) return;
  Piece* piece = seat->pieces[seat->chosenPiece];
  if (piece == nullptr) return;
  // A cell the piece cannot move to (the answer may come from another machine) is
  // dropped and the seat is asked again.
  if (!isMoorvaleTarget(piece, seat->chosenCell)) {
    seat->chosenCell = nullptr;
    return;
  }
  moveMoorvalePiece(piece, seat->chosenCell);
}

void Match::runRepeatBonusActPiece(Player* seat, bool& runUntilBlocked) {
  repeatJokerTile_.kind = BonusNone;
  repeatJokerTile_.step = nullptr;
  repeatJokerTile_.taker = nullptr;
  jokerMove = true;
  cardInPlay = nullptr;
  Piece* piece = seat->chooseBonusPiece(this, &repeatJokerTile_);
  notifyBonusPieceChosen(this, seat, &repeatJokerTile_, piece);
  if (piece == nullptr || !moveExtraPiece(seat, piece)) return;
  if (!seat->hasUnfinishedPiece()) {
    setPhase(seat, PhaseIdle);
    runUntilBlocked = false;
  }
}

void Match::runSkull(Player* seat, bool& /*runUntilBlocked*/) {
  Player* owner = players[0];
  PathStep* skullStep = reachedBonus != nullptr ? reachedBonus->step : nullptr;
  Piece* piece = nullptr;
  if (owner != nullptr && skullStep != nullptr) {
    for (int i = 0; i < owner->pieceCount() && piece == nullptr; ++i) {
      Piece* q = owner->pieces[i];
      if (q == nullptr || q->kind < 0 || q->step == nullptr) continue;
      const Bonus* tile = q->step->bonus;
      if (tile != nullptr && tile->kind == BonusSkull && q->step->pathIndex == skullStep->pathIndex) {
        piece = q;
      }
    }
  }
  if (piece != nullptr) {
    PathStep* from = piece->step;
    const int row = from->pathIndex;
    const int back = from->position >= 2 ? from->position - 2 : 0;
    PathStep* to = &steps[row][back];
    from->removePiece(piece);
    if (to->addPiece(piece) < MaxPiecesPerStep) {
      piece->step = to;
    } else {
      from->addPiece(piece);
    }
    // The skull has done its work and leaves the board.
    if (reachedBonus->step != nullptr) reachedBonus->step->bonus = nullptr;
    reachedBonus->step = nullptr;
    const CampaignLevel* lv = level();
    const int points = (lv != nullptr ? lv->scoreValue(5) : 0) * (piece->kind == PieceSymbol ? 2 : 1);
    owner->skullPoints += points;
    if (points > 0) postDruidMessage(static_cast<int16_t>(points), 0, 5);
  }
  setPhase(seat, PhaseCardToDraw);
}

void Match::runChooseToUseDiscardBonus(Player* seat, bool& /*runUntilBlocked*/) {
  seat->chosenCard = nullptr;
  // A computer seat decides on its own thread and leaves the answer here, so that
  // only this thread changes the match.
  const int answer = seat->takeDiscardBonusAnswer();
  if (answer == PhaseChooseDiscardBonusCard || answer == PhaseCardToDraw) setPhase(seat, answer);
}

void Match::runChooseDiscardBonusCard(Player* seat, bool& /*runUntilBlocked*/) {
  seat->chosenCard = seat->chooseDiscardBonusCard();
  Card* card = seat->chosenCard;
  if (card == nullptr) return;
  const int colour = card->colour;
  if (colour < 0 || colour >= MaxColorSlots) return;
  seat->chosenCardColor = colour;
  int at = 0;
  if (seat->hand.indexOf(card, at)) {
    if (discardPiles[colour].moveCard(at, seat->hand) != nullptr) {
      card->setLocation(this, {LocationDiscardPile, colour});
    }
    seat->discardBonusUsed = true;
    setPhase(seat, PhaseCardToDrawAfterDiscardBonus);
  } else if (seat->rows[colour].indexOf(card, at)) {
    if (discardPiles[colour].moveCard(at, seat->rows[colour]) != nullptr) {
      card->setLocation(this, {LocationDiscardPile, colour});
    }
    seat->discardBonusUsed = true;
    setPhase(seat, PhaseCardToDraw);
  } else {
    // A card the seat does not hold: nothing moves, and the seat is asked again.
    seat->chosenCard = nullptr;
  }
}

void Match::runCardToDrawAfterDiscardBonus(Player* seat, bool& /*runUntilBlocked*/) {
  if (!isEndZoneFull()) seat->drawCard(this);
  seat->hand.sortAscending();
  seat->handChanged = true;
  setPhase(seat, PhaseDiscardBonusDone);
  updateRanking();
}

void Match::runDiscardBonusDone(Player* seat, bool& /*runUntilBlocked*/) {
  seat->chosenCard = nullptr;
  setPhase(seat, PhaseCardToDraw);
}

void Match::nextPlayer() {
  const int startSeat = currentPlayer != nullptr ? (currentPlayer->getIndex() + 1) % MaxSeats : 0;
  updateRanking();
  for (int k = 0; k < MaxSeats; ++k) {
    const int s = ((startSeat % MaxSeats) + MaxSeats + k) % MaxSeats;
    Player* p = players[s];
    if (p != nullptr && p->joined && (p->phase == PhaseNone || p->phase == PhaseIdle)) {
      currentPlayer = p;
      notifyCurrentPlayerChanged(this, p);
      return;
    }
  }
  currentPlayer = nullptr;
}

bool Match::isCampaignGoalReached() const { return mode != MatchModeCampaign || isCampaignTargetReached(); }

bool Match::isOverflowChoice(const Player* player) const {
  return player != nullptr && player == currentPlayer && overflowChoice;
}

bool Match::hasPlayableCard(const Player* player) const {
  if (player == nullptr) return false;
  if (mode == MatchModeCampaign) return player->hand.count > 0;
  for (int i = 0; i < player->hand.count; ++i) {
    Card* card = player->hand.at(i);
    if (card == nullptr || card->colour < 0 || card->colour >= MaxColors) continue;
    const CardStack& row = player->rows[card->colour];
    if (canPlayOnRow(card, row.rowDirection(nullptr), row, false)) return true;
  }
  return false;
}

bool Match::isGameOver() const {
  // Once every seat has left (each budget ran out, every client went), nobody can move
  // any more: the match is over and ends with the scores as they stand.
  if (numPlayers > 0 && !anySeatJoined(*this)) return true;
  Player* seat0 = players[0];
  if (mode == MatchModeSolitaire) {
    if (seat0 == nullptr || seat0->phase != PhaseIdle) return false;
    if (seat0->hand.count == 0) return true;
    if (drawPile.drawableCount() > 0) return false;
    return !hasPlayableCard(seat0);
  }
  if (mode == MatchModeCampaign) {
    if (seat0 == nullptr || !seat0->isDecisionPending()) return false;
    if (seat0->hand.count == 0 && repeatJokers <= 0 && pointsJokers <= 0 &&
        (seat0->phase == PhaseIdle || seat0->phase == PhasePlayCard)) {
      return true;
    }
    return isCampaignTargetReached();
  }
  if (drawPile.drawableCount() == 0) return true;
  int inZone = 0;
  if (mode == MatchModeMoorvale) {
    if (moorvaleBoard != nullptr) {
      for (int r = 0; r < MoorvaleRows; ++r) {
        for (int c = MoorvaleEndZoneColumn; c < MoorvaleColumns; ++c) {
          const MoorvaleCell* cell = moorvaleBoard->cellAt(r, c);
          if (cell != nullptr) inZone += static_cast<int>(cell->pieces.size());
        }
      }
    }
  } else {
    for (int c = 0; c < ClassicColors; ++c) {
      for (int k = EndZoneFirstStep; k <= PathLastStep; ++k) inZone += steps[c][k].pieceCount;
    }
  }
  if (inZone >= EndZoneSlots) return true;
  return currentPlayer != nullptr && !currentPlayer->hasUnfinishedPiece();
}

}  // namespace xq::druvan
