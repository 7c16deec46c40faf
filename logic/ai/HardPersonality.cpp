/*
 * Judges the candidates of a plan search: whether one may stand at all, and which of two is
 * better. acceptCandidate and compareCandidates share one filter; the comparison then boils each
 * candidate down to a Judged record and passes the pair to the tests for two plays, two discards
 * or one of each. Those tests run in a fixed order and the first that separates the two decides,
 * so moving one changes the choices made. A positive answer favours the first candidate, a
 * negative one the second, and 0 neither. All numbers come from the search and its context, which
 * must be set beforehand.
 */
#include "logic/ai/HardPersonality.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "logic/ai/HardPlanSearch.h"
#include "logic/ai/OddsTable.h"
#include "logic/rules/Card.h"
#include "logic/rules/Match.h"
#include "logic/rules/Player.h"

namespace xq::druvan::AI_v9 {

namespace {

constexpr float BaseThreshold = 0.5f;
// A card taken from a discard pile stays in the hand this many own turns.
constexpr int RediscardTurns = 4;
// How many skipped cards a play may give up per share of the game played, and
// the bounds of that allowance for the favoured colour and for the others.
constexpr double SkipPerGame = 22.0;
constexpr int FavouredSkipMin = 4;
constexpr int FavouredSkipMax = 5;
constexpr int OtherSkipMin = 8;
constexpr int OtherSkipMax = 10;
constexpr float HeldCardAllowance = 0.6f;
// A new colour beyond the allowance needs this many turns and line cards.
constexpr int NewColourTurns = 4;
// The end-game values of a play.
constexpr int LastSlotPenalty = -100;
constexpr int SlotStepWeight = 3;
// The answers of the comparison.
constexpr float Better = 1.0f;
constexpr float DiscardBetter = 0.75f;
// Diff margins of the tests between two discards and between a play and a
// discard.
constexpr int DiscardDiffMargin = 4;
constexpr int OtherColourDiffMargin = 3;
constexpr int ShortHorizonDiffMargin = 2;
constexpr double PlacedPlayableShare = 1.5;
// A play giving up more cards than this may lose to a discard copy.
constexpr int GivenUpLimit = 3;
// Cards an opponent is taken to hold, as the odds count the unseen population.
constexpr int OpponentHandCards = 8;

// A missing card or a colour outside the classic range becomes -1, which position and target take
// and answer with -1 in turn.
int cardColour(const HardPlanCandidate* x) {
  const int colour = x->card != nullptr ? x->card->colour : -1;
  return colour >= 0 && colour < ClassicColors ? colour : -1;
}

int position(const HardColorInfo* context, int colour) {
  return colour >= 0 && colour < ClassicColors ? context->positions[static_cast<std::size_t>(colour)] : -1;
}

// A candidate without a line counts as having no cards, so callers need no null test.
int ownCards(const HardPlanCandidate* x) { return x->line != nullptr ? x->line->counts.own : 0; }
int usableCards(const HardPlanCandidate* x) { return x->line != nullptr ? x->line->counts.usable() : 0; }

int target(const HardPlanCandidate* x, int colour) {
  return colour >= 0 ? x->targets[static_cast<std::size_t>(colour)] : -1;
}

// Falls back on the search's own settings when the context has no turn estimate bound.
int turnsLeftNow(const HardPlanSearch* search) {
  const HardColorInfo* context = search->context;
  return context->turnEstimate != nullptr ? context->turnEstimate->turnsLeftNow : search->settings.turnsLeft;
}

// The candidate's colour is the one the plan favours.
bool favoured(const HardPlanSearch* search, const HardPlanCandidate* x) {
  const int colour = cardColour(x);
  if (colour < 0) return false;
  // A double colour, once set, is the only favoured one; the ranks count only without it.
  if (search->doubleColour != -1) return colour == search->doubleColour;
  return search->result.ranks[colour].rank == 0;
}

// With a short horizon or leader-only risk the skip allowance is not applied, so plays that give
// up many cards still reach the comparison.
bool skipTestWanted(const HardPlanSearch* search) {
  return !search->settings.riskFromLeaderOnly && !search->settings.shortHorizon;
}

// How many of `wanted` cards the seat can count on within the horizon at the
// colour's confidence.
int quantileFor(HardPlanSearch* search, int wanted, int colour) {
  const Match* match = search->context->match;
  const int seats = match->numPlayers;
  // Two seats and a draw pile of 30 make 38 unseen cards, four seats 30 + 3 x 8 = 54.
  const int unseen = match->drawPile.count + OpponentHandCards * (seats - 1);
  // The clamp lets a colour of -1 read the first colour's threshold instead of an entry before the
  // array.
  const float threshold = search->settings.thresholds[std::clamp(colour, 0, ClassicColors - 1)];
  return search->odds().quantileValue(unseen, std::max(0, wanted), search->settings.horizon, threshold);
}

// What the tests read of one candidate.
struct Judged {
  int race = 0;
  int gain = 0;
  int diff = 0;   // points - discard risk + race
  int value = 0;  // the end-game value of a play, 0 for a discard
};

Judged judge(HardPlanSearch* search, HardPlanCandidate* x) {
  Judged j;
  // raceValue hands back the gain through its last argument, and lastSlotValue needs it two lines
  // down, so this call comes first.
  j.race = raceValue(*x, *search->context, search->result.slotsLeft, &j.gain);
  j.diff = x->points - x->discardRisk + j.race;
  if (!x->discard) j.value = lastSlotValue(search, x->card, search->context, x->immediatePoints + j.gain);
  return j;
}

// Uses diff, with discard risk and race counted in, whereas the retry test in planTurn looks at
// the plan's points alone.
bool reaches(const HardPlanSearch* search, const Judged& j) {
  return j.diff >= search->settings.targetPoints;
}

// +1 when the first of two differing numbers is larger, -1 when smaller.
float larger(int a, int b) { return a > b ? Better : -Better; }

// The clovers ahead of each play: where the drawn cards would take the piece.
float lookAhead(HardPlanSearch* search, HardPlanCandidate* a, HardPlanCandidate* b, int cA, int cB) {
  const HardColorInfo* context = search->context;
  if (cA < 0 || cB < 0) return 0.0f;
  const int pA = position(context, cA);
  const int pB = position(context, cB);
  // The first pass moves each piece by the cards it can count on, the second by the usable cards
  // the horizon has room for. A tie in the first is thus tried again over the second's distance.
  for (int pass = 0; pass < 2; ++pass) {
    int nA = 0;
    int nB = 0;
    if (pass == 0) {
      nA = quantileFor(search, usableCards(a), cA);
      nB = quantileFor(search, usableCards(b), cB);
    } else {
      nA = nB = std::min(search->settings.horizon, usableCards(a));
    }
    int oA = 0;
    int oB = 0;
    const StepMove* mA = stepMoveBetween(pA, pA + nA, context->steps[cA], &oA, nullptr);
    const StepMove* mB = stepMoveBetween(pB, pB + nB, context->steps[cB], &oB, nullptr);
    if (mA != nullptr && mB != nullptr) {
      if (mA->cloversPassed != mB->cloversPassed) return larger(mA->cloversPassed, mB->cloversPassed);
      if (mA->cloversPassed + oA != mB->cloversPassed + oB)
        return larger(mA->cloversPassed + oA, mB->cloversPassed + oB);
      continue;
    }
    // Reached only when at least one of the two moves does not exist; the other wins if it brings
    // a tile, a clover, a spare or overflow.
    const auto pays = [](const StepMove* m, int overflow) {
      return m->tileValue + m->cloversPassed + m->spare > 0 || overflow > 0;
    };
    if (mA != nullptr && pays(mA, oA)) return Better;
    if (mB != nullptr && pays(mB, oB)) return -Better;
  }
  return 0.0f;
}

float comparePlays(HardPlanSearch* search, HardPlanCandidate* a, HardPlanCandidate* b, const Judged& ja,
                   const Judged& jb) {
  const HardColorInfo* context = search->context;
  const int cA = cardColour(a);
  const int cB = cardColour(b);
  if (search->settings.shortHorizon && reaches(search, ja) != reaches(search, jb))
    return reaches(search, ja) ? Better : -Better;
  if (cA != cB) {
    // The play in a colour that the other's plan also targets goes first: if a's plan leaves out
    // b's colour while b's plan includes a's, a wins. When each leaves out the other's, the plans
    // have nothing in common and the answer is 0.
    const bool lackA = target(a, cB) == -1;
    const bool lackB = target(b, cA) == -1;
    if (lackA && lackB) return 0.0f;
    if (lackA) return Better;
    if (lackB) return -Better;
  }
  const int kA = cardsGivenUp(*a, *context);
  const int kB = cardsGivenUp(*b, *context);
  if (kA != kB) {
    // The cards given up are first compared by how many of them would be expected to turn up. If 5
    // and 6 given up both come to 2, the race decides next, and only after it does the plain count
    // favour the 5.
    const int qA = quantileFor(search, kA, cA);
    const int qB = quantileFor(search, kB, cB);
    if (qA != qB) return qA < qB ? Better : -Better;
  }
  if (ja.race != jb.race) return larger(ja.race, jb.race);
  if (kA != kB) return kA < kB ? Better : -Better;
  if (ja.value != jb.value) return larger(ja.value, jb.value);
  if (cA != cB && position(context, cA) == -1 && position(context, cB) == -1 && ownCards(a) != ownCards(b))
    return larger(ownCards(a), ownCards(b));
  // The spread is weighted by the own cards after the first, so a line with one card scores 0, and
  // a spread of 1.5 with four cards scores 4.5.
  const auto spread = [](const HardPlanCandidate* x) {
    if (x->line == nullptr || x->line->record == nullptr) return 0.0f;
    const int d = x->line->direction == RowDescending ? RowDescending : RowAscending;
    return x->line->record->directions[d].spread * static_cast<float>(ownCards(x) - 1);
  };
  const float sA = spread(a);
  const float sB = spread(b);
  if (sA != sB) return sA > sB ? Better : -Better;
  if (usableCards(a) != usableCards(b)) return larger(usableCards(a), usableCards(b));
  // Both plays would move the same piece, so looking ahead from its position is skipped.
  if (cA == cB) return 0.0f;
  return lookAhead(search, a, b, cA, cB);
}

// +1 when a is the better discard, -1 when b is, 0 when neither.
float compareDiscards(const HardPlanSearch* search, const HardPlanCandidate* a, const HardPlanCandidate* b,
                      const Judged& ja, const Judged& jb) {
  // Reaching the target outranks the tests below, but only with a short horizon.
  const bool shortHorizon = search->settings.shortHorizon;
  if (shortHorizon && reaches(search, ja) != reaches(search, jb))
    return reaches(search, ja) ? Better : -Better;
  // A copy keeps a plan of its own: throwing away a card no line wants.
  if (a->listed != b->listed) return a->listed ? -Better : Better;
  if (a->discardRisk != b->discardRisk) return a->discardRisk < b->discardRisk ? Better : -Better;
  // Smaller differences count as a tie: 3 points apart gives 0, 4 decides.
  if (shortHorizon && std::abs(ja.diff - jb.diff) >= DiscardDiffMargin) return larger(ja.diff, jb.diff);
  return 0.0f;
}

// +1 when the play P is better than the discard D, -1 when D is.
float comparePlayWithDiscard(HardPlanSearch* search, HardPlanCandidate* p, HardPlanCandidate* d,
                             const Judged& jp, const Judged& jd) {
  // The play wins unless one of the tests below speaks for the discard, so their order sets how
  // readily a card is thrown away.
  const HardPlanSettings& settings = search->settings;
  const int seats = search->context->match->numPlayers;
  const int cP = cardColour(p);
  const int cD = cardColour(d);
  if (settings.shortHorizon && reaches(search, jp) != reaches(search, jd))
    return reaches(search, jp) ? Better : -Better;
  // A discard that carries any risk loses at once; from here on the discard risk is 0 or less.
  if (d->discardRisk > 0) return Better;
  // A sum of 5 gives 7.5, cut to 7: with 7 turns left or fewer the play wins, provided the
  // discard's plan also has a target on its colour.
  const int playableTurns =
      static_cast<int>(static_cast<double>(search->placedPlayableSum) * PlacedPlayableShare);
  if (turnsLeftNow(search) <= playableTurns && target(d, cP) != -1) return Better;
  // Here the discard's plan does without the play's colour altogether, so the two plans are
  // weighed by their diff, and less than 3 apart decides nothing.
  if (seats > 2 && cP != cD && target(d, cP) == -1 && std::abs(jp.diff - jd.diff) >= OtherColourDiffMargin)
    return larger(jp.diff, jd.diff);
  if (!d->listed) {
    const int k = cardsGivenUp(*p, *search->context);
    // From 4 cards given up, the play loses if at least one of them can be expected within the
    // horizon.
    if (k > GivenUpLimit && quantileFor(search, k, cP) >= 1) return -Better;
  }
  if (seats > 2 && settings.shortHorizon && std::abs(jp.diff - jd.diff) >= ShortHorizonDiffMargin)
    return larger(jp.diff, jd.diff);
  return Better;
}

}  // namespace

// The seat count is ignored: each number of seats starts from the same confidence.
float Personality::baseThreshold(std::int32_t) const { return BaseThreshold; }

// The number of colours a seat may have pieces on before filterCandidate tests a further one more
// strictly: 4 with three seats, 3 with four, and 5 otherwise or without a match.
std::int32_t Personality::countBySeats(const Match* match) const {
  const int seats = match != nullptr ? match->numPlayers : 0;
  if (seats == 3) return 4;
  if (seats == 4) return 3;
  return 5;
}

std::int32_t Personality::countBySeatsAgain(const Match* match) const {
  // The qualified call bypasses any override, so a subclass that changes countBySeats does not
  // change this answer.
  return Personality::countBySeats(match);
}

// Null for a move that does not go forward or that runs past the last step, so each caller must
// test the result.
const StepMove* forwardStepMove(const StepTable& steps, int from, int to) {
  if (to <= from || to > PathLastStep) return nullptr;
  return stepMoveBetween(from, to, steps, nullptr, nullptr);
}

bool filterCandidate(Personality* personality, HardPlanSearch* search, HardColorInfo* context,
                     HardPlanCandidate* x, bool skipTest, bool isFavoured) {
  const Player* self = context->player;
  const Card* card = x->card;
  // A card taken on turn 6 cannot be thrown away on turns 6 to 9 and can from turn 10. Playing it
  // is not affected.
  if (x->discard && card != nullptr && card->previousLocation == LocationDiscardPile &&
      self->turns - card->turnStamp < RediscardTurns)
    return false;

  if (skipTest && !x->discard) {
    const float played = context->turnEstimate != nullptr ? context->turnEstimate->fractionPlayed : 0.0f;
    // A quarter of the way through, 22 x 0.25 is cut to 5, which stays 5 for the favoured colour
    // and is raised to 8 for the others; from halfway on the bounds give 5 and 10.
    int allowance = static_cast<int>(static_cast<double>(played) * SkipPerGame);
    allowance = isFavoured ? std::clamp(allowance, FavouredSkipMin, FavouredSkipMax)
                           : std::clamp(allowance, OtherSkipMin, OtherSkipMax);
    const int given = cardsGivenUp(*x, *context);
    // Own cards after the first make up for some of the skipped ones: four own cards allow 3 x 0.6
    // = 1.8, cut to 1, so 9 cards given up pass a limit of 8. Without a line the product is -0.6
    // and is cut to 0.
    const int held =
        static_cast<int>(static_cast<double>(ownCards(x) - 1) * static_cast<double>(HeldCardAllowance));
    if (given - held > allowance) return false;
  }

  const int colour = cardColour(x);
  // Discards, plays on a colour with a piece and plays within the colour count end here; the rest
  // would open one colour more than the count.
  if (x->discard || search->coloursWithPiece >= ClassicColors ||
      personality->countBySeats(context->match) - search->coloursWithPiece > 0 ||
      position(context, colour) != -1)
    return true;
  // A further colour beyond the allowance.
  const int turnsLeft = search->settings.turnsLeft;
  if (turnsLeft < NewColourTurns) return false;
  // At least four turns are left at this point, so m falls below 4 only for want of own cards.
  const int m = std::min(ownCards(x), turnsLeft);
  if (m >= NewColourTurns) return true;
  if (colour < 0) return false;
  // With three own cards the piece would get from -1 to step 2, and that stretch must bring a
  // tile, a clover or a spare. With no own cards the move does not go forward, and the null
  // refuses the play.
  const StepMove* first = forwardStepMove(context->steps[colour], -1, m - 1);
  return first != nullptr && first->tileValue + first->cloversPassed + first->spare > 0;
}

// Rates moving a piece while at most two slots are open: positive near the zone, negative only for
// a step that would end the game with the seat behind, and 0 otherwise.
int lastSlotValue(HardPlanSearch* search, const Card* card, HardColorInfo* context, int gain) {
  const int slots = search->result.slotsLeft;
  const int colour = card != nullptr && card->colour >= 0 && card->colour < ClassicColors ? card->colour : -1;
  const int p = position(context, colour);
  int distance = 0;
  bool onFiveLast = false;
  if (slots == 1 || slots == 2) {
    if (p == StepBeforeEndZone) {
      distance = 1;
      // Only with a single slot left does the step into the zone finish the game, and only then
      // can the penalty apply.
      onFiveLast = slots == 1;
    } else {
      distance = EndZoneFirstStep - p;
    }
  }
  if (slots > 2 || distance > 2) return 0;
  if (context->smallestLead() + gain < 0) return onFiveLast ? LastSlotPenalty : 0;
  // One step away gives (5 - 1) x 3 = 12 and two steps give 9, so the nearer piece is preferred.
  return distance > 0 && distance < 5 ? (5 - distance) * SlotStepWeight : 0;
}

bool Personality::acceptCandidate(HardPlanSearch* search, HardPlanCandidate* x) {
  if (!filterCandidate(this, search, search->context, x, skipTestWanted(search), favoured(search, x)))
    return false;
  int gain = 0;
  // Called for the gain alone; the race value itself is not used here.
  raceValue(*x, *search->context, search->result.slotsLeft, &gain);
  if (!x->discard && lastSlotValue(search, x->card, search->context, x->immediatePoints + gain) < 0)
    return false;
  return true;
}

float Personality::compareCandidates(HardPlanSearch* search, HardPlanCandidate* a, HardPlanCandidate* b) {
  const bool skipTest = skipTestWanted(search);
  // The filter runs again here, so a candidate that fails it loses to one that passes, whether or
  // not acceptCandidate was asked first.
  const bool okA = filterCandidate(this, search, search->context, a, skipTest, favoured(search, a));
  const bool okB = filterCandidate(this, search, search->context, b, skipTest, favoured(search, b));
  if (okA != okB) return okA ? Better : -Better;

  const Judged ja = judge(search, a);
  const Judged jb = judge(search, b);
  // Only a play that ends the game behind has a negative value. It loses to anything else, and two
  // such plays are equally bad, so no further test is made.
  if (ja.value < 0 && jb.value < 0) return 0.0f;
  if (ja.value < 0) return -Better;
  if (jb.value < 0) return Better;

  if (!a->discard && !b->discard) return comparePlays(search, a, b, ja, jb);
  // Scaling keeps the sign, so callers reading only that see no difference; a decided pair of
  // discards answers 0.75 or -0.75 instead of a full 1.
  if (a->discard && b->discard) return compareDiscards(search, a, b, ja, jb) * DiscardBetter;
  if (!a->discard) return comparePlayWithDiscard(search, a, b, ja, jb);
  // The helper expects the play first, so the pair is swapped and the sign turned back to speak
  // for a.
  return -comparePlayWithDiscard(search, b, a, jb, ja);
}

}  // namespace xq::druvan::AI_v9
