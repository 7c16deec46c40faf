#pragma once
// The base of every seat: its hand, rows, pieces, counters and scores, and the
// decision operations through which the turn machine asks it.

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "logic/rules/CardStack.h"
#include "logic/rules/MatchListener.h"
#include "logic/rules/Types.h"

namespace xq::druvan {

constexpr int MaxColors = 6;

// The block handed to a decision thread.
struct DecisionRequest {
  Player* player = nullptr;
  Match* match = nullptr;
  int32_t oldPhase = 0;
  int32_t newPhase = 0;
};

class Player : public MatchListener {
 public:
  bool joined = false;
  bool threaded = false;
  int32_t index = 0;
  int32_t turns = 0;
  int32_t rank = 0;
  Match* match = nullptr;
  MoorvaleCell* chosenCell = nullptr;
  int32_t chosenPiece = -1;
  Card* chosenCard = nullptr;
  bool extraMove = false;
  bool discardBonusUsed = false;
  int32_t chosenCardColor = -1;
  bool analysed = false;
  bool handChanged = true;
  int32_t phase = PhaseNone;
  Piece* pieces[MaxPieceSlots] = {};
  CardStack hand;
  CardStack rows[MaxColors];
  int32_t counters[BonusKindCount] = {};
  int32_t extraPoints = 0;
  int32_t runPoints[MaxColors] = {};
  int32_t equalValuePoints[MaxColors] = {};
  int32_t wishStoneSetPoints = 0;
  int32_t skullPoints = 0;
  int32_t missingCards = 0;
  int32_t druidPoints = 0;
  bool noticeShown[MaxColors] = {};
  std::atomic<bool> decisionBusy{false};
  std::thread decisionThread;  // owned by the main thread; joined before the next request

  Player(Match* match, int seatIndex, bool threaded);
  ~Player() override;
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // Stores the phase and lets the seat think about it; no listener is told.
  void setPhase(Match* match, int newPhase);

  // Waits for a running decision thread to finish. Subclasses whose think reads their
  // own fields call this first thing in their destructor.
  void waitForDecision();

  // Decision operations (the base answers simply, mostly with the match's generator).
  virtual int getIndex() const;
  virtual int takeChosenPathColor();
  virtual bool hasChosenPathColor() const;
  virtual int getType() const;
  virtual void requestDecision(Match* match, int oldPhase, int newPhase);
  virtual void chooseCard(Match* match);
  virtual Piece* chooseBonusPiece(Match* match, Bonus* bonus);
  virtual Piece* choosePiece(Match* match, Card* cardInPlay);
  virtual Color* chooseColorForPiece(Match* match, Piece* piece);
  virtual MoorvaleCell* chooseNode();
  virtual int* choosePathToMove(Match* match, Card* card);
  virtual void drawCard(Match* match);
  virtual Card* chooseDiscardBonusCard();
  virtual int* collectBonus(Match* match, Bonus* bonus);
  virtual bool isDecisionPending() const;
  virtual bool isBlocked() const;
  virtual bool reservedFlag() const;
  virtual void think(Match* match, int oldPhase, int newPhase);
  // The answer to the discard-card bonus question that a seat deciding on its own thread
  // left for the turn machine, which applies it on the thread that steps the match:
  // PhaseChooseDiscardBonusCard, PhaseCardToDraw, or PhaseNone for none (the game screen
  // answers for a human seat). Taking the answer clears it.
  virtual int takeDiscardBonusAnswer();

  // Piece queries.
  int pieceCount() const;
  int pieceIndex(const Piece* piece) const;
  Piece* pieceOnColor(int colour) const;
  Piece* pieceForColorInMatch(Match* match, int colour) const;
  Piece* campaignPieceForColor(Match* match, int colour, bool* ambiguous) const;
  void movablePiecesVariant(std::vector<Piece*>& out, int colour) const;   // Moorvale
  void reachableCells(std::vector<MoorvaleCell*>& out, int colour) const;  // Moorvale
  int countUnplacedByWeight(int* single, int* twice) const;
  int countUnplacedByKind(int* normal, int* twice, int* symbol) const;
  int countAtEndByKind(int* normal, int* twice, int* symbol) const;
  Piece* findUnplacedPiece(bool single, bool twice) const;
  Piece* findUnplacedPieceOfKinds(bool normal, bool twice, bool symbol) const;
  Piece* findMovablePiece(bool single, bool twice) const;
  Piece* firstPieceNotAtEnd() const;
  Piece* firstPlacedPieceNotAtEnd() const;
  int countFreeColors() const;
  Color* firstFreeColor() const;
  bool hasUnfinishedPiece() const;

  // Scores.
  int pieceScore() const;
  int bonusScore(bool campaignTable) const;
  int campaignScore() const;
  int colorSymbolBonus(int colour) const;

 protected:
  // Whether the hand card has to go to the discard pile instead of its row: the campaign
  // level refuses it, no piece of the grid variant can move on its colour, or its row
  // cannot take it (broken, or the card runs against the row's direction).
  bool mustDiscardCard(Match* match, Card* card) const;

  // Starts the worker that runs the request and stores its handle in decisionThread.
  // Throws what std::thread throws when no thread can be started.
  virtual void startDecisionThread(DecisionRequest* request);

 private:
  static void decisionThreadMain(DecisionRequest* request);
  int chosenPathIndex_ = -1;  // the answer choosePathToMove hands out by pointer
};

}  // namespace xq::druvan
