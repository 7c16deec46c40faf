// The input a frame sees, as the window system's events and an input script leave it.
#pragma once

#include <deque>

struct FrameInput {
  struct PendingKey {
    int key, chr;
  };

  float mouseX = 0, mouseY = 0;
  bool mouseOver = false;
  bool down[256] = {}, up[256] = {};  // edges of this frame, by virtual-key code
  int wheel = 0;
  // Keys waiting to reach the program, one per frame.
  std::deque<PendingKey> keys;

  void queueKey(int key, int chr) { keys.push_back(PendingKey{key, chr}); }
};
