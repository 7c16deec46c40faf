#pragma once
// The set-up of a single solitaire game: the player's name, the difficulty and the start
// level (only the levels unlocked for that difficulty), then Play seats one human player
// in the in-game screen.

#include <cstdint>

#include "app/screens/GameStageMenu.h"

class hgeGUIEditbox;
class hgeGUIMenuItem;

// The highest start level unlocked for the difficulty, 0 for a difficulty outside 0..2
// or a stored level outside 0..3, so that neither is ever used as a table index.
int32_t unlockedSolitaireLevel(const int32_t (&unlocked)[3], int32_t difficulty);
// The start level after a click on the start-level item: one up while it stays within
// the unlocked levels, else back to the first.
int32_t nextSolitaireStartLevel(int32_t startLevel, int32_t unlockedLevel);
// The difficulty after a click: Normal, Hard, VeryHard and back; another value stays.
int32_t nextSolitaireDifficulty(int32_t difficulty);

class GameStageSolitairePCMenu : public GameStageMenu {
 public:
  GameStageSolitairePCMenu();

  bool update(float seconds) override;
  const char* helpKeyOf(int id) const override;

  // Shows the start level 0..3 as "1" to "4" on its item.
  void setStartLevel(int32_t level);
  // Stores the difficulty in the profile, shows it, and falls back to the first start
  // level when the chosen one is not unlocked for it.
  void setDifficulty(int32_t difficulty);

  int32_t startLevel = 0;
  hgeGUIMenuItem* difficultyItem = nullptr;
  hgeGUIMenuItem* startLevelItem = nullptr;
  hgeGUIEditbox* nameBox = nullptr;

 protected:
  bool choose(int id) override;
  bool onControl(int id) override;

 private:
  // The unlocked level of the profile's difficulty.
  int32_t unlockedLevel() const;
  void startGame();
};
