#pragma once
// The ground of the screen tests: the headless engine of the GUI tests, the profile, the
// audio library when a test starts it, and a stage manager; TearDown frees what a test
// built on it, the manager first.

#include <memory>

#include "app/GameStageManager.h"
#include "audio/vox.h"
#include "presentation/profile/GameSettings.h"
#include "tests/presentation/gui/GuiFixture.h"

class StageTest : public guitest::GuiTest {
 protected:
  void TearDown() override {
    theStageManager = nullptr;
    manager.reset();
    delete theSettings;
    theSettings = nullptr;
    if (audio_) vox::stop();
    audio_ = false;
    GuiTest::TearDown();
  }

  std::unique_ptr<GameStageManager> manager;
  bool audio_ = false;  // the audio library was started and is stopped at the end
};
