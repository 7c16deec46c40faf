// Placeholder bodies of the Moorvale-only moves until the variant's rules land.
#include "logic/rules/Match.h"
#include "logic/rules/MoorvaleBoard.h"
#include "logic/rules/Player.h"

namespace xq::druvan {

void Match::moveMoorvalePiece(Piece*, MoorvaleCell*) {}

void Match::advanceMoorvalePiece(Piece*, MoorvaleCell*) {}

int Match::countCollectedBonuses(int, int) const { return 0; }

void Player::movablePiecesVariant(std::vector<Piece*>& out, int) const { out.clear(); }

void Player::reachableCells(std::vector<MoorvaleCell*>& out, int) const { out.clear(); }

}  // namespace xq::druvan
