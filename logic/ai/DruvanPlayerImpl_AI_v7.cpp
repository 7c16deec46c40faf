/*
 * Plays a computer seat that searches for a plan whenever a card is asked for and answers the
 * turn's later questions from it. think starts analyse, which refreshes the estimates, runs the
 * search and stores the result in plan, together with two step counts per colour. chooseCard plays
 * the plan's card, pickPiece uses up extraSteps, and drawCard tries the colours with missingSteps
 * first. Card, piece and colour questions that the plan leaves open go to the base player. Trying
 * a discard pile replaces plan but does not rebuild the step counts.
 */
#include "logic/ai/DruvanPlayerImpl_AI_v7.h"

#include <algorithm>

#include "logic/rules/Card.h"
#include "logic/rules/Match.h"
#include "logic/rules/Records.h"

namespace xq::druvan::AI_v7 {

namespace {

// How much of the turns beyond the opponents' end-zone race the plan counts on.
constexpr float HorizonShare = 0.85f;
constexpr float RankCut = 0.85f;
// The least confidence for a colour still without a piece late in the placing.
constexpr float FreeColourThreshold = 0.75f;

// False for a null piece and for one still off the board, so callers need not test either first.
bool standsOn(const Piece* piece, int position) {
  return piece != nullptr && piece->step != nullptr && piece->step->position == position;
}

}  // namespace

// Falls by 0.1 with each further seat: 0.58 for two seats, 0.38 for four.
float Personality::confidenceThreshold(std::int32_t seats) const {
  return 0.68f - 0.1f * static_cast<float>(seats - 1);
}

DruvanPlayerImpl_AI_v7::DruvanPlayerImpl_AI_v7(Match* match, int seatIndex)
    : Player(match, seatIndex, true) {}

DruvanPlayerImpl_AI_v7::~DruvanPlayerImpl_AI_v7() {
  // The decision thread reads this player's own members: it must end first.
  waitForDecision();
  plan.card = nullptr;
  pendingColor = nullptr;
}

int DruvanPlayerImpl_AI_v7::getType() const { return playerType; }

void DruvanPlayerImpl_AI_v7::setThinkDelay(int maxMs, std::uint32_t seed) { thinkDelay_.set(maxMs, seed); }

void DruvanPlayerImpl_AI_v7::think(Match* match, int oldPhase, int newPhase) {
  thinkDelay_.wait();
  // The set-up on leaving PhaseNone comes before the analysis, which reads colorInfo and
  // turnEstimate; a call that meets both conditions does both in this order.
  if (oldPhase == PhaseNone) {
    colorInfo.init(match, this);
    turnEstimate.turnsLeftAtStart = estimateTurnsLeft(match);
  }
  if (newPhase == PhasePlayCard) analyse(match);
}

void DruvanPlayerImpl_AI_v7::analyse(Match* match) {
  refreshTurnEstimate(this, turnEstimate, match);
  computeStanding(standing, match, this);
  colorInfo.refreshPositions();
  planSearch.reset(true);

  const int turnsLeft = turnEstimate.turnsLeftNow;
  const int rounds = turnEstimate.roundsUntilFull;
  // Rounds up to the race's end count in full, later turns at 0.85: with 20 turns left and 10
  // rounds this gives 10 + 8.5, cut to 18. The next line keeps at least one turn.
  const float horizon = static_cast<float>(rounds) + static_cast<float>(turnsLeft - rounds) * HorizonShare;
  settings.horizon = std::max(1, static_cast<int>(horizon));
  settings.rankFactor = RankCut;
  settings.greedyExtraSteps = true;

  const int seats = match->numPlayers;
  const int colours = std::min(match->colorCount(), 6);
  const float threshold = personality.confidenceThreshold(seats);
  for (float& t : settings.thresholds) t = threshold;
  // Late in the placing a colour still without a piece must be surer.
  const int placed = colours - countFreeColors();
  // With five colours and four seats this holds at three or four placed colours, and the free ones
  // rise from 0.38 to 0.75. With two seats the bound equals the number of colours, so it never
  // holds.
  if (std::min(colours - seats + 2, colours) <= placed && placed < colours)
    for (int c = 0; c < colours; ++c)
      if (pieceOnColor(c) == nullptr)
        settings.thresholds[c] = std::max(settings.thresholds[c], FreeColourThreshold);

  planSearch.run(&colorInfo, settings);
  plan = planSearch.result;
  std::fill(std::begin(extraSteps), std::end(extraSteps), std::int8_t{0});
  std::fill(std::begin(missingSteps), std::end(missingSteps), std::int8_t{0});
  // Without a plan both lists stay zero, which switches off the planned passes of pickPiece and
  // drawCard. A colour at position 3 with target 5 and end 7 gets 2 extra and 4 missing steps.
  if (plan.found) {
    for (int c = 0; c < ClassicColors; ++c) {
      const auto i = static_cast<std::size_t>(c);
      extraSteps[c] = static_cast<std::int8_t>(plan.endPositions[i] - plan.targets[i]);
      missingSteps[c] = static_cast<std::int8_t>(plan.endPositions[i] - colorInfo.positions[i]);
    }
  }
}

void DruvanPlayerImpl_AI_v7::chooseCard(Match* match) {
  int at = 0;
  // indexOf sets the hand position that playCard needs, so it must run first. If the match refuses
  // the card, the base player chooses instead.
  if (plan.found && plan.card != nullptr && hand.indexOf(plan.card, at) &&
      match->playCard(this, at, plan.discard))
    return;
  Player::chooseCard(match);
}

// Hands back the piece and, through colour, the colour it is meant for; colour is -1 when no piece
// is found or when the end-zone rule below settles on one off the board. A planned pick uses up
// one extra step, so repeated calls work through the plan.
Piece* DruvanPlayerImpl_AI_v7::pickPiece(Match* m, int& colour) {
  colour = -1;
  Piece* picked = nullptr;
  const int colours = std::min(m->colorCount(), ClassicColors);
  // The piece on a colour the plan still gives extra steps, or a new piece
  // for it while the colour is free (an occupied colour takes no new piece).
  const auto pieceFor = [&](int c, bool doubleOnly, bool rankedFirst) -> Piece* {
    Piece* onColour = pieceOnColor(c);
    if (onColour != nullptr) return onColour->isAtPathEnd() ? nullptr : onColour;
    if (doubleOnly) return findUnplacedPiece(false, true);
    Piece* offBoard = findUnplacedPiece(!rankedFirst, rankedFirst);
    return offBoard != nullptr ? offBoard : findUnplacedPiece(true, true);
  };
  if (plan.found) {
    // Colours of rank 0 go first and are offered only one kind of unplaced piece; the second pass
    // takes any colour with steps left and falls back on either kind.
    for (int c = 1; c < colours && picked == nullptr; ++c) {
      if (plan.ranks[c].rank != 0 || extraSteps[c] <= 0) continue;
      if ((picked = pieceFor(c, true, true)) != nullptr) {
        --extraSteps[c];
        colour = c;
      }
    }
    for (int c = 0; c < colours && picked == nullptr; ++c) {
      if (extraSteps[c] <= 0) continue;
      if ((picked = pieceFor(c, false, plan.ranks[c].rank == 0)) != nullptr) {
        --extraSteps[c];
        colour = c;
      }
    }
  }
  if (picked == nullptr) {
    Piece* candidate = findMovablePiece(false, true);
    // Only a piece on the board will do here, since the colour is read from its step.
    if (candidate == nullptr || candidate->step == nullptr) {
      candidate = findMovablePiece(true, false);
      if (candidate != nullptr && candidate->step == nullptr) candidate = nullptr;
    }
    picked = candidate;
    colour = picked != nullptr ? picked->step->colour : -1;
  }
  // A trailing seat does not fill the last end-zone slot from position 5.
  if (picked != nullptr && trails() && plan.slotsLeft == 1 && standsOn(picked, StepBeforeEndZone)) {
    Piece* onBoard = nullptr;
    Piece* offBoard = nullptr;
    // Each match overwrites the one before, so the last suitable slot wins; a piece on the board
    // is preferred to one off it.
    for (int i = 0; i < std::min(pieceCount(), MaxPieceSlots); ++i) {
      Piece* piece = pieces[i];
      if (piece == nullptr) continue;
      if (piece->step == nullptr)
        offBoard = piece;
      else if (!piece->isAtPathEnd() && piece->step->position != StepBeforeEndZone)
        onBoard = piece;
    }
    picked = onBoard != nullptr ? onBoard : offBoard;
    colour = onBoard != nullptr ? onBoard->step->colour : -1;
  }
  return picked;
}

Piece* DruvanPlayerImpl_AI_v7::choosePiece(Match* m, Card* cardInPlay) {
  // Cleared first so that a colour kept from an earlier question cannot carry over into this one.
  pendingColor = nullptr;
  if (m->isOverflowChoice(this)) {
    if (Piece* piece = plannedPiece(*this, m)) return piece;
  } else if (cardInPlay != nullptr && cardInPlay->colour >= 0 && cardInPlay->colour < ClassicColors &&
             plan.ranks[cardInPlay->colour].rank == 0) {
    for (int i = 0; i < std::min(pieceCount(), MaxPieceSlots); ++i) {
      Piece* piece = pieces[i];
      if (piece != nullptr && piece->step == nullptr && piece->weight != 1) return piece;
    }
  }
  return Player::choosePiece(m, cardInPlay);
}

Piece* DruvanPlayerImpl_AI_v7::chooseBonusPiece(Match* m, Bonus* bonus) {
  if (Piece* piece = plannedPiece(*this, m)) return piece;
  return Player::chooseBonusPiece(m, bonus);
}

Color* DruvanPlayerImpl_AI_v7::chooseColorForPiece(Match* m, Piece* piece) {
  // A new piece can only enter a colour on which the seat has none.
  if (Color* colour = plannedColour(*this, m)) return colour;
  return Player::chooseColorForPiece(m, piece);
}

// Draws the colour's top discard and returns true only if it fits the replanned turn. It reuses
// the settings analyse stored, so analyse must have run before. Even when the card is refused,
// plan keeps the new search's result, and the next colour tried starts from that.
bool DruvanPlayerImpl_AI_v7::tryDiscardPile(Match* m, int colour) {
  Card* top = drawableDiscardTop(m, *this, colour, plan.card);
  if (top == nullptr) return false;
  CardStack& row = rows[colour];

  // The card is weighed as one more hand card; the match stays as it is.
  // Outcomes of the turn's analysis hold for the old hand only.
  planSearch.reset(true);
  planSearch.run(&colorInfo, planSearch.settings, top);
  plan = planSearch.result;
  if (discardsLike(plan, top)) return false;

  const Card* last = row.top();
  const int direction = planSearch.records[colour].rowDirection;
  // A repeat of the row's top value, or a row with a settled direction, is enough to draw. Only an
  // open row is tested with canPlayOnRow, in the direction openRowDirection gives.
  if ((last != nullptr && last->value == top->value) || direction == RowAscending ||
      direction == RowDescending) {
    m->drawCard(colour);
    return true;
  }
  if (m->canPlayOnRow(top, openRowDirection(planSearch.records[colour]), row, false)) {
    m->drawCard(colour);
    return true;
  }
  return false;
}

void DruvanPlayerImpl_AI_v7::drawCard(Match* m) {
  const int colours = std::min(m->colorCount(), ClassicColors);
  bool drawn = false;
  // A colour without a piece counts from -1, so a planned end at 2 means 3 missing steps and its
  // pile is tried here, even though the second pass may skip it.
  if (plan.found)
    for (int c = 0; c < colours && !drawn; ++c) drawn = missingSteps[c] > 0 && tryDiscardPile(m, c);
  for (int c = 0; c < colours && !drawn; ++c) {
    const auto i = static_cast<std::size_t>(c);
    // The test reads plan afresh for each colour, because a refused pile has just replaced it.
    const bool noPiece = plan.found ? plan.endPositions[i] == -1 : colorInfo.positions[i] == -1;
    if (noPiece) continue;
    if (plan.slotsLeft == 1 && trails() && standsOn(pieceOnColor(c), StepBeforeEndZone)) continue;
    drawn = tryDiscardPile(m, c);
  }
  if (!drawn) {
    // Cards kept out cannot be drawn: a pile of 5 with 5 kept out counts as empty, and the base
    // player decides where to draw.
    if (m->drawPile.count - m->drawPile.keptOut > 0)
      m->drawCardFrom(this, nullptr);
    else
      Player::drawCard(m);
  }
}

}  // namespace xq::druvan::AI_v7
