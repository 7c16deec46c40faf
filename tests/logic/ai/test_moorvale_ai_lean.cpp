// The plan's tree drops the explored subtrees that do not hold the best node. On many
// positions from whole matches, it must choose the same plan as the whole tree, and every
// dropped subtree must grow again into the same best node.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "logic/ai/DruvanMoorvaleAI.h"
#include "logic/ai/MoorvalePlanNode.h"
#include "logic/rules/Match.h"
#include "logic/rules/MoorvaleBoard.h"

namespace xq::druvan::AI_MV {
namespace {

struct Step {
  int piece, target, colour, value, extra, nodeValue;
  bool operator==(const Step& o) const {
    return piece == o.piece && target == o.target && colour == o.colour && value == o.value &&
           extra == o.extra && nodeValue == o.nodeValue;
  }
};

// The moves from the ancestor down to the node (empty for none).
std::vector<Step> path(const MoorvalePlanTree& tree, int32_t node, int32_t ancestor) {
  std::vector<Step> steps;
  for (int32_t i = node; i >= 0 && i != ancestor; i = tree.node(i).parent) {
    const MoorvalePlanNode& n = tree.node(i);
    steps.insert(steps.begin(),
                 {n.pieceIndex, n.targetCode, n.cardColor, n.cardValue, n.isExtraMove() ? 1 : 0, n.value});
  }
  if (node >= 0 && node != ancestor) steps.push_back({-9, 0, 0, 0, 0, 0});  // marks a found node
  return steps;
}

struct Tally {
  int positions = 0;
  int plans = 0;
  int regrown = 0;
  int cloverLeaves = 0;
  size_t wholeNodes = 0;
  size_t leanNodes = 0;
};

// Both trees for one position and search shape.
void compare(Match& m, DruvanMoorvaleAI& seat, const MoorvalePlanSettings& base, Tally& tally) {
  MoorvalePlanSettings wholeShape = base;
  wholeShape.keepWholeTree = true;
  MoorvalePlanSettings leanShape = base;
  leanShape.keepWholeTree = false;
  MoorvalePlanTree whole(&m, &seat, wholeShape);
  MoorvalePlanTree lean(&m, &seat, leanShape);
  ++tally.positions;
  tally.wholeNodes += static_cast<size_t>(whole.size());
  tally.leanNodes += static_cast<size_t>(lean.size());

  const int32_t wholeLeaf = whole.findByValue(whole.bestValue());
  ASSERT_EQ(whole.leaf(), wholeLeaf);
  ASSERT_EQ(lean.bestValue(), whole.bestValue());
  ASSERT_EQ(lean.leaf(), lean.findByValue(lean.bestValue()));
  ASSERT_EQ(path(lean, lean.leaf(), MoorvalePlanTree::Root), path(whole, wholeLeaf, MoorvalePlanTree::Root));
  if (wholeLeaf >= 0) ++tally.plans;

  // Along the way to the leaf, the children of every node, whose subtrees the lean tree
  // mostly dropped: the best below each grows again into the same node.
  std::vector<int32_t> wholeWay{MoorvalePlanTree::Root};
  for (int32_t i = wholeLeaf; i > MoorvalePlanTree::Root; i = whole.node(i).parent) {
    wholeWay.insert(wholeWay.begin() + 1, i);
  }
  int32_t l = MoorvalePlanTree::Root;
  for (size_t d = 0; d < wholeWay.size(); ++d) {
    const MoorvalePlanNode& wn = whole.node(wholeWay[d]);
    const int children = wn.childCount;
    ASSERT_EQ(lean.node(l).childCount, children);
    int32_t nextLean = -1;
    for (int k = 0; k < children; ++k) {
      const int32_t wc = wn.firstChild + k;
      const int32_t lc = lean.node(l).firstChild + k;
      ASSERT_EQ(lean.node(lc).subtreeBest, whole.bestValue(wc));
      if (lean.node(lc).dropped()) ++tally.regrown;
      ASSERT_EQ(path(lean, lean.bestInSubtree(lc), MoorvalePlanTree::Root),
                path(whole, whole.bestInSubtree(wc), MoorvalePlanTree::Root));
      if (d + 1 < wholeWay.size() && wc == wholeWay[d + 1]) nextLean = lc;
    }
    if (d + 1 < wholeWay.size()) {
      ASSERT_GE(nextLean, 0);
      l = nextLean;
    }
  }

  // A plan that ends on a clover continues with the extra move of the best subtree.
  if (wholeLeaf >= 0 && whole.node(wholeLeaf).cloverPending()) {
    ++tally.cloverLeaves;
    const int32_t ll = lean.leaf();
    const MoorvalePlanNode& ln = lean.node(ll);
    ASSERT_EQ(ln.childCount, whole.node(wholeLeaf).childCount);
    for (int k = 0; k < ln.childCount; ++k) {
      const int32_t lc = ln.firstChild + k;
      const int32_t wc = whole.node(wholeLeaf).firstChild + k;
      ASSERT_EQ(lean.node(lc).subtreeBest, whole.bestValue(wc));
      ASSERT_EQ(path(lean, lean.bestInSubtree(lc), MoorvalePlanTree::Root),
                path(whole, whole.bestInSubtree(wc), MoorvalePlanTree::Root));
    }
  }
}

TEST(MoorvaleLeanTree, ChoosesTheSamePlanAsTheWholeTree) {
  Tally tally;
  for (int game = 0; game < 6; ++game) {
    const int seats = 2 + game % 3;
    auto m = std::make_unique<Match>(MatchModeMoorvale, 0.0f, -1, -1);
    m->setSeed(static_cast<float>(game + 1) / 7.5f);
    m->moorvaleBoard->buildLayout();
    m->start(MatchModeMoorvale, 0, 0);
    // Level 1 decides on the calling thread; the trees below use the shapes of every level.
    for (int s = 0; s < seats; ++s) m->addPlayer(s, new DruvanMoorvaleAI(m.get(), s, 1));
    m->begin();
    int probed = -1;
    for (int u = 0; u < 20000 && !m->isGameOver(); ++u) {
      auto* seat = static_cast<DruvanMoorvaleAI*>(m->currentPlayer);
      const int turn = seat != nullptr ? seat->getIndex() * 1000 + seat->turns : -1;
      if (seat != nullptr && seat->phase == PhasePlayCard && turn != probed) {
        probed = turn;
        int onStart = 0;
        for (int i = 0; i < PlanPieces; ++i) onStart += seat->pieces[i]->cell == m->moorvaleBoard->startCell;
        for (int level : {2, 3, 4}) {
          const MoorvaleSearchShape s = moorvaleSearchShape(level, onStart);
          MoorvalePlanSettings settings;
          // Depth 6 trees run to a million nodes: the deepest shapes are taken late in the
          // game, when the pile keeps them small.
          settings.maxDepth = std::min(moorvaleCappedDepth(s.depth, seat->drawsLeftPerSeat()),
                                       seat->drawsLeftPerSeat() < 6.0f ? 6 : 4);
          settings.pieceMask = s.mask;
          settings.endZoneCrowded = moorvalePiecesInEndZone(m.get()) > 2;
          settings.leadsByTwo = settings.endZoneCrowded && seat->leadsByTwo();
          const int kept = seat->level;
          seat->level = level;
          compare(*m, *seat, settings, tally);
          seat->level = kept;
          if (::testing::Test::HasFatalFailure()) {
            ADD_FAILURE() << "game " << game << " turn " << seat->turns << " seat " << seat->getIndex()
                          << " level " << level;
            return;
          }
        }
      }
      m->update(false);
    }
  }
  EXPECT_GT(tally.positions, 300);
  EXPECT_GT(tally.plans, 100);
  EXPECT_GT(tally.regrown, 100);
  EXPECT_LT(tally.leanNodes * 10, tally.wholeNodes);
  std::printf("positions=%d plans=%d regrown=%d clover_leaves=%d whole_nodes=%zu lean_nodes=%zu\n",
              tally.positions, tally.plans, tally.regrown, tally.cloverLeaves, tally.wholeNodes,
              tally.leanNodes);
}

}  // namespace
}  // namespace xq::druvan::AI_MV
