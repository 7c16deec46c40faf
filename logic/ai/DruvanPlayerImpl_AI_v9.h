#pragma once
// The Hard computer player of the classic game. Like the Normal player it
// plans each card play over its hand (on its own decision thread) and follows
// the plan with its later decisions, but it sets its horizon from how much of
// the game is left, searches again with a longer horizon or lower confidence
// while the plan does not promise to put it ahead, keeps its standing current
// through its own moves, guards the last end-zone slot, and lets its
// personality judge the candidates of every search.

#include <cstdint>
#include <functional>
#include <random>

#include "logic/ai/DruvanPlayerImpl_AI_v7.h"
#include "logic/ai/HardPersonality.h"
#include "logic/ai/HardPlanSearch.h"
#include "logic/ai/OddsTable.h"
#include "logic/ai/PlanningContext.h"
#include "logic/ai/SeatHelpers.h"
#include "logic/rules/Player.h"

namespace xq::druvan::AI_v9 {

// What one card decision's searches are planned from.
struct TurnPlanInputs {
  int turnsLeftNow = 0;      // T
  int turnsLeftAtStart = 0;  // S0
  int roundsUntilFull = 0;   // R
  int seats = 2;
  int smallestLead = 0;
  float baseThreshold = 0.5f;
};

// The plan's horizon: max(1, trunc(R + (T - R) x (1 - (S0 - T) / S0) x 0.75))
// in single precision; a start count of 0 counts as 1.
int hardHorizon(int turnsLeftNow, int turnsLeftAtStart, int roundsUntilFull);
// The settings of the first search of a decision.
HardPlanSettings firstSearchSettings(const TurnPlanInputs& inputs);
// The searches of one card decision: late in the game a held-cards search
// that must fill the end zone, then the first search, and while its plan does
// not reach the target (with a short horizon) retries that alternately
// lengthen the horizon and lower the thresholds, ending with the first
// search's settings once neither can change. Returns the plan kept.
HardPlanResult planTurn(const TurnPlanInputs& inputs,
                        const std::function<HardPlanResult(const HardPlanSettings&)>& search);

class DruvanPlayerImpl_AI_v9 : public Player {
 public:
  std::int32_t playerType = PlayerTypeHard;
  HardTurnEstimate turnEstimate;
  Personality personality;
  OddsTable odds{OddsKeyForm::Hard};
  ScoreStanding standing;
  HardColorInfo colorInfo;
  HardPlanSearch planSearch{odds, personality};
  HardPlanResult plan;
  Color* pendingColor = nullptr;     // not owned
  std::int8_t extraSteps[5] = {};    // per colour: clover steps the plan still hands out
  std::int8_t missingSteps[5] = {};  // per colour: how far the plan still wants to move

  DruvanPlayerImpl_AI_v9(Match* match, int seatIndex);
  ~DruvanPlayerImpl_AI_v9() override;

  // Progress of this seat's own moves during its turn.
  void onPieceChosen(Match* match, Player* player, Card* cardInPlay, Piece* piece) override;
  void onBonusPieceChosen(Match* match, Player* player, Bonus* bonus, Piece* piece) override;
  void onColorChosen(Match* match, Player* player, Piece* piece, int colour) override;

  int getType() const override;
  // Lays or discards the plan's card while it is in the hand and the match
  // takes it; otherwise the base player's random card, and failing that a
  // discard, so that the seat always lays something.
  void chooseCard(Match* match) override;
  Piece* chooseBonusPiece(Match* match, Bonus* bonus) override;
  Piece* choosePiece(Match* match, Card* cardInPlay) override;
  Color* chooseColorForPiece(Match* match, Piece* piece) override;
  // A discard pile's top card when the plan would keep it, else the draw pile.
  void drawCard(Match* match) override;
  // Binds the planning context at the seat's first phase change and plans
  // at every card decision. Runs on the decision thread.
  void think(Match* match, int oldPhase, int newPhase) override;

  // A test hook: every think sleeps a random 0 to maxMs milliseconds before
  // it answers (0 turns it off). The delay has its own generator and never
  // touches the match's.
  void setThinkDelay(int maxMs, std::uint32_t seed);
  // The wall-clock time of the last card analysis and of the last draw
  // decision, in microseconds.
  std::int64_t lastThinkMicros = 0;
  std::int64_t lastDrawMicros = 0;

  // The analysis at a card decision.
  void analyse(Match* match);
  // The piece the plan wants to move next, with its colour (-1 when none).
  Piece* pickPiece(Match* match, int& colour);

 private:
  bool tryDiscardPile(Match* match, int colour);
  bool trails() const { return standing.smallestLead < 0; }
  // Counts one step of the piece on the colour into the plan and the standing.
  void trackStep(const Piece* piece, int colour);

  ThinkDelay thinkDelay_;
};

}  // namespace xq::druvan::AI_v9
