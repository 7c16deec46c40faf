// The settings of a test run. A program sets them as states; the environment may name
// them too (FORMATS.md), and what it names takes precedence.
#pragma once

#include <string>

struct TestSettings {
  bool headless = false;            // the off-screen backend (DRUVAN_HEADLESS)
  float fixedDelta = 0;             // seconds per frame, 0 = real time (DRUVAN_FIXED_DT)
  int exitAfter = 0;                // frames to run, 0 = no limit (DRUVAN_EXIT_AFTER)
  std::string scriptPath;           // the input script (DRUVAN_INPUT_SCRIPT)
  std::string screenshots;          // the screenshot frames as given (DRUVAN_SCREENSHOTS)
  std::string screenshotDir = ".";  // where they go (DRUVAN_SCREENSHOT_DIR)
  bool drawShotsOnly = false;       // DRUVAN_DRAW=shots: pixels only in screenshot frames
  std::string frameFile, paceWith;  // the frame step's files (DRUVAN_FRAME_FILE, DRUVAN_PACE_WITH)

  // A fixed time step is test mode: virtual clocks, no pacing, no error boxes.
  bool testMode() const { return fixedDelta > 0; }
};

// Overwrites each setting whose variable the environment sets.
void readTestSettings(TestSettings* settings);

// The fixed time step as taken: finite and positive, at most ten seconds; 0 otherwise.
float clampFixedDelta(float seconds);
