#pragma once
// The campaign highscore table: the five best campaign totals.

#include "app/screens/GameStageMenu.h"
#include "app/screens/highscores/HighscoreTable.h"

class GameStageHighscoresCampagne : public GameStageMenu {
 public:
  GameStageHighscoresCampagne();

  // Fills the table anew, so that a campaign just finished shows.
  void enter() override;
  const char* helpKeyOf(int id) const override;

  void fillTable();

  HighscoreTable table;

 protected:
  bool choose(int id) override;
};
