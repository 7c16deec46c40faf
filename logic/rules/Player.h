#pragma once
// The base of every seat: its hand, rows, pieces, counters and scores, and the
// decision operations through which the turn machine asks it.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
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
  // The seat's decision thread: started at its first request and kept, idle, between
  // decisions, so that a turn does not pay for starting a thread (about a tenth of a
  // millisecond of the frame). Owned by the main thread; stopped by the destructor.
  std::thread decisionThread;

  Player(Match* match, int seatIndex, bool threaded);
  ~Player() override;
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // Stores the phase and lets the seat think about it; no listener is told.
  void setPhase(Match* match, int newPhase);

  // Waits until a running decision has finished. Subclasses whose think reads their own
  // fields call this first thing in their destructor.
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
  // pieceOnColor of every colour below ClassicColors, found in one pass over the pieces.
  void piecesOnColors(const Piece* (&out)[ClassicColors]) const;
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

  // Hands the request to the seat's decision thread, starting that thread (and storing
  // its handle in decisionThread) at the first request. Throws what std::thread throws
  // when no thread can be started; the request is then not taken.
  virtual void startDecisionThread(DecisionRequest* request);

 private:
  // The decision thread's loop: waits for a request, thinks, frees the request and
  // clears decisionBusy; ends when the seat is destroyed.
  static void decisionThreadMain(Player* self);
  std::mutex decisionMutex_;
  std::condition_variable requestReady_;      // a request was handed over, or the thread is to end
  std::condition_variable decisionDone_;      // decisionBusy was cleared
  DecisionRequest* handedRequest_ = nullptr;  // under decisionMutex_
  bool endDecisionThread_ = false;            // under decisionMutex_
  int chosenPathIndex_ = -1;                  // the answer choosePathToMove hands out by pointer
};

}  // namespace xq::druvan
