// The Hard player's personality: its counts, the candidate filter (the
// re-discard guard, the skip test, the allowance of colours), the end-game
// value of a play, a few comparisons on small tables, and that comparing is
// antisymmetric over the candidates of many positions of whole matches.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "logic/ai/HardPersonality.h"
#include "logic/ai/HardPlanSearch.h"
#include "logic/ai/OddsTable.h"
#include "logic/rules/Card.h"
#include "logic/rules/Match.h"
#include "logic/rules/Player.h"
#include "tests/logic/ai/ai_test_fixture.h"

namespace xq::druvan {
namespace {

using AI_v9::Personality;
using testing::PlanningTable;

using testing::Opponent;
using testing::Planner;

// A table whose cards not placed by a case lie on discard piles, with the
// planner's context bound to a search that a case fills by hand or by a run.
class JudgedTable {
 public:
  explicit JudgedTable(int seats = 2) : table(seats) {}

  void discardTheRest() { testing::discardDrawPile(table); }
  // The context keeps pointers to `estimate` and `standing`, so a case may change either after
  // this call and the judging code still sees the new values. Binding `search.context` here lets
  // the filter be called without running a search first.
  void bind() {
    info.init(&table.match, &table.seat(Planner));
    info.turnEstimate = &estimate;
    info.standing = &standing;
    search.context = &info;
  }
  // Cards move to the discard piles before the context is initialised, so that it is built from
  // the finished table. The reset comes before the run, and a case must place its cards and set
  // its estimate before calling this.
  void run(const HardPlanSettings& settings) {
    discardTheRest();
    bind();
    search.reset(true);
    search.run(&info, settings);
  }
  // Needs `bind()` or `run()` beforehand, since it hands over the context they set up. True means
  // that the candidate stays in the comparison.
  bool filter(HardPlanCandidate& x, bool skipTest, bool favoured) {
    return AI_v9::filterCandidate(&personality, &search, &info, &x, skipTest, favoured);
  }

  // Declaration order matters: `search` is constructed from `odds` and `personality`, so both must
  // stand above it. After `bind()` the members point at one another, so a copied table would still
  // refer to the one it was copied from.
  PlanningTable table;
  HardTurnEstimate estimate;
  ScoreStanding standing;
  HardColorInfo info;
  OddsTable odds{OddsKeyForm::Hard};
  Personality personality;
  HardPlanSearch search{odds, personality};
};

TEST(HardPersonality, ColoursASeatMayStartBySeats) {
  const Personality personality;
  // From two seats up, one more seat costs one colour: 5, 4, 3. A single seat gets 5 as well, not
  // 6.
  for (const auto& [seats, count] : {std::pair{2, 5}, {3, 4}, {4, 3}, {1, 5}}) {
    PlanningTable table(seats);
    EXPECT_EQ(personality.countBySeats(&table.match), count) << seats << " seats";
    EXPECT_EQ(personality.countBySeatsAgain(&table.match), count) << seats << " seats";
  }
  EXPECT_EQ(personality.baseThreshold(3), 0.5f);
}

TEST(HardPersonality, ACardFromADiscardPileIsNotThrownAwayWithinFourTurns) {
  JudgedTable t;
  t.table.toHand(Planner, 0, 2, 7);
  t.bind();
  Card& card = t.table.card(0, 2, 7);
  card.previousLocation = LocationDiscardPile;
  // With the seat at turn 10, stamp 7 gives an age of 3 and the discard is refused, while stamp 6
  // gives an age of 4 and it passes. Stamp 2 shows that older cards pass too.
  t.table.seat(Planner).turns = 10;
  HardPlanCandidate discard;
  discard.card = &card;
  discard.discard = true;
  for (const auto& [stamp, passes] : {std::pair{7, false}, {6, true}, {2, true}}) {
    card.turnStamp = stamp;
    EXPECT_EQ(t.filter(discard, true, false), passes) << "drawn at turn " << stamp;
  }
  // At one turn old this card is fresher than the ones above, so only its previous location can
  // let it through.
  card.turnStamp = 9;
  card.previousLocation = LocationHand;
  EXPECT_TRUE(t.filter(discard, true, false)) << "a card that came from the draw pile";
}

// Colour 0 without a row or piece; the hand holds 6 7 8 of it, so the line
// from 6 has three own cards and laying the 6 skips every 0 to 5 (twelve
// cards, or eleven when one is already laid elsewhere).
TEST(HardPersonality, ThePlaySkipTestAllowsFewerSkippedCardsForTheFavouredColour) {
  struct Case {
    const char* what;
    bool oneLaidElsewhere;
    bool favoured;
    bool passes;
  };
  // The cases pin the limit from both sides: another colour is refused at twelve and passes at
  // eleven, while the favoured colour is still refused at eleven.
  const Case cases[] = {
      {"twelve skipped, another colour", false, false, false},
      {"twelve skipped, favoured", false, true, false},
      {"eleven skipped, another colour", true, false, true},
      {"eleven skipped, favoured", true, true, false},
  };
  for (const Case& c : cases) {
    JudgedTable t;
    for (int v : {6, 7, 8}) t.table.toHand(Planner, 0, 0, v);
    // The opponent's 5 is no longer open to be skipped, which takes the count from 2 x 6 = 12 to
    // 11.
    if (c.oneLaidElsewhere) t.table.toRow(Opponent, 0, 0, 5);
    // Held equal in the four cases, so that only the skipped cards and the favoured flag differ
    // between them.
    t.estimate.fractionPlayed = 0.5f;
    HardPlanSettings s;
    s.horizon = 4;
    s.turnsLeft = 10;
    t.run(s);
    HardPlanCandidate play;
    play.card = &t.table.card(0, 0, 6);
    // The option lives in the search's own records, so the pointer is good only while this search
    // is kept and not run again.
    play.line = findOption(t.search.records[0], RowAscending, LineStartsWithCard);
    ASSERT_NE(play.line, nullptr) << c.what;
    // Confirms the premise that 6, 7 and 8 are counted on the line; otherwise the verdicts below
    // would be about another hand.
    ASSERT_EQ(play.line->counts.own, 3) << c.what;
    EXPECT_EQ(cardsGivenUp(play, t.info), c.oneLaidElsewhere ? 11 : 12) << c.what;
    EXPECT_EQ(t.filter(play, true, c.favoured), c.passes) << c.what;
    // The same play passes in every case once the skip test is off, so the refusals above come
    // from that test alone.
    EXPECT_TRUE(t.filter(play, false, c.favoured)) << c.what << ": without the skip test";
  }
}

// Four seats and pieces on colours 0 to 2: a play on colour 3 starts a fourth.
TEST(HardPersonality, AFourthColourWithFourSeatsNeedsTurnsAndCardsOrAPayingStart) {
  struct Case {
    const char* what;
    int turnsLeft, ownCards;
    int cloverAt;  // -1: none
    bool passes;
  };
  // The smaller of turns and own cards decides first: 6 turns with 4 cards and 4 turns with 6
  // cards both give 4 and pass. With three cards a clover at position 1 rescues the start, but one
  // at position 3 does not.
  const Case cases[] = {
      {"fewer than four turns left", 3, 6, -1, false},
      {"four own cards and turns", 6, 4, -1, true},
      {"turns bound the cards", 4, 6, -1, true},
      {"three cards, a bare start", 6, 3, -1, false},
      {"three cards, a clover within the first steps", 6, 3, 1, true},
      {"three cards, a clover beyond them", 6, 3, 3, false},
  };
  for (const Case& c : cases) {
    JudgedTable t(4);
    for (int colour = 0; colour < 3; ++colour) t.table.placePiece(Planner, colour, colour, 2);
    if (c.cloverAt >= 0) t.table.placeTile(3, c.cloverAt, BonusClover);
    t.bind();
    // No search runs in this test, so the values that the filter reads from it are written by
    // hand.
    t.search.coloursWithPiece = 3;
    t.search.settings.turnsLeft = c.turnsLeft;
    // Must outlive both candidates, because their `line` points to an option stored in this
    // record.
    ColorLineRecord record;
    CardCounts counts;
    counts.own = c.ownCards;
    HardPlanCandidate play;
    play.card = &t.table.card(0, 3, 4);
    play.line = record.addOption(RowAscending, LineStartsWithCard, counts);
    EXPECT_EQ(t.filter(play, false, false), c.passes) << c.what;
    HardPlanCandidate discard = play;
    discard.discard = true;
    EXPECT_TRUE(t.filter(discard, false, false)) << c.what << ": a discard starts nothing";
    // With two colours begun, colour 3 would be only the third, which four seats allow, so even
    // the cases refused above pass.
    t.search.coloursWithPiece = 2;
    EXPECT_TRUE(t.filter(play, false, false)) << c.what << ": within the allowance";
  }
}

TEST(HardPersonality, EndGameValueOfAPlay) {
  struct Case {
    const char* what;
    int slotsLeft, position, lead;
    int value;
  };
  // A lead of 0 counts as good enough, and -1 turns 12 into -100 on the last slot. With two slots
  // left the same lag gives 0, because the move does not yet end the game.
  const Case cases[] = {
      {"last slot from 5, ahead", 1, 5, 0, 12},
      {"last slot from 5, behind", 1, 5, -1, -100},
      {"two slots from 5, behind", 2, 5, -1, 0},
      {"two slots from 4", 2, 4, 0, 9},
      {"last slot from 3 is too far", 1, 3, 0, 0},
      {"three slots", 3, 5, 0, 0},
      {"no piece yet", 1, -1, 0, 0},
  };
  for (const Case& c : cases) {
    JudgedTable t;
    if (c.position >= 0) t.table.placePiece(Planner, 0, 0, c.position);
    t.bind();
    t.search.result.slotsLeft = c.slotsLeft;
    // Written after `bind()`, yet it takes effect because the context holds a pointer to
    // `standing`.
    t.standing.smallestLead = c.lead;
    EXPECT_EQ(AI_v9::lastSlotValue(&t.search, &t.table.card(0, 0, 9), &t.info, 0), c.value) << c.what;
  }
}

// One slot left, the planner trails with its colour 0 piece on 5: laying the
// 6 would lose the game, discarding a card of another colour would not.
TEST(HardPersonality, APlayThatLosesTheGameGivesWayToAnything) {
  JudgedTable t;
  // Each pair is a colour and a position. These four pieces stand at 6 or beyond, which leaves the
  // single slot asserted after the run.
  const int zone[4][2] = {{1, 6}, {2, 7}, {3, 8}, {4, 6}};
  for (int i = 0; i < 4; ++i) t.table.placePiece(Opponent, i, zone[i][0], zone[i][1]);
  t.table.placePiece(Planner, 0, 0, 5);
  t.table.toRow(Planner, 0, 0, 4);
  t.table.toHand(Planner, 0, 0, 6);
  t.table.toHand(Planner, 0, 2, 3);
  // Too far behind for the single step from 5 to 6 to make up.
  t.standing.smallestLead = -20;
  HardPlanSettings s;
  s.horizon = 4;
  s.turnsLeft = 10;
  t.run(s);
  ASSERT_EQ(t.search.result.slotsLeft, 1);
  HardPlanCandidate* play = nullptr;
  HardPlanCandidate* discard = nullptr;
  for (HardPlanCandidate* c : t.search.tournament()) {
    if (c->card == &t.table.card(0, 0, 6) && !c->discard) play = c;
    if (c->card == &t.table.card(0, 2, 3) && c->discard) discard = c;
  }
  ASSERT_NE(play, nullptr);
  ASSERT_NE(discard, nullptr);
  // The play is still listed as a candidate, but it is not accepted. The comparisons below show
  // the sign rule: -1 prefers the second argument and 1 the first.
  EXPECT_FALSE(t.personality.acceptCandidate(&t.search, play));
  EXPECT_EQ(t.personality.compareCandidates(&t.search, play, discard), -1.0f);
  EXPECT_EQ(t.personality.compareCandidates(&t.search, discard, play), 1.0f);
  // The search's own choice must agree with the pairwise answers. Only laying the 6 is ruled out
  // here; discarding that card would be allowed.
  EXPECT_FALSE(t.search.result.card == play->card && !t.search.result.discard);
}

TEST(HardPersonality, TwoDiscardsCompareByCopyThenRisk) {
  JudgedTable t;
  t.table.toHand(Planner, 0, 1, 3);
  t.table.toHand(Planner, 0, 2, 3);
  t.bind();
  CardCounts counts;
  ColorLineRecord record;
  LineOption* line = record.addOption(DirectionUncommitted, LineContinuesRow, counts);
  // Both sides share one line, the value 3 and empty targets, so only `listed` and the risk can
  // separate them.
  const auto discard = [&](int colour, bool listed, int risk) {
    HardPlanCandidate c;
    c.card = &t.table.card(0, colour, 3);
    c.discard = true;
    c.listed = listed;
    c.line = line;
    c.discardRisk = static_cast<std::int16_t>(risk);
    for (auto& p : c.targets) p = -1;
    return c;
  };
  struct Case {
    const char* what;
    HardPlanCandidate a, b;
    float answer;
  };
  // In the first case the unlisted copy wins despite its risk of 3 against 0, which proves that
  // the copy test comes before the risk. The second case makes both listed, so the risk decides
  // for the other side.
  Case cases[] = {
      {"a copy before a listed discard", discard(1, false, 3), discard(2, true, 0), 0.75f},
      {"the smaller risk", discard(1, true, 3), discard(2, true, 0), -0.75f},
      {"nothing to tell them apart", discard(1, true, 3), discard(2, true, 3), 0.0f},
  };
  for (Case& c : cases) {
    EXPECT_EQ(t.personality.compareCandidates(&t.search, &c.a, &c.b), c.answer) << c.what;
    EXPECT_EQ(t.personality.compareCandidates(&t.search, &c.b, &c.a), -c.answer) << c.what;
  }
}

// Used to name the pair in a failed assertion. It reads the card, so the candidate must have one.
std::string describe(const HardPlanCandidate& c) {
  return std::string(c.discard ? "discard " : "play ") + std::to_string(c.card->colour) + ":" +
         std::to_string(c.card->value) + " points " + std::to_string(c.points) + " risk " +
         std::to_string(c.discardRisk);
}

// Matches of random base seats; at many card decisions a search with random
// settings plans for the seat to move. Its candidates with a card, and
// variants of them with other lines, points, risks and targets, are compared
// pairwise both ways, with the end-zone slots and the lead drawn at random.
TEST(HardPersonality, ComparingIsAntisymmetric) {
  // The fixed seed makes a failure repeatable. Adding, removing or moving a draw changes every
  // value drawn after it.
  std::mt19937 random(20261218u);
  // Gives 0 to n - 1. The argument must be above zero, since it is the divisor of the remainder.
  const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  long pairs = 0;
  long decided = 0;
  for (int seed = 0; seed < 8; ++seed) {
    const int seats = 2 + seed % 3;
    Match m(MatchModeClassic, 0.05f + 0.11f * static_cast<float>(seed), -1, -1);
    testing::startWithBaseSeats(m, seats);
    OddsTable odds(OddsKeyForm::Hard);
    Personality personality;
    for (int u = 0; u < 4000 && !m.isGameOver(); ++u) {
      Player* seat = m.currentPlayer;
      if (seat != nullptr && seat->phase == PhasePlayCard && u % 2 == 0) {
        HardTurnEstimate estimate;
        // The estimate is new at each decision, so its starting length is supplied before the
        // refresh.
        estimate.turnsLeftAtStart = 20;
        refreshHardTurnEstimate(seat, estimate, &m);
        ScoreStanding standing;
        computeStanding(standing, &m, seat);
        HardColorInfo info;
        info.init(&m, seat);
        info.turnEstimate = &estimate;
        info.standing = &standing;
        HardPlanSettings settings;
        settings.horizon = 1 + pick(9);
        settings.turnsLeft = estimate.turnsLeftNow;
        for (float& threshold : settings.thresholds) threshold = 0.2f + 0.1f * static_cast<float>(pick(6));
        settings.shortHorizon = pick(2) == 0;
        settings.riskFromLeaderOnly = pick(3) == 0;
        settings.targetPoints = pick(30) - 10;
        HardPlanSearch search(odds, personality);
        search.reset(true);
        search.run(&info, settings);

        // Holds copies, so the variants can be altered without touching the search's own
        // candidates. Their lines still point into `search.records`, so the pool must not outlive
        // the search.
        std::vector<HardPlanCandidate> pool;
        for (const HardPlanCandidate* c : search.tournament()) pool.push_back(*c);
        const std::size_t real = pool.size();
        // Variants are made only from the first `real` entries, never from other variants. An
        // empty pool skips the loop, which also keeps `pick` from getting zero.
        for (std::size_t k = 0; real > 0 && k < 12; ++k) {
          HardPlanCandidate v = pool[static_cast<std::size_t>(pick(static_cast<int>(real)))];
          Card* card = seat->hand.at(pick(seat->hand.count));
          // The colour indexes `search.records` below, so cards outside the classic colours are
          // passed over.
          if (card == nullptr || card->colour < 0 || card->colour >= ClassicColors) continue;
          // Now and then a line of another colour, so that the
          // later tests (equal cards given up) are reached too.
          const int lineColour = pick(3) == 0 ? pick(ClassicColors) : card->colour;
          const ColorLineRecord& record = search.records[lineColour];
          // A colour without options has no line to borrow, and drawing from zero options would
          // divide by zero.
          if (record.options.count == 0) continue;
          v.card = card;
          v.line = record.options[pick(record.options.count)];
          v.discard = pick(3) == 0;
          v.listed = pick(3) != 0;
          v.points = static_cast<std::int16_t>(pick(26) - 5);
          v.immediatePoints = static_cast<std::int16_t>(pick(14) - 3);
          // Only 0 or 3, so that equal risks come up often and later tie-breaks are exercised.
          v.discardRisk = static_cast<std::int16_t>(pick(2) * 3);
          for (auto& target : v.targets)
            if (pick(4) == 0) target = -1;
          pool.push_back(v);
        }
        for (int round = 0; round < 2; ++round) {
          const int slots[] = {1, 2, 3, 5};
          // The first round keeps the slots the search found; the second draws 1, 2, 3 or 5 to
          // reach end-game cases that the position itself may not offer.
          search.result.slotsLeft = round == 0 ? search.result.slotsLeft : slots[pick(4)];
          standing.smallestLead = pick(21) - 10;
          for (std::size_t i = 0; i < pool.size(); ++i) {
            // Pointers into the pool stay valid here because it no longer grows once the
            // comparisons begin.
            HardPlanCandidate* a = &pool[i];
            ASSERT_EQ(personality.compareCandidates(&search, a, a), 0.0f) << describe(*a);
            // Starting at i + 1 visits each unordered pair once, and both directions are compared
            // inside.
            for (std::size_t j = i + 1; j < pool.size(); ++j) {
              HardPlanCandidate* b = &pool[j];
              const float ab = personality.compareCandidates(&search, a, b);
              const float ba = personality.compareCandidates(&search, b, a);
              ASSERT_EQ(ab, -ba) << describe(*a) << " / " << describe(*b);
              // Two discards that both pass the filter differ by 0.75.
              const bool discards = a->discard && b->discard;
              ASSERT_TRUE(ab == 0.0f || std::fabs(ab) == 1.0f || (discards && std::fabs(ab) == 0.75f)) << ab;
              ++pairs;
              decided += ab != 0.0f ? 1 : 0;
            }
          }
        }
      }
      // Runs on every pass, whether or not the position was examined, and is what carries the
      // match forward.
      m.update(false);
    }
  }
  // Guards against an empty pass: without enough positions the assertions above would hardly run.
  // A comparison that answered 0 for everything would also be antisymmetric, so more than half of
  // the pairs must be decided.
  EXPECT_GT(pairs, 20000);
  EXPECT_GT(decided, pairs / 2);
}

}  // namespace
}  // namespace xq::druvan
