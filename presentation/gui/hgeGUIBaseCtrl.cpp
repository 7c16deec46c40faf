/*
 * Runs the delayed colour fade that derived controls draw with. Enter and Leave record a start and
 * a delta for each channel and set the timer to zero; Update then derives the current colours from
 * them, and drawing code reads these through channelColor. One timer drives all channels, so they
 * move together, and -1 in it means idle.
 */
#include "presentation/gui/hgeGUIBaseCtrl.h"

#include "presentation/layout/LayoutData.h"

namespace {

float component(uint32_t argb, int shift) { return static_cast<float>((argb >> shift) & 0xFF) / 255.0f; }

uint32_t byteOf(float value) {
  // Adding one half rounds to the nearest byte: 0.5 gives 128.0 and so 128. The clamps come before
  // the cast because converting a float outside the integer's range is undefined.
  float scaled = value * 255.0f + 0.5f;
  if (scaled <= 0) return 0;
  if (scaled >= 255) return 255;
  return static_cast<uint32_t>(scaled);
}

FadeColor add(const FadeColor& a, const FadeColor& b, float t) {
  return FadeColor{a.r + b.r * t, a.g + b.g * t, a.b + b.b * t, a.a + b.a * t};
}

}  // namespace

FadeColor fadeColorFromArgb(uint32_t argb) {
  return FadeColor{component(argb, 16), component(argb, 8), component(argb, 0), component(argb, 24)};
}

uint32_t argbFromFadeColor(const FadeColor& color) {
  return (byteOf(color.a) << 24) | (byteOf(color.r) << 16) | (byteOf(color.g) << 8) | byteOf(color.b);
}

hgeGUIBaseCtrl::hgeGUIBaseCtrl(int id_, float x, float y, float delay_) : delay(delay_), timer(-1.0f) {
  id = id_;
  isStatic = true;
  visible = true;
  enabled = true;
  interactive = true;
  rect.Set(x, y, x + 10, y + 10);
  const uint32_t targets[ChannelCount] = {theLayout.textColor, theLayout.whiteTextColor,
                                          theLayout.greyTextColor, 0xFFFFFFFF, 0xFFFFFFFF};
  for (int i = 0; i < ChannelCount; ++i) setChannelTarget(i, targets[i]);
}

void hgeGUIBaseCtrl::setChannelTarget(int channel, uint32_t argb) {
  if (channel < 0 || channel >= ChannelCount) return;
  channels[channel].target = argb;
  // A running fade keeps its old start and delta, so its next Update overwrites this colour; the
  // new target counts from the next startFade.
  channels[channel].current = fadeColorFromArgb(argb);
}

uint32_t hgeGUIBaseCtrl::channelColor(int channel) const {
  if (channel < 0 || channel >= ChannelCount) return 0;
  return argbFromFadeColor(channels[channel].current);
}

// Fade in: from the target with alpha 0 to the target; fade out the other way.
void hgeGUIBaseCtrl::startFade(bool in) {
  for (FadeChannel& c : channels) {
    FadeColor full = fadeColorFromArgb(c.target);
    FadeColor clear = full;
    clear.a = 0;
    c.start = in ? clear : full;
    const FadeColor& end = in ? full : clear;
    // Only alpha differs between the two ends, so the red, green and blue deltas are zero and the
    // hue holds throughout.
    c.delta = FadeColor{end.r - c.start.r, end.g - c.start.g, end.b - c.start.b, end.a - c.start.a};
    c.current = c.start;
  }
  timer = 0.0f;
}

void hgeGUIBaseCtrl::Enter() { startFade(true); }

void hgeGUIBaseCtrl::Leave() { startFade(false); }

bool hgeGUIBaseCtrl::IsDone() { return timer == -1.0f; }

// Until the delay has passed every channel shows its start colour; then it moves to
// the end colour over the shared fade time, and the fade is done.
void hgeGUIBaseCtrl::Update(float dt) {
  if (timer == -1.0f) return;
  timer += dt;
  float fadeTime = theLayout.fadeTime;
  // Testing the end first also keeps a fade time of 0 away from the division below. With delay 0.5
  // and fade time 0.25, a timer of 0.625 gives t = 0.5.
  if (timer >= delay + fadeTime) {
    for (FadeChannel& c : channels) c.current = add(c.start, c.delta, 1.0f);
    timer = -1.0f;
  } else if (timer < delay) {
    for (FadeChannel& c : channels) c.current = c.start;
  } else {
    float t = (timer - delay) / fadeTime;
    for (FadeChannel& c : channels) c.current = add(c.start, c.delta, t);
  }
}
