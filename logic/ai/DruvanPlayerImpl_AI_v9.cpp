/*
 * Plans one seat's turn and carries the plan out. think runs on the decision thread and, at a card
 * decision, has analyse refresh the turn estimate and the standing, let planTurn search with
 * changing settings, and store the outcome in plan with its step counts per colour. The later
 * choices of card, piece, colour and draw read that stored plan; only a discard pile's card is
 * weighed with another search. The three handlers for chosen pieces and colours keep
 * plan.slotsLeft and standing in step with the seat's own moves, so a later choice in the same
 * turn sees current numbers.
 */
#include "logic/ai/DruvanPlayerImpl_AI_v9.h"

#include <algorithm>
#include <chrono>

#include "logic/ai/LineRecords.h"
#include "logic/rules/Card.h"
#include "logic/rules/Match.h"
#include "logic/rules/Records.h"

namespace xq::druvan::AI_v9 {

namespace {

// How much of the turns beyond the opponents' end-zone race the plan counts on.
constexpr float HorizonShare = 0.75f;
constexpr float RankCut = 0.85f;
// Horizons up to this many turns are short: their plans must reach the target.
constexpr int ShortHorizonLimit = 8;
// Late in the game (this share of the start's turns or fewer left) a first
// search plans with the hand's cards only and must fill the end zone.
constexpr float LateGameShare = 0.5f;
constexpr int LateGameHorizon = 3;
// A retry lowers the confidence by this much.
constexpr float ThresholdStep = 0.15f;
// Turns left from which the game counts as almost over for three or four seats.
constexpr int AlmostOverTurns = 4;
// A clover on the next step is worth a piece's move while its line can still
// use this few cards.
constexpr int CloverGrabCards = 6;
// A new piece gets a plan's extra step only while this many turns are left.
constexpr int NewPieceTurns = 4;
// A card this seat discarded is not drawn back within this many own turns.
constexpr int RedrawTurns = 4;
// Within this many turns of the end a fitting discard-pile card is always
// drawn; before, only while the cards it skips number at most the larger of
// (SkipBase - turns left) and SkipFloor.
constexpr int AlwaysDrawTurns = 5;
constexpr int SkipBase = 16;
constexpr int SkipFloor = 6;
constexpr int DoubleWeight = 2;

// steady_clock never runs backwards, so a change of the system time cannot distort the measured
// span.
std::int64_t microsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
      .count();
}

// The target is 1 - smallestLead, so reaching it means ending strictly ahead: a seat 7 points
// behind needs 8, as 7 would only draw level.
bool reachesTarget(const HardPlanResult& plan, const HardPlanSettings& settings) {
  return plan.points >= settings.targetPoints;
}

void setThresholds(HardPlanSettings& settings, float t) {
  for (float& threshold : settings.thresholds) threshold = t;
}

}  // namespace

// With 10 of 20 turns left and 4 rounds until full, left is 0.5, the 6 turns beyond the race count
// as 6 x 0.5 x 0.75 = 2.25, and the horizon of 6.25 is cut to 6.
int hardHorizon(int turnsLeftNow, int turnsLeftAtStart, int roundsUntilFull) {
  const float atStart = static_cast<float>(std::max(1, turnsLeftAtStart));
  const float played = static_cast<float>(turnsLeftAtStart - turnsLeftNow) / atStart;
  const float left = 1.0f - played;
  // When the race would outlast the turns left this is negative and pulls the horizon below
  // roundsUntilFull; the max at the end keeps it at 1 or more.
  const float beyondRace = static_cast<float>(turnsLeftNow - roundsUntilFull) * left;
  const float counted = beyondRace * HorizonShare;
  const float horizon = static_cast<float>(roundsUntilFull) + counted;
  return std::max(1, static_cast<int>(horizon));
}

HardPlanSettings firstSearchSettings(const TurnPlanInputs& inputs) {
  HardPlanSettings settings;
  setThresholds(settings, inputs.baseThreshold);
  settings.horizon = hardHorizon(inputs.turnsLeftNow, inputs.turnsLeftAtStart, inputs.roundsUntilFull);
  settings.turnsLeft = inputs.turnsLeftNow;
  settings.rankFactor = RankCut;
  settings.greedyExtraSteps = true;
  // Decided once, here: planTurn's retries may lengthen the horizon past ShortHorizonLimit, and
  // the flag stays set.
  settings.shortHorizon = settings.horizon <= ShortHorizonLimit;
  // A plan is good when it would put the seat ahead.
  settings.targetPoints = 1 - inputs.smallestLead;
  settings.riskFromLeaderOnly = false;
  settings.mustFillEndZone = false;
  settings.heldCardsOnly = false;
  return settings;
}

// On every way out, the last search run is the one whose plan is returned. Keep it so: pickPiece
// and tryDiscardPile later read the records and settings of planSearch itself, not just the
// returned plan.
HardPlanResult planTurn(const TurnPlanInputs& inputs,
                        const std::function<HardPlanResult(const HardPlanSettings&)>& search) {
  const int turnsLeft = inputs.turnsLeftNow;
  HardPlanSettings settings = firstSearchSettings(inputs);
  float t = inputs.baseThreshold;
  HardPlanResult plan;

  const float leftShare =
      static_cast<float>(turnsLeft) / static_cast<float>(std::max(1, inputs.turnsLeftAtStart));
  if (leftShare <= LateGameShare) {
    // A copy, so that the main search below starts from unchanged settings when the held-cards
    // plan is not good enough.
    HardPlanSettings late = settings;
    late.mustFillEndZone = true;
    late.heldCardsOnly = true;
    late.shortHorizon = true;
    late.horizon = std::min(turnsLeft, LateGameHorizon);
    plan = search(late);
    if (plan.found && reachesTarget(plan, settings)) return plan;
  }

  const HardPlanSettings first = settings;
  plan = search(settings);
  // With a long horizon the first plan stands even when it misses the target; the retries are for
  // short horizons.
  if (!settings.shortHorizon) return plan;
  const bool almostOver = turnsLeft <= AlmostOverTurns && inputs.seats > 2;
  // With 6 turns left, a horizon of 5 and a confidence of 0.5, the retries use horizon 6, then
  // confidence 0.35, 0.20 and 0.05, then the first settings again. Each pass lengthens the
  // horizon, lowers the confidence or leaves the loop, which is what makes it end. A search that
  // finds no plan ends it too.
  for (int retry = 0; plan.found && !reachesTarget(plan, settings); ++retry) {
    const int gap = turnsLeft - settings.horizon;
    bool lengthen = retry % 2 == 0;
    if (retry == 0 && almostOver) {
      // lengthen is true on retry 0, so the horizon still changes in this same pass.
      settings.riskFromLeaderOnly = true;
    } else if (!lengthen) {
      const float lower = t - ThresholdStep;
      if (lower > 0.0f) {
        t = lower;
        setThresholds(settings, t);
        // Lowering the confidence also flips the risk rule: on since retry 0, off at retry 1, on
        // again at retry 3, so both rules get tried near the end of the game.
        if (almostOver) settings.riskFromLeaderOnly = !settings.riskFromLeaderOnly;
      } else {
        // The confidence cannot go lower without reaching 0, so this pass falls to the horizon
        // instead.
        lengthen = true;
      }
    }
    if (lengthen) {
      if (gap > 0) {
        ++settings.horizon;
      } else {
        const float lower = t - ThresholdStep;
        // Neither the horizon nor the confidence has room left, so the loosened settings are given
        // up and the first ones are searched again.
        if (lower <= 0.0f) {
          plan = search(first);
          break;
        }
        t = lower;
        setThresholds(settings, t);
      }
    }
    plan = search(settings);
  }
  return plan;
}

// Without a match the planning context stays unbound until think calls init at the first phase
// change.
DruvanPlayerImpl_AI_v9::DruvanPlayerImpl_AI_v9(Match* match, int seatIndex) : Player(match, seatIndex, true) {
  if (match != nullptr) colorInfo.init(match, this);
  colorInfo.turnEstimate = &turnEstimate;
  colorInfo.standing = &standing;
}

DruvanPlayerImpl_AI_v9::~DruvanPlayerImpl_AI_v9() {
  // The decision thread reads this player's own members: it must end first.
  waitForDecision();
  plan.card = nullptr;
  pendingColor = nullptr;
}

int DruvanPlayerImpl_AI_v9::getType() const { return playerType; }

void DruvanPlayerImpl_AI_v9::setThinkDelay(int maxMs, std::uint32_t seed) { thinkDelay_.set(maxMs, seed); }

void DruvanPlayerImpl_AI_v9::think(Match* match, int oldPhase, int newPhase) {
  if (oldPhase == PhaseNone) {
    colorInfo.init(match, this);
    // Taken once per game: hardHorizon measures each later turn against this number, and
    // estimating it again would make a game in progress look newly begun.
    turnEstimate.turnsLeftAtStart = estimateTurnsLeft(match);
  }
  if (newPhase == PhasePlayCard) analyse(match);
  // The sleep follows the analysis, so lastThinkMicros, which analyse sets, does not include it.
  thinkDelay_.wait();
}

void DruvanPlayerImpl_AI_v9::analyse(Match* match) {
  const auto started = std::chrono::steady_clock::now();
  // The estimate and the standing come first, because the inputs below copy from them and the
  // search reaches them through colorInfo's pointers.
  refreshHardTurnEstimate(this, turnEstimate, match);
  computeStanding(standing, match, this);
  colorInfo.turnEstimate = &turnEstimate;
  colorInfo.standing = &standing;
  colorInfo.refreshPositions();
  planSearch.reset(true);
  plan.found = false;

  TurnPlanInputs inputs;
  inputs.turnsLeftNow = turnEstimate.turnsLeftNow;
  inputs.turnsLeftAtStart = turnEstimate.turnsLeftAtStart;
  inputs.roundsUntilFull = turnEstimate.roundsUntilFull;
  inputs.seats = match->numPlayers;
  inputs.smallestLead = standing.smallestLead;
  inputs.baseThreshold = personality.baseThreshold(match->numPlayers);
  plan = planTurn(inputs, [this](const HardPlanSettings& settings) {
    planSearch.run(&colorInfo, settings);
    return planSearch.result;
  });

  // Cleared before the test, so that without a plan no step of an earlier turn's plan is left for
  // pickPiece to hand out.
  std::fill(std::begin(extraSteps), std::end(extraSteps), std::int8_t{0});
  std::fill(std::begin(missingSteps), std::end(missingSteps), std::int8_t{0});
  if (plan.found) {
    for (int c = 0; c < ClassicColors; ++c) {
      const auto i = static_cast<std::size_t>(c);
      // For a piece on step 1 whose target is 3 and whose end position is 4, this gives 1 extra
      // step and 3 missing ones.
      extraSteps[c] = static_cast<std::int8_t>(plan.endPositions[i] - plan.targets[i]);
      missingSteps[c] = static_cast<std::int8_t>(plan.endPositions[i] - colorInfo.positions[i]);
    }
  }
  lastThinkMicros = microsSince(started);
}

void DruvanPlayerImpl_AI_v9::chooseCard(Match* match) {
  int at = 0;
  // The order matters: indexOf must fill in the card's place before playCard uses it. A refusal by
  // the match falls through to the base choice.
  if (plan.found && plan.card != nullptr && hand.indexOf(plan.card, at) &&
      match->playCard(this, at, plan.discard))
    return;
  // The base method returns nothing, so a hand that has not shrunk is the sign that no card was
  // laid.
  const int before = hand.count;
  Player::chooseCard(match);
  // The turn cannot go on without a card: discard one rather than none.
  if (hand.count == before && hand.count > 0) match->playCard(this, 0, true);
}

// Tries in turn a finish that wins, a clover on the next step, the plan's extra steps and then
// whatever can still move; null means nothing was found. An answer from the plan uses up one of
// its extra steps, so this is no mere query: calling it twice for one decision spends two.
Piece* DruvanPlayerImpl_AI_v9::pickPiece(Match* m, int& colour) {
  colour = -1;
  const int colours = std::min(m->colorCount(), ClassicColors);
  const int lead = standing.smallestLead;

  // With one slot left, which pieces on position 5 would end the game ahead.
  int status[ClassicColors] = {-1, -1, -1, -1, -1};
  // Status 0 marks a colour that finishes ahead, 2 one that finishes level, and 1 one that must
  // not be moved. With more slots open all stay at -1, and excluded then tests the range alone.
  if (plan.slotsLeft == 1) {
    bool ahead = false;
    bool level = false;
    for (int c = 0; c < colours; ++c) {
      status[c] = endGameStatus(this, colorInfo.steps[c], c, lead, false);
      ahead = ahead || status[c] == 0;
      level = level || status[c] == 2;
    }
    // Finishing level is second best: only when no colour finishes ahead are the colours asked
    // again with the last flag set, and those that then answer 0 count as winning.
    if (!ahead && level)
      for (int c = 0; c < colours; ++c)
        if (endGameStatus(this, colorInfo.steps[c], c, lead, true) == 0) status[c] = 0;
    for (int c = 0; c < colours; ++c) {
      Piece* piece = pieceOnColor(c);
      if (status[c] == 0 && piece != nullptr && piece->isOnPositionFive()) {
        colour = c;
        return piece;
      }
    }
  }
  const auto excluded = [&](int c) { return c < 0 || c >= colours || status[c] == 1; };

  // A clover on the next step, while the row's line is nearly used up.
  for (int c = 0; c < colours; ++c) {
    Piece* piece = pieceOnColor(c);
    // The piece must stand before PathLastStep, as the next line reads the step after it.
    if (excluded(c) || piece == nullptr || piece->step->position >= PathLastStep) continue;
    const PathStep* next = m->paths[c].steps[piece->step->position + 1];
    if (next == nullptr || next->bonus == nullptr || next->bonus->kind != BonusClover) continue;
    const ColorLineRecord& record = planSearch.records[c];
    // A row without a direction has no line to look up, so its clover is left alone.
    if (record.rowDirection != RowAscending && record.rowDirection != RowDescending) continue;
    const LineOption* option = findOption(record, record.rowDirection, LineStartsWithCard);
    if (option != nullptr && option->counts.usable() <= CloverGrabCards) {
      colour = c;
      return piece;
    }
  }

  if (plan.found) {
    const auto take = [&](int c, Piece* piece) {
      --extraSteps[c];
      colour = c;
      return piece;
    };
    for (int c = 1; c < colours; ++c) {
      if (excluded(c) || plan.ranks[c].rank != 0 || extraSteps[c] <= 0) continue;
      Piece* onColour = pieceOnColor(c);
      Piece* piece = onColour != nullptr ? (onColour->isAtPathEnd() ? nullptr : onColour)
                                         : findUnplacedPiece(false, true);
      if (piece != nullptr) return take(c, piece);
    }
    for (int c = 0; c < colours; ++c) {
      if (excluded(c) || extraSteps[c] <= 0) continue;
      Piece* onColour = pieceOnColor(c);
      Piece* piece = nullptr;
      if (onColour != nullptr) {
        // A piece at the end of its path gives null, which passes the colour over and leaves its
        // extra steps unspent.
        piece = onColour->isAtPathEnd() ? nullptr : onColour;
      } else if (turnEstimate.turnsLeftNow >= NewPieceTurns) {
        // A ranked colour asks with the same flags as the loop above and the others with the flags
        // reversed; if that finds no piece, the next call sets both.
        const bool ranked = plan.ranks[c].rank == 0;
        piece = findUnplacedPiece(!ranked, ranked);
        if (piece == nullptr) piece = findUnplacedPiece(true, true);
      }
      if (piece != nullptr) return take(c, piece);
    }
  }

  // From here on the plan has no say, but colours excluded by the end-game status stay barred.
  Piece* doublePiece = findMovablePiece(false, true);
  if (doublePiece != nullptr && doublePiece->step != nullptr && !excluded(doublePiece->step->colour)) {
    colour = doublePiece->step->colour;
    return doublePiece;
  }
  for (int c = 0; c < colours; ++c) {
    Piece* piece = pieceOnColor(c);
    if (!excluded(c) && piece != nullptr && !piece->isAtPathEnd()) {
      colour = c;
      return piece;
    }
  }
  // The last sweep leaves out pieces on position five. It may answer with an unplaced piece, and
  // the colour of -1 then tells the caller that the colour is still open.
  for (int i = 0; i < std::min(pieceCount(), MaxPieceSlots); ++i) {
    Piece* piece = pieces[i];
    if (piece == nullptr || piece->kind < 0 || piece->isAtPathEnd() || piece->isOnPositionFive()) continue;
    if (piece->step == nullptr) {
      colour = -1;
      return piece;
    }
    if (!excluded(piece->step->colour)) {
      colour = piece->step->colour;
      return piece;
    }
  }
  return nullptr;
}

Piece* DruvanPlayerImpl_AI_v9::choosePiece(Match* m, Card* cardInPlay) {
  // Cleared first, so that a colour left from an earlier choice is not taken for this one's.
  pendingColor = nullptr;
  if (m->isOverflowChoice(this)) {
    if (Piece* piece = plannedPiece(*this, m)) return piece;
  } else if (cardInPlay != nullptr && cardInPlay->colour >= 0 && cardInPlay->colour < ClassicColors &&
             plan.ranks[cardInPlay->colour].rank == 0) {
    // A card in a colour of rank 0 brings in the first unplaced piece whose weight is not 1; if
    // there is none, the base player chooses.
    for (int i = 0; i < std::min(pieceCount(), MaxPieceSlots); ++i) {
      Piece* piece = pieces[i];
      if (piece != nullptr && piece->kind >= 0 && piece->step == nullptr && piece->weight != 1) return piece;
    }
  }
  return Player::choosePiece(m, cardInPlay);
}

Piece* DruvanPlayerImpl_AI_v9::chooseBonusPiece(Match* m, Bonus* bonus) {
  if (Piece* piece = plannedPiece(*this, m)) return piece;
  return Player::chooseBonusPiece(m, bonus);
}

Color* DruvanPlayerImpl_AI_v9::chooseColorForPiece(Match* m, Piece* piece) {
  // A new piece can only enter a colour on which the seat has none.
  if (Color* colour = plannedColour(*this, m)) return colour;
  return Player::chooseColorForPiece(m, piece);
}

// Must run before the piece moves: it reads the step the piece still stands on, -1 for an unplaced
// one, and counts the move to the step after it.
void DruvanPlayerImpl_AI_v9::trackStep(const Piece* piece, int colour) {
  // Counted ahead of the colour test, so the slot is taken off even when the colour is unknown.
  if (piece->isOnPositionFive()) --plan.slotsLeft;
  if (colour < 0 || colour >= ClassicColors) return;
  const int from = piece->step != nullptr ? piece->step->position : -1;
  const StepMove* move = stepMoveBetween(from, from + 1, colorInfo.steps[colour], nullptr, nullptr);
  if (move == nullptr) return;
  // A double piece doubles the point change but not the tile: a change of 3 with a tile of 1 gives
  // 7, against 4 for a single piece.
  const int gain = (piece->weight == DoubleWeight ? 2 : 1) * move->pointChange + move->tileValue;
  standing.ownScore += gain;
  // The seat's own step leaves the opponents' scores alone, so the lead grows by the same amount
  // as the score.
  standing.smallestLead += gain;
}

void DruvanPlayerImpl_AI_v9::onPieceChosen(Match*, Player* player, Card* cardInPlay, Piece* piece) {
  if (player != this || piece == nullptr) return;
  // An unplaced piece has no step yet and enters on the colour of the card in play.
  const int colour =
      piece->step != nullptr ? piece->step->colour : (cardInPlay != nullptr ? cardInPlay->colour : -1);
  trackStep(piece, colour);
}

void DruvanPlayerImpl_AI_v9::onBonusPieceChosen(Match*, Player* player, Bonus*, Piece* piece) {
  if (player != this || piece == nullptr) return;
  // An unplaced piece has no colour here; with -1 trackStep leaves the standing alone, and
  // onColorChosen counts the step once the colour is known.
  trackStep(piece, piece->step != nullptr ? piece->step->colour : -1);
}

void DruvanPlayerImpl_AI_v9::onColorChosen(Match*, Player* player, Piece* piece, int colour) {
  if (player != this || piece == nullptr) return;
  trackStep(piece, colour);
}

// True means the card has already been drawn, so the caller must stop there or the seat would draw
// twice.
bool DruvanPlayerImpl_AI_v9::tryDiscardPile(Match* m, int colour) {
  Card* top = drawableDiscardTop(m, *this, colour, plan.card);
  if (top == nullptr) return false;
  CardStack& row = rows[colour];
  // A card this seat threw away stays away for a while.
  if (top->previousLocation == LocationHand && top->previousIndex == index &&
      turns - top->turnStamp < RedrawTurns)
    return false;

  // The card is weighed as one more hand card; the match stays as it is.
  // Outcomes of the turn's analysis hold for the old hand only.
  planSearch.reset(true);
  // One single search with the settings planSearch holds; the retries of planTurn are not repeated
  // for each pile.
  planSearch.run(&colorInfo, planSearch.settings, top);
  // The stored plan is replaced even if the card is refused further down, so drawCard's tries on
  // later colours read this plan.
  plan = planSearch.result;
  if (discardsLike(plan, top)) return false;

  const ColorLineRecord& record = planSearch.records[colour];
  // Trailing with the last slot open: a piece on 5 should not be pushed in.
  const Piece* onColour = pieceOnColor(colour);
  if (plan.slotsLeft == 1 && trails() && onColour != nullptr && onColour->isOnPositionFive()) {
    const LineOption* held = bestHeldOption(record);
    if (held != nullptr && held->counts.own >= 1) return false;
    const StepMove* last = forwardStepMove(colorInfo.steps[colour], StepBeforeEndZone, StepBeforeEndZone + 1);
    // The step into the zone would still leave the seat behind: with a lead of -4 and a point
    // change of 3 the sum is -1, so the card stays on the pile.
    if (last != nullptr && last->pointChange + standing.smallestLead < 0) return false;
  }

  const Card* last = row.top();
  // An equal value leaves no cards in between, so neither the direction nor the skip count below
  // matters.
  if (last != nullptr && last->value == top->value) {
    m->drawCard(colour);
    return true;
  }
  int direction = record.rowDirection;
  if (direction != RowAscending && direction != RowDescending) {
    // The row has no direction yet, so the one its opening would take is used, and the card must
    // be playable in it.
    direction = openRowDirection(record);
    if (!m->canPlayOnRow(top, direction, row, false)) return false;
  }
  const int turnsLeft = turnEstimate.turnsLeftNow;
  bool take = turnsLeft <= AlwaysDrawTurns;
  if (!take) {
    const ValueRange skipped = valueRange(direction, last != nullptr ? last->value : NoValue, top);
    const CardCounts counts = countCardsInRange(colorInfo, colour, skipped);
    // The limit is 6 cards with 10 or more turns left and then grows by one a turn, to 10 with 6
    // turns left.
    take = counts.usable() <= std::max(SkipBase - turnsLeft, SkipFloor);
  }
  if (take) m->drawCard(colour);
  return take;
}

void DruvanPlayerImpl_AI_v9::drawCard(Match* m) {
  const auto started = std::chrono::steady_clock::now();
  const int colours = std::min(m->colorCount(), ClassicColors);
  bool drawn = false;
  // Colours on which the plan still wants to move get the first try; the second loop widens the
  // search to the other colours with a piece.
  if (plan.found)
    for (int c = 0; c < colours && !drawn; ++c) drawn = missingSteps[c] > 0 && tryDiscardPile(m, c);
  for (int c = 0; c < colours && !drawn; ++c) {
    const auto i = static_cast<std::size_t>(c);
    // With a plan, what counts is whether a piece would stand on the colour at its end, so a
    // colour the plan means to open qualifies as well.
    const bool noPiece = plan.found ? plan.endPositions[i] == -1 : colorInfo.positions[i] == -1;
    if (noPiece) continue;
    const Piece* onColour = pieceOnColor(c);
    if (plan.slotsLeft == 1 && trails() && onColour != nullptr && onColour->isOnPositionFive()) continue;
    drawn = tryDiscardPile(m, c);
  }
  if (!drawn) {
    // Cards kept out are in the pile's count but cannot be drawn; when nothing else is left, the
    // base player's draw takes over.
    if (m->drawPile.count - m->drawPile.keptOut > 0)
      m->drawCardFrom(this, nullptr);
    else
      Player::drawCard(m);
  }
  // Covers the trial searches of the discard piles as well as the draw itself.
  lastDrawMicros = microsSince(started);
}

}  // namespace xq::druvan::AI_v9
