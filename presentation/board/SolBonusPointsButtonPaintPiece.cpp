/*
 * Runs the campaign's points joker button and the card that flies from it to the campaign button.
 * Setup stores the match and view, which the flight later uses to pick and show its card. The
 * custom animation creates the card, each step advances it, and the card's hiding ends the
 * animation.
 */
#include "presentation/board/SolBonusPointsButtonPaintPiece.h"

#include "audio/AudioFileNames.h"
#include "logic/rules/Match.h"
#include "presentation/board/PaintPieceSprite.h"
#include "presentation/board/WegkartePaintPiece.h"

namespace {

constexpr float TwoPi = 6.2831855f;
constexpr float CardFlightTime = 0.6f;
constexpr float CardHoldTime = 0.6f;

// The joker card's picture by the campaign way.
const char* jokerCardPicture(const xq::druvan::Match* match) {
  const xq::druvan::CampaignLevel* level = match != nullptr ? match->level() : nullptr;
  const int way = level != nullptr ? level->way : -1;
  if (way == 1) return "data/gfx/wk_30.dds";
  if (way == 2) return "data/gfx/wk_40.dds";
  return "data/gfx/wk_50.dds";
}

}  // namespace

SolBonusPointsButtonPaintPiece::SolBonusPointsButtonPaintPiece(PaintPieceSprite* picture)
    : SolBonusButtonPaintPiece(PaintPieceSolBonusPointsButton, picture) {
  countOnRight = true;
}

SolBonusPointsButtonPaintPiece::~SolBonusPointsButtonPaintPiece() { dropCard(); }

// Frees the card before the picture it was built with; the nulled pointers make repeated calls
// harmless.
void SolBonusPointsButtonPaintPiece::dropCard() {
  delete card;
  card = nullptr;
  delete cardSprite;
  cardSprite = nullptr;
}

void SolBonusPointsButtonPaintPiece::setup(xq::druvan::Match* m, BoardView* v) {
  match = m;
  view = v;
  setupButton(m != nullptr ? m->pointsJokers : 0, theLayout.bonusPointsButton);
}

void SolBonusPointsButtonPaintPiece::sync(xq::druvan::Match* m, BoardView*) {
  if (m != nullptr) syncButton(m->pointsJokers, SFX_BONUS_SMALL_02);
}

void SolBonusPointsButtonPaintPiece::render(xq::druvan::Match* m, BoardView* v) {
  // The flying card shows whether or not the button itself does.
  if (card != nullptr) card->render(m, v);
  renderButton(m, v);
}

void SolBonusPointsButtonPaintPiece::startCustomAnimation(bool started) {
  animStarted = started;
  animKind = AnimationCustom;
  cardStartX = static_cast<int16_t>(x);
  cardStartY = static_cast<int16_t>(y);
  cardTargetX = static_cast<int16_t>(theLayout.campaignButton.x);
  cardTargetY = static_cast<int16_t>(theLayout.campaignButton.y);
  // A restart during a flight would otherwise leak the previous card and picture.
  dropCard();
  cardSprite = new PaintPieceSprite(jokerCardPicture(match), "data/gfx/wk_glow.dds",
                                    "data/gfx/card2_over.dds", HotspotCentre);
  card = new WegkartePaintPiece(0, cardSprite, false, false);
  card->showWithMatch(match, view);
  card->setPosition(cardStartX, cardStartY);
  // One full turn back, so that the card spins once while it flies.
  card->rotation = rotation - TwoPi;
  card->startMoveAndHold(cardTargetX, cardTargetY, 0, 1.0f, CardFlightTime, CardHoldTime,
                         AnimationFlagHideAtEnd);
  // The button shows one joker less at once; the count follows with the next refresh.
  if (count <= 1) {
    // The count stays 1, so the button is hidden entirely instead of drawn greyed, which needs a
    // count of 0.
    writeText(0);
    visible = false;
  } else {
    // Only the text changes: with a count of 3 it reads "2x", and once the match holds 2 jokers,
    // sync still sees a difference and plays the sound.
    writeText(count - 1);
  }
}

void SolBonusPointsButtonPaintPiece::customAnimationStep(float dt) {
  if (card != nullptr) {
    card->update(dt);
    // The card hides itself after flight and hold, about 1.2 seconds; until then the animation
    // stays running.
    if (card->visible) return;
    dropCard();
  }
  animKind = AnimationNone;
}
