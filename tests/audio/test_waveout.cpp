// The real library path end to end: OpenAL Soft's own device calls with its output
// forced to the wave-file writer, a generated track streamed in real time, and the
// written file checked for sound. This executable holds one test, because OpenAL
// Soft reads its configuration once per process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/vox.h"
#include "tests/audio/support/soundfiles.h"
#include "tests/audio/support/stageddevices.h"

namespace {

std::uint32_t read32(const unsigned char* at) {
  return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
         (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

// The 16-bit samples of the wave writer's file (everything behind its "data" header).
std::vector<short> writtenSamples(const std::string& path, int& channels, int& bits) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  std::vector<short> samples;
  std::size_t at = 12;
  while (file.size() >= 12 && at + 8 <= file.size()) {
    const std::uint32_t length = read32(&file[at + 4]);
    if (std::memcmp(&file[at], "fmt ", 4) == 0 && at + 24 <= file.size()) {
      channels = file[at + 10] | (file[at + 11] << 8);
      bits = file[at + 22] | (file[at + 23] << 8);
    }
    if (std::memcmp(&file[at], "data", 4) == 0) {
      for (std::size_t i = at + 8; i + 1 < file.size(); i += 2)
        samples.push_back(static_cast<short>(file[i] | (file[i + 1] << 8)));
      break;
    }
    at += 8 + length + (length & 1u);
  }
  return samples;
}

double loudness(const std::vector<short>& samples, std::size_t first, std::size_t last) {
  double sum = 0.0;
  for (std::size_t i = first; i < last; ++i) sum += static_cast<double>(samples[i]) * samples[i];
  return last > first ? std::sqrt(sum / static_cast<double>(last - first)) : 0.0;
}

TEST(WaveOutputTest, AStreamedTrackReachesTheDeviceAndLoops) {
  voxtest::tempfolder folder;
  const std::string output = folder.path("out.wav");
  const std::string config = folder.path("alsoft.conf");
  {
    std::ofstream conf(config);
    conf << "[general]\nchannels = stereo\nsample-type = int16\nfrequency = 44100\n"
         << "[wave]\nfile = " << output << "\n";
  }
  // Before the first OpenAL call of the process, which reads them.
  setenv("ALSOFT_DRIVERS", "wave", 1);
  setenv("ALSOFT_CONF", config.c_str(), 1);

  const std::string track = folder.path("track.ogg");
  voxtest::writeogg(track, 2, 44100, 0.4, 0.5);

  voxtest::capturelog();
  vox::start();
  vox::logcallback = nullptr;
  const std::vector<std::string>& lines = voxtest::loglines();
  ASSERT_NE(std::find(lines.begin(), lines.end(), "vox success"), lines.end());
  ASSERT_NE(vox::system::current().m_context, nullptr);

  vox::musicmanager& music = vox::util::singleton<vox::musicmanager>::instance();
  music.play(track, 1);
  // Frames of 10 ms for 1.3 s of real time: more than three times the track.
  for (int frame = 0; frame < 130; ++frame) {
    vox::update();
    usleep(10000);
  }
  EXPECT_EQ(music.m_implementation->m_stream->m_state, 1);
  vox::stop();  // closes the device, which completes the file

  int channels = 0, bits = 0;
  const std::vector<short> samples = writtenSamples(output, channels, bits);
  ASSERT_EQ(bits, 16);
  ASSERT_EQ(channels, 2);
  const std::size_t perWindow = 44100 / 10 * 2;
  ASSERT_GT(samples.size(), 10 * perWindow) << "about a second of output was written";

  // Sound from early on, and still sound in the last windows, long after the
  // track's own length: it looped.
  std::size_t loud = 0;
  const std::size_t windows = samples.size() / perWindow;
  for (std::size_t w = 0; w < windows; ++w)
    loud += loudness(samples, w * perWindow, (w + 1) * perWindow) > 3000.0 ? 1 : 0;
  EXPECT_GE(loud, windows - 2);
  EXPECT_GT(loudness(samples, (windows - 2) * perWindow, (windows - 1) * perWindow), 3000.0);
}

}  // namespace
