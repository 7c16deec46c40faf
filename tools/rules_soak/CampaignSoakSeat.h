#pragma once
// A campaign seat for soak runs and tests that behaves like a human at the screen: it
// waits (is blocked) in every phase that needs an answer until the driver calls answer(),
// then gives a random legal answer from its own generator.

#include <cstdint>

#include "logic/rules/MatchRandom.h"
#include "logic/rules/Player.h"

namespace xq::druvan::soak {

class CampaignSoakSeat : public Player {
 public:
  CampaignSoakSeat(Match* m, int seat, float seed);
  ~CampaignSoakSeat() override { waitForDecision(); }

  // True while the seat waits for the driver.
  bool waiting() const { return waiting_; }
  // Works out the answer to the current phase and stops waiting. In phase 0 with nothing
  // left to lay the seat keeps waiting, as a human facing the end of the field.
  void answer(Match& m);

  int getType() const override { return PlayerTypeHuman; }
  void requestDecision(Match* m, int oldPhase, int newPhase) override;
  bool isBlocked() const override { return waiting_; }
  void chooseCard(Match* m) override;
  Piece* choosePiece(Match* m, Card* cardInPlay) override;
  Color* chooseColorForPiece(Match* m, Piece* piece) override;
  int* choosePathToMove(Match* m, Card* card) override;
  bool hasChosenPathColor() const override { return pathColour_ >= 0; }
  int takeChosenPathColor() override;
  Piece* chooseBonusPiece(Match* m, Bonus* bonus) override;

 private:
  int pick(int n);
  // A piece that can still make a move: on the board and not at its end, or off the
  // board while some path has room for it.
  bool canMove(const Piece* piece) const;

  MatchRandom own_;
  bool waiting_ = false;
  int playIndex_ = -1;
  bool discard_ = false;
  Piece* piece_ = nullptr;
  Color* colour_ = nullptr;
  int pathSlot_ = -1;
  int pathColour_ = -1;
};

// The game screen's part in a campaign field: uses a repeat joker or a points joker when
// the seat has no card left, as a player would. Returns true when it acted.
bool useCampaignJoker(Match& m);

}  // namespace xq::druvan::soak
