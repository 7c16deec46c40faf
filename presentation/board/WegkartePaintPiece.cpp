/*
 * Shows a bonus tile from its staggered appearance to its flight toward whatever counts it. setup
 * finds the bonus, places the tile and starts a hidden wait; sync later compares the tile with the
 * match and, once the bonus has a taker, asks flightOf for the target and starts the move; render
 * adds the symbol count in Moorvale. The tutorial methods run the same two animations without a
 * match. A tile passed to showWithMatch is detached, and sync then leaves it alone.
 */
#include "presentation/board/WegkartePaintPiece.h"

#include <cstdio>

#include "audio/AudioFileNames.h"
#include "logic/rules/Match.h"
#include "logic/rules/MoorvaleBoard.h"
#include "logic/rules/Player.h"
#include "platform/engine/hgeFont.h"
#include "presentation/board/BoardElementCast.h"
#include "presentation/board/BoardSound.h"
#include "presentation/board/BoardView.h"
#include "presentation/board/CardDeckPaintPiece.h"
#include "presentation/board/PlayerStatusPaintPiece.h"
#include "presentation/board/WunschsteinTabellePaintPiece.h"
#include "presentation/layout/LayoutPositions.h"

namespace {

using xq::druvan::Bonus;
using xq::druvan::Match;
using xq::druvan::MatchModeCampaign;
using xq::druvan::MatchModeMoorvale;

constexpr float TwoPi = 6.2831855f;
constexpr float ShowStep = 0.1f;  // tiles appear 0.1 s apart along their path
constexpr float ShowHold = 0.3f;
constexpr float FlightTime = 0.8f;
constexpr float FlightHold = 0.6f;
constexpr float TileLabelScale = 0.7f;  // the symbol count, about 20 pixels high
constexpr uint32_t SoundingWait = AnimationFlagGlow | AnimationFlagShowAfterWait;  // 9
constexpr uint32_t SilentWait = SoundingWait | AnimationFlagSilent;                // 0x89
// Flies in front, then becomes invisible and inactive (0x26); a campaign clover stays behind (6).
constexpr uint32_t FlightFlags = AnimationFlagHideAtEnd | AnimationFlagDeactivateAtEnd | AnimationFlagInFront;
constexpr uint32_t CloverFlightFlags = AnimationFlagHideAtEnd | AnimationFlagDeactivateAtEnd;
constexpr int32_t LastClassicStep = xq::druvan::PathLastStep;

bool isCampaign(const Match* match) { return match != nullptr && match->mode == MatchModeCampaign; }
bool isMoorvale(const Match* match) { return match != nullptr && match->mode == MatchModeMoorvale; }

// The panel slot of the seat's panel, 0 when no panel has the seat.
int32_t panelSlotOf(const BoardView* view, int32_t seat) {
  // The result indexes the panel positions, so a slot outside 0 to 3 also falls back to 0.
  const PlayerStatusPaintPiece* panel = view != nullptr ? view->findPlayerStatus(seat) : nullptr;
  const int32_t slot = panel != nullptr ? panel->panelSlot : 0;
  return slot >= 0 && slot < 4 ? slot : 0;
}

LayoutPoint plus(LayoutPoint a, LayoutPoint b) { return LayoutPoint{a.x + b.x, a.y + b.y}; }

// The path that plays the appearance sound of its tiles during the intro.
int32_t soundingPath(const Match* match) {
  // Tiles with the same step number appear together on all paths, so one path alone sounds. The
  // result is compared with a step's colour: 0 in general, 1 for way 1 field 2 and 3 for way 0
  // field 2 in the campaign.
  const xq::druvan::CampaignLevel* level = isCampaign(match) ? match->level() : nullptr;
  if (level != nullptr && level->way == 1 && level->field == 2) return 1;
  if (level != nullptr && level->way == 0 && level->field == 2) return 3;
  return 0;
}

}  // namespace

// ownSprite keeps the constructor's picture because setup and render may replace sprite.
WegkartePaintPiece::WegkartePaintPiece(int32_t index, PaintPieceSprite* picture, bool skull, bool bigPoints)
    : BasePaintPiece(PaintPieceWegkarte, picture),
      tileIndex(index),
      isSkull(skull),
      isBigPoints(bigPoints),
      ownSprite(picture) {}

void WegkartePaintPiece::reset() {
  BasePaintPiece::reset();
  onLastStep = false;
  stackCount = -1;
}

Bonus* WegkartePaintPiece::bonusIn(Match* m) const {
  if (m == nullptr) return nullptr;
  // For a skull tile the index counts into the match's skulls, not its bonuses, and a bad index
  // gives null. The big-point tile ignores the index.
  if (isSkull) return tileIndex >= 0 && tileIndex < xq::druvan::MaxSkulls ? &m->skulls[tileIndex] : nullptr;
  if (isBigPoints) return &m->bonus250;
  return m->bonusAt(tileIndex);
}

// Clears both timers as well, so a wait can start afresh over an animation that is still running.
void WegkartePaintPiece::startWait(float delay, uint32_t flags) {
  animKind = AnimationWaitThenAppear;
  duration = delay;
  holdDuration = ShowHold;
  elapsed = 0;
  holdElapsed = 0;
  highlight = false;
  animFlags = flags;
  animStarted = true;
}

void WegkartePaintPiece::setup(Match* m, BoardView* view) {
  onLastStep = false;
  match = m;
  // Every early return in setup comes before active is set, so a tile with a missing, taken or
  // unplaced bonus keeps the active and visible state it had before the call.
  if (m == nullptr || tileIndex < 0 || tileIndex >= m->totalBonusTileCount()) return;
  Bonus* bonus = m->bonusAt(tileIndex);
  if (bonus == nullptr || bonus->taker != nullptr) return;
  if (isCampaign(m)) {
    bonus = bonusIn(m);
    if (bonus == nullptr || bonus->taker != nullptr) return;
    if (isSkull && bonus->kind == xq::druvan::BonusSkull && view != nullptr) sprite = view->skullTileSprite;
    if (isBigPoints && bonus->kind == xq::druvan::BonusPoints250 && view != nullptr)
      sprite = view->bigPointTileSprite;
  }
  const GameMode mode = view != nullptr ? view->gameMode : GameMode::Tutorial;

  if (isMoorvale(m)) {
    const xq::druvan::MoorvaleCell* cell = bonus->cell;
    if (cell == nullptr || cell->row < 0 || cell->row >= BoardPathRows || cell->column < 0 ||
        cell->column >= MoorvaleColumns)
      return;
    const LayoutPoint place =
        pathStepPosition(cell->row, cell->column, mode == GameMode::CampaignField, true);
    setPosition(place.x, place.y);
    rotation = 0;
    active = bonus->kind != xq::druvan::BonusNone;
    visible = false;
    // The delay grows with the column: column 3 waits 0.3 s. Only row 0 sounds, or a sound would
    // play for each row at once.
    startWait(static_cast<float>(cell->column) * ShowStep, cell->row == 0 ? SoundingWait : SilentWait);
    onLastStep = cell->column == xq::druvan::MoorvaleLastColumn;
    stackCount = cell->freeBonusCount();
    return;
  }

  const xq::druvan::PathStep* onStep = bonus->step;
  if (onStep == nullptr) return;
  const int32_t n = onStep->position;
  if (isCampaign(m)) {
    const xq::druvan::CampaignLevel* level = m->level();
    if (level == nullptr) return;
    const bool sixthPathField = level->hasSixthPath();
    // Without a sixth path, the column on screen is the colour of the path's field at step 0, so
    // it can differ from the path index.
    path = sixthPathField ? onStep->pathIndex : level->stepColor(onStep->pathIndex, 0);
    step = n;
    const StonePosition stone = view != nullptr ? view->pathStonePosition(path, n) : StonePosition{0, 0};
    setPosition(stone.x, stone.y);
    rotation = 0;
  } else {
    const int32_t colour = onStep->colour;
    if (colour < 0 || colour >= xq::druvan::ClassicColors || n < 0 || n >= BoardPathSteps) return;
    path = colour;
    step = n;
    const LayoutPoint place = pathStepPosition(colour, n, mode == GameMode::CampaignField, false);
    setPosition(place.x, place.y);
    rotation = theLayout.tileRotations[colour];
  }
  active = true;
  visible = false;
  startWait(static_cast<float>(n) * ShowStep, onStep->colour == soundingPath(m) ? SoundingWait : SilentWait);
  onLastStep = n == LastClassicStep;
}

bool WegkartePaintPiece::flightOf(const Bonus& bonus, BoardView* view, LayoutPoint& target,
                                  const std::string*& sound) const {
  // The mode comes from the stored match, so setup must have run before sync for a campaign tile
  // to get its campaign target. With a null match the player panel branch is taken.
  const int32_t kind = bonus.kind;
  sound = nullptr;
  if (isCampaign(match)) {
    if (kind == xq::druvan::BonusWishStone) {
      const WunschsteinTabellePaintPiece* table = view != nullptr ? view->findWishStoneTable() : nullptr;
      target = table != nullptr ? LayoutPoint{table->x, table->y} : LayoutPoint{0, 0};
      sound = &SFX_BONUS_SMALL_03;
    } else if (kind == xq::druvan::BonusCoin) {
      target = LayoutPoint{theLayout.coinCounterPosition.x + 2, theLayout.coinCounterPosition.y + 45};
      sound = &SFX_COIN;
    } else if (kind >= xq::druvan::BonusPoints10 && kind <= xq::druvan::BonusPoints250) {
      target = theLayout.campaignButton;
      sound = &SFX_BONUS_SMALL_02;
    } else if (kind >= xq::druvan::BonusUnused && kind <= xq::druvan::BonusFourCards) {
      const CardDeckPaintPiece* deck = view != nullptr ? view->findCardDeck() : nullptr;
      target = deck != nullptr ? LayoutPoint{deck->x, deck->y} : LayoutPoint{0, 0};
      sound = &SFX_BONUS_SMALL_02;
    } else if (kind == xq::druvan::BonusClover) {
      // The clover's target is its own place, so it does not travel; the skull below does the
      // same.
      target = LayoutPoint{x, y};
      sound = &SFX_BONUS_SMALL;
    } else if (kind == xq::druvan::BonusSkull) {
      target = LayoutPoint{x, y};
      sound = &SFX_SKULL;
    } else {
      return false;
    }
    return true;
  }

  // Outside the campaign the sound stays null, which tells sync to play the common one.
  const int32_t seat = bonus.taker != nullptr ? bonus.taker->index : -1;
  const LayoutPoint panel = theLayout.playerPanelPositions[panelSlotOf(view, seat)];
  const GameMode mode = view != nullptr ? view->gameMode : GameMode::Tutorial;
  if (kind == xq::druvan::BonusWishStone) {
    const bool detailed = mode == GameMode::Solitaire || (view != nullptr && view->hasTimeLimit);
    target = plus(panel, detailed ? theLayout.campaignCounterOffset
                                  : panelCounterOffset(mode == GameMode::CampaignField));
  } else if (kind == xq::druvan::BonusCoin) {
    target = plus(panel, theLayout.playerPanelOffsets[5]);
  } else if (kind >= xq::druvan::BonusSymbol21 && kind <= xq::druvan::BonusSymbol25) {
    target = plus(panel, symbolSlotOffset(kind));
  } else {
    return false;
  }
  return true;
}

void WegkartePaintPiece::sync(Match* m, BoardView* view) {
  // An inactive tile is done: sync never sets active again after a finished flight or a lost
  // bonus.
  if (detached || !active) return;
  Bonus* bonus = bonusIn(m);
  if (bonus == nullptr) {
    active = false;
    visible = false;
    return;
  }
  if (bonus->taker == nullptr) {
    // A free bonus with neither a step nor a cell is no longer on the board, so its tile goes
    // without a flight.
    if (bonus->step == nullptr && bonus->cell == nullptr) {
      active = false;
      visible = false;
    }
  } else {
    LayoutPoint target{};
    const std::string* campaignSound = nullptr;
    if (!flightOf(*bonus, view, target, campaignSound)) {
      // A kind that has no counter to fly to in this match simply goes.
      active = false;
      visible = false;
      return;
    }
    // Tracks whether the campaign sound has played, so that one tile never gives two. A coin on
    // campaign step 3 plays SFX_COIN only; outside the campaign the common sound follows the start
    // of the flight; a tile with onLastStep set plays neither.
    bool soundPlayed = false;
    if (campaignSound != nullptr && !onLastStep) {
      playBoardSound(*campaignSound);
      soundPlayed = true;
    }
    if (isCampaign(m)) {
      startMoveAndHold(target.x, target.y, 0, 1.0f, FlightTime, FlightHold,
                       bonus->kind == xq::druvan::BonusClover ? CloverFlightFlags : FlightFlags);
    } else {
      // The tile turns once while it flies.
      rotation -= TwoPi;
      startMoveAndHold(target.x, target.y, 0, 1.0f, FlightTime, FlightHold, FlightFlags);
    }
    if (!onLastStep && !soundPlayed) playBoardSound(SFX_BONUS_SMALL_03);
    onLastStep = false;
  }
  // During an animation the count keeps its last value. Afterwards it follows the cell, where 0 or
  // 1 makes render write no label.
  if (isMoorvale(m) && !isAnimating()) {
    const xq::druvan::MoorvaleCell* cell = bonus->cell;
    stackCount = cell != nullptr && cell->hasFreeBonus() ? cell->countFreeBonuses() : 0;
  }
}

void WegkartePaintPiece::render(Match* m, BoardView* view) {
  // The picture is taken from the view on every draw, which replaces the one the constructor or
  // showWithMatch chose for these two kinds of tile.
  if (view != nullptr) {
    if (isSkull) sprite = view->skullTileSprite;
    if (isBigPoints) sprite = view->bigPointTileSprite;
  }
  BasePaintPiece::render(m, view);
  if (!active || !visible || detached || m == nullptr || !isMoorvale(m) || stackCount <= 1) return;
  const Bonus* bonus = m->bonusAt(tileIndex);
  if (bonus == nullptr || bonus->kind < xq::druvan::BonusSymbol21 || bonus->kind > xq::druvan::BonusSymbol25)
    return;
  // The count of symbols left on the cell stands small at the tile's upper right corner,
  // clear of the symbol in its middle.
  hgeFont* font = theLayout.fonts[Fonts::Galahad28Outline];
  if (font == nullptr) return;
  char text[16];
  std::snprintf(text, sizeof text, "%d", stackCount);
  // The layout's font is shared, so its scale is saved here and put back after the text; the
  // colour is not restored.
  const float scale = font->GetScale();
  font->SetScale(TileLabelScale);
  font->SetColor(theLayout.whiteTextColor);
  font->Render(x + theLayout.tileLabelOffset.x + theLayout.screenOrigin.x,
               y + theLayout.tileLabelOffset.y + theLayout.screenOrigin.y, HGETEXT_RIGHT, text);
  font->SetScale(scale);
}

void WegkartePaintPiece::tutorialShow(BoardView*, int32_t onPath, int32_t onStep) {
  // The bounds guard the boardNodes lookup; a place outside them leaves the tile as it is.
  if (onPath < 0 || onPath >= xq::druvan::ClassicColors || onStep < 0 || onStep >= BoardPathSteps) return;
  onLastStep = onStep == LastClassicStep;
  setPosition(theLayout.boardNodes[onPath][onStep].x, theLayout.boardNodes[onPath][onStep].y);
  rotation = theLayout.tileRotations[onPath];
  active = true;
  visible = false;
  startWait(static_cast<float>(onStep) * ShowStep, onPath == 0 ? SoundingWait : SilentWait);
}

void WegkartePaintPiece::tutorialCollect(BoardView* view, int32_t playerIndex) {
  if (!active) return;
  // Unlike sync, this flies to the panel's general counter offset and plays its sound even on the
  // last step.
  const LayoutPoint target =
      plus(theLayout.playerPanelPositions[panelSlotOf(view, playerIndex)], theLayout.counterOffset);
  rotation -= TwoPi;
  startMoveAndHold(target.x, target.y, 0, 1.0f, FlightTime, FlightHold, FlightFlags);
  playBoardSound(SFX_BONUS_SMALL_03);
}

void WegkartePaintPiece::showWithMatch(Match* m, BoardView*) {
  match = m;
  onLastStep = false;
  // Neither reset nor setup clears this, so the tile stays cut off from the match until other code
  // clears it. The position stays as it was.
  detached = true;
  sprite = ownSprite;
  active = true;
  visible = true;
}
