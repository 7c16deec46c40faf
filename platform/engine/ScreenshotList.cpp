#include "platform/engine/ScreenshotList.h"

#include <climits>
#include <sstream>
#include <vector>

#include "platform/engine/PngWriter.h"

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
                          void (*log)(const char* line)) const {
  if (!listed(frame)) return;
  const std::string path = dir + "/frame-" + std::to_string(frame) + ".png";
  if (!saveFrame(backend, path.c_str())) log(("Error: cannot write the screenshot '" + path + "'").c_str());
}

bool saveFrame(Backend& backend, const char* path) {
  std::vector<uint32_t> pixels;
  int w = 0, h = 0;
  if (!backend.ReadFrame(&pixels, &w, &h)) return false;
  return writePng(path, pixels.data(), w, h);
}
