#pragma once
// The computer seat of the Moorvale variant. When its seat is asked for a card it works
// out the whole turn with the look-ahead search (on its decision thread for levels 2 to 4)
// and answers the later questions of the turn (which piece, which cell, the extra move of
// a clover, the discard-card bonus, where to draw) from that analysis.

#include <cstdint>
#include <memory>

#include "logic/ai/DrawPositionMemory.h"
#include "logic/ai/GrowArray.h"
#include "logic/ai/MoorvalePlanNode.h"
#include "logic/rules/Match.h"
#include "logic/rules/Player.h"

namespace xq::druvan::AI_MV {

// One colour as the last analysis saw it.
struct MoorvaleColorPlan {
  bool rowStarted = false;
  int32_t playableCount = 0;
  int32_t handCount = 0;
  int32_t rowDirection = RowOpen;      // CardStack::rowDirection of the row
  int32_t plannedDirection = RowOpen;  // open rows: 0 ascending or 1 descending as the hand favours
};

struct MoorvalePlayCandidate {
  Card* card;  // not owned
  float score;
};

struct MoorvaleDiscardCandidate {
  Card* card;  // not owned
  float cost;
};

// Search depth and piece mask of a level for the number of the seat's pieces still on the
// start cell, before the cap by the draws left.
struct MoorvaleSearchShape {
  int depth;
  int mask;
};
MoorvaleSearchShape moorvaleSearchShape(int level, int piecesOnStart);
// The depth lowered to floor(draws left per seat) + 1 when that is smaller, and at least 1.
int moorvaleCappedDepth(int depth, float drawsLeftPerSeat);

class DruvanMoorvaleAI : public Player {
 public:
  static constexpr int32_t DecisionNone = -1;
  static constexpr int32_t DecisionPlay = 0;
  static constexpr int32_t DecisionDiscard = 1;

  MoorvaleColorPlan colorPlans[5];
  int32_t playColorCount = 0;
  GrowArray<MoorvalePlayCandidate> plays;
  GrowArray<MoorvaleDiscardCandidate> discards;
  int32_t decision = DecisionNone;
  int32_t chosenCandidate = -1;  // index into plays or discards, by the decision
  int32_t playerType = PlayerTypeMoorvale;
  int32_t level = 4;
  std::unique_ptr<MoorvalePlanTree> planTree;  // the current look-ahead tree
  int32_t planRoot = -1;                       // nodes of planTree; -1 for none
  int32_t planLeaf = -1;
  int32_t planStep = -1;
  int16_t fruitlessSearches = 0;
  bool ownSymbolTile[5] = {};
  // The answer to the discard-card bonus question, left by the decision thread for the
  // turn machine to apply: PhaseChooseDiscardBonusCard, PhaseCardToDraw or PhaseNone.
  int32_t discardBonusAnswer = PhaseNone;

  // Levels 0 to 4 (others are clamped); the game set-up uses 4, 2 and 3. Above 1 the seat
  // decides on a thread of its own.
  DruvanMoorvaleAI(Match* match, int seatIndex, int level);
  ~DruvanMoorvaleAI() override;

  int getType() const override;
  void chooseCard(Match* match) override;
  Piece* chooseBonusPiece(Match* match, Bonus* bonus) override;
  Piece* choosePiece(Match* match, Card* cardInPlay) override;
  MoorvaleCell* chooseNode() override;
  void drawCard(Match* match) override;
  Card* chooseDiscardBonusCard() override;
  int* collectBonus(Match* match, Bonus* bonus) override;
  bool reservedFlag() const override;
  int takeDiscardBonusAnswer() override;
  void think(Match* match, int oldPhase, int newPhase) override;

  // The turn's analysis, in the order think runs it.
  void planWithSearch();
  void noteOwnSymbolTiles();
  void searchPlan();
  void checkEndgame();
  int32_t chooseLeaf() const;
  bool leadsByTwo() const;
  void addPlanPlay();
  void selectDecision();

  // Colour analysis, draw pile and discard-card bonus.
  void analyseColors();
  int chooseDrawPile();  // the discard pile's colour, or -1 for the draw pile
  bool isLeading() const;
  bool isUsefulToOpponent(const Card* card) const;
  bool wantsDiscardBonus();
  Card* fallbackDiscardCard() const;
  Card* discardBonusCard() const;
  float drawsLeftPerSeat() const;
  int drawsLeft() const;

  // Moves the plan on by the extra move of a reached clover; the piece to move, or null
  // when the plan has no further step.
  Piece* advancePlan();

 private:
  DrawPositionMemory drawPositions_;

  void clearPlan();
  void clearCandidates();
  Card* handCardFor(int colour, int value) const;
  Piece* fallbackPiece(int colour) const;
  bool continueWithBestExtraMove();
  bool isDead(const Card* card) const;
};

}  // namespace xq::druvan::AI_MV
