// Moves, tiles and cards: the operations through which a turn changes the match.
#include <algorithm>
#include <cstdlib>

#include "logic/rules/Match.h"
#include "logic/rules/MatchListener.h"
#include "logic/rules/MoorvaleBoard.h"
#include "logic/rules/Player.h"
#include "logic/rules/RowRules.h"
#include "logic/rules/Scoring.h"

namespace xq::druvan {

// The phase is stored before requestDecision and the notification run, so both find the player
// already in the new phase. Both also run when the new phase equals the old one.
void Match::setPhase(Player* player, int phase) {
  if (player == nullptr) return;
  const int old = player->phase;
  player->phase = phase;
  player->requestDecision(this, old, phase);
  notifyPhaseChanged(this, player, old, phase);
}

// A refused play changes nothing: no card moves, no turn state is touched.
bool Match::playCard(Player* seat, int handIndex, bool discard) {
  if (seat == nullptr || seat != currentPlayer || !seat->joined) return false;
  if (seat->phase != PhasePlayCard && seat->phase != PhaseChooseDiscardBonusCard) return false;
  Card* card = seat->hand.at(handIndex);
  // The colour is used as an index into the seat's rows and, in some modes, the discard piles, so
  // a card outside that range is refused here.
  if (card == nullptr || card->colour < 0 || card->colour >= MaxColorSlots) return false;
  const int colour = card->colour;
  if (!discard && !canPlayCard(card, seat->rows[colour])) return false;

  if (discard) {
    // Solitaire and Campaign gather all discards on pile 0; the other modes use the pile of the
    // card's colour.
    const int pile = mode == MatchModeSolitaire || mode == MatchModeCampaign ? 0 : colour;
    // moveCard is called on the receiving stack and takes the source index and source stack. The
    // turn fields are set only after it succeeds, which keeps a refused play free of side effects.
    if (discardPiles[pile].moveCard(handIndex, seat->hand) == nullptr) return false;
    card->setLocation(this, {LocationDiscardPile, colour});
  } else {
    if (seat->rows[colour].moveCard(handIndex, seat->hand) == nullptr) return false;
    card->setLocation(this, {LocationRow, seat->getIndex()});
  }
  // lastCard outlives the move that follows: movePiece clears cardInPlay but still tests lastCard
  // to choose between PhaseCardToDraw and PhaseIdle, and canDrawFromDiscardPile compares it with a
  // pile's top card.
  lastCard = card;
  cardInPlay = card;
  lastCardDiscarded = discard;
  if (!discard) {
    if (mode == MatchModeCampaign) campaignRowStatistics(seat, colour);
    // In Solitaire, once the finished pieces equal the number of colours, each further card laid
    // on a row earns a coin. The match's own startCoin_ serves every time, so no board tile is
    // taken.
    if (mode == MatchModeSolitaire && finishedPieceCount == colorCount()) {
      startCoin_.kind = BonusCoin;
      seat->collectBonus(this, &startCoin_);
      notifyBonusCollected(this, seat, &startCoin_);
    }
  }
  notifyCardPlayed(this, seat, card, discard);
  return true;
}

// Runs of consecutive values and repeats of equal values in the row of the laid colour.
void Match::campaignRowStatistics(Player* seat, int colour) {
  const CampaignLevel* lv = level();
  CardStack& row = seat->rows[colour];
  // Fewer than two cards can hold neither a step nor a repeat. The whole row is recounted on each
  // call, so the results replace the stored points instead of being added to them.
  if (lv == nullptr || row.count < 2) return;
  int groupLength = 1;
  int repeats = 0;
  int runSteps = 0;
  int runs = 0;
  int extraCards = 0;
  // s counts steps between cards, not cards. Two steps make a run and each further step is an
  // extra card: 2, 3, 4, 5 has three steps, hence one run and one extra card.
  auto closeRun = [&](int s) {
    if (s >= 2) ++runs;
    if (s >= 3) extraCards += s - 2;
  };
  for (int i = 1; i < row.count; ++i) {
    const int v = row.at(i)->value;
    const int previous = row.at(i - 1)->value;
    // An equal value leaves the current run open, so 3, 4, 4, 5 still has two steps and counts as
    // a run. Repeats start at the third equal card: four equal cards give two repeats.
    if (v == previous) {
      ++groupLength;
      if (groupLength >= 3) ++repeats;
      continue;
    }
    groupLength = 1;
    if (std::abs(v - previous) == 1) {
      ++runSteps;
    } else {
      closeRun(runSteps);
      runSteps = 0;
    }
  }
  // This is the run that reaches the row's last card. It is scored like the closed ones, and its
  // length is also needed for the message below.
  const int openSteps = runSteps;
  closeRun(runSteps);

  const int newRunPoints = lv->runPoints() * runs + lv->runCardPoints() * extraCards;
  const int newEqualPoints = lv->equalValuePoints() * repeats;
  // The comparison must come before the stored points are overwritten; a message is posted only
  // when the points have risen.
  const bool runGrew = newRunPoints > seat->runPoints[colour];
  const bool equalGrew = newEqualPoints > seat->equalValuePoints[colour];
  seat->runPoints[colour] = newRunPoints;
  seat->equalValuePoints[colour] = newEqualPoints;
  if (runGrew && openSteps >= 2) {
    // The message carries what one more card is worth: at two steps the run has just formed and
    // runPoints is reported, from three steps on only runCardPoints.
    const int a = openSteps >= 3 ? lv->runCardPoints() : lv->runPoints();
    postDruidMessage(static_cast<int16_t>(a), static_cast<int16_t>(openSteps), 3);
  }
  if (equalGrew) postDruidMessage(static_cast<int16_t>(lv->equalValuePoints()), 0, 4);
}

void Match::drawCard(int colour) {
  // -1 stands for the draw pile and is passed on as a null colour. Other values outside the colour
  // slots draw nothing.
  Color* c = colour >= 0 && colour < MaxColorSlots ? &colors[colour] : nullptr;
  if (colour != -1 && c == nullptr) return;
  drawCardFrom(currentPlayer, c);
}

void Match::drawCardFrom(Player* seat, Color* colour) {
  if (seat == nullptr) return;
  const int seatIndex = seat->getIndex();
  if (colour != nullptr) {
    const int c = colour->index;
    if (c < 0 || c >= MaxColorSlots) return;
    CardStack& pile = discardPiles[c];
    // An empty discard pile gives a null card, and the listeners are still told of the attempt.
    Card* card = pile.count > 0 ? seat->hand.moveCard(pile.count - 1, pile) : nullptr;
    if (card != nullptr) card->setLocation(this, {LocationHand, seatIndex});
    notifyCardDrawn(this, seat, &pile, card);
    return;
  }
  // drawableCount, not count, decides whether the pile gives a card; the card itself comes from
  // the last index.
  if (drawPile.drawableCount() > 0) {
    Card* card = seat->hand.moveCard(drawPile.count - 1, drawPile);
    if (card != nullptr) card->setLocation(this, {LocationHand, seatIndex});
    notifyCardDrawn(this, seat, &drawPile, card);
    return;
  }
  // Only Classic and Moorvale report a draw that found no card; in the other modes it passes
  // silently.
  if (mode == MatchModeClassic || mode == MatchModeMoorvale) {
    notifyCardDrawn(this, seat, &drawPile, nullptr);
  }
}

bool Match::canDrawFromDiscardPile(int colour) const {
  if (colour < 0 || colour >= MaxColorSlots) return false;
  if (discardAlwaysDrawable) return true;
  // In Moorvale the seat may not draw from the pile whose colour matches its chosenCardColor.
  if (mode == MatchModeMoorvale && currentPlayer != nullptr && currentPlayer->chosenCardColor == colour) {
    return false;
  }
  // With no discard to protect, every pile is allowed. The answer does not promise that the pile
  // holds a card; drawCardFrom copes with an empty one.
  if (lastCard == nullptr || !lastCardDiscarded) return true;
  const CardStack& pile = discardPiles[colour];
  // Keeps a seat from taking back the card that was just discarded while it still lies on top.
  if (pile.count == 0 || pile.top() == lastCard) return false;
  return true;
}

void Match::movePiece(Color* colour, Piece* piece) {
  Player* seat = currentPlayer;
  if (seat == nullptr || piece == nullptr) return;
  // A null colour with a card in play means the colour is to be derived from that card. If it
  // stays null, advancePiece makes a free step, or asks for a colour when the piece is not on a
  // path yet.
  if (colour == nullptr && cardInPlay != nullptr) {
    const int cardColour = cardInPlay->colour;
    const bool sixth = isSpecialSixthPathField() && chosenPathIndex == SixthPath;
    Piece* onColour = nullptr;
    if (mode == MatchModeCampaign) {
      const int asked = sixth && piece->step == nullptr ? SixthPath : cardColour;
      onColour = seat->campaignPieceForColor(this, asked, nullptr);
    } else {
      onColour = seat->pieceOnColor(cardColour);
    }
    // The piece on the card's colour has finished its path, so the card is not bound to that
    // colour and the chosen piece moves freely.
    if (onColour != nullptr && onColour->isAtPathEnd()) {
      colour = nullptr;
    } else if (mode == MatchModeCampaign && sixth && onColour == nullptr) {
      colour = &colors[SixthPath];
    } else if (cardColour >= 0 && cardColour < MaxColorSlots) {
      colour = &colors[cardColour];
    }
  }
  // advancePiece sets reachedBonus only when a tile is reached, so an older tile left here would
  // be collected again.
  reachedBonus = nullptr;
  advancePiece(seat, piece, colour);
  cardInPlay = nullptr;

  Bonus* tile = reachedBonus;
  if (tile == nullptr) {
    // When a piece awaits its colour, advancePiece has already set PhaseColorToMove, which must
    // not be overwritten.
    if (pieceAwaitingColor == nullptr) setPhase(seat, lastCard != nullptr ? PhaseCardToDraw : PhaseIdle);
  } else {
    collectBonusFor(seat, tile, piece->kind == PieceSymbol);
    switch (tile->kind) {
      case BonusClover:
        setPhase(seat, PhaseBonusActPiece);
        break;
      case BonusTwoCards:
      case BonusThreeCards:
      case BonusFourCards:
        // The card count is computed from the kind's number: a kind numbered 16 gives 2 cards, or
        // 4 for a PieceSymbol piece. Renumbering the kinds would change the counts.
        addExtraCards(seat, (tile->kind - 14) * (piece->kind == PieceSymbol ? 2 : 1));
        setPhase(seat, PhaseCardToDraw);
        break;
      case BonusSkull:
        // A Campaign skull keeps its step when collected, so tile->step is still usable here.
        setPhase(seat, mode == MatchModeCampaign && tile->step != nullptr ? PhaseSkull : PhaseCardToDraw);
        break;
      default:
        setPhase(seat, PhaseCardToDraw);
        break;
    }
  }
  seat->handChanged = true;
}

void Match::advancePiece(Player* seat, Piece* piece, Color* colour) {
  pieceAwaitingColor = nullptr;
  if (seat == nullptr || piece == nullptr) return;
  // Below, a non-null lv also serves as the sign that Campaign rules apply.
  const CampaignLevel* lv = mode == MatchModeCampaign ? level() : nullptr;
  bool moved = false;

  auto stepAhead = [&]() {
    PathStep* from = piece->step;
    const int row = from->pathIndex;
    const int next = from->position + 1;
    if (row < 0 || row >= StepRows || next >= MaxPathSteps) return;
    PathStep* to = &steps[row][next];
    // A full step refuses the piece before it is taken off its old one, so a refused move leaves
    // it where it was.
    if (to->pieceCount >= MaxPiecesPerStep) return;
    from->removePiece(piece);
    to->addPiece(piece);
    piece->step = to;
    moved = true;
    if (lv != nullptr && isLastStep(next)) {
      postDruidMessage(static_cast<int16_t>(lv->scoreValue(0)), 0, 1);
    }
  };
  auto enterRow = [&](int row) {
    if (row < 0 || row >= StepRows) return;
    PathStep* to = &steps[row][0];
    if (to->pieceCount >= MaxPiecesPerStep) return;
    to->addPiece(piece);
    piece->step = to;
    moved = true;
  };

  if (colour != nullptr) {
    const int c = colour->index;
    bool onThatColour = false;
    if (piece->step != nullptr) {
      // A Campaign path can change colour from step to step, so the step ahead must match.
      // Otherwise the colour of the step under the piece decides.
      onThatColour = lv != nullptr ? lv->stepColor(piece->step->pathIndex, piece->step->position + 1) == c
                                   : piece->step->colour == c;
    }
    if (onThatColour) {
      if (!piece->isAtPathEnd()) stepAhead();
    } else if (piece->step == nullptr) {
      const bool sixth = isSpecialSixthPathField();
      // A piece enters a colour's path only while the seat has no piece for that colour. With the
      // special sixth path, colour 0 or SixthPath may then still enter that path.
      if (seat->pieceForColorInMatch(this, c) == nullptr) {
        enterRow(lv != nullptr ? campaignPathForColor(c) : c);
      } else if (sixth && (c == 0 || c == SixthPath)) {
        enterRow(SixthPath);
      }
    }
  } else {
    if (piece->step == nullptr) {
      pieceAwaitingColor = piece;
      setPhase(seat, PhaseColorToMove);
      return;
    }
    if (!piece->isAtPathEnd()) stepAhead();
  }

  if (!moved) return;
  // A piece at its path end never gets this far, so each arrival on the last step is counted once.
  if (isLastStep(piece->step->position)) ++finishedPieceCount;
  Bonus* tile = piece->step->bonus;
  // Outside Campaign the test runs after the move, so the piece that fills the last end zone slot
  // no longer reaches its tile.
  if (tile != nullptr && (mode == MatchModeCampaign || !isEndZoneFull())) {
    reachedBonus = tile;
    lastReachedBonus = tile;
  }
}

void Match::collectBonusFor(Player* seat, Bonus* tile, bool twice) {
  if (seat == nullptr || tile == nullptr) return;
  seat->collectBonus(this, tile);
  if (twice && tile->kind != BonusClover && tile->kind != BonusSkull) {
    seat->collectBonus(this, tile);
  }
  if (tile->kind == BonusClover) seat->extraMove = true;
  // A tile that is neither takeable nor in a Campaign match gets no taker and stays on its step,
  // where later pieces can reach it too.
  if (tile->isTakeable() || mode == MatchModeCampaign) {
    tile->taker = seat;
    if (tile->kind != BonusSkull) {
      // The step's pointer is cleared first, because the step is found through tile->step.
      if (tile->step != nullptr) tile->step->bonus = nullptr;
      tile->step = nullptr;
    }
    // A Moorvale tile stays on its cell once taken, so the cell's tile list and the
    // tile agree (and a client's copy, which never collects, shows the same board).
  }
  if (mode == MatchModeCampaign && tile->kind == BonusWishStone) {
    // The taker was set above, so the stone collected now counts as taken and the last one
    // completes the set.
    bool allTaken = true;
    for (int k = 0; k < bonusTileCount(); ++k) {
      const Bonus* b = bonusOrder[k];
      if (b != nullptr && b->kind == BonusWishStone && b->taker == nullptr) allTaken = false;
    }
    const CampaignLevel* lv = level();
    if (allTaken && lv != nullptr) {
      seat->wishStoneSetPoints = lv->scoreValue(1);
      postDruidMessage(static_cast<int16_t>(seat->wishStoneSetPoints), 0, 2);
    }
  }
  notifyBonusCollected(this, currentPlayer, tile);
}

// Extra cards come from the reserve onto the draw pile; missing ones are counted.
void Match::addExtraCards(Player* seat, int count) {
  reserveExhausted = false;
  int added = 0;
  for (int k = 0; k < count; ++k) {
    // Once the reserve is empty the loop runs on to count every missing card: asking for 4 with 1
    // left adds one card and raises missingCards by 3.
    Card* card = reserve.count > 0 ? drawPile.moveCard(0, reserve) : nullptr;
    if (card == nullptr) {
      reserveExhausted = true;
      if (currentPlayer != nullptr) ++currentPlayer->missingCards;
      continue;
    }
    card->setLocation(this, {LocationDrawPile, 0});
    ++added;
  }
  if (added > 0 && listener != nullptr) listener->onExtraCardsAdded(this, seat, added);
  // In Campaign the hand is then refilled up to one card below the level's hand size.
  const CampaignLevel* lv = mode == MatchModeCampaign ? level() : nullptr;
  if (lv == nullptr) return;
  // Each draw must add a card, so a seat that cannot draw never holds the match here.
  for (int attempt = 0; attempt < handSize && seat->hand.count < lv->handSize - 1 && drawPile.count > 0;
       ++attempt) {
    const int before = seat->hand.count;
    seat->drawCard(this);
    if (seat->hand.count <= before) break;
  }
}

bool Match::isCampaignTargetReached() const {
  const CampaignLevel* lv = mode == MatchModeCampaign ? level() : nullptr;
  if (lv == nullptr || players[0] == nullptr) return false;
  return players[0]->bonusScore(true) + players[0]->pieceScore() >= lv->targetPoints;
}

bool Match::isEndZoneFull() const {
  // Campaign has no slot count; reaching the target points takes its place.
  if (mode == MatchModeCampaign) return isCampaignTargetReached();
  int count = 0;
  if (mode == MatchModeMoorvale) {
    if (moorvaleBoard == nullptr) return false;
    // Moorvale counts the pieces on all cells from the end zone column onward; Classic below
    // counts those on the last step of each path.
    for (int r = 0; r < MoorvaleRows; ++r) {
      for (int c = MoorvaleEndZoneColumn; c < MoorvaleColumns; ++c) {
        const MoorvaleCell* cell = moorvaleBoard->cellAt(r, c);
        if (cell != nullptr) count += static_cast<int>(cell->pieces.size());
      }
    }
    return count >= EndZoneSlots;
  }
  for (int c = 0; c < ClassicColors; ++c) count += steps[c][PathLastStep].pieceCount;
  return count >= EndZoneSlots;
}

bool Match::isLastStep(int position) const {
  const CampaignLevel* lv = mode == MatchModeCampaign ? level() : nullptr;
  // Positions start at 0, so on a Campaign path of length 9 the last step is position 8.
  if (lv != nullptr) return position + 1 >= lv->pathLength;
  return position == PathLastStep;
}

bool Match::isCardPlayableInCampaign(const Card* card) const {
  const CampaignLevel* lv = mode == MatchModeCampaign ? level() : nullptr;
  if (lv == nullptr) return true;
  if (card == nullptr) return false;
  const Player* seat = players[0];
  if (seat == nullptr) return false;
  bool occupied[StepRows] = {};
  const int n = seat->pieceCount();
  for (int i = 0; i < n; ++i) {
    const Piece* p = seat->pieces[i];
    if (p == nullptr || p->kind < 0 || p->step == nullptr) continue;
    const int path = p->step->pathIndex;
    const int pos = p->step->position;
    if (path >= 0 && path < StepRows) occupied[path] = true;
    // For a piece at its path end the colour of its own step still counts, so such a card remains
    // playable.
    const int ahead = p->isAtPathEnd() ? lv->stepColor(path, pos) : lv->stepColor(path, pos + 1);
    if (ahead == card->colour) return true;
  }
  for (int p = 0; p < pathCount(); ++p) {
    // A path without a piece can be entered with the colour of its first step.
    if (!occupied[p] && lv->stepColor(p, 0) == card->colour) return true;
  }
  return false;
}

void Match::endOfTurnCleanup() {
  if (mode == MatchModeCampaign) {
    campaignCleanup();
  } else if (mode == MatchModeSolitaire) {
    solitaireCleanup();
  }
}

// Campaign: while the target is not reached, cards that can no longer be laid leave the
// draw pile, the reserve and the hand, and the seat draws for the hand cards it lost.
void Match::campaignCleanup() {
  const CampaignLevel* lv = level();
  Player* seat = players[0];
  if (lv == nullptr || seat == nullptr) return;
  if (seat->bonusScore(true) + seat->pieceScore() >= lv->targetPoints) return;

  int removed = 0;
  int fromReserve = 0;
  // Cards that can no longer follow their row.
  for (int colour : lv->colors.values) {
    if (colour < 0 || colour >= MaxColors) continue;
    CardStack& row = seat->rows[colour];
    // The row does not change while the piles are filtered, so one direction serves both loops.
    const int direction = row.rowDirection(nullptr);
    // Walks from the top down, since taking a card out shifts only the indices already visited.
    for (int i = drawPile.count - 1; i >= 0; --i) {
      Card* card = drawPile.at(i);
      if (card->colour != colour || canPlayOnRow(card, direction, row, true)) continue;
      if (discardPiles[0].moveCard(i, drawPile) == nullptr) continue;
      card->setLocation(this, {LocationDiscardPile, card->colour});
      ++removed;
    }
    for (int i = reserve.count - 1; i >= 0; --i) {
      Card* card = reserve.at(i);
      if (card->colour == colour && !canPlayOnRow(card, direction, row, true)) {
        // Reserve cards are counted apart: they enter lastPutAway, but not cardsLost or the
        // onCardsRemoved count.
        reserve.removeAt(i);
        ++fromReserve;
      }
    }
  }
  // Colours that no path can use any more.
  bool alive[MaxColors] = {};
  // On single-colour paths every colour stays alive, so only the row test can rule a card out.
  if (lv->singleColorPaths) {
    for (bool& a : alive) a = true;
  } else {
    for (int p = 0; p < pathCount(); ++p) {
      int last = -1;
      for (int i = 0; i < seat->pieceCount(); ++i) {
        const Piece* q = seat->pieces[i];
        if (q != nullptr && q->kind >= 0 && q->step != nullptr && q->step->pathIndex == p) {
          last = std::max(last, q->step->position);
        }
      }
      const int length = lv->paths[static_cast<size_t>(p)].stepCount;
      // Looks from the step after the furthest piece, or from that piece's own step at the end.
      // With length 9, no piece gives 0, position 4 gives 5 and position 8 gives 8.
      const int from = last < 0 ? 0 : (last + 1 >= length ? last : last + 1);
      for (int s = from; s < length; ++s) {
        const int c = lv->stepColor(p, s);
        if (c >= 0 && c < MaxColors) alive[c] = true;
      }
    }
    for (int i = drawPile.count - 1; i >= 0; --i) {
      Card* card = drawPile.at(i);
      if (card->colour >= 0 && card->colour < MaxColors && alive[card->colour]) continue;
      if (discardPiles[0].moveCard(i, drawPile) == nullptr) continue;
      card->setLocation(this, {LocationDiscardPile, card->colour});
      ++removed;
    }
  }
  if (removed > 0 && listener != nullptr) listener->onCardsRemoved(this, seat, removed);

  // Hand cards that can no longer be laid leave the game; the seat draws for each.
  int fromHand = 0;
  for (int i = seat->hand.count - 1; i >= 0; --i) {
    Card* card = seat->hand.at(i);
    const int colour = card->colour;
    const bool dead = colour < 0 || colour >= MaxColors || !alive[colour];
    bool stuck = dead;
    if (!dead) {
      CardStack& row = seat->rows[colour];
      stuck = !canPlayOnRow(card, row.rowDirection(nullptr), row, true);
    }
    if (!stuck) continue;
    seat->hand.removeAt(i);
    card->setLocation(this, {LocationDiscardPile, colour});
    ++fromHand;
  }
  int replaced = 0;
  if (drawPile.count > 0) {
    for (int k = 0; k < fromHand; ++k) {
      const int before = seat->hand.count;
      seat->drawCard(this);
      seat->hand.sortAscending();
      // Stops when a draw did not enlarge the hand, so replaced counts only cards really received.
      if (seat->hand.count <= before) break;
      ++replaced;
    }
  }
  cardsLost += removed + fromHand;
  // The four counts describe the latest cleanup that removed something, and serial rises by one
  // with each of them.
  if (removed + fromHand + fromReserve > 0) {
    lastPutAway.hand = fromHand;
    lastPutAway.replaced = replaced;
    lastPutAway.pile = removed;
    lastPutAway.reserve = fromReserve;
    ++lastPutAway.serial;
  }
}

// Solitaire: drawable cards that can no longer follow their row leave the game.
void Match::solitaireCleanup() {
  Player* seat = players[0];
  if (seat == nullptr) return;
  for (int colour = 0; colour < colorCount(); ++colour) {
    const CardStack& row = seat->rows[colour];
    const int direction = row.rowDirection(nullptr);
    // A row with no direction yet rules out no card.
    if (direction == RowOpen) continue;
    // The lowest keptOut cards are never examined: with 40 cards and keptOut 10, indices 39 down
    // to 10 are checked.
    for (int i = drawPile.count - 1; i >= drawPile.keptOut && i >= 0; --i) {
      Card* card = drawPile.at(i);
      if (card->colour != colour || rowTakesCard(*card, direction, row)) continue;
      drawPile.removeAt(i);
      // Unlike in Campaign, the card goes to no pile and no replacement is drawn.
      card->setLocation(this, {LocationNone, -1});
    }
  }
}

}  // namespace xq::druvan
