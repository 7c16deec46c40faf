// The Moorvale look-ahead: search shapes, move generation, the card a node lays, the
// moves that would end the game behind, decisive values, the leaf choice, clovers and
// the end-game check.
#include <gtest/gtest.h>

#include <vector>

#include "logic/ai/DruvanMoorvaleAI.h"
#include "logic/ai/MoorvalePlanNode.h"
#include "tests/logic/ai/test_moorvale_ai_fixture.h"

namespace xq::druvan::AI_MV {
namespace {

using mvtest::MoorvaleTable;

struct ChildSpec {
  int colour;
  int value;
  int piece;
  int row;
  int column;
  bool extra;
};

std::vector<ChildSpec> childrenOf(const MoorvalePlanTree& tree, int32_t index) {
  std::vector<ChildSpec> out;
  const MoorvalePlanNode& n = tree.node(index);
  for (int k = 0; k < n.childCount; ++k) {
    const int32_t c = n.firstChild + k;
    const MoorvalePlanNode& child = tree.node(c);
    const MoorvaleCell* cell = tree.targetCell(c);
    out.push_back(
        {child.cardColor, child.cardValue, child.pieceIndex, cell->row, cell->column, child.isExtraMove()});
  }
  return out;
}

void expectChildren(const std::vector<ChildSpec>& got, const std::vector<ChildSpec>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].colour, want[i].colour);
    EXPECT_EQ(got[i].value, want[i].value);
    EXPECT_EQ(got[i].piece, want[i].piece);
    EXPECT_EQ(got[i].row, want[i].row);
    EXPECT_EQ(got[i].column, want[i].column);
    EXPECT_EQ(got[i].extra, want[i].extra);
  }
}

MoorvalePlanSettings shape(int depth, int mask, bool crowded = false, bool leads = false) {
  MoorvalePlanSettings s;
  s.maxDepth = depth;
  s.pieceMask = mask;
  s.endZoneCrowded = crowded;
  s.leadsByTwo = leads;
  return s;
}

TEST(MoorvaleSearchShape, DepthAndMaskByLevelAndPiecesOnStart) {
  struct Case {
    int level, onStart, depth, mask;
  };
  const Case cases[] = {
      {2, 5, 4, 12}, {2, 4, 4, 12}, {2, 3, 4, 14}, {2, 2, 3, 15}, {2, 0, 3, 15}, {3, 5, 6, 12},
      {3, 4, 6, 12}, {3, 3, 5, 14}, {3, 1, 4, 15}, {4, 5, 3, 12}, {4, 3, 3, 14}, {4, 0, 3, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level << " on start " << c.onStart);
    const MoorvaleSearchShape s = moorvaleSearchShape(c.level, c.onStart);
    EXPECT_EQ(s.depth, c.depth);
    EXPECT_EQ(s.mask, c.mask);
  }
}

TEST(MoorvaleSearchShape, DepthIsCappedByDrawsLeftPerSeat) {
  struct Case {
    int depth;
    float perSeat;
    int expected;
  };
  const Case cases[] = {{6, 5.0f / 3.0f, 2}, {3, 5.0f / 3.0f, 2}, {4, 0.0f, 1},
                        {6, 10.0f, 6},       {3, 2.0f, 3},        {6, 4.99f, 5}};
  for (const Case& c : cases) EXPECT_EQ(moorvaleCappedDepth(c.depth, c.perSeat), c.expected) << c.perSeat;
}

// With 5 draws left among 3 seats every level searches two moves deep.
TEST(MoorvaleSearchShape, SearchPlanUsesTheCappedDepth) {
  for (int level : {2, 3, 4}) {
    MoorvaleTable t(3, level);
    t.setDrawsLeft(5);
    t.place(0, 3, 0, 2);  // (0, 2) -> (0, 3): column points 0 -> 5
    t.setHand(0, {{0, 1}});
    t.ai->searchPlan();
    ASSERT_TRUE(t.ai->planTree) << level;
    EXPECT_EQ(t.ai->planTree->settings().maxDepth, 2) << level;
    EXPECT_EQ(t.ai->planTree->settings().pieceMask, 12) << level;
  }
}

// From the start cell colour 0 enters (0, 0) and the any-colour (2, 0); with five pieces on
// the start cell only pieces 4 and 3 move, the higher index first.
TEST(MoorvalePlanTree, RootMovesFromTheStartCell) {
  MoorvaleTable t(2, 2);
  t.setHand(0, {{0, 2}});
  MoorvalePlanTree tree(t.match.get(), t.ai, shape(4, 12));
  expectChildren(
      childrenOf(tree, MoorvalePlanTree::Root),
      {{0, 2, 4, 0, 0, false}, {0, 2, 4, 2, 0, false}, {0, 2, 3, 0, 0, false}, {0, 2, 3, 2, 0, false}});
  // One card in hand: nothing to lay below the first move.
  EXPECT_EQ(tree.size(), 5);
  // Pieces on the start cell score nothing; the symbol set without symbols gives -4.
  EXPECT_EQ(tree.node(MoorvalePlanTree::Root).value, -4);
  EXPECT_EQ(tree.node(1).value, -4 - 8);  // the double piece in column 0
  EXPECT_EQ(tree.node(3).value, -4 - 4);
}

TEST(MoorvalePlanTree, CardForColorByRowAndGap) {
  struct Case {
    const char* name;
    int seats;
    int drawsLeft;
    int fruitless;
    bool crowded;
    std::vector<int> row;
    std::vector<int> hand;  // colour 0, ascending as a sorted hand holds them
    int expected;           // -1: no card
  };
  const Case cases[] = {
      {"ascending: first card within the gap", 3, 60, 0, false, {2, 5}, {3, 6, 8}, 6},
      {"two seats, many draws: gap 4 is too far", 2, 60, 0, false, {2, 5}, {9}, -1},
      {"a fruitless search widens the gap", 2, 60, 1, false, {2, 5}, {9}, 9},
      {"two seats, 21 to 40 draws: gap 6", 2, 40, 0, false, {2, 5}, {9, 10}, 9},
      {"descending: nearest from the top", 3, 60, 0, false, {8, 5}, {1, 3, 4}, 4},
      {"open empty row: a lone 5 waits", 3, 60, 0, false, {}, {5}, -1},
      {"open empty row: a lone 5 goes when draws run out", 3, 9, 0, false, {}, {5}, 5},
      {"open empty row: a lone 2 goes", 3, 60, 0, false, {}, {2}, 2},
      {"open empty row: two cards, the one nearer an end", 3, 60, 0, false, {}, {2, 9}, 9},
      {"open empty row: two cards, the first", 3, 60, 0, false, {}, {3, 5}, 3},
      {"open row of one: a lone 10 would close it", 3, 60, 0, false, {5}, {10}, -1},
      {"open row of one: a lone 2 after 3", 3, 60, 0, false, {3}, {2}, 2},
      {"open row of one: after 7 not 8 or 9", 3, 60, 0, false, {7}, {6, 8, 9}, 6},
      {"open row of one: after 3 not 2 or 1", 3, 60, 0, false, {3}, {1, 2, 5}, 5},
      {"two equal cards keep a row open", 3, 60, 0, false, {4, 4}, {2, 7}, 2},
      {"crowded end zone: any gap", 3, 60, 0, true, {0, 1}, {10}, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MoorvaleTable t(c.seats, 2);
    t.setDrawsLeft(c.drawsLeft);
    t.ai->fruitlessSearches = static_cast<int16_t>(c.fruitless);
    MoorvalePlanTree tree(t.match.get(), t.ai, shape(1, 15, c.crowded));
    MoorvalePlanPosition position;
    for (int v : c.row) position.layCard({0, static_cast<int8_t>(v)});
    for (int v : c.hand) position.hand[position.handCount++] = {0, static_cast<int8_t>(v)};
    PlanCard card;
    const bool found = tree.cardForColor(position, 0, card);
    EXPECT_EQ(found ? card.value : -1, c.expected);
  }
}

// Seat 1 has three pieces in the end zone and the seat one: the move of piece 3 from
// (0, 6) into (0, 7) would end the game, and is made only when the seat would then lead.
TEST(MoorvalePlanTree, MoveThatEndsTheGameBehindIsNeverGenerated) {
  for (const bool ahead : {false, true}) {
    SCOPED_TRACE(ahead ? "ahead" : "behind");
    MoorvaleTable t(2, 2);
    t.place(1, 0, 0, 7);
    t.place(1, 1, 1, 7);
    t.place(1, 2, 2, 7);
    t.place(0, 1, 3, 7);
    t.place(0, 3, 0, 6);
    if (ahead) t.ai->counters[BonusPoints3] = 5;
    t.setHand(0, {{3, 2}});
    MoorvalePlanTree tree(t.match.get(), t.ai, shape(1, 15));
    bool intoColumn7 = false;
    for (const ChildSpec& c : childrenOf(tree, MoorvalePlanTree::Root)) {
      if (c.piece == 3 && c.column == 7) intoColumn7 = true;
    }
    EXPECT_EQ(intoColumn7, ahead);
  }
}

// Lower colour first; within a colour the higher piece first: of the two equal best moves
// the plan takes colour 0 with piece 3.
TEST(MoorvalePlanTree, EarlierNodeInPreOrderWinsTies) {
  MoorvaleTable t(2, 2);
  t.setDrawsLeft(1);  // one move deep
  t.place(0, 2, 0, 2);
  t.place(0, 3, 0, 2);
  t.setHand(0, {{0, 1}, {1, 1}});
  t.ai->searchPlan();
  ASSERT_TRUE(t.ai->planTree);
  const MoorvalePlanTree& tree = *t.ai->planTree;
  ASSERT_GE(t.ai->planStep, 0);
  const MoorvalePlanNode& step = tree.node(t.ai->planStep);
  EXPECT_EQ(step.cardColor, 0);
  EXPECT_EQ(step.pieceIndex, 3);
  EXPECT_EQ(tree.targetCell(t.ai->planStep), t.cell(0, 3));
  EXPECT_EQ(t.ai->planLeaf, t.ai->planStep);
  EXPECT_EQ(step.value, tree.node(MoorvalePlanTree::Root).value + 5);
}

TEST(MoorvalePlanTree, NoPlanWhenNoMoveReachesTheRootValue) {
  MoorvaleTable t(2, 4);
  t.setHand(0, {{0, 2}});
  t.ai->searchPlan();
  EXPECT_FALSE(t.ai->planTree);
  EXPECT_EQ(t.ai->planLeaf, -1);
  EXPECT_EQ(t.ai->planStep, -1);
}

// A first move onto a discard-card bonus with exactly two draws left while the seat would
// lead is worth 10000 and becomes the plan; with three draws left it is an ordinary move.
TEST(MoorvalePlanTree, DiscardBonusWithTwoDrawsLeftWhileLeading) {
  for (const int draws : {2, 3}) {
    SCOPED_TRACE(draws);
    MoorvaleTable t(2, 2);
    t.setDrawsLeft(draws);
    t.putTile(0, 4, BonusDiscardCard);
    t.place(0, 3, 0, 3);
    t.setHand(0, {{0, 1}});
    MoorvalePlanTree tree(t.match.get(), t.ai, shape(2, 15));
    const MoorvalePlanNode& root = tree.node(MoorvalePlanTree::Root);
    int32_t onTile = -1;
    for (int k = 0; k < root.childCount; ++k) {
      if (tree.targetCell(root.firstChild + k) == t.cell(0, 4)) onTile = root.firstChild + k;
    }
    ASSERT_GE(onTile, 0);
    if (draws == 3) {
      EXPECT_EQ(tree.node(onTile).value, root.value - 2);  // column 3 to 4: 5 to 3 points
      continue;
    }
    EXPECT_EQ(tree.node(onTile).value, PlanValueDiscardBonusWin);
    t.ai->searchPlan();
    ASSERT_TRUE(t.ai->planTree);
    EXPECT_EQ(t.ai->planTree->targetCell(t.ai->planStep), t.cell(0, 4));
    EXPECT_EQ(t.ai->planTree->node(t.ai->planLeaf).value, PlanValueDiscardBonusWin);
  }
}

// A move that reaches a clover is followed by extra moves of pieces 4 down to 1, every link
// of their cells, although the tree is one move deep.
TEST(MoorvalePlanTree, CloverGivesExtraMovesAtTheDepthLimit) {
  MoorvaleTable t(2, 2);
  t.putTile(0, 4, BonusClover);
  t.place(0, 1, 2, 1);
  t.place(0, 2, 3, 0);
  t.place(0, 3, 0, 3);
  t.place(0, 4, 1, 1);
  t.setHand(0, {{0, 1}});
  MoorvalePlanTree tree(t.match.get(), t.ai, shape(1, 15));
  expectChildren(childrenOf(tree, MoorvalePlanTree::Root), {{0, 1, 3, 0, 4, false}});
  const int32_t clover = tree.node(MoorvalePlanTree::Root).firstChild;
  EXPECT_TRUE(tree.node(clover).cloverPending());
  expectChildren(childrenOf(tree, clover), {{-1, -1, 4, 1, 2, true},
                                            {-1, -1, 3, 0, 5, true},
                                            {-1, -1, 2, 3, 1, true},
                                            {-1, -1, 1, 2, 2, true},
                                            {-1, -1, 1, 3, 2, true}});
  // The extra moves lay no card: the hand and rows stay as the clover move left them.
  const MoorvalePlanPosition after = tree.positionOf(tree.node(clover).firstChild);
  EXPECT_EQ(after.handCount, 0);
  EXPECT_EQ(after.rows[0].count, 1);
  EXPECT_EQ(tree.node(tree.node(clover).firstChild).stepGap, -1);
}

TEST(MoorvalePlanTree, SymbolTilesCarryTheirBonusesDownTheTree) {
  struct Case {
    const char* name;
    int level;
    int held;  // symbol tiles of kind 23 the seat holds already
    int bonus;
  };
  const Case cases[] = {
      {"a first symbol from a single cell", 2, 0, PlanNewSymbolBonus},
      {"a second symbol of a kind", 2, 1, PlanSymbolPairBonus},
      {"a third symbol: no bonus", 2, 2, 0},
      {"level 4 takes no bonus", 4, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MoorvaleTable t(2, c.level);
    t.putTile(0, 4, BonusSymbol23);
    t.ai->counters[BonusSymbol23] = c.held;
    t.place(0, 3, 0, 3);
    t.setHand(0, {{0, 1}, {3, 5}});
    MoorvalePlanTree tree(t.match.get(), t.ai, shape(2, 15, true));
    const MoorvalePlanNode& root = tree.node(MoorvalePlanTree::Root);
    int32_t onTile = -1;
    for (int k = 0; k < root.childCount; ++k) {
      if (tree.targetCell(root.firstChild + k) == t.cell(0, 4)) onTile = root.firstChild + k;
    }
    ASSERT_GE(onTile, 0);
    const MoorvalePlanNode& n = tree.node(onTile);
    EXPECT_EQ(n.value - n.evaluatedValue(), c.bonus);
    // The flag is copied down: the child below carries the same bonus.
    ASSERT_GT(n.childCount, 0);
    const MoorvalePlanNode& below = tree.node(n.firstChild);
    EXPECT_EQ(below.value - below.evaluatedValue(), c.bonus);
  }
}

// Three pieces of seat 1 and one of the seat stand in the end zone; piece 3 can make the
// fifth. Far enough ahead, the end-game check plans that move one step deep; behind, the
// move is not made and nothing changes.
TEST(MoorvaleEndgame, PlansTheMoveThatEndsTheGameInTheLead) {
  for (const bool ahead : {true, false}) {
    SCOPED_TRACE(ahead ? "ahead" : "behind");
    MoorvaleTable t(2, 3);
    t.place(1, 0, 0, 9);
    t.place(1, 1, 1, 9);
    t.place(1, 2, 2, 9);
    t.place(0, 1, 3, 9);
    t.place(0, 3, 2, 6);
    if (ahead) t.ai->counters[BonusPoints3] = 10;
    t.setHand(0, {{0, 5}, {4, 8}});
    t.ai->checkEndgame();
    if (!ahead) {
      EXPECT_FALSE(t.ai->planTree);
      EXPECT_EQ(t.ai->plays.count, 0);
      continue;
    }
    ASSERT_TRUE(t.ai->planTree);
    EXPECT_EQ(t.ai->planTree->settings().maxDepth, 1);
    ASSERT_GE(t.ai->planStep, 0);
    EXPECT_EQ(t.ai->planTree->targetCell(t.ai->planStep)->column, 7);
    EXPECT_EQ(t.ai->planTree->node(t.ai->planStep).pieceIndex, 3);
    ASSERT_EQ(t.ai->plays.count, 1);
    EXPECT_EQ(t.ai->plays[0].card->colour, 0);
    EXPECT_EQ(t.ai->playColorCount, 1);
  }
}

TEST(MoorvaleEndgame, LeadsByTwo) {
  struct Case {
    int mine, other;
    bool expected;
  };
  const Case cases[] = {{5, 3, true}, {4, 3, false}, {3, 3, false}, {1, 3, false}};
  for (const Case& c : cases) {
    MoorvaleTable t(2, 3);
    t.ai->counters[BonusPoints2] = 0;
    t.ai->extraPoints = c.mine;
    t.seat(1)->extraPoints = c.other;
    EXPECT_EQ(t.ai->leadsByTwo(), c.expected) << c.mine << " vs " << c.other;
  }
}

}  // namespace
}  // namespace xq::druvan::AI_MV
