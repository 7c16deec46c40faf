/*
 * Grows and queries a depth-limited tree of one seat's own moves. The constructor copies what the
 * search needs from the match, values the root and calls expand, which gathers the legal moves,
 * then runs applyMove, evaluate and itself on each child. The arena nodes_ and the running best_
 * are shared by the whole recursion, so the order in which children are made and visited decides
 * which of several equal nodes wins. Nodes store no position: positionOf replays their moves
 * through the same applyMove and evaluate, and bestInSubtree relies on that to regrow a dropped
 * subtree.
 */
#include "logic/ai/MoorvalePlanNode.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "logic/ai/DruvanMoorvaleAI.h"
#include "logic/rules/Player.h"
#include "logic/rules/Records.h"
#include "logic/rules/Scoring.h"

namespace xq::druvan::AI_MV {

namespace {

// The most children one node can have: five colours, four pieces, two links each.
constexpr int MaxChildren = 64;

struct StackCell {
  int row;
  int column;
};
// On these cells evaluate gives no bonus for a first symbol, and a pair bonus only when
// ownSymbolTile_ is set for that symbol.
constexpr StackCell SymbolStackCells[5] = {{0, 1}, {0, 5}, {1, 2}, {3, 1}, {4, 5}};

// The kinds collected counts, by slot.
constexpr int CollectedKinds[7] = {BonusPoints2,  BonusPoints3,  BonusSymbol21, BonusSymbol22,
                                   BonusSymbol23, BonusSymbol24, BonusSymbol25};

bool canMoveOn(const MoorvaleCell* cell, int colour) {
  // A piece without a cell cannot move, so expand needs no null check of its own before it walks
  // the successors.
  if (cell == nullptr) return false;
  for (const MoorvaleCell* next : cell->successors) {
    if (next != nullptr && next->accepts(colour)) return true;
  }
  return false;
}

int columnPoints(int column) {
  return column >= 0 && column < MoorvaleColumns ? MoorvaleColumnPoints[column] : 0;
}

// Values no open row may take next from its last value.
bool closesOpenRow(int v, int last) {
  // With 5 on top, 9 and 10 are refused going up and 0 and 1 going down, since hardly any card
  // could follow. With 10 on top, 9 is allowed, because it only starts the way down.
  return (v == 10 && last < 10) || (v == 9 && last < 9) || (v == 0 && last > 0) || (v == 1 && last > 1);
}

int8_t cellCode(const MoorvaleCell* cell) {
  if (cell == nullptr || cell->row < 0 || cell->column < 0) return -1;
  return static_cast<int8_t>(cell->row * MoorvaleColumns + cell->column);
}

}  // namespace

bool isMoorvaleSymbolStackCell(const MoorvaleCell* cell) {
  if (cell == nullptr) return false;
  for (const StackCell& s : SymbolStackCells) {
    if (cell->row == s.row && cell->column == s.column) return true;
  }
  return false;
}

int moorvaleSeatScore(const Player* seat) {
  return seat != nullptr ? seat->pieceScore() + seat->bonusScore(false) : 0;
}

int moorvalePiecesInEndZone(const Match* match) {
  if (match == nullptr || match->moorvaleBoard == nullptr) return 0;
  int n = 0;
  for (int r = 0; r < MoorvaleRows; ++r) {
    for (int c = MoorvaleEndZoneColumn; c < MoorvaleColumns; ++c) {
      const MoorvaleCell* cell = match->moorvaleBoard->cellAt(r, c);
      if (cell != nullptr) n += static_cast<int>(cell->pieces.size());
    }
  }
  return n;
}

int MoorvalePlanPosition::collectedSlot(int kind) {
  for (int i = 0; i < 7; ++i) {
    if (CollectedKinds[i] == kind) return i;
  }
  return -1;
}

int MoorvalePlanPosition::rowDirection(int colour) const {
  // Two equal cards leave the row open, so 4, 4 may still go either way, while 4, 6 is ascending
  // and 6, 4 descending.
  const PlanRow& row = rows[colour];
  if (row.count < 2 || (row.count == 2 && row.first == row.last)) return -1;
  return row.last <= row.first ? 1 : 0;
}

void MoorvalePlanPosition::layCard(PlanCard card) {
  PlanRow& row = rows[card.colour];
  if (row.count == 0) row.first = card.value;
  // previous must take the old top before last is overwritten; expand measures stepGap from it.
  row.previous = row.last;
  row.last = card.value;
  ++row.count;
}

bool MoorvalePlanPosition::removeFromHand(PlanCard card) {
  for (int i = 0; i < handCount; ++i) {
    if (hand[i].colour == card.colour && hand[i].value == card.value) {
      // Closing the hole by shifting keeps the hand in order, which cardForColor depends on when
      // it takes the first or last value of a colour.
      for (int k = i + 1; k < handCount; ++k) hand[k - 1] = hand[k];
      --handCount;
      return true;
    }
  }
  return false;
}

int MoorvalePlanNode::evaluatedValue() const {
  // Undoes what expand added for the flags: a stored 28 with both flags set gives 28 - 5 - 7 = 16.
  // This is the number expand handed down to the node's children, so regrowing must start from it.
  int v = value;
  if (symbolPairBonus()) v -= PlanSymbolPairBonus;
  if (newSymbolBonus()) v -= PlanNewSymbolBonus;
  return v;
}

// match and player are dereferenced unchecked and must not be null. The board may be null; then
// every tile kind is -1.
MoorvalePlanTree::MoorvalePlanTree(Match* match, DruvanMoorvaleAI* player,
                                   const MoorvalePlanSettings& settings)
    : board_(match->moorvaleBoard), settings_(settings) {
  level_ = player->level;
  seats_ = match->numPlayers;
  drawsLeft_ = player->drawsLeft();
  drawsLeftPerSeat_ = player->drawsLeftPerSeat();
  fruitlessSearches_ = player->fruitlessSearches;
  for (int k = 0; k < 5; ++k) ownSymbolTile_[k] = player->ownSymbolTile[k];
  // The index here must agree with row * MoorvaleColumns + column, the index tileKindAt reads
  // with. Inactive cells count as having no tile.
  for (int i = 0; i < MoorvaleCellCount; ++i) {
    const MoorvaleCell* cell = board_ != nullptr ? board_->cells[i] : nullptr;
    const Bonus* tile = cell != nullptr && cell->active ? cell->firstFreeBonus() : nullptr;
    tileKinds_[i] = static_cast<int8_t>(tile != nullptr ? tile->kind : -1);
  }
  for (int r = 0; board_ != nullptr && r < MoorvaleRows; ++r) {
    for (int c = MoorvaleEndZoneColumn; c < MoorvaleColumns; ++c) {
      const MoorvaleCell* cell = board_->cellAt(r, c);
      if (cell == nullptr) continue;
      for (const Piece* p : cell->pieces) {
        // Only the other seats' pieces are counted once here, because they stand still during the
        // search; the seat's own are counted afresh from each simulated position.
        if (p != nullptr && p->owner != player) ++othersInEndZone_;
      }
    }
  }
  for (int s = 0; s < MaxSeats; ++s) {
    const Player* other = match->players[s];
    if (other == nullptr || !other->joined || other == player) continue;
    // The two sides are kept apart because seatLeadsWith treats ties differently for seats before
    // and after this one.
    int& best = s < player->index ? bestOtherBefore_ : bestOtherAfter_;
    best = std::max(best, moorvaleSeatScore(other));
  }

  MoorvalePlanPosition& root = rootPosition_;
  for (int i = 0; i < PlanPieces; ++i) {
    const Piece* piece = player->pieces[i];
    root.pieceCells[i] = piece != nullptr ? piece->cell : nullptr;
    pieceKind_[i] = piece != nullptr ? piece->kind : 0;
    realColumnPoints_[i] = piece != nullptr && piece->cell != nullptr ? columnPoints(piece->cell->column) : 0;
  }
  for (int i = 0; i < player->hand.count && root.handCount < MaxPlanHand; ++i) {
    const Card* card = player->hand.at(i);
    if (card == nullptr || card->colour < 0 || card->colour >= ClassicColors) continue;
    root.hand[root.handCount++] = {static_cast<int8_t>(card->colour), static_cast<int8_t>(card->value)};
  }
  for (int c = 0; c < ClassicColors; ++c) {
    const CardStack& stack = player->rows[c];
    PlanRow& row = root.rows[c];
    // Clamped to fit the 16-bit field. An empty row keeps -1 for its first, previous and last
    // values.
    row.count = static_cast<int16_t>(std::min(stack.count, 32767));
    if (stack.count <= 0) continue;
    row.first = static_cast<int8_t>(stack.at(0)->value);
    row.last = static_cast<int8_t>(stack.top()->value);
    if (stack.count >= 2) row.previous = static_cast<int8_t>(stack.at(stack.count - 2)->value);
  }
  for (int slot = 0; slot < 7; ++slot) {
    root.collected[slot] = static_cast<int16_t>(player->counters[CollectedKinds[slot]]);
  }

  MoorvalePlanNode node;
  const int value = evaluate(root, nullptr, 0);
  node.value = static_cast<int16_t>(value);
  nodes_.push_back(node);
  // The root is not a candidate for best_, so the first child visited replaces this entry whatever
  // its value.
  best_ = {-1, INT_MIN};
  MoorvalePlanPosition position = root;
  const int below = expand(Root, position, value);
  // expand returns INT_MIN when the root has no moves; taking the maximum with the root's own
  // value keeps the result within 16 bits.
  nodes_[Root].subtreeBest = static_cast<int16_t>(std::max(value, below));
}

int MoorvalePlanTree::tileKindAt(const MoorvaleCell* cell) const {
  if (cell == nullptr || cell->row < 0 || cell->column < 0) return -1;
  return tileKinds_[cell->row * MoorvaleColumns + cell->column];
}

int MoorvalePlanTree::maxGap() const {
  // cardForColor compares with a strict less-than, so a gap of 4 allows steps of up to 3, and 11
  // allows any step between 0 and 10. With two seats, 30 draws left, at least 4 draws per seat and
  // one fruitless search, the gap is 6 + 1 = 7.
  int gap = 6;
  if (seats_ == 2) gap = drawsLeft_ > 40 ? 4 : drawsLeft_ > 20 ? 6 : 8;
  if (drawsLeftPerSeat_ < 4.0f) gap = 11;
  gap += fruitlessSearches_;
  // Comes after the addition so that a crowded end zone gives exactly 11, whatever
  // fruitlessSearches_ holds.
  if (settings_.endZoneCrowded) gap = 11;
  return gap;
}

// The one card of the colour the search lays at this node, if any.
bool MoorvalePlanTree::cardForColor(const MoorvalePlanPosition& position, int colour, PlanCard& card) const {
  // The values keep the hand's order. The code below takes values[0] as the lowest and values[n -
  // 1] as the highest, so the hand has to be sorted upwards within each colour.
  int values[MaxPlanHand];
  int n = 0;
  for (int i = 0; i < position.handCount; ++i) {
    if (position.hand[i].colour == colour) values[n++] = position.hand[i].value;
  }
  if (n == 0) return false;
  const int gap = maxGap();
  const PlanRow& row = position.rows[colour];
  const int t = row.last;
  int chosen = -1;
  switch (position.rowDirection(colour)) {
    case 0:
      // Ascending row: the first value not below the top is the smallest step up. An equal value
      // is allowed.
      for (int i = 0; i < n && chosen < 0; ++i) {
        if (t <= values[i] && values[i] - t < gap) chosen = values[i];
      }
      break;
    case 1:
      // Descending row: searching from the high end finds the smallest step down.
      for (int i = n - 1; i >= 0 && chosen < 0; --i) {
        if (values[i] <= t && t - values[i] < gap) chosen = values[i];
      }
      break;
    default:
      if (n == 1) {
        const int v = values[0];
        if (row.count == 0) {
          // A lone card from 4 to 6 opens an empty row only when the gap is exactly 11; low and
          // high cards always may.
          if (gap == 11 || v < 4 || v > 6) chosen = v;
        } else if (!closesOpenRow(v, t) && std::abs(t - v) < gap) {
          chosen = v;
        }
      } else if (row.count == 0) {
        // With several cards an empty row starts from the end that lies nearer to its limit. For 2
        // and 9, 10 - 9 = 1 is less than 2, so 9 is laid; for 3 and 7 both distances are 3 and the
        // tie goes to the low card.
        chosen = 10 - values[n - 1] < values[0] ? values[n - 1] : values[0];
      } else {
        // Starts above any possible distance. The strict comparison below keeps the earlier hand
        // card when two are equally close.
        int closest = 20;
        for (int i = 0; i < n; ++i) {
          const int v = values[i];
          const int d = std::abs(t - v);
          if (d >= gap || closesOpenRow(v, t)) continue;
          // From 7 the search does not turn upwards, nor from 3 downwards, while it has several
          // cards to choose from. On a 7 with 4 and 8 in hand, 8 is nearer but passed over, and 4
          // is taken if the gap is above 3.
          if (t == 7 && (v == 8 || v == 9)) continue;
          if (t == 3 && (v == 2 || v == 1)) continue;
          if (d < closest) {
            closest = d;
            chosen = v;
          }
        }
      }
      break;
  }
  if (chosen < 0) return false;
  card = {static_cast<int8_t>(colour), static_cast<int8_t>(chosen)};
  return true;
}

bool MoorvalePlanTree::seatLeadsWith(int score) const {
  // A tie is lost to a seat with a lower index and won against one with a higher index. With 20
  // before and 22 after, 22 leads; with 22 before and 20 after, 23 is needed.
  return score > bestOtherBefore_ && score >= bestOtherAfter_;
}

// A move into column 7 that would put the fifth piece into the end zone, and so end the
// game, is left out unless the seat would then lead.
bool MoorvalePlanTree::rejectsMove(const MoorvalePlanPosition& position, int evaluated, int piece,
                                   const MoorvaleCell* target) const {
  if (target->column != MoorvaleEndZoneColumn) return false;
  int inZone = othersInEndZone_;
  for (const MoorvaleCell* cell : position.pieceCells) {
    if (cell != nullptr && cell->column >= MoorvaleEndZoneColumn) ++inZone;
  }
  // The count covers the other seats' pieces and this seat's simulated ones, so four already
  // inside means this move brings the fifth.
  if (inZone != 4) return false;
  const int score = evaluated + MoorvaleColumnPoints[MoorvaleEndZoneColumn] - realColumnPoints_[piece];
  return !seatLeadsWith(score);
}

// The node's value; sets the position's symbol flags for a symbol tile at the target.
int MoorvalePlanTree::evaluate(MoorvalePlanPosition& position, const MoorvaleCell* target, int depth) const {
  int points = 0;
  int mineInZone = 0;
  for (int i = 0; i < PlanPieces; ++i) {
    const MoorvaleCell* cell = position.pieceCells[i];
    if (cell == nullptr || cell->column < 0) continue;
    // A piece of kind 1 counts its column twice.
    points += columnPoints(cell->column) * (pieceKind_[i] == 1 ? 2 : 1);
    if (cell->column >= MoorvaleEndZoneColumn) ++mineInZone;
  }
  points += 2 * position.collected[0] + 3 * position.collected[1];
  int symbolKinds = 0;
  for (int slot = 2; slot < 7; ++slot) {
    // One tile of a symbol adds a kind, and three or more also add 10 points. Counts of 1, 0, 3,
    // 0, 1 give 10 plus WishStonePoints[3].
    if (position.collected[slot] >= 1) ++symbolKinds;
    if (position.collected[slot] >= 3) points += 10;
  }
  points += WishStonePoints[symbolKinds];

  const int tile = tileKindAt(target);
  if (level_ != 4 && tile >= BonusSymbol21 && tile <= BonusSymbol25) {
    // applyMove has already counted the target's tile, so 2 means this move completed the pair and
    // 1 means it brought the first of its symbol. The flags are set but not cleared, so positions
    // further down inherit them.
    const int n = position.collected[MoorvalePlanPosition::collectedSlot(tile)];
    const bool stack = isMoorvaleSymbolStackCell(target);
    if (n == 2 && (!stack || ownSymbolTile_[tile - BonusSymbol21])) position.symbolPairBonus = true;
    if (n == 1 && !stack) position.newSymbolBonus = true;
  }
  // Applies to the first move only, and is tested before the end-zone rule so that its fixed value
  // takes precedence.
  if (depth == 1 && tile == BonusDiscardCard && drawsLeft_ == 2 && seatLeadsWith(points)) {
    return PlanValueDiscardBonusWin;
  }
  // When this seat has a share in the five pieces that end the game, the points give way to a
  // fixed won or lost value, which outweighs ordinary differences in score.
  if (mineInZone > 0 && settings_.leadsByTwo && othersInEndZone_ + mineInZone == 5) {
    return seatLeadsWith(points) ? PlanValueEndWon : PlanValueEndLost;
  }
  return points;
}

void MoorvalePlanTree::applyMove(MoorvalePlanPosition& position, const Move& move) const {
  position.pieceCells[move.piece] = move.target;
  // Cleared on each move, so a clover grants one extra move; landing on another clover sets it
  // again and the chain goes on.
  position.cloverPending = false;
  const int tile = tileKindAt(move.target);
  if (tile == BonusClover) {
    position.cloverPending = true;
  } else if (tile >= 0) {
    const int slot = MoorvalePlanPosition::collectedSlot(tile);
    if (slot >= 0) ++position.collected[slot];
  }
  // An extra move costs no card, so hand and rows stay as they are.
  if (!move.extra) {
    position.removeFromHand(move.card);
    position.layCard(move.card);
  }
}

// Appends the node's children (every card and piece move, or after a clover every extra
// move) and builds each child's subtree in turn. Each child is visited in pre-order before
// its subtree: a strictly higher value makes it the best node so far.
int MoorvalePlanTree::expand(int32_t index, const MoorvalePlanPosition& position, int evaluated) {
  const int depth = nodes_[static_cast<size_t>(index)].depth;
  // A pending clover overrides the depth limit. With maxDepth 1, a card move onto a clover at
  // depth 1 still gets its extra moves as children at depth 2.
  if (depth >= settings_.maxDepth && !position.cloverPending) return INT_MIN;

  Move moves[MaxChildren];
  int n = 0;
  auto allowed = [&](int piece) {
    // Piece p uses bit p - 1, so a mask of 5 allows pieces 1 and 3.
    return piece >= 1 && piece <= 4 && (settings_.pieceMask & (1 << (piece - 1))) != 0;
  };
  if (position.cloverPending) {
    // Extra moves need no matching card, so the successors' colours are not tested here.
    for (int p = 4; p >= 1; --p) {
      if (!allowed(p) || position.pieceCells[p] == nullptr) continue;
      for (MoorvaleCell* s : position.pieceCells[p]->successors) {
        if (n < MaxChildren && !rejectsMove(position, evaluated, p, s)) {
          moves[n++] = {static_cast<int8_t>(p), s, true, {}};
        }
      }
    }
  } else {
    for (int c = 0; c < ClassicColors; ++c) {
      PlanCard card;
      if (!cardForColor(position, c, card)) continue;
      for (int p = PlanPieces - 1; p >= 0; --p) {
        if (!allowed(p) || !canMoveOn(position.pieceCells[p], c)) continue;
        for (MoorvaleCell* s : position.pieceCells[p]->successors) {
          if (!s->accepts(c) || n >= MaxChildren) continue;
          if (!rejectsMove(position, evaluated, p, s)) moves[n++] = {static_cast<int8_t>(p), s, false, card};
        }
      }
    }
  }
  if (n == 0) return INT_MIN;

  // All children are appended before any of them is expanded. This keeps siblings side by side, as
  // firstChild plus an offset requires, and puts each subtree behind the whole block.
  const int32_t first = size();
  for (int k = 0; k < n; ++k) {
    MoorvalePlanNode child;
    child.parent = index;
    child.depth = static_cast<uint8_t>(depth + 1);
    child.pieceIndex = moves[k].piece;
    child.targetCode = cellCode(moves[k].target);
    child.cardColor = moves[k].card.colour;
    child.cardValue = moves[k].card.value;
    if (moves[k].extra) child.flags |= MoorvalePlanNode::ExtraMove;
    nodes_.push_back(child);
  }
  MoorvalePlanNode& parent = nodes_[static_cast<size_t>(index)];
  parent.firstChild = first;
  parent.childCount = static_cast<uint8_t>(n);

  int best = INT_MIN;
  for (int k = 0; k < n; ++k) {
    const int32_t at = first + k;
    // Each child works on its own copy, so a move does not leak into its siblings.
    MoorvalePlanPosition next = position;
    applyMove(next, moves[k]);
    const int value = evaluate(next, moves[k].target, depth + 1);
    // The bonuses go into the stored value only. The plain value is passed down, so they neither
    // pile up with depth nor count as points when rejectsMove compares scores.
    int finalValue = value;
    if (next.symbolPairBonus) finalValue += PlanSymbolPairBonus;
    if (next.newSymbolBonus) finalValue += PlanNewSymbolBonus;
    {
      MoorvalePlanNode& child = nodes_[static_cast<size_t>(at)];
      if (next.cloverPending) child.flags |= MoorvalePlanNode::CloverPending;
      if (next.symbolPairBonus) child.flags |= MoorvalePlanNode::SymbolPair;
      if (next.newSymbolBonus) child.flags |= MoorvalePlanNode::NewSymbol;
      if (!moves[k].extra) {
        const PlanRow& row = next.rows[moves[k].card.colour];
        const int v = moves[k].card.value;
        // The first card of a row is measured from the nearer end: 3 gives 3 and 8 gives 2. Later
        // cards are measured from the old top, so 6 on 4 gives 2.
        child.stepGap =
            static_cast<int8_t>(row.count == 1 ? (v < 5 ? v : 10 - v) : std::abs(row.previous - v));
      }
      child.value = static_cast<int16_t>(finalValue);
    }
    // Must run before the recursion and compare strictly, so that among equal values the first
    // node in pre-order stays the best.
    if (finalValue > best_.value) best_ = {at, finalValue};

    const size_t mark = nodes_.size();
    const int below = expand(at, next, value);
    MoorvalePlanNode& done = nodes_[static_cast<size_t>(at)];
    done.subtreeBest = static_cast<int16_t>(std::max(finalValue, below));
    best = std::max<int>(best, done.subtreeBest);
    // Everything from the mark on lies below this child.
    const bool holdsBest = best_.index == at || best_.index >= static_cast<int32_t>(mark);
    if (!settings_.keepWholeTree && !holdsBest && done.childCount > 0) {
      // Cutting at the mark is possible because the later siblings already stand before it. best_
      // stays valid, since it points below the mark here. A childless node is not marked as
      // dropped, because it has nothing to regrow.
      nodes_.resize(mark);
      MoorvalePlanNode& cut = nodes_[static_cast<size_t>(at)];
      cut.firstChild = -1;
      cut.childCount = 0;
      cut.flags |= MoorvalePlanNode::Dropped;
    }
  }
  return best;
}

int32_t MoorvalePlanTree::bestInSubtree(int32_t index) {
  const MoorvalePlanNode& n = node(index);
  // An undropped node with children held the best node when its subtree was finished, so the way
  // down to its best value is still there for findByValue.
  if (!n.dropped()) return n.value == n.subtreeBest ? index : findByValue(n.subtreeBest, index);
  // Grow the subtree again, tracking its own first best node.
  const Best outer = best_;
  // Starting from the node itself means only a strictly higher descendant can replace it. The
  // outer best is put back afterwards because leaf() reads the same field.
  best_ = {index, n.value};
  nodes_[static_cast<size_t>(index)].flags &= static_cast<uint8_t>(~MoorvalePlanNode::Dropped);
  const MoorvalePlanPosition position = positionOf(index);
  // New nodes go to the end of the arena, so indices handed out earlier stay valid.
  expand(index, position, node(index).evaluatedValue());
  const int32_t found = best_.index;
  best_ = outer;
  return found;
}

int MoorvalePlanTree::bestValue(int32_t from) const {
  int best = node(from).value;
  std::vector<int32_t> stack{from};
  while (!stack.empty()) {
    const MoorvalePlanNode& n = node(stack.back());
    stack.pop_back();
    // Reads the nodes present in the arena, not subtreeBest, so values inside dropped subtrees are
    // not seen. The visiting order does not matter for a maximum.
    best = std::max<int>(best, n.value);
    for (int k = 0; k < n.childCount; ++k) stack.push_back(n.firstChild + k);
  }
  return best;
}

int32_t MoorvalePlanTree::findByValue(int value, int32_t from) const {
  std::vector<int32_t> stack;
  const MoorvalePlanNode& start = node(from);
  // Children are pushed last to first so that the first child is popped first, which gives
  // pre-order. The start node itself is not tested.
  for (int k = start.childCount - 1; k >= 0; --k) stack.push_back(start.firstChild + k);
  while (!stack.empty()) {
    const int32_t i = stack.back();
    stack.pop_back();
    const MoorvalePlanNode& n = node(i);
    if (n.value == value) return i;
    for (int k = n.childCount - 1; k >= 0; --k) stack.push_back(n.firstChild + k);
  }
  return -1;
}

int32_t MoorvalePlanTree::findEndgameLeaf(int threshold, int opponentCount) const {
  std::vector<int32_t> stack;
  const MoorvalePlanNode& root = node(Root);
  for (int k = root.childCount - 1; k >= 0; --k) stack.push_back(root.firstChild + k);
  while (!stack.empty()) {
    const int32_t i = stack.back();
    stack.pop_back();
    const MoorvalePlanNode& n = node(i);
    // The value test comes first because piecesInEndZone replays the whole path from the root for
    // each node it is asked about.
    if (n.evaluatedValue() >= threshold && piecesInEndZone(i) + opponentCount == 5) return i;
    for (int k = n.childCount - 1; k >= 0; --k) stack.push_back(n.firstChild + k);
  }
  return -1;
}

int32_t MoorvalePlanTree::stepToward(int32_t leaf, int32_t ancestor) const {
  // On the way 0, 3, 17, asking for node 17 and ancestor 0 gives 3. If the ancestor is not met,
  // the walk runs past the root to its parent, -1, and returns that.
  if (leaf < 0 || leaf == ancestor) return -1;
  int32_t i = leaf;
  while (i >= 0 && node(i).parent != ancestor) i = node(i).parent;
  return i;
}

MoorvaleCell* MoorvalePlanTree::targetCell(int32_t index) const {
  const int code = node(index).targetCode;
  if (code < 0 || board_ == nullptr) return nullptr;
  // Reverses cellCode: with ten columns, 27 is row 2, column 7.
  return board_->cellAt(code / MoorvaleColumns, code % MoorvaleColumns);
}

MoorvalePlanPosition MoorvalePlanTree::positionOf(int32_t index) const {
  std::vector<int32_t> path;
  // Collected from the node upwards, hence replayed in reverse; the root has no move and is left
  // out.
  for (int32_t i = index; i > Root; i = node(i).parent) path.push_back(i);
  MoorvalePlanPosition position = rootPosition_;
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    const MoorvalePlanNode& n = node(*it);
    const Move move{n.pieceIndex, targetCell(*it), n.isExtraMove(), {n.cardColor, n.cardValue}};
    applyMove(position, move);
    // Called for its side effect only: it sets the symbol flags, which applyMove does not. It must
    // follow applyMove, because it reads the updated tile counts.
    evaluate(position, move.target, n.depth);
  }
  return position;
}

int MoorvalePlanTree::piecesInEndZone(int32_t index) const {
  const MoorvalePlanPosition position = positionOf(index);
  int n = 0;
  // Counts this seat's simulated pieces only; findEndgameLeaf adds the opponents' number itself.
  for (const MoorvaleCell* cell : position.pieceCells) {
    if (cell != nullptr && cell->column >= MoorvaleEndZoneColumn) ++n;
  }
  return n;
}

}  // namespace xq::druvan::AI_MV
