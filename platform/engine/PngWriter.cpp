#include "platform/engine/PngWriter.h"

#include <libdeflate.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

void putBigEndian32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

// One chunk: its length, type, data and the CRC over type and data.
void putChunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size) {
  putBigEndian32(out, uint32_t(size));
  const size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data, data + size);
  putBigEndian32(out, libdeflate_crc32(0, out.data() + typeAt, size + 4));
}

struct CompressorFree {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

}  // namespace

// Screenshots are written in bulk by test runs and read back at once, so the file is made
// for speed: 8-bit RGBA rows, each with the "sub" filter (the difference to the pixel on
// its left), deflated at the fastest level into a single image-data chunk.
bool writePng(const std::string& path, const uint32_t* argb, int width, int height) {
  if (argb == nullptr || width <= 0 || height <= 0) return false;
  const size_t rowBytes = size_t(width) * 4 + 1;
  std::vector<uint8_t> filtered(rowBytes * size_t(height));
  for (int y = 0; y < height; ++y) {
    uint8_t* out = &filtered[rowBytes * size_t(y)];
    *out++ = 1;  // the sub filter
    const uint32_t* row = argb + size_t(y) * size_t(width);
    uint32_t left = 0;  // the pixel left of the first one counts as zero
    for (int x = 0; x < width; ++x) {
      const uint32_t p = row[x];
      out[0] = uint8_t((p >> 16) - (left >> 16));
      out[1] = uint8_t((p >> 8) - (left >> 8));
      out[2] = uint8_t(p - left);
      out[3] = uint8_t((p >> 24) - (left >> 24));
      out += 4;
      left = p;
    }
  }
  std::unique_ptr<libdeflate_compressor, CompressorFree> compressor(libdeflate_alloc_compressor(1));
  if (!compressor) return false;
  std::vector<uint8_t> deflated(libdeflate_zlib_compress_bound(compressor.get(), filtered.size()));
  const size_t deflatedSize = libdeflate_zlib_compress(compressor.get(), filtered.data(), filtered.size(),
                                                       deflated.data(), deflated.size());
  if (deflatedSize == 0 || deflatedSize > 0x7FFFFFFFu) return false;

  std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  file.reserve(deflatedSize + 64);
  std::vector<uint8_t> header;
  putBigEndian32(header, uint32_t(width));
  putBigEndian32(header, uint32_t(height));
  header.push_back(8);  // bits per channel
  header.push_back(6);  // colour type: RGBA
  header.push_back(0);  // deflate
  header.push_back(0);  // adaptive filtering, one filter byte a row
  header.push_back(0);  // not interlaced
  putChunk(file, "IHDR", header.data(), header.size());
  putChunk(file, "IDAT", deflated.data(), deflatedSize);
  putChunk(file, "IEND", nullptr, 0);

  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(file.data(), 1, file.size(), f) == file.size();
  return (std::fclose(f) == 0) && written;
}
