#pragma once
// The Normal computer player of the classic game. When its turn asks for a
// card it plans over its hand with the plan search (on its own decision
// thread), lays or discards the card of the best plan, hands out its extra
// steps and pieces as the plan wants them, and takes a discard pile's top card
// when that card serves the plan.

#include <cstdint>
#include <random>

#include "logic/ai/OddsTable.h"
#include "logic/ai/PlanSearch.h"
#include "logic/ai/PlanningContext.h"
#include "logic/rules/Player.h"
#include "logic/rules/Records.h"

namespace xq::druvan {

// The test hook that delays a computer player's decisions by a random 0 to
// maxMs milliseconds (0 turns it off). It has its own generator and never
// touches the match's.
class ThinkDelay {
 public:
  void set(int maxMs, std::uint32_t seed);
  // Sleeps the next delay; nothing while the hook is off.
  void wait();

 private:
  int maxMs_ = 0;
  std::minstd_rand random_;
};

// The direction for the open row of the record: the one whose continuation
// can still use more cards, descending when no ascending one is left.
int openRowDirection(const ColorLineRecord& record);

// The top card of the colour's discard pile when the seat may draw it and lay
// it on its row and it is not the card the plan lays; null otherwise.
Card* drawableDiscardTop(Match* m, Player& seat, int colour, const Card* planned);
// Whether the plan discards a card of the same colour and value as the card.
bool discardsLike(const PlanResult& plan, const Card* card);

// The match's colour slot, null outside the slots.
Color* colourSlot(Match* m, int colour);
// Whether a new piece of the seat may enter the colour: one of the match's
// colours on which the seat has no piece yet.
bool colourIsFree(const Player& seat, int colour);

// The piece a computer player's plan moves next; its colour is kept as the
// seat's pending colour for the colour question that may follow. Null (and
// no pending colour) when the plan names none.
template <class Seat>
Piece* plannedPiece(Seat& seat, Match* m) {
  seat.pendingColor = nullptr;
  int colour = -1;
  Piece* piece = seat.pickPiece(m, colour);
  if (piece != nullptr) seat.pendingColor = colourSlot(m, colour);
  return piece;
}

// The colour a new piece of a computer player should enter: the pending
// colour (used up by asking) or, with a plan, that of the piece it moves
// next, while that colour is free. Null leaves the choice to the base player.
template <class Seat>
Color* plannedColour(Seat& seat, Match* m) {
  if (seat.pendingColor != nullptr) {
    Color* colour = seat.pendingColor;
    seat.pendingColor = nullptr;
    return colourIsFree(seat, colour->index) ? colour : nullptr;
  }
  if (seat.plan.found) {
    int colour = -1;
    if (seat.pickPiece(m, colour) != nullptr && colourIsFree(seat, colour)) return colourSlot(m, colour);
  }
  return nullptr;
}

}  // namespace xq::druvan

namespace xq::druvan::AI_v7 {

// The Normal player's tuning: how sure a row's odds must be.
class Personality {
 public:
  virtual ~Personality() = default;
  // Three weights nothing asks for.
  virtual float spareWeight1() const { return 0.5f; }
  virtual float spareWeight2() const { return 0.5f; }
  virtual float spareWeight3() const { return 0.5f; }
  // 0.68 - 0.1 x (seats - 1) in single precision: 0.58, 0.48 and 0.38 for
  // two, three and four seats.
  virtual float confidenceThreshold(std::int32_t seats) const;
};

class DruvanPlayerImpl_AI_v7 : public Player {
 public:
  std::int32_t playerType = PlayerTypeNormal;
  TurnEstimate turnEstimate;
  Personality personality;
  OddsTable odds{OddsKeyForm::Normal};
  ScoreStanding standing;
  ColorInfo colorInfo;
  PlanSearch planSearch{odds};
  PlanSettings settings;  // those of the last analysis
  PlanResult plan;
  Color* pendingColor = nullptr;     // not owned
  std::int8_t extraSteps[6] = {};    // per colour: clover steps the plan still hands out
  std::int8_t missingSteps[6] = {};  // per colour: how far the plan still wants to move

  DruvanPlayerImpl_AI_v7(Match* match, int seatIndex);
  ~DruvanPlayerImpl_AI_v7() override;

  int getType() const override;
  // Lays or discards the plan's card while it is in the hand and the match
  // takes it; otherwise the base player's random card.
  void chooseCard(Match* match) override;
  Piece* chooseBonusPiece(Match* match, Bonus* bonus) override;
  Piece* choosePiece(Match* match, Card* cardInPlay) override;
  Color* chooseColorForPiece(Match* match, Piece* piece) override;
  // A discard pile's top card when the plan would keep it, else the draw pile.
  void drawCard(Match* match) override;
  // Binds the planning context at the seat's first phase change and plans
  // at every card decision. Runs on the decision thread.
  void think(Match* match, int oldPhase, int newPhase) override;

  // A test hook: every think first sleeps a random 0 to maxMs milliseconds
  // (0 turns it off). The delay has its own generator and never touches the
  // match's.
  void setThinkDelay(int maxMs, std::uint32_t seed);

  // The analysis at a card decision.
  void analyse(Match* match);
  // The piece the plan wants to move next, with its colour (-1 when none).
  Piece* pickPiece(Match* match, int& colour);

 private:
  bool tryDiscardPile(Match* match, int colour);
  bool trails() const { return standing.smallestLead < 0; }

  ThinkDelay thinkDelay_;
};

}  // namespace xq::druvan::AI_v7
