#include "presentation/board/SpielfigurPaintPiece.h"

#include "audio/AudioFileNames.h"

SpielfigurPaintPiece::SpielfigurPaintPiece(PaintPieceSprite* normal, int32_t colour, PaintPieceSprite* twice,
                                           PaintPieceSprite* symbol, PaintPieceSprite** badges, int32_t piece)
    : BasePaintPiece(PaintPieceSpielfigur, normal),
      normalSprite(normal),
      doubleSprite(twice),
      symbolSprite(symbol),
      countSprites(badges),
      colorIndex(colour),
      pieceIndex(piece) {}

void SpielfigurPaintPiece::reset() {
  BasePaintPiece::reset();
  kind = 0;
  isDouble = false;
  path = 0;
  step = 0;
  stackCount = 0;
  waitingCount = -1;
  reachedEnd = onClover = onPointTile = onDiscardBonus = silent = false;
  countLabel[0] = '\0';
}

void SpielfigurPaintPiece::setup(xq::druvan::Match*, BoardView*) {}

void SpielfigurPaintPiece::sync(xq::druvan::Match*, BoardView*) {}

void SpielfigurPaintPiece::render(xq::druvan::Match* m, BoardView* v) { BasePaintPiece::render(m, v); }

void SpielfigurPaintPiece::followShownPlayer(xq::druvan::Match*, BoardView*) {}

void SpielfigurPaintPiece::tutorialShow(BoardView*) {}

void SpielfigurPaintPiece::setWaitingCount(int32_t n) { waitingCount = n; }

void SpielfigurPaintPiece::tutorialMove(BoardView*, int32_t, int32_t, bool, bool) {}

int32_t SpielfigurPaintPiece::countWaiting(xq::druvan::Match*, BoardView*) { return -1; }

const std::string* SpielfigurPaintPiece::arrivalSound() const {
  if (silent) return nullptr;
  if (reachedEnd) return &SFX_BONUS_LARGE;
  if (onClover) return &SFX_BONUS_SMALL;
  if (onPointTile) return &SFX_BONUS_SMALL_02;
  if (onDiscardBonus) return &SFX_DROP_PLATE;
  return nullptr;
}
