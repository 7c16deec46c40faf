// enginedemo --out DIR [--frames N] [--window [--fullscreen-until F]]
// Draws the demo scene for N frames (default 3) with a fixed time step and
// writes DIR/frame-N.png after the last one. Headless unless --window.
// --fullscreen-until F: the window goes fullscreen before the first frame and
// back to a window in frame F; frame F-1 is written too.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/engine/HGE.h"
#include "tools/enginedemo/DemoScene.h"

namespace {

int windowedAgainAt = 0;

bool frame() {
  if (windowedAgainAt && theEngine->Timer_GetFrame() == windowedAgainAt)
    theEngine->System_SetState(HGE_WINDOWED, true);
  return false;
}

bool render() {
  theEngine->Gfx_BeginScene();
  renderDemoScene();
  theEngine->Gfx_EndScene();
  return false;
}

int usage() {
  std::fprintf(stderr, "usage: enginedemo --out DIR [--frames N] [--window [--fullscreen-until F]]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out;
  int frames = 3;
  bool window = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--out") && i + 1 < argc)
      out = argv[++i];
    else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc)
      frames = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--window"))
      window = true;
    else if (!std::strcmp(argv[i], "--fullscreen-until") && i + 1 < argc)
      windowedAgainAt = std::atoi(argv[++i]);
    else
      return usage();
  }
  if (out.empty() || frames < 1 ||
      (windowedAgainAt && (!window || windowedAgainAt < 2 || windowedAgainAt > frames)))
    return usage();
  ::mkdir(out.c_str(), 0755);

  HGE* engine = hgeCreate(HGE_VERSION);
  engine->System_SetState(HGE_TITLE, "enginedemo");
  engine->System_SetState(HGE_HEADLESS, !window);
  engine->System_SetState(HGE_FIXEDDELTA, 1.0f / 60.0f);
  engine->System_SetState(HGE_EXITAFTERFRAMES, frames);
  std::string shots = std::to_string(frames);
  if (windowedAgainAt) shots += "," + std::to_string(windowedAgainAt - 1);
  engine->System_SetState(HGE_SCREENSHOTS, shots.c_str());
  engine->System_SetState(HGE_SCREENSHOTDIR, out.c_str());
  engine->System_SetState(HGE_FRAMEFUNC, frame);
  engine->System_SetState(HGE_RENDERFUNC, render);
  if (!engine->System_Initiate()) {
    std::fprintf(stderr, "enginedemo: %s\n", engine->System_GetErrorMessage());
    engine->Release();
    return 1;
  }
  // As the program does: fullscreen is chosen between start-up and the loop.
  if (windowedAgainAt) engine->System_SetState(HGE_WINDOWED, false);
  int rc = 0;
  if (loadDemoScene(out)) {
    engine->System_Start();
  } else {
    std::fprintf(stderr, "enginedemo: cannot prepare the scene in %s\n", out.c_str());
    rc = 1;
  }
  freeDemoScene();
  engine->System_Shutdown();
  engine->Release();
  return rc;
}
