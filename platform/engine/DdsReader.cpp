#include "platform/engine/DdsReader.h"

#include <cstring>

namespace {

constexpr size_t kHeaderEnd = 128;  // magic (4) + header (124)
constexpr uint32_t kFlagAlphaPixels = 0x1;
constexpr uint32_t kFlagFourCC = 0x4;
constexpr uint32_t kFlagRgb = 0x40;

uint32_t readLE32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The bit position of a mask that covers exactly one whole byte, or -1.
int byteShift(uint32_t mask) {
  for (int shift = 0; shift < 32; shift += 8)
    if (mask == (0xFFu << shift)) return shift;
  return -1;
}

}  // namespace

DdsResult decodeDds(const uint8_t* data, size_t size, DdsImage* out) {
  if (size < 4 || data[0] != 'D' || data[1] != 'D' || data[2] != 'S' || data[3] != ' ')
    return DdsResult::NotDds;
  if (size < kHeaderEnd) return DdsResult::Truncated;
  const uint8_t* h = data + 4;
  if (readLE32(h) != 124 || readLE32(h + 72) != 32) return DdsResult::NotDds;
  uint32_t height = readLE32(h + 8);
  uint32_t width = readLE32(h + 12);
  uint32_t pfFlags = readLE32(h + 76);
  uint32_t bits = readLE32(h + 84);
  uint32_t masks[4] = {readLE32(h + 88), readLE32(h + 92), readLE32(h + 96), readLE32(h + 100)};  // R G B A

  if ((pfFlags & kFlagFourCC) || !(pfFlags & kFlagRgb) || !(pfFlags & kFlagAlphaPixels) || bits != 32)
    return DdsResult::Unsupported;
  int shifts[4];
  for (int i = 0; i < 4; ++i) {
    shifts[i] = byteShift(masks[i]);
    if (shifts[i] < 0) return DdsResult::Unsupported;
  }
  if ((masks[0] | masks[1] | masks[2] | masks[3]) != 0xFFFFFFFFu)
    return DdsResult::Unsupported;  // two channels share a byte
  if (width == 0 || height == 0 || width > uint32_t(kDdsMaxSide) || height > uint32_t(kDdsMaxSide))
    return DdsResult::BadSize;
  size_t pixels = size_t(width) * height;
  if (size - kHeaderEnd < pixels * 4) return DdsResult::Truncated;

  out->width = int(width);
  out->height = int(height);
  out->argb.resize(pixels);
  const uint8_t* p = data + kHeaderEnd;
  // The usual layout, A8R8G8B8, is the words themselves on a little-endian machine.
  const bool argbWords = shifts[0] == 16 && shifts[1] == 8 && shifts[2] == 0 && shifts[3] == 24;
  if (argbWords && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) {
    std::memcpy(out->argb.data(), p, pixels * 4);
    return DdsResult::Ok;
  }
  for (size_t i = 0; i < pixels; ++i, p += 4) {
    uint32_t v = readLE32(p);
    uint32_t r = (v >> shifts[0]) & 0xFF, g = (v >> shifts[1]) & 0xFF;
    uint32_t b = (v >> shifts[2]) & 0xFF, a = (v >> shifts[3]) & 0xFF;
    out->argb[i] = a << 24 | r << 16 | g << 8 | b;
  }
  return DdsResult::Ok;
}
