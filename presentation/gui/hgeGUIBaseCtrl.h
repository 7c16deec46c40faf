#pragma once
// The base of the program's controls: an entry delay and a fade of five colour
// channels, from transparent on enter and to transparent on leave.

#include <cstdint>

#include "platform/engine/hgeGUI.h"

// A colour of four components in 0.0 to 1.0.
struct FadeColor {
  float r = 0, g = 0, b = 0, a = 0;
};

// One faded colour: where the fade starts, how far it goes, where it stands now,
// and the colour the control shows when fully in.
struct FadeChannel {
  FadeColor start;
  FadeColor delta;
  FadeColor current;
  uint32_t target = 0xFFFFFFFF;  // ARGB
};

class hgeGUIBaseCtrl : public hgeGUIObject {
 public:
  static constexpr int ChannelCount = 5;

  hgeGUIBaseCtrl(int id, float x, float y, float delay);

  // Advances a running fade by dt seconds (see fade()).
  void Update(float dt) override;
  // Starts the fade in from the targets with alpha 0.
  void Enter() override;
  // Starts the fade out from the full targets (also when a fade in still runs).
  void Leave() override;
  // True while no fade runs.
  bool IsDone() override;
  void Render() override {}

  // Sets a channel's target and its current colour (used before the first fade).
  void setChannelTarget(int channel, uint32_t argb);
  // The channel's current colour as ARGB.
  uint32_t channelColor(int channel) const;

  float delay;  // seconds before a fade starts
  float timer;  // seconds since the fade began; -1 when idle
  FadeChannel channels[ChannelCount];

 private:
  void startFade(bool in);
};

// The components of an ARGB colour and back (rounded, clamped to 0..255).
FadeColor fadeColorFromArgb(uint32_t argb);
uint32_t argbFromFadeColor(const FadeColor& color);
