// The animation engine every board element shares: moves, eased throws, holds, waits,
// blink and pulse alphas at the game speed, the end-of-move sounds, the draw decision
// of render, and pictures that cannot be loaded.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioFileNames.h"
#include "platform/engine/hgeSprite.h"
#include "presentation/board/BasePaintPiece.h"
#include "presentation/board/PaintPieceSprite.h"
#include "presentation/board/SpielfigurPaintPiece.h"
#include "presentation/board/WegkartePaintPiece.h"
#include "support/BoardTestSupport.h"
#include "tests/platform/engine/DdsFixture.h"

using namespace boardtest;

namespace {

// Drives single board elements by hand: a test makes an element, starts an animation or fills its
// fields directly, steps it with update and compares place, colour and caught sounds after chosen
// frames. Frame lengths are picked so that the expected values can be worked out on paper. The
// fixture's engine supplies the clock that the pulse reads and the error boxes that the picture
// test counts. Game speed and the caught sounds outlive a single case, so loops that depend on
// them set or clear them first.
class PaintPieceTest : public ::testing::Test {
 protected:
  // An active, visible element of the type standing at (0, 0).
  static std::unique_ptr<BasePaintPiece> element(int32_t type = PaintPieceRowColor) {
    auto e = std::make_unique<BasePaintPiece>(type, nullptr);
    // An element has to be active before update advances it, so a test that forgot this would see
    // x stay at 0.
    e->active = true;
    e->visible = true;
    return e;
  }

  // The top byte of a colour is its alpha: 0x0FFFFFFF gives 15.
  static uint32_t alphaOf(uint32_t colour) { return colour >> 24; }

  BoardEngine engine_;
};

// The expected values follow one rule: elapsed grows by frame time times speed, then x gains the
// remaining way times the unscaled frame time over the remaining duration. At speed 1 the first
// frame gives 100 * 0.25 / 0.75 = 33.3. At speed 2 elapsed is already 0.5, so x gains 100 * 0.25 /
// 0.5 = 50, and the next frame ends the move. At speed 0.5 the first step is 100 * 0.25 / 0.875 =
// 200 / 7.
TEST_F(PaintPieceTest, PlainMoveCoversTheRemainingWayAtEachGameSpeed) {
  struct Case {
    const char* name;
    float speed;
    std::vector<float> xAfterFrames;  // x after each 0.25 s frame while moving
  };
  const Case cases[] = {
      {"speed 1: three steps, ends on the fourth", 1.0f, {100.0f / 3, 200.0f / 3, 100.0f}},
      {"speed 2: lags behind, then jumps onto the target", 2.0f, {50.0f}},
      {"speed 0.5: arrives early and waits",
       0.5f,
       {200.0f / 7, 1100.0f / 21, 500.0f / 7, 600.0f / 7, 2000.0f / 21, 100.0f, 100.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setGameSpeed(c.speed);
    auto e = element();
    e->startMove(100, 0, 0, 1, 1.0f, 0, false);
    for (float expected : c.xAfterFrames) {
      e->update(0.25f);
      EXPECT_NEAR(e->x, expected, 1e-3f);
      EXPECT_EQ(e->animKind, AnimationMove);
    }
    // One more frame brings elapsed to the full duration; the move ends there and x is set to the
    // target, however far the steps had come. At speed 2 that is a jump from 50 to 100.
    e->update(0.25f);
    EXPECT_EQ(e->animKind, AnimationNone);
    EXPECT_FLOAT_EQ(e->x, 100.0f);
  }
}

// With a duration of 0 there is no remaining time to divide by, so the first update must land on
// the target in place, rotation and scale at once. Highlight and easing are cleared too, or they
// would carry over into the next animation.
TEST_F(PaintPieceTest, MoveOfNoTimeEndsOnItsFirstUpdateWithoutBlink) {
  auto e = element();
  e->setPosition(5, 6);
  e->startMove(40, 50, 1.5f, 2.0f, 0.0f, AnimationFlagGlow, true);
  EXPECT_TRUE(e->highlight) << "flag 1 lights the highlight at the start";
  e->update(0.02f);
  EXPECT_EQ(e->animKind, AnimationNone);
  EXPECT_FALSE(e->highlight);
  EXPECT_FALSE(e->eased);
  EXPECT_FLOAT_EQ(e->x, 40);
  EXPECT_FLOAT_EQ(e->y, 50);
  EXPECT_FLOAT_EQ(e->rotation, 1.5f);
  EXPECT_FLOAT_EQ(e->scale, 2.0f);
}

// The y curve uses a quarter cosine wave: at fraction f the share of the way is (1 - cos(f * pi /
// 2))^4. It reaches 1 only at f = 1, which is why y is still at 7 at half time while x is already
// at 50.
TEST_F(PaintPieceTest, EasedMoveAtHalfTimeIsLinearInXAndSlowInY) {
  auto e = element();
  e->startMove(100, 1000, 0, 1, 1.0f, 0, true);
  e->update(0.5f);
  EXPECT_FLOAT_EQ(e->x, 50.0f);
  // (1 - cos(pi / 4))^4 of the way, truncated to whole pixels: 7 of 1000.
  EXPECT_FLOAT_EQ(e->y, 7.0f);
  e->update(0.25f);
  EXPECT_FLOAT_EQ(e->x, 75.0f);
  e->update(0.25f);
  EXPECT_FLOAT_EQ(e->y, 1000.0f);
  EXPECT_EQ(e->animKind, AnimationNone);
}

// The single 0.2 s frame overshoots the 0.1 s move, so both end flags must also take effect when a
// frame runs past the end.
TEST_F(PaintPieceTest, EndFlagsHideAndDeactivate) {
  auto e = element();
  e->startMove(10, 0, 0, 1, 0.1f, AnimationFlagHideAtEnd | AnimationFlagDeactivateAtEnd, false);
  e->update(0.2f);
  EXPECT_FALSE(e->visible);
  EXPECT_FALSE(e->active);
}

// Starting the move sets the animation kind, but update leaves both x and elapsed alone while the
// element is inactive. The 0.5 s frame is therefore not counted towards the move.
TEST_F(PaintPieceTest, InactiveElementDoesNotAdvance) {
  auto e = element();
  e->startMove(100, 0, 0, 1, 1.0f, 0, false);
  EXPECT_TRUE(e->isAnimating());
  e->active = false;
  EXPECT_FALSE(e->isAnimating()) << "a running kind does not count while inactive";
  e->update(0.5f);
  EXPECT_FLOAT_EQ(e->x, 0.0f);
  EXPECT_FLOAT_EQ(e->elapsed, 0.0f);
}

TEST_F(PaintPieceTest, BlinkAlphaRisesToTheMiddleAndFallsBack) {
  struct Case {
    float elapsed;
    uint32_t alpha;
  };
  // alpha = |((int)(f * 512 + 255) mod 511) - 255| for the fraction f of a 1 s hold.
  const Case cases[] = {{0.25f, 128}, {0.5f, 255}, {0.75f, 127}, {0.998f, 1}};
  // With a duration of 1 s the frame length is the fraction itself. For 0.25 the sum is 128 + 255
  // = 383, and 383 - 255 = 128. For 0.75 it is 384 + 255 = 639, which wraps to 128 and gives 127,
  // so the two flanks differ by one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elapsed);
    auto e = element();
    e->animKind = AnimationHold;
    e->duration = 1.0f;
    e->highlight = true;
    e->animStarted = true;
    e->update(c.elapsed);
    EXPECT_EQ(alphaOf(e->highlightColor), c.alpha);
    EXPECT_EQ(e->highlightColor & 0x00FFFFFFu, 0x00FFFFFFu);
  }
  // The steady flag replaces the blink by a fixed colour: at 0.3 s the formula above would give
  // alpha 153, but 15 is expected.
  auto steady = element();
  steady->animKind = AnimationHoldStepped;
  steady->duration = 1.0f;
  steady->highlight = true;
  steady->animFlags = AnimationFlagSteadyGlow;
  steady->update(0.3f);
  EXPECT_EQ(steady->highlightColor, 0x0FFFFFFFu);
  steady->update(0.7f);
  EXPECT_EQ(steady->animKind, AnimationNone) << "the hold ends when its time is up";
  EXPECT_FALSE(steady->highlight);
}

// The alpha comes from the engine clock and not from the frame length: the 0.02 s passed to update
// would otherwise add 8 to every sum. For 1 s the sum is 400 + 255 = 655, which wraps to 144 and
// gives |144 - 255| = 111.
TEST_F(PaintPieceTest, PulseAlphaFollowsTheEngineClock) {
  const float now = engine_.engine()->Timer_GetTime();
  struct Case {
    float sincePulseStart;
    uint32_t alpha;
  };
  // a = (int)(t * 400 + 255); alpha = |(a mod 511) - 255|: one period every 511 / 400 s.
  const Case cases[] = {{0.0f, 0}, {0.3f, 120}, {255.0f / 400, 255}, {1.0f, 111}, {511.0f / 400, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sincePulseStart);
    auto e = element();
    e->state = StatePulseGlow | StatePulse;
    // The start is set relative to the clock value read above, so the exact alphas hold only while
    // the clock gives the same time in update.
    e->pulseStart = now - c.sincePulseStart;
    e->update(0.02f);
    EXPECT_EQ(alphaOf(e->pulseColor), c.alpha);
    EXPECT_EQ(e->pulseColor & 0x00FFFFFFu, 0x00FFFFFFu);
  }
}

// The two halves are timed separately: the 0.5 s hold starts counting when the 0.5 s move is over.
// A quarter second into the hold is its middle, where the blink peaks at 255. The hide flag waits
// for the end of the hold, not of the move.
TEST_F(PaintPieceTest, MoveAndHoldMovesThenBlinksThenEnds) {
  auto e = element();
  e->startMoveAndHold(60, 0, 0, 1, 0.5f, 0.5f, AnimationFlagHideAtEnd);
  e->update(0.125f);
  EXPECT_FLOAT_EQ(e->x, 20.0f);
  EXPECT_FALSE(e->highlight) << "still moving";
  e->update(0.375f);
  EXPECT_FLOAT_EQ(e->x, 60.0f);
  EXPECT_TRUE(e->highlight) << "the hold has begun";
  e->update(0.25f);
  EXPECT_EQ(alphaOf(e->highlightColor), 255u);
  e->update(0.25f);
  EXPECT_EQ(e->animKind, AnimationNone);
  EXPECT_FALSE(e->visible);
}

TEST_F(PaintPieceTest, WaitThenAppearShowsAndSoundsByType) {
  struct Case {
    const char* name;
    int32_t type;
    uint32_t flags;
    std::vector<std::string> sounds;
  };
  // The element type chooses the sound and the flags can suppress it. 0x89 is the word that tiles
  // off the first path carry in the path element tests, and it appears without a sound.
  const Case cases[] = {
      {"figure", PaintPieceSpielfigur, AnimationFlagGlow | AnimationFlagShowAfterWait, {SFX_FIGURE_SET}},
      {"tile", PaintPieceWegkarte, AnimationFlagGlow | AnimationFlagShowAfterWait, {SFX_CARD_SINGLE}},
      {"silent tile", PaintPieceWegkarte, 0x89, {}},
      {"card", PaintPieceCardHand, AnimationFlagShowAfterWait, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sounds().clear();
    auto e = element(c.type);
    e->visible = false;
    e->animKind = AnimationWaitThenAppear;
    // For this kind the duration is the hidden wait and the hold duration is the shown phase after
    // it. Two frames of 0.1 s use up the wait, and the sound is due in the same update that makes
    // the element visible.
    e->duration = 0.2f;
    e->holdDuration = 0.3f;
    e->animFlags = c.flags;
    e->animStarted = true;
    e->update(0.1f);
    EXPECT_FALSE(e->visible);
    EXPECT_TRUE(sounds().empty());
    e->update(0.1f);
    EXPECT_TRUE(e->visible);
    // The highlight is lit even for the card case, whose flags do not include the glow flag.
    EXPECT_TRUE(e->highlight) << "the shown phase";
    EXPECT_EQ(sounds(), c.sounds);
    e->update(0.3f);
    EXPECT_EQ(e->animKind, AnimationNone);
  }
}

TEST_F(PaintPieceTest, FigureArrivalPlaysTheFirstFlaggedSound) {
  struct Case {
    const char* name;
    bool end, clover, points, discard, silent;
    uint32_t flags;
    std::vector<std::string> sounds;
  };
  // Each of the first four cases drops the highest remaining flag and keeps the lower ones, so a
  // changed order of checks would show up as a wrong sound. Exactly one sound is expected however
  // many flags are set.
  const Case cases[] = {
      {"end before clover", true, true, true, true, false, 0, {SFX_BONUS_LARGE}},
      {"clover before point tile", false, true, true, true, false, 0, {SFX_BONUS_SMALL}},
      {"point tile before discard bonus", false, false, true, true, false, 0, {SFX_BONUS_SMALL_02}},
      {"discard bonus", false, false, false, true, false, 0, {SFX_DROP_PLATE}},
      {"no flag", false, false, false, false, false, 0, {}},
      {"figure's own silent flag", true, false, false, false, true, 0, {}},
      {"move flagged silent", true, false, false, false, false, AnimationFlagSilent, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sounds().clear();
    SpielfigurPaintPiece figure(nullptr, 0, nullptr, nullptr, nullptr, 0);
    figure.active = true;
    figure.reachedEnd = c.end;
    figure.onClover = c.clover;
    figure.onPointTile = c.points;
    figure.onDiscardBonus = c.discard;
    figure.silent = c.silent;
    figure.startMove(10, 0, 0, 1, 0.5f, c.flags, false);
    figure.update(0.25f);
    EXPECT_TRUE(sounds().empty()) << "nothing before the end";
    figure.update(0.25f);
    EXPECT_EQ(sounds(), c.sounds);
  }
  // The same tile type does sound when it appears after a wait; ending a plain move must stay
  // silent.
  sounds().clear();
  auto tile = element(PaintPieceWegkarte);
  tile->startMove(10, 0, 0, 1, 0.1f, 0, false);
  tile->update(0.2f);
  EXPECT_TRUE(sounds().empty()) << "only figures sound when a move ends";
}

TEST_F(PaintPieceTest, RenderChoosesThePictureByStateAndHighlight) {
  struct Case {
    const char* name;
    uint32_t state;
    bool highlight;
    bool visible;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"plain", 0, false, true, {"render"}},
      {"translucent", StateTranslucent, false, true, {"render translucent"}},
      {"highlight glows in its colour", 0, true, true, {"glow 00ABCDEF"}},
      {"pulse glow wins over the highlight", StatePulseGlow, true, true, {"glow 12FFFFFF"}},
      {"overlay wins over every glow", StateOverlay | StatePulseGlow, true, true, {"over"}},
      {"invisible", 0, false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingSprite picture;
    BasePaintPiece e(PaintPieceCardHand, &picture);
    e.active = true;
    e.visible = c.visible;
    e.state = c.state;
    e.highlight = c.highlight;
    // The two colours differ so that the noted glow call tells which one render passed on.
    e.highlightColor = 0x00ABCDEF;
    e.pulseColor = 0x12FFFFFF;
    e.render(nullptr, nullptr);
    EXPECT_EQ(picture.calls, c.calls);
  }
  BasePaintPiece noPicture(PaintPieceCardHand, nullptr);
  noPicture.active = noPicture.visible = true;
  noPicture.render(nullptr, nullptr);  // nothing to draw, nothing to crash on
}

// An uncompressed 32-bit DDS picture, opaque white.
void writeDds(const std::string& path, uint32_t width, uint32_t height) {
  DdsLayout layout;
  layout.width = width;
  layout.height = height;
  writeFile(path, makeDds(layout, std::vector<uint32_t>(size_t(width) * height, 0xFFFFFFFFu)));
}

TEST_F(PaintPieceTest, PicturesLoadUntilTheFirstFailure) {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // directory.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("druvan-board-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string good = (dir / "good.dds").string();
  const std::string missing = (dir / "missing.dds").string();
  writeDds(good, 8, 4);
  // The box count is compared with this starting value, so boxes already in the engine's list do
  // not matter.
  const size_t boxesBefore = engine_.engine()->System_GetErrorBoxes().size();

  PaintPieceSprite all(good.c_str(), good.c_str(), good.c_str(), HotspotCentre);
  ASSERT_NE(all.mainSprite, nullptr);
  EXPECT_NE(all.glowSprite, nullptr);
  EXPECT_NE(all.overSprite, nullptr);
  float hx = 0;
  float hy = 0;
  // The picture is 8 by 4, so a centred hotspot lies at (4, 2).
  all.mainSprite->GetHotSpot(&hx, &hy);
  EXPECT_FLOAT_EQ(hx, 4.0f);
  EXPECT_FLOAT_EQ(hy, 2.0f);

  PaintPieceSprite corner(good.c_str(), nullptr, nullptr, HotspotCorner);
  corner.mainSprite->GetHotSpot(&hx, &hy);
  EXPECT_FLOAT_EQ(hx, 0.0f);

  // The glow and over paths are good here, so their null sprites can only come from loading having
  // stopped at the main picture. That also means one error box, not three.
  PaintPieceSprite broken(missing.c_str(), good.c_str(), good.c_str(), HotspotCentre);
  EXPECT_EQ(broken.mainSprite, nullptr);
  EXPECT_EQ(broken.glowSprite, nullptr) << "loading stops at the failed picture";
  EXPECT_EQ(broken.overSprite, nullptr);
  const auto& boxes = engine_.engine()->System_GetErrorBoxes();
  ASSERT_EQ(boxes.size(), boxesBefore + 1);
  EXPECT_EQ(boxes.back(), "Can't load '" + missing + "'");
  // All three draw calls have to cope with null sprites, since a picture that failed to load is
  // still drawn like any other.
  broken.Render(0, 0, 0, 1, false);
  broken.RenderGlow(0, 0, 0, 1, 0xFFFFFFFF);
  broken.RenderOver(0, 0, 0, 1);

  // Replacing the glow works without a main sprite, and a null path removes the glow.
  broken.replaceGlowPicture(good.c_str());
  EXPECT_NE(broken.glowSprite, nullptr);
  broken.replaceGlowPicture(nullptr);
  EXPECT_EQ(broken.glowSprite, nullptr);
  std::filesystem::remove_all(dir);
}

}  // namespace
