// Reads a PNG screenshot back for pixel checks.
#pragma once

#include <libdeflate.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> argb;
  uint32_t at(int x, int y) const { return argb[size_t(y) * width + x]; }
  // Whether the rectangle [x0, x1) x [y0, y1) lies within the picture: never for one
  // that was not read, whose pixels at() must not be asked for.
  bool covers(int x0, int y0, int x1, int y1) const {
    return !argb.empty() && x0 >= 0 && y0 >= 0 && x0 <= x1 && y0 <= y1 && x1 <= width && y1 <= height;
  }
};

namespace pngread {

inline uint32_t bigEndian32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// The screenshots the engine writes (8-bit RGBA, not interlaced) are read here, with
// libdeflate, several times faster than through libpng. False, with nothing read, for a
// file of another kind or a broken one; readPng hands those to libpng.
inline bool readRgba8(const std::vector<uint8_t>& file, Picture* pic) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (file.size() < 8 || !std::equal(kSignature, kSignature + 8, file.begin())) return false;
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> deflated;
  bool ended = false;
  for (size_t at = 8; !ended;) {
    if (file.size() - at < 12) return false;
    const uint32_t length = bigEndian32(&file[at]);
    if (length > file.size() - at - 12) return false;
    const uint8_t* type = &file[at + 4];
    const uint8_t* data = type + 4;
    if (libdeflate_crc32(0, type, size_t(length) + 4) != bigEndian32(data + length)) return false;
    const std::string name(reinterpret_cast<const char*>(type), 4);
    if (name == "IHDR") {
      // 8 bits a channel, RGBA, deflate, adaptive filters, not interlaced.
      if (length != 13 || data[8] != 8 || data[9] != 6 || data[10] != 0 || data[11] != 0 || data[12] != 0)
        return false;
      width = bigEndian32(data);
      height = bigEndian32(data + 4);
      if (width == 0 || height == 0 || width > 16384 || height > 16384) return false;
    } else if (name == "IDAT") {
      deflated.insert(deflated.end(), data, data + length);
    } else if (name == "IEND") {
      ended = true;
    } else if ((type[0] & 0x20) == 0) {
      return false;  // a critical chunk this reader does not know
    }
    at += size_t(length) + 12;
  }
  if (width == 0) return false;
  const size_t rowBytes = size_t(width) * 4;
  std::vector<uint8_t> rows((rowBytes + 1) * height);
  libdeflate_decompressor* d = libdeflate_alloc_decompressor();
  if (d == nullptr) return false;
  const libdeflate_result inflated =
      libdeflate_zlib_decompress(d, deflated.data(), deflated.size(), rows.data(), rows.size(), nullptr);
  libdeflate_free_decompressor(d);
  if (inflated != LIBDEFLATE_SUCCESS) return false;
  // Undoes each row's filter in place against the row above, already undone.
  const std::vector<uint8_t> zeros(rowBytes, 0);
  for (uint32_t y = 0; y < height; ++y) {
    uint8_t* row = &rows[(rowBytes + 1) * y];
    const uint8_t filter = *row++;
    const uint8_t* up = y > 0 ? row - (rowBytes + 1) : zeros.data();
    switch (filter) {
      case 0:
        break;
      case 1:
        for (size_t i = 4; i < rowBytes; ++i) row[i] = uint8_t(row[i] + row[i - 4]);
        break;
      case 2:
        for (size_t i = 0; i < rowBytes; ++i) row[i] = uint8_t(row[i] + up[i]);
        break;
      case 3:
        for (size_t i = 0; i < rowBytes; ++i)
          row[i] = uint8_t(row[i] + ((i >= 4 ? row[i - 4] : 0) + up[i]) / 2);
        break;
      case 4:
        for (size_t i = 0; i < rowBytes; ++i) {
          const int a = i >= 4 ? row[i - 4] : 0, b = up[i], c = i >= 4 ? up[i - 4] : 0;
          const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
          row[i] = uint8_t(row[i] + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c));
        }
        break;
      default:
        return false;
    }
  }
  pic->width = int(width);
  pic->height = int(height);
  pic->argb.resize(size_t(width) * height);
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* p = &rows[(rowBytes + 1) * y + 1];
    for (uint32_t x = 0; x < width; ++x, p += 4)
      pic->argb[size_t(y) * width + x] =
          uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  }
  return true;
}

}  // namespace pngread

namespace pngread {

inline bool readFile(const std::string& path, std::vector<uint8_t>* file) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  file->resize(size_t(std::max<std::streamoff>(0, in.tellg())));
  in.seekg(0);
  return bool(in.read(reinterpret_cast<char*>(file->data()), std::streamsize(file->size())));
}

// Any PNG file, through libpng.
inline bool readWithLibpng(const std::vector<uint8_t>& file, Picture* pic) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return false;
  image.format = PNG_FORMAT_BGRA;  // little-endian 0xAARRGGBB words
  pic->width = int(image.width);
  pic->height = int(image.height);
  pic->argb.assign(size_t(image.width) * image.height, 0);
  bool ok = png_image_finish_read(&image, nullptr, pic->argb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

}  // namespace pngread

inline bool readPng(const std::string& path, Picture* pic) {
  std::vector<uint8_t> file;
  if (!pngread::readFile(path, &file)) return false;
  return pngread::readRgba8(file, pic) || pngread::readWithLibpng(file, pic);
}

// The same through libpng alone, whatever the file.
inline bool readPngWithLibpng(const std::string& path, Picture* pic) {
  std::vector<uint8_t> file;
  return pngread::readFile(path, &file) && pngread::readWithLibpng(file, pic);
}

// Each colour channel within tolerance.
inline bool near(uint32_t a, uint32_t b, int tolerance) {
  for (int shift = 0; shift < 24; shift += 8) {
    int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
    if (d > tolerance || d < -tolerance) return false;
  }
  return true;
}
