// Runs the headless engine for a number of frames with a script, calling a
// per-frame check: the tests' harness for the loop, input and drawing.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "platform/engine/HGE.h"

struct EngineRun {
  std::function<bool()> onFrame;   // true ends the loop
  std::function<void()> onRender;  // inside the scene
  static EngineRun*& current() {
    static EngineRun* run = nullptr;
    return run;
  }
  static bool frameFunc() { return current()->onFrame ? current()->onFrame() : false; }
  static bool renderFunc() {
    theEngine->Gfx_BeginScene();
    if (current()->onRender) current()->onRender();
    theEngine->Gfx_EndScene();
    return false;
  }
};

// A headless engine in test mode (dt 1/50 s) whose script is the given text.
inline HGE* startHeadless(const std::string& script, int frames, const char* shots = "") {
  std::string path = "script_" + std::to_string(::getpid()) + ".txt";
  std::ofstream(path) << script;
  HGE* e = hgeCreate(HGE_VERSION);
  e->System_SetState(HGE_HEADLESS, true);
  e->System_SetState(HGE_FIXEDDELTA, 0.02f);
  e->System_SetState(HGE_EXITAFTERFRAMES, frames);
  e->System_SetState(HGE_INPUTSCRIPT, path.c_str());
  e->System_SetState(HGE_SCREENSHOTS, shots);
  e->System_SetState(HGE_FRAMEFUNC, &EngineRun::frameFunc);
  e->System_SetState(HGE_RENDERFUNC, &EngineRun::renderFunc);
  return e;
}

// Runs the loop with the callbacks, then shuts the engine down.
inline bool runEngine(HGE* e, EngineRun& run) {
  EngineRun::current() = &run;
  bool ok = e->System_Initiate();
  if (ok) e->System_Start();
  e->System_Shutdown();
  e->Release();
  EngineRun::current() = nullptr;
  return ok;
}
