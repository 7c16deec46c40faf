/*
 * Picks a card to play or discard by projecting how far the piece on each colour can still get,
 * valuing those end positions and letting the personality compare the candidates two by two. The
 * entry is run, which builds the line records per colour, then has listPlanCandidates call back
 * into hardEvaluateCandidate, which in turn uses hardResolveTargets for steps past the path's end
 * and hardPlanValue for the points. Colour ranks and the tournament follow, and the winner fills
 * result. These methods share context, settings, records, doubleColour and result.slotsLeft, so
 * run must have set them before the others are called. The free functions serve single questions
 * about a card or row and depend on nothing but their arguments.
 */
#include "logic/ai/HardPlanSearch.h"

#include <algorithm>
#include <vector>

#include "logic/ai/HardPersonality.h"
#include "logic/ai/OddsTable.h"
#include "logic/ai/PlanCandidates.h"
#include "logic/rules/Card.h"
#include "logic/rules/Match.h"
#include "logic/rules/Player.h"
#include "logic/rules/Records.h"
#include "logic/rules/Scoring.h"

namespace xq::druvan {

namespace {

// An opponent that can count on fewer cards than this for a new row is not
// taken to start one for the card.
constexpr int OpponentReachNeeded = 4;
// The ranks of step 12 of a run: the colours to start next, and the others.
constexpr int StartColourRank = 0;
constexpr int OtherColourRank = 5;

// The colour must already be checked: a negative one would become a huge index.
std::size_t at(int colour) { return static_cast<std::size_t>(colour); }

// True for a colour without a piece whose plan would stop on position 0, 1 or 2; from -1 to 3 is
// no longer weak. One weak colour is enough to make hardEvaluateCandidate search the variants,
// even when the planned cards fit the horizon.
bool isWeak(int base, int target) { return base == -1 && target >= 0 && target <= 2; }

// The colours whose position is below the end zone in `from` and in it in `to`.
int endZoneEntries(const PositionTuple& from, const PositionTuple& to) {
  int entries = 0;
  for (int c = 0; c < ClassicColors; ++c)
    if (from[at(c)] < EndZoneFirstStep && to[at(c)] >= EndZoneFirstStep) ++entries;
  return entries;
}

float comparePoints(const void* a, const void* b, void*) {
  return static_cast<float>(static_cast<const HardPlanCandidate*>(a)->points -
                            static_cast<const HardPlanCandidate*>(b)->points);
}

// The sorted elements here are pointers to candidates, not the candidates themselves as in
// comparePoints, hence the extra dereference.
float compareTournamentScores(const void* a, const void* b, void*) {
  return (*static_cast<HardPlanCandidate* const*>(a))->tournamentScore -
         (*static_cast<HardPlanCandidate* const*>(b))->tournamentScore;
}

// The other seats in seat order from the one after the planning seat.
int otherSeats(const Match* match, const Player* self, const Player* out[MaxSeats]) {
  // With four seats and the planning seat at index 2 the order is 3, 0, 1. An entry may be null,
  // and its index plus one is the number of turns until that seat moves, which hardDiscardRisk
  // relies on.
  const int seats = std::min(match->numPlayers, MaxSeats);
  int count = 0;
  for (int j = 1; j < seats; ++j) out[count++] = match->players[(self->index + j) % seats];
  return count;
}

// What one more tile of the kind is worth to the owner.
int tileGain(const Match* match, const Player* owner, int kind) {
  // The gain is the difference between the bonus for one tile more and the bonus for the present
  // count, so the same tile can be worth different amounts to two players. A loss counts as 0. The
  // counters are indexed by kind, while bonusPoints takes kind - 1.
  if (owner == nullptr || kind < 0 || kind >= BonusKindCount) return 0;
  const bool campaign = match->mode == MatchModeCampaign;
  const int have = owner->counters[kind];
  return std::max(
      0, bonusPoints(match, kind - 1, have + 1, campaign) - bonusPoints(match, kind - 1, have, campaign));
}

}  // namespace

// Uses the prepared standing when there is one and otherwise computes it afresh on each call.
// Without a match or player it answers 1000, a lead that no test for a negative lead will trip
// over.
int HardColorInfo::smallestLead() const {
  if (standing != nullptr) return standing->smallestLead;
  if (match == nullptr || player == nullptr) return 1000;
  ScoreStanding now;
  computeStanding(now, match, player);
  return now.smallestLead;
}

// Both ends are capped at PathLastStep, and the steps cut from `to` are reported in overflow, even
// when null is returned: a target two steps past the end gives 2. The table is asked with the
// lower position first, so a move down yields the same entry as the move up and the caller has to
// apply the sign from downward. That flag is not written when the capped positions are equal.
const StepMove* stepMoveBetween(int from, int to, const StepTable& steps, int* overflow, bool* downward) {
  int cut = 0;
  if (to > PathLastStep) {
    cut = to - PathLastStep;
    to = PathLastStep;
  }
  from = std::min(from, PathLastStep);
  if (overflow != nullptr) *overflow = cut;
  if (from == to) return nullptr;
  if (downward != nullptr) *downward = to < from;
  return steps.move(std::min(from, to), std::max(from, to));
}

// The first fitting option in list order wins. An uncommitted option fits whichever direction is
// asked for, and AnyLineState accepts just the two states named below, not every state there is.
LineOption* findOption(const ColorLineRecord& record, int direction, int state) {
  for (LineOption* option : record.options) {
    const bool directionFits = option->direction == direction || option->direction == DirectionUncommitted;
    const bool stateFits = state == AnyLineState
                               ? option->state == LineStartsWithCard || option->state == LineContinuesRow
                               : option->state == state;
    if (directionFits && stateFits) return option;
  }
  return nullptr;
}

// Adds what the next tile on the card's colour is worth to the player and the largest worth it has
// for a single rival: 2 for the player and 3 and 1 for two rivals make 5. The early returns leave
// *ownGain untouched, so the caller must initialise it.
int raceValue(const HardPlanCandidate& candidate, const HardColorInfo& context, int slotsLeft, int* ownGain) {
  const Card* card = candidate.card;
  const Match* match = context.match;
  const Player* self = context.player;
  if (card == nullptr || match == nullptr || self == nullptr || card->colour < 0 ||
      card->colour >= ClassicColors)
    return 0;
  const int colour = card->colour;
  const Piece* piece = self->pieceOnColor(colour);
  const PathStep* on = piece != nullptr ? piece->step : nullptr;
  const int next = on != nullptr ? on->position + 1 : 0;
  // Entering the end zone with the last slot ends the game before the tile is taken, so there is
  // nothing to race for; hardPlanValue deducts the tile for the same reason.
  if (slotsLeft == 1 && next == EndZoneFirstStep) return 0;

  const Bonus* tile = nullptr;
  if (next < PathLastStep) {
    const PathStep* ahead = match->paths[colour].steps[next];
    if (ahead != nullptr && ahead->bonus != nullptr && ahead->bonus->isTakeable()) tile = ahead->bonus;
  }
  // Without a piece on the colour the rivals are the seats that have none
  // there either.
  const Player* others[MaxSeats] = {};
  const int otherCount = otherSeats(match, self, others);
  const Player* rivals[MaxSeats] = {};
  int rivalCount = 0;
  for (int i = 0; i < otherCount; ++i)
    if (others[i] != nullptr && others[i]->pieceOnColor(colour) == nullptr) rivals[rivalCount++] = others[i];

  int own = 0;
  int theirs = 0;
  if (tile != nullptr) {
    // On a step the rivals are the other pieces standing there, so the player's own piece is
    // subtracted. With no rival there is no race, and even the player's own gain stays 0.
    const int count = on != nullptr ? on->pieceCount - 1 : rivalCount;
    if (count > 0) {
      own = tileGain(match, self, tile->kind);
      if (on != nullptr) {
        int cursor = 0;
        while (const Piece* other = on->nextPiece(cursor))
          if (other != piece) theirs = std::max(theirs, tileGain(match, other->owner, tile->kind));
      } else {
        for (int i = 0; i < rivalCount; ++i)
          theirs = std::max(theirs, tileGain(match, rivals[i], tile->kind));
      }
    }
  }
  if (ownGain != nullptr) *ownGain = own;
  return own + theirs;
}

// Counts the usable cards that playing this card puts out of reach: those it skips in its own
// direction and, while the row is still open, the surplus of the opposite direction over what
// remains.
int cardsGivenUp(const HardPlanCandidate& candidate, const HardColorInfo& context) {
  const LineOption* line = candidate.line;
  // A null line or a line without a record gives -1 here, so the test below is what makes the
  // dereference of line->record valid.
  const int colour = HardPlanSearch::lineColour(line);
  if (colour < 0 || context.player == nullptr) return 0;
  const ColorLineRecord& record = *line->record;
  const CardStack& row = context.player->rows[colour];
  const Card* card = candidate.card;
  const Card* top = row.top();
  if (card != nullptr && top != nullptr && card->value == top->value) return 0;
  int opposite = 0;
  // An open row can still go either way, and this card may settle the direction; once the row has
  // one, the opposite side is already lost and counts 0.
  if (top != nullptr && record.rowDirection == RowOpen) {
    const int other = line->direction == RowAscending ? RowDescending : RowAscending;
    if (const LineOption* option = findOption(record, other, LineContinuesRow))
      opposite = option->counts.usable();
  }
  const int d = line->direction == RowDescending ? RowDescending : RowAscending;
  const DirectionCards& cards = record.directions[d];
  int index = 0;
  if (card == nullptr || !cards.split.playable.indexOf(card, index) || index >= cards.gaps.count) return 0;
  const int before = cards.gaps[index].before.usable();
  const int after = cards.gaps[index].after.usable() - 1;
  // With 2 usable cards before the card, 4 counted after it and 5 in the opposite direction, after
  // is 3 and the result 2 + (5 - 3) = 4. With 3 or fewer opposite cards it is just 2.
  return before + (opposite > after ? opposite - after : 0);
}

// Tells what stepping from position five into the end zone does to the lead: -1 when the piece is
// not there, 1 when the lead ends below zero, 0 when above, 2 when it ends level outside tie mode.
// A lead of -3 and a move worth 5 give 2, so the status is 0; a lead of -5 gives a level result.
int endGameStatus(const Player* player, const StepTable& steps, int colour, int lead, bool tieMode) {
  const Piece* piece = player != nullptr ? player->pieceOnColor(colour) : nullptr;
  if (piece == nullptr || !piece->isOnPositionFive()) return -1;
  const StepMove* move = stepMoveBetween(StepBeforeEndZone, StepBeforeEndZone + 1, steps, nullptr, nullptr);
  const int v = (move != nullptr ? move->pointChange : 0) + lead;
  if (v < 0) return 1;
  if (v > 0) return 0;
  if (tieMode) return lead > 0 ? 1 : 0;
  return 2;
}

// Counts the unseen and discarded cards the row could still take, leaving out the cards counted as
// the planning seat's own. An open row can follow one direction only, so the better of the two
// counts rather than their sum; an empty one starts from NoValue.
int opponentRowReach(const HardColorInfo& context, const CardStack& row, int colour) {
  const auto usable = [&](int direction, int start) {
    const CardCounts counts = countCardsInRange(context, colour, valueRange(direction, start, nullptr));
    return counts.unseen + counts.discarded;
  };
  const Card* top = row.top();
  const int direction = row.rowDirection(nullptr);
  if (direction == RowOpen) {
    const int start = top != nullptr ? top->value : NoValue;
    return std::max(usable(RowAscending, start), usable(RowDescending, start));
  }
  if ((direction == RowAscending || direction == RowDescending) && top != nullptr)
    return usable(direction, top->value);
  return 0;
}

// turnsLeftAtStart must be set by the caller and is left as it is; the remaining fields written
// here are refreshed or put back to neutral values.
void refreshHardTurnEstimate(const Player* player, HardTurnEstimate& estimate, const Match* match) {
  TurnEstimate normal;
  normal.turnsLeftAtStart = estimate.turnsLeftAtStart;
  refreshTurnEstimate(player, normal, match);
  estimate.turnsLeftNow = normal.turnsLeftNow;
  estimate.roundsUntilFull = normal.roundsUntilFull;
  estimate.spare[0] = estimate.spare[1] = 0;
  estimate.scale = 1.0f;
  // A game that had no turns left at the seat's first decision counts as one
  // turn long, so that the share is never a division by zero.
  const int atStart = std::max(1, estimate.turnsLeftAtStart);
  // With 10 turns at the start and 4 left the share is 0.6. The casts come before the division,
  // which would otherwise drop the fraction.
  estimate.fractionPlayed = static_cast<float>(atStart - estimate.turnsLeftNow) / static_cast<float>(atStart);
}

HardPlanSearch::HardPlanSearch(OddsTable& odds, AI_v9::Personality& personality)
    : odds_(odds), personality_(personality) {}

HardPlanSearch::~HardPlanSearch() = default;

// Drops the stored outcomes and, if asked, starts an empty memo; without one every plan is
// searched anew. run does not clear it, and the keys hold only positions and the excess, so a
// change of path tables, slots, marks or settings calls for a reset.
void HardPlanSearch::reset(bool withMemo) {
  memo.reset();
  if (withMemo) memo = std::make_unique<PlanMemo>();
}

int HardPlanSearch::lineColour(const LineOption* line) {
  if (line == nullptr || line->record == nullptr || line->record->steps == nullptr) return -1;
  const int colour = line->record->steps->colour;
  return colour >= 0 && colour < ClassicColors ? colour : -1;
}

// Sums, per colour, the worth of moving from base to ends. A move with 3 points and a tile worth 2
// counts 5, or 2 * 3 + 2 = 8 in a doubled colour, since the tile is not doubled; going down gives
// the same amount with a minus.
int HardPlanSearch::hardPlanValue(const PositionTuple& ends, const PositionTuple& base, int slotsLeft) const {
  // While no colour carries the double mark, the one planned to end furthest is taken as the
  // likely one. The guess depends on the ends, so two plans may double different colours.
  const int likelyDouble = doubleColour == -1 ? argmaxPosition(ends, ClassicColors) : -1;
  int value = 0;
  for (int c = 0; c < ClassicColors; ++c) {
    const int e = cappedPosition(ends[at(c)]);
    const int b = cappedPosition(base[at(c)]);
    if (e == b) continue;
    const StepMove* move = context->steps[c].move(std::min(e, b), std::max(e, b));
    if (move == nullptr) continue;
    const bool counted = doubleColour != -1 ? records[c].doubleMark : c == likelyDouble;
    int v = (counted ? 2 : 1) * move->pointChange + move->tileValue;
    // A piece that fills the last slot ends the game on position 6: the
    // point tile there is never taken.
    if (slotsLeft == 1 && base[at(c)] < EndZoneFirstStep && ends[at(c)] == EndZoneFirstStep)
      if (const StepMove* last = context->steps[c].move(EndZoneFirstStep - 1, EndZoneFirstStep))
        v -= last->tileValue;
    value += e < b ? -v : v;
  }
  return value;
}

void HardPlanSearch::stepValues(const PositionTuple& targets, int values[5]) const {
  colourStepValues(*context, records, doubleColour, targets, values);
}

// Turns planned positions, which may lie past the path's end, into reachable ones by handing the
// surplus steps to other colours in the most valuable way. If no distribution qualifies, ends
// keeps the plain cut. The answer says whether the end zone guard is met, except that a plan with
// all pieces at the end is accepted at once.
bool HardPlanSearch::hardResolveTargets(const PositionTuple& from, const PositionTuple& targets,
                                        int slotsLeft, PositionTuple& ends) {
  int extra = 0;
  const PositionTuple cut = cutAtPathEnd(context->steps, from, targets, extra);
  ends = cut;
  if (cut == allPiecesAtEndPositions) return true;

  if (extra > 0) {
    // When the surplus fills all the room that is left, only one outcome is possible and there is
    // nothing to enumerate: 3 spare steps for 3 free positions put everything at the end.
    if (roomBelowPathEnd(targets) <= extra) {
      ends = allPiecesAtEndPositions;
      return true;
    }
    int values[ClassicColors];
    stepValues(cut, values);
    GrowArray<PositionTuple> ways;
    enumerateDistributions(cut, extra, values, settings.greedyExtraSteps, ways);
    BestPlan best;
    for (const PositionTuple& way : ways) {
      PositionTuple wayEnds{};
      // The nested call counts end zone entries from cut and would miss pieces that entered on the
      // way there. Its answer is therefore ignored, and the entries are counted again from `from`.
      hardResolveTargets(cut, way, slotsLeft, wayEnds);
      if (settings.mustFillEndZone && endZoneEntries(from, wayEnds) < slotsLeft) continue;
      if (best.offer(way, wayEnds, hardPlanValue(wayEnds, cut, slotsLeft))) break;
    }
    if (best.found) ends = best.ends;
  }
  return !settings.mustFillEndZone || endZoneEntries(from, ends) >= slotsLeft;
}

int HardPlanSearch::hardExpectedCards(const LineOption& line, float threshold, int horizon) const {
  return expectedCards(*context, odds_, line, threshold, horizon, HardHeldBackShare);
}

// Projects a position for each colour from the cards its line can expect, then shortens the plan
// if it needs more cards than the horizon allows. The given line stands for its own colour, the
// best line for the others. On a false answer targets may already hold the unshortened plan and
// ends may be unset, so neither should be used as a plan.
bool HardPlanSearch::hardEvaluateCandidate(const LineOption* line, bool playNow, bool discard,
                                           bool immediateOnly, PositionTuple& targets, PositionTuple& ends) {
  const PositionTuple& current = context->positions;
  const int horizon = settings.horizon;
  const int slotsLeft = result.slotsLeft;
  const int lineCol = lineColour(line);
  PositionTuple planned = current;
  int plannedCards = 0;
  bool anyWeak = false;
  for (int c = 0; c < ClassicColors; ++c) {
    const float t = settings.thresholds[c];
    // A single step moves only the line's own colour.
    const LineOption* chosen =
        c == lineCol ? line
                     : (immediateOnly ? nullptr
                                      : bestLine(records[c], *context, odds_, t, horizon, HardHeldBackShare));
    int x = 0;
    if (chosen != nullptr) {
      if (immediateOnly)
        x = chosen == line ? 1 : 0;
      else if (settings.heldCardsOnly)
        x = chosen->counts.own;
      else
        x = hardExpectedCards(*chosen, t, horizon);
      // The discarded card is missing from its own line, which therefore advances one step less,
      // but not below zero.
      if (discard && chosen == line) x = std::max(0, x - 1);
    }
    const int position = current[at(c)] + x;
    // Positions are stored in 8 bits, so a large projection is held at 127 instead of wrapping to
    // a negative position.
    planned[at(c)] = static_cast<std::int8_t>(std::min(position, 127));
    plannedCards += x;
    anyWeak = anyWeak || isWeak(current[at(c)], position);
  }
  targets = planned;

  if (settings.mustFillEndZone && endZoneEntries(current, planned) < slotsLeft) return false;
  // A single step is not resolved against the path's end; hardPlanValue caps the positions itself.
  if (immediateOnly) {
    ends = planned;
    return true;
  }
  if (plannedCards <= horizon && !anyWeak) {
    hardResolveTargets(current, planned, slotsLeft, ends);
    return true;
  }

  // With 13 planned cards and a horizon of 10 the excess is 3. It can be zero or negative when a
  // weak colour alone led here, and the memo key treats all those cases as 0.
  const int excess = plannedCards - horizon;
  PositionTuple base = current;
  // The card played now is a step already taken, so the variants start and are valued from the
  // position after it. This also keeps playing and merely planning the same line apart in the
  // memo.
  if (playNow && !discard && lineCol >= 0 && base[at(lineCol)] < PathLastStep) ++base[at(lineCol)];

  // The guard's outcomes depend on the slots to fill, so it keeps out of the memo.
  const bool useMemo = !settings.mustFillEndZone && memo != nullptr;
  const PlanMemoKey key = packMemoKey(planned, base, std::max(0, excess));
  if (useMemo) {
    if (const PlanMemoOutcome* known = memo->find(key)) {
      if (known->feasible) {
        targets = known->targets;
        ends = known->endPositions;
      }
      return known->feasible;
    }
  }

  BestPlan best;
  forEachPlanVariant(planned, base, excess, anyWeak, [&](const PositionTuple& variant) {
    PositionTuple variantEnds{};
    // Steps and entries are measured from the current positions, not from base, so that a card
    // played now into the end zone still counts as an entry.
    hardResolveTargets(current, variant, slotsLeft, variantEnds);
    if (settings.mustFillEndZone && endZoneEntries(current, variantEnds) < slotsLeft) return false;
    return best.offer(variant, variantEnds, hardPlanValue(variantEnds, base, slotsLeft));
  });

  const PlanMemoOutcome outcome = best.settle(targets, ends);
  // Failures are stored as well, so the same hopeless plan is not searched twice.
  if (useMemo) memo->store(key, outcome);
  return best.found;
}

// The answer is all or nothing: OpenDiscardRisk as soon as one opponent could use the card, 0 if
// none can.
int HardPlanSearch::hardDiscardRisk(const Card* card) const {
  const Match* match = context->match;
  const Player* self = context->player;
  if (card == nullptr || card->colour < 0 || card->colour >= ClassicColors) return 0;
  const int colour = card->colour;
  const int turnsLeftNow =
      context->turnEstimate != nullptr ? context->turnEstimate->turnsLeftNow : settings.turnsLeft;
  const Player* others[MaxSeats] = {};
  const int count = otherSeats(match, self, others);
  for (int i = 0; i < count; ++i) {
    const Player* other = others[i];
    // The i-th other seat moves i + 1 turns from now. With 2 turns left the third seat no longer
    // gets to pick the card up and is no risk.
    if (other == nullptr || !other->joined || i + 1 > turnsLeftNow) continue;
    const CardStack& row = other->rows[colour];
    if (!match->canPlayOnRow(card, row.rowDirection(nullptr), row, false)) continue;
    // An opponent without a piece there starts a row for the card only
    // when the row can count on enough cards or the path's first steps
    // pay.
    const int reach = std::min(opponentRowReach(*context, row, colour), settings.turnsLeft);
    if (reach < OpponentReachNeeded && other->pieceOnColor(colour) == nullptr) {
      const StepMove* first = stepMoveBetween(-1, std::min(settings.turnsLeft, PathLastStep),
                                              context->steps[colour], nullptr, nullptr);
      const int pays = first != nullptr ? first->tileValue + first->cloversPassed : 0;
      if (settings.riskFromLeaderOnly || pays <= 0) continue;
    }
    // With riskFromLeaderOnly set, a taker counts only at rank 0, and the check above has already
    // dropped rows with too little reach whatever the path pays.
    if (!settings.riskFromLeaderOnly || other->rank == 0) return OpenDiscardRisk;
  }
  return 0;
}

// Returns the new candidate's index, or -1 when the array could not grow.
int HardPlanSearch::addCandidate(const HardPlanCandidate& candidate) {
  HardPlanCandidate* slot = growArray(candidates_, 1);
  if (slot == nullptr) return -1;
  *slot = candidate;
  return candidates_.count - 1;
}

// A discard of the card that keeps the plan of candidate `from`.
void HardPlanSearch::addDiscardCopy(int from, Card* card) {
  // Copied by value before the array grows, since growing may move the element it comes from.
  HardPlanCandidate copy = candidates_[from];
  copy.card = card;
  copy.discard = true;
  copy.listed = false;
  copy.discardRisk = static_cast<std::int16_t>(hardDiscardRisk(card));
  addCandidate(copy);
}

// The planning context is kept by pointer and read by the methods called from here on, so it must
// stay alive as long as the search is used.
void HardPlanSearch::run(HardColorInfo* planContext, const HardPlanSettings& planSettings,
                         Card* extraHandCard) {
  context = planContext;
  settings = planSettings;
  doubleColour = -1;
  coloursWithPiece = 0;
  playableSum = 0;
  placedPlayableSum = 0;
  bestPoints_ = 0;
  // Cleared before the null check, so that an early return leaves an empty result with all colours
  // unranked rather than the previous run's choice.
  result = HardPlanResult{};
  for (int c = 0; c < ClassicColors; ++c) result.ranks[c] = ColorRank{UnrankedColour, 0, c};
  growArray(candidates_, -candidates_.count);
  growArray(tournament_, -tournament_.count);
  if (context == nullptr || context->match == nullptr || context->player == nullptr) return;
  const Match* match = context->match;
  const Player* self = context->player;
  coloursWithPiece = ClassicColors - self->countFreeColors();
  // The search works on its own copy of the hand, which lets an extra card join the planning
  // without entering the player's hand.
  hand_.assign(self->hand);
  if (extraHandCard != nullptr) hand_.push(extraHandCard);

  for (int c = 0; c < ClassicColors; ++c) {
    ColorLineRecord& record = records[c];
    buildDirectionCards(record, *context, c, hand_);
    // This engine's spread runs from 0 (few cards, or wide gaps) up to 1.
    for (DirectionCards& cards : record.directions) cards.spread = 1.0f + cards.spread;
    buildLineOptions(record, *context);
    if (record.doubleMark) doubleColour = c;
    // A row runs in one direction, so the larger of the two playable counts is taken, not their
    // sum.
    const int playable = std::max(record.directions[RowAscending].split.playable.count,
                                  record.directions[RowDescending].split.playable.count);
    playableSum += playable;
    if (record.position != -1) placedPlayableSum += playable;
  }
  // Must be set before the candidates are listed, because hardEvaluateCandidate reads it from
  // result.
  result.slotsLeft = EndZoneSlots - countEndZonePieces(*context);
  const int slotsLeft = result.slotsLeft;
  const PositionTuple& current = context->positions;

  // The Hard weighing: plan points and those of the next step alone; with held cards
  // only, no discards; a kept line's discards come from its direction (an uncommitted
  // one counts as ascending).
  struct Evaluation {
    // The callbacks through which listPlanCandidates reaches this search. It holds references to
    // the search and the current positions and so serves only within this run.
    HardPlanSearch& search;
    const PositionTuple& current;
    int slotsLeft;
    PositionTuple stepTargets{};
    PositionTuple stepEnds{};
    bool evaluate(const LineOption* line, bool playNow, bool discard, PositionTuple& targets,
                  PositionTuple& ends) {
      return search.hardEvaluateCandidate(line, playNow, discard, false, targets, ends);
    }
    std::int16_t points(const PositionTuple& ends) const {
      return static_cast<std::int16_t>(search.hardPlanValue(ends, current, slotsLeft));
    }
    void complete(HardPlanCandidate& candidate, const LineOption* line, bool playNow) {
      // The answer can be ignored: stepTargets is written before the end zone guard can refuse the
      // step, and the value is taken from it, not from stepEnds.
      search.hardEvaluateCandidate(line, playNow, false, true, stepTargets, stepEnds);
      candidate.immediatePoints =
          static_cast<std::int16_t>(search.hardPlanValue(stepTargets, current, slotsLeft));
    }
    int keptDirection(const LineOption* kept) const {
      if (kept->direction == RowAscending || kept->direction == DirectionUncommitted) return RowAscending;
      if (kept->direction == RowDescending) return RowDescending;
      return -1;
    }
    bool listsDiscards() const { return !search.settings.heldCardsOnly; }
    std::int16_t discardRisk(Card* card) const {
      return static_cast<std::int16_t>(search.hardDiscardRisk(card));
    }
    int add(const HardPlanCandidate& candidate) { return search.addCandidate(candidate); }
    void addDiscardCopy(int from, Card* card) { search.addDiscardCopy(from, card); }
  };
  Evaluation evaluation{*this, current, slotsLeft};
  listPlanCandidates<HardPlanCandidate>(hand_, records, evaluation);

  if (!settings.heldCardsOnly && candidates_.count > 0) {
    sortWithFloatComparator(candidates_.data, candidates_.count, sizeof(HardPlanCandidate), comparePoints,
                            nullptr);
    int mostPoints = 0;
    // Scans for the maximum without relying on the sort order; the first of equals is kept. The
    // discards added below are appended, so the index stays valid.
    for (int i = 1; i < candidates_.count; ++i)
      if (candidates_[i].points > candidates_[mostPoints].points) mostPoints = i;
    bestPoints_ = candidates_[mostPoints].points;
    // Cards no row takes any more go with the plan that promises the most.
    for (int i = 0; i < hand_.count; ++i) {
      Card* card = hand_.at(i);
      // The bound is MaxColors because any row can refuse a card; hardDiscardRisk gives 0 for a
      // colour outside the classic ones.
      if (card == nullptr || card->colour < 0 || card->colour >= MaxColors) continue;
      const CardStack& row = self->rows[card->colour];
      if (!match->canPlayOnRow(card, row.rowDirection(nullptr), row, false)) addDiscardCopy(mostPoints, card);
    }
  }
  if (candidates_.count == 0) return;
  // The ranks come first because the tournament may replace them at its end.
  rankColours();
  chooseByTournament();
}

// The colour ranks of the run: the double colour alone, or the colours by the
// end positions the candidates plan for them.
void HardPlanSearch::rankColours() {
  if (doubleColour != -1) {
    for (int c = 0; c < ClassicColors; ++c)
      result.ranks[c] = ColorRank{c == doubleColour ? 0 : UnrankedColour, 0, c};
    return;
  }
  ColorRank ranked[ClassicColors];
  for (int c = 0; c < ClassicColors; ++c) ranked[c] = ColorRank{0, 0, c};
  // Each candidate adds its end position, so a colour that ends at 6 in one plan and at 4 in
  // another sums to 10, and one that many plans favour stands out.
  for (const HardPlanCandidate& candidate : candidates_)
    for (int c = 0; c < ClassicColors; ++c) ranked[c].sum += candidate.endPositions[at(c)];
  rankColors(ranked, settings.rankFactor);
  // Stored by the entry's own colour, as ranking may have changed the order of the array.
  for (const ColorRank& entry : ranked) result.ranks[entry.colour] = entry;
}

// The personality's tournament over the candidates with a card, and the
// result from its winner.
void HardPlanSearch::chooseByTournament() {
  // The list holds pointers into candidates_, so no candidate may be added from here until the
  // result is written.
  for (HardPlanCandidate& candidate : candidates_)
    if (candidate.card != nullptr)
      if (HardPlanCandidate** slot = growArray(tournament_, 1)) *slot = &candidate;
  GrowArray<HardPlanCandidate*>& list = tournament_;
  if (list.count == 1) {
    if (!personality_.acceptCandidate(this, list[0])) growArray(list, -list.count);
  } else {
    for (HardPlanCandidate* candidate : list) candidate->tournamentScore = 0.0f;
    // Each pair meets once and the margin goes to the winner, while the loser loses nothing: wins
    // by 1 and 0.75 give a score of 1.75.
    for (int i = 0; i < list.count; ++i) {
      for (int j = i + 1; j < list.count; ++j) {
        const float f = personality_.compareCandidates(this, list[i], list[j]);
        if (f > 0.0f)
          list[i]->tournamentScore += f;
        else if (f < 0.0f)
          list[j]->tournamentScore -= f;
      }
    }
    sortWithFloatComparator(list.data, list.count, sizeof(HardPlanCandidate*), compareTournamentScores,
                            nullptr);
  }
  if (list.count == 0) return;

  const HardPlanCandidate* chosen = list[0];
  // A risky discard gives way to a safer one further down.
  if (chosen->discard && chosen->discardRisk > 0) {
    // The comparison is against the discard chosen so far, so the risk can only fall as the loop
    // goes on, and the first one without risk ends it. Plays are passed over: a discard is
    // replaced by another discard only.
    for (const HardPlanCandidate* other : list) {
      if (!other->discard || other->discardRisk >= chosen->discardRisk) continue;
      chosen = other;
      if (other->discardRisk == 0) break;
    }
  }

  const PositionTuple& current = context->positions;
  result.card = chosen->card;
  result.discard = chosen->discard;
  result.found = chosen->card != nullptr;
  // The tournament need not pick the plan with the most points; with a best of 20 and a winner at
  // 14 the gap is 6.
  result.pointsGap = bestPoints_ - chosen->points;
  result.targets = chosen->targets;
  result.endPositions = chosen->endPositions;
  result.points = chosen->points;
  // Negative when the plan needs fewer steps than the horizon: 7 steps against 9 give -2.
  result.stepsBeyondHorizon = advanceTotal(chosen->targets, current) - settings.horizon;

  // Few colours left to start: start the chosen one, or any still free.
  if (doubleColour == -1 && coloursWithPiece < ClassicColors &&
      personality_.countBySeats(context->match) - coloursWithPiece <= 1) {
    // The card cannot be null here, as only candidates with a card entered the tournament.
    const int chosenColour = chosen->card->colour;
    const bool startsChosen =
        chosenColour >= 0 && chosenColour < ClassicColors && current[at(chosenColour)] == -1;
    for (int c = 0; c < ClassicColors; ++c) {
      // A chosen card that opens a new colour puts that colour alone in front; otherwise all
      // colours without a piece share the first rank. This overwrites what rankColours stored.
      const bool first = startsChosen ? c == chosenColour : current[at(c)] == -1;
      result.ranks[c] = ColorRank{first ? StartColourRank : OtherColourRank, 0, c};
    }
  }
}

}  // namespace xq::druvan
