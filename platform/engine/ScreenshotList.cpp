#include "platform/engine/ScreenshotList.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <climits>
#include <sstream>

void ScreenshotList::setFrames(const std::string& list) {
  frames_.clear();
  std::string s = list;
  for (char& c : s)
    if (c == ',') c = ' ';
  std::istringstream in(s);
  for (long v; in >> v;)
    if (v > 0 && v <= INT_MAX) frames_.insert(int(v));
}

void ScreenshotList::take(int frame, const std::string& dir, Backend& backend,
                          void (*log)(const char* line)) {
  if (!listed(frame)) return;
  const std::string path = dir + "/frame-" + std::to_string(frame) + ".png";
  if (!save(backend, path.c_str())) log(("Error: cannot write the screenshot '" + path + "'").c_str());
  // Frame numbers only grow: after the last one listed no picture follows.
  if (frame == *frames_.rbegin()) release();
}

bool ScreenshotList::save(Backend& backend, const char* path) {
  int w = 0, h = 0;
  if (!backend.ReadFrame(&pixels_, &w, &h)) return false;
  return writer_.write(path, pixels_.data(), w, h);
}

void ScreenshotList::release() {
  std::vector<uint32_t>().swap(pixels_);
  writer_.release();
#ifdef __GLIBC__
  // Blocks of this size may have come from the heap rather than a mapping of their own;
  // freed there, they stay with the process until the heap is trimmed.
  malloc_trim(0);
#endif
}
