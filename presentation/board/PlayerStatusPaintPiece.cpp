#include "presentation/board/PlayerStatusPaintPiece.h"

PlayerStatusPaintPiece::PlayerStatusPaintPiece(int32_t colour, PaintPieceSprite* panelSprite,
                                               PaintPieceSprite** cards, PaintPieceSprite* wishStone,
                                               PaintPieceSprite* coin, PaintPieceSprite** rowMarkers,
                                               PaintPieceSprite** details,
                                               PaintPieceSprite* const symbolPictures[PanelSymbolPictures])
    : BasePaintPiece(PaintPiecePlayerStatus, panelSprite),
      cardSprites(cards),
      wishStoneSprite(wishStone),
      coinSprite(coin),
      rowMarkerSprites(rowMarkers),
      detailSprites(details),
      colorIndex(colour) {
  for (auto& row : rows)
    for (int32_t& place : row) place = -1;
  (void)symbolPictures;
}

void PlayerStatusPaintPiece::reset() {
  BasePaintPiece::reset();
  bonusScore = -4;
  hoverRow = -1;
}

void PlayerStatusPaintPiece::setup(xq::druvan::Match*, BoardView*) {}

void PlayerStatusPaintPiece::sync(xq::druvan::Match*, BoardView*) {}

bool PlayerStatusPaintPiece::isAnimating() const {
  return bonusDiscardRunning || BasePaintPiece::isAnimating();
}

void PlayerStatusPaintPiece::render(xq::druvan::Match* m, BoardView* v) { BasePaintPiece::render(m, v); }

void PlayerStatusPaintPiece::refreshPieceScore(xq::druvan::Match*, BoardView*) {}

void PlayerStatusPaintPiece::refreshBonusScore(xq::druvan::Match*, BoardView*) {}

void PlayerStatusPaintPiece::readUnplacedPieces(xq::druvan::Match*, BoardView*) {}

void PlayerStatusPaintPiece::followShownPlayer(xq::druvan::Match*, BoardView*) {}

void PlayerStatusPaintPiece::commitCounters() {}

void PlayerStatusPaintPiece::renderTutorial(BoardView*) {}

void PlayerStatusPaintPiece::unusedRefresh(xq::druvan::Match*, BoardView*) {}

void PlayerStatusPaintPiece::unusedSetting(int32_t) {}

void PlayerStatusPaintPiece::tutorialShow() {}

void PlayerStatusPaintPiece::tutorialAddRowCard(int32_t, int32_t) {}

void PlayerStatusPaintPiece::tutorialAddPieceScore(int32_t) {}

void PlayerStatusPaintPiece::tutorialAddBonusScore(int32_t) {}

void PlayerStatusPaintPiece::tutorialAddWishStone() {}

bool PlayerStatusPaintPiece::isRowOverflowing(int32_t colour) const { return rowCardCount(colour) > 8; }

int32_t PlayerStatusPaintPiece::rowCardCount(int32_t colour) const {
  if (colour < 0 || colour >= PanelRowColours) return 0;
  int32_t n = 0;
  for (int32_t place : rows[colour])
    if (place >= 0) ++n;
  return n;
}

void PlayerStatusPaintPiece::startBonusDiscardAnimation(int32_t) {}

void PlayerStatusPaintPiece::stepBonusDiscard(int32_t, float) {}
