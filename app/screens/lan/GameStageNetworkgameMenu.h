#pragma once
// The LAN game menu: host a game, join one, or go back to the choice of game.

#include "app/screens/GameStageMenu.h"

class GameStageNetworkgameMenu : public GameStageMenu {
 public:
  GameStageNetworkgameMenu();

 protected:
  bool choose(int id) override;
};
