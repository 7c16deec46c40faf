#include "platform/engine/PngWriter.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void putBigEndian32(uint8_t* out, uint32_t v) {
  out[0] = uint8_t(v >> 24);
  out[1] = uint8_t(v >> 16);
  out[2] = uint8_t(v >> 8);
  out[3] = uint8_t(v);
}

constexpr uint8_t kSignatureAndHeaderStart[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                                0,    0,   0,   13,  'I',  'H',  'D',  'R'};
constexpr size_t kHeaderDataAt = sizeof kSignatureAndHeaderStart;  // width, height, ...
constexpr size_t kImageDataAt = kHeaderDataAt + 13 + 4 + 8;        // after its CRC, length, type
constexpr uint8_t kEnd[] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};

}  // namespace

// Screenshots are written in bulk by test runs and read back at once, so the file is made
// for speed: 8-bit RGBA rows without a row filter (of the filters tried on the game's
// screens, none is the one that deflates fastest, "up" takes longest on flat screens and
// "sub" gains little), deflated at the fastest level into a single image-data chunk.
bool PngWriter::write(const std::string& path, const uint32_t* argb, int width, int height) {
  if (argb == nullptr || width <= 0 || height <= 0) return false;
  const size_t rowBytes = size_t(width) * 4 + 1;
  rows_.resize(rowBytes * size_t(height));
  for (int y = 0; y < height; ++y) {
    uint8_t* out = &rows_[rowBytes * size_t(y)];
    *out++ = 0;  // no filter
    const uint32_t* row = argb + size_t(y) * size_t(width);
    for (int x = 0; x < width; ++x) {
      const uint32_t p = row[x];
      out[0] = uint8_t(p >> 16);
      out[1] = uint8_t(p >> 8);
      out[2] = uint8_t(p);
      out[3] = uint8_t(p >> 24);
      out += 4;
    }
  }
  if (compressor_ == nullptr) compressor_ = libdeflate_alloc_compressor(1);
  if (compressor_ == nullptr) return false;
  const size_t bound = libdeflate_zlib_compress_bound(compressor_, rows_.size());
  if (file_.size() < kImageDataAt + bound + 4 + sizeof kEnd)
    file_.resize(kImageDataAt + bound + 4 + sizeof kEnd);
  uint8_t* file = file_.data();
  const size_t deflatedSize =
      libdeflate_zlib_compress(compressor_, rows_.data(), rows_.size(), file + kImageDataAt, bound);
  if (deflatedSize == 0 || deflatedSize > 0x7FFFFFFFu) return false;

  std::copy(std::begin(kSignatureAndHeaderStart), std::end(kSignatureAndHeaderStart), file);
  uint8_t* header = file + kHeaderDataAt;
  putBigEndian32(header, uint32_t(width));
  putBigEndian32(header + 4, uint32_t(height));
  header[8] = 8;   // bits per channel
  header[9] = 6;   // colour type: RGBA
  header[10] = 0;  // deflate
  header[11] = 0;  // adaptive filtering, one filter byte a row
  header[12] = 0;  // not interlaced
  putBigEndian32(header + 13, libdeflate_crc32(0, header - 4, 4 + 13));  // over type and data
  uint8_t* imageData = file + kImageDataAt;
  putBigEndian32(imageData - 8, uint32_t(deflatedSize));
  std::copy_n("IDAT", 4, imageData - 4);
  putBigEndian32(imageData + deflatedSize, libdeflate_crc32(0, imageData - 4, 4 + deflatedSize));
  std::copy(std::begin(kEnd), std::end(kEnd), imageData + deflatedSize + 4);
  const size_t fileSize = kImageDataAt + deflatedSize + 4 + sizeof kEnd;

  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(file, 1, fileSize, f) == fileSize;
  return (std::fclose(f) == 0) && written;
}

void PngWriter::release() {
  libdeflate_free_compressor(compressor_);
  compressor_ = nullptr;
  std::vector<uint8_t>().swap(rows_);
  std::vector<uint8_t>().swap(file_);
}

bool writePng(const std::string& path, const uint32_t* argb, int width, int height) {
  PngWriter writer;
  return writer.write(path, argb, width, height);
}
