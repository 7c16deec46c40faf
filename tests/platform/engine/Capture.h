// Draws one headless frame and reads it back.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "tests/platform/engine/EngineRun.h"
#include "tests/platform/engine/PngRead.h"

// The capture goes to a folder of this process, so test programs run in parallel do not meet.
// With a log file, the engine logs there.
inline Picture drawOnce(const std::function<void()>& draw, const std::string& logFile = "") {
  std::string dir = "shots-" + std::to_string(::getpid());
  ::mkdir(dir.c_str(), 0755);
  HGE* e = startHeadless("", 1, "1");
  e->System_SetState(HGE_SCREENSHOTDIR, dir.c_str());
  if (!logFile.empty()) e->System_SetState(HGE_LOGFILE, logFile.c_str());
  EngineRun run;
  run.onRender = draw;
  EXPECT_TRUE(runEngine(e, run));
  Picture p;
  EXPECT_TRUE(readPng(dir + "/frame-1.png", &p));
  return p;
}

struct InkBox {
  int x0 = -1, y0 = -1, x1 = -1, y1 = -1;  // inclusive; all -1 when there is no ink
  bool operator==(const InkBox& o) const { return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1; }
};

inline std::ostream& operator<<(std::ostream& os, const InkBox& b) {
  return os << "[" << b.x0 << "," << b.y0 << " - " << b.x1 << "," << b.y1 << "]";
}

// The bounding box of the non-black pixels in [x0, x1) x [y0, y1).
inline InkBox inkBox(const Picture& p, int x0, int y0, int x1, int y1) {
  InkBox b;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (p.at(x, y) & 0xFFFFFF) {
        if (b.x0 < 0 || x < b.x0) b.x0 = x;
        if (b.x1 < 0 || x > b.x1) b.x1 = x;
        if (b.y0 < 0) b.y0 = y;
        b.y1 = y;
      }
  return b;
}
