#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace voxtest {

using bytes = std::vector<std::uint8_t>;

// A "fmt " chunk's fields; the extensible tag writes the 40-byte form with its mask.
struct waveformat {
  std::uint16_t tag = 1;
  std::uint16_t channels = 1;
  std::uint32_t rate = 22050;
  std::uint16_t bits = 16;
  std::uint32_t mask = 0;
};

// One chunk: id, the length written in its header, its payload and the pad byte
// that an odd payload gets.
bytes chunk(const char* id, const bytes& payload);
// A chunk whose header claims another length than its payload has.
bytes chunkclaiming(const char* id, std::uint32_t claimed, const bytes& payload);
bytes fmtchunk(const waveformat& format);
// "RIFF", a length, "WAVE" and the chunks in order.
bytes riff(const std::vector<bytes>& chunks);
// A plain file of the format with the given number of frames of a quiet tone.
bytes wavefile(const waveformat& format, std::uint32_t frames);
// Sound data of a tone: frames x channels samples of the given width.
bytes tone(const waveformat& format, std::uint32_t frames);

void writefile(const std::string& path, const bytes& content);

// Encodes a tone (amplitude 0 gives silence) as an Ogg Vorbis file.
void writeogg(const std::string& path, int channels, long rate, double seconds, double amplitude);

// A fresh folder under the temporary directory, removed by the destructor.
class tempfolder {
 public:
  tempfolder();
  ~tempfolder();
  tempfolder(const tempfolder&) = delete;
  tempfolder& operator=(const tempfolder&) = delete;

  std::string path(const std::string& name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
};

}  // namespace voxtest
