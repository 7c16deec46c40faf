/*
 * Shows the draw pile with its card count and, in solitaire-like modes, flies removed cards one by
 * one to the first discard pile. The shown count and top card are copies taken from the match by
 * setup and sync, so they can lag behind it until the next sync. A flight stores the view and the
 * match, then startCustomAnimation and customAnimationStep take turns until cardsToFly is used up.
 * Both stored pointers must stay valid for that long.
 */
#include "presentation/board/CardDeckPaintPiece.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "audio/AudioFileNames.h"
#include "logic/rules/Match.h"
#include "platform/engine/hgeFont.h"
#include "presentation/DruvanMatchListener.h"
#include "presentation/board/BoardSound.h"
#include "presentation/board/BoardText.h"
#include "presentation/board/BoardView.h"
#include "presentation/board/DropDeckPaintPiece.h"
#include "presentation/board/PaintPieceSprite.h"

namespace {

constexpr float FlightSeconds = 0.3f;
constexpr uint32_t White = 0xFFFFFFFFu;
constexpr uint32_t HighlightWhite = 0x00FFFFFFu;
constexpr int32_t TutorialCount = 80;
const char* const CardColourNames[CardColourCount] = {"red", "yellow", "pink", "green", "purple", "cyan"};

// The removed cards the match's own listener counted since the screen last reset it.
int removedCardsOf(xq::druvan::Match* match) {
  // The cast gives null for a missing listener or one of another class, and the count is then 0,
  // so no flight starts.
  const auto* listener =
      match != nullptr ? dynamic_cast<const DruvanMatchListener*>(match->listener) : nullptr;
  return listener != nullptr ? listener->removedCards : 0;
}

}  // namespace

// The array itself is kept, not copied, so it must outlive this piece and have five entries, as
// chooseHeightPicture reads up to index 4.
CardDeckPaintPiece::CardDeckPaintPiece(PaintPieceSprite** pictures)
    : BasePaintPiece(PaintPieceCardDeck, pictures != nullptr ? pictures[0] : nullptr),
      heightSprites(pictures) {}

// Only the flying card's picture belongs to this piece; the height pictures are left to their
// owner.
CardDeckPaintPiece::~CardDeckPaintPiece() { delete flyingSprite; }

LayoutPoint CardDeckPaintPiece::drawPilePlace(GameMode gameMode) {
  if (gameMode == GameMode::Solitaire) return theLayout.solitaireDrawPile;
  if (gameMode == GameMode::CampaignField) return theLayout.campaignDrawPile;
  return theLayout.drawPile;
}

LayoutPoint CardDeckPaintPiece::labelPlace(GameMode gameMode) {
  if (gameMode == GameMode::Solitaire) return theLayout.solitaireDrawPileLabel;
  if (gameMode == GameMode::CampaignField) return theLayout.campaignDrawPileLabel;
  return theLayout.drawPileLabel;
}

void CardDeckPaintPiece::reset() {
  BasePaintPiece::reset();
  count = 0;
  topCard = nullptr;
}

void CardDeckPaintPiece::readPile(xq::druvan::Match* m) {
  count = m->drawPile.drawableCount();
  topCard = m->drawPile.top();
}

// 0-9 cards the first picture, 10-19 the second, ... 40 and more the fifth.
void CardDeckPaintPiece::chooseHeightPicture() {
  if (heightSprites == nullptr) return;
  // The clamp holds large piles at the last picture: 80 cards give 8, which becomes 4.
  sprite = heightSprites[std::clamp(count / 10, 0, 4)];
}

// Has to run before sync and render do anything, since both return while active is false.
void CardDeckPaintPiece::setup(xq::druvan::Match* m, BoardView* v) {
  if (m == nullptr || v == nullptr) return;
  readPile(m);
  chooseHeightPicture();
  const LayoutPoint place = drawPilePlace(v->gameMode);
  setPosition(place.x, place.y);
  visible = true;
  active = true;
}

void CardDeckPaintPiece::sync(xq::druvan::Match* m, BoardView*) {
  if (!active || m == nullptr) return;
  const int32_t newCount = m->drawPile.drawableCount();
  xq::druvan::Card* newTop = m->drawPile.top();
  // Both are compared because the top card can change while the number of cards stays the same.
  if (newCount == count && newTop == topCard) return;
  count = newCount;
  topCard = newTop;
  chooseHeightPicture();
}

void CardDeckPaintPiece::render(xq::druvan::Match* m, BoardView* v) {
  if (!active || !visible) return;
  const LayoutPoint label = labelPlace(v != nullptr ? v->gameMode : GameMode::Tutorial);
  char text[16];
  std::snprintf(text, sizeof text, "%d", count);
  // The label point is the text's centre: the count stands above the pile, clear of the
  // frame its glow draws round it.
  const hgeFont* font = theLayout.fonts[Fonts::Galahad28Outline];
  const float half = font != nullptr ? font->GetHeight() / 2.0f : 0.0f;
  drawBoardText(Fonts::Galahad28Outline, label.x, label.y - half, HGETEXT_CENTER, White, text);
  // An empty pile still shows its 0, but no card picture. The flying card is drawn last and so
  // passes over the pile.
  if (count > 0) BasePaintPiece::render(m, v);
  if (flyingSprite != nullptr) flyingSprite->Render(flyX, flyY, 0.0f, 1.0f, false);
}

void CardDeckPaintPiece::startRemovedCardsFlight(xq::druvan::Match* m, BoardView* v) {
  if (m == nullptr || v == nullptr) return;
  const int removed = removedCardsOf(m);
  if (removed <= 0 || !isSolitaireLikeMode(v->gameMode)) return;
  // These three fields are what startCustomAnimation reads, so they are set before the call.
  view = v;
  match = m;
  cardsToFly = removed;
  startCustomAnimation(true);
}

// The cards lie on top of the first discard pile; they fly from the lowest of them to
// the top one, each from just left of and below the draw pile.
void CardDeckPaintPiece::startCustomAnimation(bool started) {
  flyDuration = FlightSeconds;
  duration = FlightSeconds;
  animKind = AnimationCustom;
  animStarted = started;
  flyElapsed = 0;
  elapsed = 0;
  DropDeckPaintPiece* pile = view != nullptr ? view->findDiscardPile(0) : nullptr;
  // The removed cards are already on the pile in the match, so the index counts back from its top.
  // With 12 cards on it and 3 to fly, the flights take indices 9, 10 and 11.
  const int index = match != nullptr ? match->discardPiles[0].count - cardsToFly : -1;
  xq::druvan::Card* card = match != nullptr ? match->discardPiles[0].at(index) : nullptr;
  // If the board has no such pile or the match no such card, the animation ends here and any
  // remaining cards are not flown.
  if (pile == nullptr || card == nullptr) {
    animKind = AnimationNone;
    return;
  }
  flyX = static_cast<int16_t>(std::trunc(x - 5.0f));
  flyY = static_cast<int16_t>(std::trunc(y + 40.0f));
  flyTargetX = static_cast<int16_t>(std::trunc(pile->x));
  flyTargetY = static_cast<int16_t>(std::trunc(pile->y));
  flyingCard = card;
  delete flyingSprite;
  flyingSprite = nullptr;
  // A card of an unknown colour or value flies without a picture.
  if (card->colour >= 0 && card->colour < CardColourCount && card->value >= 0 &&
      card->value < CardValueCount) {
    char file[64];
    // The name is put together from colour and value: colour 2 with value 0 gives
    // data/gfx/card_pink0.dds.
    std::snprintf(file, sizeof file, "data/gfx/card_%s%d.dds", CardColourNames[card->colour], card->value);
    flyingSprite =
        new PaintPieceSprite(file, "data/gfx/card_glow.dds", "data/gfx/card_over.dds", HotspotCentre);
  }
  playBoardSound(SFX_CARD_DRAW);
}

void CardDeckPaintPiece::customAnimationStep(float dt) {
  flyElapsed += dt;
  if (flyElapsed < flyDuration) {
    // Each step covers the share dt has of the time that was left before it, less one step: with
    // 0.3 seconds and steps of 0.1, the first goes about half the way and the second the rest. The
    // test above keeps the divisor above zero.
    const float t = std::fmin(1.0f, dt / (flyDuration - flyElapsed));
    flyX = static_cast<int16_t>(flyX + static_cast<int16_t>(std::trunc((flyTargetX - flyX) * t)));
    flyY = static_cast<int16_t>(flyY + static_cast<int16_t>(std::trunc((flyTargetY - flyY) * t)));
    return;
  }
  // On landing the picture goes and the discard pile takes over the card. cardsToFly must drop
  // before the next start, because the next card's index is worked out from it.
  delete flyingSprite;
  flyingSprite = nullptr;
  if (DropDeckPaintPiece* pile = view != nullptr ? view->findDiscardPile(0) : nullptr)
    pile->receiveCard(match, view, flyingCard);
  cardsToFly -= 1;
  if (cardsToFly <= 0)
    animKind = AnimationNone;
  else
    startCustomAnimation(true);
}

void CardDeckPaintPiece::unusedRefresh(xq::druvan::Match*, BoardView*) {}

// Needs no match: a fixed count of 80 is shown with the tallest picture, the same one
// chooseHeightPicture would pick, at the standard place and with a glow.
bool CardDeckPaintPiece::tutorialShow() {
  count = TutorialCount;
  topCard = nullptr;
  if (heightSprites != nullptr) sprite = heightSprites[4];
  setPosition(theLayout.drawPile.x, theLayout.drawPile.y);
  visible = true;
  active = true;
  animKind = AnimationHold;
  duration = 1.0f;
  animFlags = AnimationFlagGlow;
  highlight = true;
  highlightColor = HighlightWhite;
  elapsed = 0;
  animStarted = true;
  return true;
}

// Changes the shown number alone, leaving the picture and the top card as they are. It stops at 0,
// so a count of 2 with a delta of -5 becomes 0.
void CardDeckPaintPiece::adjustCount(int32_t delta) {
  count += delta;
  if (count < 0) count = 0;
}
