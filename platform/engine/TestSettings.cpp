/*
 * Lays the environment over settings the program has already filled in. An absent variable leaves
 * its field alone, while one set to an empty text still replaces a string field.
 */
#include "platform/engine/TestSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Longest fixed time step accepted, in seconds.
constexpr float kMaxFixedDelta = 10.0f;

// Set, not empty and not "0".
bool envFlag(const char* name) {
  const char* v = std::getenv(name);
  return v && *v && std::strcmp(v, "0") != 0;
}

}  // namespace

float clampFixedDelta(float seconds) {
  // NaN and infinity are ruled out before the bound applies: 25 becomes 10, while -1 becomes 0.
  return std::isfinite(seconds) && seconds > 0 ? std::min(seconds, kMaxFixedDelta) : 0.0f;
}

void readTestSettings(TestSettings* s) {
  if (envFlag("DRUVAN_HEADLESS")) s->headless = true;
  if (const char* v = std::getenv("DRUVAN_FIXED_DT"))
    s->fixedDelta = clampFixedDelta(std::strtof(v, nullptr));
  if (const char* v = std::getenv("DRUVAN_INPUT_SCRIPT")) s->scriptPath = v;
  if (const char* v = std::getenv("DRUVAN_SCREENSHOTS")) s->screenshots = v;
  if (const char* v = std::getenv("DRUVAN_SCREENSHOT_DIR")) s->screenshotDir = v;
  // A negative count, or text that is no number, becomes 0 and so means no limit.
  if (const char* v = std::getenv("DRUVAN_EXIT_AFTER")) s->exitAfter = std::max(0, std::atoi(v));
  if (const char* v = std::getenv("DRUVAN_DRAW")) s->drawShotsOnly = std::strcmp(v, "shots") == 0;
  if (const char* v = std::getenv("DRUVAN_FRAME_FILE")) s->frameFile = v;
  if (const char* v = std::getenv("DRUVAN_PACE_WITH")) s->paceWith = v;
}
