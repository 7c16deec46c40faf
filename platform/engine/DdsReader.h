// Reads the one picture form the engine loads: an uncompressed 32-bit DDS
// with an alpha channel (see FORMATS.md).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class DdsResult {
  Ok,
  NotDds,       // no "DDS " magic or a header of the wrong size
  Truncated,    // shorter than its header or its pixels
  Unsupported,  // compressed, not 32 bits, no alpha, or masks that are not whole bytes
  BadSize,      // width or height 0 or above the limit
  Unreadable,   // the file cannot be opened, is not a regular file, or a read fails
};

struct DdsImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;  // rows top first, 0xAARRGGBB
};

// Largest width or height accepted.
constexpr int kDdsMaxSide = 8192;

DdsResult decodeDds(const uint8_t* data, size_t size, DdsImage* out);

// Reads and decodes a DDS file (a regular file only), as decodeDds does its bytes.
DdsResult readDdsFile(const std::string& path, DdsImage* out);

// Checks a DDS file as readDdsFile does, without reading its pixels; its size on Ok.
DdsResult readDdsSize(const std::string& path, int* width, int* height);
