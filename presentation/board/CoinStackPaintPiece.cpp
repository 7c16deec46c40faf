/*
 * Shows how many coins seat 0 holds, as a pile of coin pictures and as text. setup reads the
 * counter and switches the element on where the level's way has coins; sync then follows the
 * counter and rewrites the text when it changes. render draws both from the stored values and does
 * not look at the match for them.
 */
#include "presentation/board/CoinStackPaintPiece.h"

#include <cstdio>

#include "logic/rules/Match.h"
#include "logic/rules/Player.h"
#include "platform/engine/hgeFont.h"
#include "presentation/board/PaintPieceSprite.h"
#include "presentation/layout/LayoutData.h"

namespace {

constexpr const char* CollectedCoin = "data/gfx/coin_solit_collected.dds";
constexpr int32_t MaxCoins = 21;
// Coin 0 lies at y 125, coin 1 at 121 and coin 20 at 125 - 80 = 45.
constexpr float CoinStep = 4;                // the pile grows 4 pixels a coin
constexpr LayoutPoint PileBottom{885, 125};  // the first coin
// The count stands under the box, which the pile fills: inside it would cross the frame.
constexpr LayoutPoint TextPlace{883, 158};
constexpr uint32_t HoldColour = 0x00FFFFFFu;

// Seat 0's coin counter, or 0 without a seat.
int32_t coinsOf(const xq::druvan::Match* match) {
  const xq::druvan::Player* seat = match != nullptr ? match->players[0] : nullptr;
  return seat != nullptr ? seat->counters[xq::druvan::BonusCoin] : 0;
}

}  // namespace

CoinStackPaintPiece::CoinStackPaintPiece(PaintPieceSprite* picture)
    : BasePaintPiece(PaintPieceCoinStack, picture),
      collectedSprite(new PaintPieceSprite(CollectedCoin, CollectedCoin, nullptr, HotspotCentre)) {}

CoinStackPaintPiece::~CoinStackPaintPiece() { delete collectedSprite; }

void CoinStackPaintPiece::reset() {
  BasePaintPiece::reset();
  coins = 0;
  text[0] = '\0';
}

// Two 32-bit numbers take at most 11 characters apiece, so with the separator and the closing zero
// 26 of the 28 bytes are enough.
void CoinStackPaintPiece::writeText() { std::snprintf(text, sizeof text, "%d / %d", coins, maxCoins); }

void CoinStackPaintPiece::setup(xq::druvan::Match* match, BoardView*) {
  coins = coinsOf(match);
  maxCoins = MaxCoins;
  writeText();
  const xq::druvan::CampaignLevel* level = match != nullptr ? match->level() : nullptr;
  // The way of the first fields has no coins to show.
  if (level == nullptr || level->way == 0) return;
  setPosition(theLayout.coinCounterPosition.x, theLayout.coinCounterPosition.y);
  visible = true;
  active = true;
}

void CoinStackPaintPiece::sync(xq::druvan::Match* match, BoardView*) {
  if (match == nullptr) return;
  const int32_t now = coinsOf(match);
  // An unchanged count must leave early, or the hold below would start again on every sync.
  if (now == coins) return;
  coins = now;
  if (match->mode == xq::druvan::MatchModeCampaign) {
    animKind = AnimationHoldStepped;
    duration = theLayout.panelTime;
    elapsed = 0;
    animFlags = 0;
    highlight = false;
    highlightColor = HoldColour;
    animStarted = true;
  }
  writeText();
}

void CoinStackPaintPiece::render(xq::druvan::Match* m, BoardView* v) {
  if (!visible || !active) return;
  BasePaintPiece::render(m, v);
  if (collectedSprite != nullptr) {
    // Drawn from the bottom up, so a later coin covers the one beneath it. With 0 coins the loop
    // draws none and the text still appears.
    for (int32_t i = 0; i < coins; ++i)
      collectedSprite->Render(PileBottom.x, PileBottom.y - CoinStep * static_cast<float>(i), 0, 1.0f, false);
  }
  hgeFont* font = theLayout.fonts[Fonts::Galahad28];
  if (font == nullptr) return;
  font->SetColor(theLayout.textColor);
  // The screen origin is added here because the font is called directly with its own coordinates;
  // the coin places are passed to the sprite without it.
  font->Render(TextPlace.x + theLayout.screenOrigin.x, TextPlace.y + theLayout.screenOrigin.y, HGETEXT_CENTER,
               text);
}
