#pragma once
// The Normal computer player of the classic game. When its turn asks for a
// card it plans over its hand with the plan search (on its own decision
// thread), lays or discards the card of the best plan, hands out its extra
// steps and pieces as the plan wants them, and takes a discard pile's top card
// when that card serves the plan.

#include <cstdint>

#include "logic/ai/OddsTable.h"
#include "logic/ai/PlanSearch.h"
#include "logic/ai/PlanningContext.h"
#include "logic/ai/SeatHelpers.h"
#include "logic/rules/Player.h"
#include "logic/rules/Records.h"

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
