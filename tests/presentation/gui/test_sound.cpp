// The control sounds through the audio library itself, on OpenAL Soft's null output:
// a hover and a click each start one effect.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "audio/vox.h"
#include "presentation/gui/hgeGUIMenuItem.h"
#include "tests/presentation/gui/GuiFixture.h"

namespace guitest {
namespace {

TEST_F(GuiTest, SoundsPlayThroughTheAudioLibrary) {
  std::filesystem::path generated = std::filesystem::path(DRUVAN_DATA_ROOT) / "data";
  if (!std::filesystem::exists(generated / "sfx" / "click_pos.wav")) GTEST_SKIP() << "no generated data tree";
  std::filesystem::remove_all("data");
  std::filesystem::create_directory_symlink(generated, "data");
  ::setenv("ALSOFT_DRIVERS", "null", 1);
  ::setenv("ALSOFT_LOGLEVEL", "0", 1);
  setGuiSoundSink(nullptr);
  vox::start();
  start("1 mouse 120 110\n2 down left\n", 2);
  gui->AddCtrl(new hgeGUIMenuItem(0, 4, 0, "Ok", 0, 100, 100));
  runGui();
  vox::samplemanager& effects = vox::util::singleton<vox::samplemanager>::instance();
  EXPECT_EQ(effects.m_playing.size(), 2u) << "one hover and one click";
  stop();
  vox::stop();
}

}  // namespace
}  // namespace guitest
