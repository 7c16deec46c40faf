/*
 * Moves a board element's picture over time and decides how it is drawn. A start method records
 * targets, times and flags and sets the animation kind; update then steps that kind on each call
 * until it is cleared, and render turns the resulting place and glow into one sprite call. The
 * highlight field is both the glow switch and the mark that a two-part animation has reached its
 * second part. Animation clocks run at game speed, but the pulse follows engine time and custom
 * steps get the raw frame time.
 */
#include "presentation/board/BasePaintPiece.h"

#include <cmath>
#include <cstdlib>

#include "audio/AudioFileNames.h"
#include "platform/engine/HGE.h"
#include "presentation/board/BoardSound.h"
#include "presentation/board/PaintPieceSprite.h"
#include "presentation/layout/LayoutData.h"
#include "presentation/profile/GameSettings.h"

namespace {

constexpr uint32_t WhiteNoAlpha = 0x00FFFFFFu;
constexpr uint32_t SteadyGlowColour = 0x0FFFFFFFu;
constexpr uint32_t Opaque = 0xFFFFFFFFu;

// The triangle wave of the glows: 0 at a phase of 0, 255 at 255, back to 0 at 510.
uint32_t triangleAlpha(int phase) { return static_cast<uint32_t>(std::abs((phase % 511) - 255)); }

float engineTime() { return theEngine != nullptr ? theEngine->Timer_GetTime() : 0.0f; }

}  // namespace

BasePaintPiece::BasePaintPiece(int32_t pieceType, PaintPieceSprite* picture) {
  // The qualified call runs the base reset only. It leaves type and sprite alone, so a later reset
  // keeps both.
  BasePaintPiece::reset();
  type = pieceType;
  sprite = picture;
}

BasePaintPiece::~BasePaintPiece() = default;

void BasePaintPiece::reset() {
  visible = false;
  active = false;
  x = 0;
  y = 0;
  rotation = 0;
  scale = 1;
  highlight = false;
  highlightColor = 0;
  state = 0;
  pulseColor = 0;
  pulseStart = 0;
  animKind = AnimationNone;
  targetRotation = 0;
  targetScale = 1;
  animFlags = 0;
  duration = 0;
  elapsed = 0;
  holdDuration = 0;
  holdElapsed = 0;
  animStarted = false;
  eased = false;
}

void BasePaintPiece::setup(xq::druvan::Match*, BoardView*) {}

void BasePaintPiece::sync(xq::druvan::Match*, BoardView*) {}

// endAnimation leaves animStarted set, so the kind is what tells a finished animation from a
// running one.
bool BasePaintPiece::isAnimating() const { return active && animKind != AnimationNone && animStarted; }

void BasePaintPiece::update(float dt) {
  if (!active) return;
  const float speed = getGameSpeedFactor();
  switch (animKind) {
    case AnimationMove:
      stepMove(dt, speed);
      break;
    case AnimationMoveAndHold:
      stepMoveAndHold(dt, speed);
      break;
    case AnimationHold:
    case AnimationHoldStepped:
      stepHold(dt * speed);
      break;
    case AnimationWaitThenAppear:
      stepWait(dt * speed);
      break;
    case AnimationCustom:
      customAnimationStep(dt);
      break;
    default:
      break;
  }
  // Runs after the step, so the pulse goes on with no animation set.
  if ((state & StatePulse) != 0) stepPulse();
}

void BasePaintPiece::render(xq::druvan::Match*, BoardView*) {
  if (!active || !visible || sprite == nullptr) return;
  const bool pulseGlow = (state & StatePulseGlow) != 0;
  // The pulse colour wins over the highlight colour when both are on; the overlay branch below
  // uses neither.
  const uint32_t glowColour = pulseGlow ? pulseColor : highlight ? highlightColor : Opaque;
  if ((state & StateOverlay) != 0)
    sprite->RenderOver(x, y, rotation, scale);
  else if (highlight || pulseGlow)
    sprite->RenderGlow(x, y, rotation, scale, glowColour);
  else
    sprite->Render(x, y, rotation, scale, (state & StateTranslucent) != 0);
}

void BasePaintPiece::reserved1() {}

void BasePaintPiece::startCustomAnimation(bool started) {
  animKind = AnimationCustom;
  animStarted = started;
}

// Clears only the kind: the highlight stays and the hide and deactivate flags are not applied.
void BasePaintPiece::customAnimationStep(float) { animKind = AnimationNone; }

void BasePaintPiece::reserved2() {}

void BasePaintPiece::setPosition(float newX, float newY) {
  x = newX;
  y = newY;
}

void BasePaintPiece::startMove(float toX, float toY, float toRotation, float toScale, float seconds,
                               uint32_t flags, bool easedPath) {
  animKind = AnimationMove;
  targetX = toX;
  targetY = toY;
  targetRotation = toRotation;
  targetScale = toScale;
  duration = seconds;
  animFlags = flags;
  eased = easedPath;
  elapsed = 0;
  highlight = (flags & AnimationFlagGlow) != 0;
  // Starts at zero alpha, so a glowing move fades in from nothing.
  highlightColor = WhiteNoAlpha;
  animStarted = true;
  startX = x;
  startY = y;
}

void BasePaintPiece::startMoveAndHold(float toX, float toY, float toRotation, float toScale, float seconds,
                                      float holdSeconds, uint32_t flags) {
  animKind = AnimationMoveAndHold;
  targetX = toX;
  targetY = toY;
  targetRotation = toRotation;
  targetScale = toScale;
  duration = seconds;
  holdDuration = holdSeconds;
  animFlags = flags;
  elapsed = 0;
  holdElapsed = 0;
  // Must be false here, because stepMoveAndHold takes a set highlight to mean that the move is
  // over.
  highlight = false;
  animStarted = true;
  startX = x;
  startY = y;
}

const std::string* BasePaintPiece::arrivalSound() const { return nullptr; }

// Each frame covers the fraction dt / (time left) of the remaining way, so with a
// constant frame time the element moves at constant speed. The fraction uses the
// unscaled dt: at a higher game speed the element lags and is set onto its target
// when the scaled clock runs out.
void BasePaintPiece::stepMove(float dt, float speed) {
  elapsed += dt * speed;
  // Returning here keeps the time left above zero for the division below; a duration of 0 lands on
  // the first step.
  if (elapsed >= duration) {
    x = targetX;
    y = targetY;
    rotation = targetRotation;
    scale = targetScale;
    eased = false;
    endAnimation();
    if ((animFlags & AnimationFlagSilent) == 0) {
      if (const std::string* sound = arrivalSound()) playBoardSound(*sound);
    }
    return;
  }
  // With a duration of 1, a dt of 0.25 and speed 1, t is 1/3, 1/2, then 1, so a way of 90 is
  // covered as 30, 60, 90. The cap prevents overshoot: a dt of 0.3 at 0.9 elapsed would give 3.
  const float t = std::fmin(1.0f, dt / (duration - elapsed));
  if (!eased) {
    x += (targetX - x) * t;
    y += (targetY - y) * t;
  } else {
    // A throw: straight along x, while y starts slowly and falls onto its target.
    const float u = elapsed / duration;
    // Equals (1 - cos(u * 90 degrees)) to the fourth power: about 0.007 at u = 0.5, about 0.5 at u
    // = 0.9, and 1 at u = 1.
    const float q = std::pow(std::sin(u * 0.5f * 3.1415927f + 4.712389f) + 1.0f, 4.0f);
    // Computed from the start point each time, so cutting to whole coordinates does not add up
    // over frames.
    x = static_cast<float>(static_cast<int>(startX + (targetX - startX) * u));
    y = static_cast<float>(static_cast<int>(startY + (targetY - startY) * q));
  }
  rotation += (targetRotation - rotation) * t;
  scale += (targetScale - scale) * t;
  blink(elapsed, duration);
}

void BasePaintPiece::stepMoveAndHold(float dt, float speed) {
  // No highlight means still moving. Time left over from the move's last frame is not carried into
  // the hold.
  if (!highlight) {
    elapsed += dt * speed;
    if (elapsed >= duration) {
      highlight = true;
      highlightColor = WhiteNoAlpha;
      x = targetX;
      y = targetY;
      rotation = targetRotation;
      scale = targetScale;
      return;
    }
    const float t = std::fmin(1.0f, dt / (duration - elapsed));
    x += (targetX - x) * t;
    y += (targetY - y) * t;
    rotation += (targetRotation - rotation) * t;
    scale += (targetScale - scale) * t;
    return;
  }
  holdElapsed += dt * speed;
  if (holdElapsed < holdDuration)
    blink(holdElapsed, holdDuration);
  else
    endAnimation();
}

// Shows a glow only if highlight was already set, since blink does nothing without it.
void BasePaintPiece::stepHold(float scaledDt) {
  elapsed += scaledDt;
  if (elapsed < duration)
    blink(elapsed, duration);
  else
    endAnimation();
}

// Counts elapsed up to duration, then lights the highlight and counts holdElapsed up to
// holdDuration. The silent flag mutes the sound at the appearance, not at the end.
void BasePaintPiece::stepWait(float scaledDt) {
  if (!highlight) {
    elapsed += scaledDt;
    if (elapsed >= duration) {
      highlight = true;
      highlightColor = WhiteNoAlpha;
      if ((animFlags & AnimationFlagShowAfterWait) != 0) visible = true;
      if ((animFlags & AnimationFlagSilent) == 0) {
        if (type == PaintPieceSpielfigur)
          playBoardSound(SFX_FIGURE_SET);
        else if (type == PaintPieceWegkarte)
          playBoardSound(SFX_CARD_SINGLE);
      }
    }
  } else {
    holdElapsed += scaledDt;
    if (holdElapsed >= holdDuration) {
      endAnimation();
      return;
    }
  }
  // Has no effect during the wait, while highlight is still off.
  blink(holdElapsed, holdDuration);
}

void BasePaintPiece::stepPulse() {
  // The added 255 starts the pulse at zero alpha: phase 255 gives 0, phase 510 gives 255, and a
  // full cycle is 511 phases.
  const int phase = static_cast<int>((engineTime() - pulseStart) * theLayout.pulseSpeed + 255);
  pulseColor = triangleAlpha(phase) << 24 | WhiteNoAlpha;
}

void BasePaintPiece::blink(float done, float total) {
  if (!highlight) return;
  if ((animFlags & AnimationFlagSteadyGlow) != 0) {
    highlightColor = SteadyGlowColour;
    return;
  }
  // A hold of no time counts as finished (and keeps the float-to-int step defined).
  const float fraction = total > 0 ? done / total : 1.0f;
  // One fade in and out over the whole time: fraction 0 gives phase 255 and alpha 0, 0.5 gives
  // phase 511, which wraps to 0 and alpha 255, and 1 gives phase 767 and alpha 1.
  highlightColor = triangleAlpha(static_cast<int>(fraction * 512 + 255)) << 24 | WhiteNoAlpha;
}

// Leaves animFlags untouched, so stepMove can still read the silent flag afterwards.
void BasePaintPiece::endAnimation() {
  animKind = AnimationNone;
  highlight = false;
  if ((animFlags & AnimationFlagHideAtEnd) != 0) visible = false;
  if ((animFlags & AnimationFlagDeactivateAtEnd) != 0) active = false;
}
