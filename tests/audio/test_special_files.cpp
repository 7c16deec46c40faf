// Effects and music in front of things that are not plain files: each fails at once,
// as a missing file does.
#include <gtest/gtest.h>

#include <string>

#include "audio/vox.h"
#include "tests/audio/support/soundfiles.h"
#include "tests/audio/support/stageddevices.h"
#include "tests/platform/files/SpecialFiles.h"

namespace {

class SpecialSoundFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    voxtest::stageloopback();
    vox::start();
  }
  void TearDown() override {
    vox::stop();
    voxtest::unstagedevices();
  }

  // The message of the exception the call throws, or "".
  template <typename Call>
  static std::string failure(Call call) {
    try {
      call();
    } catch (const vox::except::condition& e) {
      return e.m_message;
    }
    return "";
  }

  voxtest::tempfolder m_folder;
};

TEST_F(SpecialSoundFileTest, EffectsAndMusicRefuseWhatIsNotAPlainFile) {
  auto& effects = vox::util::singleton<vox::samplemanager>::instance();
  auto& music = vox::util::singleton<vox::musicmanager>::instance();
  const std::string wave = m_folder.path("effect.wav"), ogg = m_folder.path("track.ogg");
  for (const SpecialFileCase& c : kSpecialFiles) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(placeSpecialFile(wave, c.kind));
    EXPECT_EQ(failure([&] { effects.get(wave); }), "vox exception: buffer::loadwave media not found");
    ASSERT_TRUE(placeSpecialFile(ogg, c.kind));
    // A large regular file is streamed and so opened; its content is no Ogg stream.
    EXPECT_EQ(failure([&] { music.play(ogg, 1); }), c.kind == SpecialFile::Oversize
                                                        ? "vox exception: oggstream media format error"
                                                        : "vox exception: oggstream media not found");
  }
  EXPECT_TRUE(vox::bufferpool::pool().objects().empty());
  EXPECT_TRUE(vox::sourcepool::pool().objects().empty());
}

}  // namespace
