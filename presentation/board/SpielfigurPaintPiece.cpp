/*
 * Keeps one figure in step with one piece of the rules. Setup binds the figure's colour to a seat
 * and picks its picture and first place; sync then compares the piece's place, group size and
 * waiting count with the stored path, step, stackCount and waitingCount, and starts a move when
 * the place or group differs. The place comes from placeIn, the screen point from targetOf and the
 * count from countWaiting, which reads the stored fields, so these must be current or deliberately
 * old when it runs. Tutorial methods drive the same fields without a match.
 */
#include "presentation/board/SpielfigurPaintPiece.h"

#include <cstdio>

#include "audio/AudioFileNames.h"
#include "logic/rules/Match.h"
#include "logic/rules/MoorvaleBoard.h"
#include "logic/rules/Player.h"
#include "platform/engine/hgeFont.h"
#include "presentation/board/BoardElementCast.h"
#include "presentation/board/BoardSound.h"
#include "presentation/board/BoardView.h"
#include "presentation/board/PaintPieceSprite.h"
#include "presentation/board/PlayerSlot.h"
#include "presentation/layout/LayoutPositions.h"

namespace {

using xq::druvan::Match;
using xq::druvan::MatchModeCampaign;
using xq::druvan::MatchModeMoorvale;
using xq::druvan::Piece;
using xq::druvan::Player;

constexpr int CountBadges = 4;           // badges for 2, 3, 4 and 5 waiting pieces
constexpr int ClassicWaitingPieces = 5;  // pieces a classic or Moorvale seat counts off the board
constexpr int MoorvaleCountedPieces = 4;
constexpr float GroupSlideFactor = 0.3f;  // a group that grows slides in 0.18 s
constexpr float TutorialDelayStep = 0.2f;
constexpr float TutorialHold = 0.5f;
constexpr uint32_t TutorialWaitFlags = AnimationFlagGlow | AnimationFlagShowAfterWait;  // 9

// The first seat whose slot has the player colour, or -1.
int32_t seatOfColour(const BoardView* view, int32_t colour) {
  if (view == nullptr || view->playerSlots == nullptr) return -1;
  for (int32_t seat = 0; seat < PlayerColourCount; ++seat)
    if (view->playerSlots[seat].colorIndex == colour) return seat;
  return -1;
}

bool isMoorvaleView(const BoardView* view) { return view != nullptr && view->isMoorvaleMode(); }

GameMode gameModeOf(const BoardView* view) { return view != nullptr ? view->gameMode : GameMode::Tutorial; }

// The board node of (path, step), or false when the pair lies outside the board's tables.
bool boardPlace(int32_t path, int32_t step, bool campaign, bool moorvale, LayoutPoint& place) {
  // Moorvale has its own number of columns, so the same step can be valid on one board and outside
  // the table on the other.
  const int32_t columns = moorvale ? MoorvaleColumns : BoardPathSteps;
  if (path < 0 || path >= BoardPathRows || step < 0 || step >= columns) return false;
  place = pathStepPosition(path, step, campaign, moorvale);
  return true;
}

// The scale of a figure in a group of n: 0.9, 0.8, 0.7, 0.6 for 2 to 5, then 0.5.
float groupScale(int32_t n) {
  if (n >= 2 && n <= 5) return 1.0f - static_cast<float>(n - 1) * 0.1f;
  if (n > 5) return 0.5f;
  return 1.0f;
}

void writeLabel(char (&label)[FigureLabelSize], int32_t count) {
  std::snprintf(label, sizeof label, "%dx", count);
}

}  // namespace

SpielfigurPaintPiece::SpielfigurPaintPiece(PaintPieceSprite* normal, int32_t colour, PaintPieceSprite* twice,
                                           PaintPieceSprite* symbol, PaintPieceSprite** badges, int32_t piece)
    : BasePaintPiece(PaintPieceSpielfigur, normal),
      normalSprite(normal),
      doubleSprite(twice),
      symbolSprite(symbol),
      countSprites(badges),
      colorIndex(colour),
      pieceIndex(piece) {}

void SpielfigurPaintPiece::reset() {
  BasePaintPiece::reset();
  kind = xq::druvan::PieceNormal;
  isDouble = false;
  path = 0;
  step = 0;
  stackCount = 0;
  // A count of -1 means that this figure carries none; 0 means that it would, but nothing is
  // waiting.
  waitingCount = -1;
  clearSoundFlags();
  countLabel[0] = '\0';
}

void SpielfigurPaintPiece::clearSoundFlags() {
  reachedEnd = onClover = onPointTile = onDiscardBonus = silent = false;
}

// Gives null for any gap on the way from seat to piece, so callers need just one test. The range
// checks come before the array accesses they protect.
Piece* SpielfigurPaintPiece::pieceIn(Match* match) const {
  if (match == nullptr || playerIndex < 0 || playerIndex >= xq::druvan::MaxSeats) return nullptr;
  const Player* player = match->players[playerIndex];
  if (player == nullptr || pieceIndex < 0 || pieceIndex >= xq::druvan::MaxPieceSlots) return nullptr;
  return player->pieces[pieceIndex];
}

// Finds the piece's path and step, how many figures share the spot and which of them this one is.
// A piece that is off the board leaves the Place at its defaults.
SpielfigurPaintPiece::Place SpielfigurPaintPiece::placeIn(Match* match) const {
  Place place;
  const Piece* piece = pieceIn(match);
  if (piece == nullptr || (piece->step == nullptr && piece->cell == nullptr)) return place;

  if (match->mode == MatchModeMoorvale && piece->cell != nullptr) {
    const xq::druvan::MoorvaleCell* cell = piece->cell;
    place.path = cell->row;
    place.step = cell->column;
    // Every double piece counts; of the others only each seat's first one, so that the
    // single pieces of a seat on one cell stand as one figure.
    bool seatCounted[xq::druvan::MaxSeats] = {};
    bool ownFound = false;
    // Example: a cell holding two singles of seat 0, then a double and a single of seat 1 gives
    // count 3. Seat 0's singles share member 0, seat 1's double is member 1 and its single member
    // 2.
    for (const Piece* other : cell->pieces) {
      if (other == nullptr || other->owner == nullptr) continue;
      const bool twice = other->kind == xq::druvan::PieceDouble;
      const int32_t seat = other->owner->index;
      const bool firstSingle = !twice && seat >= 0 && seat < xq::druvan::MaxSeats && !seatCounted[seat];
      if (!twice && !firstSingle) continue;
      if (firstSingle) seatCounted[seat] = true;
      // Matched by seat and kind rather than by piece, so that a seat's second single gets the
      // same member as the first, which stands for both.
      if (!ownFound && seat == playerIndex && twice == (piece->kind == xq::druvan::PieceDouble)) {
        ownFound = true;
        place.member = place.count;
      }
      ++place.count;
    }
    return place;
  }

  const xq::druvan::PathStep* onStep = piece->step;
  if (onStep == nullptr) return place;
  const xq::druvan::CampaignLevel* level = match->mode == MatchModeCampaign ? match->level() : nullptr;
  // A step with colour -1 skips the campaign mapping and leaves path at -1, which the callers
  // treat as off the board.
  if (level != nullptr && onStep->colour != -1) {
    // The campaign's columns follow the colour of each path's first field; the special
    // sixth path of way 3 field 1 keeps its own column.
    const bool sixthPath = level->hasSixthPath() && onStep->pathIndex == xq::druvan::SixthPath;
    place.path = sixthPath ? 5 : level->stepColor(onStep->pathIndex, 0);
  } else {
    place.path = onStep->colour;
  }
  place.step = onStep->position;
  place.count = onStep->pieceCount;
  // Counts the filled slots before the piece's own: with slots empty, A, empty, B, piece B becomes
  // member 1.
  for (int slot = 0; slot < xq::druvan::MaxPiecesPerStep; ++slot) {
    if (onStep->pieces[slot] == piece) break;
    if (onStep->pieces[slot] != nullptr) ++place.member;
  }
  return place;
}

// Turns a Place into a screen point: a board node, shifted aside within a group, or the seat's
// start field when the piece is off the board. Whenever no point can be found, the figure's
// present position comes back, so a move to it goes nowhere.
LayoutPoint SpielfigurPaintPiece::targetOf(const Place& place, Match* match, BoardView* view) const {
  const GameMode mode = gameModeOf(view);
  LayoutPoint target{x, y};
  if (place.path >= 0 && place.step >= 0) {
    if (mode == GameMode::CampaignField && view != nullptr) {
      // A campaign field takes its stone positions from the view; the other modes use the fixed
      // board tables.
      const StonePosition stone = view->pathStonePosition(place.path, place.step);
      target = LayoutPoint{static_cast<float>(stone.x), static_cast<float>(stone.y)};
    } else if (!boardPlace(place.path, place.step, mode == GameMode::Solitaire,
                           match->mode == MatchModeMoorvale, target)) {
      return LayoutPoint{x, y};
    }
    if (place.count > 1) {
      const LayoutPoint offset = figureGroupOffset(place.count, place.member);
      target.x += offset.x;
      target.y += offset.y;
    }
    return target;
  }
  // The start fields are laid out by player colour count, so a seat beyond it stays where it is.
  if (playerIndex < 0 || playerIndex >= PlayerColourCount) return target;
  return startFieldPosition(playerIndex, isDouble, isSolitaireLikeMode(mode), isMoorvaleView(view));
}

// Leaves the figure as it was, without making it active, when its colour has no seat, the seat has
// not joined or the piece slot is empty or of kind -1. Since sync skips inactive figures, setup
// must succeed first.
void SpielfigurPaintPiece::setup(Match* match, BoardView* view) {
  clearSoundFlags();
  playerIndex = seatOfColour(view, colorIndex);
  if (playerIndex < 0 || match == nullptr) return;
  const Player* player = match->players[playerIndex];
  if (player == nullptr || !player->joined) return;
  const Piece* piece = pieceIn(match);
  if (piece == nullptr || piece->kind == -1) return;

  kind = piece->kind;
  isDouble = kind == xq::druvan::PieceDouble;
  sprite = kind == xq::druvan::PieceDouble   ? doubleSprite
           : kind == xq::druvan::PieceSymbol ? symbolSprite
                                             : normalSprite;

  const bool campaign = match->mode == MatchModeCampaign;
  Place place;
  if (piece->step != nullptr) {
    place = placeIn(match);
  } else if (match->mode == MatchModeMoorvale && piece->cell != nullptr) {
    place.count = static_cast<int32_t>(piece->cell->pieces.size());
  }
  path = place.path;
  step = place.step;
  stackCount = place.count;
  // Needs kind, isDouble, path and step from above, since countWaiting decides by them whether
  // this figure carries a count.
  waitingCount = countWaiting(match, view);
  writeLabel(countLabel, waitingCount);

  // A single off the board shows when it carries the count; the other waiting singles stay hidden
  // behind it. A double shows in either case.
  visible = isDouble || path >= 0 || waitingCount > 0;
  // In the campaign, waiting figures start hidden; followShownPlayer reveals those of the shown
  // seat.
  if (campaign && path < 0) visible = false;
  active = true;

  if (path >= 0) {
    const LayoutPoint target = targetOf(place, match, view);
    setPosition(target.x, target.y);
    scale = groupScale(stackCount);
  } else if (campaign && view->playerSlots[playerIndex].isHuman) {
    // An unexpected kind falls back to the first place, which keeps the index within the three
    // kinds used here.
    const int32_t k = kind >= 0 && kind <= 2 ? kind : 0;
    setPosition(theLayout.figureKindPlaces[k].x, theLayout.figureKindPlaces[k].y);
  } else {
    // The view cannot be null here: without one, seatOfColour gives -1 and setup has already
    // returned.
    const LayoutPoint wait = startFieldPosition(
        playerIndex, isDouble, view->gameMode == GameMode::CampaignField, isMoorvaleView(view));
    setPosition(wait.x, wait.y);
  }
}

// Brings the figure up to date with its piece. It can run at any refresh, since nothing moves or
// sounds unless a compared value has changed.
void SpielfigurPaintPiece::sync(Match* match, BoardView* view) {
  if (!active || match == nullptr) return;
  // Cleared even if nothing changed, so the sound choice of a move lasts no longer than until the
  // next sync.
  clearSoundFlags();
  const Place place = placeIn(match);
  const int32_t p = place.path;
  const int32_t s = place.step;
  const int32_t n = place.count;
  // Still uses the old path and step, which are not overwritten until the end. For a figure about
  // to leave the start field this counts the pieces that remain there.
  const int32_t w = countWaiting(match, view);
  if (p == path && s == step && n == stackCount && w == waitingCount) return;

  const LayoutPoint target = targetOf(place, match, view);
  if (p >= 0 && s >= 0) visible = true;
  // This lets the next figure take over the start field: when single 0 of five leaves, figure 1
  // goes from count -1 to 4 and appears with the label.
  if (!visible && (p >= 0 || w > 0)) visible = true;

  int32_t shownCount = w;
  // If just the waiting count changed, or the piece is off the board, the figure does not move and
  // takes over the new count alone.
  if (p != -1 && !(p == path && s == step && n == stackCount)) {
    const float figureScale = groupScale(n);
    const float moveTime = theLayout.figureMoveTime;
    // A figure on its way to another place carries no count.
    shownCount = -1;
    if (p == path && s == step) {
      // The group at the figure's own place changed: it only slides.
      shownCount = countWaiting(match, view);
      // A growing group closes up quickly to make room for the newcomer; a shrinking one spreads
      // out again over the full move time.
      startMove(target.x, target.y, 0, figureScale, n > stackCount ? moveTime * GroupSlideFactor : moveTime,
                0, false);
    } else {
      const bool entersMoorvale = match->mode == MatchModeMoorvale && step == -1 && s == 0;
      startMove(target.x, target.y, 0, figureScale, moveTime, AnimationFlagGlow, entersMoorvale);
      playBoardSound(SFX_FIGURE_MOVE);
    }
    // Covers a slide within the group as well as a change of path at an equal step; neither is an
    // arrival that should sound.
    if (s == step) {
      silent = true;
    } else {
      chooseArrivalSound(match, s);
    }
  }
  // Stored last, because the comparisons, the recount and the sound choice above all need the old
  // values.
  path = p;
  step = s;
  stackCount = n;
  waitingCount = shownCount;
  writeLabel(countLabel, waitingCount);
}

// Sets the flags that arrivalSound reads later. More than one can be set, for example at the last
// step with a clover on it; arrivalSound settles which wins.
void SpielfigurPaintPiece::chooseArrivalSound(Match* match, int32_t newStep) {
  const Piece* piece = pieceIn(match);
  if (piece == nullptr) return;
  if (match->mode == MatchModeMoorvale) {
    reachedEnd = piece->cell != nullptr && piece->cell->column == xq::druvan::MoorvaleLastColumn;
  } else if (match->mode == MatchModeCampaign && match->level() != nullptr) {
    // Steps count from 0: on a path of length 7, step 6 is the end, as 6 + 1 reaches 7.
    reachedEnd = newStep + 1 >= match->level()->pathLength;
  } else {
    reachedEnd = newStep == xq::druvan::PathLastStep;
  }
  const xq::druvan::Bonus* bonus = nullptr;
  if (match->mode == MatchModeMoorvale) {
    if (piece->cell != nullptr && piece->cell->hasFreeBonus()) {
      bonus = piece->cell->firstFreeBonus();
      if (bonus != nullptr) {
        onClover = bonus->kind == xq::druvan::BonusClover;
        onPointTile = bonus->kind == xq::druvan::BonusPoints2 || bonus->kind == xq::druvan::BonusPoints3;
        onDiscardBonus = bonus->kind == xq::druvan::BonusDiscardCard;
      }
    }
  } else if (piece->step != nullptr && (bonus = piece->step->bonus) != nullptr) {
    onClover = bonus->kind == xq::druvan::BonusClover;
    // A range test, so it relies on the point kinds lying next to each other in the enumeration.
    onPointTile = bonus->kind >= xq::druvan::BonusPoints1 && bonus->kind <= xq::druvan::BonusPoints3;
  }
}

// Draws the figure, then its count if at least two pieces wait: as text in the campaign, as a
// badge picture elsewhere.
void SpielfigurPaintPiece::render(Match* match, BoardView* view) {
  BasePaintPiece::render(match, view);
  if (!active || !visible || match == nullptr || waitingCount <= 1) return;
  if (match->mode == MatchModeCampaign) {
    if (kind != xq::druvan::PieceDouble && kind != xq::druvan::PieceSymbol) return;
    hgeFont* font = theLayout.fonts[Fonts::Galahad28];
    if (font == nullptr) return;
    const LayoutPoint offset = theLayout.figureOffsets[1];
    font->Render(x + offset.x + theLayout.screenOrigin.x, y + offset.y + theLayout.screenOrigin.y,
                 HGETEXT_RIGHT, countLabel);
    return;
  }
  if ((state & StateTranslucent) != 0) return;
  // The badges cover 2 to 5 waiting pieces; a larger count has no picture to show.
  if (waitingCount - 2 >= CountBadges || countSprites == nullptr) return;
  // A count of 2 takes picture 0 and a count of 5 picture 3.
  PaintPieceSprite* badge = countSprites[waitingCount - 2];
  if (badge == nullptr) return;
  const LayoutPoint offset = theLayout.figureOffsets[0];
  badge->Render(x + offset.x, y + offset.y, 0, 1.0f, false);
}

// Shows the waiting campaign figures of the shown seat and hides those of the others. Figures on a
// path are left alone, so all seats' figures remain on the board.
void SpielfigurPaintPiece::followShownPlayer(Match* match, BoardView* view) {
  if (match == nullptr || view == nullptr || match->mode != MatchModeCampaign || path >= 0) return;
  if (playerIndex == view->shownPlayer) {
    if (waitingCount > 0) visible = true;
  } else {
    visible = false;
  }
}

// Sets up a start field without a match: piece 0 is the double, and piece 1 stands for all four
// singles. Colours other than 0 and 1 take no part.
void SpielfigurPaintPiece::tutorialShow(BoardView*) {
  if (colorIndex != 0 && colorIndex != 1) return;
  playerIndex = colorIndex;
  isDouble = pieceIndex == 0;
  sprite = isDouble ? doubleSprite : normalSprite;
  clearSoundFlags();
  path = -1;
  step = -1;
  stackCount = 0;
  if (isDouble) {
    kind = xq::druvan::PieceDouble;
    waitingCount = -1;
    visible = true;
  } else {
    kind = xq::druvan::PieceNormal;
    // The other singles keep the count they had, which is -1 after a reset, and so stay hidden.
    if (pieceIndex == 1) waitingCount = 4;
    visible = waitingCount > 0;
  }
  writeLabel(countLabel, waitingCount);
  active = true;
  const LayoutPoint place = theLayout.startFields[colorIndex][isDouble ? 1 : 0];
  setPosition(place.x, place.y);
  // Tested before visible is cleared for the delay, so that a hidden figure never gets the
  // animation that would make it appear.
  if (!visible) return;
  // It shows up after its delay, with the figure's appearance sound.
  visible = false;
  animKind = AnimationWaitThenAppear;
  // The four figures come one after another: colour 0's single at 0 s and its double at 0.2 s,
  // then colour 1's at 0.4 s and 0.6 s.
  duration = static_cast<float>((isDouble ? 1 : 0) + 2 * colorIndex) * TutorialDelayStep;
  holdDuration = TutorialHold;
  elapsed = 0;
  holdElapsed = 0;
  animFlags = TutorialWaitFlags;
  highlight = false;
  animStarted = true;
}

// Changes the number alone: countLabel keeps its text, while the badge in render follows
// waitingCount directly.
void SpielfigurPaintPiece::setWaitingCount(int32_t n) { waitingCount = n; }

// Moves the figure as sync would, but with the place and the bonus given by the caller. With no
// rules piece to ask, it works out groups itself by looking at the figures of the other seat, so a
// group has at most two. A place outside the board's table changes nothing.
void SpielfigurPaintPiece::tutorialMove(BoardView* view, int32_t newPath, int32_t newStep, bool clover,
                                        bool pointTile) {
  if (!active || view == nullptr) return;
  LayoutPoint node{};
  if (!boardPlace(newPath, newStep, false, false, node)) return;
  reachedEnd = newStep == xq::druvan::PathLastStep;
  onClover = clover;
  onPointTile = pointTile;
  silent = false;
  const int32_t other = playerIndex == 0 ? 1 : 0;
  int32_t n = 1;
  const float moveTime = theLayout.figureMoveTime;

  // Must run while path and step still name the old node.
  if (newStep != step && path >= 0 && step >= 0) {
    // The other seat's figure left alone on the old node takes its middle again.
    LayoutPoint oldNode{};
    if (boardPlace(path, step, false, false, oldNode)) {
      for (int32_t i = 0; i < ClassicWaitingPieces; ++i) {
        SpielfigurPaintPiece* figure = view->findFigure(other, i);
        if (figure == nullptr || figure->path != path || figure->step != step) continue;
        figure->stackCount = 1;
        figure->startMove(oldNode.x, oldNode.y, 0, 1.0f, moveTime, 0, false);
      }
    }
  }
  for (int32_t i = 0; i < ClassicWaitingPieces; ++i) {
    SpielfigurPaintPiece* figure = view->findFigure(other, i);
    if (figure == nullptr || newPath < 0 || newStep < 0 || figure->path != newPath || figure->step != newStep)
      continue;
    // The other seat's figure steps aside for the newcomer and shrinks to 0.9, the scale of a
    // group of two.
    figure->stackCount = 2;
    const LayoutPoint aside = theLayout.figureGroupOffsets[other];
    figure->startMove(node.x + aside.x, node.y + aside.y, 0, 0.9f, moveTime * GroupSlideFactor, 0, false);
    n = 2;
  }

  LayoutPoint target = node;
  // Each seat has its own offset, so the two figures land side by side instead of on top of each
  // other.
  if (n == 2 && playerIndex >= 0 && playerIndex < 2) {
    target.x += theLayout.figureGroupOffsets[playerIndex].x;
    target.y += theLayout.figureGroupOffsets[playerIndex].y;
  }
  if (newPath >= 0 || newStep > 0) visible = true;
  const float figureScale = n == 2 ? 0.9f : 1.0f;
  if (newPath == path && newStep == step) {
    startMove(target.x, target.y, 0, figureScale, n > stackCount ? moveTime * GroupSlideFactor : moveTime, 0,
              false);
  } else {
    startMove(target.x, target.y, 0, figureScale, moveTime, AnimationFlagGlow, false);
    playBoardSound(SFX_FIGURE_MOVE);
  }
  // Has to precede the store of the new step, or it would compare the step with itself and silence
  // each move.
  silent = newStep == step;
  path = newPath;
  step = newStep;
  stackCount = n;
  waitingCount = -1;
}

// Says how many pieces this figure stands for, or -1 when it carries no count. In Moorvale these
// are the seat's singles on the figure's own cell; otherwise they are the seat's pieces of the
// figure's kind that are still off the board.
int32_t SpielfigurPaintPiece::countWaiting(Match* match, BoardView* view) {
  if (match == nullptr || playerIndex < 0 || playerIndex >= xq::druvan::MaxSeats) return -1;
  const Player* player = match->players[playerIndex];
  if (player == nullptr) return -1;

  if (match->mode == MatchModeMoorvale) {
    if (isDouble) return -1;
    // The seat's figures of the counted pieces, found in one pass over the board (this
    // runs for every figure at every refresh).
    const SpielfigurPaintPiece* figures[MoorvaleCountedPieces] = {};
    bool figuresFound = false;
    int32_t count = 0;
    for (int32_t i = 0; i < MoorvaleCountedPieces; ++i) {
      const Piece* piece = player->pieces[i];
      if (piece == nullptr || piece->cell == nullptr) continue;
      if (piece->cell->row != path || piece->cell->column != step) continue;
      if (view == nullptr) continue;
      // The search through the elements waits until a piece on this cell needs it, and its result
      // then serves the remaining pieces. If two figures claim one piece index, the first found is
      // kept.
      if (!figuresFound) {
        figuresFound = true;
        for (BasePaintPiece* element : view->elements) {
          const auto* figure = elementAs<SpielfigurPaintPiece>(element, PaintPieceSpielfigur);
          if (figure == nullptr || figure->playerIndex != playerIndex) continue;
          const int32_t k = figure->pieceIndex;
          if (k >= 0 && k < MoorvaleCountedPieces && figures[k] == nullptr) figures[k] = figure;
        }
      }
      const SpielfigurPaintPiece* figure = figures[i];
      // The figure must have reached the cell in its stored place too, not just its piece. With
      // three singles on the cell and two figures recorded there, the count is 2.
      if (figure != nullptr && figure->path == path && figure->step == step) ++count;
    }
    return count;
  }

  const bool campaign = match->mode == MatchModeCampaign;
  if (path >= 0) return -1;
  if (!campaign && isDouble) return -1;
  // The campaign allows three pieces per path, so five paths give 15; the loop also stops at the
  // last piece slot.
  const int32_t pieces = campaign ? 3 * match->pathCount() : ClassicWaitingPieces;
  int32_t count = 0;
  for (int32_t i = 0; i < pieces && i < xq::druvan::MaxPieceSlots; ++i) {
    const Piece* piece = player->pieces[i];
    if (piece == nullptr || piece->step != nullptr || piece->cell != nullptr || piece->kind != kind) continue;
    // Only the first waiting figure of a kind carries the count.
    if (i < pieceIndex) return -1;
    ++count;
  }
  if (campaign) {
    // Pieces still pending in the match have no slot yet, so they are added to those found above.
    if (kind == xq::druvan::PieceDouble) count += match->doublePiecesPending;
    if (kind == xq::druvan::PieceSymbol) count += match->symbolPiecesPending;
  }
  return count;
}

// Picks one sound for the last move, the end of the path before clover, points and discard bonus:
// a clover on the last step plays SFX_BONUS_LARGE. Null means no sound; otherwise the pointer
// refers to a shared sound name that the caller does not own.
const std::string* SpielfigurPaintPiece::arrivalSound() const {
  if (silent) return nullptr;
  if (reachedEnd) return &SFX_BONUS_LARGE;
  if (onClover) return &SFX_BONUS_SMALL;
  if (onPointTile) return &SFX_BONUS_SMALL_02;
  if (onDiscardBonus) return &SFX_DROP_PLATE;
  return nullptr;
}
