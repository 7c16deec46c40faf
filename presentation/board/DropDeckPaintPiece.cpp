/*
 * Shows the top card of one discard pile and lets it glow when someone other than a local human
 * put it there. topCard is the card on show: sync and receiveCard compare against it, so a card
 * reported by both is shown, and glows, once. The tutorial has no cards to compare and sets the
 * picture by value through setValue.
 */
#include "presentation/board/DropDeckPaintPiece.h"

#include "logic/rules/Match.h"
#include "presentation/DruvanMatchListener.h"
#include "presentation/board/BoardView.h"
#include "presentation/board/PlayerSlot.h"

namespace {

constexpr uint32_t HighlightWhite = 0x00FFFFFFu;
constexpr float GlowSeconds = 1.0f;

// The pile this element stands for: the solitaire and campaign views show the one pile
// of colour 0, every other view the pile of the element's own colour.
xq::druvan::CardStack* shownPile(xq::druvan::Match* match, GameMode gameMode, int32_t colour) {
  // In a solitaire-like view the element's own colour is ignored: an element of colour 3 reads
  // pile 0 there and pile 3 elsewhere.
  if (match == nullptr) return nullptr;
  const int pile = isSolitaireLikeMode(gameMode) ? 0 : colour;
  return pile >= 0 && pile < xq::druvan::MaxColorSlots ? &match->discardPiles[pile] : nullptr;
}

bool shownPlayerIsLocalHuman(const BoardView* view) {
  if (view == nullptr || view->playerSlots == nullptr || view->shownPlayer < 0 ||
      view->shownPlayer >= PlayerColourCount)
    return false;
  const PlayerSlot& slot = view->playerSlots[view->shownPlayer];
  return slot.isHuman && slot.isLocal;
}

}  // namespace

DropDeckPaintPiece::DropDeckPaintPiece(PaintPieceSprite** pictures, int32_t colour)
    : BasePaintPiece(PaintPieceDropDeck, nullptr), cardSprites(pictures), colorIndex(colour) {}

// The two single-pile modes are tested first, so colour may be anything there. Elsewhere an
// unknown colour gives the origin.
LayoutPoint DropDeckPaintPiece::discardPilePlace(GameMode gameMode, int32_t colour) {
  if (gameMode == GameMode::Solitaire) return theLayout.solitaireDiscardPile;
  if (gameMode == GameMode::CampaignField) return theLayout.campaignDiscardPile;
  if (colour < 0 || colour >= CardColourCount) return LayoutPoint{0, 0};
  return theLayout.discardPilePositions[colour];
}

// Forgetting topCard makes the next sync of an active element show a card lying on the pile as
// new.
void DropDeckPaintPiece::reset() {
  BasePaintPiece::reset();
  topCard = nullptr;
  value = -1;
  sprite = nullptr;
}

// Null stands for an empty pile and hides the element. A card outside the picture table stays
// visible but has no sprite.
void DropDeckPaintPiece::showCard(xq::druvan::Card* card, bool glow) {
  if (card == nullptr) {
    value = -1;
    visible = false;
    sprite = nullptr;
    return;
  }
  value = card->value;
  const bool known = cardSprites != nullptr && card->colour >= 0 && card->colour < CardColourCount &&
                     card->value >= 0 && card->value < CardValueCount;
  sprite = known ? cardSprites[card->colour * CardValueCount + card->value] : nullptr;
  visible = true;
  if (!glow) return;
  // The glow lasts one second, and a new card restarts it from zero.
  animKind = AnimationHold;
  duration = GlowSeconds;
  elapsed = 0;
  animFlags = AnimationFlagGlow;
  highlight = true;
  highlightColor = HighlightWhite;
  animStarted = true;
}

void DropDeckPaintPiece::setup(xq::druvan::Match* m, BoardView* v) {
  if (v == nullptr) return;
  const LayoutPoint place = discardPilePlace(v->gameMode, colorIndex);
  setPosition(place.x, place.y);
  active = true;
  xq::druvan::CardStack* pile = shownPile(m, v->gameMode, colorIndex);
  topCard = pile != nullptr ? pile->top() : nullptr;
  // Cards already there at the start are not news, so they do not glow.
  showCard(topCard, false);
}

void DropDeckPaintPiece::sync(xq::druvan::Match* m, BoardView* v) {
  if (!active || v == nullptr) return;
  // While the removed cards of a campaign view still have to fly, the pile shows what
  // they landed on so far.
  if (v->gameMode == GameMode::CampaignField) {
    const auto* listener = m != nullptr ? dynamic_cast<const DruvanMatchListener*>(m->listener) : nullptr;
    // Leaves before topCard is touched, so the first sync after the count reaches 0 still notices
    // the difference and catches up.
    if (listener != nullptr && listener->removedCards != 0) return;
  }
  xq::druvan::CardStack* pile = shownPile(m, v->gameMode, colorIndex);
  xq::druvan::Card* card = pile != nullptr ? pile->top() : nullptr;
  // Compares the card itself, not its value, so an equal card of the same colour still counts as
  // new.
  if (card == topCard) return;
  topCard = card;
  showCard(card, !shownPlayerIsLocalHuman(v));
}

// Puts a landing card on show without reading the pile, which lets the picture follow cards one by
// one while sync is held back.
void DropDeckPaintPiece::receiveCard(xq::druvan::Match*, BoardView* v, xq::druvan::Card* card) {
  if (!active || card == topCard) return;
  topCard = card;
  showCard(card, !shownPlayerIsLocalHuman(v));
}

// Places the pile but does not make it visible; a setValue call with a value of 0 or more does
// that, and it needs active set here first.
void DropDeckPaintPiece::tutorialShow() {
  const LayoutPoint place = discardPilePlace(GameMode::Tutorial, colorIndex);
  setPosition(place.x, place.y);
  active = true;
  value = -1;
}

// The colour is the element's own, so colour 1 and value 4 give picture CardValueCount + 4. A
// negative value empties the pile. topCard is left alone.
void DropDeckPaintPiece::setValue(int32_t newValue) {
  if (!active) return;
  value = newValue;
  const bool known = cardSprites != nullptr && colorIndex >= 0 && colorIndex < CardColourCount &&
                     newValue >= 0 && newValue < CardValueCount;
  if (newValue >= 0) {
    visible = true;
    sprite = known ? cardSprites[colorIndex * CardValueCount + newValue] : nullptr;
  } else {
    visible = false;
    sprite = nullptr;
  }
}
