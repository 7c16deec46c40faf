#pragma once
// The in-game screen in a headless engine that is not started: a temporary working
// directory with the generated data tree and the engine log, the shared resources, and
// one screen whose matches are set up directly (no menus, no stage manager).

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/screens/game/GameStageGame.h"

namespace gametest {

struct SeatSpec {
  bool human;
  int strength;
};

class GameScreenTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Seats the seats and sets up a match of the mode on this machine.
  void startMatch(GameMode mode, const std::vector<SeatSpec>& seats, float timeLimit = -1.0f);
  // Sets up the campaign field of the way for one human seat.
  void startCampaignField(int way, int field);
  // Frames of the local driver until the dealing intro has ended; false if it did not.
  bool finishIntro();
  // The lines of "logfile.txt" as the engine wrote them so far.
  std::vector<std::string> logLines() const;

  std::unique_ptr<GameStageGame> screen;

 private:
  std::filesystem::path previousDir_;
  std::filesystem::path workDir_;
};

}  // namespace gametest
