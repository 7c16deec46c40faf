#pragma once
// The solitaire highscore table shown over the in-game screen after a single solitaire
// game placed in it, with the new row highlighted. The game-over sequence fills it with
// setup() and opens it as an overlay; Continue closes it back into the game.

#include <cstdint>

#include "platform/engine/HGE.h"
#include "presentation/gui/GameStage.h"
#include "presentation/profile/GameSettings.h"

class hgeGUI;
class hgeGUIStaticText;
class hgeSprite;

class GameStageSolitaireHighscoreOverlay : public GameStage {
 public:
  static constexpr int Rows = 5;
  static constexpr uint32_t HighlightColor = 0xFFFFFF00u;

  GameStageSolitaireHighscoreOverlay();
  ~GameStageSolitaireHighscoreOverlay() override;

  void enter() override;
  bool update(float seconds) override;
  void render() override;
  // Fills the table of (difficulty, startLevel) from the profile and highlights row
  // newRank (none for a value outside 0 to 4).
  virtual void setup(GameStage* under, int difficulty, int startLevel, int newRank);

  hgeGUI* gui = nullptr;
  GameStage* under = nullptr;
  int32_t difficulty = 0;
  int32_t startLevel = 0;
  int32_t newRank = -1;
  char rankTexts[Rows][16] = {};
  char nameTexts[Rows][ProfileNameSize] = {};
  char pointsTexts[Rows][256] = {};
  hgeGUIStaticText* cells[3 * Rows] = {};  // rank cells, name cells, points cells; owned by gui
  HTEXTURE pictureTexture = 0;
  hgeSprite* pictureSprite = nullptr;  // null when the picture failed
  int chosenId = 0;
};
