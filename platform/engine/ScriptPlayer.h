// Plays an input script (InputScript.h) into the frames' input: each event in its frame,
// and a wait-file holding the script while the file it waits for is missing.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/engine/FrameInput.h"
#include "platform/engine/InputScript.h"

class ScriptPlayer {
 public:
  // Reads and parses the script at the path, or none when the path is empty; false with
  // the reason.
  bool load(const std::string& path, std::string* error);
  // True when the frame after this one is held: a wait-file due by then is still missing
  // and has frames left to wait. A wait that runs out is logged through the callback.
  bool held(int frame, void (*log)(const char* line));
  // Puts the events due by this frame into its input.
  void play(int frame, FrameInput* input);

 private:
  std::vector<ScriptEvent> events_;  // in frame order
  size_t next_ = 0;                  // the first event not yet played
  int heldFrames_ = 0;               // frames the current wait has held
};
