#pragma once

#include <array>
#include <cstdint>

#include "logic/ai/GrowArray.h"
#include "logic/rules/Types.h"

namespace xq::druvan {

class Match;
class Player;

// For the colours 0 to 4 the position (0 to 8) of the seat's piece on that
// colour's path, or -1 when it has none there; byte 5 is always 0.
using PositionTuple = std::array<std::int8_t, 6>;

// {8, 8, 8, 8, 8, 0}: every piece at the end of its path.
extern const PositionTuple allPiecesAtEndPositions;

// Path points of a classic position: -1 counts 0 and above 8 counts as 8.
int pathPoints(int position);

// What a piece gains by moving from one position to a higher one.
struct StepMove {
  std::int32_t from = 0;           // -1 to 8
  std::int32_t to = 0;             // from + 1 to 8
  std::int32_t pointChange = 0;    // path points of to minus those of from
  std::int32_t tileValue = 0;      // point tiles passed: 3, 2, 1 for kinds 1, 2, 3
  std::int32_t cloversPassed = 0;  // steps holding a clover
  std::int32_t spare = 0;
};

// Every StepMove of one colour: slot from + 1 (0 to 9) holds the 8 - from
// moves from `from` to each position above it, move j going to from + 1 + j.
struct StepTable {
  static constexpr int SlotCount = 10;

  std::int32_t colour = -1;
  GrowArray<StepMove> slots[SlotCount];

  // The move between two positions, or null when it is not in the table.
  const StepMove* move(int from, int to) const;
};

// A planning seat's context: the match, the seat, its piece positions and
// the step tables of the five paths.
class ColorInfo {
 public:
  // Read-only: the plans run on the seat's decision thread.
  const Match* match = nullptr;
  const Player* player = nullptr;
  PositionTuple positions{-1, -1, -1, -1, -1, 0};
  StepTable steps[ClassicColors];

  // Binds the context and builds the five step tables from the paths.
  void init(const Match* match, const Player* player);
  // Reads the seat's piece position on every colour.
  void refreshPositions();
};

// How long the game is likely to last, in own turns.
struct TurnEstimate {
  std::int32_t turnsLeftAtStart = 0;
  std::int32_t turnsLeftNow = 0;
  // Whole rounds before the opponents alone would fill the end zone.
  std::int32_t roundsUntilFull = 0;
  std::int32_t spare[2] = {0, 0};
  float scale = 1.0f;
};

// The seat's score against the others.
struct ScoreStanding {
  std::int32_t ownScore = 0;
  // Own score minus the best opponent's; 1000 when there is no opponent.
  std::int32_t smallestLead = 1000;
  // Own score minus 90 / seats while below that, else the smallest lead.
  std::int32_t pressure = 0;
};

// Own turns left: ceil(drawable cards / seats) - 1, never below 0.
int estimateTurnsLeft(int drawPileCount, int keptOut, int seats);
int estimateTurnsLeft(const Match* match);

// The opponents' pieces for the end-zone race: positions[o][c] for opponent o
// in seat order after the planning seat, -1 for no piece; clover[c][p] tells
// whether position p of colour c holds a clover.
struct EndZoneRace {
  int opponents = 0;
  int positions[3][ClassicColors] = {};
  bool clover[ClassicColors][PathLastStep + 1] = {};
};

// Rounds the opponents alone need to fill the end zone, at most turnsLeft.
int roundsUntilEndZoneFull(const EndZoneRace& race, int turnsLeft);

// Brings the estimate up to date for the planning seat.
void refreshTurnEstimate(const Player* player, TurnEstimate& estimate, const Match* match);

// The standing from the own score and those of the other seated players.
ScoreStanding standingFromScores(int ownScore, const int* otherScores, int others, int seats);
// The planning seat's standing in the match.
void computeStanding(ScoreStanding& standing, const Match* match, const Player* player);

}  // namespace xq::druvan
