#pragma once
// The solitaire highscore tables: one table of five per difficulty and start level,
// chosen with two selectors.

#include <cstdint>

#include "app/screens/GameStageMenu.h"
#include "app/screens/highscores/HighscoreTable.h"

class hgeGUIMenuItem;

class GameStageHighscoresSolitaire : public GameStageMenu {
 public:
  GameStageHighscoresSolitaire();

  void enter() override;
  bool update(float seconds) override;
  const char* helpKeyOf(int id) const override;

  // Shows the start level's text on its selector.
  void setStartLevel(int32_t level);
  // Shows the five rows of the chosen table.
  void fillTable();

  int32_t difficulty = 0;
  int32_t startLevel = 0;
  hgeGUIMenuItem* difficultySelector = nullptr;
  hgeGUIMenuItem* startLevelSelector = nullptr;
  HighscoreTable table;

 protected:
  bool choose(int id) override;
};
