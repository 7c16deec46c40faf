#pragma once
// The Normal player's plan search. For every card it could lay or discard now
// (and for every row it could wait on) it plans, colour by colour, how far each
// piece gets within a horizon of own turns if the rows draw the cards the odds
// promise, hands out the clover extra steps of that plan, values the end
// positions in points and picks the candidate whose plan promises the most.
// Everything here runs on the owning player's decision thread and only reads
// the match. The tuple helpers, the enumerations, the memo and the colour
// ranking are free functions so that the Hard engine can use them unchanged.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "logic/ai/GrowArray.h"
#include "logic/ai/LineRecords.h"
#include "logic/ai/PlanningContext.h"
#include "logic/rules/CardStack.h"

namespace xq::druvan {

class Card;
class OddsTable;

// The rank a colour gets before it is ranked.
constexpr int UnrankedColour = 6;
// What a discard costs when an opponent could still lay the card.
constexpr int OpenDiscardRisk = 3;

// What the player asks of one run.
struct PlanSettings {
  float thresholds[6] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};  // per colour, for the odds
  std::int32_t horizon = 1;                                    // own turns the plan may use
  float rankFactor = 0.85f;                                    // the cut of the colour ranking
  bool greedyExtraSteps = true;  // one distribution of extra steps instead of all
};

// One card to lay or discard now, or a row to wait on, with its plan.
struct PlanCandidate {
  Card* card = nullptr;  // null: nothing is played now
  bool discard = false;
  bool listed = false;  // evaluated on its own, not copied from another
  LineOption* line = nullptr;
  PositionTuple endPositions{};
  PositionTuple targets{};
  std::int16_t points = 0;
  std::int16_t discardRisk = 0;
  std::int16_t score = 0;
  std::int16_t bonusRaceValue = 0;
  bool lastSlot = false;
  std::int16_t lastSlotCount = 0;
};

// How much a colour matters to the plans of a run: 0 for the likeliest.
struct ColorRank {
  std::int32_t rank = UnrankedColour;
  std::int32_t sum = 0;
  std::int32_t colour = 0;
};

// What a run leaves for the player.
struct PlanResult {
  bool found = false;  // a candidate was chosen and it has a card
  Card* card = nullptr;
  bool discard = false;
  std::int32_t pointsGap = 0;  // most points of any candidate minus the chosen one's
  PositionTuple targets{};
  PositionTuple endPositions{};
  std::int32_t points = 0;
  std::int32_t stepsBeyondHorizon = 0;  // targets - current positions - horizon
  ColorRank ranks[ClassicColors];       // by colour
  std::int32_t slotsLeft = 0;           // end-zone slots no piece fills yet
};

// The key of one evaluation: the full targets, the base positions and the
// excess over the horizon. Every byte is kept, so no two questions share an
// entry.
struct PlanMemoKey {
  PositionTuple targets{};
  PositionTuple base{};
  std::int32_t excess = 0;

  bool operator==(const PlanMemoKey& other) const {
    return targets == other.targets && base == other.base && excess == other.excess;
  }
};

struct PlanMemoKeyHash {
  std::size_t operator()(const PlanMemoKey& key) const;
};

// What an evaluation decided: feasible or not, and if so its targets and ends.
struct PlanMemoOutcome {
  bool feasible = false;
  PositionTuple targets{};
  PositionTuple endPositions{};
};

PlanMemoKey packMemoKey(const PositionTuple& targets, const PositionTuple& base, int excess);

// The best of the plans a search weighs, one after another: the first with
// the highest value.
struct BestPlan {
  bool found = false;
  int value = 0;
  PositionTuple targets{};
  PositionTuple ends{};

  // Keeps the plan when it is the first or worth more than the best so far;
  // true when it was kept and takes every piece to the end, which ends the
  // caller's loop over its list.
  bool offer(const PositionTuple& planTargets, const PositionTuple& planEnds, int planValue);
  // The outcome to remember; a plan that was found is also written out.
  PlanMemoOutcome settle(PositionTuple& outTargets, PositionTuple& outEnds) const;
};

// The memo of evaluations of one search. Its outcomes hold only for the
// positions, hand and line records they were computed with, so its owner
// resets it whenever those change.
class PlanMemo {
 public:
  const PlanMemoOutcome* find(const PlanMemoKey& key) const;
  void store(const PlanMemoKey& key, const PlanMemoOutcome& outcome);
  std::size_t size() const { return entries_.size(); }

 private:
  std::unordered_map<PlanMemoKey, PlanMemoOutcome, PlanMemoKeyHash> entries_;
};

// The lowest score of a near-best candidate: the chosen score times the float 0.9,
// taken in double precision and truncated (so 10 gives 8, not 9).
int nearBestCut(int chosenScore);
// Appends a tuple; a failed allocation drops it.
void appendTuple(GrowArray<PositionTuple>& out, const PositionTuple& tuple);
// A position as the step tables see it: above 8 counts as 8, below -1 as -1.
int cappedPosition(int position);
// The clovers passed between two tuples, counted up when `to` lies above.
int applyStepMoves(const StepTable* steps, const PositionTuple& from, const PositionTuple& to);
// The targets with every colour above 8 cut to 8, and in `extra` the steps
// cut off plus the clovers passed from `from` to the cut targets.
PositionTuple cutAtPathEnd(const StepTable* steps, const PositionTuple& from, const PositionTuple& targets,
                           int& extra);
// The steps left up to 8 over the colours whose target lies below 8.
int roomBelowPathEnd(const PositionTuple& targets);
// The index of the first of the largest of the first `bytes` bytes.
int argmaxPosition(const PositionTuple& tuple, int bytes = 6);
// Sum of the targets minus sum of the positions, over the five colours.
int advanceTotal(const PositionTuple& targets, const PositionTuple& positions);
// Every way to lower the targets toward the base by exactly `excess` steps
// (colours 0 to 4 depth first, each first unchanged), or the base itself when
// the room is smaller; nothing when a target already lies below its base.
void enumerateReductions(const PositionTuple& targets, const PositionTuple& base, int excess,
                         GrowArray<PositionTuple>& out);
// Every keep-or-drop choice of the new pieces that would end on 0, 1 or 2,
// keeping all first; nothing when there is no such piece.
void enumerateWeakDrops(const PositionTuple& targets, const PositionTuple& base,
                        GrowArray<PositionTuple>& out);
// Hands `weigh` every plan a cut-down evaluation considers: each reduction of
// the planned targets by the excess (the targets themselves when there is
// none and a weak piece asks for the choices) and, for each, every weak-drop
// choice (the reduction itself when there is none). An answer of true from
// `weigh` passes over the rest of that reduction's choices.
template <class Weigh>
void forEachPlanVariant(const PositionTuple& planned, const PositionTuple& base, int excess, bool anyWeak,
                        Weigh&& weigh) {
  GrowArray<PositionTuple> reductions;
  if (excess > 0) enumerateReductions(planned, base, excess, reductions);
  if (reductions.count == 0 && anyWeak) appendTuple(reductions, planned);
  GrowArray<PositionTuple> variants;
  for (const PositionTuple& reduced : reductions) {
    enumerateWeakDrops(reduced, base, variants);
    if (variants.count == 0) appendTuple(variants, reduced);
    for (const PositionTuple& variant : variants)
      if (weigh(variant)) break;
  }
}
// The ways to hand out `extra` steps over the colours below 8. Greedy: one
// way, the colours taking steps in order of their step value, highest first;
// otherwise every way (colours 0 to 4 depth first, each first taking none).
void enumerateDistributions(const PositionTuple& targets, int extra, const int stepValues[5], bool greedy,
                            GrowArray<PositionTuple>& out);
// Sorts the entries by sum, largest first, and ranks them: an entry below the
// cut (trunc(largest sum x factor), at least 1) that differs from the one
// before it ranks one further down.
void rankColors(ColorRank entries[ClassicColors], float rankFactor);
// Pieces on positions 6 and above: the seat's own from the context's
// position tuple, every other seat's from the match.
int countEndZonePieces(const ColorInfo& context);
// Step values of the colours for handing out extra steps: the target, ten more
// for the double colour and, for a piece short of 8, the tiles and clovers left
// before 8 and the own cards of the colour's best held line.
void colourStepValues(const ColorInfo& context, const ColorLineRecord records[ClassicColors],
                      int doubleColour, const PositionTuple& targets, int values[5]);

// A comparator that answers above 0 when a comes first, below 0 when b does.
using FloatComparator = float (*)(const void* a, const void* b, void* extra);
// sortByComparator over count records of the given size, ordered by a float
// comparator; equal records end as that procedure leaves them.
void sortWithFloatComparator(void* records, int count, int recordSize, FloatComparator compare, void* extra);

class PlanSearch {
 public:
  explicit PlanSearch(OddsTable& odds);
  ~PlanSearch();
  PlanSearch(const PlanSearch&) = delete;
  PlanSearch& operator=(const PlanSearch&) = delete;

  // Deletes the memo and, with withMemo, starts an empty one.
  void reset(bool withMemo);
  // Plans over the seat's hand, with extraHandCard (when given) counted as
  // one more hand card; the match is left as it is.
  void run(ColorInfo* context, const PlanSettings& settings, Card* extraHandCard = nullptr);

  ColorInfo* context = nullptr;
  PlanSettings settings;
  std::int32_t doubleColour = -1;  // the last colour whose record carries the double mark
  ColorLineRecord records[ClassicColors];
  PlanResult result;
  std::unique_ptr<PlanMemo> memo;

  // The last run's candidates in their final order, and its colour
  // statistics in ranked order; both are rebuilt by the next run.
  const GrowArray<PlanCandidate>& candidates() const { return candidates_; }
  const ColorRank* rankedColours() const { return ranked_; }
  // Evaluations that went past the simple case, and how many of them the
  // memo answered.
  int deepEvaluations() const { return deepEvaluations_; }
  int memoHits() const { return memoHits_; }

  // The steps of a run, open for the tests and the Hard engine.
  // Signed points of moving from B to E, with the double colour's weight.
  int planValue(const PositionTuple& ends, const PositionTuple& base) const;
  // Where the pieces end when the plan takes them from F to T and every
  // clover passed (and every step beyond 8) is spent as an extra step.
  PositionTuple resolveTargets(const PositionTuple& from, const PositionTuple& targets);
  // Step values of the colours for handing out extra steps.
  void stepValues(const PositionTuple& targets, int values[5]) const;
  // Plans the line L with the best lines of the other colours.
  bool evaluateCandidate(const LineOption* line, bool playNow, bool discard, PositionTuple& targets,
                         PositionTuple& ends);
  int discardRisk(Card* card) const;
  int bonusRaceValue(const Card* card) const;
  void scoreCandidate(PlanCandidate& candidate) const;
  int skippedCards(const PlanCandidate& candidate) const;
  static float compareByScore(const void* a, const void* b, void* search);
  static float compareForPick(const void* a, const void* b, void* search);

  // The hand the run plans with.
  CardStack& hand() { return hand_; }

 private:
  int lineColour(const LineOption* line) const;
  float threshold(int colour) const;
  int addCandidate(const PlanCandidate& candidate);
  void addDiscardCopy(int from, Card* card);
  void finish();

  OddsTable& odds_;
  CardStack hand_{true};
  GrowArray<PlanCandidate> candidates_;
  ColorRank ranked_[ClassicColors];
  ScoreStanding standing_;
  int deepEvaluations_ = 0;
  int memoHits_ = 0;
};

}  // namespace xq::druvan
