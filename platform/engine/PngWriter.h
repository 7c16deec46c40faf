// Writes a frame as a PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct libdeflate_compressor;

// Writes pictures one after another. What a write needs beside the picture (its filtered
// rows, the file built in place and the compressor) is kept for the next: buffers of a
// frame's size made anew for each would cost a page fault for every 4 KB of them, and a
// new compressor clears its tables too. release() gives all of it back.
class PngWriter {
 public:
  PngWriter() = default;
  ~PngWriter() { release(); }
  PngWriter(const PngWriter&) = delete;
  PngWriter& operator=(const PngWriter&) = delete;

  // ARGB rows, top first; false when the file cannot be written.
  bool write(const std::string& path, const uint32_t* argb, int width, int height);
  // Frees the kept buffers and the compressor; the next write makes them anew.
  void release();

 private:
  libdeflate_compressor* compressor_ = nullptr;
  std::vector<uint8_t> rows_;  // the filtered rows, a filter byte before each
  std::vector<uint8_t> file_;  // the whole file, built in place
};

// One picture, written by a writer of its own that is gone again on return.
bool writePng(const std::string& path, const uint32_t* argb, int width, int height);
