#pragma once
// The Hard player's plan search: an evolved copy of the Normal engine. It
// lists the same kinds of candidate moves (cards to lay on the lines they
// start, rows to wait on, discards that keep a row's plan) and values each by
// where its plan takes the pieces, but it knows three further modes (planning
// with the hand's cards only, the immediate value of a single step, and an
// end-zone guard that accepts only plans filling the remaining end-zone
// slots), rates discards by which opponent could still use the card, and
// chooses by a pairwise tournament that the player's personality judges.
// Everything here runs on the Hard player's decision thread and only reads
// the match.

#include <cstdint>
#include <memory>

#include "logic/ai/GrowArray.h"
#include "logic/ai/LineRecords.h"
#include "logic/ai/PlanSearch.h"
#include "logic/ai/PlanningContext.h"
#include "logic/rules/CardStack.h"

namespace xq::druvan {

class Card;
class OddsTable;

namespace AI_v9 {
class Personality;
}

// How long the game is likely to last, in own turns, as the Hard player
// keeps it.
struct HardTurnEstimate {
  std::int32_t turnsLeftAtStart = 0;  // S: set at the seat's first decision
  std::int32_t turnsLeftNow = 0;      // T
  // R: whole rounds before the opponents alone would fill the end zone.
  std::int32_t roundsUntilFull = 0;
  float fractionPlayed = 0.0f;  // (S - T) / S
  std::int32_t spare[2] = {0, 0};
  float scale = 1.0f;
};

// The Hard player's planning context: the Normal one, with the turn estimate
// and the live standing that the personality judges by.
class HardColorInfo : public ColorInfo {
 public:
  HardTurnEstimate* turnEstimate = nullptr;  // not owned
  // The player's standing as its own moves keep it current; null reads the
  // match's scores afresh.
  const ScoreStanding* standing = nullptr;  // not owned

  // The smallest lead over an opponent.
  int smallestLead() const;
};

// What the player asks of one run.
struct HardPlanSettings {
  float thresholds[5] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f};  // per colour, for the odds
  std::int32_t horizon = 1;                              // own turns the plan may use
  std::int32_t turnsLeft = 0;                            // the player's turns left now
  float rankFactor = 0.85f;                              // the cut of the colour ranking
  bool greedyExtraSteps = true;
  // Read by the personality only: a short plan, and the points that would
  // put the seat ahead.
  bool shortHorizon = false;
  std::int32_t targetPoints = 0;
  // The discard risk counts only the leading opponent.
  bool riskFromLeaderOnly = false;
  // Only plans that fill every end-zone slot still open are feasible.
  bool mustFillEndZone = false;
  // Plan with the cards in hand only, and list no discards.
  bool heldCardsOnly = false;
};

// One card to lay or discard now, or a row to wait on, with its plan.
struct HardPlanCandidate {
  Card* card = nullptr;  // null: nothing is played now
  bool discard = false;
  bool listed = false;  // evaluated on its own, not copied from another
  LineOption* line = nullptr;
  PositionTuple endPositions{};
  PositionTuple targets{};
  float tournamentScore = 0.0f;
  std::int16_t points = 0;
  std::int16_t immediatePoints = 0;  // of the single step it makes now
  std::int16_t discardRisk = 0;
};

// What a run leaves for the player: the same as the Normal search leaves.
using HardPlanResult = PlanResult;

// The move between two positions of a step table: a target above 8 counts as
// 8 (overflow gets the steps cut off) and a start above 8 as 8; a target below
// the start gives the move from the target up to the start with the direction
// flag set. Null for equal positions or a move outside the table.
const StepMove* stepMoveBetween(int from, int to, const StepTable& steps, int* overflow, bool* downward);
// The first option of the record, in list order, whose direction is the given
// one or uncommitted and whose state is the given one (state 3 takes 0 or 1).
LineOption* findOption(const ColorLineRecord& record, int direction, int state);
// The state argument of findOption that takes both line states.
constexpr int AnyLineState = 3;

// What laying the candidate's card wins from a takeable tile on the next step
// against the pieces and seats that would otherwise take it: own gain plus the
// best opponent gain. With one end-zone slot left a step into the end zone is
// worth nothing (and the gain is left unwritten).
int raceValue(const HardPlanCandidate& candidate, const HardColorInfo& context, int slotsLeft, int* ownGain);
// The usable cards that laying the candidate's card now skips in its line,
// plus those of the opposite direction an open row gives up.
int cardsGivenUp(const HardPlanCandidate& candidate, const HardColorInfo& context);
// Whether moving the player's piece of the colour from position 5 into the end
// zone would leave it ahead (0), behind (1) or level (2; in tie mode 1 with a
// lead above 0, else 0); -1 when no such piece stands on 5.
int endGameStatus(const Player* player, const StepTable& steps, int colour, int lead, bool tieMode);
// The unseen and discarded cards of the colour that an opponent's row could
// still take, as the planning seat sees them.
int opponentRowReach(const HardColorInfo& context, const CardStack& row, int colour);
// The Normal estimate over the five colours, plus the share of the game played.
void refreshHardTurnEstimate(const Player* player, HardTurnEstimate& estimate, const Match* match);

class HardPlanSearch {
 public:
  HardPlanSearch(OddsTable& odds, AI_v9::Personality& personality);
  ~HardPlanSearch();
  HardPlanSearch(const HardPlanSearch&) = delete;
  HardPlanSearch& operator=(const HardPlanSearch&) = delete;

  // Deletes the memo and, with withMemo, starts an empty one.
  void reset(bool withMemo);
  // Plans over the seat's hand, with extraHandCard (when given) counted as
  // one more hand card; the match is left as it is.
  void run(HardColorInfo* context, const HardPlanSettings& settings, Card* extraHandCard = nullptr);

  HardColorInfo* context = nullptr;
  HardPlanSettings settings;
  std::int32_t doubleColour = -1;  // the last colour whose record carries the double mark
  ColorLineRecord records[ClassicColors];
  std::int32_t coloursWithPiece = 0;
  // Over the colours (and those with a piece): the larger of the two
  // directions' playable hand cards.
  std::int32_t playableSum = 0;
  std::int32_t placedPlayableSum = 0;
  HardPlanResult result;
  std::unique_ptr<PlanMemo> memo;

  OddsTable& odds() const { return odds_; }
  AI_v9::Personality& personality() const { return personality_; }
  // The last run's candidates in their listed order (and the discard
  // copies appended after the sort), and the tournament's order of those
  // with a card; both are rebuilt by the next run.
  const GrowArray<HardPlanCandidate>& candidates() const { return candidates_; }
  const GrowArray<HardPlanCandidate*>& tournament() const { return tournament_; }

  // The steps of a run, open for the tests and the personality.
  // Signed points of moving from B to E, with the double colour's weight; a
  // point tile on position 6 adds nothing when it would fill the last slot.
  int hardPlanValue(const PositionTuple& ends, const PositionTuple& base, int slotsLeft) const;
  // Where the pieces end when the plan takes them from F to T and every
  // clover passed (and every step beyond 8) is spent as an extra step; the
  // flag tells whether the guard mode is satisfied.
  bool hardResolveTargets(const PositionTuple& from, const PositionTuple& targets, int slotsLeft,
                          PositionTuple& ends);
  // Wanted cards the line can expect within the horizon at the threshold,
  // plus those already in hand.
  int hardExpectedCards(const LineOption& line, float threshold, int horizon) const;
  // Plans the line L with the best lines of the other colours; with
  // immediateOnly only L's single step. The targets are written even when
  // the candidate is infeasible.
  bool hardEvaluateCandidate(const LineOption* line, bool playNow, bool discard, bool immediateOnly,
                             PositionTuple& targets, PositionTuple& ends);
  // 3 when an opponent that still has a turn could lay the card and has a
  // reason to, else 0.
  int hardDiscardRisk(const Card* card) const;
  // Step values of the colours for handing out extra steps.
  void stepValues(const PositionTuple& targets, int values[5]) const;
  // The colour of a line's record, -1 when it has none.
  static int lineColour(const LineOption* line);

  // The hand the run plans with.
  CardStack& hand() { return hand_; }

 private:
  int addCandidate(const HardPlanCandidate& candidate);
  void addDiscardCopy(int from, Card* card);
  void rankColours();
  void chooseByTournament();

  OddsTable& odds_;
  AI_v9::Personality& personality_;
  CardStack hand_{true};
  GrowArray<HardPlanCandidate> candidates_;
  GrowArray<HardPlanCandidate*> tournament_;
  int bestPoints_ = 0;
};

}  // namespace xq::druvan
