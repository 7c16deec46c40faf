#pragma once
// The match the program creates: the rules model plus a back pointer to the in-game
// screen that owns it and the listener that records changes for that screen.

#include "logic/rules/Match.h"
#include "presentation/DruvanMatchListener.h"

class GameStageGame;

class DruvanMatch : public xq::druvan::Match {
 public:
  GameStageGame* owner = nullptr;  // the in-game screen; not owned
  bool moorvaleMode = false;       // built with MatchMode 4
  // Owned; also installed as the match's own extra listener (Match::listener), which this
  // typed pointer hides so the screen and the board view reach the change marks directly.
  DruvanMatchListener* listener = nullptr;

  // Builds the match of the mode from the seed (way and field -1 outside the campaign)
  // and installs a new listener for the same owner.
  DruvanMatch(int mode, GameStageGame* owner, float seed, int campaignWay, int campaignField);
  // Deletes the listener first, then the match with its seated players.
  ~DruvanMatch() override;
};
