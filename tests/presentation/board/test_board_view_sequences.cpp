// The intro and refresh sequences: which element operations run in which phase, in
// which order, and how running animations hold a sequence back; refresh requests and
// the clearing of element states; the tile pictures the intro gives.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "logic/rules/Match.h"
#include "presentation/board/CardHandPaintPiece.h"
#include "presentation/board/NodeSelectionPaintPiece.h"
#include "presentation/board/PlayerStatusPaintPiece.h"
#include "presentation/board/SpielfigurPaintPiece.h"
#include "presentation/board/WegkartePaintPiece.h"
#include "support/BoardViewFixture.h"

using namespace boardtest;
using xq::druvan::Match;
using Names = std::vector<std::string>;

namespace {

// The element names whose set-up ran in each intro phase.
std::map<int, std::set<std::string>> setupsByIntroPhase() {
  // An element kind lands in a phase's set once, however many elements ran, so the result tells
  // which kinds were set up but not how many. A call named "figure.setup" is cut at the dot to
  // "figure"; a name without ".setup" is skipped. A phase without any set-up has no entry in the
  // map.
  std::map<int, std::set<std::string>> out;
  for (const ElementCall& call : elementCalls()) {
    const size_t dot = call.what.find(".setup");
    if (dot != std::string::npos) out[call.introPhase].insert(call.what.substr(0, dot));
  }
  return out;
}

// Starts a one-second move on the element that the hook sees.
void startOneSecondMove(BasePaintPiece& element) {
  // The target lies 10 to the right of the present place and the duration is 1.0f, so one update
  // of 0.5f leaves the move running. The tests rely on that half-way point.
  element.active = true;
  element.startMove(element.x + 10, element.y, 0, 1, 1.0f, 0, false);
}

// Updates the view until nothing animates (at most ten seconds).
void settle(BoardView& view) {
  // 500 steps of 0.02 seconds make the ten seconds. The bound matters when a move never ends: the
  // loop then stops, and the caller's next phase check fails instead of the test hanging.
  for (int i = 0; i < 500 && view.isAnimating(); ++i) view.update(0.02f);
}

TEST_F(BoardViewTest, IntroSetsUpGroupAfterGroup) {
  struct Case {
    const char* name;
    std::unique_ptr<Match> match;
    GameMode gameMode;
    std::set<std::string> firstGroup;
  };
  // Only the first group depends on the mode. Moorvale adds the markers to the four classic kinds,
  // and the campaign adds its board, coins, labels, buttons and table. The later groups are the
  // same in all three cases, so they are written once in the loop.
  Case cases[] = {
      {"classic",
       startedMatch(xq::druvan::MatchModeClassic, 2),
       GameMode::LocalClassic,
       {"frame", "panel", "sign", "stone"}},
      {"Moorvale",
       startedMatch(xq::druvan::MatchModeMoorvale, 2),
       GameMode::LocalMoorvale,
       {"frame", "marker", "panel", "sign", "stone"}},
      {"campaign",
       campaignField(1, 0),
       GameMode::CampaignField,
       {"board", "coins", "frame", "label", "panel", "points", "repeat", "sign", "stone", "table"}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    setupRecorded(c.match.get(), c.gameMode);
    view_->runIntroSequence(c.match.get());
    EXPECT_EQ(view_->introPhase, IntroPhaseDone) << "nothing animates: one call runs every phase";
    // The whole map is compared, so a set-up in an unexpected phase fails the test just as a
    // missing one does.
    const std::map<int, std::set<std::string>> expected = {
        {1, c.firstGroup}, {2, {"deck", "pile"}}, {3, {"tile"}}, {4, {"figure"}}, {5, {"card"}}};
    EXPECT_EQ(setupsByIntroPhase(), expected);
    // Emptying the log here leaves only the calls of the second run for the check below.
    elementCalls().clear();
    view_->runIntroSequence(c.match.get());
    EXPECT_TRUE(elementCalls().empty()) << "a finished intro does nothing";
  }
}

TEST_F(BoardViewTest, IntroWaitsForAnimations) {
  auto match = startedMatch(xq::druvan::MatchModeClassic, 2);
  setupRecorded(match.get(), GameMode::LocalClassic);
  // The hook starts a move on each figure as its set-up runs in phase 4. The phase counter goes on
  // to 5 in the same call, but the card set-up of phase 5 has to wait until no figure moves.
  setCallHook([](BasePaintPiece& e, const std::string& what) {
    if (what == "figure.setup") startOneSecondMove(e);
  });
  view_->runIntroSequence(match.get());
  EXPECT_EQ(view_->introPhase, 5) << "the figures move: the deal waits";
  // Half of the one-second move has passed, so asking again must not advance the phase. Only after
  // settle() does the next call deal the cards and finish.
  view_->update(0.5f);
  view_->runIntroSequence(match.get());
  EXPECT_EQ(view_->introPhase, 5);
  settle(*view_);
  view_->runIntroSequence(match.get());
  EXPECT_EQ(view_->introPhase, IntroPhaseDone);
  EXPECT_EQ(setupsByIntroPhase()[5], std::set<std::string>{"card"});
}

TEST_F(BoardViewTest, MoorvaleIntroCompletesTheTilesAfterTheLastOne) {
  auto match = startedMatch(xq::druvan::MatchModeMoorvale, 2);
  setupRecorded(match.get(), GameMode::LocalMoorvale);
  // The set starts with 25 tiles, like the classic one; the intro adds the other 22. The element
  // count therefore grows from 147 to 169.
  EXPECT_EQ(countOfType(*view_, PaintPieceWegkarte), 25);
  view_->runIntroSequence(match.get());
  EXPECT_EQ(countOfType(*view_, PaintPieceWegkarte), 47);
  EXPECT_EQ(view_->elements.size(), 147u + 22u);
  // The 47 tiles stand together in index order, before the figures.
  // The 47 tiles stand together in index order after the 21 signs, frames, panels and
  // piles, and before the figures.
  for (size_t i = 0; i < 47; ++i) {
    // The 21 elements in front are 6 signs, 4 frames, 4 panels, 1 deck and 6 piles, so tile 0 is
    // element 21 and tile 46 is element 67. The assertion below must stop the test before a null
    // tile is read.
    auto* tile = dynamic_cast<WegkartePaintPiece*>(view_->elements[21 + i]);
    ASSERT_NE(tile, nullptr) << i;
    EXPECT_EQ(tile->tileIndex, static_cast<int>(i));
  }
  // Before the intro the first figure stood at 21 + 25 = 46. Finding it at 68 shows that the added
  // tiles were inserted behind the existing ones and not appended to the end of the list.
  EXPECT_EQ(view_->elements[21 + 47]->type, PaintPieceSpielfigur);
  int tileSetups = 0;
  for (const ElementCall& call : elementCalls()) tileSetups += call.what == "tile.setup" ? 1 : 0;
  EXPECT_EQ(tileSetups, 47) << "the added tiles are set up like the others";
}

// The bank picture of a bonus kind, as the intro gives it to a tile.
PaintPieceSprite* tilePicture(const BoardView& v, int kind) {
  static const int symbolPictures[5] = {1, 2, 4, 3, 0};  // wish-stone pictures 2, 3, 5, 4, 1
  if (kind == 0) return v.cloverTileSprite;
  if (kind >= 1 && kind <= 3) return v.pointTileSprites[kind - 1];
  // Each range of kinds is shifted to start at index 0: kind 4 takes picture 0 and kind 11 takes
  // picture 7.
  if (kind >= 4 && kind <= 11) return v.campaignPointTileSprites[kind - 4];
  if (kind == 12) return v.bigPointTileSprite;
  if (kind == 13) return v.wishStoneTileSprite;
  if (kind == 14) return v.coinSprite;
  if (kind == 15) return v.cardTileSprite;
  if (kind >= 16 && kind <= 18) return v.extraCardTileSprites[kind - 16];
  if (kind == 19) return v.skullTileSprite;
  if (kind == 20) return v.cardTileSprite2;
  // The five symbol kinds go through the table because their order differs from that of the bank.
  // Kind 23 gives table place 2, which holds 4, so it takes wishStoneSprites[4]; kind 25 takes
  // wishStoneSprites[0].
  if (kind >= 21 && kind <= 25) return v.wishStoneSprites[symbolPictures[kind - 21]];
  return nullptr;
}

TEST_F(BoardViewTest, IntroGivesEachTileThePictureOfItsBonus) {
  struct Case {
    const char* name;
    std::unique_ptr<Match> match;
    GameMode gameMode;
  };
  Case cases[] = {{"classic", startedMatch(xq::druvan::MatchModeClassic, 2), GameMode::LocalClassic},
                  {"Moorvale", startedMatch(xq::druvan::MatchModeMoorvale, 2), GameMode::LocalMoorvale},
                  {"campaign", campaignField(2, 1), GameMode::CampaignField}};
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    setupRecorded(c.match.get(), c.gameMode);
    view_->runIntroSequence(c.match.get());
    std::set<int> kinds;
    for (BasePaintPiece* e : view_->elements) {
      auto* tile = dynamic_cast<WegkartePaintPiece*>(e);
      // Skull tiles count their tileIndex from 0 on their own, so the index would name the bonus
      // of an ordinary tile. They also carry their picture from the start.
      if (tile == nullptr || tile->isSkull) continue;
      const xq::druvan::Bonus* bonus = c.match->bonusAt(tile->tileIndex);
      ASSERT_NE(bonus, nullptr);
      kinds.insert(bonus->kind);
      EXPECT_EQ(tile->sprite, tilePicture(*view_, bonus->kind))
          << "tile " << tile->tileIndex << " kind " << bonus->kind;
    }
    // At least three different kinds must have been compared; otherwise a board of nearly equal
    // tiles could pass without testing the mapping.
    EXPECT_GT(kinds.size(), 2u);
    if (c.gameMode == GameMode::LocalMoorvale) {
      // A set counts a kind as 0 or 1, so this asks that each symbol kind occurs at least once.
      // That way every entry of the symbol table is exercised.
      for (int k = 21; k <= 25; ++k) EXPECT_EQ(kinds.count(k), 1u) << "symbol kind " << k;
    }
  }

  // A kind the bank has no picture for keeps the tile's picture; no bonus at all, too.
  auto match = startedMatch(xq::druvan::MatchModeClassic, 2);
  setupRecorded(match.get(), GameMode::LocalClassic);
  match->bonusOrder[0]->kind = 40;
  match->bonusOrder[1] = nullptr;
  // Both tiles get a known picture before the intro. If the intro wrote anything, even null, to
  // either of them, the comparison at the end would notice it.
  view_->findBonusTile(0)->sprite = view_->coinSprite;
  view_->findBonusTile(1)->sprite = view_->coinSprite;
  view_->runIntroSequence(match.get());
  EXPECT_EQ(view_->findBonusTile(0)->sprite, view_->coinSprite);
  EXPECT_EQ(view_->findBonusTile(1)->sprite, view_->coinSprite);
}

TEST_F(BoardViewTest, RefreshWalksItsPhases) {
  auto match = startedMatch(xq::druvan::MatchModeClassic, 2);
  setupRecorded(match.get(), GameMode::LocalClassic);
  EXPECT_EQ(view_->refreshPhase, 0);

  view_->runRefreshSequence(match.get());
  EXPECT_EQ(view_->refreshPhase, RefreshPhaseIdle) << "after set-up: 0, 1 and 2, then idle";
  // Phase 0 is passed through but records no element call, so the list starts with 1.
  EXPECT_EQ(refreshPhasesCalled(), (std::vector<int>{1, 2}));
  elementCalls().clear();
  view_->runRefreshSequence(match.get());
  EXPECT_TRUE(elementCalls().empty()) << "idle stays idle";

  view_->requestRefresh();
  EXPECT_EQ(view_->refreshPhase, RefreshPhaseFirst);
  view_->runRefreshSequence(match.get());
  EXPECT_EQ(view_->refreshPhase, RefreshPhaseFinished) << "one call runs 4 to 16";
  // Phases 11 and 12 are missing from the list because no element operation is recorded in them
  // here, although the sequence passes through them.
  EXPECT_EQ(refreshPhasesCalled(), (std::vector<int>{4, 5, 6, 7, 8, 9, 10, 13, 14, 15, 16}));

  struct PhaseCalls {
    int phase;
    std::map<std::string, int> counts;
  };
  // The counts follow from the classic set: 32 hand cards, 6 piles, 6 signs, 4 panels, 20 figures,
  // 25 tiles and one deck. Whoever changes the size of the set must change these numbers too.
  const PhaseCalls table[] = {
      {4, {{"panel.follow", 4}}},
      {5, {{"card.sync", 32}}},
      {6, {{"pile.sync", 6}, {"panel.sync", 4}}},
      {7, {{"figure.sync", 20}}},
      {8, {{"panel.pieceScore", 4}, {"sign.sync", 6}}},
      {9, {{"tile.sync", 25}}},
      {10, {{"panel.bonusScore", 4}, {"panel.commit", 4}}},
      {13, {{"deck.flight", 1}}},
      {14, {{"card.receive", 32}}},
      {15, {{"deck.sync", 1}}},
      {16, {{"card.commit", 32}}},
  };
  for (const PhaseCalls& p : table) {
    std::map<std::string, int> counts;
    for (const std::string& what : callsInRefreshPhase(p.phase)) ++counts[what];
    EXPECT_EQ(counts, p.counts) << "phase " << p.phase;
  }
  const Names phase10 = callsInRefreshPhase(10);
  // Each panel takes its bonus score and commits it before the next panel's turn. The counts in
  // the table cannot show this, so the first two panels are checked by order.
  EXPECT_EQ(Names(phase10.begin(), phase10.begin() + 4),
            (Names{"panel.bonusScore", "panel.commit", "panel.bonusScore", "panel.commit"}));

  // Finished is not idle: a full refresh needs one more call, which wraps round to phase 0. The
  // log is emptied so that only this lead-in is counted, with phases 1 and 2 taken together.
  elementCalls().clear();
  view_->runRefreshSequence(match.get());
  EXPECT_EQ(view_->refreshPhase, RefreshPhaseIdle) << "the next call runs 0, 1, 2 back to idle";
  EXPECT_EQ(refreshPhasesCalled(), (std::vector<int>{1, 2}));
  std::map<std::string, int> leadIn;
  for (const ElementCall& call : elementCalls()) ++leadIn[call.what];
  EXPECT_EQ(leadIn, (std::map<std::string, int>{
                        {"panel.follow", 4}, {"figure.follow", 20}, {"frame.sync", 4}, {"card.place", 32}}));
}

TEST_F(BoardViewTest, CallsOfOnePhaseFollowTheElementList) {
  auto match = campaignField(1, 2);
  setupRecorded(match.get(), GameMode::CampaignField);
  // The first run takes the sequence from phase 0 to idle. Without it the request would be
  // ignored, because a refresh can only be requested when idle.
  view_->runRefreshSequence(match.get());
  view_->requestRefresh();
  view_->runRefreshSequence(match.get());
  // The signs come first in the list, so their refresh runs before the panels' although
  // the phase names it last.
  Names phase8 = callsInRefreshPhase(8);
  // Twelve calls are expected: 6 signs, 4 panels, then two on the score board, which stands behind
  // both in the list.
  Names expected8(6, "sign.sync");
  for (int i = 0; i < 4; ++i) expected8.push_back("panel.pieceScore");
  expected8.insert(expected8.end(), {"board.pieceScore", "board.total"});
  EXPECT_EQ(phase8, expected8);
  EXPECT_EQ(callsInRefreshPhase(4), (Names{"panel.follow", "panel.follow", "panel.follow", "panel.follow",
                                           "repeat.sync", "points.sync"}));
  Names phase10 = callsInRefreshPhase(10);
  // Only the last four calls are compared, those of the campaign's own elements. The board adds
  // its bonus score before it shows its total, as in phase 8.
  const Names tail(phase10.end() - 4, phase10.end());
  EXPECT_EQ(tail, (Names{"table.sync", "coins.sync", "board.bonusScore", "board.total"}));
}

TEST_F(BoardViewTest, RunningAnimationHoldsTheRefreshBack) {
  auto match = startedMatch(xq::druvan::MatchModeClassic, 2);
  setupRecorded(match.get(), GameMode::LocalClassic);
  view_->runRefreshSequence(match.get());
  CardHandPaintPiece* leaving = view_->findHandCard(0, 3);
  // One card out of 32 is enough to hold back the whole sequence. The address is compared because
  // the other cards run "card.sync" in the same phase and must stay still.
  setCallHook([leaving](BasePaintPiece& e, const std::string& what) {
    if (what == "card.sync" && &e == leaving) startOneSecondMove(e);
  });
  view_->requestRefresh();
  view_->runRefreshSequence(match.get());
  EXPECT_EQ(view_->refreshPhase, 6) << "phase 5 started a flight";
  view_->update(0.5f);
  view_->runRefreshSequence(match.get());
  EXPECT_EQ(view_->refreshPhase, 6);
  // Were the request accepted here, the phase would jump back to RefreshPhaseFirst and the cards
  // would be synchronised a second time in the middle of their flight.
  view_->requestRefresh();
  EXPECT_EQ(view_->refreshPhase, 6) << "a request during a refresh is ignored";
  settle(*view_);
  view_->runRefreshSequence(match.get());
  EXPECT_EQ(view_->refreshPhase, RefreshPhaseFinished);
}

TEST_F(BoardViewTest, DeckRefreshRunsWhileAFigureStillMoves) {
  auto match = startedMatch(xq::druvan::MatchModeClassic, 2);
  setupRecorded(match.get(), GameMode::LocalClassic);
  // No figure has a seat before its own set-up has run, hence the -1.
  SpielfigurPaintPiece* figure = view_->findFigure(-1, 2);
  ASSERT_NE(figure, nullptr);
  startOneSecondMove(*figure);
  // The phase is set by hand to reach the deck refresh directly while the figure is moving. Phase
  // 15 is the exception that runs despite an animation; phase 16 waits again.
  view_->refreshPhase = RefreshPhaseDeckSync;
  view_->runRefreshSequence(match.get());
  EXPECT_EQ(callsInRefreshPhase(15), Names{"deck.sync"});
  EXPECT_EQ(view_->refreshPhase, 16);
  EXPECT_TRUE(callsInRefreshPhase(16).empty()) << "phase 16 waits for the figure";
  settle(*view_);
  view_->runRefreshSequence(match.get());
  EXPECT_EQ(callsInRefreshPhase(16).size(), 32u);
  EXPECT_EQ(view_->refreshPhase, RefreshPhaseFinished);
}

TEST_F(BoardViewTest, RefreshRequestClearsStatesOnlyWhenIdle) {
  auto match = startedMatch(xq::druvan::MatchModeMoorvale, 2);
  setupRecorded(match.get(), GameMode::LocalMoorvale);
  PlayerStatusPaintPiece* shown = view_->findPlayerStatus(-1);
  shown->playerIndex = 0;
  // This must come after the first panel has been given seat 0. The lookup returns the first panel
  // without a seat, so it would otherwise return the same panel twice.
  PlayerStatusPaintPiece* other = view_->findPlayerStatus(-1);
  other->playerIndex = 1;
  BasePaintPiece* pulsing = view_->findHandCard(0, 0);
  BasePaintPiece* steady = view_->findHandCard(0, 1);
  BasePaintPiece* translucent = view_->findHandCard(0, 2);
  NodeSelectionPaintPiece* marker = nullptr;
  for (BasePaintPiece* e : view_->elements)
    if (e->type == PaintPieceNodeSelection) marker = static_cast<NodeSelectionPaintPiece*>(e);
  // States 9 and 4 lack bit 0x10 while 0x11 contains it, which separates the states a request
  // clears from those it keeps. The arrangement is a lambda because the request undoes it and
  // clearHighlights() needs it again.
  auto arrange = [&] {
    pulsing->state = 9;
    pulsing->pulseColor = 0x00FFFFFF;
    steady->state = 0x11;
    steady->pulseColor = 0x12345678;
    translucent->state = 4;
    marker->visible = true;
    for (PlayerStatusPaintPiece* p : {shown, other}) {
      p->blinkLastCards = true;
      p->hoverRow = 2;
    }
  };

  arrange();
  // Phase 5 stands for any refresh under way: the request must leave the phase and the element
  // states alone.
  view_->refreshPhase = 5;
  view_->requestRefresh();
  EXPECT_EQ(view_->refreshPhase, 5);
  EXPECT_EQ(pulsing->state, 9u) << "not idle: nothing changes";
  EXPECT_TRUE(marker->visible);
  EXPECT_TRUE(shown->blinkLastCards);

  view_->refreshPhase = RefreshPhaseIdle;
  view_->requestRefresh();
  EXPECT_EQ(view_->refreshPhase, RefreshPhaseFirst);
  EXPECT_EQ(pulsing->state, 0u);
  EXPECT_EQ(pulsing->pulseColor, 0xFFFFFFFFu);
  EXPECT_EQ(translucent->state, 0u);
  EXPECT_EQ(steady->state, 0x11u) << "bit 0x10 keeps the state";
  EXPECT_EQ(steady->pulseColor, 0x12345678u);
  EXPECT_FALSE(marker->visible);
  EXPECT_FALSE(shown->blinkLastCards);
  EXPECT_EQ(shown->hoverRow, -1);
  EXPECT_TRUE(other->blinkLastCards) << "only the shown player's panel";

  arrange();
  view_->clearHighlights();
  EXPECT_EQ(steady->state, 0u) << "clearing the highlights clears kept states too";
  EXPECT_EQ(steady->pulseColor, 0xFFFFFFFFu);
  EXPECT_EQ(pulsing->state, 0u);
  EXPECT_FALSE(shown->blinkLastCards);
  EXPECT_EQ(shown->hoverRow, -1);
  EXPECT_TRUE(marker->visible) << "markers are hidden by a refresh request only";
}

}  // namespace
