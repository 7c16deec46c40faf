#pragma once
// The credits: ninety lines of the string table scroll up through the text window over
// the menu background, round and round, until a key returns to the main menu.

#include "presentation/gui/GameStage.h"

constexpr int CreditsLineCount = 90;
constexpr float CreditsScrollSpeed = 30.0f;  // pixels per second

// The scroll offset after seconds: the text moves up at the scroll speed and starts
// again at the window's bottom once its last line (lineHeight apart) has left the top.
float nextCreditsOffset(float offset, float seconds, float lineHeight, float windowHeight);

class GameStageCredits : public GameStage {
 public:
  GameStageCredits();

  // Restarts the text at the bottom of the window.
  void enter() override;
  bool update(float seconds) override;
  void render() override;

  // How far the first line stands below the window's top; it falls as the text moves up.
  float scrollOffset = 0;
};
