// The tutorial's rules without a board: sorting a new card into the user's hand, and
// the areas of its click targets and buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/screens/tutorial/TutorialRules.h"

namespace {

using Hand = std::vector<std::pair<int, int>>;  // (colour, value) by slot; (-1, -1) free

// Hand and after must each list a value for every one of the TutorialHandSlots slots, because the
// test loop reads them by slot index without checking their length. The expected slot is counted
// in the hand as it stands once the other cards have moved.
struct RoomCase {
  const char* name;
  Hand hand;
  std::pair<int, int> card;
  int slot;
  Hand after;  // the hand once the card has arrived
};

// Plays the planned slides one after the other on a copy of the hand, then lays the new card into
// the slot that was opened. A slide does not clear the slot it leaves: the next slide or the new
// card overwrites it. The slides therefore have to start beside the free slot. With slot 7 free
// and the card going to slot 3, the order is 6 to 7, 5 to 6, 4 to 5, 3 to 4.
Hand apply(const Hand& hand, const TutorialHandRoom& room, std::pair<int, int> card) {
  Hand result = hand;
  for (const TutorialHandShift& s : room.shifts) {
    // Compared with the hand as changed so far, not with the original, so a wrong order shows up:
    // if 3 to 4 came first, slot 4 would already hold the wrong card when its own slide is
    // checked.
    EXPECT_EQ(std::make_pair(s.colour, s.value), result[s.from]) << "a slide carries the card it slides from";
    result[s.to] = {s.colour, s.value};
  }
  // A negative slot means the hand had no room, and the card is not placed.
  if (room.slot >= 0) result[room.slot] = card;
  return result;
}

// Where the free slot lies before the card's place, the cards between close up to the left and the
// place itself moves down by one. For (3, 2) with slot 0 free, the cards of slots 1 to 4 go to 0
// to 3 and the new card takes slot 4, just ahead of (3, 5), which stays in slot 5.
TEST(TutorialHand, ANewCardIsSortedInByColourThenValue) {
  const std::pair<int, int> F{-1, -1};
  const RoomCase cases[] = {
      {"drawn into a free last slot, the cards after it move right",
       {{0, 4}, {0, 4}, {0, 6}, {3, 1}, {3, 2}, {3, 3}, {3, 5}, F},
       {1, 9},
       3,
       {{0, 4}, {0, 4}, {0, 6}, {1, 9}, {3, 1}, {3, 2}, {3, 3}, {3, 5}}},
      {"the card before the free slot moves into it",
       {{0, 4}, {0, 4}, {0, 6}, {1, 9}, F, {3, 2}, {3, 3}, {3, 5}},
       {1, 0},
       3,
       {{0, 4}, {0, 4}, {0, 6}, {1, 0}, {1, 9}, {3, 2}, {3, 3}, {3, 5}}},
      {"after every card, the free slot last: nothing moves",
       {{0, 1}, {0, 2}, {1, 3}, {2, 4}, {3, 5}, {4, 6}, {4, 7}, F},
       {4, 9},
       7,
       {{0, 1}, {0, 2}, {1, 3}, {2, 4}, {3, 5}, {4, 6}, {4, 7}, {4, 9}}},
      {"before every card: every card before the free slot moves right",
       {{1, 1}, {1, 2}, {2, 3}, {2, 4}, {3, 5}, F, {4, 6}, {4, 7}},
       {0, 0},
       0,
       {{0, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}, {3, 5}, {4, 6}, {4, 7}}},
      {"the free slot before the place: the cards between move left",
       {F, {0, 4}, {1, 2}, {2, 8}, {3, 1}, {3, 5}, {4, 6}, {4, 8}},
       {3, 2},
       4,
       {{0, 4}, {1, 2}, {2, 8}, {3, 1}, {3, 2}, {3, 5}, {4, 6}, {4, 8}}},
      {"an equal card goes after its twin",
       {{0, 4}, {2, 5}, F, {3, 3}, {4, 1}, {4, 2}, {4, 3}, {4, 4}},
       {2, 5},
       2,
       {{0, 4}, {2, 5}, {2, 5}, {3, 3}, {4, 1}, {4, 2}, {4, 3}, {4, 4}}},
      {"with two free slots the last one is used",
       {{0, 4}, F, {1, 2}, {2, 8}, F, {3, 5}, {4, 6}, {4, 8}},
       {2, 9},
       4,
       {{0, 4}, F, {1, 2}, {2, 8}, {2, 9}, {3, 5}, {4, 6}, {4, 8}}},
  };
  for (const RoomCase& c : cases) {
    TutorialHandCard hand[TutorialHandSlots];
    // A negative colour in the table becomes a card that is not shown, which is what marks a slot
    // as free for planHandRoom.
    for (int k = 0; k < TutorialHandSlots; ++k)
      hand[k] = {c.hand[k].first >= 0, c.hand[k].first, c.hand[k].second};
    const TutorialHandRoom room = planHandRoom(hand, c.card.first, c.card.second);
    EXPECT_EQ(room.slot, c.slot) << c.name;
    // Comparing the whole hand also catches a card that moved without need, or a second free slot
    // that was filled or lost.
    EXPECT_EQ(apply(c.hand, room, c.card), c.after) << c.name;
  }
}

TEST(TutorialHand, AHiddenCardCountsAsAFreeSlotAndAFullHandTakesNothing) {
  TutorialHandCard hand[TutorialHandSlots];
  for (int k = 0; k < TutorialHandSlots; ++k) hand[k] = {true, k / 2, k};
  // Slot 7 still names its card but no longer shows it (it was laid on a row).
  hand[7].shown = false;
  // The colours are 0, 0, 1, 1, 2, 2, 3, 3, so (0, 9) belongs behind the two cards of colour 0, in
  // slot 2. The cards of slots 2 to 6 each move one to the right, the last of them onto hidden
  // slot 7, which makes five slides.
  TutorialHandRoom room = planHandRoom(hand, 0, 9);
  EXPECT_EQ(room.slot, 2);
  EXPECT_EQ(room.shifts.size(), 5u);

  hand[7].shown = true;
  room = planHandRoom(hand, 0, 9);
  EXPECT_EQ(room.slot, -1);
  EXPECT_TRUE(room.shifts.empty());
}

// One point and whether it should count as a hit; shared by the hand card, path and button tests.
struct AreaCase {
  const char* name;
  float x, y;
  bool inside;
};

// The borders lie 24 to either side of the centre and 27 above and below it: x 303 to 351, y 629
// to 683.
TEST(TutorialClickAreas, HandCardsTakeA48By54RectangleWithInclusiveBorders) {
  // Slot 7's centre is (327, 656).
  const AreaCase cases[] = {
      {"centre", 327, 656, true},
      {"left border", 303, 656, true},
      {"right border", 351, 656, true},
      {"top border", 327, 629, true},
      {"bottom border", 327, 683, true},
      {"corner", 351, 683, true},
      {"left of the border", 302.5f, 656, false},
      {"below the border", 327, 683.5f, false},
  };
  for (const AreaCase& c : cases) EXPECT_EQ(insideHandCardArea(7, c.x, c.y), c.inside) << c.name;
  // A slot number outside the hand never matches, even at a point that is the centre of a real
  // slot.
  EXPECT_FALSE(insideHandCardArea(8, 327, 656));
  EXPECT_FALSE(insideHandCardArea(-1, 327, 656));
  EXPECT_TRUE(insideHandCardArea(0, 90, 656));
}

TEST(TutorialClickAreas, FiguresAndPilesTakeAStrictRadiusOf45) {
  struct Case {
    const char* name;
    // A plain function pointer lets the loop treat every target alike; the figure's check also
    // needs a centre, so a lambda without captures fixes it at (350, 460).
    bool (*check)(float, float);
    float cx, cy;
  };
  const Case targets[] = {
      {"draw pile", insideDrawPileArea, 156, 496},
      {"discard pile of colour 4", insideDiscardPileArea, 73, 488},
      {"figure", [](float x, float y) { return insideFigureArea(350, 460, x, y); }, 350, 460},
  };
  for (const Case& t : targets) {
    EXPECT_TRUE(t.check(t.cx, t.cy)) << t.name;
    EXPECT_TRUE(t.check(t.cx + 44.9f, t.cy)) << t.name;
    EXPECT_TRUE(t.check(t.cx + 31, t.cy - 32)) << t.name;  // 44.6 away
    EXPECT_FALSE(t.check(t.cx + 45, t.cy)) << t.name << ": on the circle is outside";
    EXPECT_FALSE(t.check(t.cx, t.cy - 45)) << t.name;
    // Both offsets are below 45, so this point would pass a square check; only the true distance
    // rules it out.
    EXPECT_FALSE(t.check(t.cx + 32, t.cy + 32)) << t.name;  // 45.25 away
  }
}

TEST(TutorialClickAreas, PathOneIsItsMarkerWithin75OrOneOfItsNineNodesWithin45) {
  const AreaCase cases[] = {
      {"marker centre", 214, 50, true},
      {"just inside the marker's circle", 214 + 74.9f, 50, true},
      {"on the marker's circle", 214 - 75, 50, false},
      {"step 0", 318, 423, true},
      {"near step 4", 281 + 44, 279, true},
      {"on the circle of step 4", 281 + 45, 279, false},
      {"step 8", 233, 103, true},
      {"a node of path 0", 269, 451, false},
      {"a node of path 3", 466, 322, false},
      {"the draw pile", 156, 496, false},
  };
  // The nodes of other paths have to fail although they can lie close by: (269, 451) is about 56
  // away from step 0 at (318, 423), just beyond the radius of 45.
  for (const AreaCase& c : cases) EXPECT_EQ(insidePathArea(c.x, c.y), c.inside) << c.name;
}

TEST(TutorialButtons, BordersCountAndNextNeverReachesTheExitRows) {
  // A 40-px label in a 28-px font: Next is x 836-876, y 663-690; Exit y 703-730.
  const TutorialButtonArea next = tutorialNextArea(40, 28);
  const TutorialButtonArea exit = tutorialExitArea(40, 28);
  const AreaCase nextCases[] = {{"top-left corner", 836, 663, true},
                                {"bottom-right corner", 876, 690, true},
                                {"left of it", 835.9f, 670, false},
                                {"below it", 856, 690.5f, false},
                                {"above it", 856, 662.9f, false}};
  // Half a pixel past a border is already outside, so positions are compared as they are, without
  // rounding to whole pixels.
  for (const AreaCase& c : nextCases) EXPECT_EQ(next.contains(c.x, c.y), c.inside) << "Next " << c.name;
  const AreaCase exitCases[] = {{"top border", 856, 703, true},
                                {"bottom border", 856, 730, true},
                                {"right border", 876, 715, true},
                                {"above it", 856, 702.5f, false},
                                {"below it", 856, 730.5f, false}};
  for (const AreaCase& c : exitCases) EXPECT_EQ(exit.contains(c.x, c.y), c.inside) << "Exit " << c.name;

  // A font taller than the gap between the labels: Next stops at the row above Exit.
  const TutorialButtonArea tallNext = tutorialNextArea(40, 60);
  // Uncapped, 60 rows from 663 would end at 722, well inside Exit, whose first row is 703.
  EXPECT_FLOAT_EQ(tallNext.bottom, 702);
  EXPECT_FALSE(tallNext.contains(856, 703));
  // No text: width 0, only the centre column counts.
  EXPECT_TRUE(tutorialExitArea(0, 28).contains(856, 710));
  // Left and right border are both 856 here, so half a pixel to the side already misses.
  EXPECT_FALSE(tutorialExitArea(0, 28).contains(856.5f, 710));
}

}  // namespace
