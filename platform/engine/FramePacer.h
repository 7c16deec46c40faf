// How the loop keeps its frames in time. A run with a real clock waits out the frame
// rate asked for when presenting does not wait for the display, and notices a vsync
// that the driver claims but does not keep. A test run never waits for the clock, but
// may keep in step with another copy of the program (FrameStep.h).
#pragma once

#include <string>

#include "platform/engine/FrameStep.h"

class FramePacer {
 public:
  // Test mode with a frame file: this copy's frame step beside the counts it keeps in
  // step with (FrameStep::open); false with the reason when it cannot be made. Otherwise
  // does nothing.
  bool openStep(bool testMode, const std::string& ownPath, const std::string& otherPaths, std::string* error);
  // Chooses the pacing once the output is open, from the frame rate asked for
  // (HGEFPS_VSYNC, HGEFPS_UNLIMITED or frames a second) and the output's vsync.
  void choose(bool testMode, int fps, bool outputHasVsync);
  // Before each loop frame: keeps in step with the other counts (waits logged through
  // the callback).
  void beforeFrame(void (*log)(const char* line)) { step_.nextFrame(log); }
  // After a frame that took delta seconds and began at frameBegan on the clock now:
  // waits out the rest of its interval.
  void afterFrame(float delta, double frameBegan, double now);
  // The loop has ended: the other copy no longer waits for this one.
  void end() { step_.end(); }

 private:
  bool testMode_ = false;
  int fps_ = 0;
  double interval_ = 0;   // seconds per frame when the loop paces itself, 0 = no pacing
  int fastPresents_ = 0;  // presents that returned at once although vsync was asked for
  FrameStep step_;
};
