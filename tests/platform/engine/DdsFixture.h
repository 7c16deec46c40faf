// Builds small DDS files for the tests.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

struct DdsLayout {
  uint32_t width = 2, height = 2;
  uint32_t pfFlags = 0x41;  // RGB with alpha
  uint32_t fourCC = 0;
  uint32_t bits = 32;
  uint32_t masks[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};  // R G B A
};

inline void putLE32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// A file in the given layout whose pixels are given as ARGB and stored by the layout's masks.
inline std::vector<uint8_t> makeDds(const DdsLayout& s, const std::vector<uint32_t>& argb) {
  std::vector<uint8_t> b(128, 0);
  b[0] = 'D';
  b[1] = 'D';
  b[2] = 'S';
  b[3] = ' ';
  putLE32(b, 4, 124);
  putLE32(b, 8, 0x100F);  // caps, height, width, pitch, pixel format
  putLE32(b, 12, s.height);
  putLE32(b, 16, s.width);
  putLE32(b, 20, s.width * 4);
  putLE32(b, 76, 32);
  putLE32(b, 80, s.pfFlags);
  putLE32(b, 84, s.fourCC);
  putLE32(b, 88, s.bits);
  for (int i = 0; i < 4; ++i) putLE32(b, 92 + 4 * i, s.masks[i]);
  putLE32(b, 108, 0x1000);
  int shifts[4];
  for (int i = 0; i < 4; ++i) {
    uint32_t m = s.masks[i];
    int shift = 0;
    while (m && !(m & 1)) {
      m >>= 1;
      ++shift;
    }
    shifts[i] = shift;
  }
  // Pictures as large as the screen are written for every test: one resize, no per-pixel growth.
  size_t at = b.size();
  b.resize(at + 4 * argb.size());
  for (uint32_t p : argb) {
    uint32_t ch[4] = {(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF, p >> 24};
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= ch[i] << shifts[i];
    putLE32(b, at, v);
    at += 4;
  }
  return b;
}

inline void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}
