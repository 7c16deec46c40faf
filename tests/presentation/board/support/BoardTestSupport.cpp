/*
 * Connects a headless engine to the board's sound sink and game-speed override, so that a test
 * reads played paths from one list and picks the speed itself. List and speed are shared by the
 * whole program, which is why the constructor resets both.
 */
#include "support/BoardTestSupport.h"

#include <cstdio>

#include "presentation/board/BoardSound.h"
#include "presentation/profile/GameSettings.h"

namespace boardtest {

namespace {

float gSpeed = 1.0f;

bool speedHook(float* factor) {
  *factor = gSpeed;
  return true;
}

void catchSound(const std::string& path) { sounds().push_back(path); }

}  // namespace

BoardEngine::BoardEngine() : engine_(hgeCreate(HGE_VERSION)) {
  engine_->System_SetState(HGE_HEADLESS, true);
  setBoardSoundSink(&catchSound);
  setGameSpeedOverride(&speedHook);
  setGameSpeed(1.0f);
  sounds().clear();
}

BoardEngine::~BoardEngine() {
  // Both hooks are set through free functions and would outlast this object, so they are taken out
  // here.
  setGameSpeedOverride(nullptr);
  setBoardSoundSink(nullptr);
  engine_->Release();
}

std::vector<std::string>& sounds() {
  static std::vector<std::string> played;
  return played;
}

void setGameSpeed(float factor) { gSpeed = factor; }

void RecordingSprite::Render(float, float, float, float, bool translucent) {
  calls.push_back(translucent ? "render translucent" : "render");
}

void RecordingSprite::RenderGlow(float, float, float, float, uint32_t colour) {
  char text[32];
  // The colour is padded to eight digits: 0x00FFFFFF gives "glow 00FFFFFF".
  std::snprintf(text, sizeof text, "glow %08X", colour);
  calls.push_back(text);
}

void RecordingSprite::RenderOver(float, float, float, float) { calls.push_back("over"); }

}  // namespace boardtest
