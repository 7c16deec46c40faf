#pragma once
// The Moorvale computer player's look-ahead: a tree of the positions its seat reaches by
// its own moves alone (one hand card laid and one piece moved per edge, or the extra move
// a reached clover grants). Opponents do not move and no cards are drawn. Every node is
// valued by the points the seat would then hold, with fixed values for decisive end
// positions.
//
// The deepest searches visit trees of millions of nodes, so a node keeps only its move,
// its value and its links (20 bytes); the simulated position of a node is rebuilt from
// the moves on its way up when someone asks for it. Nodes live in one arena per tree.
// A tree built for play keeps only what the plan can use: a subtree that does not hold
// the best node found so far is dropped once it is explored (its root keeps the best
// value below it), so the tree holds the way to the plan's leaf and the nodes beside it.
// The plan is the same as the whole tree's: the leaf is still the first node in pre-order
// of the highest value, and a dropped subtree can be grown again exactly, since the tree
// reads the match once, when it is built.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "logic/rules/Match.h"
#include "logic/rules/MoorvaleBoard.h"

namespace xq::druvan::AI_MV {

class DruvanMoorvaleAI;

// Pieces and colours the search looks at.
constexpr int PlanPieces = 5;
// The most hand cards a simulated hand keeps (a Moorvale hand holds 8).
constexpr int MaxPlanHand = 32;
// Node values of decisive positions.
constexpr int16_t PlanValueDiscardBonusWin = 10000;
constexpr int16_t PlanValueEndWon = 1000;
constexpr int16_t PlanValueEndLost = -1000;
// What a node's value carries for a symbol pair and for a first symbol on the way.
constexpr int16_t PlanSymbolPairBonus = 5;
constexpr int16_t PlanNewSymbolBonus = 7;

// A card as the search sees it.
struct PlanCard {
  int8_t colour = -1;
  int8_t value = -1;
};

// A simulated card row: only its length and the values that rule what may follow.
struct PlanRow {
  int16_t count = 0;
  int8_t first = -1;     // value of the first entry
  int8_t previous = -1;  // value of the entry before the last
  int8_t last = -1;      // value of the last entry (the top)
};

// The simulated position of a node: the seat's piece cells, hand, rows and the tiles it
// holds or collected on the way (only the kinds that score: 2, 3 and 21 to 25).
struct MoorvalePlanPosition {
  MoorvaleCell* pieceCells[PlanPieces] = {};
  PlanCard hand[MaxPlanHand];
  int32_t handCount = 0;
  PlanRow rows[ClassicColors];
  int16_t collected[7] = {};  // by collectedSlot
  bool symbolPairBonus = false;
  bool newSymbolBonus = false;
  bool cloverPending = false;

  // The slot of a scoring tile kind in collected, or -1.
  static int collectedSlot(int kind);
  // -1 open (fewer than two entries, or two of equal value), 1 descending (last <= first),
  // else 0 ascending.
  int rowDirection(int colour) const;
  // Appends a laid card to its row.
  void layCard(PlanCard card);
  // Removes the first hand entry equal to the card; false when there is none.
  bool removeFromHand(PlanCard card);
};

// One node. Links are arena indices; -1 for none.
struct MoorvalePlanNode {
  int32_t parent = -1;
  int32_t firstChild = -1;  // the children stand one after the other from here
  int16_t value = 0;
  int16_t subtreeBest = 0;  // the highest value of the node and every node below it
  uint8_t childCount = 0;
  uint8_t depth = 0;
  int8_t pieceIndex = -1;  // -1 for a root
  int8_t cardColor = -1;   // -1 for a root or an extra move
  int8_t cardValue = -1;
  int8_t targetCode = -1;  // row * 10 + column of the target cell; -1 for a root
  int8_t stepGap = -1;     // how far the laid card lies from the one before it; -1 extra move
  uint8_t flags = 0;

  static constexpr uint8_t ExtraMove = 1;
  static constexpr uint8_t CloverPending = 2;
  static constexpr uint8_t SymbolPair = 4;
  static constexpr uint8_t NewSymbol = 8;
  static constexpr uint8_t Dropped = 16;  // the subtree below was explored and dropped

  bool isExtraMove() const { return (flags & ExtraMove) != 0; }
  bool cloverPending() const { return (flags & CloverPending) != 0; }
  bool symbolPairBonus() const { return (flags & SymbolPair) != 0; }
  bool newSymbolBonus() const { return (flags & NewSymbol) != 0; }
  bool dropped() const { return (flags & Dropped) != 0; }
  // The value without the symbol bonuses added after the node's expansion.
  int evaluatedValue() const;
};

static_assert(sizeof(MoorvalePlanNode) == 20, "search nodes stay compact");

// The settings a tree is built with.
struct MoorvalePlanSettings {
  int maxDepth = 1;
  int pieceMask = 15;  // bit 0 piece 1 ... bit 3 piece 4; piece 0 is never moved
  bool leadsByTwo = false;
  bool endZoneCrowded = false;
  // false: drop the explored subtrees that do not hold the best node (the plan's tree)
  bool keepWholeTree = true;
};

class MoorvalePlanTree {
 public:
  // Builds the root from the seat's current position and the whole tree below it.
  MoorvalePlanTree(Match* match, DruvanMoorvaleAI* player, const MoorvalePlanSettings& settings);
  MoorvalePlanTree(const MoorvalePlanTree&) = delete;
  MoorvalePlanTree& operator=(const MoorvalePlanTree&) = delete;

  static constexpr int32_t Root = 0;

  int32_t size() const { return static_cast<int32_t>(nodes_.size()); }
  const MoorvalePlanNode& node(int32_t index) const { return nodes_[static_cast<size_t>(index)]; }
  const MoorvalePlanSettings& settings() const { return settings_; }

  // The highest value of any node below and including the given one.
  int bestValue(int32_t from = Root) const;
  // The first node in pre-order (a node before its children, children in creation order)
  // below the given one, other than it, whose value equals the value; -1 for none.
  int32_t findByValue(int value, int32_t from = Root) const;
  // The first node in pre-order other than the root whose value, less its symbol bonuses,
  // is at least the threshold and whose pieces in columns 7 and above plus the
  // opponents' make five; -1 for none.
  int32_t findEndgameLeaf(int threshold, int opponentCount) const;
  // The first node other than the root, in pre-order, of the highest value among them; -1
  // when that value is below the root's (no move reaches the root's value). Tracked while
  // the tree is built; equals findByValue (bestValue ()) on the whole tree.
  int32_t leaf() const { return best_.value >= node(Root).value ? best_.index : -1; }
  // The first node in pre-order of the node's subtree, the node included, whose value is
  // the subtree's best; a dropped subtree is grown again on the way.
  int32_t bestInSubtree(int32_t index);
  // The node on the way from the node up to the given ancestor whose parent is that
  // ancestor; -1 when the node is the ancestor or does not lie below it.
  int32_t stepToward(int32_t leaf, int32_t ancestor) const;

  // The cell a node's move goes to; null for a root.
  MoorvaleCell* targetCell(int32_t index) const;
  // The simulated position of a node, replayed from the root.
  MoorvalePlanPosition positionOf(int32_t index) const;
  // The node's pieces standing in columns 7 and above.
  int piecesInEndZone(int32_t index) const;

  // The steps of a node's expansion, on a position and the match as the tree read it.
  // The one card of the colour a node lays, if any.
  bool cardForColor(const MoorvalePlanPosition& position, int colour, PlanCard& card) const;
  // The largest gap a laid card may leave to its row's last card.
  int maxGap() const;
  // A move into column 7 that would end the game without the seat in the lead.
  bool rejectsMove(const MoorvalePlanPosition& position, int evaluated, int piece,
                   const MoorvaleCell* target) const;
  // The seat would lead with this score, the other seats keeping theirs.
  bool seatLeadsWith(int score) const;

 private:
  struct Move {
    int8_t piece;
    MoorvaleCell* target;
    bool extra;
    PlanCard card;
  };

  struct Best {
    int32_t index;
    int value;
  };

  // Appends the node's children and builds their subtrees; returns the highest value
  // below the node (or the lowest int when it has no children).
  int expand(int32_t index, const MoorvalePlanPosition& position, int evaluated);
  void applyMove(MoorvalePlanPosition& position, const Move& move) const;
  // The kind of the first free tile on the cell when the tree was built; -1 for none.
  int tileKindAt(const MoorvaleCell* cell) const;
  int evaluate(MoorvalePlanPosition& position, const MoorvaleCell* target, int depth) const;

  MoorvaleBoard* board_;
  MoorvalePlanSettings settings_;
  std::deque<MoorvalePlanNode> nodes_;
  Best best_;
  int8_t tileKinds_[MoorvaleCellCount];
  MoorvalePlanPosition rootPosition_;
  // Read once from the match for the whole build.
  int level_ = 4;
  int seats_ = 0;
  int drawsLeft_ = 0;
  float drawsLeftPerSeat_ = 0.0f;
  int fruitlessSearches_ = 0;
  int othersInEndZone_ = 0;
  int bestOtherBefore_ = -100;  // the best score of the other seats below this seat's index
  int bestOtherAfter_ = -100;   // and above it
  int pieceKind_[PlanPieces] = {};
  int realColumnPoints_[PlanPieces] = {};
  bool ownSymbolTile_[5] = {};
};

// The five symbol-stack cells (row, column) of the Moorvale board.
bool isMoorvaleSymbolStackCell(const MoorvaleCell* cell);
// Score of a seat as the search and the player compare it: pieces plus tiles, without
// campaign points.
int moorvaleSeatScore(const Player* seat);
// Pieces of all seats on the active cells of columns 7 to 9.
int moorvalePiecesInEndZone(const Match* match);

}  // namespace xq::druvan::AI_MV
