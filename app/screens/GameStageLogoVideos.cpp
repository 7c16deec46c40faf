/*
 * Shows two pictures in turn by tinting the background sprite, then a title screen that waits on a
 * clock. In the logo screen update starts and steps the fades, and render only draws the fadeColor
 * they leave behind. The change of picture or screen waits for the end of a fade-out, with
 * fadingOut carrying that intention across the frames between.
 */
#include "app/screens/GameStageLogoVideos.h"

#include "app/GameStageManager.h"
#include "app/screens/AnyKey.h"
#include "audio/AudioFileNames.h"
#include "audio/vox.h"
#include "platform/engine/hgeSprite.h"
#include "presentation/layout/LayoutData.h"

namespace {

const char kFirstLogo[] = "data/UI/lgq.dds";
const char kSecondLogo[] = "data/UI/lgz.dds";
const char kTitlePicture[] = "data/UI/title.dds";
// White at alpha 0: the colour channels equal those of the default fadeTarget, so such a fade
// moves alpha alone.
const uint32_t kInvisible = 0x00FFFFFF;

}  // namespace

LogoTint tintFromArgb(uint32_t argb) {
  LogoTint tint;
  tint.a = static_cast<float>((argb >> 24) & 0xFF) / 255.0f;
  tint.r = static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
  tint.g = static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
  tint.b = static_cast<float>(argb & 0xFF) / 255.0f;
  return tint;
}

uint32_t argbFromTint(const LogoTint& tint) {
  auto byte = [](float v) { return static_cast<uint32_t>(v * 255.0f) & 0xFF; };
  return (byte(tint.a) << 24) | (byte(tint.r) << 16) | (byte(tint.g) << 8) | byte(tint.b);
}

GameStageLogoVideos::GameStageLogoVideos() { setBackground(kFirstLogo); }

void GameStageLogoVideos::startFade(uint32_t from, uint32_t to) {
  fadeStart = tintFromArgb(from);
  LogoTint end = tintFromArgb(to);
  fadeDelta = {end.r - fadeStart.r, end.g - fadeStart.g, end.b - fadeStart.b, end.a - fadeStart.a};
  // A key 0.1 s into a fade-in leaves the fade-out only 0.2 s, since the running clock goes on.
  if (fadeTimer == -1.0f) fadeTimer = 0.0f;
}

void GameStageLogoVideos::fadeIn() {
  startFade(kInvisible, fadeTarget);
  fadeColor = tintFromArgb(kInvisible);
  // startFade would leave a running clock alone, so a fade-in has to set it back itself.
  fadeTimer = 0.0f;
}

bool GameStageLogoVideos::advanceFade(float seconds) {
  fadeTimer += seconds;
  if (fadeTimer < FadeSeconds) {
    // At 0.15 s k is 0.5, so a fade-in stands at alpha 0.5, which argbFromTint turns into byte
    // 127.
    float k = fadeTimer / FadeSeconds;
    fadeColor = {fadeStart.r + fadeDelta.r * k, fadeStart.g + fadeDelta.g * k, fadeStart.b + fadeDelta.b * k,
                 fadeStart.a + fadeDelta.a * k};
    return false;
  }
  // The end values are set without k, so a long frame cannot overshoot them.
  fadeColor = {fadeStart.r + fadeDelta.r, fadeStart.g + fadeDelta.g, fadeStart.b + fadeDelta.b,
               fadeStart.a + fadeDelta.a};
  fadeTimer = -1.0f;
  return true;
}

void GameStageLogoVideos::enter() {
  GameStage::enter();
  displayTimer = 0;
  logoIndex = 0;
  fadeIn();
}

bool GameStageLogoVideos::update(float seconds) {
  displayTimer += seconds;
  // The second logo's time counts from the start of the first one's fade-out, so at least 0.3 s of
  // its 3 s pass before it appears.
  if (anyKeyOrClick() || displayTimer > ShowSeconds) {
    displayTimer = 0;
    startFade(fadeTarget, kInvisible);
    ++logoIndex;
    fadingOut = true;
    return false;
  }
  if (fadeTimer == -1.0f) return false;
  // The end of a fade-in is reported too; fadingOut keeps it from switching the picture.
  if (!advanceFade(seconds) || !fadingOut) return false;
  if (logoIndex == 1) {
    setBackground(kSecondLogo);
    fadeIn();
  } else if (theStageManager != nullptr) {
    theStageManager->changeStage(Stage::Title);
  }
  fadingOut = false;
  return false;
}

void GameStageLogoVideos::render() {
  theEngine->Gfx_Clear(0x00000000);
  if (backgroundSprite == nullptr) return;
  backgroundSprite->SetColor(argbFromTint(fadeColor));
  backgroundSprite->Render(theLayout.screenOrigin.x, theLayout.screenOrigin.y);
}

GameStageTitle::GameStageTitle() { setBackground(kTitlePicture); }

void GameStageTitle::enter() {
  GameStage::enter();
  vox::util::singleton<vox::musicmanager>::instance().play(MUSIC_TRACK_01, 1);
}

bool GameStageTitle::update(float seconds) {
  (void)seconds;
  uint32_t now = theEngine->Timer_GetTickCount();
  if (!tickTaken_) {
    tickTaken_ = true;
    firstTick_ = now;
  }
  // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it
  // gives 32 ms.
  if ((now - firstTick_ >= WaitMs || anyKeyOrClick()) && theStageManager != nullptr)
    theStageManager->changeStage(Stage::MainMenu);
  return false;
}
