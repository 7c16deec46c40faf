#pragma once
// The first two screens of a run: two logos, each faded in and out, then the title
// picture with the menu music until a key or ten seconds lead to the main menu.

#include <cstdint>

#include "presentation/gui/GameStage.h"

// Four tint channels in 0..1.
struct LogoTint {
  float r = 0, g = 0, b = 0, a = 0;
};

class GameStageLogoVideos : public GameStage {
 public:
  static constexpr float FadeSeconds = 0.3f;
  static constexpr float ShowSeconds = 3.0f;

  GameStageLogoVideos();

  void enter() override;
  bool update(float seconds) override;
  void render() override;

  int32_t logoIndex = 0;    // logo phases ended since enter
  float displayTimer = 0;   // seconds since the current logo phase began
  float fadeTimer = -1.0f;  // seconds of the running fade; -1 when none runs
  bool fadingOut = false;   // the running fade is a fade-out to act on at its end
  LogoTint fadeStart;
  LogoTint fadeDelta;
  LogoTint fadeColor;  // tint of the picture as drawn
  uint32_t fadeTarget = 0xFFFFFFFF;

 private:
  // Starts a fade between two ARGB tints; a fade already running keeps its clock.
  void startFade(uint32_t from, uint32_t to);
  void fadeIn();
  // Advances the running fade; true when it ended in this step.
  bool advanceFade(float seconds);
};

class GameStageTitle : public GameStage {
 public:
  static constexpr uint32_t WaitMs = 10000;

  GameStageTitle();

  void enter() override;
  bool update(float seconds) override;

 private:
  bool tickTaken_ = false;
  uint32_t firstTick_ = 0;  // the tick count of the first update of the run
};

// The ARGB value of a tint: each channel times 255, truncated.
uint32_t argbFromTint(const LogoTint& tint);
LogoTint tintFromArgb(uint32_t argb);
