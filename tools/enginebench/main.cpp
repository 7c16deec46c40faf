// enginebench [--frames N] [--sprites N]
// Draws N sprites (default 1000, 64 x 64 pictures with alpha) per frame on the
// headless backend and prints the mean CPU time of a frame, from the start of
// the scene to its end, for three kinds of frame of N frames each (default 100):
// plain sprites, tinted sprites, and tinted sprites of which every fourth is
// rotated and scaled by 1.5.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/engine/HGE.h"
#include "platform/engine/hgeSprite.h"

namespace {

int frames = 100;
int spriteCount = 1000;
hgeSprite* sprite = nullptr;
std::vector<float> xs, ys;
const char* kKinds[3] = {"plain", "tinted", "tinted, a quarter rotated"};
double cpuSeconds[3] = {0, 0, 0};

double cpuNow() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}

bool frame() { return false; }

bool render() {
  int kind = (theEngine->Timer_GetFrame() - 1) / frames;
  double start = cpuNow();
  theEngine->Gfx_BeginScene();
  for (int i = 0; i < spriteCount; ++i) {
    sprite->SetColor(kind == 0 ? 0xFFFFFFFF : 0xC0FFFFFF - uint32_t(i % 64) * 0x010101);
    if (kind == 2 && i % 4 == 0)
      sprite->RenderEx(xs[i], ys[i], float(i) * 0.01f, 1.5f);
    else
      sprite->Render(xs[i], ys[i]);
  }
  theEngine->Gfx_EndScene();
  cpuSeconds[kind] += cpuNow() - start;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--frames"))
      frames = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--sprites"))
      spriteCount = std::atoi(argv[i + 1]);
  }
  if (frames < 1 || spriteCount < 1) {
    std::fprintf(stderr, "usage: enginebench [--frames N] [--sprites N]\n");
    return 2;
  }
  HGE* engine = hgeCreate(HGE_VERSION);
  engine->System_SetState(HGE_HEADLESS, true);
  engine->System_SetState(HGE_FIXEDDELTA, 1.0f / 60.0f);
  engine->System_SetState(HGE_EXITAFTERFRAMES, frames * 3);
  engine->System_SetState(HGE_FRAMEFUNC, frame);
  engine->System_SetState(HGE_RENDERFUNC, render);
  if (!engine->System_Initiate()) {
    std::fprintf(stderr, "enginebench: %s\n", engine->System_GetErrorMessage());
    return 1;
  }
  std::vector<uint32_t> pixels(64 * 64);
  for (int i = 0; i < 64 * 64; ++i) pixels[i] = ((i / 64 + i % 64) % 16 < 8 ? 0xFFE0A040 : 0x80406080);
  HTEXTURE tex = engine->Texture_FromPixels(pixels.data(), 64, 64);
  sprite = new hgeSprite(tex, 0, 0, 64, 64);
  sprite->SetHotSpot(32, 32);
  std::srand(1);
  for (int i = 0; i < spriteCount; ++i) {
    xs.push_back(float(std::rand() % 1024));
    ys.push_back(float(std::rand() % 768));
  }
  engine->System_Start();
  for (int k = 0; k < 3; ++k)
    std::printf("headless frame of %d sprites (%s): %.3f ms CPU (mean of %d frames)\n", spriteCount,
                kKinds[k], cpuSeconds[k] / frames * 1000.0, frames);
  delete sprite;
  engine->Texture_Free(tex);
  engine->System_Shutdown();
  engine->Release();
  return 0;
}
