/*
 * Turns a match into the plain numbers a plan works with: path gains, piece positions, turns left
 * and score standing. ColorInfo::init must run first, since it binds match and seat and builds the
 * step tables; after that refreshPositions alone follows the pieces, and the tables keep the
 * bonuses as init found them. The turn and score estimates don't use that context. Each gathers
 * its figures from the match and passes them to a function that works on numbers alone, so the
 * arithmetic can be called without a match.
 */
#include "logic/ai/PlanningContext.h"

#include <algorithm>
#include <climits>

#include "logic/rules/Match.h"
#include "logic/rules/Player.h"
#include "logic/rules/Records.h"
#include "logic/rules/Scoring.h"

namespace xq::druvan {

const PositionTuple allPiecesAtEndPositions{8, 8, 8, 8, 8, 0};

namespace {

// The step of a colour's path at a position, or null.
const PathStep* pathStep(const Match* match, int colour, int position) {
  if (match == nullptr || colour < 0 || colour >= ClassicColors || position < 0 || position >= MaxPathSteps)
    return nullptr;
  return match->paths[colour].steps[position];
}

// A missing step or one outside the path reads as BonusNone, so callers need no bounds checks of
// their own.
int bonusKindAt(const Match* match, int colour, int position) {
  const PathStep* step = pathStep(match, colour, position);
  if (step == nullptr || step->bonus == nullptr) return BonusNone;
  return step->bonus->kind;
}

// Position of the seat's piece on the colour, -1 when it has none there.
int piecePosition(const Player* player, int colour) {
  const Piece* piece = player->pieceOnColor(colour);
  if (piece == nullptr || piece->step == nullptr) return -1;
  return piece->step->position;
}

StepMove makeStepMove(const Match* match, int colour, int from, int to) {
  StepMove move;
  move.from = from;
  move.to = to;
  move.pointChange = pathPoints(to) - pathPoints(from);
  // Starts one past `from`: the bonus under the piece doesn't count again, while the one on `to`
  // does.
  for (int position = from + 1; position <= to; ++position) {
    const int kind = bonusKindAt(match, colour, position);
    if (kind >= BonusPoints1 && kind <= BonusPoints3)
      move.tileValue += 4 - kind;
    else if (kind == BonusClover)
      ++move.cloversPassed;
  }
  return move;
}

}  // namespace

int pathPoints(int position) {
  if (position < 0) return 0;
  return PathPositionPoints[std::min(position, PathLastStep)];
}

// For example, move(-1, 2) reads slot 0, entry 2. A move that stays put or goes back gives a
// negative index and so null.
const StepMove* StepTable::move(int from, int to) const {
  const int slot = from + 1;
  const int index = to - from - 1;
  if (slot < 0 || slot >= SlotCount || index < 0 || index >= slots[slot].count) return nullptr;
  return &slots[slot][index];
}

void ColorInfo::init(const Match* boundMatch, const Player* boundPlayer) {
  match = boundMatch;
  player = boundPlayer;
  for (int colour = 0; colour < ClassicColors; ++colour) {
    StepTable& table = steps[colour];
    table.colour = colour;
    for (int slot = 0; slot < StepTable::SlotCount; ++slot) {
      GrowArray<StepMove>& moves = table.slots[slot];
      // Empties the slot first, so that a second init replaces the moves instead of adding to
      // them.
      growArray(moves, -moves.count);
      const int from = slot - 1;
      StepMove* added = growArray(moves, PathLastStep - from);
      if (added == nullptr) continue;
      for (int j = 0; j < moves.count; ++j) moves[j] = makeStepMove(match, colour, from, from + 1 + j);
    }
  }
  refreshPositions();
}

void ColorInfo::refreshPositions() {
  if (player == nullptr) return;
  for (int colour = 0; colour < ClassicColors; ++colour)
    positions[static_cast<std::size_t>(colour)] = static_cast<std::int8_t>(piecePosition(player, colour));
  // Tuples are compared whole, so the unused last byte must stay the same everywhere.
  positions[ClassicColors] = 0;
}

int estimateTurnsLeft(int drawPileCount, int keptOut, int seats) {
  seats = std::max(1, seats);
  const int drawable = std::max(0, drawPileCount - keptOut);
  // Rounds up before taking one off: 10 drawable cards and 4 seats give 13 / 4 = 3, so 2 turns.
  return std::max(0, (drawable + seats - 1) / seats - 1);
}

int estimateTurnsLeft(const Match* match) {
  return estimateTurnsLeft(match->drawPile.count, match->drawPile.keptOut, match->numPlayers);
}

// Plays the race forward on a copy of the positions, one move per opponent and round.
// `race.positions` has three rows, so `race.opponents` must not exceed 3. The round in which the
// zone fills isn't counted, so 0 means it fills during the first.
int roundsUntilEndZoneFull(const EndZoneRace& race, int turnsLeft) {
  int positions[3][ClassicColors];
  int inEndZone = 0;
  for (int o = 0; o < race.opponents; ++o) {
    for (int c = 0; c < ClassicColors; ++c) {
      positions[o][c] = race.positions[o][c];
      if (positions[o][c] >= EndZoneFirstStep) ++inEndZone;
    }
  }
  // If the opponents already hold enough pieces there, one more arrival is still required;
  // otherwise the race would end before any move.
  const int target = std::max(EndZoneSlots, inEndZone + 1);
  for (int round = 0; round < turnsLeft; ++round) {
    for (int o = 0; o < race.opponents; ++o) {
      if (inEndZone >= target) return round;
      // The piece closest to the end zone moves; no piece counts from -1.
      int best = -1;
      int bestDistance = INT_MAX;
      for (int c = 0; c < ClassicColors; ++c) {
        const int distance = EndZoneFirstStep - positions[o][c];
        // Pieces already in the end zone have no distance left and are passed over. On a tie the
        // lower colour moves.
        if (distance > 0 && distance < bestDistance) {
          best = c;
          bestDistance = distance;
        }
      }
      // All five pieces are in, so this opponent adds nothing more.
      if (best < 0) continue;
      int& position = positions[o][best];
      // Clovers chain: from 2, with clovers on 3 and 4, the piece ends on 5. The chain stops at
      // the first end-zone step.
      ++position;
      while (position < EndZoneFirstStep && race.clover[best][position]) ++position;
      if (position >= EndZoneFirstStep) ++inEndZone;
    }
    if (inEndZone >= target) return round;
  }
  return std::max(0, turnsLeft);
}

// Leaves `turnsLeftAtStart` untouched; the other fields are written anew.
void refreshTurnEstimate(const Player* player, TurnEstimate& estimate, const Match* match) {
  estimate.turnsLeftNow = estimateTurnsLeft(match);
  estimate.spare[0] = estimate.spare[1] = 0;
  estimate.scale = 1.0f;

  EndZoneRace race;
  const int seats = std::min(match->numPlayers, MaxSeats);
  for (int j = 1; j < seats; ++j) {
    const Player* opponent = match->players[(player->index + j) % seats];
    // An empty seat takes no row, so the rows stay contiguous.
    if (opponent == nullptr) continue;
    for (int c = 0; c < ClassicColors; ++c) race.positions[race.opponents][c] = piecePosition(opponent, c);
    ++race.opponents;
  }
  for (int c = 0; c < ClassicColors; ++c)
    for (int p = 0; p <= PathLastStep; ++p) race.clover[c][p] = bonusKindAt(match, c, p) == BonusClover;
  estimate.roundsUntilFull = roundsUntilEndZoneFull(race, estimate.turnsLeftNow);
}

ScoreStanding standingFromScores(int ownScore, const int* otherScores, int others, int seats) {
  ScoreStanding standing;
  standing.ownScore = ownScore;
  standing.smallestLead = 1000;
  for (int i = 0; i < others; ++i)
    standing.smallestLead = std::min(standing.smallestLead, ownScore - otherScores[i]);
  const int comfortable = 90 / std::max(1, seats);
  // With 4 seats the mark is 90 / 4 = 22: a score of 15 gives -7, whereas 30 against a best
  // opponent of 35 gives the lead, -5.
  standing.pressure = ownScore < comfortable ? ownScore - comfortable : standing.smallestLead;
  return standing;
}

void computeStanding(ScoreStanding& standing, const Match* match, const Player* player) {
  const auto score = [](const Player* p) { return p->bonusScore(false) + p->pieceScore(); };
  int others[MaxSeats];
  int count = 0;
  const int seats = std::min(match->numPlayers, MaxSeats);
  for (int i = 0; i < seats; ++i) {
    const Player* other = match->players[i];
    // Seats that haven't joined are left out, yet the seat count passed on below still includes
    // them.
    if (other != nullptr && other != player && other->joined) others[count++] = score(other);
  }
  standing = standingFromScores(score(player), others, count, match->numPlayers);
}

}  // namespace xq::druvan
