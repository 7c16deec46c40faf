#pragma once
// The engine's one picture form as the tools write it: an uncompressed 32-bit DDS of
// ARGB pixels, row by row, with every header field little-endian.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

// Bytes of a DDS file of width x height ARGB pixels.
inline std::vector<uint8_t> encodeDds(const std::vector<uint32_t>& argb, int width, int height) {
  std::vector<uint8_t> b(128 + argb.size() * 4, 0);
  auto putLE32 = [&b](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
  };
  b[0] = 'D';
  b[1] = 'D';
  b[2] = 'S';
  b[3] = ' ';
  putLE32(4, 124);
  putLE32(8, 0x100F);  // caps, height, width, pitch, pixel format
  putLE32(12, uint32_t(height));
  putLE32(16, uint32_t(width));
  putLE32(20, uint32_t(width) * 4);
  putLE32(76, 32);
  putLE32(80, 0x41);  // RGB with alpha
  putLE32(88, 32);
  putLE32(92, 0x00FF0000);
  putLE32(96, 0x0000FF00);
  putLE32(100, 0x000000FF);
  putLE32(104, 0xFF000000);
  putLE32(108, 0x1000);
  for (size_t i = 0; i < argb.size(); ++i) putLE32(128 + i * 4, argb[i]);
  return b;
}

// Writes the DDS file of the pixels to path; false when it cannot be written.
inline bool writeDds(const std::string& path, const std::vector<uint32_t>& argb, int width, int height) {
  const std::vector<uint8_t> bytes = encodeDds(argb, width, height);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out);
}
