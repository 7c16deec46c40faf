// The board view's draw order, the hover over board nodes, the final ranking, the
// pulse clocks of the per-frame update and the tutorial operations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/rules/Match.h"
#include "logic/rules/Player.h"
#include "presentation/board/CardHandPaintPiece.h"
#include "presentation/board/PlayerStatusPaintPiece.h"
#include "presentation/board/RowColorPaintPiece.h"
#include "presentation/board/SpielerhandPaintPiece.h"
#include "presentation/board/SpielfigurPaintPiece.h"
#include "presentation/board/WegkartePaintPiece.h"
#include "presentation/layout/LayoutData.h"
#include "support/BoardViewFixture.h"

using namespace boardtest;
using xq::druvan::Match;
using Names = std::vector<std::string>;

namespace {

// An element that writes its name into a shared list when drawn.
class NamedElement : public BasePaintPiece {
 public:
  // The element has no picture, which is fine because render() is replaced. The list is borrowed
  // from the test and is gone before TearDown() drops the view; nothing but render() touches it.
  NamedElement(const char* name, int32_t type, Names* drawn)
      : BasePaintPiece(type, nullptr), name_(name), drawn_(drawn) {}
  void render(Match*, BoardView*) override { drawn_->push_back(name_); }

 private:
  std::string name_;
  Names* drawn_;
};

// Still elements are drawn first, grouped by type and within a type by y, then x: the stones come
// as (10,200), (50,200), (0,300). Equal keys keep their list order, which the twin stone checks.
// Moving elements follow, with the flagged figure last.
TEST_F(BoardViewTest, DrawOrderKeys) {
  struct Spec {
    const char* name;
    int32_t type;
    float x, y;
    int32_t animKind;
    uint32_t flags;
  };
  // In list order; the expected drawing order is given below.
  const Spec specs[] = {
      {"card", PaintPieceCardHand, 0, 100, AnimationNone, 0},
      {"moving figure in front", PaintPieceSpielfigur, 0, 0, AnimationMove, AnimationFlagInFront},
      {"stone right", PaintPieceWegstein, 50, 200, AnimationNone, 0},
      {"stone left", PaintPieceWegstein, 10, 200, AnimationNone, 0},
      {"holding sign in front", PaintPieceRowColor, 0, 0, AnimationMoveAndHold, AnimationFlagInFront},
      {"stone low", PaintPieceWegstein, 0, 300, AnimationNone, 0},
      {"stone left twin", PaintPieceWegstein, 10, 200, AnimationNone, 0},
      {"moving table", PaintPieceWunschsteinTabelle, 0, 0, AnimationMove, 0},
      {"panel sliding as still", PaintPiecePlayerStatus, 0, 0, AnimationMove, AnimationFlagNotMoving},
      {"finished flag in front", PaintPieceCoinStack, 0, 900, AnimationNone, AnimationFlagInFront},
  };
  Names drawn;
  // Clears the list so that the named elements are the whole drawing order.
  view_->deleteElements();
  for (const Spec& s : specs) {
    auto* e = new NamedElement(s.name, s.type, &drawn);
    e->setPosition(s.x, s.y);
    e->animKind = s.animKind;
    e->animFlags = s.flags;
    view_->elements.push_back(e);
  }
  // The named elements ignore the match, so null will do.
  view_->render(nullptr);
  // The coin stack comes first in spite of y = 900, so type outranks position, and its in-front
  // flag counts for nothing without an animation. The not-moving flag keeps the panel among the
  // still elements although it has AnimationMove. The holding sign comes before the unflagged
  // table even though it has the in-front flag.
  const Names expected = {"finished flag in front",
                          "stone left",
                          "stone left twin",
                          "stone right",
                          "stone low",
                          "panel sliding as still",
                          "card",
                          "holding sign in front",
                          "moving table",
                          "moving figure in front"};
  EXPECT_EQ(drawn, expected);
  drawn.clear();
  view_->render(nullptr);
  EXPECT_EQ(drawn, expected) << "rebuilt the same way every frame";
}

// The figure elements of a classic board with recorders, each given a seat and a place.
class HoverTest : public BoardViewTest {
 protected:
  // Finds the n-th figure in list order, counting from 0, or null when there are fewer. The
  // recorders derive from the real figure, so the cast finds them as well.
  SpielfigurPaintPiece* figure(int n) {
    int seen = 0;
    for (BasePaintPiece* e : view_->elements)
      if (auto* f = dynamic_cast<SpielfigurPaintPiece*>(e))
        if (seen++ == n) return f;
    return nullptr;
  }
  // Sets the fields by hand because the recorders' setup and sync fill nothing. The drawing
  // position stays as it is; the hover tests go by path and step.
  void place(SpielfigurPaintPiece* f, int path, int step, uint32_t state) {
    f->active = true;
    f->path = path;
    f->step = step;
    f->state = state;
  }
};

TEST_F(HoverTest, FiguresOnTheNearestNodeTurnTranslucent) {
  auto match = startedMatch(xq::druvan::MatchModeClassic, 2);
  setupRecorded(match.get(), GameMode::LocalClassic);
  // All twenty figures start active in state 0 on path -1, step -1, so that just the ones placed
  // below can match a hovered node.
  for (int i = 0; i < 20; ++i) place(figure(i), -1, -1, 0);
  SpielfigurPaintPiece* a = figure(0);
  SpielfigurPaintPiece* b = figure(1);
  SpielfigurPaintPiece* glowing = figure(2);
  SpielfigurPaintPiece* elsewhere = figure(3);
  SpielfigurPaintPiece* inactive = figure(4);
  place(a, 1, 2, 0);
  place(b, 1, 3, 0);
  place(glowing, 1, 2, 9);
  // Starts out translucent on a node away from the pointer, to check that the hover also clears
  // old marks.
  place(elsewhere, 4, 4, 4);
  place(inactive, 1, 2, 0);
  // Has to come after place(), which sets active again.
  inactive->active = false;

  // A point between two nodes, nearer to the first: only that node's figures change.
  const LayoutPoint na = theLayout.boardNodes[1][2];
  const LayoutPoint nb = theLayout.boardNodes[1][3];
  // With nodes 100 apart the point is 45 from the first and 55 from the second, so the first one
  // wins.
  view_->updateHover(na.x + (nb.x - na.x) * 0.45f, na.y + (nb.y - na.y) * 0.45f);
  EXPECT_EQ(a->state, 4u);
  EXPECT_EQ(b->state, 0u);
  EXPECT_EQ(glowing->state, 9u) << "a figure in another state is left alone";
  EXPECT_EQ(elsewhere->state, 0u) << "translucent elsewhere: cleared";
  // Clearing resets the colour together with the state.
  EXPECT_EQ(elsewhere->pulseColor, 0xFFFFFFFFu);
  EXPECT_EQ(inactive->state, 0u);

  // A small offset still hits the node, and the figure lit by the call before is cleared in the
  // same call.
  view_->updateHover(nb.x + 2, nb.y - 1);
  EXPECT_EQ(a->state, 0u);
  EXPECT_EQ(b->state, 4u);

  // The point lies just outside the top-left corner. The loop covers b too, which was translucent
  // until now and has to be cleared.
  view_->updateHover(-1, -1);
  for (int i = 0; i < 20; ++i) EXPECT_NE(figure(i)->state, 4u) << "no figure stands on the empty sixth row";

  // The vertical distance to b's node is already 40 more than the hover radius. Since b was
  // cleared by the call before, this checks that it is not lit again.
  view_->updateHover(nb.x + 40, nb.y + 40 + theLayout.hoverRadius);
  EXPECT_EQ(b->state, 0u) << "out of reach of every node";
}

// Two boards are shown by one view in turn. figure() searches the list on each call, so no element
// pointer is carried from the first setup into the second.
TEST_F(HoverTest, MoorvaleUsesItsGridAndTheCampaignHasNoHover) {
  auto moorvale = startedMatch(xq::druvan::MatchModeMoorvale, 2);
  setupRecorded(moorvale.get(), GameMode::LanHostMoorvale);
  place(figure(0), 2, 5, 0);
  const LayoutPoint cell = theLayout.moorvaleNodes[2][5];
  view_->updateHover(cell.x, cell.y);
  EXPECT_EQ(figure(0)->state, 4u);

  auto campaign = campaignField(0, 1);
  setupRecorded(campaign.get(), GameMode::CampaignField);
  // Checks both directions: a working hover would clear this figure, which stands away from the
  // pointer, and light the next one, which stands on the hovered node.
  place(figure(0), 0, 0, 4);
  place(figure(1), 1, 1, 0);
  const LayoutPoint node = theLayout.boardNodes[1][1];
  view_->updateHover(node.x, node.y);
  EXPECT_EQ(figure(0)->state, 4u) << "a campaign field changes nothing";
  EXPECT_EQ(figure(1)->state, 0u);
}

TEST_F(BoardViewTest, FinalRankingSharesRanksOnEqualScores) {
  auto match = startedMatch(xq::druvan::MatchModeClassic, 3);
  // Seats 0 and 1 each have a piece at the end of a path; seat 2 has nothing placed.
  match->placePieceOnPath(match->players[0]->pieces[0], 0, 8);
  match->placePieceOnPath(match->players[1]->pieces[0], 1, 8);
  const int score0 = match->players[0]->pieceScore() + match->players[0]->bonusScore(false);
  const int score1 = match->players[1]->pieceScore() + match->players[1]->bonusScore(false);
  const int score2 = match->players[2]->pieceScore() + match->players[2]->bonusScore(false);
  ASSERT_EQ(score0, score1);
  ASSERT_GT(score0, score2);
  // The fixture makes seat 0 the human. Moving that to seat 1 means the result depends on a winner
  // who merely shares the first rank.
  slots_[0].isHuman = false;
  slots_[1].isHuman = true;
  setupRecorded(match.get(), GameMode::LocalClassic);

  // What the elements' set-up would have done: seats 0-2 take part.
  for (BasePaintPiece* e : view_->elements) {
    if (auto* panel = dynamic_cast<PlayerStatusPaintPiece*>(e)) {
      panel->active = panel->colorIndex < 3;
      panel->playerIndex = panel->active ? panel->colorIndex : -1;
    } else if (auto* f = dynamic_cast<SpielfigurPaintPiece*>(e)) {
      f->active = f->colorIndex < 3;
      f->playerIndex = f->active ? f->colorIndex : -1;
    } else if (auto* hand = dynamic_cast<SpielerhandPaintPiece*>(e)) {
      hand->active = hand->colorIndex < 3;
      // Seat 1 wins too, but its frame is hidden, so further down just the frame of colour 0 is
      // expected to pulse.
      hand->visible = hand->colorIndex != 1;
      hand->playerIndex = hand->active ? hand->colorIndex : -1;
    }
  }
  PlayerStatusPaintPiece* alreadyMarked = view_->findPlayerStatus(0);
  // Puts the panel into the winner's state beforehand with an odd colour, so that a second marking
  // would show as a changed colour.
  alreadyMarked->state = 9;
  alreadyMarked->pulseColor = 0x55FFFFFF;

  EXPECT_TRUE(view_->showFinalRanking(match.get())) << "seat 1, a human, ranks first";
  // Two seats share rank 1 and the next one gets 3, not 2: a rank is one more than the number of
  // better seats.
  const int ranks[3] = {1, 1, 3};
  for (int seat = 0; seat < 3; ++seat) {
    SCOPED_TRACE(seat);
    PlayerStatusPaintPiece* panel = view_->findPlayerStatus(seat);
    EXPECT_TRUE(panel->rankShown);
    EXPECT_EQ(panel->rank, ranks[seat]);
    EXPECT_EQ(panel->state, ranks[seat] == 1 ? 9u : 0u);
    EXPECT_EQ(view_->findFigure(seat, 0)->state, ranks[seat] == 1 ? 0x11u : 0u);
  }
  EXPECT_EQ(alreadyMarked->pulseColor, 0x55FFFFFFu) << "an element already in its state is left alone";
  EXPECT_EQ(view_->findPlayerStatus(1)->pulseColor, 0x00FFFFFFu);
  // The loop above gave the panel that takes no part the seat -1, which is what this lookup asks
  // for.
  EXPECT_FALSE(view_->findPlayerStatus(-1)->rankShown) << "an inactive panel gets no rank";
  for (BasePaintPiece* e : view_->elements) {
    if (auto* hand = dynamic_cast<SpielerhandPaintPiece*>(e)) {
      EXPECT_EQ(hand->state, hand->colorIndex == 0 ? 9u : 0u) << "winners' visible frames pulse";
    }
    if (auto* sign = dynamic_cast<RowColorPaintPiece*>(e)) {
      EXPECT_EQ(sign->state, sign->colorIndex < 5 ? 0x11u : 0u) << "sign " << sign->colorIndex;
    }
  }

  // The winners stay the same and just the slot changes, so the result follows the slots' human
  // flag.
  slots_[1].isHuman = false;
  EXPECT_FALSE(view_->showFinalRanking(match.get())) << "no human seat ranks first";
}

// The ranking lights the signs at the tops of the classic paths only: never the sixth
// sign, which has no place on the board (it would glow in the top-left corner), and none
// on boards that show no signs.
TEST_F(BoardViewTest, FinalRankingLightsOnlyTheSignsTheBoardShows) {
  struct Case {
    const char* name;
    std::unique_ptr<Match> match;
    GameMode gameMode;
    int litSigns;  // signs 0 to litSigns - 1 glow
  };
  Case cases[] = {
      {"classic", startedMatch(xq::druvan::MatchModeClassic, 2), GameMode::LocalClassic, 5},
      {"LAN classic", startedMatch(xq::druvan::MatchModeClassic, 2), GameMode::LanClientClassic, 5},
      {"solitaire", startedMatch(xq::druvan::MatchModeSolitaire, 1), GameMode::Solitaire, 5},
      {"campaign field", campaignField(1, 0), GameMode::CampaignField, 0},
      {"campaign field with the sixth path", campaignField(3, 1), GameMode::CampaignField, 0},
      {"Moorvale", startedMatch(xq::druvan::MatchModeMoorvale, 2), GameMode::LanHostMoorvale, 0},
  };
  // The same view is set up again for each case. The boards without lit signs come last, so they
  // also show that no glow is carried over from a classic one.
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    setupRecorded(c.match.get(), c.gameMode);
    view_->showFinalRanking(c.match.get());
    for (int colour = 0; colour < 6; ++colour) {
      const RowColorPaintPiece* sign = view_->findRowColor(colour);
      // An assertion that ends the test, because the next line reads through the pointer.
      ASSERT_NE(sign, nullptr);
      EXPECT_EQ(sign->state, colour < c.litSigns ? 0x11u : 0u) << "sign " << colour;
    }
  }
}

TEST_F(BoardViewTest, FinalRankingWithoutAMatchRanksInSeatOrder) {
  auto match = startedMatch(xq::druvan::MatchModeMoorvale, 2);
  setupRecorded(match.get(), GameMode::LocalMoorvale);
  for (BasePaintPiece* e : view_->elements) {
    if (auto* panel = dynamic_cast<PlayerStatusPaintPiece*>(e)) {
      // All four panels are made active although the match has two seats, so ranks 1 to 4 are
      // handed out.
      panel->active = true;
      panel->playerIndex = panel->colorIndex;
    }
  }
  // Without a match there are no scores to compare. The result is false even though seat 0 ranks
  // first and the fixture marks its slot as human.
  EXPECT_FALSE(view_->showFinalRanking(nullptr));
  for (int seat = 0; seat < 4; ++seat) EXPECT_EQ(view_->findPlayerStatus(seat)->rank, seat + 1);
  EXPECT_EQ(view_->findPlayerStatus(0)->state, 9u);
  EXPECT_EQ(view_->findRowColor(0)->state, 0u) << "the Moorvale board marks no signs";
}

TEST_F(BoardViewTest, PulsesRestartWhileNothingGlows) {
  auto match = startedMatch(xq::druvan::MatchModeClassic, 2);
  setupRecorded(match.get(), GameMode::LocalClassic);
  // The engine is not started and its clock stands still, so update() reads this same time and the
  // results can be compared with it.
  const float now = engine_.engine()->Timer_GetTime();
  BasePaintPiece* card = view_->findHandCard(1, 1);
  // Three seconds back, so that a restarted clock differs clearly from one left alone.
  for (BasePaintPiece* e : view_->elements) e->pulseStart = now - 3;

  card->state = 0x11;  // a kept glow does not hold the clocks
  view_->update(0.02f);
  EXPECT_FLOAT_EQ(card->pulseStart, now);
  EXPECT_FLOAT_EQ(view_->elements.front()->pulseStart, now);

  // The update above moved the clocks to now, so they are set back again before the second half.
  for (BasePaintPiece* e : view_->elements) e->pulseStart = now - 3;
  // One pulsing card holds the clocks of the whole board: the first element of the list does not
  // glow and still keeps its old start.
  card->state = 9;
  view_->update(0.02f);
  EXPECT_FLOAT_EQ(card->pulseStart, now - 3) << "a running pulse keeps its clock";
  EXPECT_FLOAT_EQ(view_->elements.front()->pulseStart, now - 3);
}

TEST_F(BoardViewTest, TutorialOperationsReachTheirElements) {
  view_->setElementFactory(&recorders_);
  view_->setupTutorial();
  elementCalls().clear();

  view_->tutorialShowCardDeck();
  view_->tutorialShowHand();
  // The recorder gets 2 as colour and 7 as value; the leading 3 does not appear in the noted text.
  view_->tutorialDealHandCard(3, 2, 7);
  view_->tutorialShowFigures();
  Names calls;
  for (const ElementCall& c : elementCalls()) calls.push_back(c.what);
  Names expected = {"deck.tutorialShow", "frame.tutorialShow", "card.tutorialDeal 2 7"};
  // One entry for each of the twenty figures, after the single calls of deck, frame and card.
  expected.insert(expected.end(), 20, "figure.tutorialShow");
  EXPECT_EQ(calls, expected);

  struct Look {
    int look;
    PaintPieceSprite* picture;
  };
  // Looks 0, 2 and 13 choose a picture, with look 2 taking entry 1 of the point tiles. For 7, 14
  // and -1 the coin picture stands for "unchanged".
  const Look looks[] = {{0, view_->cloverTileSprite},     {2, view_->pointTileSprites[1]},
                        {13, view_->wishStoneTileSprite}, {7, view_->coinSprite},
                        {14, view_->coinSprite},          {-1, view_->coinSprite}};
  for (const Look& l : looks) {
    SCOPED_TRACE(l.look);
    WegkartePaintPiece* tile = view_->findBonusTile(4);
    // Gives the tile a picture that none of the known looks choose, so a look that changes nothing
    // can be recognised.
    tile->sprite = view_->coinSprite;
    elementCalls().clear();
    view_->tutorialShowBonusTile(4, l.look, 2, 6);
    EXPECT_EQ(tile->sprite, l.picture);
    // Ends the test unless there is exactly one call, since the next line reads the first entry.
    ASSERT_EQ(elementCalls().size(), 1u);
    EXPECT_EQ(elementCalls()[0].what, "tile.tutorialShow 2 6");
  }

  // Two tiles get point pictures and one the clover, because the highlight is expected to choose
  // its tiles by the picture they show.
  view_->findBonusTile(1)->sprite = view_->pointTileSprites[0];
  view_->findBonusTile(2)->sprite = view_->pointTileSprites[2];
  view_->findBonusTile(3)->sprite = view_->cloverTileSprite;
  view_->tutorialHighlightPointTiles();
  EXPECT_EQ(view_->findBonusTile(1)->state, 9u);
  EXPECT_EQ(view_->findBonusTile(1)->pulseColor, 0x00FFFFFFu);
  EXPECT_EQ(view_->findBonusTile(2)->state, 9u);
  EXPECT_EQ(view_->findBonusTile(3)->state, 0u);
}

}  // namespace
