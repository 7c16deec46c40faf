// The path elements: bonus tiles that appear step by step and fly to their collector with
// the sound of their kind, the Moorvale symbol stacks, the campaign's path stones and
// their point labels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/AudioFileNames.h"
#include "logic/rules/Match.h"
#include "logic/rules/MoorvaleBoard.h"
#include "logic/rules/Player.h"
#include "presentation/board/BoardElementCast.h"
#include "presentation/board/CardDeckPaintPiece.h"
#include "presentation/board/PlayerStatusPaintPiece.h"
#include "presentation/board/WegkartePaintPiece.h"
#include "presentation/board/WegpunktePaintPiece.h"
#include "presentation/board/WegsteinPaintPiece.h"
#include "presentation/board/WunschsteinTabellePaintPiece.h"
#include "support/BoardViewFixture.h"

using namespace boardtest;
using xq::druvan::Bonus;
using xq::druvan::Match;

namespace {

// One full turn in radians: an angle less TwoPi looks the same but gives a moving tile a whole
// turn to cover.
constexpr float TwoPi = 6.2831855f;

// Checks how path tiles, stones and labels follow the rules' match. A test starts a match, runs
// the intro until the tiles are set up, and usually lets their appearance finish. It then changes
// a bonus in the match and calls sync on the tile showing it, which starts the flight or updates
// the count. Since sync reads the match, kind and taker must be set before it, and the start
// values must be checked before the next update.
class PathElementsTest : public BoardViewTest {
 protected:
  // Runs the intro until the phase that sets up the tiles has run.
  void introThroughTiles(Match* match, GameMode gameMode) {
    // The view is set up anew for the given match, so one test can call this for several matches
    // in turn.
    view_->setup(slots_, gameMode, false, match);
    for (int i = 0; i < 2000 && view_->introPhase <= 3; ++i) {
      view_->runIntroSequence(match);
      // Leaving before the update keeps the tiles' animations at their very start, so a test can
      // still see them hidden with their full waits. The limit of 2000 rounds of 0.05 s ends the
      // loop if a phase never completes.
      if (view_->introPhase > 3) break;
      view_->update(0.05f);
    }
    // A failed ASSERT in a helper returns from the helper alone; the calling test goes on.
    ASSERT_EQ(view_->introPhase, 4);
  }

  void finishAnimations() {
    // At most 40 s of board time is played, so an animation that never ends cannot hang the test.
    for (int i = 0; i < 2000 && view_->isAnimating(); ++i) view_->update(0.02f);
  }

  // Returns the tiles in the order of the view's elements, inactive ones included, so callers
  // check active themselves.
  std::vector<WegkartePaintPiece*> tiles() const {
    std::vector<WegkartePaintPiece*> found;
    for (BasePaintPiece* e : view_->elements)
      if (auto* t = elementAs<WegkartePaintPiece>(e, PaintPieceWegkarte)) found.push_back(t);
    return found;
  }
};

TEST_F(PathElementsTest, ClassicTilesAppearStepByStepAndOnlyTheFirstPathSounds) {
  auto match = startedMatch(xq::druvan::MatchModeClassic, 2);
  introThroughTiles(match.get(), GameMode::LocalClassic);
  int shown = 0;
  for (const WegkartePaintPiece* t : tiles()) {
    const Bonus* bonus = match->bonusAt(t->tileIndex);
    // A tile whose bonus is missing or lies on no step has nothing to show and must stay inactive.
    if (bonus == nullptr || bonus->step == nullptr) {
      EXPECT_FALSE(t->active) << t->tileIndex;
      continue;
    }
    SCOPED_TRACE(t->tileIndex);
    ++shown;
    const int colour = bonus->step->colour;
    const int step = bonus->step->position;
    EXPECT_TRUE(t->active);
    EXPECT_FALSE(t->visible);
    EXPECT_EQ(t->animKind, AnimationWaitThenAppear);
    // The wait grows by 0.1 s per step, so a path fills from its start outwards: a tile on step 8
    // appears after 0.8 s and then glows for 0.3 s.
    EXPECT_NEAR(t->duration, 0.1f * static_cast<float>(step), 1e-5f);
    EXPECT_NEAR(t->holdDuration, 0.3f, 1e-6f);
    // The extra bit 0x80 off the first path goes with the silence checked below: parallel paths
    // reach the same step together, and just one of them sounds.
    EXPECT_EQ(t->animFlags, colour == 0 ? 0x09u : 0x89u);
    EXPECT_FLOAT_EQ(t->x, theLayout.boardNodes[colour][step].x);
    EXPECT_FLOAT_EQ(t->y, theLayout.boardNodes[colour][step].y);
    EXPECT_FLOAT_EQ(t->rotation, theLayout.tileRotations[colour]);
    EXPECT_EQ(t->onLastStep, step == 8);
  }
  EXPECT_EQ(shown, 25);

  // Cleared here so that the count below holds nothing but the sounds of the tiles appearing.
  sounds().clear();
  finishAnimations();
  int firstPathTiles = 0;
  for (const WegkartePaintPiece* t : tiles()) {
    EXPECT_TRUE(t->visible) << t->tileIndex;
    if (t->path == 0) ++firstPathTiles;
  }
  EXPECT_EQ(static_cast<int>(sounds().size()), firstPathTiles) << "one appearance sound per tile of path 0";
}

TEST_F(PathElementsTest, ACollectedClassicTileTurnsOnceOnItsWayToTheCollectorsPanel) {
  auto match = startedMatch(xq::druvan::MatchModeClassic, 2);
  introThroughTiles(match.get(), GameMode::LocalClassic);
  finishAnimations();
  const PlayerStatusPaintPiece* panel = view_->findPlayerStatus(1);
  const int slot = panel != nullptr ? panel->panelSlot : 0;
  // The flight ends at a fixed offset from the top of the collector's panel position, here that of
  // seat 1.
  const LayoutPoint at = theLayout.playerPanelPositions[slot];
  struct Case {
    const char* name;
    int kind;
    LayoutPoint offset;
    bool lastStep;
  };
  const Case cases[] = {
      {"wish stone to its counter", xq::druvan::BonusWishStone, {226, 68}, false},
      {"coin", xq::druvan::BonusCoin, {226, 58}, false},
      {"on the last step it flies silently", xq::druvan::BonusWishStone, {226, 68}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WegkartePaintPiece* tile = nullptr;
    for (WegkartePaintPiece* t : tiles())
      if (t->active && !t->isAnimating() && t->onLastStep == c.lastStep && tile == nullptr) tile = t;
    ASSERT_NE(tile, nullptr);
    Bonus* bonus = match->bonusAt(tile->tileIndex);
    // The kind is overwritten, so the case does not depend on how the match happened to lay its
    // bonuses.
    bonus->kind = c.kind;
    bonus->taker = match->players[1];
    const float tilt = tile->rotation;
    sounds().clear();
    tile->sync(match.get(), view_.get());
    EXPECT_EQ(tile->animKind, AnimationMoveAndHold);
    // The start angle is moved back by a full turn and the target is 0, so the tile spins through
    // TwoPi less its tilt and arrives upright, with no visible jump at the start.
    EXPECT_NEAR(tile->rotation, tilt - TwoPi, 1e-4f);
    EXPECT_FLOAT_EQ(tile->targetRotation, 0);
    EXPECT_FLOAT_EQ(tile->targetX, at.x + c.offset.x);
    EXPECT_FLOAT_EQ(tile->targetY, at.y + c.offset.y);
    EXPECT_EQ(tile->animFlags, 0x26u);
    EXPECT_NEAR(tile->duration, 0.8f, 1e-6f);
    EXPECT_NEAR(tile->holdDuration, 0.6f, 1e-6f);
    EXPECT_EQ(sounds(),
              c.lastStep ? std::vector<std::string>{} : std::vector<std::string>{SFX_BONUS_SMALL_03});
    // The flight of 0.8 s and the hold of 0.6 s must both pass before the tile is hidden and
    // deactivated.
    finishAnimations();
    EXPECT_FALSE(tile->visible);
    EXPECT_FALSE(tile->active) << "a collected tile is gone for the rest of the match";
  }
}

// Outside the campaign clovers and point tiles are never taken: every figure that stops
// on one gets its bonus, so the tile keeps lying on its step, while a wish stone goes.
TEST_F(PathElementsTest, ClassicAndSolitaireTilesThatStayOnTheirStepStayDrawn) {
  const struct {
    const char* name;
    int mode;
    GameMode view;
  } games[] = {{"classic", xq::druvan::MatchModeClassic, GameMode::LocalClassic},
               {"solitaire", xq::druvan::MatchModeSolitaire, GameMode::Solitaire}};
  for (const auto& game : games) {
    SCOPED_TRACE(game.name);
    auto match = startedMatch(game.mode, game.mode == xq::druvan::MatchModeSolitaire ? 1 : 2);
    introThroughTiles(match.get(), game.view);
    finishAnimations();
    for (int kind : {xq::druvan::BonusClover, xq::druvan::BonusPoints1, xq::druvan::BonusWishStone}) {
      WegkartePaintPiece* tile = nullptr;
      for (WegkartePaintPiece* t : tiles()) {
        const Bonus* b = match->bonusAt(t->tileIndex);
        // Here the kind is looked up instead of overwritten, and the tile must still lie on a
        // step.
        if (tile == nullptr && t->active && b != nullptr && b->kind == kind && b->step != nullptr) tile = t;
      }
      ASSERT_NE(tile, nullptr) << kind;
      // The bonus is collected through the match and not by setting its taker, so the rules
      // themselves decide whether it leaves its step; sync then has to follow that.
      match->collectBonusFor(match->players[0], match->bonusAt(tile->tileIndex), false);
      tile->sync(match.get(), view_.get());
      finishAnimations();
      const bool stays = kind != xq::druvan::BonusWishStone;
      EXPECT_EQ(tile->active, stays) << kind;
      EXPECT_EQ(tile->visible, stays) << kind;
    }
  }
}

TEST_F(PathElementsTest, CampaignTilesFlyToTheirCountersWithTheSoundOfTheirKind) {
  auto match = campaignField(1, 0);
  introThroughTiles(match.get(), GameMode::CampaignField);
  finishAnimations();
  const WunschsteinTabellePaintPiece* table = view_->findWishStoneTable();
  const CardDeckPaintPiece* deck = view_->findCardDeck();
  ASSERT_TRUE(table && deck);
  struct Case {
    const char* name;
    int kind;
    bool stays;  // flies nowhere: blinks where it lies
    LayoutPoint target;
    uint32_t flags;
    std::string sound;
  };
  const Case cases[] = {
      {"coin", xq::druvan::BonusCoin, false, {885, 125}, 0x26, SFX_COIN},
      {"points", xq::druvan::BonusPoints20, false, {810, 600}, 0x26, SFX_BONUS_SMALL_02},
      {"extra cards", xq::druvan::BonusThreeCards, false, {deck->x, deck->y}, 0x26, SFX_BONUS_SMALL_02},
      {"wish stone", xq::druvan::BonusWishStone, false, {table->x, table->y}, 0x26, SFX_BONUS_SMALL_03},
      {"clover", xq::druvan::BonusClover, true, {}, 0x06, SFX_BONUS_SMALL},
      {"skull", xq::druvan::BonusSkull, true, {}, 0x26, SFX_SKULL},
  };
  std::vector<WegkartePaintPiece*> lying;
  // Tiles on the last step are left out because they may fly without a sound, and skull tiles
  // because the cases set the kinds themselves.
  for (WegkartePaintPiece* t : tiles())
    if (t->active && !t->isSkull && !t->onLastStep) lying.push_back(t);
  // Each case uses up one tile, as the animations it starts are not played to their end; six cases
  // need six tiles.
  ASSERT_GE(lying.size(), sizeof cases / sizeof cases[0]);
  size_t next = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WegkartePaintPiece* tile = lying[next++];
    Bonus* bonus = match->bonusAt(tile->tileIndex);
    bonus->kind = c.kind;
    bonus->taker = match->players[0];
    // The place is noted before sync, since a clover or skull has its own place as the target: the
    // same move-and-hold animation runs, but nothing travels.
    const LayoutPoint lies{tile->x, tile->y};
    sounds().clear();
    tile->sync(match.get(), view_.get());
    EXPECT_EQ(tile->animKind, AnimationMoveAndHold);
    const LayoutPoint target = c.stays ? lies : c.target;
    EXPECT_FLOAT_EQ(tile->targetX, target.x);
    EXPECT_FLOAT_EQ(tile->targetY, target.y);
    EXPECT_EQ(tile->animFlags, c.flags);
    EXPECT_FLOAT_EQ(tile->rotation, 0) << "no turn in the campaign";
    EXPECT_EQ(sounds(), std::vector<std::string>{c.sound});
  }
}

TEST_F(PathElementsTest, MoorvaleSymbolStacksCountTheirFreeTiles) {
  auto match = startedMatch(xq::druvan::MatchModeMoorvale, 2);
  introThroughTiles(match.get(), GameMode::LocalMoorvale);
  ASSERT_EQ(tiles().size(), 47u);
  WegkartePaintPiece* symbol = nullptr;
  for (WegkartePaintPiece* t : tiles()) {
    const Bonus* b = match->bonusAt(t->tileIndex);
    // The range check relies on the five symbol kinds having consecutive values.
    if (b != nullptr && b->kind >= xq::druvan::BonusSymbol21 && b->kind <= xq::druvan::BonusSymbol25) {
      symbol = t;
      break;
    }
  }
  ASSERT_NE(symbol, nullptr);
  xq::druvan::MoorvaleCell* cell = match->bonusAt(symbol->tileIndex)->cell;
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(symbol->stackCount, 5);
  // The row plays the part that the path colour plays in the classic game, and the column that of
  // the step: column 3 would wait 0.3 s.
  EXPECT_EQ(symbol->animFlags, cell->row == 0 ? 0x09u : 0x89u);
  EXPECT_NEAR(symbol->duration, 0.1f * static_cast<float>(cell->column), 1e-5f);
  EXPECT_FLOAT_EQ(symbol->x, theLayout.moorvaleNodes[cell->row][cell->column].x);
  finishAnimations();

  // Four of the five are taken: the one left shows no number.
  Bonus* own = match->bonusAt(symbol->tileIndex);
  int taken = 0;
  for (Bonus* b : cell->bonuses)
    if (b != own && taken < 4) {
      b->taker = match->players[0];
      ++taken;
    }
  symbol->sync(match.get(), view_.get());
  EXPECT_EQ(symbol->stackCount, 1);
}

TEST_F(PathElementsTest, CampaignStonesAndPointLabelsStandOnTheirGrid) {
  auto match = campaignField(1, 0);
  const size_t boxesBefore = engine_.engine()->System_GetErrorBoxes().size();
  introThroughTiles(match.get(), GameMode::CampaignField);
  // A picture that fails to load adds an error box, so an unchanged count means that none was
  // missing.
  EXPECT_EQ(engine_.engine()->System_GetErrorBoxes().size(), boxesBefore) << "every stone picture exists";
  const int last = match->level()->pathLength - 1;
  struct Case {
    int path;
    int step;
    int16_t x;
    int16_t y;
  };
  // Columns are 100 apart from x = 151 and steps 40 apart upwards from y = 507: path 2, step 3
  // gives 351 and 507 - 120 = 387. The last step stands another 20 higher, hence 487 in place of
  // 507.
  const Case cases[] = {{0, 0, 151, 507},
                        {2, 3, 351, 387},
                        {5, 1, 651, 467},
                        {1, last, 251, static_cast<int16_t>(487 - 40 * last)}};
  for (const Case& c : cases) {
    // Path and step are packed into one number for the trace: path 2, step 3 reads 203.
    SCOPED_TRACE(c.path * 100 + c.step);
    const StonePosition at = view_->pathStonePosition(c.path, c.step);
    EXPECT_EQ(at.x, c.x);
    EXPECT_EQ(at.y, c.y);
  }
  int shownColumns = 0;
  for (const BasePaintPiece* e : view_->elements) {
    const auto* stone = elementAs<WegsteinPaintPiece>(e, PaintPieceWegstein);
    if (stone == nullptr) continue;
    EXPECT_TRUE(stone->visible && stone->active);
    EXPECT_NE(stone->sprite, view_->figureSprites[0]) << "each stone has its own picture";
    // A stone knows both its column and the path shown there, and the two can differ. A negative
    // displayPath marks a column without a path.
    if (stone->displayPath < 0) {
      EXPECT_EQ(stone->fieldCode, -1) << "a column no path uses shows empty stones";
      continue;
    }
    // The columns follow the colour of each path's first field.
    EXPECT_EQ(match->paths[stone->displayPath].index, stone->path);
    // The field colour is read by displayPath, not by the column; using the column would show
    // another path's colours whenever the order differs.
    EXPECT_EQ(stone->fieldCode, match->level()->stepColor(stone->displayPath, stone->step));
    // Each column has one stone on step 0, so counting those counts the columns in use.
    if (stone->step == 0) ++shownColumns;
  }
  EXPECT_EQ(shownColumns, match->pathCount());

  for (const BasePaintPiece* e : view_->elements) {
    const auto* label = elementAs<WegpunktePaintPiece>(e, PaintPieceWegpunkte);
    if (label == nullptr) continue;
    const int s = label->stepIndex;
    EXPECT_FLOAT_EQ(label->x, 770);
    // The labels follow the stones' spacing, including the 20 extra on the last step: step 1 is at
    // 492 - 40 = 452.
    EXPECT_FLOAT_EQ(label->y, static_cast<float>((s == last ? 472 : 492) - 40 * s)) << s;
  }

  auto classic = startedMatch(xq::druvan::MatchModeClassic, 2);
  introThroughTiles(classic.get(), GameMode::LocalClassic);
  const StonePosition none = view_->pathStonePosition(1, 1);
  EXPECT_EQ(none.x, 0) << "outside the campaign the stones have no place";
  EXPECT_EQ(none.y, 0);
}

TEST(PointLabel, FormatsThePointsOfItsCode) {
  struct Case {
    int code;
    const char* label;
  };
  // Codes 12 to 33 stand for (code - 17) * 10 points, so 12 gives -50 and 33 gives 160. From 34 on
  // each code adds 20: 37 gives 160 + 4 * 20 = 240. The codes just outside, 11 and 38, and -1 give
  // an empty label.
  const Case cases[] = {{12, "-50"}, {16, "-10"}, {17, "0"}, {18, "10"}, {33, "160"},
                        {34, "180"}, {37, "240"}, {11, ""},  {38, ""},   {-1, ""}};
  for (const Case& c : cases) {
    WegpunktePaintPiece label(0);
    label.pointCode = c.code;
    label.formatLabel();
    EXPECT_STREQ(label.label, c.label) << c.code;
  }
}

}  // namespace
