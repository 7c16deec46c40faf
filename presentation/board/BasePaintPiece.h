#pragma once
// The base of every board element: where and how its picture is drawn, its glow and
// pulse, and the one animation engine the elements share (timed moves with and
// without easing, moves followed by a blinking hold, holds, waits that end in an
// appearance, custom animations). Every clock runs on the frame time scaled by the
// game-speed factor.

#include <cstdint>
#include <string>

class BoardView;
class PaintPieceSprite;

namespace xq::druvan {
class Match;
class Card;
}  // namespace xq::druvan

// The element's type id; also the first key of the draw order after the moving keys.
enum PaintPieceType : int32_t {
  PaintPieceWunschsteinTabelle = 3,
  PaintPieceCoinStack = 4,
  PaintPieceWegstein = 5,
  PaintPieceWegpunkte = 6,
  PaintPieceRowColor = 8,
  PaintPieceNodeSelection = 9,
  PaintPieceWegkarte = 10,
  PaintPieceSpielerhand = 11,
  PaintPieceSpielfigur = 12,
  PaintPieceDropDeck = 14,
  PaintPieceCardDeck = 15,
  PaintPieceSolPunkteTafel = 16,
  PaintPieceSolBonusRepeatButton = 18,
  PaintPieceSolBonusPointsButton = 19,
  PaintPiecePlayerStatus = 20,
  PaintPieceCardHand = 21,
};

enum AnimationKind : int32_t {
  AnimationNone = 0,
  AnimationMove = 1,
  AnimationMoveAndHold = 2,
  AnimationHold = 3,
  AnimationWaitThenAppear = 4,
  AnimationHoldStepped = 5,  // stepped exactly as AnimationHold
  AnimationCustom = 6,
};

enum AnimationFlags : uint32_t {
  AnimationFlagGlow = 0x01,       // glow while moving (taken into highlight at the start)
  AnimationFlagHideAtEnd = 0x02,  // become invisible at the end
  AnimationFlagDeactivateAtEnd = 0x04,
  AnimationFlagShowAfterWait = 0x08,  // become visible when a wait ends
  AnimationFlagNotMoving = 0x10,      // a move that does not count as moving for the draw order
  AnimationFlagInFront = 0x20,        // drawn in front while animating
  AnimationFlagSteadyGlow = 0x40,     // glow steadily instead of blinking
  AnimationFlagSilent = 0x80,         // no sound at the end
};

// The bits of BasePaintPiece::state that the base reads; subclasses keep more bits there.
enum PaintPieceStateBits : uint32_t {
  StatePulseGlow = 0x01,    // glow in pulseColor
  StateOverlay = 0x02,      // draw the overlay picture
  StateTranslucent = 0x04,  // draw translucent
  StatePulse = 0x08,        // recompute the alpha of pulseColor every frame
  StateKeep = 0x10,         // survives the board view's clearing for a refresh
};

class BasePaintPiece {
 public:
  int32_t type = 0;
  bool visible = false;
  bool active = false;                 // an inactive element neither updates nor draws
  PaintPieceSprite* sprite = nullptr;  // not owned
  float x = 0;
  float y = 0;
  float rotation = 0;  // radians
  float scale = 1;
  bool highlight = false;  // glow in highlightColor; also the animations' phase marker
  uint32_t highlightColor = 0;
  uint32_t state = 0;
  uint32_t pulseColor = 0;
  float pulseStart = 0;  // engine time at which the pulse began
  int32_t animKind = AnimationNone;
  float targetX = 0;
  float targetY = 0;
  float targetRotation = 0;
  float targetScale = 1;
  uint32_t animFlags = 0;
  float duration = 0;
  float elapsed = 0;
  float holdDuration = 0;
  float holdElapsed = 0;
  bool animStarted = false;
  bool eased = false;  // a move follows the eased path
  float startX = 0;
  float startY = 0;

  // As reset, with the type and the picture set.
  BasePaintPiece(int32_t type, PaintPieceSprite* sprite);
  virtual ~BasePaintPiece();
  BasePaintPiece(const BasePaintPiece&) = delete;
  BasePaintPiece& operator=(const BasePaintPiece&) = delete;

  // Puts the element into its neutral state: hidden, inactive, at (0, 0), no animation.
  virtual void reset();
  // Places the element for a new match.
  virtual void setup(xq::druvan::Match* match, BoardView* view);
  // Brings the element in line with the match after a change.
  virtual void sync(xq::druvan::Match* match, BoardView* view);
  // Active, with an animation kind set and started.
  virtual bool isAnimating() const;
  // One animation step of dt seconds (scaled by the game speed), then the pulse.
  virtual void update(float dt);
  // Draws the picture as the state and the highlight ask.
  virtual void render(xq::druvan::Match* match, BoardView* view);
  virtual void reserved1();
  // Marks a custom animation (kind 6), started or not.
  virtual void startCustomAnimation(bool started);
  // One step of the custom animation with the unscaled dt; the base ends it at once.
  virtual void customAnimationStep(float dt);
  virtual void reserved2();

  void setPosition(float newX, float newY);
  // A move to the targets (kind 1) from the current place; flag 1 lights the highlight.
  void startMove(float toX, float toY, float toRotation, float toScale, float seconds, uint32_t flags,
                 bool easedPath);
  // A plain move to the targets followed by a blinking hold (kind 2).
  void startMoveAndHold(float toX, float toY, float toRotation, float toScale, float seconds,
                        float holdSeconds, uint32_t flags);

 protected:
  // The sound that ends a move of this element, or null for none. A figure answers
  // with its arrival sound; every other element with none.
  virtual const std::string* arrivalSound() const;

 private:
  void stepMove(float dt, float speed);
  void stepMoveAndHold(float dt, float speed);
  void stepHold(float speed);
  void stepWait(float speed);
  void stepPulse();
  // Lights the blinking (or steady) highlight for the fraction of its time.
  void blink(float done, float total);
  // Ends the animation: no kind, no highlight, and the flags' hiding and deactivation.
  void endAnimation();
};
