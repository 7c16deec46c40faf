#pragma once
// What a seat has seen when it drew while the draw pile kept its size. Seats that lay no
// card and draw only discard-pile tops hand the same cards round among their hands and
// the discard piles; once a seat stands before its draw in a position it has already
// drawn in, the match goes round the same turns again and would never end.

#include <cstdint>
#include <vector>

#include "logic/rules/Match.h"
#include "logic/rules/Player.h"

namespace xq::druvan::AI_MV {

class DrawPositionMemory {
 public:
  // Whether the seat has already stood before a draw in this very position (its own hand
  // and everything every seat can see: the draw pile's size, the discard piles, the rows,
  // the hand sizes and the pieces) since the draw pile last changed; the position is
  // remembered either way.
  bool seenBefore(const Match& m, const Player& seat);

 private:
  int32_t drawCount_ = -1;
  std::vector<std::vector<int16_t>> seen_;
};

}  // namespace xq::druvan::AI_MV
