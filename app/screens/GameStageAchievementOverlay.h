#pragma once
// The announcement of a new achievement record over the in-game screen at the end of a
// game: who set it, which record and its value. The game-over sequence fills it with
// show() and opens it as an overlay; Continue closes it back into the game.

#include <cstddef>
#include <cstdint>

#include "platform/engine/HGE.h"
#include "presentation/gui/GameStage.h"

class hgeGUI;
class hgeGUIMenuItem;
class hgeGUIStaticText;
class hgeSprite;

// The value format key of an achievement (points, cards or wish stones); null for an id
// outside 0 to 10.
const char* achievementValueKey(int32_t achievementId);
// The record's value as its format key shows it, into out (size bytes); empty when the
// id or the key's text does not fit.
void formatAchievementValue(char* out, std::size_t size, int32_t achievementId, int32_t value);

class GameStageAchievementOverlay : public GameStage {
 public:
  static constexpr int TextSize = 256;

  GameStageAchievementOverlay();
  ~GameStageAchievementOverlay() override;

  void enter() override;
  bool update(float seconds) override;
  void render() override;
  // Fills the overlay: the screen drawn below it, the record holder, the value and the id.
  virtual void show(GameStage* under, const char* playerName, int value, int achievementId);

  hgeGUI* gui = nullptr;
  GameStage* under = nullptr;
  char titleText[TextSize] = {};
  char valueText[TextSize] = {};
  hgeGUIStaticText* titleControl = nullptr;  // owned by gui
  hgeGUIStaticText* nameControl = nullptr;
  hgeGUIStaticText* valueControl = nullptr;
  HTEXTURE pictureTexture = 0;
  hgeSprite* pictureSprite = nullptr;  // null when the picture failed
  int chosenId = 0;
};
