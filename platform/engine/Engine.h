// The engine interface over SDL2: states, loop, clocks, input, textures,
// drawing, ini and log. Reached only through HGE (theEngine). What only test runs
// use sits beside it: the test settings, the input script, the pacing against another
// copy and the screenshot list.
#pragma once

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Backend.h"
#include "platform/engine/FrameInput.h"
#include "platform/engine/FramePacer.h"
#include "platform/engine/HGE.h"
#include "platform/engine/IniFile.h"
#include "platform/engine/QuadGrid.h"
#include "platform/engine/ScreenshotList.h"
#include "platform/engine/ScriptPlayer.h"
#include "platform/engine/TestSettings.h"

class Engine : public HGE {
 public:
  Engine();
  ~Engine() override;

  void AddRef() { ++refs_; }
  void Release() override;

  bool System_Initiate() override;
  void System_Shutdown() override;
  bool System_Start() override;
  const char* System_GetErrorMessage() override { return error_.c_str(); }
  void System_Log(const char* format, ...) override __attribute__((format(printf, 2, 3)));

  void System_SetState(hgeBoolState state, bool value) override;
  void System_SetState(hgeFuncState state, hgeCallback value) override;
  void System_SetState(hgeIntState state, int value) override;
  void System_SetState(hgeFloatState state, float value) override;
  void System_SetState(hgeStringState state, const char* value) override;
  bool System_GetState(hgeBoolState state) override;
  hgeCallback System_GetState(hgeFuncState state) override;
  int System_GetState(hgeIntState state) override;
  float System_GetState(hgeFloatState state) override;
  const char* System_GetState(hgeStringState state) override;

  void System_ErrorBox(const char* text) override;
  const std::vector<std::string>& System_GetErrorBoxes() override { return errorBoxes_; }

  void Ini_SetInt(const char* section, const char* name, int value) override;
  int Ini_GetInt(const char* section, const char* name, int def_val) override;
  void Ini_SetString(const char* section, const char* name, const char* value) override;
  const char* Ini_GetString(const char* section, const char* name, const char* def_val) override;
  void Ini_BeginBatch() override;
  void Ini_EndBatch() override;

  float Timer_GetTime() override { return time_; }
  float Timer_GetDelta() override { return delta_; }
  uint32_t Timer_GetTickCount() override;
  int Timer_GetFrame() override { return frame_; }

  void Input_GetMousePos(float* x, float* y) override;
  int Input_GetMouseWheel() override { return input_.wheel; }
  bool Input_IsMouseOver() override { return input_.mouseOver; }
  bool Input_KeyDown(int key) override;
  bool Input_KeyUp(int key) override;
  int Input_GetKey() override { return key_; }
  int Input_GetChar() override { return chr_; }

  bool Gfx_BeginScene(HTARGET target = 0) override;
  void Gfx_EndScene() override;
  void Gfx_Clear(uint32_t color) override;
  void Gfx_RenderQuad(const hgeQuad* quad) override;
  void Gfx_SetClipping(int x, int y, int w, int h) override;
  void Gfx_SetClipping() override;
  bool Gfx_SaveScreenshot(const char* path) override;
  bool Gfx_ReadFrame(std::vector<uint32_t>* argb, int* width, int* height) override;
  void Gfx_BeginCapture(std::vector<hgeCommand>* into) override { capture_ = into; }
  void Gfx_EndCapture() override { capture_ = nullptr; }
  void Gfx_Replay(const hgeCommand* commands, size_t count) override;
  bool Gfx_IsUnscaled() override;
  bool Gfx_DrawsPixels() override { return pixels_; }

  HTARGET Target_Create(int width, int height, bool zbuffer) override;
  void Target_Free(HTARGET target) override;
  HTEXTURE Target_GetTexture(HTARGET target) override;
  uint32_t Target_LostCount() override { return targetsLost_; }

  HTEXTURE Texture_Load(const char* filename, uint32_t size, bool mipmap) override;
  HTEXTURE Texture_FromPixels(const uint32_t* argb, int width, int height) override;
  void Texture_Free(HTEXTURE tex) override;
  int Texture_GetWidth(HTEXTURE tex, bool original) override;
  int Texture_GetHeight(HTEXTURE tex, bool original) override;

  std::string Resource_MakePath(const char* filename) override;

 private:
  // A texture of the pixels (the size checked by the caller).
  HTEXTURE addTexture(std::vector<uint32_t>&& argb, int width, int height);
  struct Texture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // kept until the first upload
    // A picture file, checked when the texture was made, whose pixels are read at the
    // first upload: most pictures a screen loads are drawn late or never.
    std::string file;
    SDL_Texture* sdl = nullptr;
    bool smooth = false;  // scale mode last set on sdl
    bool opaque = false;  // every pixel has alpha 255
    bool target = false;  // a render target's picture: freed with its target only
  };

  bool testMode() const { return test_.testMode(); }
  void beginFrameInput();
  void takeStopRequest();
  void handleEvent(const SDL_Event& ev);
  SDL_Texture* uploaded(Texture& t);
  bool renderAxisAligned(const hgeQuad& q, SDL_Texture* tex, bool opaque);
  void renderGrid(const hgeQuad& q, SDL_Texture* tex, QuadGrid grid, int textureSide);
  void destroyTextures();
  // Clears the frame now when its begin left the clear for later.
  void clearPending();
  // True when the quad is an opaque picture drawn over the whole output.
  bool coversOutput(const hgeQuad& q, bool opaqueTexture) const;
  double realSeconds() const;
  // Logs that the settings file could not be read, once the log and the file are both set.
  void reportUnreadableSettings();
  // Logs how a save of the settings file went: a failure, or the unreadable file set aside.
  void reportSettingsSave(bool written);

  int refs_ = 1;
  std::string error_;

  // States.
  bool windowed_ = true, zbuffer_ = false, textureFilter_ = false, useSound_ = false;
  bool dontSuspend_ = false, hideMouse_ = false, showSplash_ = false;
  hgeCallback frameFunc_ = nullptr, renderFunc_ = nullptr, focusLostFunc_ = nullptr, focusGainFunc_ = nullptr;
  int screenWidth_ = 1024, screenHeight_ = 768, screenBpp_ = 32, fps_ = HGEFPS_UNLIMITED;
  const char* icon_ = nullptr;  // resource id or path, never read as text
  std::string title_ = "Druvan", iniPath_, logPath_;

  // Test runs: their settings, the input script (whose wait-file holds a frame: it runs,
  // the frame count stands still), the screenshots and the pacing.
  TestSettings test_;
  ScriptPlayer script_;
  ScreenshotList shots_;
  FramePacer pacer_;
  bool held_ = false;   // this loop frame is held: no script input, no screenshot
  bool pixels_ = true;  // drawing puts pixels into this frame (DRUVAN_DRAW=shots: only its shots)

  std::unique_ptr<Backend> backend_;
  bool initiated_ = false;
  bool quit_ = false;
  bool stopNoted_ = false;  // a stop request from outside was logged and taken

  IniFile ini_;
  std::string iniValue_;
  FILE* log_ = nullptr;
  std::vector<std::string> errorBoxes_;

  // Clocks: one source for time, delta and tick count.
  std::chrono::steady_clock::time_point origin_;
  double lastFrameReal_ = 0;
  long long virtualMicros_ = 0;
  float time_ = 0, delta_ = 0;
  int frame_ = 0;

  // Input of the current frame.
  FrameInput input_;
  bool lastKeyTakesText_ = false;
  int key_ = 0, chr_ = 0;

  // Textures and drawing.
  std::map<HTEXTURE, Texture> textures_;
  HTEXTURE nextTexture_ = 1;
  bool inScene_ = false;
  bool clearPending_ = false;  // the frame's clear waits for its first drawing
  HTARGET drawTarget_ = 0;     // the target drawn into now, 0 the frame
  std::vector<hgeCommand>* capture_ = nullptr;
  std::map<HTARGET, HTEXTURE> targets_;
  HTARGET nextTarget_ = 1;
  uint32_t targetsLost_ = 0;  // render-target and device resets the renderer reported
};
