#pragma once
// The end of a campaign whose total beats the fifth campaign highscore: the player types
// a name, the total goes into the campaign table, and the table follows with the new row
// highlighted.

#include <cstdint>

#include "platform/engine/HGE.h"
#include "presentation/gui/GameStage.h"

class hgeGUI;
class hgeGUIEditbox;
class hgeGUIText;
class hgeSprite;

class GameStageCampagneHighscoreName : public GameStage {
 public:
  GameStageCampagneHighscoreName();
  ~GameStageCampagneHighscoreName() override;

  void enter() override;
  bool update(float seconds) override;
  void render() override;
  // The campaign total to enter.
  virtual void setPoints(int points);

  hgeGUI* gui = nullptr;
  hgeGUIEditbox* nameBox = nullptr;
  hgeGUIText* textLabel = nullptr;
  hgeGUIText* nameLabel = nullptr;
  HTEXTURE overlayTexture = 0;
  hgeSprite* overlaySprite = nullptr;  // null when the picture failed
  HTEXTURE mapTexture = 0;
  hgeSprite* mapSprite = nullptr;
  int32_t points = 0;

  static int lastActivatedId;
};
