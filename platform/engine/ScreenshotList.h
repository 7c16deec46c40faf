// The frames a test run takes a picture of, and the taking: DIR/frame-N.png, read from
// the frame as drawn, before it is shown.
#pragma once

#include <set>
#include <string>

#include "platform/engine/Backend.h"

class ScreenshotList {
 public:
  // The frame numbers of a list such as "1,10 20"; the list ends at its first word that is
  // not a number, and numbers below 1 are left out.
  void setFrames(const std::string& list);
  bool listed(int frame) const { return frames_.count(frame) != 0; }
  // Writes this frame's picture into the folder when the list names the frame; a file
  // that cannot be written is logged through the callback.
  void take(int frame, const std::string& dir, Backend& backend, void (*log)(const char* line)) const;

 private:
  std::set<int> frames_;
};

// Writes the frame drawn so far as a PNG file; false when it cannot be read or written.
bool saveFrame(Backend& backend, const char* path);
