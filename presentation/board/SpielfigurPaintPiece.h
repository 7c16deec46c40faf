#pragma once
// One playing figure: a piece of a seat, waiting beside the board or standing on a path
// step or a Moorvale cell. It chooses the sound that ends its moves.

#include <cstdint>
#include <string>

#include "logic/rules/Types.h"
#include "presentation/board/BasePaintPiece.h"
#include "presentation/layout/LayoutData.h"

namespace xq::druvan {
class Piece;
}

constexpr int FigureLabelSize = 28;

class SpielfigurPaintPiece : public BasePaintPiece {
 public:
  PaintPieceSprite* normalSprite;
  PaintPieceSprite* doubleSprite;
  PaintPieceSprite* symbolSprite;
  PaintPieceSprite** countSprites;  // badges for 2, 3, 4 and 5 waiting pieces; not owned
  int32_t colorIndex;
  int32_t playerIndex = -1;
  int32_t pieceIndex;
  int32_t kind = xq::druvan::PieceNormal;  // the piece kind the figure shows
  bool isDouble = false;
  int32_t path = 0;  // -1 off the board
  int32_t step = 0;
  int32_t stackCount = 0;
  int32_t waitingCount = -1;
  // The end-of-move sound flags, in the order in which they are tested.
  bool reachedEnd = false;      // bonus_large
  bool onClover = false;        // bonus_small
  bool onPointTile = false;     // bonus_small_02
  bool onDiscardBonus = false;  // Drop_plate
  bool silent = false;          // the last change kept the step: no end-of-move sound
  char countLabel[FigureLabelSize] = {};

  SpielfigurPaintPiece(PaintPieceSprite* normalSprite, int32_t colorIndex, PaintPieceSprite* doubleSprite,
                       PaintPieceSprite* symbolSprite, PaintPieceSprite** countSprites, int32_t pieceIndex);

  void reset() override;
  void setup(xq::druvan::Match* match, BoardView* view) override;
  void sync(xq::druvan::Match* match, BoardView* view) override;
  void render(xq::druvan::Match* match, BoardView* view) override;
  virtual void followShownPlayer(xq::druvan::Match* match, BoardView* view);
  virtual void tutorialShow(BoardView* view);
  virtual void setWaitingCount(int32_t n);
  virtual void tutorialMove(BoardView* view, int32_t path, int32_t step, bool clover, bool pointTile);

  // The number shown beside a waiting figure, -1 for none.
  int32_t countWaiting(xq::druvan::Match* match, BoardView* view);

 protected:
  // The first arrival flag that is set chooses the sound; none while silent.
  const std::string* arrivalSound() const override;

 private:
  // Where the figure's piece stands in the match: path key and step (-1, -1 off the
  // board), the number of figures sharing the place and this figure's member index.
  struct Place {
    int32_t path = -1;
    int32_t step = -1;
    int32_t count = 0;
    int32_t member = 0;
  };

  // The figure's piece in the match, or null.
  xq::druvan::Piece* pieceIn(xq::druvan::Match* match) const;
  Place placeIn(xq::druvan::Match* match) const;
  // The screen place of a figure at the place, its group offset included.
  LayoutPoint targetOf(const Place& place, xq::druvan::Match* match, BoardView* view) const;
  // Sets the arrival flags for a move that ends on the new step.
  void chooseArrivalSound(xq::druvan::Match* match, int32_t newStep);
  void clearSoundFlags();
};
