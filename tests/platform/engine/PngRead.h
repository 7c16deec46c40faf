// Reads a PNG screenshot back for pixel checks.
#pragma once

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> argb;
  uint32_t at(int x, int y) const { return argb[size_t(y) * width + x]; }
};

inline bool readPng(const std::string& path, Picture* pic) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_BGRA;  // little-endian 0xAARRGGBB words
  pic->width = int(image.width);
  pic->height = int(image.height);
  pic->argb.assign(size_t(image.width) * image.height, 0);
  bool ok = png_image_finish_read(&image, nullptr, pic->argb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

// Each colour channel within tolerance.
inline bool near(uint32_t a, uint32_t b, int tolerance) {
  for (int shift = 0; shift < 24; shift += 8) {
    int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
    if (d > tolerance || d < -tolerance) return false;
  }
  return true;
}
