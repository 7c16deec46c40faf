// The moves and queries of the Moorvale variant: pieces step from cell to cell along the
// board's links, onto a successor whose colour matches the card (or that takes any colour).
#include <algorithm>
#include <vector>

#include "logic/rules/Match.h"
#include "logic/rules/MoorvaleBoard.h"
#include "logic/rules/Player.h"

namespace xq::druvan {

namespace {

bool isCountedKind(int kind) { return kind >= 0 && kind < BonusKindCount; }

// Appends the successors of the cell that a card of the colour enters, in link order.
void appendReachable(const MoorvaleCell* cell, int colour, std::vector<MoorvaleCell*>& out) {
  if (!cell) return;
  for (MoorvaleCell* next : cell->successors) {
    if (next && next->accepts(colour)) out.push_back(next);
  }
}

bool canMoveOn(const MoorvaleCell* cell, int colour) {
  if (!cell) return false;
  for (const MoorvaleCell* next : cell->successors) {
    if (next && next->accepts(colour)) return true;
  }
  return false;
}

}  // namespace

void Match::moveMoorvalePiece(Piece* piece, MoorvaleCell* cell) {
  Player* seat = currentPlayer;
  if (!seat) return;
  if (!cell) {
    // No cell to go to (a piece on a path end, or none of its links takes the colour):
    // the move ends without a step, as a move that reached no tile.
    pieceAwaitingColor = nullptr;
    reachedBonus = nullptr;
    cardInPlay = nullptr;
    setPhase(seat, lastCard ? PhaseCardToDraw : PhaseIdle);
    seat->handChanged = true;
    return;
  }

  advanceMoorvalePiece(piece, cell);
  cardInPlay = nullptr;

  Bonus* tile = reachedBonus;
  if (tile && !isCountedKind(tile->kind)) {
    // A tile of no known kind (never on a built board) is not collected.
    reachedBonus = nullptr;
    tile = nullptr;
  }
  if (!tile) {
    if (!pieceAwaitingColor) setPhase(seat, lastCard ? PhaseCardToDraw : PhaseIdle);
    seat->handChanged = true;
    return;
  }

  const bool symbolPiece = piece && piece->kind == PieceSymbol;
  collectBonusFor(seat, tile, symbolPiece);
  switch (tile->kind) {
    case BonusClover:
      setPhase(seat, PhaseBonusActPiece);
      break;
    case BonusTwoCards:
    case BonusThreeCards:
    case BonusFourCards: {
      const int n = (tile->kind - 14) * (symbolPiece ? 2 : 1);
      addExtraCards(seat, n);
      setPhase(seat, PhaseCardToDraw);
      break;
    }
    case BonusSkull:
      setPhase(seat, (mode == MatchModeCampaign && tile->step) ? PhaseSkull : PhaseCardToDraw);
      break;
    case BonusDiscardCard:
      setPhase(seat, PhaseChooseToUseDiscardBonus);
      break;
    default:
      setPhase(seat, PhaseCardToDraw);
      break;
  }
  seat->handChanged = true;
}

void Match::advanceMoorvalePiece(Piece* piece, MoorvaleCell* cell) {
  pieceAwaitingColor = nullptr;
  if (!piece || !cell || !moorvaleBoard) return;
  MoorvaleCell* from = piece->cell;
  // A piece stands on the start cell or a grid cell; one that is not listed where its
  // pointer says stays where it is.
  if (!from || !from->removePiece(piece)) return;
  cell->pieces.push_back(piece);
  piece->cell = cell;
  if (cell->column == MoorvaleLastColumn) ++finishedPieceCount;

  Bonus* tile = cell->firstFreeBonus();
  if (!tile) {
    reachedBonus = lastReachedBonus = nullptr;
  } else if (!isEndZoneFull()) {
    reachedBonus = lastReachedBonus = tile;
  } else {
    // Collection has stopped; a tile reached earlier in the turn is not reached again.
    reachedBonus = nullptr;
  }
}

bool Match::isMoorvaleTarget(const Piece* piece, const MoorvaleCell* cell) const {
  if (!piece || !cell || !piece->cell) return false;
  const auto& next = piece->cell->successors;
  if (std::find(next.begin(), next.end(), cell) == next.end()) return false;
  if (pieceAwaitingColor == piece) return true;
  return lastCard && cell->accepts(lastCard->colour);
}

int Match::countCollectedBonuses(int seatIndex, int kind) const {
  if (seatIndex < 0 || seatIndex >= MaxSeats || !players[seatIndex]) return 0;
  const Player* seat = players[seatIndex];
  int n = 0;
  for (const Bonus* tile : moorvaleBonuses) {
    if (tile->kind == kind && tile->taker == seat) ++n;
  }
  return n;
}

void Player::movablePiecesVariant(std::vector<Piece*>& out, int colour) const {
  out.clear();
  const int n = pieceCount();
  for (int i = 0; i < n && i < MaxPieceSlots; ++i) {
    Piece* piece = pieces[i];
    if (piece && canMoveOn(piece->cell, colour)) out.push_back(piece);
  }
}

void Player::reachableCells(std::vector<MoorvaleCell*>& out, int colour) const {
  out.clear();
  if (chosenPiece < 0 || chosenPiece >= pieceCount() || chosenPiece >= MaxPieceSlots) return;
  const Piece* piece = pieces[chosenPiece];
  if (!piece) return;
  if (colour == -1) {
    // The colour of the card played in this turn.
    const Card* card = match ? match->lastCard : nullptr;
    if (!card) return;
    colour = card->colour;
  }
  appendReachable(piece->cell, colour, out);
}

}  // namespace xq::druvan
