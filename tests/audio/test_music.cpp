// Music streaming: generated Ogg Vorbis tracks streamed through a loopback device
// whose output the tests render and measure.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/vox.h"
#include "tests/audio/support/soundfiles.h"
#include "tests/audio/support/stageddevices.h"

namespace {

// Streams short generated tracks and measures how loud the rendered output is. Time passes only
// while rendering: play alternates vox::update, which refills the stream's two buffers, with
// chunks of 1024 frames, about 23 ms at 44100 Hz. ov_pcm_tell on the stream shows how far decoding
// has come, apart from what was heard. The current stream is replaced when a track starts and is
// null after a stop, so the tests read it afresh through the music manager.
constexpr int kChunkFrames = 1024;

// OpenAL Soft fades a stopped or turned-down source out over one mixing step;
// quiet is measured after that.
constexpr double kSettle = 0.05;

// Root mean square of interleaved stereo samples, 0..32767.
double loudness(const std::vector<short>& samples, std::size_t first = 0, std::size_t last = SIZE_MAX) {
  last = std::min(last, samples.size());
  double sum = 0.0;
  for (std::size_t i = first; i < last; ++i) sum += static_cast<double>(samples[i]) * samples[i];
  // An empty range counts as silence, 0.0, instead of dividing by zero, so a quiet check needs a
  // range that lies inside the samples to mean anything.
  return last > first ? std::sqrt(sum / static_cast<double>(last - first)) : 0.0;
}

class MusicTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Encoded once for the whole suite. Some tests add files of their own to the same folder, so
    // their names must differ from these.
    s_tracks = new voxtest::tempfolder;
    voxtest::writeogg(s_tracks->path("tone.ogg"), 2, 44100, 1.0, 0.5);
    voxtest::writeogg(s_tracks->path("silence.ogg"), 2, 44100, 1.0, 0.0);
    voxtest::writeogg(s_tracks->path("mono.ogg"), 1, 22050, 1.0, 0.5);
    // 4000 mono frames of two bytes make 8000 bytes, less than a quarter of one 32768-byte fill,
    // so starting it fails.
    voxtest::writeogg(s_tracks->path("short.ogg"), 1, 8000, 0.5, 0.5);
  }

  static void TearDownTestSuite() {
    delete s_tracks;
    s_tracks = nullptr;
  }

  void SetUp() override {
    voxtest::stageloopback();
    vox::start();
  }

  void TearDown() override {
    vox::stop();
    voxtest::unstagedevices();
  }

  static std::string track(const char* name) { return s_tracks->path(name); }
  vox::musicmanager& music() { return vox::util::singleton<vox::musicmanager>::instance(); }
  vox::oggstream* stream() { return music().m_implementation->m_stream; }

  // Renders the given seconds of output, with a frame's update before each chunk.
  static std::vector<short> play(double seconds) {
    std::vector<short> out;
    const int frames = static_cast<int>(seconds * voxtest::kRenderRate);
    for (int done = 0; done < frames; done += kChunkFrames) {
      vox::update();
      // The last chunk is cut to fit: 0.5 s is 22050 frames, 21 chunks of 1024 and one of 546.
      const std::vector<short> chunk = voxtest::render(std::min(kChunkFrames, frames - done));
      out.insert(out.end(), chunk.begin(), chunk.end());
    }
    return out;
  }

  // Samples (of interleaved stereo) in the given seconds.
  static std::size_t at(double seconds) {
    // Doubled after the cast, so the index is even and points at the first sample of a frame: 0.05
    // s is 2205 frames, index 4410.
    return static_cast<std::size_t>(seconds * voxtest::kRenderRate) * 2;
  }

  static inline voxtest::tempfolder* s_tracks = nullptr;
};

TEST_F(MusicTest, ALoopedTrackKeepsRestartingWithoutAGap) {
  music().play(track("tone.ogg"), 1);
  const vox::oggstream* first = stream();
  const std::vector<short> out = play(3.5);
  // 3.5 s of a 1 s track crosses its end three times; windows of 0.1 s keep a short gap from being
  // averaged away.
  for (double t = kSettle; t + 0.1 <= 3.5; t += 0.1)
    EXPECT_GT(loudness(out, at(t), at(t + 0.1)), 5000.0) << "silent at " << t << " s";
  EXPECT_EQ(stream(), first) << "the same stream loops";
  EXPECT_EQ(stream()->m_state, 1);
}

TEST_F(MusicTest, AnUnloopedTrackEndsAndStays) {
  music().play(track("tone.ogg"), 0);
  const std::vector<short> out = play(2.0);
  EXPECT_GT(loudness(out, at(0.0), at(0.5)), 5000.0);
  EXPECT_LT(loudness(out, at(1.5), at(2.0)), 1.0);
  // An ended stream stays in place with m_state 0; it does not become null as it does after a
  // stop.
  ASSERT_NE(stream(), nullptr);
  EXPECT_EQ(stream()->m_state, 0);
}

TEST_F(MusicTest, APlaySwitchesAtOnceAndStartsFromTheBeginningAtTheStoredVolume) {
  // No stream exists yet; the manager keeps the volume for tracks started later.
  music().setvolume(0.25f);
  music().play(track("tone.ogg"), 1);
  const double quarter = loudness(play(0.3));

  // A silent track, so any sound still heard would be the old tone.
  music().play(track("silence.ogg"), 1);
  EXPECT_LT(loudness(play(0.2), at(kSettle)), 1.0) << "the old track stopped at once";
  EXPECT_EQ(stream()->m_buffers[0]->m_name, "oggstrm_buff_00:" + track("silence.ogg"));
  EXPECT_EQ(stream()->m_buffers[1]->m_name, "oggstrm_buff_01:" + track("silence.ogg"));
  float gain = 0.0f;
  alGetSourcef(stream()->m_source->m_source, AL_GAIN, &gain);
  EXPECT_FLOAT_EQ(gain, 0.25f);

  // The same path again restarts it: two fills decoded, nothing more.
  music().play(track("tone.ogg"), 1);
  play(0.5);
  music().play(track("tone.ogg"), 1);
  // Two fills of 32768 bytes at 4 bytes a stereo frame are 16384 frames. No update has run since
  // play, so there is no third fill yet.
  EXPECT_EQ(ov_pcm_tell(&stream()->m_vorbis), 2 * 32768 / 4);
  const double again = loudness(play(0.3));
  EXPECT_NEAR(again, quarter, quarter * 0.1);
  EXPECT_EQ(vox::bufferpool::pool().objects().size(), 2u) << "the old streams' buffers are gone";
  EXPECT_EQ(vox::sourcepool::pool().objects().size(), 1u);
}

TEST_F(MusicTest, VolumeZeroPausesTheDecodingAndTheTrackResumesWhereItStopped) {
  music().play(track("tone.ogg"), 1);
  const double full = loudness(play(0.3));
  music().setvolume(0.0f);
  const ogg_int64_t before = ov_pcm_tell(&stream()->m_vorbis);
  EXPECT_LT(loudness(play(0.5), at(kSettle)), 1.0);
  EXPECT_EQ(ov_pcm_tell(&stream()->m_vorbis), before) << "nothing decoded while silent";
  // state gives 2 for the paused source while m_state stays 1, so an update must not take the
  // pause for an end.
  EXPECT_EQ(stream()->state(), 2);
  EXPECT_EQ(stream()->m_state, 1) << "the stream still counts as playing";
  music().setvolume(0.0f);  // again: still paused
  EXPECT_EQ(stream()->state(), 2);

  // Back at a gain: sound at once, from the queued buffers on, and decoding goes on.
  music().setvolume(1.0f);
  EXPECT_EQ(stream()->state(), 1);
  const std::vector<short> resumed = play(0.6);
  EXPECT_NEAR(loudness(resumed, 0, at(0.3)), full, full * 0.1);
  EXPECT_GT(ov_pcm_tell(&stream()->m_vorbis), before);
  EXPECT_FLOAT_EQ(music().m_implementation->m_volume, 1.0f);

  // A track started while the music is silent starts paused and decodes only its two fills.
  music().setvolume(0.0f);
  music().play(track("tone.ogg"), 1);
  play(0.5);
  EXPECT_EQ(ov_pcm_tell(&stream()->m_vorbis), 2 * 32768 / 4);
  music().setvolume(0.5f);
  EXPECT_GT(loudness(play(0.3)), 2000.0);
}

TEST_F(MusicTest, AMonoTrackStreamsAsMono16) {
  music().play(track("mono.ogg"), 1);
  ALint channels = 0, bits = 0, rate = 0;
  alGetBufferi(stream()->m_buffers[0]->m_buffer, AL_CHANNELS, &channels);
  alGetBufferi(stream()->m_buffers[0]->m_buffer, AL_BITS, &bits);
  alGetBufferi(stream()->m_buffers[0]->m_buffer, AL_FREQUENCY, &rate);
  EXPECT_EQ(channels, 1);
  EXPECT_EQ(bits, 16);
  EXPECT_EQ(rate, 22050);
  const std::vector<short> out = play(2.5);
  EXPECT_GT(loudness(out, at(2.0), at(2.5)), 3000.0);
}

TEST_F(MusicTest, ALateFrameRestartsTheSourceThatRanDry) {
  music().play(track("tone.ogg"), 1);
  // The two queued buffers hold 16384 frames, about 0.37 s, so the source runs out; the updates in
  // play then fill and start it again.
  voxtest::render(voxtest::kRenderRate);  // a second without an update
  EXPECT_EQ(stream()->state(), 0);
  EXPECT_GT(loudness(play(0.3)), 5000.0);
  EXPECT_EQ(stream()->state(), 1);
}

TEST_F(MusicTest, StartFailures) {
  // Returns a copy of the base class, enough for severity and message; -1 marks a call that threw
  // nothing.
  const auto failure = [this](const std::string& path) -> vox::except::condition {
    try {
      music().play(path, 1);
    } catch (const vox::except::condition& e) {
      return e;
    }
    return vox::except::condition(-1, "nothing thrown");
  };

  // Shorter than one buffer of decoded sound: the second fill gets nothing.
  const vox::except::condition tooshort = failure(track("short.ogg"));
  EXPECT_EQ(tooshort.m_severity, 0);
  EXPECT_EQ(tooshort.m_message, "vox exception: oggstream stream error");
  // After this warning the stream stays, stopped; after the missing file below there is none.
  ASSERT_NE(stream(), nullptr);
  EXPECT_EQ(stream()->m_state, 0);
  play(0.1);  // and the frames go on

  music().play(track("tone.ogg"), 1);
  // The tone is playing when this start fails, and it is not kept: the failure leaves no music at
  // all.
  const vox::except::condition missing = failure(track("none.ogg"));
  EXPECT_EQ(missing.m_severity, 2);
  EXPECT_EQ(missing.m_message, "vox exception: oggstream media not found");
  EXPECT_EQ(stream(), nullptr) << "the previous track is gone";
  EXPECT_LT(loudness(play(0.1), at(kSettle)), 1.0);

  voxtest::waveformat wav;
  // The file exists and can be read but holds no Ogg data, so the error is about the format and
  // not a missing file.
  voxtest::writefile(track("notogg.ogg"), voxtest::wavefile(wav, 22050));
  const vox::except::condition notogg = failure(track("notogg.ogg"));
  EXPECT_EQ(notogg.m_severity, 2);
  EXPECT_EQ(notogg.m_message, "vox exception: oggstream media format error");
  EXPECT_TRUE(vox::bufferpool::pool().objects().empty());
  EXPECT_TRUE(vox::sourcepool::pool().objects().empty());
}

TEST_F(MusicTest, StopSilencesAndLetsGo) {
  music().stop();  // nothing to stop
  music().play(track("tone.ogg"), 1);
  play(0.2);
  music().stop();
  EXPECT_EQ(stream(), nullptr);
  EXPECT_LT(loudness(play(0.2), at(kSettle)), 1.0);
  EXPECT_TRUE(vox::bufferpool::pool().objects().empty());
  EXPECT_TRUE(vox::sourcepool::pool().objects().empty());
}

TEST_F(MusicTest, MusicStartsWhileEveryEffectSourceIsTaken) {
  const std::string effect = track("long.wav");
  voxtest::writefile(effect, voxtest::wavefile(voxtest::waveformat{}, 22050 * 3));
  vox::samplemanager& effects = vox::util::singleton<vox::samplemanager>::instance();
  for (int i = 0; i < 9; ++i) effects.play(effect);
  ASSERT_EQ(effects.m_playing.size(), 8u);

  music().play(track("tone.ogg"), 1);
  // The music's source comes on top of the effects' capacity of 8, which makes the 9 objects
  // counted below; a full set of effects cannot keep a track from starting.
  ASSERT_FALSE(stream()->m_source.empty());
  EXPECT_EQ(stream()->state(), 1);
  effects.play(effect);
  EXPECT_EQ(effects.m_playing.size(), 8u) << "effects still get no more than their eight";
  EXPECT_EQ(vox::sourcepool::pool().objects().size(), 9u);

  // With the effects silenced the music is what is heard.
  effects.setvolume(0.0f);
  EXPECT_GT(loudness(play(0.3)), 5000.0);
}

}  // namespace
