#pragma once
// The program's objects as the shell builds them (resources, audio, profile, stage
// manager with every screen) in a headless engine inside a temporary working directory
// with the generated data tree and a test "Druvan.ini". A test may hand the engine an
// input script and screenshot frames and then run the engine's own frame loop.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/screens/game/GameStageGame.h"

class PlayerStatusPaintPiece;

namespace endgame {

constexpr float Frame = 1.0f / 60.0f;

class EndGameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the engine and the program's objects; script: input script text (none when
  // empty); shots: screenshot frames ("" none).
  void boot(const std::string& script = "", const std::string& shots = "");
  // Seats the named seats (a leading '*' marks a computer seat of strength Easy) and
  // enters the in-game screen in the mode, then runs frames until the cards are dealt.
  void startGame(GameMode mode, const std::vector<std::string>& seats);
  // The in-game screen.
  GameStageGame& game() const;
  PlayerStatusPaintPiece& panel(int seat) const;
  // Sets a panel as the final ranking left it.
  void setResult(int seat, int rank, int pieceScore, int bonusScore = 0) const;
  // Runs the engine loop for frames frames, calling step once per frame before the screen
  // renders (step returns true to end early).
  void runLoop(int frames, const std::function<bool(int frame)>& step);
  std::vector<std::string> logLines() const;
  // What a fresh process reads from "Druvan.ini" and "scores.dat" here, by key
  // ("unlocked.1", "solitaire.1.1.0", "achievement.0", "campaign", "field.1.2", ...).
  std::map<std::string, std::string> readProfile() const;
  const std::filesystem::path& dir() const { return workDir_; }

 private:
  std::filesystem::path previousDir_;
  std::filesystem::path workDir_;
  bool booted_ = false;
};

}  // namespace endgame
