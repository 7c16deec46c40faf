// boarddemo --mode classic|moorvale|campaign|solitaire --seats N --seed S
//           [--field W,F] [--shots F1,F2,...] [--out DIR] [--speed 0.5|1|2|5] [--window]
// Plays one match with seats that decide by themselves, driven through the board view as
// the in-game screen drives it (the intro, then a step of the match whenever the view is
// idle and no seat thinks, a refresh after every change), and writes DIR/frame-N.png after
// the chosen frames and DIR/final.png with the final ranking. Headless unless --window.
// S is a seed in [0, 1) or a whole number, which is spread over that range; --speed is the
// game-speed factor of the animations (1 unless given).
// Prints the main thread's CPU time per frame spent drawing the board (the figure the
// software renderer's cost is watched by).
// Exit status 0 when the match ended cleanly: no error box, within the frame limit.
#include <sys/stat.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "audio/vox.h"
#include "platform/engine/HGE.h"
#include "presentation/profile/GameSettings.h"
#include "presentation/resources/Resources.h"
#include "tools/boarddemo/DemoMatch.h"

namespace {

using boarddemo::DemoMatch;
using boarddemo::DemoOptions;

constexpr float FrameTime = 1.0f / 60.0f;
// A match that has not ended after this many frames (55 minutes of play at 60 frames a
// second, several times what any match needs) counts as stuck.
constexpr int MaxFrames = 200000;
constexpr int FramesAfterEnd = 120;  // the final ranking stays this long before the last shot

std::unique_ptr<DemoMatch> demo;
std::string outDir;
int framesAfterEnd = 0;
int introEndFrame = 0;
bool stuck = false;
bool finalShotWritten = false;
float gameSpeed = 1.0f;
double drawingSeconds = 0;  // main thread's CPU time in the render callback
int drawnFrames = 0;

double threadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

bool chosenSpeed(float* factor) {
  *factor = gameSpeed;
  return true;
}

bool frame() {
  vox::update();
  demo->frame(theEngine->Timer_GetDelta());
  const int now = theEngine->Timer_GetFrame();
  if (demo->introDone() && introEndFrame == 0) introEndFrame = now;
  if (demo->ended()) return ++framesAfterEnd > FramesAfterEnd;
  if (now >= MaxFrames) {
    stuck = true;
    return true;
  }
  return false;
}

bool render() {
  const double start = threadCpuSeconds();
  theEngine->Gfx_BeginScene();
  demo->render();
  theEngine->Gfx_EndScene();
  drawingSeconds += threadCpuSeconds() - start;
  ++drawnFrames;
  if (demo->ended() && framesAfterEnd == FramesAfterEnd && !outDir.empty() && !finalShotWritten) {
    finalShotWritten = theEngine->Gfx_SaveScreenshot((outDir + "/final.png").c_str());
  }
  return false;
}

int usage() {
  std::fprintf(
      stderr,
      "usage: boarddemo --mode classic|moorvale|campaign|solitaire [--seats N] [--seed S]\n"
      "                 [--field W,F] [--shots F1,F2,...] [--out DIR] [--speed 0.5|1|2|5] [--window]\n");
  return 2;
}

// A seed in [0, 1), or a whole number spread over that range.
bool parseSeed(const char* text, float& seed) {
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  if (end == text || *end != '\0' || !(value >= 0)) return false;
  if (value < 1) {
    seed = static_cast<float>(value);
    return true;
  }
  const uint32_t mixed = (static_cast<uint32_t>(value) + 1u) * 2654435761u;
  seed = static_cast<float>(mixed >> 8) / 16777216.0f;
  return true;
}

// "W,F" of a campaign field on its way.
bool parseField(const char* text, int& way, int& field) {
  return std::sscanf(text, "%d,%d", &way, &field) == 2 && way >= 0 && way < xq::druvan::CampaignWayCount &&
         field >= 0 && field < xq::druvan::campaignFieldCount(way);
}

// Frame numbers above 0, separated by commas.
bool validShots(const std::string& list) {
  if (list.empty()) return true;
  size_t start = 0;
  while (start <= list.size()) {
    const size_t comma = list.find(',', start);
    const std::string number =
        list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    char* end = nullptr;
    const long n = std::strtol(number.c_str(), &end, 10);
    if (number.empty() || *end != '\0' || n < 1) return false;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return true;
}

int run(const DemoOptions& options, const std::string& shots, bool window) {
  HGE* engine = hgeCreate(HGE_VERSION);
  engine->System_SetState(HGE_TITLE, "boarddemo");
  engine->System_SetState(HGE_HEADLESS, !window);
  engine->System_SetState(HGE_FIXEDDELTA, FrameTime);
  engine->System_SetState(HGE_LOGFILE, "boarddemo.log");
  if (!shots.empty()) engine->System_SetState(HGE_SCREENSHOTS, shots.c_str());
  if (!outDir.empty()) engine->System_SetState(HGE_SCREENSHOTDIR, outDir.c_str());
  engine->System_SetState(HGE_FRAMEFUNC, frame);
  engine->System_SetState(HGE_RENDERFUNC, render);
  if (!engine->System_Initiate()) {
    std::fprintf(stderr, "boarddemo: %s\n", engine->System_GetErrorMessage());
    engine->Release();
    return 1;
  }
  engine->System_SetState(HGE_TEXTUREFILTER, true);
  loadResources();
  setGameSpeedOverride(&chosenSpeed);
  vox::start();
  int rc = 0;
  try {
    demo = std::make_unique<DemoMatch>(options);
    engine->System_Start();
    std::printf("boarddemo: intro ended after frame %d; ", introEndFrame);
    if (demo->ended())
      std::printf("match ended after frame %d (%s)\n", engine->Timer_GetFrame() - FramesAfterEnd,
                  demo->summary().c_str());
    else
      std::printf("match did not end within %d frames\n", MaxFrames);
    if (drawnFrames > 0)
      std::printf("boarddemo: drawing took %.3f ms of CPU time per frame over %d frames\n",
                  1000.0 * drawingSeconds / drawnFrames, drawnFrames);
    if (stuck || !demo->ended()) rc = 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "boarddemo: exception: %s\n", error.what());
    rc = 1;
  } catch (const std::string& error) {
    std::fprintf(stderr, "boarddemo: exception: %s\n", error.c_str());
    rc = 1;
  }
  demo.reset();
  for (const std::string& box : engine->System_GetErrorBoxes()) {
    std::fprintf(stderr, "boarddemo: error box: %s\n", box.c_str());
    rc = 1;
  }
  vox::stop();
  setGameSpeedOverride(nullptr);
  freeResources();
  engine->System_Shutdown();
  engine->Release();
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  DemoOptions options;
  std::string shots;
  bool window = false;
  bool modeGiven = false;
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (!std::strcmp(argv[i], "--mode") && hasValue) {
      if (!boarddemo::parseMode(argv[++i], options.mode)) return usage();
      modeGiven = true;
    } else if (!std::strcmp(argv[i], "--seats") && hasValue) {
      options.seats = std::atoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--seed") && hasValue) {
      if (!parseSeed(argv[++i], options.seed)) return usage();
    } else if (!std::strcmp(argv[i], "--field") && hasValue) {
      if (!parseField(argv[++i], options.way, options.field)) return usage();
    } else if (!std::strcmp(argv[i], "--shots") && hasValue) {
      shots = argv[++i];
      if (!validShots(shots)) return usage();
    } else if (!std::strcmp(argv[i], "--out") && hasValue) {
      outDir = argv[++i];
    } else if (!std::strcmp(argv[i], "--speed") && hasValue) {
      gameSpeed = static_cast<float>(std::atof(argv[++i]));
      if (gameSpeed != 0.5f && gameSpeed != 1.0f && gameSpeed != 2.0f && gameSpeed != 5.0f) return usage();
    } else if (!std::strcmp(argv[i], "--window")) {
      window = true;
    } else {
      return usage();
    }
  }
  const bool multiSeat =
      options.mode == boarddemo::DemoMode::Classic || options.mode == boarddemo::DemoMode::Moorvale;
  if (!modeGiven || (multiSeat && (options.seats < 2 || options.seats > 4))) return usage();
  if (!outDir.empty()) ::mkdir(outDir.c_str(), 0755);
  return run(options, shots, window);
}
