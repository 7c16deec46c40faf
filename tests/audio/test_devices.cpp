// Device enumeration and selection over staged devices, the exact log lines, the
// pools' capacity and the mute operation without a device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/vox.h"
#include "tests/audio/support/stageddevices.h"

namespace {

using voxtest::stageddevice;

// Starts the library once for each row of a table of staged devices and compares the log lines and
// the names passed to open, in order. A row gives the devices, the default name and the extension
// flag as input, and the rest is what must come out. A row must be staged before vox::start and
// stopped before the next one, since a second start throws. Two further tests cover a library that
// found no device and pools asked for without a running system.
struct selection {
  const char* what;
  std::vector<stageddevice> devices;
  const char* defaultname;
  bool enumeration;
  std::vector<std::string> log;
  // In the first row A, B and C are opened to enumerate them, and the last B is the selection.
  std::vector<std::string> opened;  // every open call, enumeration included
  bool mute;
  unsigned maxsources;
  // One less than maxsources, up to 8: 256 gives 8, 5 gives 4, 3 gives 2; the row with 0 stays at
  // 0. Not compared in mute rows.
  unsigned capacity;
};

// An open or context limit of 1 is used up by the enumeration, so the failure comes at selection.
// In the fourth row B opens once while being listed; the default B then fails, the walk over the
// entries fails on B again and ends at C, giving B, C, B, B, C. In the last row B opens twice, but
// the second context is refused and the system goes mute. With nothing listed, the open is made
// with no name, as <null> shows.
const selection kSelections[] = {
    {"A fails, B is the default, C is listed",
     {{"A", "A", 0}, {"B", "B"}, {"C", "C", -1, -1, 3}},
     "B",
     true,
     {"alc enumerate extension found", "alc enumerate devices: 'A'", "vox selectable devices...",
      "1. B(DEFAULT)[256]\n", "2. C[3]\n", "vox trying default 'B'...", "vox success",
      "vox max sources supported = 256"},
     {"A", "B", "C", "B"},
     false,
     256,
     8},
    {"repeated and empty specifiers are left out",
     {{"X", "Same"}, {"Y", "Same"}, {"Z", ""}, {"W", "W", -1, -1, 3}},
     "W",
     true,
     {"alc enumerate extension found", "alc enumerate devices: 'X'", "vox selectable devices...",
      "1. Same[256]\n", "2. W(DEFAULT)[3]\n", "vox trying default 'W'...", "vox success",
      "vox max sources supported = 3"},
     {"X", "Y", "Z", "W", "W"},
     false,
     3,
     2},
    {"no enumeration extension: the system default is opened by no name",
     {{"", "Hidden"}},
     "Hidden",
     false,
     {"vox selectable devices...", "vox trying default 'Hidden'...", "vox success",
      "vox max sources supported = 0"},
     {"<null>"},
     false,
     0,
     0},
    {"the default fails at selection: the entries are tried in order",
     {{"B", "B", 1}, {"C", "C", -1, -1, 5}},
     "B",
     true,
     {"alc enumerate extension found", "alc enumerate devices: 'B'", "vox selectable devices...",
      "1. B(DEFAULT)[256]\n", "2. C[5]\n", "vox trying default 'B'...", "vox trying 'B'...",
      "vox trying 'C'...", "vox success", "vox max sources supported = 5"},
     {"B", "C", "B", "B", "C"},
     false,
     5,
     4},
    {"no default name: the first entry stands as the default",
     {{"A", "A"}, {"B", "B"}},
     nullptr,
     true,
     {"alc enumerate extension found", "alc enumerate devices: 'A'", "vox selectable devices...",
      "1. A(DEFAULT)[256]\n", "2. B[256]\n", "vox trying default 'NULL'...", "vox success",
      "vox max sources supported = 256"},
     {"A", "B", "A"},
     false,
     256,
     8},
    {"nothing opens: mute",
     {{"A", "A", 0}},
     "A",
     true,
     {"alc enumerate extension found", "alc enumerate devices: 'A'", "vox selectable devices...",
      "vox trying default 'A'...", "vox no suitable devices found"},
     {"A", "<null>"},
     true,
     0,
     0},
    {"no context at selection: mute with nothing further logged",
     {{"B", "B", -1, 1}},
     "B",
     true,
     {"alc enumerate extension found", "alc enumerate devices: 'B'", "vox selectable devices...",
      "1. B(DEFAULT)[256]\n", "vox trying default 'B'...", "vox success", "vox max sources supported = 256"},
     {"B", "B"},
     true,
     256,
     0},
};

class DeviceTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The selection test stops the system itself and the mute test leaves it running, so the check
    // is needed.
    if (vox::util::singleton<vox::system>::exists()) vox::stop();
    vox::logcallback = nullptr;
    voxtest::unstagedevices();
  }
};

TEST_F(DeviceTest, SelectionLogsAndOpensByTheFixedOrder) {
  for (const selection& s : kSelections) {
    SCOPED_TRACE(s.what);
    voxtest::capturelog();
    voxtest::stagedevices(s.devices, s.defaultname, s.enumeration);
    vox::start();
    EXPECT_EQ(voxtest::loglines(), s.log);
    EXPECT_EQ(voxtest::openedNames(), s.opened);

    const vox::system::implementation& audio = vox::system::current();
    EXPECT_EQ(audio.m_context == nullptr, s.mute);
    EXPECT_EQ(audio.m_device == nullptr, s.mute);
    EXPECT_EQ(audio.m_sourcepool == nullptr, s.mute);
    EXPECT_EQ(audio.m_bufferpool == nullptr, s.mute);
    // A mute system has null pools, which the lines below would dereference.
    if (!s.mute) {
      EXPECT_EQ(audio.m_maxsources, s.maxsources);
      EXPECT_EQ(audio.m_sourcepool->capacity(), s.capacity);
      EXPECT_EQ(audio.m_bufferpool->capacity(), 32u);
      EXPECT_EQ(vox::sourcepool::current(), audio.m_sourcepool);
    }
    vox::stop();
    // Checked after mute rows as well; current answers null where pool would throw.
    EXPECT_EQ(vox::sourcepool::current(), nullptr);
    EXPECT_EQ(vox::bufferpool::current(), nullptr);
  }
}

TEST_F(DeviceTest, MuteOperationDoesNothingAndThrowsNothing) {
  voxtest::stagedevices({}, nullptr);
  vox::start();
  ASSERT_EQ(vox::system::current().m_context, nullptr);

  vox::samplemanager& effects = vox::util::singleton<vox::samplemanager>::instance();
  vox::musicmanager& music = vox::util::singleton<vox::musicmanager>::instance();
  // The music calls below run against a missing implementation and must return quietly.
  EXPECT_EQ(music.m_implementation.get(), nullptr);
  for (int frame = 0; frame < 3; ++frame) {
    vox::update();
    effects.play(SFX_CLICK_POS);  // the file does not even exist
    // get answers with an empty handle here instead of throwing for the missing file.
    EXPECT_TRUE(effects.get(SFX_COIN).empty());
    effects.setvolume(0.5f);
    music.play(MUSIC_TRACK_01, 1);
    music.setvolume(0.25f);
    music.stop();
  }
  EXPECT_EQ(effects.m_volume, 1.0f) << "a mute system stores no volume";
  EXPECT_TRUE(effects.objects().empty());
  EXPECT_TRUE(effects.m_playing.empty());
}

TEST_F(DeviceTest, ThePoolsNeedTheirManager) {
  // Outside a running system there is no pool to take a sound object from.
  try {
    vox::sourcepool::pool();
    ADD_FAILURE() << "no exception";
  } catch (const std::string& text) {
    EXPECT_EQ(text, "manager: m_instance\t== NULL");
  }
  // The pool error is a plain std::string, not one of the vox exceptions.
  EXPECT_THROW(vox::bufferpool::pool(), std::string);
}

}  // namespace
