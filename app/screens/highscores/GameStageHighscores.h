#pragma once
// The chooser of the result screens: the classic and Moorvale achievements, the
// solitaire tables and the campaign table.

#include "app/screens/GameStageMenu.h"

class GameStageHighscores : public GameStageMenu {
 public:
  GameStageHighscores();
};
