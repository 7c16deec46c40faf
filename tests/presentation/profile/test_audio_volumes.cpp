// The option volumes reach the audio library's two managers.
#include <cstdlib>

#include "ProfileFixture.h"
#include "audio/vox.h"

namespace {

using AudioVolumesTest = ProfileTest;

TEST_F(AudioVolumesTest, AppliedToBothManagers) {
  GameSettings& s = load();
  // This has to come before vox::start, as it expects the call to fail without a running library.
  EXPECT_ANY_THROW(s.applyAudioVolumes()) << "the audio library is not started";

  // OpenAL Soft's silent output, so the test needs no sound device.
  ::setenv("ALSOFT_DRIVERS", "null", 1);
  vox::start();
  // Stops the library on every way out, also when the ASSERT below returns early from the test.
  struct Stop {
    ~Stop() { vox::stop(); }
  } stopAtEnd;
  struct Case {
    bool sfxOn;
    int32_t sfxVolume;
    bool musicOn;
    int32_t musicVolume;
    float sfx;
    float music;
  };
  // Volumes are percentages, so 25 becomes 0.25. A switch that is off gives 0 whatever its volume
  // says: 80 with effects off and 70 with music off both arrive as 0.
  for (const Case& c : {Case{true, 100, true, 50, 1.0f, 0.5f}, Case{false, 80, true, 0, 0.0f, 0.0f},
                        Case{true, 25, false, 70, 0.25f, 0.0f}}) {
    s.sfxOn = c.sfxOn;
    s.sfxVolume = c.sfxVolume;
    s.musicOn = c.musicOn;
    s.musicVolume = c.musicVolume;
    s.applyAudioVolumes();
    EXPECT_FLOAT_EQ(vox::util::singleton<vox::samplemanager>::instance().m_volume, c.sfx);
    vox::musicmanager& music = vox::util::singleton<vox::musicmanager>::instance();
    ASSERT_NE(music.m_implementation.get(), nullptr) << "the silent output gives a context";
    EXPECT_FLOAT_EQ(music.m_implementation->m_volume, c.music);
  }
}

}  // namespace
