// The options screen writes Druvan.ini once per change, whatever the number of keys:
// counted through the file writer's seam, inside a headless engine. The match start and
// the campaign map's field start are counted beside the game screen's own tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "app/GameStageManager.h"
#include "app/MessageBoxTypes.h"
#include "app/screens/options/GameStageOptions.h"
#include "audio/vox.h"
#include "platform/engine/IniFile.h"
#include "presentation/profile/GameSettings.h"
#include "tests/app/FakeStage.h"
#include "tests/app/screens/StageTest.h"
#include "tests/platform/files/ReplaceCounter.h"
#include "tests/presentation/gui/GuiFixture.h"

namespace {

const bool kNullAudio = [] { return setenv("ALSOFT_DRIVERS", "null", 0) == 0; }();

// A campaign inside way 1 at field 2: way 0 and two fields of way 1 won.
const char kInsideWay1[] =
    "[Options]\nFullscreen=0\nSFXOn=0\nMusicOn=0\n"
    "[Sol_RM]\nway=1\nfield=2\ndruidpoints=700\n"
    "[Sol_RM_Gamefield]\n"
    "Way_0_Field_0_enabled=1\nWay_0_Field_1_enabled=1\nWay_0_Field_2_enabled=1\nWay_0_Field_3_enabled=1\n"
    "Way_0_Field_3_druidpoints=450\nWay_1_Field_0_enabled=1\nWay_1_Field_1_enabled=1\n"
    "Way_1_Field_1_druidpoints=700\n";

// The value of a key as the file on disk holds it, or "-" when it is missing.
std::string stored(const char* section, const char* key) {
  IniFile file;
  file.Open("Druvan.ini");
  std::string value;
  return file.Get(section, key, &value) ? value : "-";
}

class ProfileWritesTest : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    journal().clear();
  }

  // The engine with the input script, the profile of the ini text and a manager with
  // recording screens around the screens under test.
  void build(const std::string& script, int frames) {
    std::ofstream("Druvan.ini") << kInsideWay1;
    start(script, frames);
    vox::start();
    audio_ = true;
    theEngine->System_SetState(HGE_INIFILE, "Druvan.ini");
    theSettings = new GameSettings();
    manager = std::make_unique<GameStageManager>(GameStageManager::Empty{});
    theStageManager = manager.get();
    manager->registerStage(Stage::MainMenu, new FakeStage("main menu"));
  }

  void runStages() {
    run([&](int) {
      if (manager->current != nullptr) manager->current->update(theEngine->Timer_GetDelta());
    });
  }
};

TEST_F(ProfileWritesTest, OptionsAcceptAndTheCampaignResetEachWriteTheFileOnce) {
  build("60 mouse 475 404\n61 click left\n70 mouse 645 601\n71 click left\n", 160);
  manager->registerStage(Stage::Options, new GameStageOptions());
  manager->changeStage(Stage::Options);
  ReplaceCounter counter("Druvan.ini");
  runStages();
  ASSERT_EQ(manager->currentId, Stage::MainMenu) << "Accept left the screen";
  EXPECT_EQ(counter.writes(), 1) << "Accept";
  EXPECT_EQ(stored("Options", "SFXOn"), "1") << "the sound switched on by the click";
  EXPECT_EQ(stored("Player4MV", "Difficulty"), "1") << "the last key of the options is in the same write";

  // The question answered with Ok: 20 fields and the start record, in one write.
  counter.reset();
  static_cast<GameStageOptions*>(manager->getStage(Stage::Options))
      ->notify(MessageBoxTag::ResetCampaign, MessageBoxButton::OkRight, nullptr);
  EXPECT_EQ(counter.writes(), 1) << "reset";
  EXPECT_EQ(stored("Sol_RM", "field"), "0");
  EXPECT_EQ(stored("Sol_RM", "druidpoints"), "0");
  EXPECT_EQ(stored("Sol_RM_Gamefield", "Way_1_Field_1_enabled"), "0");
  EXPECT_EQ(stored("Sol_RM_Gamefield", "Way_3_Field_5_prevdoublePieces"), "0");
  EXPECT_EQ(theSettings->getHighestReachableLevel(), 0) << "memory took over the new campaign";
}

}  // namespace
