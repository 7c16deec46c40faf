/*
 * Turns the frame rate asked for into one interval, which the wait after each frame then fills up.
 */
#include "platform/engine/FramePacer.h"

#include <chrono>
#include <thread>

#include "platform/engine/HGE.h"

namespace {

// Frame rate of the loop when it must pace itself.
constexpr double kFallbackRate = 60.0;

}  // namespace

bool FramePacer::openStep(bool testMode, const std::string& ownPath, const std::string& otherPaths,
                          std::string* error) {
  // An active step is left alone, since opening again would truncate its count file.
  if (!testMode || ownPath.empty() || step_.active()) return true;
  return step_.open(ownPath, otherPaths, error);
}

void FramePacer::choose(bool testMode, int fps, bool outputHasVsync) {
  testMode_ = testMode;
  fps_ = fps;
  if (testMode)
    interval_ = 0;
  else if (fps == HGEFPS_VSYNC)
    interval_ = outputHasVsync ? 0 : 1.0 / kFallbackRate;
  else if (fps > 0)
    interval_ = 1.0 / fps;
  else
    interval_ = 0;
}

void FramePacer::afterFrame(float delta, double frameBegan, double now) {
  if (testMode_) return;
  if (fps_ == HGEFPS_VSYNC && interval_ == 0) {
    // Thirty deltas in a row under about 11 ms start the pacing at 60; one slower frame restarts
    // the count.
    fastPresents_ = delta < 1.0 / 90.0 ? fastPresents_ + 1 : 0;
    if (fastPresents_ >= 30) interval_ = 1.0 / kFallbackRate;
  }
  if (interval_ <= 0) return;
  // At 50 frames a second, a frame 5 ms long sleeps 15 ms; a late one sleeps none.
  double wait = frameBegan + interval_ - now;
  if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}
