// The frames a test run takes a picture of, and the taking: DIR/frame-N.png, read from
// the frame as drawn, before it is shown.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Backend.h"
#include "platform/engine/PngWriter.h"

class ScreenshotList {
 public:
  // The frame numbers of a list such as "1,10 20"; the list ends at its first word that is
  // not a number, and numbers below 1 are left out.
  void setFrames(const std::string& list);
  bool listed(int frame) const { return frames_.count(frame) != 0; }
  // Writes this frame's picture into the folder when the list names the frame; a file
  // that cannot be written is logged through the callback. Once the list's last frame is
  // written, the buffers the pictures were made in are given back.
  void take(int frame, const std::string& dir, Backend& backend, void (*log)(const char* line));
  // Writes the frame drawn so far as a PNG file; false when it cannot be read or written.
  // The buffers are kept for the next picture.
  bool save(Backend& backend, const char* path);

 private:
  // Frees the frame's copy and the writer's buffers, and hands the freed memory back to
  // the system.
  void release();

  std::set<int> frames_;
  std::vector<uint32_t> pixels_;  // the frame as read, kept for the next picture
  PngWriter writer_;
};
