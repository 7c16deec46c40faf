// Cards, card stacks, the generator, row rules, the program's own sort and the scores.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "logic/rules/Card.h"
#include "logic/rules/CardStack.h"
#include "logic/rules/Match.h"
#include "logic/rules/MatchRandom.h"
#include "logic/rules/RowRules.h"
#include "logic/rules/Scoring.h"
#include "logic/rules/Sorting.h"

using namespace xq::druvan;

namespace {

// A few loose cards for stack tests.
struct Deck {
  // Value equals index, so cards[5] is the 5 and the values run from 0 to 10. Stacks keep the
  // addresses of these cards, which is why the tests can compare pointers and why the deck has to
  // outlive the stacks.
  Card cards[11];
  Deck(int colour = 0) {
    for (int v = 0; v < 11; ++v) {
      cards[v].colour = colour;
      cards[v].value = v;
    }
  }
};

// A growable row holding cards of the given values.
struct Row {
  // Room for twelve values at most, since the constructor does not check the length. The stack
  // points into this array, so a Row has to stay where it was built.
  Card cards[12];
  CardStack stack{true};
  explicit Row(std::vector<int> values) {
    for (size_t i = 0; i < values.size(); ++i) {
      cards[i].colour = 0;
      cards[i].value = values[i];
      stack.push(&cards[i]);
    }
  }
};

}  // namespace

// Pins the exact sequence, because anything drawn from a seed changes if one step of the
// arithmetic does. The seed is scaled by 2^32: 0.25 * 4294967296 = 1073741824.
TEST(MatchRandomTest, CheckValues) {
  MatchRandom quarter(0.25f);
  EXPECT_EQ(quarter.x, 1073741824u);
  EXPECT_EQ(quarter.carry, 1234567u);
  EXPECT_EQ(quarter.next(), 2148718215u);
  EXPECT_EQ(quarter.next(), 1892303457u);
  EXPECT_EQ(quarter.next(), 1319097375u);

  // With x at 0 the first draw is just the starting carry, 1234567.
  MatchRandom zero(0.0f);
  EXPECT_EQ(zero.next(), 1234567u);

  // Re-seeding restarts the sequence; the seed stays a float.
  quarter.setSeed(0.25f);
  // Getting the first value again after three draws shows that setSeed restores the carry as well
  // as x.
  EXPECT_EQ(quarter.next(), 2148718215u);
  MatchRandom fine(0.1f);  // 0.1f is not 0.1: the float's exact value is scaled
  // 0.1f scales to 429496736, while the double 0.1 would give 429496729. Widening the seed's type
  // would therefore start a different sequence.
  EXPECT_EQ(fine.x, static_cast<uint32_t>(static_cast<double>(0.1f) * 4294967296.0));
}

// Converting a floating value that does not fit the target integer type is undefined in C++, so
// the outcome for such seeds is pinned to 0 here.
TEST(MatchRandomTest, SeedsOutsideTheRangeDoNotMisbehave) {
  MatchRandom huge(1e30f);
  EXPECT_EQ(huge.x, 0u);
  MatchRandom one(1.0f);  // 2^32 truncates to a low word of 0
  EXPECT_EQ(one.x, 0u);
}

// Covers the direction codes: -1 open, 0 rising, 1 falling, 2 broken. The reported last value is
// -1 for an empty row and also for a lone 0 or 10. For a broken row it is the value before the
// break: 3, 5, 5, 4 gives 5, not 4.
TEST(RowRulesTest, RowDirection) {
  struct Case {
    const char* name;
    std::vector<int> values;
    int direction;
    int last;
  };
  const Case cases[] = {
      {"empty row is open", {}, -1, -1},
      {"falling back after equal values breaks", {3, 5, 5, 4}, 2, 5},
      {"equal values keep the direction", {3, 5, 5}, 0, 5},
      {"two equal values stay open", {7, 7}, -1, 7},
      {"a lone 0 can only rise", {0}, 0, -1},
      {"a lone 10 can only fall", {10}, 1, -1},
      {"falling row", {9, 6, 6, 2}, 1, 2},
      {"rising then falling", {1, 2, 1}, 2, 2},
      {"single middle value", {4}, -1, 4},
  };
  for (const Case& c : cases) {
    Row row(c.values);
    // No case expects 99, so a call that left the output unwritten would fail.
    int last = 99;
    EXPECT_EQ(row.stack.rowDirection(&last), c.direction) << c.name;
    EXPECT_EQ(last, c.last) << c.name;
    // The output pointer is optional, and the code must not depend on it.
    EXPECT_EQ(row.stack.rowDirection(nullptr), c.direction) << c.name;
  }
}

TEST(RowRulesTest, CanPlayOnRow) {
  Match m(MatchModeClassic, 0.5f, -1, -1);
  struct Case {
    const char* name;
    std::vector<int> row;
    int card;
    bool playable;
  };
  const Case cases[] = {
      {"anything on an empty row", {}, 4, true},        {"an equal value on a rising row", {2, 6}, 6, true},
      {"lower on a rising row", {2, 6}, 5, false},      {"an equal value on a falling row", {9, 6}, 6, true},
      {"higher on a falling row", {9, 6}, 7, false},    {"anything on an open row", {7, 7}, 1, true},
      {"nothing on a broken row", {3, 5, 4}, 9, false},
  };
  for (const Case& c : cases) {
    Row row(c.row);
    Card card;
    card.colour = 0;
    card.value = c.card;
    // The match's check and the free function that takes the direction as an argument must agree
    // on each of these rows.
    EXPECT_EQ(m.canPlayCard(&card, row.stack), c.playable) << c.name;
    EXPECT_EQ(rowTakesCard(card, row.stack.rowDirection(nullptr), row.stack), c.playable) << c.name;
  }
  // A direction given for the row (a player's planned one) is followed as given.
  const struct {
    const char* name;
    std::vector<int> row;
    // Replaces what rowDirection would report. The row 7, 7 reads as open and took a 1 above, but
    // passed as ascending it refuses a 6 because 6 is below 7.
    int direction;
    int card;
    bool takes;
  } given[] = {
      {"open row read as rising: lower refused", {7, 7}, RowAscending, 6, false},
      {"open row read as falling: lower taken", {7, 7}, RowDescending, 6, true},
      {"an empty row takes a card in any direction", {}, RowDescending, 9, true},
      {"a direction that is none refuses", {3}, 5, 4, false},
  };
  for (const auto& c : given) {
    Row row(c.row);
    Card card;
    card.colour = 0;
    card.value = c.card;
    EXPECT_EQ(rowTakesCard(card, c.direction, row.stack), c.takes) << c.name;
  }
}

TEST(HandOrderTest, ColourThenValueWithNullsLast) {
  Card red3, purple9, purple2;
  red3.colour = 2;
  red3.value = 3;
  purple9.colour = 0;
  purple9.value = 9;
  purple2.colour = 0;
  purple2.value = 2;
  Card* hand[4] = {nullptr, &red3, &purple9, &purple2};
  // qsort hands over the addresses of the array elements. As the elements are themselves Card
  // pointers, the comparator receives pointers to pointers and has to cope with null entries.
  std::qsort(hand, 4, sizeof(Card*), [](const void* a, const void* b) {
    return compareCardsAscending(static_cast<Card* const*>(a), static_cast<Card* const*>(b));
  });
  EXPECT_EQ(hand[0], &purple2);
  EXPECT_EQ(hand[1], &purple9);
  EXPECT_EQ(hand[2], &red3);
  EXPECT_EQ(hand[3], nullptr);
  Card* a = &red3;
  Card* b = &purple9;
  EXPECT_EQ(compareCardsDescending(&a, &b), -compareCardsAscending(&a, &b));
}

TEST(HandOrderTest, EqualCardsKeepTheirOrder) {
  // Two copies of each card from two decks: the stable hand sort keeps deck order.
  Card cards[2][3];
  CardStack hand;
  hand.setCapacity(6);
  // Pushed as 2, 2, 1, 1, 0, 0 with deck 1 before deck 0 in each pair. The sort has to move cards,
  // and one that used the deck number as a tie-breaker would put deck 0 first and fail.
  for (int v = 2; v >= 0; --v) {
    for (int d = 1; d >= 0; --d) {
      cards[d][v].deck = d;
      cards[d][v].colour = 1;
      cards[d][v].value = v;
      hand.push(&cards[d][v]);
    }
  }
  hand.sortAscending();
  for (int i = 0; i < 6; ++i) {
    // For i = 3 this expects value 1 from deck 0, the second card of the middle pair.
    EXPECT_EQ(hand.at(i)->value, i / 2);
    EXPECT_EQ(hand.at(i)->deck, 1 - i % 2) << "pushed order among equal cards kept";
  }
}

namespace {

// Negative puts the element before the pivot. The subtraction is fine for these small values but
// could overflow for large ones of opposite sign.
int32_t byValue(const void* element, const void* pivot, void*) {
  return *static_cast<const int*>(element) - *static_cast<const int*>(pivot);
}

struct Tagged {
  int key;
  int tag;
};

// The operands are swapped compared with byValue, so larger keys come first.
int32_t byKeyDescending(const void* element, const void* pivot, void*) {
  return static_cast<const Tagged*>(pivot)->key - static_cast<const Tagged*>(element)->key;
}

}  // namespace

// This sort is not stable, but its order among ties is repeatable and is pinned here. For 7 3 7 3
// the positions end as 2, 0, 1, 3, so the second 7 comes before the first. A stable sort would
// leave two equal elements as 0, 1 instead of 1, 0, so a library sort cannot simply be swapped in.
TEST(SortByComparatorTest, SortsAndLeavesTiesInItsOwnOrder) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    std::vector<int> tags;  // the order of the original positions afterwards
  };
  const Case cases[] = {
      {"scores 7 3 7 3", {7, 3, 7, 3}, {2, 0, 1, 3}}, {"two equal", {5, 5}, {1, 0}},
      {"three equal", {4, 4, 4}, {1, 2, 0}},          {"one element", {9}, {0}},
      {"already sorted", {9, 5, 1}, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    std::vector<Tagged> v;
    for (size_t i = 0; i < c.keys.size(); ++i) v.push_back({c.keys[i], static_cast<int>(i)});
    const auto size = static_cast<int32_t>(sizeof(Tagged));
    // The bounds are byte offsets, not indexes, and the end is exclusive: four elements give 0 to
    // 4 * sizeof(Tagged).
    sortByComparator(v.data(), size, byKeyDescending, 0, size * static_cast<int32_t>(v.size()), nullptr);
    std::vector<int> tags;
    for (const Tagged& t : v) tags.push_back(t.tag);
    EXPECT_EQ(tags, c.tags) << c.name;
  }

  std::vector<int> values = {5, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5};
  sortByComparator(values.data(), sizeof(int), byValue, 0, static_cast<int32_t>(sizeof(int) * values.size()),
                   nullptr);
  EXPECT_EQ(values, (std::vector<int>{1, 1, 2, 3, 4, 5, 5, 5, 5, 6, 9}));

  // A sub-range only: bytes outside stay.
  std::vector<int> part = {9, 3, 2, 1, 0};
  // Offsets of one and four ints select indexes 1 to 3, so 3, 2, 1 is sorted while the outer 9 and
  // 0 stay.
  sortByComparator(part.data(), sizeof(int), byValue, sizeof(int), 4 * sizeof(int), nullptr);
  EXPECT_EQ(part, (std::vector<int>{9, 1, 2, 3, 0}));

  sortByComparator(nullptr, sizeof(int), byValue, 0, 0, nullptr);  // empty: nothing happens
}

TEST(CardStackTest, RefusalsAndBadIndexes) {
  Deck deck;
  // A default-constructed stack is fixed: it has no room until setCapacity is called, and push
  // reports a full stack through its result.
  CardStack fixed;
  fixed.setCapacity(2);
  EXPECT_TRUE(fixed.push(&deck.cards[0]));
  EXPECT_TRUE(fixed.push(&deck.cards[1]));
  EXPECT_FALSE(fixed.push(&deck.cards[2])) << "a full fixed stack refuses";
  EXPECT_EQ(fixed.count, 2);
  fixed.grow();
  EXPECT_EQ(fixed.capacity, 2) << "a fixed stack does not grow";

  CardStack source;
  source.setCapacity(1);
  source.push(&deck.cards[5]);
  // The receiving stack must have room before the card leaves its source, otherwise the card would
  // be in neither stack.
  EXPECT_EQ(fixed.moveCard(0, source), nullptr) << "the refusing stack leaves the source alone";
  EXPECT_EQ(source.count, 1);
  // Index 3 lies past the source's single card.
  EXPECT_EQ(fixed.moveCard(3, source), nullptr);

  EXPECT_EQ(fixed.at(-1), nullptr);
  EXPECT_EQ(fixed.at(2), nullptr);
  fixed.removeAt(7);
  EXPECT_EQ(fixed.count, 2);
  fixed.removeAt(1);  // the last index only clears that slot
  EXPECT_EQ(fixed.count, 1);
  EXPECT_EQ(fixed.data[1], nullptr);
  EXPECT_EQ(fixed.top(), &deck.cards[0]);

  CardStack empty;
  empty.removeAt(0);
  EXPECT_EQ(empty.top(), nullptr);
  int at = -5;
  EXPECT_FALSE(fixed.indexOf(&deck.cards[9], at));
  // A failed search still writes the output, setting it to the count (1 here) and not to -1.
  // Callers have to test the returned bool, not the index.
  EXPECT_EQ(at, fixed.count);
  EXPECT_TRUE(fixed.indexOf(&deck.cards[0], at));
  EXPECT_EQ(at, 0);
}

TEST(CardStackTest, NewSlotsAreZeroed) {
  Deck deck;
  CardStack grown(true);
  // Each grow adds one slot, so five calls give a capacity of 5.
  for (int i = 0; i < 5; ++i) grown.grow();
  ASSERT_EQ(grown.capacity, 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(grown.data[i], nullptr);

  CardStack small(true);
  small.push(&deck.cards[1]);
  CardStack copy;
  // assign sizes the target itself, with no setCapacity beforehand, and copies the pointers, so
  // both stacks refer to the same card.
  copy.assign(small);
  EXPECT_EQ(copy.capacity, 1);
  EXPECT_EQ(copy.count, 1);
  EXPECT_EQ(copy.at(0), &deck.cards[1]);

  CardStack sized;
  sized.setCapacity(4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(sized.data[i], nullptr);
  CardStack none;
  none.assign(CardStack());
  EXPECT_EQ(none.data, nullptr);
}

TEST(CardStackTest, DrawableCountAndShuffleDraws) {
  Deck deck;
  CardStack pile;
  pile.setCapacity(11);
  for (Card& c : deck.cards) pile.push(&c);
  pile.keptOut = 30;
  // Keeping out 30 of 11 cards gives 0, not -19; keeping out 4 leaves 7.
  EXPECT_EQ(pile.drawableCount(), 0);
  pile.keptOut = 4;
  EXPECT_EQ(pile.drawableCount(), 7);

  struct Case {
    const char* name;
    int cards;
    int capacity;
    int swaps;
    bool force;
    int draws;
  };
  // Each pass costs two draws, so 5 swaps use 10. A stack below its capacity is skipped unless
  // forced, and an empty one draws nothing even when forced.
  const Case cases[] = {
      {"two draws per pass", 11, 11, 5, false, 10},
      {"a stack of one card still draws", 1, 1, 3, false, 6},
      {"not full and not forced: nothing", 3, 5, 4, false, 0},
      {"not full but forced", 3, 5, 4, true, 8},
      {"empty", 0, 0, 4, true, 0},
      {"no swaps", 11, 11, 0, false, 0},
  };
  for (const Case& c : cases) {
    CardStack s;
    s.setCapacity(c.capacity);
    for (int i = 0; i < c.cards; ++i) s.push(&deck.cards[i]);
    MatchRandom used(0.3f);
    // A twin generator with the same seed is advanced by the expected number of draws. Equal
    // states afterwards prove the count, which matters because a different count would shift every
    // later draw from a shared generator.
    MatchRandom expected(0.3f);
    s.shuffle(c.swaps, used, c.force);
    for (int k = 0; k < c.draws; ++k) expected.next();
    EXPECT_EQ(used.x, expected.x) << c.name;
    EXPECT_EQ(s.count, c.cards) << c.name;
  }

  CardStack one;
  one.setCapacity(1);
  one.push(&deck.cards[4]);
  MatchRandom r(0.7f);
  one.shuffle(3, r, false);
  EXPECT_EQ(one.at(0), &deck.cards[4]);
}

TEST(ScoringTest, BonusPoints) {
  Match classic(MatchModeClassic, 0.5f, -1, -1);
  Match solitaire(MatchModeSolitaire, 0.5f, -1, -1);
  Match campaign(MatchModeCampaign, 0.5f, 1, 0);  // wish stones 0,10,20,50,60,70,100,130
  struct Case {
    const char* name;
    const Match* match;
    int kind;
    int count;
    bool campaignTable;
    int points;
  };
  // Kinds are listed from 1 and passed to bonusPoints from 0. Plain tiles multiply value by count,
  // as in 80 * 3 = 240. Wish stones look the count up in a table, and the two tables end
  // differently: ten stones without the campaign table give 0, while twelve with it stay at the
  // last entry, 130.
  const Case cases[] = {
      {"point tile 3", nullptr, 3, 2, false, 6},
      {"campaign tile 80", &campaign, 11, 3, true, 240},
      {"250 tile", &campaign, 12, 1, true, 250},
      {"wish stones without a match", nullptr, 13, 4, false, 6},
      {"wish stones in solitaire", &solitaire, 13, 4, false, 2},
      {"ten wish stones without the campaign table", &classic, 13, 10, false, 0},
      {"nine wish stones", &classic, 13, 9, false, 10},
      {"campaign table", &campaign, 13, 3, true, 50},
      {"campaign table past its end", &campaign, 13, 12, true, 130},
      {"coins in solitaire", &solitaire, 14, 5, false, 10},
      {"coins elsewhere", &classic, 14, 5, false, 0},
      {"coins without a match", nullptr, 14, 5, false, 0},
      {"extra-card tile", &classic, 17, 2, false, 0},
      {"skull", &campaign, 19, 2, true, 0},
      {"symbol colours", &classic, 21, 3, false, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bonusPoints(c.match, c.kind - 1, c.count, c.campaignTable), c.points) << c.name;
  }
}

TEST(ScoringTest, PositionsAndCampaignStepCodes) {
  // The pairs fit steps of 10 points from code 12 to 33 and of 20 from there to 37. Codes outside
  // that range give 0, as does the valid code 17, so a result of 0 does not show that a code is
  // invalid.
  const int codes[][2] = {{12, -50}, {16, -10}, {17, 0}, {18, 10}, {25, 80}, {33, 160},
                          {34, 180}, {37, 240}, {11, 0}, {38, 0},  {0, 0}};
  for (const auto& c : codes) EXPECT_EQ(campaignStepPoints(c[0]), c[1]) << "code " << c[0];

  // Without a match the classic table applies.
  EXPECT_EQ(positionScore(nullptr, 0), -4);
  EXPECT_EQ(positionScore(nullptr, 8), 10);
  EXPECT_EQ(positionScore(nullptr, 11), 13);
  Match campaign(MatchModeCampaign, 0.5f, 0, 0);  // codes 14,15,18,19,21,22,24
  // Position 0 holds code 14, which is worth -30; position 6 holds code 24, worth 70.
  EXPECT_EQ(positionScore(&campaign, 0), -30);
  EXPECT_EQ(positionScore(&campaign, 6), 70);
  EXPECT_EQ(positionScore(&campaign, 7), 7) << "past the level's path the classic table holds";
}

TEST(ScoringTest, ClassicBonusStepsAndColourNames) {
  const auto& flags = classicBonusSteps();
  int set = 0;
  for (bool f : flags) set += f ? 1 : 0;
  // The total of 25 together with the 25 listed positions below shows that no other flag is set.
  EXPECT_EQ(set, 25);
  const int positions[5][5] = {
      {2, 4, 5, 6, 8}, {1, 3, 5, 6, 8}, {1, 2, 4, 6, 8}, {1, 3, 4, 6, 8}, {2, 3, 5, 6, 8}};
  for (int c = 0; c < 5; ++c) {
    // Flags lie in blocks of nine per colour, so colour 1 at position 3 is index 12.
    for (int p : positions[c]) EXPECT_TRUE(flags[static_cast<size_t>(c * 9 + p)]);
  }
  EXPECT_STREQ(colorName(0), "pple (MV: brwn)");
  EXPECT_STREQ(colorName(4), "blu (MV: violet)");
  EXPECT_STREQ(colorName(7), "vlt");
  EXPECT_STREQ(colorName(8), "");
}

TEST(RowRulesTest, SplitColorCards) {
  Match m(MatchModeClassic, 0.5f, -1, -1);
  Card row[2];
  row[0].colour = row[1].colour = 1;
  row[0].value = 2;
  row[1].value = 5;
  CardStack rowStack(true);
  rowStack.push(&row[0]);
  rowStack.push(&row[1]);
  Card hand[4];
  const int values[4] = {7, 3, 5, 9};
  CardStack handStack;
  handStack.setCapacity(5);
  for (int i = 0; i < 4; ++i) {
    // The 9 gets another colour, so it must appear in neither part of the split.
    hand[i].colour = i == 3 ? 0 : 1;
    hand[i].value = values[i];
    handStack.push(&hand[i]);
  }
  ColorCardSplit split;
  // The row 2, 5 rises, so from 7, 3, 5 the 5 and 7 are playable and come out in ascending order,
  // while the 3 is dead. The final -1 asks for no particular direction.
  splitColorCards(rowStack, 1, handStack, &split, -1);
  EXPECT_EQ(split.direction, 0);
  ASSERT_EQ(split.playable.count, 2);
  EXPECT_EQ(split.playable.at(0)->value, 5);
  EXPECT_EQ(split.playable.at(1)->value, 7);
  ASSERT_EQ(split.dead.count, 1);
  EXPECT_EQ(split.dead.at(0)->value, 3);

  splitColorCards(rowStack, 1, handStack, &split, 1);  // wants the other direction
  EXPECT_EQ(split.direction, -1);
  // The same split object is reused, so the call has to clear the cards left by the previous one
  // even when it finds no usable direction.
  EXPECT_EQ(split.playable.count + split.dead.count, 0);

  CardStack emptyRow(true);
  int direction = 5;
  // The 9 counts although its colour differs from the others. The call reorders the caller's hand,
  // so indexes into it taken earlier no longer hold.
  EXPECT_TRUE(suggestRowDirection(emptyRow, handStack, &direction));
  EXPECT_EQ(direction, 1) << "lowest 3 is above 10 - highest 9";
  EXPECT_EQ(handStack.at(1)->value, 3) << "the cards are sorted in place, colour first";
}
