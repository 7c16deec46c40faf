#pragma once
// The Hard player's tuning and judging object. The Hard plan search asks it
// whether a lone candidate may be played and, for pairs of candidates, which
// of the two is better; the comparison is an ordered list of tests (the
// filter, the end-game danger of a play, then by the kinds of the two moves
// the points target, the colours kept, the cards given up and their odds, the
// race for tiles, the spread of the hand and the clovers ahead), each of
// which decides or passes on. It keeps no state: everything comes from the
// search, its settings, the planning context and the player's live standing.

#include <cstdint>

namespace xq::druvan {

class Card;
class Match;
class HardColorInfo;
class HardPlanSearch;
struct HardPlanCandidate;
struct StepMove;
struct StepTable;

namespace AI_v9 {

class Personality {
 public:
  virtual ~Personality() = default;

  // The confidence threshold the player starts its searches with: 0.5 for
  // every number of seats.
  virtual float baseThreshold(std::int32_t seats) const;
  // +1 when a is the better candidate, -1 when b is, 0 when the tests find
  // no difference; between two discards the answer is +-0.75 or 0.
  virtual float compareCandidates(HardPlanSearch* search, HardPlanCandidate* a, HardPlanCandidate* b);
  // Whether the only candidate with a card may be played.
  virtual bool acceptCandidate(HardPlanSearch* search, HardPlanCandidate* candidate);
  // The colours a seat may start freely: 4 with three seats, 3 with four,
  // 5 otherwise.
  virtual std::int32_t countBySeats(const Match* match) const;
  // The same count in a second slot.
  virtual std::int32_t countBySeatsAgain(const Match* match) const;
};

// The filter both judgements apply: a card drawn from a discard pile is not
// thrown away again within four turns, a play may not skip too many cards for
// the share of the game played (when skipTest is set), and a new colour is
// started beyond the seat's allowance only when its line or its first steps
// promise enough.
bool filterCandidate(Personality* personality, HardPlanSearch* search, HardColorInfo* context,
                     HardPlanCandidate* candidate, bool skipTest, bool favoured);
// The end-game value of playing the card when one or two end-zone slots are
// left: 12 from position 5, 9 from 4, -100 for filling the last slot while
// lead + gain is below 0, else 0.
int lastSlotValue(HardPlanSearch* search, const Card* card, HardColorInfo* context, int gain);
// The move from `from` up to `to` when `to` lies above `from` and not beyond
// 8; null otherwise.
const StepMove* forwardStepMove(const StepTable& steps, int from, int to);

}  // namespace AI_v9
}  // namespace xq::druvan
