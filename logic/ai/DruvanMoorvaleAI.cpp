/*
 * Plays a seat by searching ahead, with simple rules to fall back on. planWithSearch() leaves a
 * plan tree, indices into it and scored candidate cards; it is run by think(), or by chooseCard()
 * if the analysis is not there yet. chooseCard() lays or discards the best candidate, and the
 * piece and cell choices then follow the same tree. A negative planStep means the plan is given
 * up, and the remaining choices of the move use fallbacks. The draw and the fallback discard read
 * colorPlans instead, so analyseColors() has to run before them.
 */
#include "logic/ai/DruvanMoorvaleAI.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "logic/ai/SeatHelpers.h"
#include "logic/rules/Card.h"
#include "logic/rules/MoorvaleBoard.h"
#include "logic/rules/Records.h"
#include "logic/rules/RowRules.h"

namespace xq::druvan::AI_MV {

namespace {

// The table of search shapes: depth and piece mask by level (rows 2, 3, 4) and by the
// number of pieces on the start cell (5, 4, 3, 0 to 2).
constexpr MoorvaleSearchShape SearchShapes[3][4] = {
    {{4, 12}, {4, 12}, {4, 14}, {3, 15}},  // level 2
    {{6, 12}, {6, 12}, {5, 14}, {4, 15}},  // level 3
    {{3, 12}, {3, 12}, {3, 14}, {3, 15}},  // level 4
};

// selectDecision() starts from this value, so a candidate must score below it to be chosen at all.
constexpr float NoCandidate = 100.0f;
// Above the 0 of a planned play, so a discard with this cost wins only when no play was found.
constexpr float FallbackDiscardCost = 5.0f;

// This player reads a broken row as an open one: only ascending and descending rows are
// decided.
int decidedDirection(int rowDirection) {
  return rowDirection == RowAscending || rowDirection == RowDescending ? rowDirection : RowOpen;
}

// Open rows (-1) and broken rows (2) follow the hand's planned direction.
int effectiveDirection(const MoorvaleColorPlan& plan) {
  if (plan.rowDirection == RowAscending || plan.rowDirection == RowDescending) return plan.rowDirection;
  return plan.plannedDirection;
}

// The target is a link of the piece's cell that the colour enters (-1: any link).
bool leadsTo(const Piece* piece, const MoorvaleCell* target, int colour) {
  if (piece == nullptr || piece->cell == nullptr || target == nullptr) return false;
  const auto& next = piece->cell->successors;
  if (std::find(next.begin(), next.end(), target) == next.end()) return false;
  return colour < 0 || target->accepts(colour);
}

bool anyPieceMovesOn(const Player& seat, int colour) {
  std::vector<Piece*> movable;
  seat.movablePiecesVariant(movable, colour);
  return !movable.empty();
}

}  // namespace

// Level 3 with three pieces on the start cell reads row 1, column 2: depth 5 and mask 14. At
// levels 2 and 3 the mask widens and the depth shrinks as pieces leave the start.
MoorvaleSearchShape moorvaleSearchShape(int level, int piecesOnStart) {
  const int row = level == 3 ? 1 : level == 2 ? 0 : 2;  // levels below 2 search as level 4
  const int column = piecesOnStart >= 5 ? 0 : piecesOnStart == 4 ? 1 : piecesOnStart == 3 ? 2 : 3;
  return SearchShapes[row][column];
}

int moorvaleCappedDepth(int depth, float drawsLeftPerSeat) {
  // With 2.5 draws left per seat the cap is 3, so a table depth of 6 becomes 3. The result is at
  // least 1, even when nothing is left to draw.
  const int cap = static_cast<int>(std::floor(drawsLeftPerSeat)) + 1;
  return std::max(1, std::min(depth, cap));
}

DruvanMoorvaleAI::DruvanMoorvaleAI(Match* m, int seatIndex, int lvl)
    : Player(m, seatIndex, false), level(std::clamp(lvl, 0, 4)) {
  chosenPiece = -1;
  threaded = level > 1;
}

DruvanMoorvaleAI::~DruvanMoorvaleAI() {
  // The decision thread may still be building or reading the tree.
  waitForDecision();
  planTree.reset();
}

int DruvanMoorvaleAI::getType() const { return playerType; }
bool DruvanMoorvaleAI::reservedFlag() const { return true; }
int* DruvanMoorvaleAI::collectBonus(Match* m, Bonus* bonus) { return Player::collectBonus(m, bonus); }

int DruvanMoorvaleAI::takeDiscardBonusAnswer() {
  // Reading the answer also clears it, so one answer cannot serve a second question.
  const int answer = discardBonusAnswer;
  discardBonusAnswer = PhaseNone;
  return answer;
}

// The turn's analysis when the seat is asked for a card, and the answer to the
// discard-card bonus. Runs on the decision thread for levels 2 to 4; it writes only this
// object, never the match.
void DruvanMoorvaleAI::think(Match* m, int, int newPhase) {
  if (m == nullptr || m != match) return;
  if (newPhase == PhasePlayCard && !analysed) {
    planWithSearch();
    analysed = true;
  } else if (newPhase == PhaseChooseToUseDiscardBonus) {
    analyseColors();
    const bool use = wantsDiscardBonus() && discardBonusCard() != nullptr;
    discardBonusAnswer = use ? PhaseChooseDiscardBonusCard : PhaseCardToDraw;
  }
}

float DruvanMoorvaleAI::drawsLeftPerSeat() const {
  const int seats = match != nullptr ? match->numPlayers : 0;
  if (seats <= 0) return 0.0f;
  // A draw pile smaller than its kept-out cards gives a negative drawsLeft(); it counts as 0 here.
  return static_cast<float>(std::max(0, drawsLeft())) / static_cast<float>(seats);
}

int DruvanMoorvaleAI::drawsLeft() const {
  return match != nullptr ? match->drawPile.count - match->drawPile.keptOut : 0;
}

void DruvanMoorvaleAI::clearPlan() {
  // The three indices point into this tree and mean nothing without it, so they are reset together
  // with it.
  planTree.reset();
  planRoot = planLeaf = planStep = -1;
}

void DruvanMoorvaleAI::clearCandidates() {
  decision = DecisionNone;
  chosenCandidate = -1;
  // Growing by minus the current count brings the array down to no entries.
  growArray(plays, -plays.count);
  growArray(discards, -discards.count);
  playColorCount = 0;
}

Card* DruvanMoorvaleAI::handCardFor(int colour, int value) const {
  for (int i = 0; i < hand.count; ++i) {
    Card* card = hand.at(i);
    if (card != nullptr && card->colour == colour && card->value == value) return card;
  }
  return nullptr;
}

// Fills plays and discards, then picks one. The old candidates and plan are cleared first, because
// the later steps only add to them. A search without a leaf leads to a discard; a search with one
// adds its first card as a play. checkEndgame() comes after both because it may replace either
// result.
void DruvanMoorvaleAI::planWithSearch() {
  clearCandidates();
  clearPlan();
  noteOwnSymbolTiles();
  searchPlan();
  if (planLeaf < 0) {
    // fallbackDiscardCard() reads colorPlans, which still describe an earlier hand until this
    // call.
    analyseColors();
    if (MoorvaleDiscardCandidate* d = growArray(discards, 1))
      *d = {fallbackDiscardCard(), FallbackDiscardCost};
    ++fruitlessSearches;
  } else {
    fruitlessSearches = 0;
    addPlanPlay();
  }
  checkEndgame();
  // Reached when the plan's card is not in the hand. The first hand card then stands in, so that
  // there is still a candidate.
  if (plays.count == 0 && discards.count == 0) {
    if (MoorvaleDiscardCandidate* d = growArray(discards, 1)) *d = {hand.at(0), FallbackDiscardCost};
  }
  selectDecision();
}

void DruvanMoorvaleAI::noteOwnSymbolTiles() {
  const MoorvaleBoard* board = match != nullptr ? match->moorvaleBoard : nullptr;
  if (board == nullptr) return;
  for (int r = 0; r < MoorvaleRows; ++r) {
    for (int c = 1; c <= 8; ++c) {
      const MoorvaleCell* cell = board->cellAt(r, c);
      if (cell == nullptr || cell->bonuses.empty() || isMoorvaleSymbolStackCell(cell)) continue;
      const Bonus* tile = cell->bonuses.front();
      if (tile != nullptr && tile->kind >= BonusSymbol21 && tile->kind <= BonusSymbol25 &&
          cell->soleBonusTaker() == this) {
        // Entries are only ever set here, so a tile noted on one turn stays noted when the board
        // no longer shows it.
        ownSymbolTile[tile->kind - BonusSymbol21] = true;
      }
    }
  }
}

void DruvanMoorvaleAI::searchPlan() {
  planRoot = planLeaf = planStep = -1;
  planTree.reset();
  if (match == nullptr || match->moorvaleBoard == nullptr) return;
  // Pieces still on the start cell decide the column of the shape table.
  int onStart = 0;
  for (int i = 0; i < PlanPieces; ++i) {
    if (pieces[i] != nullptr && pieces[i]->cell == match->moorvaleBoard->startCell) ++onStart;
  }
  const MoorvaleSearchShape shape = moorvaleSearchShape(level, onStart);
  MoorvalePlanSettings settings;
  settings.maxDepth = moorvaleCappedDepth(shape.depth, drawsLeftPerSeat());
  settings.pieceMask = shape.mask;
  // Three or more pieces in the end zone make it crowded; the lead is worked out only then.
  settings.endZoneCrowded = moorvalePiecesInEndZone(match) > 2;
  settings.leadsByTwo = settings.endZoneCrowded && leadsByTwo();
  settings.keepWholeTree = false;

  planTree = std::make_unique<MoorvalePlanTree>(match, this, settings);
  planRoot = MoorvalePlanTree::Root;
  planLeaf = chooseLeaf();
  // Without a leaf there is nothing to follow, so the tree is dropped at once and planWithSearch()
  // sees a negative planLeaf.
  if (planLeaf < 0) {
    clearPlan();
    return;
  }
  // The leaf is the goal; planStep is the first move on the way to it and names the card to lay
  // now.
  planStep = planTree->stepToward(planLeaf, planRoot);
}

int32_t DruvanMoorvaleAI::chooseLeaf() const {
  if (!planTree) return -1;
  return planTree->findByValue(planTree->bestValue(planRoot), planRoot);
}

bool DruvanMoorvaleAI::leadsByTwo() const {
  if (match == nullptr) return false;
  // Keeps the two highest scores in one pass. Scores 7, 9, 5 give top 9 and second 7, a lead of 2
  // that counts if the 9 is this seat's. An equal score goes into second, so a tie gives a lead of
  // 0.
  int top = -100;
  int second = -100;
  const Player* leader = nullptr;
  for (const Player* seat : match->players) {
    if (seat == nullptr || !seat->joined) continue;
    const int score = moorvaleSeatScore(seat);
    if (score > top) {
      second = top;
      top = score;
      leader = seat;
    } else if (score > second) {
      second = score;
    }
  }
  return leader == this && top - second >= 2;
}

void DruvanMoorvaleAI::checkEndgame() {
  // Looks one move ahead for a leaf that findEndgameLeaf() accepts, given the best opposing score
  // and the number of opposing pieces in the end zone. If there is none, the candidates and plan
  // made before stay as they are.
  if (match == nullptr || moorvalePiecesInEndZone(match) < 3) return;
  MoorvalePlanSettings settings;
  settings.maxDepth = 1;
  settings.pieceMask = 15;
  settings.leadsByTwo = true;
  settings.endZoneCrowded = true;
  auto tree = std::make_unique<MoorvalePlanTree>(match, this, settings);

  // Stays at -1 when no other seat has joined.
  int threshold = -1;
  int opponents = 0;
  for (const Player* seat : match->players) {
    if (seat == nullptr || !seat->joined || seat == this) continue;
    threshold = std::max(threshold, moorvaleSeatScore(seat));
    for (int i = 0; i < PlanPieces; ++i) {
      const Piece* p = seat->pieces[i];
      if (p != nullptr && p->cell != nullptr && p->cell->column >= MoorvaleEndZoneColumn) ++opponents;
    }
  }
  const int32_t leaf = tree->findEndgameLeaf(threshold, opponents);
  if (leaf < 0) return;
  // The endgame move replaces the earlier choice entirely: old candidates go, and the tree and all
  // three indices change together, since indices from the old tree would point at the wrong nodes.
  clearCandidates();
  planTree = std::move(tree);
  planRoot = MoorvalePlanTree::Root;
  planLeaf = leaf;
  planStep = planTree->stepToward(planLeaf, planRoot);
  addPlanPlay();
}

void DruvanMoorvaleAI::addPlanPlay() {
  if (!planTree || planStep < 0) return;
  const MoorvalePlanNode& step = planTree->node(planStep);
  // The tree stores colour and value, not a card, so the card is looked up in the present hand. If
  // it is missing, no play is added.
  Card* card = handCardFor(step.cardColor, step.cardValue);
  if (card == nullptr) return;
  if (MoorvalePlayCandidate* p = growArray(plays, 1)) *p = {card, 0.0f};
  ++playColorCount;
}

void DruvanMoorvaleAI::selectDecision() {
  float best = NoCandidate;
  decision = DecisionNone;
  chosenCandidate = -1;
  // The comparison is strict and plays come first, so on equal numbers a play beats a discard and
  // an earlier entry beats a later one. A planned play at 0 beats a fallback discard at 5.
  for (int i = 0; i < plays.count; ++i) {
    if (plays[i].score < best) {
      best = plays[i].score;
      decision = DecisionPlay;
      chosenCandidate = i;
    }
  }
  for (int i = 0; i < discards.count; ++i) {
    if (discards[i].cost < best) {
      best = discards[i].cost;
      decision = DecisionDiscard;
      chosenCandidate = i;
    }
  }
}

// Lays or discards the card the analysis chose. When there is none, or the play would be
// refused, the seat discards a card of its own choice instead, so the question is always
// answered.
void DruvanMoorvaleAI::chooseCard(Match* m) {
  if (m == nullptr || hand.count <= 0) return;
  if (!analysed) {
    // The request for this turn's analysis was dropped (a decision thread was still
    // ending): analyse now rather than answer from an old turn.
    planWithSearch();
    analysed = true;
  }
  Card* card = nullptr;
  if (decision == DecisionPlay && chosenCandidate >= 0 && chosenCandidate < plays.count) {
    card = plays[chosenCandidate].card;
  } else if (decision == DecisionDiscard && chosenCandidate >= 0 && chosenCandidate < discards.count) {
    card = discards[chosenCandidate].card;
  }
  int at = 0;
  // The candidate may no longer be in the hand, so its index is looked up again; playCard() takes
  // that index, not the card.
  if (card != nullptr && hand.indexOf(card, at)) {
    const bool discard = decision == DecisionDiscard;
    // Only a card to be laid is checked against its row; a discard needs no fitting row.
    if (discard || m->canPlayCard(card, rows[card->colour])) {
      if (m->playCard(this, at, discard)) return;
    }
  }
  analyseColors();
  Card* fallback = fallbackDiscardCard();
  // If no fallback card is found, the index may still be that of the refused card, so it is set to
  // the first card.
  if (fallback == nullptr || !hand.indexOf(fallback, at)) at = 0;
  m->playCard(this, at, true);
}

// A piece that can move on the colour (the highest index, as the search prefers), else
// any piece that can move at all, else the first piece.
Piece* DruvanMoorvaleAI::fallbackPiece(int colour) const {
  std::vector<Piece*> movable;
  if (colour >= 0) {
    movablePiecesVariant(movable, colour);
    if (!movable.empty()) return movable.back();
  }
  for (int i = PlanPieces - 1; i >= 0; --i) {
    const Piece* p = pieces[i];
    if (p != nullptr && p->cell != nullptr && !p->cell->successors.empty()) return pieces[i];
  }
  return pieces[0];
}

// The plan step's piece when the step is this move (the card's colour, a link the colour
// enters); otherwise the plan is given up and a fallback piece moves.
Piece* DruvanMoorvaleAI::choosePiece(Match*, Card* cardInPlay) {
  const int colour = cardInPlay != nullptr ? cardInPlay->colour : -1;
  Piece* piece = nullptr;
  if (planTree && planStep >= 0) {
    const MoorvalePlanNode& step = planTree->node(planStep);
    Piece* planned = step.pieceIndex >= 0 ? pieces[step.pieceIndex] : nullptr;
    // The step fits only if it is a card move of the colour now in play. After a fallback discard
    // the colour may differ, and the planned piece would then be wrong.
    if (!step.isExtraMove() && step.cardColor == colour && planned != nullptr &&
        leadsTo(planned, planTree->targetCell(planStep), colour)) {
      piece = planned;
    }
  }
  if (piece == nullptr) {
    // Dropping the step here keeps chooseNode() from sending the fallback piece to the plan's
    // target.
    planStep = -1;
    piece = fallbackPiece(colour);
  }
  // chooseNode() takes the piece from this index, so it has to be set before the cell is asked
  // for.
  chosenPiece = pieceIndex(piece);
  return piece;
}

// The extra move of a reached clover: the plan's next step, else the best extra move the
// search generated below the step that reached the clover, else any piece that can move.
Piece* DruvanMoorvaleAI::chooseBonusPiece(Match*, Bonus*) {
  Piece* piece = nullptr;
  if (planTree && planStep >= 0) {
    // The order matters: advancePlan() moves planRoot to the step just made even when it returns
    // null, and continueWithBestExtraMove() looks for children below that root.
    piece = advancePlan();
    if (piece == nullptr && continueWithBestExtraMove()) piece = pieces[planTree->node(planStep).pieceIndex];
  }
  if (piece == nullptr) {
    planStep = -1;
    piece = fallbackPiece(-1);
  }
  chosenPiece = pieceIndex(piece);
  return piece;
}

MoorvaleCell* DruvanMoorvaleAI::chooseNode() {
  if (match == nullptr || chosenPiece < 0 || chosenPiece >= PlanPieces) return nullptr;
  Piece* piece = pieces[chosenPiece];
  if (piece == nullptr) return nullptr;
  if (planTree && planStep >= 0 && planTree->node(planStep).pieceIndex == chosenPiece) {
    MoorvaleCell* target = planTree->targetCell(planStep);
    // The plan was made before the card was laid, so the match is asked again whether the target
    // is allowed.
    if (match->isMoorvaleTarget(piece, target)) return target;
  }
  // No plan for this move: the plan is given up and the piece takes the first cell it may
  // go to.
  planStep = -1;
  if (piece->cell == nullptr) return nullptr;
  for (MoorvaleCell* next : piece->cell->successors) {
    if (match->isMoorvaleTarget(piece, next)) return next;
  }
  return nullptr;
}

Piece* DruvanMoorvaleAI::advancePlan() {
  if (!planTree || planStep < 0) return nullptr;
  // The step just made becomes the root, so the next step is sought from there towards the same
  // leaf.
  planRoot = planStep;
  planStep = planTree->stepToward(planLeaf, planRoot);
  // A step that lays a card belongs to a later turn and cannot serve as the extra move.
  if (planStep < 0 || !planTree->node(planStep).isExtraMove()) {
    planStep = -1;
    return nullptr;
  }
  const int p = planTree->node(planStep).pieceIndex;
  return p >= 0 && p < PlanPieces ? pieces[p] : nullptr;
}

// The plan ended with the move that reached the clover: the extra move is the one among
// those the search generated below it whose subtree holds the highest value (the first on
// ties), and the plan goes on to the first node of that value in its subtree.
bool DruvanMoorvaleAI::continueWithBestExtraMove() {
  if (!planTree || planRoot < 0) return false;
  const MoorvalePlanNode& root = planTree->node(planRoot);
  int32_t chosen = -1;
  int chosenBest = 0;
  for (int k = 0; k < root.childCount; ++k) {
    const MoorvalePlanNode& child = planTree->node(root.firstChild + k);
    if (!child.isExtraMove()) continue;
    // Extra moves with subtree bests 4, 9 and 9 lead to the second one, as an equal value does not
    // replace the one held.
    if (chosen < 0 || child.subtreeBest > chosenBest) {
      chosen = root.firstChild + k;
      chosenBest = child.subtreeBest;
    }
  }
  if (chosen < 0) return false;
  planStep = chosen;
  // The old leaf may lie outside the chosen subtree, so a new one is set for any further steps.
  planLeaf = planTree->bestInSubtree(chosen);
  return true;
}

void DruvanMoorvaleAI::drawCard(Match* m) {
  if (m == nullptr) return;
  analyseColors();
  int colour = drawsFromDrawPileOnly(*m, *this) ? -1 : chooseDrawPile();
  // Taking a discard-pile top again in a position this seat has already drawn in, with
  // the draw pile untouched since, would only start the same round of turns once more.
  if (drawPositions_.seenBefore(*m, *this) && colour >= 0 && drawsLeft() > 0) colour = -1;
  m->drawCardFrom(this, colour >= 0 ? &m->colors[colour] : nullptr);
}

// Counts for each colour the hand cards its row could still take, and plans a direction for rows
// that have none yet. Reads the hand and rows as they are now, so the result is stale once a card
// moves.
void DruvanMoorvaleAI::analyseColors() {
  for (int c = 0; c < ClassicColors; ++c) {
    MoorvaleColorPlan& plan = colorPlans[c];
    plan.handCount = 0;
    for (int i = 0; i < hand.count; ++i) {
      const Card* card = hand.at(i);
      if (card != nullptr && card->colour == c) ++plan.handCount;
    }
    plan.rowDirection = rows[c].rowDirection(nullptr);
    plan.plannedDirection = RowOpen;
    plan.playableCount = 0;
    const Card* top = rows[c].top();
    if (top == nullptr) {
      plan.rowStarted = false;
      // An empty row has no top to compare with, so every hand card of the colour counts as
      // playable and the direction stays open.
      plan.playableCount = plan.handCount;
      continue;
    }
    plan.rowStarted = true;
    const int t = top->value;
    int up = 0;
    int down = 0;
    for (int i = 0; i < hand.count; ++i) {
      const Card* card = hand.at(i);
      if (card == nullptr || card->colour != c) continue;
      // A card equal to the top counts both ways. With top 5 and hand cards 3, 5 and 8, up is 2
      // and down is 2, and the tie plans an ascending row.
      if (card->value >= t) ++up;
      if (card->value <= t) ++down;
    }
    if (plan.rowDirection == RowAscending) {
      plan.playableCount = up;
    } else if (plan.rowDirection == RowDescending) {
      plan.playableCount = down;
    } else if (up >= down) {
      plan.playableCount = up;
      plan.plannedDirection = RowAscending;
    } else {
      plan.playableCount = down;
      plan.plannedDirection = RowDescending;
    }
  }
}

// Returns the colour of the discard pile to draw from, or -1 for the draw pile. The lowest score
// wins, a score being how far the pile's top lies from where the row stands.
int DruvanMoorvaleAI::chooseDrawPile() {
  if (match == nullptr) return -1;
  if (drawsLeft() < 3 && isLeading()) return -1;
  int winner = -1;
  int best = 100;
  for (int c = 0; c < ClassicColors; ++c) {
    const CardStack& pile = match->discardPiles[c];
    const Card* top = pile.top();
    if (top == nullptr) continue;
    // Unless the rules always allow it, the pile of the colour the current player chose and the
    // card just discarded are passed over.
    if (!match->discardAlwaysDrawable) {
      const Player* current = match->currentPlayer;
      if (current != nullptr && current->chosenCardColor == c) continue;
      if (match->lastCard != nullptr && match->lastCardDiscarded && top == match->lastCard) continue;
    }
    const MoorvaleColorPlan& plan = colorPlans[c];
    const int v = top->value;
    const Card* rowTop = rows[c].top();
    const int direction = effectiveDirection(plan);
    int score = -1;
    if (!plan.rowStarted || rowTop == nullptr) {
      // An unstarted row is measured from the nearer end of the values: 7 scores 3, 2 scores 2 and
      // 5 scores 5, so outer cards are preferred.
      score = v > 4 ? 10 - v : v;
    } else if (direction == RowAscending && rowTop->value <= v) {
      score = v - rowTop->value;
    } else if (direction == RowDescending && v <= rowTop->value) {
      score = rowTop->value - v;
    }
    if (score >= 0 && score < best) {
      best = score;
      winner = c;
    }
  }
  if (winner >= 0) {
    // At four draws per seat or fewer, any distance will do as long as a piece can move on the
    // colour. Before that, the distance may be 3 at most.
    if (drawsLeftPerSeat() <= 4.0f) {
      if (!anyPieceMovesOn(*this, winner)) winner = -1;
    } else if (best > 3) {
      winner = -1;
    }
  }
  return winner;
}

bool DruvanMoorvaleAI::isLeading() const {
  if (match == nullptr) return false;
  const int mine = moorvaleSeatScore(this);
  for (const Player* seat : match->players) {
    if (seat == nullptr || !seat->joined || seat == this) continue;
    // A tie is not a lead; with no other joined seat this seat leads.
    if (moorvaleSeatScore(seat) >= mine) return false;
  }
  return true;
}

bool DruvanMoorvaleAI::isUsefulToOpponent(const Card* card) const {
  if (match == nullptr || card == nullptr || card->colour < 0 || card->colour >= ClassicColors) return false;
  for (const Player* seat : match->players) {
    if (seat == nullptr || !seat->joined || seat == this) continue;
    const CardStack& row = seat->rows[card->colour];
    // One opposing seat whose row takes the card is enough. Open and broken rows are both tested
    // as open.
    if (rowTakesCard(*card, decidedDirection(row.rowDirection(nullptr)), row)) return true;
  }
  return false;
}

// A hand card its decided row can no longer take.
bool DruvanMoorvaleAI::isDead(const Card* card) const {
  if (card == nullptr || card->colour < 0 || card->colour >= ClassicColors) return false;
  const CardStack& row = rows[card->colour];
  return !rowTakesCard(*card, decidedDirection(row.rowDirection(nullptr)), row);
}

bool DruvanMoorvaleAI::wantsDiscardBonus() {
  // The first ground for using the bonus is a hand card that neither its own row nor any opponent
  // can take.
  for (int i = 0; i < hand.count; ++i) {
    const Card* card = hand.at(i);
    if (isDead(card) && !isUsefulToOpponent(card)) return true;
  }
  for (int c = 0; c < ClassicColors; ++c) {
    const CardStack& row = rows[c];
    const Card* top = row.top();
    if (top == nullptr) continue;
    const int t = top->value;
    float step = 0.0f;
    // The second ground is a row top that made a wide step. A lone 7 lies 3 from the upper end,
    // and a 7 laid after a 4 also steps 3; both reach the limit of 2, provided no opponent could
    // use the 7.
    if (row.count == 1) {
      step = static_cast<float>(t >= 5 ? 10 - t : t);
    } else {
      step = static_cast<float>(std::abs(row.at(row.count - 2)->value - t));
    }
    if (step >= 2.0f && !isUsefulToOpponent(top)) return true;
  }
  // The last ground is exactly two draws left while leading.
  return drawsLeft() == 2 && isLeading();
}

// think() also calls discardBonusCard() but keeps no card from it; chosenCard is set only when the
// choice is really made.
Card* DruvanMoorvaleAI::chooseDiscardBonusCard() { return chosenCard = discardBonusCard(); }

// The hand or row card to put on its discard pile with the discard-card bonus.
Card* DruvanMoorvaleAI::discardBonusCard() const {
  // First choice: free a row for a dead hand card by removing the row's top. Second: throw away a
  // dead card no opponent can use. Last: remove the top that made the widest step.
  std::vector<Card*> dead;
  for (int i = 0; i < hand.count; ++i) {
    if (isDead(hand.at(i))) dead.push_back(hand.at(i));
  }
  if (!dead.empty()) {
    int bestScore = -1;
    const Card* bestCard = nullptr;
    for (const Card* card : dead) {
      const CardStack& row = rows[card->colour];
      const int n = row.count;
      // The top is read without a test, so isDead() has to stay false for cards whose row is
      // empty.
      const int top = row.top()->value;
      int score = -1;
      if (n == 1) {
        score = top;
      } else if (n == 2) {
        score = std::abs(row.at(1)->value - row.at(0)->value);
      } else {
        const int before = row.at(n - 2)->value;
        const int direction = row.rowDirection(nullptr);
        // Removing the top helps only if the dead card fits on the card below. In an ascending row
        // ending 4, 8, a dead 6 lies above 4, so the score is 8 - 4 = 4; a dead 3 would leave it
        // at -1.
        if (direction == RowAscending && card->value > before) score = top - before;
        if (direction == RowDescending && card->value < before) score = before - top;
      }
      if (score > bestScore) {
        bestScore = score;
        bestCard = card;
      }
    }
    // The card returned is the row's top, not the dead card that it blocks.
    if (bestCard != nullptr) return rows[bestCard->colour].top();
    for (Card* card : dead) {
      if (!isUsefulToOpponent(card)) return card;
    }
  }
  int largest = -1;
  int candidate = -1;
  int preferred = -1;
  for (int c = 0; c < ClassicColors; ++c) {
    const CardStack& row = rows[c];
    const Card* top = row.top();
    if (top == nullptr) continue;
    const int t = top->value;
    const int direction = row.rowDirection(nullptr);
    int gap = 0;
    if (direction == RowOpen) {
      gap = t >= 5 ? 10 - t : t;
    } else if (row.count == 1) {
      gap = t;
    } else {
      gap = std::abs(row.at(row.count - 2)->value - t);
    }
    // Equal gaps go to the later colour. If a gap of 3 is useless to opponents and a later gap of
    // 5 is useful to one, candidate moves to the 5 while preferred stays with the 3, and preferred
    // is returned.
    if (gap >= largest) {
      largest = gap;
      candidate = c;
      if (!isUsefulToOpponent(top)) preferred = c;
    }
  }
  if (preferred >= 0) return rows[preferred].top();
  if (candidate >= 0) return rows[candidate].top();
  // With no row started, the last hand card is given, or null for an empty hand.
  return hand.count > 0 ? hand.at(hand.count - 1) : nullptr;
}

// Picks a hand card to discard from the directions in colorPlans; returns null when the hand has
// no card of these colours.
Card* DruvanMoorvaleAI::fallbackDiscardCard() const {
  for (int c = 0; c < ClassicColors; ++c) {
    const int direction = effectiveDirection(colorPlans[c]);
    const Card* top = rows[c].top();
    if (top == nullptr) continue;
    for (int i = 0; i < hand.count; ++i) {
      Card* card = hand.at(i);
      if (card == nullptr || card->colour != c) continue;
      // A card its row cannot take goes first: with an ascending row at 6, a 4 is returned at
      // once, whatever the other colours hold.
      if (!rowTakesCard(*card, direction, rows[c])) return card;
    }
  }
  Card* answer = nullptr;
  int largest = -1;
  for (int c = 0; c < ClassicColors; ++c) {
    const MoorvaleColorPlan& plan = colorPlans[c];
    const int direction = effectiveDirection(plan);
    const Card* top = rows[c].top();
    for (int i = 0; i < hand.count; ++i) {
      Card* card = hand.at(i);
      if (card == nullptr || card->colour != c) continue;
      const int v = card->value;
      int distance = -1;
      if (direction == RowAscending && top != nullptr) {
        // All cards fit by now, so the one that would skip the most values is given up: on an
        // ascending row at 3, a 9 has distance 6 and goes before a 5 with distance 2.
        distance = v - top->value;
      } else if (direction == RowDescending && top != nullptr) {
        distance = top->value - v;
      } else if (plan.handCount == 1) {
        // The only card of an unstarted colour becomes the answer without raising largest, so a
        // later card still replaces it if its distance beats the largest measured so far.
        answer = card;
        continue;
      } else if (top == nullptr) {
        // Middle values lie farthest from both ends: of a 2 and a 6 in an unstarted colour, the 6
        // has distance 4 against 2 and is given up.
        distance = v >= 5 ? 10 - v : v;
      } else {
        continue;
      }
      if (distance > largest) {
        largest = distance;
        answer = card;
      }
    }
  }
  return answer;
}

}  // namespace xq::druvan::AI_MV
