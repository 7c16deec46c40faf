#pragma once
// The campaign's score board: the field's points, target, druid points and way name.

#include <cstdint>

#include "presentation/board/BasePaintPiece.h"

constexpr int ScoreBoardTextSize = 28;

class SolPunkteTafelPaintPiece : public BasePaintPiece {
 public:
  int32_t piecePoints = 0;
  int32_t bonusPoints = 0;
  int32_t targetPoints = 0;
  int32_t druidPoints = 0;
  int32_t totalPoints = 0;  // field points and druid points, as the total shows them
  int32_t fieldCount = 0;
  char pointsText[ScoreBoardTextSize] = {};
  char targetText[ScoreBoardTextSize] = {};
  char druidText[ScoreBoardTextSize] = {};
  char wayText[ScoreBoardTextSize] = {};
  bool arrived = false;  // the board has slid in; its texts may be drawn

  explicit SolPunkteTafelPaintPiece(PaintPieceSprite* sprite);

  void reset() override;
  void setup(xq::druvan::Match* match, BoardView* view) override;
  // Marks the board arrived once it slides: a slide begun since the last frame or still
  // running after this step.
  void update(float dt) override;
  void render(xq::druvan::Match* match, BoardView* view) override;
  virtual void refreshPieceScore(xq::druvan::Match* match, BoardView* view);
  virtual void refreshBonusScore(xq::druvan::Match* match, BoardView* view);
  virtual void refreshTotal(xq::druvan::Match* match, BoardView* view);

 private:
  // The points and target texts of the stored values, bounded into their buffers.
  void writePoints();
  // The glowing hold that marks a changed number.
  void startHold();
};
