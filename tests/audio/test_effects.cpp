// Sound effects: reading WAVE files, sharing buffers by path, the source pool's
// limit and the effect volume, played on a loopback device.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "audio/vox.h"
#include "tests/audio/support/soundfiles.h"
#include "tests/audio/support/stageddevices.h"

namespace {

using voxtest::bytes;
using voxtest::chunk;
using voxtest::chunkclaiming;
using voxtest::fmtchunk;
using voxtest::riff;
using voxtest::waveformat;

// Loads generated WAVE files through the sample manager and inspects the buffers and sources that
// result, both in the pools and in OpenAL itself. Each test starts in a fresh folder with the
// library running; it writes its files, calls play or get with a path, and then reads the state.
// play leaves the sample in m_playing until an update finds it ended, while get hands it to the
// caller. A loopback device moves on only when the test renders, so an effect cannot end before
// voxtest::render is called.
constexpr std::uint16_t kPcm = 1;
// With this tag the speaker mask takes part in choosing the format: two channels give stereo for
// mask 0x3 and rear for 0x30.
constexpr std::uint16_t kExtensible = 0xFFFE;

class EffectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The effect paths are relative, as in the game: they resolve in a fresh folder.
    m_previous = std::filesystem::current_path();
    std::filesystem::current_path(m_folder.path(""));
    std::filesystem::create_directories("data/sfx");
    voxtest::stageloopback();
    vox::start();
  }

  void TearDown() override {
    // stop throws when a sample is still held, so a test must drop its handles before it ends.
    vox::stop();
    voxtest::unstagedevices();
    // m_folder is destroyed after TearDown, so the working directory is moved out of it first.
    std::filesystem::current_path(m_previous);
  }

  vox::samplemanager& effects() { return vox::util::singleton<vox::samplemanager>::instance(); }
  // pool throws without a running system, so buffers and sources can be asked only between start
  // and stop.
  const std::list<vox::buffer*>& buffers() { return vox::bufferpool::pool().objects(); }
  const std::list<vox::source*>& sources() { return vox::sourcepool::pool().objects(); }

  static ALint bufferValue(const vox::buffer* loaded, ALenum what) {
    // A failed query writes nothing, so -1 comes back, which no expected value here equals.
    ALint value = -1;
    alGetBufferi(loaded->m_buffer, what, &value);
    return value;
  }

  static ALint sourceValue(ALuint source, ALenum what) {
    ALint value = -1;
    alGetSourcei(source, what, &value);
    return value;
  }

  static float sourceGain(ALuint source) {
    float gain = -1.0f;
    alGetSourcef(source, AL_GAIN, &gain);
    return gain;
  }

  // Writes a file of a tone that lasts the given seconds at 22050 Hz, mono 16-bit.
  static void writeEffect(const std::string& path, double seconds = 0.05, std::uint32_t rate = 22050) {
    waveformat format;
    format.rate = rate;
    // The number of frames is cut to a whole number: 0.05 s at 22050 Hz is 1102.5, so 1102 frames.
    voxtest::writefile(path, voxtest::wavefile(format, static_cast<std::uint32_t>(seconds * rate)));
  }

  // The message of the vox exception that get throws for the file, or "".
  std::string loadFailure(const std::string& path) {
    try {
      // The returned handle is a discarded temporary, so a file that does load is let go again at
      // once. Exceptions other than critical pass through and fail the test.
      effects().get(path);
    } catch (const vox::except::critical& e) {
      EXPECT_EQ(e.m_severity, 2);
      return e.m_message;
    }
    return "";
  }

  voxtest::tempfolder m_folder;
  std::filesystem::path m_previous;
};

struct layoutcase {
  std::uint16_t tag, channels, bits;
  std::uint32_t mask;
  const char* format;  // null: a format error
};

// For the extensible tag the channel count must fit the mask: 0x3F has six bits set, so it fits 6
// channels and is refused with 8. Four channels are accepted at 16 bits and refused at 8, with
// either tag.
const layoutcase kLayouts[] = {
    {kPcm, 1, 16, 0, "AL_FORMAT_MONO16"},
    {kPcm, 1, 8, 0, "AL_FORMAT_MONO8"},
    {kPcm, 2, 16, 0, "AL_FORMAT_STEREO16"},
    {kPcm, 2, 8, 0, "AL_FORMAT_STEREO8"},
    {kPcm, 4, 16, 0, "AL_FORMAT_QUAD16"},
    {kExtensible, 1, 16, 0x4, "AL_FORMAT_MONO16"},
    {kExtensible, 1, 8, 0x4, "AL_FORMAT_MONO8"},
    {kExtensible, 2, 16, 0x3, "AL_FORMAT_STEREO16"},
    {kExtensible, 2, 8, 0x3, "AL_FORMAT_STEREO8"},
    {kExtensible, 2, 16, 0x30, "AL_FORMAT_REAR16"},
    {kExtensible, 4, 16, 0x33, "AL_FORMAT_QUAD16"},
    {kExtensible, 6, 16, 0x3F, "AL_FORMAT_51CHN16"},
    {kExtensible, 7, 16, 0x13F, "AL_FORMAT_61CHN16"},
    {kExtensible, 8, 16, 0x63F, "AL_FORMAT_71CHN16"},
    // Layouts without a format.
    {kPcm, 3, 16, 0, nullptr},
    {kPcm, 4, 8, 0, nullptr},
    {kPcm, 6, 16, 0, nullptr},
    {kPcm, 1, 24, 0, nullptr},
    {kPcm, 2, 32, 0, nullptr},
    {kExtensible, 2, 16, 0x4, nullptr},
    {kExtensible, 1, 16, 0x3, nullptr},
    {kExtensible, 4, 8, 0x33, nullptr},
    {kExtensible, 6, 8, 0x3F, nullptr},
    {kExtensible, 8, 16, 0x3F, nullptr},
};

TEST_F(EffectTest, ChannelLayoutsLoadAsTheirFormatOrFail) {
  int index = 0;
  for (const layoutcase& c : kLayouts) {
    SCOPED_TRACE(testing::Message() << "tag " << c.tag << ", " << c.channels << " ch, " << c.bits
                                    << " bit, mask " << c.mask);
    const char* chosen = vox::waveformatname(c.tag, c.channels, c.bits, c.mask);
    EXPECT_STREQ(chosen, c.format);

    waveformat format{c.tag, c.channels, 11025, c.bits, c.mask};
    const std::string path = "data/sfx/layout" + std::to_string(index++) + ".wav";
    voxtest::writefile(path, voxtest::wavefile(format, 100));
    if (c.format == nullptr) {
      EXPECT_EQ(loadFailure(path), "vox exception: buffer::loadwave media format error");
      continue;
    }
    // The handle keeps the buffer alive during the queries and lets go at the end of each pass,
    // which the empty pool after the loop depends on.
    vox::samplemanager::reference held = effects().get(path);
    const vox::buffer* loaded = held->m_implementation->m_buffer.get();
    EXPECT_EQ(loaded->m_name, path);
    EXPECT_EQ(bufferValue(loaded, AL_CHANNELS), c.channels);
    EXPECT_EQ(bufferValue(loaded, AL_BITS), c.bits);
    EXPECT_EQ(bufferValue(loaded, AL_FREQUENCY), 11025);
    // In bytes: 100 frames of 6 channels at 16 bits are 100 * 6 * 16 / 8 = 1200.
    EXPECT_EQ(bufferValue(loaded, AL_SIZE), 100 * c.channels * c.bits / 8);
  }
  EXPECT_TRUE(buffers().empty()) << "failed loads leave no buffer behind";
}

TEST_F(EffectTest, FilesThatCannotBeReadAreMediaNotFound) {
  const waveformat mono;
  const bytes format = fmtchunk(mono);
  const bytes data = chunk("data", voxtest::tone(mono, 50));
  waveformat floating = mono;
  floating.tag = 3;
  bytes noriff = voxtest::wavefile(mono, 50);
  noriff[0] = 'X';
  bytes nowave = voxtest::wavefile(mono, 50);
  nowave[8] = 'X';

  // Some lengths sit on the limits: 65 claims one byte more than the 64 present, and 0xFFFFFFF0 is
  // so near the 32-bit maximum that adding an offset of 16 or more in 32 bits would wrap round to
  // a small number. A 42-byte fmt chunk is passed over rather than read, so the file then counts
  // as having none.
  const struct {
    const char* what;
    bytes content;
  } cases[] = {
      {"an empty file", {}},
      {"a cut header", bytes{'R', 'I', 'F', 'F', 0, 0}},
      {"no RIFF", noriff},
      {"no WAVE", nowave},
      {"no fmt chunk", riff({data})},
      {"an unknown format tag", riff({fmtchunk(floating), data})},
      {"a fmt chunk too short for its fields", riff({chunk("fmt ", bytes(12, 1)), data})},
      {"only a fmt chunk longer than 40 bytes", riff({chunk("fmt ", bytes(42, 1)), data})},
      {"no data chunk", riff({format})},
      {"an empty data chunk", riff({format, chunk("data", {})})},
      {"a data chunk longer than the file", riff({format, chunkclaiming("data", 0xFFFFFFF0u, bytes(64, 7))})},
      {"a data chunk one byte longer than the file", riff({format, chunkclaiming("data", 65, bytes(64, 7))})},
      {"a fmt chunk longer than the file", riff({chunkclaiming("fmt ", 30, bytes(8, 1))})},
  };
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = "data/sfx/bad" + std::to_string(index++) + ".wav";
    voxtest::writefile(path, c.content);
    EXPECT_EQ(loadFailure(path), "vox exception: buffer::loadwave media not found");
  }
  EXPECT_EQ(loadFailure("data/sfx/none.wav"), "vox exception: buffer::loadwave media not found");
  EXPECT_TRUE(buffers().empty());
  EXPECT_TRUE(effects().objects().empty());

  // Out of play, as the screens call it.
  try {
    // SFX_COIN was not written to this folder. play fails like get and must not leave an entry in
    // m_playing.
    effects().play(SFX_COIN);
    ADD_FAILURE() << "no exception";
  } catch (const vox::except::condition& e) {
    EXPECT_EQ(e.m_message, "vox exception: buffer::loadwave media not found");
  }
  EXPECT_TRUE(effects().m_playing.empty());
}

TEST_F(EffectTest, ChunkWalkPadsOddChunksAndSkipsOthers) {
  waveformat mono8;
  mono8.bits = 8;
  waveformat floating;
  floating.tag = 3;
  // Three bytes need a pad byte to reach an even length; a walk that forgot it would read the next
  // chunk's name one byte early.
  const bytes threebytes = {0x80, 0x90, 0xA0};
  const bytes extensible = fmtchunk(waveformat{kExtensible, 2, 22050, 16, 0x3});

  const struct {
    const char* what;
    bytes content;
    int size;  // of the uploaded data
    int channels;
  } cases[] = {
      {"an odd data chunk before the fmt chunk", riff({chunk("data", threebytes), fmtchunk(mono8)}), 3, 1},
      {"an odd unknown chunk first",
       riff({chunk("LIST", bytes(5, 9)), fmtchunk(mono8), chunk("data", threebytes)}), 3, 1},
      {"a fmt chunk longer than 40 bytes is skipped",
       riff({chunk("fmt ", bytes(44, 1)), fmtchunk(mono8), chunk("data", threebytes)}), 3, 1},
      {"the 40-byte extensible fmt chunk", riff({extensible, chunk("data", bytes(8, 0))}), 8, 2},
      {"a trailing chunk that runs past the end",
       riff({fmtchunk(mono8), chunk("data", threebytes), chunkclaiming("junk", 1000, bytes(4, 0))}), 3, 1},
      {"no pad byte after the last odd chunk",
       [&] {
         bytes file = riff({fmtchunk(mono8), chunk("data", threebytes)});
         // Drops the pad byte, so the data chunk ends exactly where the file does; the missing pad
         // must not count as a cut chunk.
         file.pop_back();
         return file;
       }(),
       3, 1},
  };
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = "data/sfx/walk" + std::to_string(index++) + ".wav";
    voxtest::writefile(path, c.content);
    vox::samplemanager::reference held = effects().get(path);
    const vox::buffer* loaded = held->m_implementation->m_buffer.get();
    EXPECT_EQ(bufferValue(loaded, AL_SIZE), c.size);
    EXPECT_EQ(bufferValue(loaded, AL_CHANNELS), c.channels);
  }
}

TEST_F(EffectTest, UploadErrors) {
  // A rate OpenAL refuses: the upload itself fails.
  waveformat norate;
  norate.rate = 0;
  voxtest::writefile("data/sfx/norate.wav", voxtest::wavefile(norate, 100));
  EXPECT_EQ(loadFailure("data/sfx/norate.wav"), "vox exception: buffer::loadwave internal error");
  EXPECT_TRUE(buffers().empty());

  // An error some earlier call left pending: the buffer stays empty, the effect
  // plays silence and nothing is reported.
  writeEffect(SFX_CLICK_POS);
  // 0xDEAD names no source made here, so OpenAL records an error and keeps it until it is read;
  // the load that follows runs into it.
  alSourcef(0xDEAD, AL_GAIN, 1.0f);
  effects().play(SFX_CLICK_POS);
  ASSERT_EQ(buffers().size(), 1u);
  EXPECT_EQ(bufferValue(buffers().front(), AL_SIZE), 0);
  EXPECT_EQ(effects().m_playing.size(), 1u);
}

TEST_F(EffectTest, OverlappingPlaysShareOneBufferAndALaterPlayReadsAgain) {
  writeEffect(SFX_CLICK_POS);
  effects().play(SFX_CLICK_POS);
  std::filesystem::remove(SFX_CLICK_POS);  // a second read would fail now
  effects().play(SFX_CLICK_POS);

  ASSERT_EQ(buffers().size(), 1u);
  EXPECT_EQ(buffers().front()->m_references, 2);
  EXPECT_EQ(buffers().front()->m_name, SFX_CLICK_POS);
  EXPECT_EQ(sources().size(), 2u);
  ASSERT_EQ(effects().m_playing.size(), 2u);
  EXPECT_NE(effects().m_playing[0].get(), effects().m_playing[1].get());

  // Both end; the next update lets them go with their buffer and sources.
  vox::update();
  EXPECT_EQ(effects().m_playing.size(), 2u) << "still playing before anything was rendered";
  // A tenth of a second, 4410 frames, is longer than the 0.05 s effect.
  voxtest::render(voxtest::kRenderRate / 10);
  vox::update();
  EXPECT_TRUE(effects().m_playing.empty());
  EXPECT_TRUE(effects().objects().empty());
  EXPECT_TRUE(buffers().empty());
  EXPECT_TRUE(sources().empty());

  // The new rate tells a fresh read from a buffer kept since the first plays.
  writeEffect(SFX_CLICK_POS, 0.05, 11025);
  effects().play(SFX_CLICK_POS);
  ASSERT_EQ(buffers().size(), 1u);
  EXPECT_EQ(bufferValue(buffers().front(), AL_FREQUENCY), 11025) << "the file was read again";
}

TEST_F(EffectTest, TheNinthConcurrentEffectIsSilent) {
  // Nothing is rendered in this test, so the eight effects cannot end and free a source.
  writeEffect(SFX_CARD_SINGLE, 2.0);
  for (int i = 0; i < 8; ++i) effects().play(SFX_CARD_SINGLE);
  EXPECT_EQ(effects().m_playing.size(), 8u);
  EXPECT_EQ(sources().size(), 8u);

  // The pool's capacity for effects is 8, so the ninth sample gets no source; play neither throws
  // nor keeps the sample, and the shared buffer stays at 8 holders.
  effects().play(SFX_CARD_SINGLE);
  EXPECT_EQ(effects().m_playing.size(), 8u);
  EXPECT_EQ(effects().objects().size(), 8u) << "the silent sample is not kept";
  EXPECT_EQ(sources().size(), 8u);
  EXPECT_EQ(buffers().front()->m_references, 8);
  for (const vox::samplemanager::reference& playing : effects().m_playing) EXPECT_EQ(playing->state(), 1);
}

TEST_F(EffectTest, VolumeReachesEveryEffectAtOnce) {
  writeEffect(SFX_FIGURE_SET, 2.0);
  for (int i = 0; i < 3; ++i) effects().play(SFX_FIGURE_SET);
  // Sets the gain of the three playing sources and is stored, so the fourth effect below starts at
  // 0.5 as well.
  effects().setvolume(0.5f);
  for (const vox::samplemanager::reference& playing : effects().m_playing)
    EXPECT_FLOAT_EQ(sourceGain(playing->m_implementation->m_source->m_source), 0.5f);

  effects().play(SFX_FIGURE_SET);
  ASSERT_EQ(effects().m_playing.size(), 4u);
  EXPECT_FLOAT_EQ(sourceGain(effects().m_playing.back()->m_implementation->m_source->m_source), 0.5f);
  EXPECT_FLOAT_EQ(effects().m_volume, 0.5f);
}

TEST_F(EffectTest, AHeldSampleRestartsOnAFreshSourceAndKeepsItsFlags) {
  writeEffect(SFX_GAME_WON, 0.05);
  vox::samplemanager::reference jingle = effects().get(SFX_GAME_WON);
  EXPECT_TRUE(effects().m_playing.empty()) << "a held sample is the caller's";
  EXPECT_EQ(jingle->state(), 0);

  ASSERT_TRUE(jingle->play(1));
  // The OpenAL name is copied out, because the second play replaces the source object that holds
  // it.
  const ALuint first = jingle->m_implementation->m_source->m_source;
  // Asks for no loop, yet the flag set by play(1) stays: m_flags is still 1 and the new source
  // loops. The sample once, played with 0 from the start, does end.
  ASSERT_TRUE(jingle->play(0));
  const ALuint second = jingle->m_implementation->m_source->m_source;
  EXPECT_NE(first, second);
  EXPECT_EQ(alIsSource(first), AL_FALSE) << "the old source is gone";
  EXPECT_EQ(sources().size(), 1u);
  EXPECT_EQ(jingle->m_implementation->m_flags, 1u);
  EXPECT_EQ(sourceValue(second, AL_LOOPING), AL_TRUE);
  EXPECT_EQ(sourceValue(second, AL_SOURCE_RELATIVE), AL_TRUE);
  EXPECT_EQ(jingle->state(), 1);

  // Not looped, it ends: the update takes its source back, the caller still holds it.
  vox::samplemanager::reference once = effects().get(SFX_GAME_WON);
  ASSERT_TRUE(once->play(0));
  voxtest::render(voxtest::kRenderRate / 10);
  EXPECT_EQ(once->state(), 0);
  vox::update();
  EXPECT_TRUE(once->m_implementation->m_source.empty());
  EXPECT_EQ(effects().objects().size(), 2u);
  once.release();
  jingle.release();
  EXPECT_TRUE(effects().objects().empty());
  EXPECT_TRUE(buffers().empty());
}

TEST_F(EffectTest, AFullBufferPoolThrowsAndLeavesNothingHalfMade) {
  std::vector<vox::samplemanager::reference> held;
  // Each path gets a buffer of its own, and the held samples keep them, so the pool reaches its
  // capacity of 32.
  for (int i = 0; i < 32; ++i) {
    const std::string path = "data/sfx/fill" + std::to_string(i) + ".wav";
    writeEffect(path);
    held.push_back(effects().get(path));
  }
  writeEffect("data/sfx/onemore.wav");
  try {
    effects().play("data/sfx/onemore.wav");
    ADD_FAILURE() << "no exception";
  } catch (const std::string& text) {
    // The full pool hands out an empty handle, and using it throws this std::string, which is not
    // a vox exception.
    EXPECT_EQ(text, "manager::reference: m_managed\t== NULL");
  }
  EXPECT_EQ(effects().objects().size(), 32u);
  EXPECT_EQ(buffers().size(), 32u);
  EXPECT_TRUE(effects().m_playing.empty());
  // A path already loaded still plays.
  effects().play("data/sfx/fill3.wav");
  EXPECT_EQ(effects().m_playing.size(), 1u);
}

TEST_F(EffectTest, StopWhileAHandleIsStillHeld) {
  // The game-over screen's sample outlives the library when shutdown goes wrong:
  // the leak is reported, and the leftover handle lets go silently.
  writeEffect(SFX_GAME_LOST);
  {
    vox::samplemanager::reference leftover = effects().get(SFX_GAME_LOST);
    try {
      // The leak is thrown out of stop, but the throw must not cut the shutdown short, as the
      // checks below show.
      vox::stop();
      ADD_FAILURE() << "no exception";
    } catch (const std::string& text) {
      EXPECT_EQ(text, "manager:\tleaked objects");
    }
    EXPECT_FALSE(vox::util::singleton<vox::system>::exists()) << "the rest was still taken down";
    EXPECT_EQ(vox::bufferpool::current(), nullptr);
    try {
      leftover.release();
      ADD_FAILURE() << "no exception";
    } catch (const std::string& text) {
      EXPECT_EQ(text, "manager: m_instance\t== NULL");
    }
  }              // the leftover handle's destructor lets go silently
  // TearDown calls vox::stop without asking whether a system exists.
  vox::start();  // for TearDown
}

}  // namespace
