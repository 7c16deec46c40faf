#pragma once
// The three plain menus through which the player reaches a game: the main menu, the
// chooser between a local and a LAN game, and the chooser of the kind of local game.
// GameStageLogoVideos.h holds the screens that lead to them.

#include "app/screens/GameStageLogoVideos.h"
#include "app/screens/GameStageMenu.h"

class GameStageMainMenu : public GameStageMenu {
 public:
  GameStageMainMenu();

 protected:
  bool choose(int id) override;
};

class GameStageDruvanMenu : public GameStageMenu {
 public:
  GameStageDruvanMenu();
};

class GameStagePlayMenu : public GameStageMenu {
 public:
  GameStagePlayMenu();

 protected:
  bool choose(int id) override;
};
