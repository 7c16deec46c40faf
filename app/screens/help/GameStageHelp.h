#pragma once
// The help menu: the rules of the classic, solitaire, campaign or Moorvale game, or the
// tutorial.

#include "app/screens/GameStageMenu.h"

class GameStageHelp : public GameStageMenu {
 public:
  GameStageHelp();

 protected:
  bool choose(int id) override;
};
