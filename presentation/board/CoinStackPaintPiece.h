#pragma once
// The campaign's coin counter: a pile of coins and "coins / max".

#include <cstdint>

#include "presentation/board/BasePaintPiece.h"

constexpr int CampaignTextSize = 28;

class CoinStackPaintPiece : public BasePaintPiece {
 public:
  int32_t coins = 0;
  int32_t maxCoins = 21;
  PaintPieceSprite* collectedSprite = nullptr;  // owned
  char text[CampaignTextSize] = {};

  explicit CoinStackPaintPiece(PaintPieceSprite* sprite);
  ~CoinStackPaintPiece() override;

  void reset() override;
  void setup(xq::druvan::Match* match, BoardView* view) override;
  void sync(xq::druvan::Match* match, BoardView* view) override;
  void render(xq::druvan::Match* match, BoardView* view) override;

 private:
  // "coins / max" into the bounded text.
  void writeText();
};
