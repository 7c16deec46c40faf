#pragma once
// Shared pieces of the board tests: a headless engine, caught sounds, a chosen game
// speed and a picture holder that records what it is asked to draw.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/HGE.h"
#include "presentation/board/PaintPieceSprite.h"

namespace boardtest {

// A headless engine for the test (not started: its clock stands still), the board's
// sounds caught into sounds(), and the game speed set to 1.
class BoardEngine {
 public:
  BoardEngine();
  ~BoardEngine();
  BoardEngine(const BoardEngine&) = delete;
  BoardEngine& operator=(const BoardEngine&) = delete;

  HGE* engine() const { return engine_; }

 private:
  HGE* engine_;
};

// The sound paths played since the last clear.
std::vector<std::string>& sounds();

// The game-speed factor every animation step reads from now on.
void setGameSpeed(float factor);

// A picture that loads nothing and records each drawing call: "render", "render
// translucent", "glow <colour>" or "over".
class RecordingSprite : public PaintPieceSprite {
 public:
  RecordingSprite() : PaintPieceSprite(nullptr, nullptr, nullptr, HotspotCentre) {}

  void Render(float x, float y, float rotation, float scale, bool translucent) override;
  void RenderGlow(float x, float y, float rotation, float scale, uint32_t colour) override;
  void RenderOver(float x, float y, float rotation, float scale) override;

  std::vector<std::string> calls;
};

}  // namespace boardtest
