// The piece elements: figures that group, slide and move on steps and cells with their
// sounds, the waiting count and its badge, the hand frames, the Moorvale node markers and
// the colour signs.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioFileNames.h"
#include "logic/rules/Match.h"
#include "logic/rules/MoorvaleBoard.h"
#include "logic/rules/Player.h"
#include "presentation/board/BoardElementCast.h"
#include "presentation/board/NodeSelectionPaintPiece.h"
#include "presentation/board/RowColorPaintPiece.h"
#include "presentation/board/SpielerhandPaintPiece.h"
#include "presentation/board/SpielfigurPaintPiece.h"
#include "presentation/layout/LayoutPositions.h"
#include "support/BoardViewFixture.h"

using namespace boardtest;
using xq::druvan::Match;
using xq::druvan::Piece;

namespace {

// Drives a real view over a match and checks figures, hand frames, markers and signs by their
// fields and recorded sounds. Tests that use piece() or syncFigures() call showMatch() first,
// since both read match_. A typical test then changes the match, syncs the figures, checks the
// animation that has started, and lets it finish before checking the end state.
class PieceElementsTest : public BoardViewTest {
 protected:
  // Sets the view up for the match and runs its intro to the end.
  void showMatch(Match* match, GameMode gameMode) {
    match_ = match;
    view_->setup(slots_, gameMode, false, match);
    // The cap of 2000 steps of 0.05 s gives the intro 100 s of view time, so an intro that gets
    // stuck fails the assertion below instead of hanging the test.
    for (int i = 0; i < 2000 && view_->introPhase < IntroPhaseDone; ++i) {
      view_->runIntroSequence(match);
      view_->update(0.05f);
    }
    // A failed ASSERT leaves only this helper, not the calling test, and the two steps below are
    // then skipped.
    ASSERT_EQ(view_->introPhase, IntroPhaseDone);
    finishAnimations();
    // Drops the sounds of setup and intro, because the tests compare the whole recorded list and
    // not just its tail.
    sounds().clear();
  }

  void finishAnimations() {
    // Stops after at most 40 s of view time and reports nothing if something is still moving; the
    // checks after the call have to reveal that.
    for (int i = 0; i < 2000 && view_->isAnimating(); ++i) view_->update(0.02f);
  }

  Piece* piece(int seat, int index) { return match_->players[seat]->pieces[index]; }
  SpielfigurPaintPiece* figure(int seat, int index) { return view_->findFigure(seat, index); }

  // Every figure looks at the match, as refresh phase 7 does.
  void syncFigures() {
    // Placing a piece changes only the match. The figures learn of it here, and this is where
    // their moves, slides and start sounds begin.
    for (BasePaintPiece* e : view_->elements)
      if (e->type == PaintPieceSpielfigur) e->sync(match_, view_.get());
  }

  // Borrowed: the test's own local owns the match. Each call of showMatch() replaces the pointer.
  Match* match_ = nullptr;
};

// Takes one step through group sizes two, three and two again. Growing and shrinking differ in
// time: the figures make room in 0.18 s but close up again in 0.6 s.
TEST_F(PieceElementsTest, FiguresGroupOnAClassicStepAndSlideWhenTheGroupChanges) {
  auto match = startedMatch(xq::druvan::MatchModeClassic, 2);
  showMatch(match.get(), GameMode::LocalClassic);
  const LayoutPoint node = theLayout.boardNodes[2][3];

  // Both pieces are placed before the one sync, so each figure already finds a group of two when
  // it first looks at the step.
  match->placePieceOnPath(piece(0, 0), 2, 3);
  match->placePieceOnPath(piece(1, 0), 2, 3);
  syncFigures();
  finishAnimations();
  struct Expect {
    int seat;
    LayoutPoint offset;
  };
  // The offsets of a pair are written out as numbers, so a change to the grouping table shows up
  // here. Seat 0 stands 11 pixels left of the node, seat 1 stands 11 right and 1 down.
  for (const Expect& e : {Expect{0, {-11, 0}}, Expect{1, {11, 1}}}) {
    SCOPED_TRACE(e.seat);
    EXPECT_FLOAT_EQ(figure(e.seat, 0)->x, node.x + e.offset.x);
    EXPECT_FLOAT_EQ(figure(e.seat, 0)->y, node.y + e.offset.y);
    EXPECT_NEAR(figure(e.seat, 0)->scale, 0.9f, 1e-5f);
    EXPECT_EQ(figure(e.seat, 0)->stackCount, 2);
  }

  // A third arrives: the two already there slide to the group of three in 0.18 s.
  sounds().clear();
  // This piece belongs to seat 0 as well: a group counts the figures on the step, whatever their
  // seat.
  match->placePieceOnPath(piece(0, 1), 2, 3);
  syncFigures();
  for (int seat : {0, 1}) {
    SCOPED_TRACE(seat);
    const SpielfigurPaintPiece* f = figure(seat, 0);
    EXPECT_EQ(f->animKind, AnimationMove);
    EXPECT_NEAR(f->duration, 0.18f, 1e-5f);
    EXPECT_NEAR(f->targetScale, 0.8f, 1e-5f);
    EXPECT_FALSE(f->highlight) << "a slide does not glow";
    EXPECT_TRUE(f->silent) << "a group change never sounds at its end";
    // These flags choose the sound at the end of a move. All four must be off, or figures that
    // only shift aside would sound for a place they had reached before.
    EXPECT_FALSE(f->reachedEnd || f->onClover || f->onPointTile || f->onDiscardBonus);
  }
  // The place in the group counts from 0, so the third of three has index 2.
  const LayoutPoint third = figureGroupOffset(3, 2);
  EXPECT_FLOAT_EQ(figure(0, 1)->targetX, node.x + third.x);
  EXPECT_NEAR(figure(0, 1)->duration, 0.6f, 1e-5f) << "the newcomer moves in the normal time";
  // Three figures start moving in this sync, yet one sound is recorded, because the two slides are
  // silent.
  EXPECT_EQ(sounds(), std::vector<std::string>{SFX_FIGURE_MOVE}) << "only the move to another place sounds";
  finishAnimations();

  // One leaves: the two left slide back in 0.6 s.
  match->placePieceOnPath(piece(0, 1), 2, 4);
  syncFigures();
  EXPECT_NEAR(figure(0, 0)->duration, 0.6f, 1e-5f);
  EXPECT_NEAR(figure(1, 0)->duration, 0.6f, 1e-5f);
  // The scale follows the group size: 0.8 among three, back to 0.9 for a pair.
  EXPECT_NEAR(figure(1, 0)->targetScale, 0.9f, 1e-5f);
}

// Moves one figure along path 1 and compares the sound list twice per case, right after the start
// and after landing, which ties each sound to its moment.
TEST_F(PieceElementsTest, AMoveSoundsAtItsStartAndEndsWithTheSoundOfItsPlace) {
  auto match = startedMatch(xq::druvan::MatchModeClassic, 2);
  showMatch(match.get(), GameMode::LocalClassic);
  // Path 1 gets a clover and a point tile where the figure lands, a tile on the last step.
  xq::druvan::Bonus* laid[xq::druvan::MaxPathSteps];
  // Saves and empties every bonus place of the path, so that only the three tiles laid below can
  // cause an end sound.
  for (int s = 0; s < xq::druvan::MaxPathSteps; ++s) {
    laid[s] = match->steps[1][s].bonus;
    match->steps[1][s].bonus = nullptr;
  }
  xq::druvan::Bonus clover{xq::druvan::BonusClover};
  xq::druvan::Bonus points{xq::druvan::BonusPoints2};
  xq::druvan::Bonus last{xq::druvan::BonusPoints3};
  match->steps[1][2].bonus = &clover;
  match->steps[1][3].bonus = &points;
  match->steps[1][8].bonus = &last;
  struct Case {
    const char* name;
    int step;
    // Empty means that landing adds no sound to that of the move.
    std::string endSound;
  };
  const Case cases[] = {
      {"a plain step", 1, ""},
      {"a clover", 2, SFX_BONUS_SMALL},
      {"a point tile", 3, SFX_BONUS_SMALL_02},
      {"the last step, even with a tile there", 8, SFX_BONUS_LARGE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sounds().clear();
    // Each case starts where the one before landed, so neighbouring cases need different steps for
    // a move to take place.
    match->placePieceOnPath(piece(0, 0), 1, c.step);
    syncFigures();
    EXPECT_EQ(sounds(), std::vector<std::string>{SFX_FIGURE_MOVE});
    EXPECT_TRUE(figure(0, 0)->highlight) << "a move glows";
    EXPECT_FALSE(figure(0, 0)->eased);
    finishAnimations();
    std::vector<std::string> expected{SFX_FIGURE_MOVE};
    if (!c.endSound.empty()) expected.push_back(c.endSound);
    EXPECT_EQ(sounds(), expected);
  }
  // The laid tiles are locals declared after the match and are destroyed before it. Putting the
  // saved pointers back keeps the match from pointing at dead objects.
  for (int s = 0; s < xq::druvan::MaxPathSteps; ++s) match->steps[1][s].bonus = laid[s];
}

// Moves one piece twice, from the start cell to column 0 and on to column 1. Only the first move
// may be eased, so the flag has to be set anew for each move.
TEST_F(PieceElementsTest, OnlyAPieceEnteringTheMoorvaleBoardMovesEasedAndTheStartCellCountsThoseLeft) {
  auto match = startedMatch(xq::druvan::MatchModeMoorvale, 2);
  showMatch(match.get(), GameMode::LocalMoorvale);
  Piece* p = piece(0, 0);
  ASSERT_NE(p->cell, nullptr);
  ASSERT_EQ(p->cell->row, -1) << "pieces wait on the start cell";

  match->placeMoorvalePiece(p, 1, 0);
  syncFigures();
  // Four single pieces less the one that left make 3. Unlike the classic board, where one figure
  // carries the count, here each of the three holds it.
  for (int i : {1, 2, 3})
    EXPECT_EQ(figure(0, i)->waitingCount, 3) << "the single pieces left on the start cell";
  EXPECT_EQ(figure(0, 4)->waitingCount, -1) << "a double figure shows no count";
  EXPECT_EQ(figure(0, 0)->animKind, AnimationMove);
  EXPECT_TRUE(figure(0, 0)->eased) << "start cell to column 0";
  finishAnimations();
  // On this board a figure keeps its row in path and its column in step.
  EXPECT_EQ(figure(0, 0)->path, 1);
  EXPECT_EQ(figure(0, 0)->step, 0);

  match->placeMoorvalePiece(p, 1, 1);
  syncFigures();
  EXPECT_EQ(figure(0, 0)->animKind, AnimationMove);
  EXPECT_FALSE(figure(0, 0)->eased) << "a move on the board is linear";
}

// The count belongs to the group, not to a fixed figure: when piece 0 leaves, piece 1 takes over
// with 4 - 1 = 3. A figure that carries no count holds -1.
TEST_F(PieceElementsTest, TheLowestWaitingFigureOfAKindCarriesTheCount) {
  auto match = startedMatch(xq::druvan::MatchModeClassic, 2);
  showMatch(match.get(), GameMode::LocalClassic);
  // Pieces 0-3 are normal, piece 4 the double one.
  EXPECT_EQ(figure(0, 0)->waitingCount, 4);
  for (int i : {1, 2, 3}) EXPECT_EQ(figure(0, i)->waitingCount, -1) << i;
  EXPECT_EQ(figure(0, 4)->waitingCount, -1) << "a double figure never counts outside the campaign";

  match->placePieceOnPath(piece(0, 0), 0, 0);
  syncFigures();
  EXPECT_EQ(figure(0, 0)->waitingCount, -1);
  EXPECT_EQ(figure(0, 1)->waitingCount, 3);
  EXPECT_STREQ(figure(0, 1)->countLabel, "3x");
  const LayoutPoint waiting = startFieldPosition(0, false, false, false);
  EXPECT_FLOAT_EQ(figure(0, 1)->x, waiting.x) << "a waiting figure keeps its place";
  EXPECT_FLOAT_EQ(figure(0, 1)->y, waiting.y);
  // Taking over the count must not start a move, since the figure already stands at the waiting
  // place.
  EXPECT_NE(figure(0, 1)->animKind, AnimationMove);
  EXPECT_TRUE(figure(0, 1)->visible);
}

// Renders a figure built by hand on recording sprites, without a view, so that each badge picture
// can be asked whether it was drawn.
TEST_F(PieceElementsTest, TheBadgeShowsOnlyCountsItsPicturesCover) {
  RecordingSprite badges[4];
  PaintPieceSprite* table[4] = {&badges[0], &badges[1], &badges[2], &badges[3]};
  RecordingSprite body;
  auto match = startedMatch(xq::druvan::MatchModeClassic, 2);
  SpielfigurPaintPiece f(&body, 0, &body, &body, table, 0);
  f.active = true;
  f.visible = true;
  struct Case {
    int count;
    uint32_t state;
    int badge;  // -1: none drawn
  };
  // The badge index is the count less 2: a count of 2 draws picture 0 and 5 draws picture 3, while
  // 1 and 6 fall outside the four. The last case has a count that would draw picture 1, but the
  // translucent state suppresses it.
  const Case cases[] = {{1, 0, -1}, {2, 0, 0}, {5, 0, 3}, {6, 0, -1}, {40, 0, -1}, {3, StateTranslucent, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    // The recorders keep adding up calls, so without this a badge drawn in an earlier case would
    // count again.
    for (RecordingSprite& b : badges) b.calls.clear();
    f.waitingCount = c.count;
    f.state = c.state;
    f.render(match.get(), nullptr);
    // A badge of -1 matches no index, so all four pictures are then expected to stay undrawn.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(badges[i].calls.size(), i == c.badge ? 1u : 0u) << i;
  }
}

TEST_F(PieceElementsTest, CampaignCountsPendingPiecesAndShowsOnlyTheShownPlayersWaitingFigures) {
  auto match = campaignField(1, 0);
  xq::druvan::CampaignStartRecord record;
  record.way = 1;
  record.doublePieces = 1;
  match->applyCampaignStart(record);
  // Set before the view is shown, because no sync follows and the figures take their count during
  // setup and intro: 1 waiting + 2 pending = 3.
  match->doublePiecesPending = 2;
  showMatch(match.get(), GameMode::CampaignField);
  SpielfigurPaintPiece* twice = nullptr;
  for (BasePaintPiece* e : view_->elements) {
    auto* f = elementAs<SpielfigurPaintPiece>(e, PaintPieceSpielfigur);
    // Keeps the first active figure of kind 1 in element order and passes over later ones.
    if (f != nullptr && f->active && f->kind == 1 && twice == nullptr) twice = f;
  }
  ASSERT_NE(twice, nullptr);
  EXPECT_EQ(twice->waitingCount, 3) << "the waiting double piece and the two pending ones";
  EXPECT_STREQ(twice->countLabel, "3x");

  view_->shownPlayer = 1;
  twice->followShownPlayer(match.get(), view_.get());
  EXPECT_FALSE(twice->visible) << "a waiting figure of another seat hides";
  view_->shownPlayer = 0;
  twice->followShownPlayer(match.get(), view_.get());
  EXPECT_TRUE(twice->visible);
}

TEST_F(PieceElementsTest, TheFirstLocalHumansHandFrameSlidesInAndFollowsTheShownPlayer) {
  auto match = startedMatch(xq::druvan::MatchModeClassic, 2);
  slots_[1].isHuman = true;
  slots_[1].isLocal = true;
  view_->setup(slots_, GameMode::LocalClassic, false, match.get());
  // Jumps straight to phase 1. No update follows, so the frames are still at the start of their
  // slide, at y 768, when they are checked.
  view_->introPhase = 1;
  view_->runIntroSequence(match.get());  // phase 1 sets up the frames, then the slide runs
  SpielerhandPaintPiece* frames[4] = {};
  for (BasePaintPiece* e : view_->elements)
    if (auto* h = elementAs<SpielerhandPaintPiece>(e, PaintPieceSpielerhand)) frames[h->colorIndex] = h;
  ASSERT_TRUE(frames[0] && frames[1] && frames[2]);
  EXPECT_TRUE(frames[0]->visible);
  EXPECT_EQ(frames[0]->animKind, AnimationMove);
  EXPECT_FLOAT_EQ(frames[0]->y, 768);
  EXPECT_FLOAT_EQ(frames[0]->targetY, 556);
  EXPECT_NEAR(frames[0]->duration, 0.75f, 1e-5f);
  EXPECT_FALSE(frames[1]->visible) << "only the first local human's frame shows";
  // The frame is hidden but active, which lets it appear below once its player becomes the shown
  // one.
  EXPECT_TRUE(frames[1]->active);
  EXPECT_FALSE(frames[2]->active) << "a colour without a joined seat stays off";

  view_->shownPlayer = 1;
  // The fourth frame was not asserted above, hence the null check.
  for (SpielerhandPaintPiece* h : frames)
    if (h != nullptr) h->sync(match.get(), view_.get());
  EXPECT_TRUE(frames[1]->visible);
  EXPECT_EQ(frames[1]->state, 0x11u);
  EXPECT_EQ(frames[1]->pulseColor, 0xFFFFFFFFu);
  EXPECT_FALSE(frames[0]->visible) << "the other human's frame hides";
  EXPECT_EQ(frames[0]->state, 0u);
}

TEST_F(PieceElementsTest, NodeMarkersTakeTheGlowOfTheirColourAndSignsTheirBoardsPlaces) {
  auto match = startedMatch(xq::druvan::MatchModeMoorvale, 2);
  showMatch(match.get(), GameMode::LocalMoorvale);
  NodeSelectionPaintPiece* marker = nullptr;
  // Stops at the first marker found; if there is none, the last lookup leaves the pointer null for
  // the assertion.
  for (BasePaintPiece* e : view_->elements)
    if ((marker = elementAs<NodeSelectionPaintPiece>(e, PaintPieceNodeSelection)) != nullptr) break;
  ASSERT_NE(marker, nullptr);
  EXPECT_FLOAT_EQ(marker->x, 211);
  EXPECT_FLOAT_EQ(marker->y, 452);
  EXPECT_FALSE(marker->visible);
  struct Case {
    int colour;
    int glow;
  };
  // Colours 0 and 4 take the glow of their own index. Values outside the range, below as well as
  // above, fall back to entry 5.
  for (const Case& c : {Case{0, 0}, Case{4, 4}, Case{-1, 5}, Case{9, 5}}) {
    SCOPED_TRACE(c.colour);
    marker->color = c.colour;
    marker->sync(match.get(), view_.get());
    EXPECT_EQ(marker->sprite, view_->stoneGlowSprites[c.glow]);
    EXPECT_EQ(marker->state, 9u);
  }

  struct Sign {
    int mode;
    GameMode gameMode;
    LayoutPoint places[6];
  };
  const Sign signs[] = {
      {xq::druvan::MatchModeClassic,
       GameMode::LocalClassic,
       {{70, 109}, {214, 50}, {378, 35}, {535, 55}, {670, 120}, {0, 0}}},
      {xq::druvan::MatchModeMoorvale,
       GameMode::LocalMoorvale,
       {{270, 45}, {628, 75}, {148, 60}, {394, 38}, {505, 51}, {0, 0}}},
  };
  for (const Sign& s : signs) {
    // The same view is set up anew for each board, so the second pass also shows that no sign
    // keeps its classic place.
    auto m = startedMatch(s.mode, 2);
    showMatch(m.get(), s.gameMode);
    for (int c = 0; c < 6; ++c) {
      const RowColorPaintPiece* sign = view_->findRowColor(c);
      ASSERT_NE(sign, nullptr);
      EXPECT_FLOAT_EQ(sign->x, s.places[c].x) << s.mode << " " << c;
      EXPECT_FLOAT_EQ(sign->y, s.places[c].y) << s.mode << " " << c;
      EXPECT_TRUE(sign->visible && sign->active);
    }
  }
}

TEST_F(PieceElementsTest, TutorialFiguresShowUpAfterTheirDelay) {
  view_->setupTutorial();
  view_->tutorialShowFigures();
  const SpielfigurPaintPiece* twice = view_->findFigure(1, 0);
  const SpielfigurPaintPiece* normal = view_->findFigure(0, 1);
  ASSERT_TRUE(twice && normal);
  EXPECT_EQ(twice->animKind, AnimationWaitThenAppear);
  EXPECT_NEAR(twice->duration, 0.6f, 1e-5f) << "(1 + 2) x 0.2 s";
  EXPECT_FALSE(twice->visible);
  EXPECT_NEAR(normal->duration, 0.0f, 1e-6f);
  EXPECT_EQ(normal->waitingCount, 4);
  // The short step is enough for a delay of 0 but far from 0.6 s, so exactly one of the two
  // figures may have appeared.
  view_->update(0.01f);
  EXPECT_TRUE(normal->visible) << "the normal figure of colour 0 shows at once";
  EXPECT_FALSE(twice->visible);
}

// Covers the tutorial's own way of moving figures, which needs no match and no sync but must give
// the same group places as a real game.
TEST_F(PieceElementsTest, TutorialMovesGroupTheTwoSeatsOnOneNode) {
  view_->setupTutorial();
  view_->tutorialShowFigures();
  finishAnimations();
  SpielfigurPaintPiece* first = view_->findFigure(0, 1);
  SpielfigurPaintPiece* second = view_->findFigure(1, 1);
  ASSERT_TRUE(first && second);
  const LayoutPoint node = theLayout.boardNodes[2][3];

  sounds().clear();
  first->tutorialMove(view_.get(), 2, 3, true, false);
  // A figure alone on a node stands exactly on it, without an offset.
  EXPECT_FLOAT_EQ(first->targetX, node.x);
  EXPECT_TRUE(first->highlight);
  EXPECT_TRUE(first->onClover);
  EXPECT_EQ(sounds(), std::vector<std::string>{SFX_FIGURE_MOVE});
  // The first figure has to land before the second sets off, so that the slide checked below is
  // not its arrival.
  finishAnimations();
  EXPECT_EQ(sounds().back(), SFX_BONUS_SMALL) << "the clover sounds when the figure lands";

  // This one call moves two figures: the newcomer goes to the second place of the pair, and the
  // figure already on the node is pushed to the first.
  second->tutorialMove(view_.get(), 2, 3, false, false);
  EXPECT_EQ(first->animKind, AnimationMove) << "the figure already there slides aside";
  EXPECT_NEAR(first->duration, 0.18f, 1e-5f);
  EXPECT_FLOAT_EQ(first->targetX, node.x - 11);
  EXPECT_NEAR(first->targetScale, 0.9f, 1e-5f);
  EXPECT_FLOAT_EQ(second->targetX, node.x + 11);
  EXPECT_FLOAT_EQ(second->targetY, node.y + 1);
  EXPECT_EQ(second->stackCount, 2);
}

TEST_F(PieceElementsTest, ACampaignPlayersWaitingFiguresStandByKindBesideTheHand) {
  auto match = campaignField(1, 0);
  xq::druvan::CampaignStartRecord record;
  record.way = 1;
  record.doublePieces = 1;
  record.symbolPieces = 1;
  match->applyCampaignStart(record);
  showMatch(match.get(), GameMode::CampaignField);
  for (int c = 0; c < 3; ++c)
    EXPECT_FALSE(view_->findWaitingFigure(0, c)) << "hidden until the first refresh";
  view_->runRefreshSequence(match.get());  // phase 1 shows the shown player's waiting figures
  struct Case {
    int kind;
    float x;
  };
  // The kinds stand 85 pixels apart from x 195 on, so kind 2 is at 195 + 2 x 85 = 365, all at the
  // same height.
  for (const Case& c : {Case{0, 195}, Case{1, 280}, Case{2, 365}}) {
    SCOPED_TRACE(c.kind);
    const SpielfigurPaintPiece* waiting = view_->findWaitingFigure(0, c.kind);
    ASSERT_NE(waiting, nullptr);
    EXPECT_FLOAT_EQ(waiting->x, c.x);
    EXPECT_FLOAT_EQ(waiting->y, 595);
  }
}

}  // namespace
