// Reads the one picture form the engine loads: an uncompressed 32-bit DDS
// with an alpha channel (see FORMATS.md).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

enum class DdsResult {
  Ok,
  NotDds,       // no "DDS " magic or a header of the wrong size
  Truncated,    // shorter than its header or its pixels
  Unsupported,  // compressed, not 32 bits, no alpha, or masks that are not whole bytes
  BadSize,      // width or height 0 or above the limit
};

struct DdsImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;  // rows top first, 0xAARRGGBB
};

// Largest width or height accepted.
constexpr int kDdsMaxSide = 8192;

DdsResult decodeDds(const uint8_t* data, size_t size, DdsImage* out);
