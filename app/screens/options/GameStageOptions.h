#pragma once
// The options screen: full-screen display, sound effects and music (each on or off with
// a volume) and the game speed, heard at once while the screen is shown and kept only on
// Accept; it also resets the campaign after a question.

#include <cstdint>

#include "app/screens/GameStageMenu.h"

class hgeGUIMenuItem;

// The next volume of a volume item's click: 0, 10, ..., 100 and back to 0; a value
// between the steps goes up to the next one (95 gives 100).
int32_t nextOptionsVolume(int32_t volume);
// The next game speed of a click: 0 to 3 and back to 0; a stored value outside 0..3
// becomes 0.
int32_t nextOptionsGameSpeed(int32_t speed);

class GameStageOptions : public GameStageMenu {
 public:
  GameStageOptions();

  // Takes the stored values over, then lets the controls fade in.
  void enter() override;
  bool update(float seconds) override;
  const char* helpKeyOf(int id) const override;
  // The answer to the campaign-reset question.
  void notify(int tag, int button, const char* text) override;

  // Each stores the edited value and shows it on its item.
  void setFullscreen(bool on);
  void setSfxOn(bool on);
  void setMusicOn(bool on);
  void setSfxVolume(int32_t volume);
  void setMusicVolume(int32_t volume);
  void setGameSpeed(int32_t speed);

  // The edited values from the profile.
  void loadValues();
  // The edited values into the profile and the ini file; a changed Fullscreen switches
  // the window mode at once.
  void applyValues();

  // The value items, owned by the container.
  enum ValueItem { Fullscreen, SfxOn, MusicOn, SfxVolume, MusicVolume, Gamespeed, ResetCampaign, ItemCount };

  hgeGUIMenuItem* items[ItemCount] = {};
  bool fullscreen = false;
  bool sfxOn = false;
  bool musicOn = false;
  int32_t sfxVolume = 0;
  int32_t musicVolume = 0;
  int32_t gameSpeed = 0;

 protected:
  bool choose(int id) override;

 private:
  void toggleSfx();
  void toggleMusic();
  void stepSfxVolume();
  void stepMusicVolume();
  void applySfxVolume();
  void applyMusicVolume();

  // The numbers the volume items show; the items point at them.
  char sfxVolumeText_[256] = {};
  char musicVolumeText_[256] = {};
};
