// Placeholder bodies of the state record until it lands.
#include <cstring>

#include "logic/rules/Match.h"

namespace xq::druvan {

void Match::writeState(uint8_t record[MatchStateRecordSize]) const {
  std::memset(record, 0, MatchStateRecordSize);
}

void Match::readState(const uint8_t*) {}

void Match::placePieceOnPath(Piece*, int, int) {}

void Match::placeMoorvalePiece(Piece*, int, int) {}

}  // namespace xq::druvan
