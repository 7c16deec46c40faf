#pragma once
// The campaign highscore table shown over the screen that led to it (the map, or the
// name entry with the row just entered highlighted); Continue returns to the map. Over
// the map it draws the map's picture itself: the map has let go of its own on leaving,
// and its panel and controls do not belong under the table.

#include <cstdint>

#include "platform/engine/HGE.h"
#include "presentation/gui/GameStage.h"
#include "presentation/profile/GameSettings.h"

class hgeGUI;
class hgeGUIStaticText;
class hgeSprite;

class GameStageCampagneHighscore : public GameStage {
 public:
  static constexpr int Rows = 5;
  static constexpr uint32_t HighlightColor = 0xFFFFFF00u;

  GameStageCampagneHighscore();
  ~GameStageCampagneHighscore() override;

  void enter() override;
  bool update(float seconds) override;
  void render() override;
  // Fills the table from the profile; newRow is highlighted (none outside 0 to 4).
  virtual void show(GameStage* under, int newRow);

  hgeGUI* gui = nullptr;
  GameStage* under = nullptr;
  int32_t highlightRow = -1;
  char rankTexts[Rows][16] = {};
  char nameTexts[Rows][ProfileNameSize] = {};
  char pointsTexts[Rows][256] = {};
  hgeGUIStaticText* rankCells[Rows] = {};
  hgeGUIStaticText* nameCells[Rows] = {};
  hgeGUIStaticText* pointsCells[Rows] = {};
  HTEXTURE overlayTexture = 0;
  hgeSprite* overlaySprite = nullptr;  // null when the picture failed
  HTEXTURE mapTexture = 0;
  hgeSprite* mapSprite = nullptr;  // the campaign map's picture; null when it failed

  static int lastActivatedId;
};
