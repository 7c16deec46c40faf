#include "platform/engine/DdsReader.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "platform/files/FileAccess.h"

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

// What the header says of the pixels: their size and where each channel sits in a word.
struct PixelLayout {
  uint32_t width = 0;
  uint32_t height = 0;
  int shifts[4] = {};  // R G B A

  size_t pixels() const { return size_t(width) * height; }
  // The usual layout, A8R8G8B8, is the words themselves on a little-endian machine.
  bool isArgbWords() const {
    return shifts[0] == 16 && shifts[1] == 8 && shifts[2] == 0 && shifts[3] == 24 &&
           __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
  }
};

// Checks the magic and the header in the first `size` bytes (at least the header's).
DdsResult readHeader(const uint8_t* data, size_t size, PixelLayout* layout) {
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
  for (int i = 0; i < 4; ++i) {
    layout->shifts[i] = byteShift(masks[i]);
    if (layout->shifts[i] < 0) return DdsResult::Unsupported;
  }
  if ((masks[0] | masks[1] | masks[2] | masks[3]) != 0xFFFFFFFFu)
    return DdsResult::Unsupported;  // two channels share a byte
  if (width == 0 || height == 0 || width > uint32_t(kDdsMaxSide) || height > uint32_t(kDdsMaxSide))
    return DdsResult::BadSize;
  layout->width = width;
  layout->height = height;
  return DdsResult::Ok;
}

// Turns words that hold the file's bytes into 0xAARRGGBB words, in place.
void toArgb(const PixelLayout& layout, std::vector<uint32_t>& words) {
  if (layout.isArgbWords()) return;
  for (uint32_t& word : words) {
    uint8_t bytes[4];
    std::memcpy(bytes, &word, 4);
    const uint32_t v = readLE32(bytes);
    const uint32_t r = (v >> layout.shifts[0]) & 0xFF, g = (v >> layout.shifts[1]) & 0xFF;
    const uint32_t b = (v >> layout.shifts[2]) & 0xFF, a = (v >> layout.shifts[3]) & 0xFF;
    word = a << 24 | r << 16 | g << 8 | b;
  }
}

}  // namespace

DdsResult decodeDds(const uint8_t* data, size_t size, DdsImage* out) {
  PixelLayout layout;
  const DdsResult header = readHeader(data, size, &layout);
  if (header != DdsResult::Ok) return header;
  const size_t pixels = layout.pixels();
  if (size - kHeaderEnd < pixels * 4) return DdsResult::Truncated;
  out->width = int(layout.width);
  out->height = int(layout.height);
  out->argb.resize(pixels);
  std::memcpy(out->argb.data(), data + kHeaderEnd, pixels * 4);
  toArgb(layout, out->argb);
  return DdsResult::Ok;
}

namespace {

// Opens the file and checks its header and length; the stream stands at the pixels.
DdsResult openDds(const std::string& path, std::FILE** file, PixelLayout* layout) {
  *file = openRegularFile(path);
  if (*file == nullptr) return DdsResult::Unreadable;
  struct stat st {};
  uint8_t head[kHeaderEnd];
  DdsResult result = DdsResult::Unreadable;
  if (::fstat(::fileno(*file), &st) == 0) {
    const size_t got = std::fread(head, 1, sizeof head, *file);
    if (!std::ferror(*file)) result = readHeader(head, got, layout);
  }
  // The file's length is checked before the pixels are given room, so a header that
  // claims more than the file holds costs nothing.
  if (result == DdsResult::Ok &&
      (st.st_size < off_t(kHeaderEnd) || uint64_t(st.st_size) - kHeaderEnd < uint64_t(layout->pixels()) * 4))
    result = DdsResult::Truncated;
  return result;
}

}  // namespace

DdsResult readDdsSize(const std::string& path, int* width, int* height) {
  std::FILE* file = nullptr;
  PixelLayout layout;
  const DdsResult result = openDds(path, &file, &layout);
  if (file != nullptr) std::fclose(file);
  if (result == DdsResult::Ok) {
    *width = int(layout.width);
    *height = int(layout.height);
  }
  return result;
}

DdsResult readDdsFile(const std::string& path, DdsImage* out) {
  std::FILE* file = nullptr;
  PixelLayout layout;
  DdsResult result = openDds(path, &file, &layout);
  if (result == DdsResult::Ok) {
    // The pixels are read straight into the picture's words: a picture's bytes are
    // copied once, however big it is.
    std::vector<uint32_t> words(layout.pixels());
    if (std::fread(words.data(), 4, words.size(), file) != words.size()) {
      result = std::ferror(file) ? DdsResult::Unreadable : DdsResult::Truncated;
    } else {
      toArgb(layout, words);
      out->width = int(layout.width);
      out->height = int(layout.height);
      out->argb = std::move(words);
    }
  }
  if (file != nullptr) std::fclose(file);
  return result;
}
