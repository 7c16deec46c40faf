/*
 * Picks the card a computer seat lays or discards by planning how far each colour's piece can get.
 * run() rebuilds the colour records, lists candidates through a local Evaluation that calls back
 * into the search, sorts them by score and hands over to finish(), which picks among the
 * near-best. For a candidate, evaluateCandidate() turns expected cards into target positions and
 * cuts them to the horizon, while resolveTargets() spends the extra steps that clovers give. These
 * methods read context, settings, records and standing_, so run() sets them first; it leaves the
 * memo as it is, and reset() empties it.
 */
#include "logic/ai/PlanSearch.h"

#include <algorithm>
#include <vector>

#include "logic/ai/OddsTable.h"
#include "logic/ai/PlanCandidates.h"
#include "logic/rules/Card.h"
#include "logic/rules/Match.h"
#include "logic/rules/Player.h"
#include "logic/rules/Records.h"
#include "logic/rules/Scoring.h"
#include "logic/rules/Sorting.h"

namespace xq::druvan {

namespace {

// The near-best candidates are those scoring at least this share of the chosen one.
constexpr float PickShare = 0.9f;
// A last-slot play when the seat trails, and the weight of one free slot when it leads.
constexpr int TrailingLastSlotPenalty = 100;
constexpr int LastSlotWeight = 3;
// What a colour with the double mark adds to its step value.
constexpr int DoubleColourStepValue = 10;
// The slot of the seat's double piece.
constexpr int DoublePieceSlot = 4;

// Carries the caller's comparator and its extra pointer through the one context pointer of
// sortByComparator. It lives on the stack of sortWithFloatComparator, so it is valid during that
// sort only.
struct FloatComparatorContext {
  void* extra;
  FloatComparator compare;
};

// sortByComparator wants "element after pivot" as a positive answer.
int32_t floatComparatorAdapter(const void* element, const void* pivot, void* context) {
  const auto* adapter = static_cast<const FloatComparatorContext*>(context);
  // The sign is turned so that the larger record comes first: element 7 against pivot 4 compares
  // as 3, becomes -3 and returns -1, which puts 7 before 4.
  const float r = -adapter->compare(element, pivot, adapter->extra);
  return r > 0.0f ? 1 : (r < 0.0f ? -1 : 0);
}

// Keeps the colour next to its value, since sorting would otherwise lose which colour a value
// belongs to.
struct ColourValue {
  std::int32_t colour;
  std::int32_t value;
};

float compareColourValues(const void* a, const void* b, void*) {
  return static_cast<float>(static_cast<const ColourValue*>(a)->value -
                            static_cast<const ColourValue*>(b)->value);
}

float compareRankSums(const void* a, const void* b, void*) {
  return static_cast<float>(static_cast<const ColorRank*>(a)->sum - static_cast<const ColorRank*>(b)->sum);
}

void clear(GrowArray<PositionTuple>& out) { growArray(out, -out.count); }

// Depth-first over the colours: colour c is lowered by 0, 1, ... steps.
void reduceFrom(int colour, PositionTuple& tuple, const PositionTuple& base, int left,
                GrowArray<PositionTuple>& out) {
  // A tuple is kept only when all the steps have been taken off. With rooms 1 and 2 in the last
  // two colours and 2 steps to cut, this yields the cuts (0, 2) and (1, 1), in that order.
  if (colour == ClassicColors) {
    if (left == 0) appendTuple(out, tuple);
    return;
  }
  const int original = tuple[static_cast<std::size_t>(colour)];
  const int room = original - base[static_cast<std::size_t>(colour)];
  for (int cut = 0; cut <= std::min(room, left); ++cut) {
    tuple[static_cast<std::size_t>(colour)] = static_cast<std::int8_t>(original - cut);
    reduceFrom(colour + 1, tuple, base, left - cut, out);
  }
  // The tuple is shared by the whole recursion, so the colour is put back before the caller tries
  // its next cut.
  tuple[static_cast<std::size_t>(colour)] = static_cast<std::int8_t>(original);
}

void distributeFrom(int colour, PositionTuple& tuple, int left, GrowArray<PositionTuple>& out) {
  if (colour == ClassicColors) {
    if (left == 0) appendTuple(out, tuple);
    return;
  }
  // A colour at or past the path end takes no step. If the steps exceed the room of all colours
  // together, no tuple is appended at all; resolveTargets() handles that case before it gets here.
  const int original = tuple[static_cast<std::size_t>(colour)];
  const int room = original < PathLastStep ? PathLastStep - original : 0;
  for (int given = 0; given <= std::min(room, left); ++given) {
    tuple[static_cast<std::size_t>(colour)] = static_cast<std::int8_t>(original + given);
    distributeFrom(colour + 1, tuple, left - given, out);
  }
  tuple[static_cast<std::size_t>(colour)] = static_cast<std::int8_t>(original);
}

// A colour is weak when its piece is still at -1, before step 0, and the plan brings it no further
// than step 2.
bool isWeak(int base, int target) { return base == -1 && target >= 0 && target <= 2; }

int usableCards(const LineOption* line) { return line != nullptr ? line->counts.usable() : 0; }

}  // namespace

std::size_t PlanMemoKeyHash::operator()(const PlanMemoKey& key) const {
  // Each byte is xored in before the multiplication, so the order of the bytes counts and the same
  // positions on swapped colours normally hash differently.
  std::uint64_t h = 1469598103934665603ull;
  const auto mix = [&h](std::uint8_t byte) {
    h ^= byte;
    h *= 1099511628211ull;
  };
  for (std::int8_t b : key.targets) mix(static_cast<std::uint8_t>(b));
  for (std::int8_t b : key.base) mix(static_cast<std::uint8_t>(b));
  for (int shift = 0; shift < 32; shift += 8)
    mix(static_cast<std::uint8_t>(static_cast<std::uint32_t>(key.excess) >> shift));
  return static_cast<std::size_t>(h);
}

PlanMemoKey packMemoKey(const PositionTuple& targets, const PositionTuple& base, int excess) {
  return PlanMemoKey{targets, base, excess};
}

// Returns a pointer into the memo, or null on a miss. A stored infeasible outcome is a hit too, so
// the caller has to look at its feasible flag.
const PlanMemoOutcome* PlanMemo::find(const PlanMemoKey& key) const {
  const auto it = entries_.find(key);
  return it != entries_.end() ? &it->second : nullptr;
}

void PlanMemo::store(const PlanMemoKey& key, const PlanMemoOutcome& outcome) { entries_[key] = outcome; }

bool BestPlan::offer(const PositionTuple& planTargets, const PositionTuple& planEnds, int planValue) {
  // Only a strictly better value replaces the plan, so among equal plans the first one offered
  // stays. The order in which the enumerations append their tuples therefore decides ties.
  if (found && planValue <= value) return false;
  found = true;
  value = planValue;
  targets = planTargets;
  ends = planEnds;
  // True tells the caller to stop searching. It is returned just for an accepted plan that brings
  // all pieces to their end positions.
  return planEnds == allPiecesAtEndPositions;
}

// Without an accepted plan the two output tuples are left untouched and the outcome is marked
// infeasible.
PlanMemoOutcome BestPlan::settle(PositionTuple& outTargets, PositionTuple& outEnds) const {
  PlanMemoOutcome outcome;
  outcome.feasible = found;
  if (found) {
    outcome.targets = targets;
    outcome.endPositions = ends;
    outTargets = targets;
    outEnds = ends;
  }
  return outcome;
}

void appendTuple(GrowArray<PositionTuple>& out, const PositionTuple& tuple) {
  // When growArray gives no slot, the tuple is left out and the enumeration goes on.
  if (PositionTuple* slot = growArray(out, 1)) *slot = tuple;
}

int nearBestCut(int chosenScore) {
  // The product is truncated toward zero, and 0.9f is slightly below 0.9: a chosen score of 50
  // gives 44, not 45, and 37 gives 33.
  return static_cast<int>(static_cast<double>(chosenScore) * static_cast<double>(PickShare));
}

int cappedPosition(int position) { return std::clamp(position, -1, PathLastStep); }

// Nets the clovers between two sets of positions: a colour that moves forward adds those it
// passes, one that moves back subtracts them. The step table is asked with the lower position
// first, so the sign is applied here.
int applyStepMoves(const StepTable* steps, const PositionTuple& from, const PositionTuple& to) {
  int clovers = 0;
  for (int c = 0; c < ClassicColors; ++c) {
    const int f = cappedPosition(from[static_cast<std::size_t>(c)]);
    const int t = cappedPosition(to[static_cast<std::size_t>(c)]);
    if (f == t) continue;
    const StepMove* move = steps[c].move(std::min(f, t), std::max(f, t));
    if (move == nullptr) continue;
    clovers += t > f ? move->cloversPassed : -move->cloversPassed;
  }
  return clovers;
}

PositionTuple cutAtPathEnd(const StepTable* steps, const PositionTuple& from, const PositionTuple& targets,
                           int& extra) {
  // The extra steps are the steps cut off past the path end plus one for each clover passed on the
  // way to the cut targets. A target 2 past the end and one clover passed give 3. The sum can be
  // negative when targets lie behind from.
  PositionTuple cut = targets;
  extra = 0;
  for (int c = 0; c < ClassicColors; ++c) {
    std::int8_t& t = cut[static_cast<std::size_t>(c)];
    if (t > PathLastStep) {
      extra += t - PathLastStep;
      t = PathLastStep;
    }
  }
  extra += applyStepMoves(steps, from, cut);
  return cut;
}

int roomBelowPathEnd(const PositionTuple& targets) {
  int room = 0;
  for (int c = 0; c < ClassicColors; ++c)
    if (targets[static_cast<std::size_t>(c)] < PathLastStep)
      room += PathLastStep - targets[static_cast<std::size_t>(c)];
  return room;
}

// Among equal positions the lowest index wins.
int argmaxPosition(const PositionTuple& tuple, int bytes) {
  int best = 0;
  for (int i = 1; i < bytes; ++i)
    if (tuple[static_cast<std::size_t>(i)] > tuple[static_cast<std::size_t>(best)]) best = i;
  return best;
}

// Uses the targets as given, so steps planned past the path end count as well, and the total is
// negative when the targets lie behind.
int advanceTotal(const PositionTuple& targets, const PositionTuple& positions) {
  int total = 0;
  for (int c = 0; c < ClassicColors; ++c)
    total += targets[static_cast<std::size_t>(c)] - positions[static_cast<std::size_t>(c)];
  return total;
}

void enumerateReductions(const PositionTuple& targets, const PositionTuple& base, int excess,
                         GrowArray<PositionTuple>& out) {
  clear(out);
  int room = 0;
  for (int c = 0; c < ClassicColors; ++c) {
    const int r = targets[static_cast<std::size_t>(c)] - base[static_cast<std::size_t>(c)];
    // A target below its base cannot be reached by lowering, so the list stays empty. This happens
    // when a card laid now raises the base of a colour whose plan expects no card.
    if (r < 0) return;
    room += r;
  }
  // With enough room, every way to take off exactly excess steps is listed; an excess of 0 gives
  // the targets themselves. With some room but too little, such as room 3 for an excess of 5, the
  // base is the one plan. With no room and an excess, there is none.
  if (room >= excess) {
    PositionTuple work = targets;
    reduceFrom(0, work, base, excess, out);
  } else if (room > 0) {
    PositionTuple lowered = targets;
    for (int c = 0; c < ClassicColors; ++c)
      lowered[static_cast<std::size_t>(c)] = base[static_cast<std::size_t>(c)];
    appendTuple(out, lowered);
  }
}

void enumerateWeakDrops(const PositionTuple& targets, const PositionTuple& base,
                        GrowArray<PositionTuple>& out) {
  clear(out);
  int weak[ClassicColors];
  int k = 0;
  for (int c = 0; c < ClassicColors; ++c)
    if (isWeak(base[static_cast<std::size_t>(c)], targets[static_cast<std::size_t>(c)])) weak[k++] = c;
  if (k == 0) return;
  // Each bit of mask sends one weak colour back to -1, so 2 weak colours give 4 variants. Mask 0
  // comes first and keeps the full targets, which lets them win a tie. With no weak colour the
  // list stays empty and does not hold the targets.
  for (int mask = 0; mask < (1 << k); ++mask) {
    PositionTuple variant = targets;
    for (int i = 0; i < k; ++i)
      if (mask & (1 << i)) variant[static_cast<std::size_t>(weak[i])] = -1;
    appendTuple(out, variant);
  }
}

void enumerateDistributions(const PositionTuple& targets, int extra, const int stepValues[5], bool greedy,
                            GrowArray<PositionTuple>& out) {
  clear(out);
  // Without greedy, all ways to place exactly extra steps are listed, which grows quickly with
  // extra. Greedy gives a single way.
  if (!greedy) {
    PositionTuple work = targets;
    distributeFrom(0, work, extra, out);
    return;
  }
  ColourValue order[ClassicColors];
  for (int c = 0; c < ClassicColors; ++c) order[c] = ColourValue{c, stepValues[c]};
  sortWithFloatComparator(order, ClassicColors, sizeof(ColourValue), compareColourValues, nullptr);
  PositionTuple given = targets;
  int left = extra;
  // The most valuable colour is filled up to the path end before the next gets anything: with 3
  // steps to give and the best colour 2 short of the end, it takes 2 and the second takes 1. Steps
  // that fit nowhere are dropped.
  for (const ColourValue& entry : order) {
    if (left <= 0) break;
    std::int8_t& position = given[static_cast<std::size_t>(entry.colour)];
    if (position >= PathLastStep) continue;
    const int take = std::min(left, PathLastStep - position);
    position = static_cast<std::int8_t>(position + take);
    left -= take;
  }
  appendTuple(out, given);
}

void rankColors(ColorRank entries[ClassicColors], float rankFactor) {
  int largest = entries[0].sum;
  for (int i = 1; i < ClassicColors; ++i) largest = std::max(largest, entries[i].sum);
  // The cut is at least 1, so a sum of 0 or less is below it even when the factor gives nothing.
  const int cut = std::max(1, static_cast<int>(static_cast<float>(largest) * rankFactor));
  sortWithFloatComparator(entries, ClassicColors, sizeof(ColorRank), compareRankSums, nullptr);
  entries[0].rank = 0;
  // The rank rises only at a sum below the cut that differs from the one before it. With a factor
  // of 0.8, the sums 50, 42, 30, 30, 10 have the cut 40 and get the ranks 0, 0, 1, 1, 2. The
  // entries stay in sorted order, so callers find a colour by its colour field.
  for (int i = 1; i < ClassicColors; ++i) {
    const bool lower = entries[i].sum < cut && entries[i].sum != entries[i - 1].sum;
    entries[i].rank = entries[i - 1].rank + (lower ? 1 : 0);
  }
}

int countEndZonePieces(const ColorInfo& context) {
  int count = 0;
  for (int c = 0; c < ClassicColors; ++c)
    if (context.positions[static_cast<std::size_t>(c)] >= EndZoneFirstStep) ++count;
  const Match* match = context.match;
  if (match == nullptr) return count;
  for (int s = 0; s < std::min(match->numPlayers, MaxSeats); ++s) {
    const Player* other = match->players[s];
    // The planning seat was counted from the context's positions above; counting its board pieces
    // here would count them twice.
    if (other == nullptr || other == context.player) continue;
    for (int i = 0; i < std::min(other->pieceCount(), MaxPieceSlots); ++i) {
      const Piece* piece = other->pieces[i];
      if (piece != nullptr && piece->step != nullptr && piece->step->position >= EndZoneFirstStep) ++count;
    }
  }
  return count;
}

void colourStepValues(const ColorInfo& context, const ColorLineRecord records[ClassicColors],
                      int doubleColour, const PositionTuple& targets, int values[5]) {
  for (int c = 0; c < ClassicColors; ++c) {
    // For example, a double colour with target 6, a move to the end worth 5 in tiles and 1 clover,
    // and 2 own cards held gets 10 + 6 + 5 + 1 + 2 = 24. A colour already at the path end keeps
    // only the first two parts.
    int v = (c == doubleColour ? DoubleColourStepValue : 0) + targets[static_cast<std::size_t>(c)];
    const int current = context.positions[static_cast<std::size_t>(c)];
    if (current < PathLastStep) {
      if (const StepMove* move = context.steps[c].move(cappedPosition(current), PathLastStep))
        v += move->tileValue + move->cloversPassed;
      if (const LineOption* held = bestHeldOption(records[c])) v += held->counts.own;
    }
    values[c] = v;
  }
}

void sortWithFloatComparator(void* records, int count, int recordSize, FloatComparator compare, void* extra) {
  // The largest record comes first, and the range is given in bytes: 5 records of 8 bytes end at
  // 40.
  FloatComparatorContext adapter{extra, compare};
  sortByComparator(records, recordSize, floatComparatorAdapter, 0, recordSize * count, &adapter);
}

// The table is held by reference, so it must outlive the search.
PlanSearch::PlanSearch(OddsTable& odds) : odds_(odds) {}

PlanSearch::~PlanSearch() = default;

void PlanSearch::reset(bool withMemo) {
  // Without a memo evaluateCandidate() still works, but searches each deep plan again.
  memo.reset();
  if (withMemo) memo = std::make_unique<PlanMemo>();
}

int PlanSearch::lineColour(const LineOption* line) const {
  if (line == nullptr || line->record == nullptr || line->record->steps == nullptr) return -1;
  return line->record->steps->colour;
}

// The clamp lets the -1 of an unknown colour read the first entry instead of running off the
// array.
float PlanSearch::threshold(int colour) const { return settings.thresholds[std::clamp(colour, 0, 5)]; }

int PlanSearch::planValue(const PositionTuple& ends, const PositionTuple& base) const {
  bool anyMark = false;
  for (const ColorLineRecord& record : records) anyMark = anyMark || record.doubleMark;
  // With no double mark in any record, the colour that ends furthest along is treated as the
  // double one.
  const int likelyDouble = anyMark ? -1 : argmaxPosition(ends);
  int value = 0;
  for (int c = 0; c < ClassicColors; ++c) {
    const int e = cappedPosition(ends[static_cast<std::size_t>(c)]);
    const int b = cappedPosition(base[static_cast<std::size_t>(c)]);
    if (e == b) continue;
    const StepMove* move = context->steps[c].move(std::min(e, b), std::max(e, b));
    if (move == nullptr) continue;
    const bool counted = anyMark ? records[c].doubleMark : c == likelyDouble;
    // Only the path points are doubled, not the tiles: a point change of 10 with a tile value of 5
    // gives 25 on a counted colour and 15 on another.
    const int v = (counted ? 2 : 1) * move->pointChange + move->tileValue;
    value += e < b ? -v : v;
  }
  return value;
}

void PlanSearch::stepValues(const PositionTuple& targets, int values[5]) const {
  colourStepValues(*context, records, doubleColour, targets, values);
}

PositionTuple PlanSearch::resolveTargets(const PositionTuple& from, const PositionTuple& targets) {
  int extra = 0;
  const PositionTuple cut = cutAtPathEnd(context->steps, from, targets, extra);
  // Nothing is left to hand out when the pieces are all at the end, or when no clover and no
  // overrun gave a step. Targets behind from can make extra negative and also end here.
  if (cut == allPiecesAtEndPositions || extra <= 0) return cut;

  // When the extra steps fill all the remaining room there is nothing to choose. Returning here
  // also keeps the full enumeration below from getting more steps than it can place.
  if (roomBelowPathEnd(targets) <= extra) {
    PositionTuple all = cut;
    for (int c = 0; c < ClassicColors; ++c) all[static_cast<std::size_t>(c)] = PathLastStep;
    return all;
  }

  int values[ClassicColors];
  stepValues(cut, values);
  GrowArray<PositionTuple> ways;
  enumerateDistributions(cut, extra, values, settings.greedyExtraSteps, ways);
  BestPlan best;
  // If no way could be listed, the cut targets are still the answer.
  best.ends = cut;
  for (const PositionTuple& way : ways) {
    // The steps just handed out may pass more clovers and so earn further steps. Starting from cut
    // counts only the new clovers, and positions rise with each level, so the recursion ends when
    // no clover is passed or the path is full.
    const PositionTuple ends = resolveTargets(cut, way);
    if (best.offer(way, ends, planValue(ends, cut))) break;
  }
  return best.ends;
}

bool PlanSearch::evaluateCandidate(const LineOption* line, bool playNow, bool discard, PositionTuple& targets,
                                   PositionTuple& ends) {
  const PositionTuple& current = context->positions;
  const int horizon = settings.horizon;
  const int lineCol = lineColour(line);
  PositionTuple planned = current;
  int plannedCards = 0;
  bool anyWeak = false;
  for (int c = 0; c < ClassicColors; ++c) {
    const float t = threshold(c);
    // The candidate's own line is fixed for its colour; the other colours follow their best line,
    // so the candidate is valued as part of a whole plan.
    const LineOption* chosen = c == lineCol ? line : bestLine(records[c], *context, odds_, t, horizon);
    int x = 0;
    if (chosen != nullptr) {
      x = expectedCards(*context, odds_, *chosen, t, horizon);
      // One card of the kept line leaves the hand, so the plan counts on one card fewer, but not
      // below 0.
      if (discard && chosen == line) x = std::max(0, x - 1);
    }
    const int position = current[static_cast<std::size_t>(c)] + x;
    planned[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(position);
    plannedCards += x;
    anyWeak = anyWeak || isWeak(current[static_cast<std::size_t>(c)], position);
  }

  // A plan that fits the horizon and has no weak colour needs no variants. With a horizon of 8,
  // cards of 3, 2, 0, 1 and 2 are resolved directly; one more 2 would make an excess of 2 to be
  // cut below.
  if (plannedCards <= horizon && !anyWeak) {
    targets = planned;
    ends = resolveTargets(current, planned);
    return true;
  }

  ++deepEvaluations_;
  const int excess = std::max(0, plannedCards - horizon);
  PositionTuple base = current;
  // The card laid now has already paid for this step, so the base is raised to stop the reductions
  // from taking it away again.
  if (playNow && lineCol >= 0 && base[static_cast<std::size_t>(lineCol)] < PathLastStep)
    ++base[static_cast<std::size_t>(lineCol)];

  // The outcome also depends on the current positions, the step tables, the double marks and the
  // settings, none of which the key names separately. A memo may be kept across runs only while
  // these stay the same.
  const PlanMemoKey key = packMemoKey(planned, base, excess);
  if (memo) {
    if (const PlanMemoOutcome* known = memo->find(key)) {
      ++memoHits_;
      targets = known->targets;
      ends = known->endPositions;
      return known->feasible;
    }
  }

  BestPlan best;
  forEachPlanVariant(planned, base, excess, anyWeak, [&](const PositionTuple& variant) {
    // The ends start from the current positions so that clovers on the first step count, while the
    // value is measured from the base.
    const PositionTuple variantEnds = resolveTargets(current, variant);
    return best.offer(variant, variantEnds, planValue(variantEnds, base));
  });

  const PlanMemoOutcome outcome = best.settle(targets, ends);
  // Infeasible outcomes are stored as well, so a search that found nothing is not repeated.
  if (memo) memo->store(key, outcome);
  return best.found;
}

int PlanSearch::discardRisk(Card* card) const {
  const Match* match = context->match;
  const Player* self = context->player;
  const int colour = card->colour;
  if (colour < 0 || colour >= MaxColors) return 0;
  const int seats = std::min(match->numPlayers, MaxSeats);
  // Starts at the seat after this one and skips the seat itself. One joined opponent who could lay
  // the card on a row at once is enough; more of them do not raise the risk.
  for (int j = 1; j < seats; ++j) {
    const Player* other = match->players[(self->index + j) % seats];
    if (other == nullptr || !other->joined) continue;
    const CardStack& row = other->rows[colour];
    if (match->canPlayOnRow(card, row.rowDirection(nullptr), row, false)) return OpenDiscardRisk;
  }
  return 0;
}

int PlanSearch::bonusRaceValue(const Card* card) const {
  const Match* match = context->match;
  const Player* self = context->player;
  const int colour = card->colour;
  if (colour < 0 || colour >= ClassicColors) return 0;
  const Piece* piece = self->pieceOnColor(colour);
  const PathStep* at = piece != nullptr ? piece->step : nullptr;
  const int next = at != nullptr ? at->position + 1 : 0;
  // There is a race only if another piece shares the step with the seat's own and the next step
  // lies before the path end.
  if (next >= PathLastStep || at == nullptr || at->pieceCount - 1 <= 0) return 0;
  const PathStep* ahead = match->paths[colour].steps[next];
  const Bonus* tile = ahead != nullptr ? ahead->bonus : nullptr;
  if (tile == nullptr || !tile->isTakeable()) return 0;
  const bool campaign = match->mode == MatchModeCampaign;
  const int kind = tile->kind;
  // The gain is what one more bonus of this kind adds: if the points rise from 4 to 9 it is 5. A
  // loss counts as 0.
  const auto gain = [&](const Player* owner) {
    const int have = owner->counters[kind];
    return std::max(
        0, bonusPoints(match, kind - 1, have + 1, campaign) - bonusPoints(match, kind - 1, have, campaign));
  };
  const int own = gain(self);
  int theirs = 0;
  int cursor = 0;
  while (const Piece* other = at->nextPiece(cursor))
    if (other != piece && other->owner != nullptr) theirs = std::max(theirs, gain(other->owner));
  // Taking the tile also denies it to the others, so the highest rival gain is added: an own gain
  // of 5 against rivals at 3 and 6 gives 11.
  return own + theirs;
}

void PlanSearch::scoreCandidate(PlanCandidate& candidate) const {
  // The score is fixed when the candidate is added, so risk, bonus and last-slot fields must be
  // set before that. For example, 40 points and a bonus of 5 on the last slot while trailing score
  // 40 + 5 - 100 = -55.
  int score = candidate.points + candidate.bonusRaceValue - (candidate.discard ? candidate.discardRisk : 0);
  if (candidate.lastSlot)
    score += standing_.smallestLead < 0 ? -TrailingLastSlotPenalty
                                        : (EndZoneSlots - candidate.lastSlotCount) * LastSlotWeight;
  candidate.score = static_cast<std::int16_t>(score);
}

int PlanSearch::skippedCards(const PlanCandidate& candidate) const {
  const LineOption* line = candidate.line;
  const int colour = lineColour(line);
  if (colour < 0 || candidate.card == nullptr) return 0;
  const ColorLineRecord& record = records[colour];
  const int direction = line->direction == RowDescending ? RowDescending : RowAscending;
  int fromOpposite = 0;
  // On a row that has cards but no direction yet, laying in one direction gives up the usable
  // cards of the other. 1 - direction relies on the two directions being 0 and 1.
  if (context->player->rows[colour].count > 0 && record.rowDirection == RowOpen)
    fromOpposite = usableCards(findContinuation(record, 1 - direction));
  int before = 0;
  const DirectionCards& cards = record.directions[direction];
  int at = 0;
  if (cards.split.playable.indexOf(candidate.card, at) && at < cards.gaps.count)
    before = cards.gaps[at].before.usable();
  // The larger of the two losses counts, not their sum.
  return std::max(fromOpposite, before);
}

float PlanSearch::compareByScore(const void* a, const void* b, void*) {
  const auto& x = *static_cast<const PlanCandidate*>(a);
  const auto& y = *static_cast<const PlanCandidate*>(b);
  // A positive result puts the first candidate ahead. At equal scores a lay or a row to wait on
  // goes before a discard, and then the line with more usable cards leads.
  if (x.score != y.score) return static_cast<float>(x.score - y.score);
  if (x.discard != y.discard) return x.discard ? -1.0f : 1.0f;
  if (!x.discard) return static_cast<float>(usableCards(x.line) - usableCards(y.line));
  if (x.listed != y.listed) return x.listed ? 1.0f : -1.0f;
  return static_cast<float>(x.discardRisk - y.discardRisk);
}

float PlanSearch::compareForPick(const void* a, const void* b, void* searchPointer) {
  const auto& x = *static_cast<const PlanCandidate*>(a);
  const auto& y = *static_cast<const PlanCandidate*>(b);
  const auto* search = static_cast<const PlanSearch*>(searchPointer);
  if (x.discard || y.discard) {
    if (x.score != y.score) return static_cast<float>(x.score - y.score);
    if (x.discard != y.discard) return x.discard ? -1.0f : 1.0f;
    return 0.0f;
  }
  // Between two lays the score no longer matters, as both are near-best: the one that skips fewer
  // cards goes first, and on one colour the one with the larger spread.
  const int skippedX = search->skippedCards(x);
  const int skippedY = search->skippedCards(y);
  if (skippedX != skippedY) return static_cast<float>(skippedY - skippedX);
  const int colourX = search->lineColour(x.line);
  const int colourY = search->lineColour(y.line);
  if (colourX == colourY) {
    const auto spread = [&](const PlanCandidate& c) {
      const int d = c.line->direction == RowDescending ? RowDescending : RowAscending;
      return search->records[colourX].directions[d].spread;
    };
    return spread(x) - spread(y);
  }
  if (colourX < 0 || colourY < 0) return 0.0f;
  // Without a double mark the colour with the higher rank number, thus the smaller sum, is laid
  // first; with one, the unmarked colour is. The ranks must be in the result before this
  // comparison runs.
  if (search->doubleColour == -1)
    return static_cast<float>(search->result.ranks[colourX].rank - search->result.ranks[colourY].rank);
  const bool doubleX = colourX == search->doubleColour;
  const bool doubleY = colourY == search->doubleColour;
  if (doubleX != doubleY) return doubleX ? -1.0f : 1.0f;
  return 0.0f;
}

// Returns an index that holds until the candidates are sorted, or -1 when the array cannot grow.
int PlanSearch::addCandidate(const PlanCandidate& candidate) {
  PlanCandidate* slot = growArray(candidates_, 1);
  if (slot == nullptr) return -1;
  *slot = candidate;
  scoreCandidate(*slot);
  return candidates_.count - 1;
}

// A discard of the card that keeps the plan of candidate `from`.
void PlanSearch::addDiscardCopy(int from, Card* card) {
  // Taken by value, because adding a candidate can move the array that from points into.
  PlanCandidate copy = candidates_[from];
  copy.card = card;
  copy.discard = true;
  // Marked as not listed, the copy comes after a listed discard of equal score. The bonus and
  // last-slot figures are cleared below because they apply only to a card that is laid.
  copy.listed = false;
  copy.discardRisk = static_cast<std::int16_t>(discardRisk(card));
  copy.bonusRaceValue = 0;
  copy.lastSlot = false;
  copy.lastSlotCount = 0;
  addCandidate(copy);
}

void PlanSearch::run(ColorInfo* planContext, const PlanSettings& planSettings, Card* extraHandCard) {
  context = planContext;
  settings = planSettings;
  doubleColour = -1;
  result = PlanResult{};
  growArray(candidates_, -candidates_.count);
  deepEvaluations_ = 0;
  memoHits_ = 0;
  // Filled before the early return, so a run without a match or player still leaves a valid result
  // with unranked colours and nothing found.
  for (int c = 0; c < ClassicColors; ++c) {
    ranked_[c] = ColorRank{0, 0, c};
    result.ranks[c] = ColorRank{UnrankedColour, 0, c};
  }
  if (context == nullptr || context->match == nullptr || context->player == nullptr) return;
  const Match* match = context->match;
  const Player* self = context->player;
  // The extra card joins a working copy, so the player's own hand stays unchanged.
  hand_.assign(self->hand);
  if (extraHandCard != nullptr) hand_.push(extraHandCard);
  computeStanding(standing_, match, self);

  for (int c = 0; c < ClassicColors; ++c) {
    buildDirectionCards(records[c], *context, c, hand_);
    buildLineOptions(records[c], *context);
    // If several colours carry the mark, the last one is used.
    if (records[c].doubleMark) doubleColour = c;
  }
  // Must be known before the listing, since complete() reads it to find last-slot plays.
  result.slotsLeft = EndZoneSlots - countEndZonePieces(*context);
  const PositionTuple& current = context->positions;

  // The Normal weighing: plan points, the bonus race of a card laid now and the last
  // end-zone slot; a kept line's discards come from its direction (ascending unless
  // descending).
  struct Evaluation {
    PlanSearch& search;
    const Player* self;
    const PositionTuple& current;
    bool evaluate(const LineOption* line, bool playNow, bool discard, PositionTuple& targets,
                  PositionTuple& ends) {
      return search.evaluateCandidate(line, playNow, discard, targets, ends);
    }
    std::int16_t points(const PositionTuple& ends) const {
      return static_cast<std::int16_t>(search.planValue(ends, current));
    }
    void complete(PlanCandidate& candidate, const LineOption*, bool playNow) const {
      if (!playNow) return;
      candidate.bonusRaceValue = static_cast<std::int16_t>(search.bonusRaceValue(candidate.card));
      const Piece* piece = self->pieceOnColor(candidate.card->colour);
      // With one slot left and the piece on the step just before the end zone, the card laid now
      // would take that slot.
      if (search.result.slotsLeft == 1 && piece != nullptr && piece->step != nullptr &&
          piece->step->position == StepBeforeEndZone) {
        candidate.lastSlot = true;
        candidate.lastSlotCount = 1;
      }
    }
    int keptDirection(const LineOption* kept) const {
      return kept->direction == RowDescending ? RowDescending : RowAscending;
    }
    bool listsDiscards() const { return true; }
    std::int16_t discardRisk(Card* card) const { return static_cast<std::int16_t>(search.discardRisk(card)); }
    int add(const PlanCandidate& candidate) { return search.addCandidate(candidate); }
    void addDiscardCopy(int from, Card* card) { search.addDiscardCopy(from, card); }
  };
  Evaluation evaluation{*this, self, current};
  listPlanCandidates<PlanCandidate>(hand_, records, evaluation);

  sortWithFloatComparator(candidates_.data, candidates_.count, sizeof(PlanCandidate), compareByScore, this);
  // Cards no row takes any more go with the plan that promises the most.
  int mostPoints = -1;
  // The candidates are sorted already, so among equal points the one with the better score is
  // used.
  for (int i = 0; i < candidates_.count; ++i)
    if (mostPoints < 0 || candidates_[i].points > candidates_[mostPoints].points) mostPoints = i;
  if (mostPoints >= 0) {
    // The copies are appended, so mostPoints stays a valid index through the loop. This also
    // covers hand cards of colours that have no planning record.
    for (int i = 0; i < hand_.count; ++i) {
      Card* card = hand_.at(i);
      if (card == nullptr || card->colour < 0 || card->colour >= MaxColors) continue;
      const CardStack& row = self->rows[card->colour];
      if (!match->canPlayOnRow(card, row.rowDirection(nullptr), row, false)) addDiscardCopy(mostPoints, card);
    }
  }
  if (candidates_.count == 0) return;
  // Sorted again to bring in the appended discards; finish() stops at the first score below its
  // cut and relies on this order.
  sortWithFloatComparator(candidates_.data, candidates_.count, sizeof(PlanCandidate), compareByScore, this);
  finish();
}

// Chooses among the sorted candidates and fills the result.
void PlanSearch::finish() {
  const PositionTuple& current = context->positions;
  int mostPoints = -1;
  int bestStart = -1;      // A: the best play or discard
  int bestElsewhere = -1;  // B: the same, on a colour no better row waits on
  bool waitedOn[ClassicColors] = {};
  for (int i = 0; i < candidates_.count; ++i) {
    const PlanCandidate& candidate = candidates_[i];
    if (mostPoints < 0 || candidate.points > candidates_[mostPoints].points) mostPoints = i;
    const int colour = lineColour(candidate.line);
    if (candidate.line->state == LineStartsWithCard || candidate.discard) {
      if (bestStart < 0 || candidate.score > candidates_[bestStart].score) bestStart = i;
      if (colour >= 0 && !waitedOn[colour] &&
          (bestElsewhere < 0 || candidate.score > candidates_[bestElsewhere].score))
        bestElsewhere = i;
    }
    // Set after the test above, so only rows to wait on that sort ahead of a candidate keep it out
    // of B.
    if (!candidate.discard && candidate.line->state == LineContinuesRow && colour >= 0)
      waitedOn[colour] = true;
  }

  // A colour that ends far along in many candidates gets a large sum. This needs ranked_ zeroed by
  // run() and has to come before the pick, which compares ranks.
  for (int i = 0; i < candidates_.count; ++i)
    for (int c = 0; c < ClassicColors; ++c)
      ranked_[c].sum += candidates_[i].endPositions[static_cast<std::size_t>(c)];
  rankColors(ranked_, settings.rankFactor);
  for (const ColorRank& entry : ranked_) result.ranks[entry.colour] = entry;

  int chosenIndex = bestStart;
  // B is drawn from the same candidates as A, so it can equal but not beat its score: 40 against
  // 40 takes B, 39 against 40 keeps A.
  if (bestElsewhere >= 0 &&
      (bestStart < 0 || candidates_[bestElsewhere].score >= candidates_[bestStart].score))
    chosenIndex = bestElsewhere;
  // Only rows to wait on: there is no card to name.
  if (chosenIndex < 0) return;
  PlanCandidate chosen = candidates_[chosenIndex];

  const int cut = nearBestCut(chosen.score);
  GrowArray<PlanCandidate> near;
  for (const PlanCandidate& candidate : candidates_) {
    if (candidate.score < cut) break;
    if (candidate.card != nullptr)
      if (PlanCandidate* slot = growArray(near, 1)) *slot = candidate;
  }
  // The list is empty when the chosen score is negative, as the cut then lies above it: -50 gives
  // -44. The choice made above stands in that case.
  if (near.count > 0) {
    sortWithFloatComparator(near.data, near.count, sizeof(PlanCandidate), compareForPick, this);
    chosen = near[0];
  }

  result.found = chosen.card != nullptr;
  result.card = chosen.card;
  result.discard = chosen.discard;
  // The plan points given up against the richest candidate, 0 when the chosen one is among the
  // richest.
  result.pointsGap = candidates_[mostPoints].points - chosen.points;
  result.targets = chosen.targets;
  result.endPositions = chosen.endPositions;
  result.points = chosen.points;
  // Negative when the plan uses fewer steps than the horizon allows.
  result.stepsBeyondHorizon = advanceTotal(chosen.targets, current) - settings.horizon;

  // Without a double piece on the board, the colours likeliest to get it
  // count their path points once more.
  const Piece* doublePiece = context->player->pieces[DoublePieceSlot];
  if (doublePiece != nullptr && doublePiece->step == nullptr && doubleColour == -1) {
    // Several colours can share rank 0 and each counts: going from 12 to 20 path points adds
    // another 8.
    for (const ColorRank& entry : ranked_) {
      if (entry.rank != 0) continue;
      const auto c = static_cast<std::size_t>(entry.colour);
      result.points += pathPoints(chosen.endPositions[c]) - pathPoints(current[c]);
    }
  }
}

}  // namespace xq::druvan
