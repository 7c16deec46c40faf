// The element sets the board view builds for each kind of match and for the tutorial,
// the pictures it gives them, the hand pictures of the LAN modes, and the lookups.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "logic/rules/Match.h"
#include "presentation/board/CardDeckPaintPiece.h"
#include "presentation/board/CardHandPaintPiece.h"
#include "presentation/board/DropDeckPaintPiece.h"
#include "presentation/board/NodeSelectionPaintPiece.h"
#include "presentation/board/PlayerStatusPaintPiece.h"
#include "presentation/board/RowColorPaintPiece.h"
#include "presentation/board/SolBonusPointsButtonPaintPiece.h"
#include "presentation/board/SpielerhandPaintPiece.h"
#include "presentation/board/SpielfigurPaintPiece.h"
#include "presentation/board/WegkartePaintPiece.h"
#include "presentation/board/WegsteinPaintPiece.h"
#include "support/BoardViewFixture.h"

using namespace boardtest;
using xq::druvan::Match;
using Runs = std::vector<std::pair<int32_t, int>>;

namespace {

TEST_F(BoardViewTest, ClassicAndMoorvaleSets) {
  // The numbers add up to 143 elements. Each pair is a run of neighbours of one type, so the
  // comparison checks the order of the list as well as the counts; the refresh calls the elements
  // in this order.
  const Runs classic = {{PaintPieceRowColor, 6},    {PaintPieceSpielerhand, 4}, {PaintPiecePlayerStatus, 4},
                        {PaintPieceCardDeck, 1},    {PaintPieceDropDeck, 6},    {PaintPieceWegkarte, 25},
                        {PaintPieceSpielfigur, 20}, {PaintPieceWegstein, 45},   {PaintPieceCardHand, 32}};
  Runs moorvale = classic;
  // The four markers go to the very end, which makes 147 and leaves the places of all the other
  // elements as in the classic set.
  moorvale.emplace_back(PaintPieceNodeSelection, 4);
  struct Case {
    const char* name;
    int mode;
    int seats;
    GameMode gameMode;
    size_t count;
    Runs runs;
  };
  const Case cases[] = {
      {"classic, two seats: every colour gets figures", xq::druvan::MatchModeClassic, 2,
       GameMode::LocalClassic, 143, classic},
      {"classic, four seats", xq::druvan::MatchModeClassic, 4, GameMode::LanHostClassic, 143, classic},
      {"Moorvale adds the node markers", xq::druvan::MatchModeMoorvale, 3, GameMode::LocalMoorvale, 147,
       moorvale},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto match = startedMatch(c.mode, c.seats);
    // The same view is set up again for every case. The exact count also shows that a set-up
    // replaces the elements of the one before instead of adding to them.
    view_->setup(slots_, c.gameMode, false, match.get());
    EXPECT_EQ(view_->elements.size(), c.count);
    EXPECT_EQ(typeRuns(*view_), c.runs);
    for (const BasePaintPiece* e : view_->elements) {
      EXPECT_FALSE(e->active) << "every element starts reset";
      EXPECT_FALSE(e->visible);
    }
  }
}

TEST_F(BoardViewTest, CampaignSets) {
  struct Case {
    int way;
    int field;
  };
  // Way 3, field 1 is the one of these three that has the big points tile; the other two check
  // that it is absent.
  for (const Case& c : {Case{0, 0}, Case{2, 3}, Case{3, 1}}) {
    SCOPED_TRACE(testing::Message() << "way " << c.way << " field " << c.field);
    auto match = campaignField(c.way, c.field);
    const xq::druvan::CampaignLevel& level = *match->level();
    view_->setup(slots_, GameMode::CampaignField, false, match.get());
    const bool bigTile = c.way == 3 && c.field == 1;
    // Some counts grow with the field: 3 figures for each path, and 6 stones and one label for
    // each step of a path. A path length of 9, for example, would give 54 stones and 9 labels.
    // Skull tiles and the big tile belong to the same run as the board tiles.
    const Runs runs = {{PaintPieceRowColor, 6},
                       {PaintPieceSpielerhand, 4},
                       {PaintPiecePlayerStatus, 4},
                       {PaintPieceCardDeck, 1},
                       {PaintPieceDropDeck, 6},
                       {PaintPieceWegkarte, match->bonusTileCount() + level.skullCount + (bigTile ? 1 : 0)},
                       {PaintPieceSpielfigur, 3 * match->pathCount()},
                       {PaintPieceWunschsteinTabelle, 1},
                       {PaintPieceCoinStack, 1},
                       {PaintPieceWegstein, 6 * match->pathLength()},
                       {PaintPieceWegpunkte, match->pathLength()},
                       {PaintPieceSolPunkteTafel, 1},
                       {PaintPieceSolBonusRepeatButton, 1},
                       {PaintPieceSolBonusPointsButton, 1},
                       {PaintPieceCardHand, 32}};
    EXPECT_EQ(typeRuns(*view_), runs);

    // Skull tiles and the 250-point tile carry their own pictures; board tiles none yet.
    int skulls = 0;
    int big = 0;
    for (const BasePaintPiece* e : view_->elements) {
      if (e->type != PaintPieceWegkarte) continue;
      const auto* tile = static_cast<const WegkartePaintPiece*>(e);
      if (tile->isSkull) {
        // The increment does two jobs: it checks that the skulls are numbered from 0 in list
        // order, and it counts them for the comparison after the loop.
        EXPECT_EQ(tile->tileIndex, skulls++);
        EXPECT_EQ(tile->sprite, view_->skullTileSprite);
      } else if (tile->isBigPoints) {
        ++big;
        EXPECT_EQ(tile->sprite, view_->bigPointTileSprite);
      } else {
        // A board tile has no picture until the intro looks up its bonus, so null is the correct
        // state at this point.
        EXPECT_EQ(tile->sprite, nullptr);
      }
    }
    EXPECT_EQ(skulls, level.skullCount);
    EXPECT_EQ(big, bigTile ? 1 : 0);

    // The index is the way. Ways 0 and 1 share the 30-point picture, so way 2 takes picture 3 and
    // way 3 takes picture 4.
    PaintPieceSprite* const joker[4] = {
        view_->campaignPointTileSprites[2], view_->campaignPointTileSprites[2],
        view_->campaignPointTileSprites[3], view_->campaignPointTileSprites[4]};
    EXPECT_EQ(view_->findBonusPointsButton()->sprite, joker[c.way]) << "30, 30, 40, 50 points by way";
    for (int colour = 0; colour < 6; ++colour)
      EXPECT_EQ(view_->findRowColor(colour)->sprite, view_->signSprites[colour]);
    for (const BasePaintPiece* e : view_->elements) {
      if (e->type == PaintPieceSpielerhand) {
        EXPECT_EQ(e->sprite, view_->solitaireHandSprite);
      }
      if (e->type == PaintPiecePlayerStatus) {
        EXPECT_EQ(e->sprite, view_->solitairePanelSprite);
      }
      if (e->type == PaintPieceSpielfigur) {
        const auto* figure = static_cast<const SpielfigurPaintPiece*>(e);
        // All campaign figures have colour 0, whatever their path, and so share one picture for
        // the double figure.
        EXPECT_EQ(figure->colorIndex, 0);
        EXPECT_EQ(figure->doubleSprite, view_->doubleFigureSprites[0]);
      }
    }
  }
}

TEST_F(BoardViewTest, PicturesOfSignsHandsAndPanels) {
  auto classic = startedMatch(xq::druvan::MatchModeClassic, 2);
  view_->setup(slots_, GameMode::LocalClassic, false, classic.get());
  for (int c = 0; c < 6; ++c) EXPECT_EQ(view_->findRowColor(c)->sprite, view_->signSprites[c]) << c;
  // The frames are expected in colour order, so the running number serves as the index into the
  // pictures. The check for 4 after the loop makes sure that the loop found any frames at all.
  int colour = 0;
  for (const BasePaintPiece* e : view_->elements) {
    if (e->type == PaintPieceSpielerhand) {
      EXPECT_EQ(e->sprite, view_->handSprites[colour++]);
    }
  }
  EXPECT_EQ(colour, 4);
  EXPECT_EQ(view_->findPathStart(3)->sprite, view_->figureSprites[0]) << "stones start on a placeholder";

  auto moorvale = startedMatch(xq::druvan::MatchModeMoorvale, 2);
  view_->setup(slots_, GameMode::LocalMoorvale, false, moorvale.get());
  // Moorvale has its own pictures for the first five signs only, so the loop stops at 4 and the
  // sixth marker is checked by itself.
  for (int c = 0; c < 5; ++c) EXPECT_EQ(view_->findRowColor(c)->sprite, view_->moorvaleSignSprites[c]) << c;
  // The Moorvale board has no sixth sign: that marker takes the first stone glow.
  EXPECT_EQ(view_->findRowColor(5)->sprite, view_->stoneGlowSprites[0]);
}

TEST_F(BoardViewTest, TutorialSetKeepsTheSeatsOfTheLastMatch) {
  auto match = startedMatch(xq::druvan::MatchModeClassic, 2);
  // The match before the tutorial uses a LAN mode, a time limit and player 1 on purpose. Each of
  // these differs from what the tutorial must set, so a value that was merely left over would
  // show.
  view_->setup(slots_, GameMode::LanHostClassic, true, match.get());
  view_->shownPlayer = 1;
  view_->setupTutorial();
  EXPECT_EQ(view_->playerSlots, slots_);
  EXPECT_EQ(view_->gameMode, GameMode::Tutorial);
  EXPECT_EQ(view_->shownPlayer, 0);
  EXPECT_FALSE(view_->hasTimeLimit);
  EXPECT_FALSE(view_->smallHands);
  // Against the classic set only the stones differ: 25 instead of 45, with steps 0 to 4. The total
  // is 123 elements.
  const Runs runs = {{PaintPieceRowColor, 6},    {PaintPieceSpielerhand, 4}, {PaintPiecePlayerStatus, 4},
                     {PaintPieceCardDeck, 1},    {PaintPieceDropDeck, 6},    {PaintPieceWegkarte, 25},
                     {PaintPieceSpielfigur, 20}, {PaintPieceWegstein, 25},   {PaintPieceCardHand, 32}};
  EXPECT_EQ(typeRuns(*view_), runs);
  for (const BasePaintPiece* e : view_->elements) {
    if (e->type == PaintPieceWegstein) {
      EXPECT_LT(static_cast<const WegsteinPaintPiece*>(e)->step, 5);
    }
  }
}

TEST_F(BoardViewTest, BuildsNothingWithoutAMatch) {
  // Without a match the view has no elements, yet the screens' calls must still return. Those
  // without an expectation are checked simply by the test reaching its end.
  view_->setup(nullptr, GameMode::LocalClassic, false, nullptr);
  EXPECT_TRUE(view_->elements.empty());
  EXPECT_FALSE(view_->showFinalRanking(nullptr));
  view_->runIntroSequence(nullptr);
  view_->runRefreshSequence(nullptr);
  view_->render(nullptr);
  view_->updateHover(100, 100);
}

// Every named picture of the bank is loaded, each one its own picture, and the bank can
// be freed and loaded again (the store owns the pictures; freeing leaves no dangling name).
TEST_F(BoardViewTest, EveryBankPictureIsLoadedOnceAndOwnedByTheStore) {
  // The check below copies the bank as a plain array of pointers. A member of another kind would
  // shift or cut that copy, so a change of size has to stop the build here.
  static_assert(sizeof(BoardSpriteBank) == BoardSpriteCount * sizeof(PaintPieceSprite*),
                "the bank holds only picture pointers");
  auto bankPictures = [this] {
    std::array<PaintPieceSprite*, BoardSpriteCount> pictures{};
    // The cast picks out the bank part of the view, which need not lie at the start of the object.
    // The copy is a snapshot: it keeps the old pointers after the bank is freed.
    std::memcpy(pictures.data(), static_cast<BoardSpriteBank*>(view_.get()), sizeof(BoardSpriteBank));
    return pictures;
  };
  // The first round checks the pictures the view came with, the second those loaded again after
  // the freeing.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const auto pictures = bankPictures();
    const std::set<PaintPieceSprite*> distinct(pictures.begin(), pictures.end());
    EXPECT_EQ(distinct.size(), pictures.size()) << "each name its own picture";
    // This is needed beside the size check: a single missing picture would be one distinct value,
    // null, and the sizes would still agree.
    EXPECT_EQ(distinct.count(nullptr), 0u) << "no name left without its picture";
    view_->freeSpriteBank();
    for (PaintPieceSprite* picture : bankPictures()) EXPECT_EQ(picture, nullptr);
    view_->loadSpriteBank();
  }
}

// The hand pictures are reloaded only when their size changes. Run in an empty folder,
// every load fails, so the error boxes count the loads.
TEST(BoardViewPictures, HandPicturesSwitchOnlyWhenTheSizeChanges) {
  BoardEngine engine;
  // The working folder belongs to the whole process, so it is kept here and put back at the end;
  // later tests would otherwise look for their files in the wrong place.
  const std::filesystem::path previous = std::filesystem::current_path();
  // The process number in the name keeps test processes that run at the same time from sharing,
  // and deleting, one folder.
  const std::filesystem::path empty =
      std::filesystem::temp_directory_path() / ("druvan-board-empty-" + std::to_string(::getpid()));
  std::filesystem::create_directories(empty);
  std::filesystem::current_path(empty);
  {
    // This has to be a reference: the list grows with each failed load, and the sizes below are
    // read from it as it stands. The checks in this block are expectations, not assertions,
    // because an early return would skip putting the folder back.
    const auto& boxes = engine.engine()->System_GetErrorBoxes();
    BoardView view;
    EXPECT_EQ(boxes.size(), static_cast<size_t>(BoardSpriteCount)) << "one box per picture, none loaded";
    EXPECT_EQ(boxes.front(), "Can't load 'data/gfx/sf1_x1.dds'");

    auto match = startedMatch(xq::druvan::MatchModeClassic, 2);
    struct Step {
      GameMode gameMode;
      bool small;
      size_t newLoads;
    };
    // Only a change of size costs loads. The view starts with large hands, so the first step loads
    // nothing; the LAN host switches to small ones with 8 loads; the LAN client finds them already
    // small; the last two steps switch back and forth with 8 loads each.
    const Step steps[] = {{GameMode::LocalClassic, false, 0},
                          {GameMode::LanHostClassic, true, 8},
                          {GameMode::LanClientMoorvale, true, 0},
                          {GameMode::LocalMoorvale, false, 8},
                          {GameMode::LanHostMoorvale, true, 8}};
    for (const Step& s : steps) {
      SCOPED_TRACE(gameModeNumber(s.gameMode));
      const size_t before = boxes.size();
      view.setup(nullptr, s.gameMode, false, match.get());
      EXPECT_EQ(view.smallHands, s.small);
      EXPECT_EQ(boxes.size() - before, s.newLoads);
    }
    // The last step added exactly 8 boxes, so the eighth from the end is the first picture of that
    // reload and the final box is its last.
    EXPECT_EQ(boxes[boxes.size() - 8], "Can't load 'data/gfx/hud_hand_red_small.dds'");
    EXPECT_EQ(boxes.back(), "Can't load 'data/gfx/hud_hand_glow_small.dds'");

    // Drawing a board whose pictures are all missing draws nothing and goes on.
    view.runIntroSequence(match.get());
    view.update(0.02f);
    view.render(match.get());
  }
  // The process has to leave the empty folder before it is removed, since some systems refuse to
  // delete a current folder.
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(empty);
}

TEST_F(BoardViewTest, LookupsFindTheFirstMatchingElement) {
  auto match = startedMatch(xq::druvan::MatchModeMoorvale, 2);
  view_->setup(slots_, GameMode::LanHostMoorvale, false, match.get());

  EXPECT_EQ(view_->findHandCard(2, 5)->playerIndex, 2);
  EXPECT_EQ(view_->findHandCard(2, 5)->handSlot, 5);
  // There are 32 hand cards, 8 for each of the seats 0 to 3, so seat 4 has none and the lookup
  // answers with null.
  EXPECT_EQ(view_->findHandCard(4, 0), nullptr);
  EXPECT_EQ(view_->findDiscardPile(3)->colorIndex, 3);
  EXPECT_EQ(view_->findRowColor(4)->colorIndex, 4);
  EXPECT_EQ(view_->findBonusTile(7)->tileIndex, 7);
  EXPECT_EQ(view_->findBonusTile(30), nullptr) << "the Moorvale tiles come with the intro";
  EXPECT_EQ(view_->findPathStart(2)->path, 2);
  EXPECT_EQ(view_->findPathStart(2)->step, 0);
  // The deck follows 6 signs, 4 frames and 4 panels, which take the places 0 to 13.
  EXPECT_EQ(static_cast<BasePaintPiece*>(view_->findCardDeck()), view_->elements[14]);
  EXPECT_EQ(view_->findWishStoneTable(), nullptr);
  EXPECT_EQ(view_->findCoinStack(), nullptr);
  EXPECT_EQ(view_->findScoreBoard(), nullptr);
  EXPECT_EQ(view_->findBonusRepeatButton(), nullptr);

  // Seats are assigned by the elements' own set-up; until then no panel or frame has one.
  EXPECT_EQ(view_->findPlayerStatus(0), nullptr);
  EXPECT_EQ(view_->findFirstPlayerHand(), nullptr);
  EXPECT_FLOAT_EQ(view_->playerStatusPosition(1).x, 0.0f);
  // A panel without a seat holds -1, so this finds the first one. Giving it seat 1 by hand stands
  // in for the set-up of the element, which has not run.
  PlayerStatusPaintPiece* panel = view_->findPlayerStatus(-1);
  panel->playerIndex = 1;
  panel->setPosition(719, 15);
  EXPECT_EQ(view_->findPlayerStatus(1), panel);
  EXPECT_FLOAT_EQ(view_->playerStatusPosition(1).y, 15.0f);

  // Node markers count from 1.
  int n = 0;
  // The four markers are placed at 10, 20, 30 and 40 in list order. Numbers 0 and 5 lie just
  // outside 1 to 4 and must give the zero position.
  for (BasePaintPiece* e : view_->elements)
    if (e->type == PaintPieceNodeSelection) e->setPosition(10.0f * ++n, 1.0f);
  struct Marker {
    int n;
    float x;
  };
  for (const Marker& m : {Marker{0, 0}, Marker{1, 10}, Marker{4, 40}, Marker{5, 0}})
    EXPECT_FLOAT_EQ(view_->nodeMarkerPosition(m.n).x, m.x) << m.n;

  // Figures: found by seat and piece; waiting ones only off the paths and visible.
  SpielfigurPaintPiece* figures[2] = {};
  int found = 0;
  // The first two figures of colour 1 become pieces 0 and 1 of seat 1. The others keep their state
  // without a seat, so they cannot be mistaken for these two.
  for (BasePaintPiece* e : view_->elements) {
    auto* f = dynamic_cast<SpielfigurPaintPiece*>(e);
    if (f == nullptr || f->colorIndex != 1 || found == 2) continue;
    f->playerIndex = 1;
    figures[found++] = f;
  }
  figures[0]->path = 2;
  figures[0]->setPosition(5, 6);
  figures[1]->path = -1;
  figures[1]->kind = 1;
  figures[1]->setPosition(7, 8);
  EXPECT_EQ(view_->findFigure(1, 1), figures[1]);
  EXPECT_FLOAT_EQ(view_->figurePosition(1, 0).x, 5.0f);
  // Both flags start with the opposite of what the waiting figure must report, so the later checks
  // prove that each was really written. For the figure on a path they must keep these values.
  bool isDouble = false;
  bool isSymbol = true;
  EXPECT_FLOAT_EQ(view_->waitingFigurePosition(1, 0, &isDouble, &isSymbol).x, 0.0f) << "on a path";
  EXPECT_TRUE(isSymbol) << "outputs untouched for a figure on a path";
  EXPECT_FLOAT_EQ(view_->waitingFigurePosition(1, 1, &isDouble, &isSymbol).y, 8.0f);
  EXPECT_TRUE(isDouble);
  EXPECT_FALSE(isSymbol);
  EXPECT_FLOAT_EQ(view_->waitingFigurePosition(1, 1, nullptr, nullptr).x, 7.0f);
  // The two lookups differ: the position is given for an invisible figure too, while
  // findWaitingFigure() also asks for visibility. Being off the paths is required by both, which
  // is why piece 0 is never found.
  EXPECT_EQ(view_->findWaitingFigure(1, 1), nullptr) << "an invisible figure is not waiting";
  figures[1]->visible = true;
  EXPECT_EQ(view_->findWaitingFigure(1, 1), figures[1]);
  EXPECT_EQ(view_->findWaitingFigure(1, 0), nullptr);

  const StonePosition none = view_->pathStonePosition(0, 0);
  EXPECT_EQ(none.x, 0) << "a stone without a campaign set-up has no place";
  // Path 9 has no stone at all, unlike path 0, whose stone exists but has no match yet. Both cases
  // give zero.
  EXPECT_EQ(view_->pathStonePosition(9, 0).y, 0);
}

TEST_F(BoardViewTest, StonePositionOfASetUpCampaignStone) {
  auto match = campaignField(0, 0);
  view_->setup(slots_, GameMode::CampaignField, false, match.get());
  const int last = match->pathLength() - 1;
  // The lookup finds only the stone at step 0, so the last one has to be searched for in the list.
  WegsteinPaintPiece* stones[2] = {view_->findPathStart(2), nullptr};
  for (BasePaintPiece* e : view_->elements) {
    auto* s = dynamic_cast<WegsteinPaintPiece*>(e);
    if (s != nullptr && s->path == 2 && s->step == last) stones[1] = s;
  }
  ASSERT_NE(stones[1], nullptr);
  // Only the elements are built so far. The stones take their place from the match, so each gets
  // it by hand; without it the position would be zero.
  for (WegsteinPaintPiece* s : stones) s->match = match.get();
  EXPECT_EQ(view_->pathStonePosition(2, 0).x, 351);
  EXPECT_EQ(view_->pathStonePosition(2, 0).y, 507);
  // The first stone stands at y = 507 and each step goes up by 40. With a last step of 8 that
  // gives 507 - 320 = 187, less the extra 20 makes 167, the same as 487 - 40 * 8.
  EXPECT_EQ(view_->pathStonePosition(2, last).y, 487 - 40 * last) << "the last stone stands 20 pixels higher";
}

// The mode groups the elements and the screens ask about, and the numbers the modes are
// stored and logged as.
TEST_F(BoardViewTest, ModeQueries) {
  struct Case {
    GameMode gameMode;
    int32_t number;
    bool lan;
    bool host;
    bool client;
    bool moorvale;
    bool solitaireLike;
  };
  // The numbers are written out so that a reordering of the modes fails here; stored values would
  // otherwise change their meaning. A LAN mode is either host or client, never both, and a new
  // mode needs its own row.
  const Case cases[] = {
      {GameMode::Tutorial, 0, false, false, false, false, false},
      {GameMode::Solitaire, 1, false, false, false, false, true},
      {GameMode::CampaignField, 2, false, false, false, false, true},
      {GameMode::LocalClassic, 3, false, false, false, false, false},
      {GameMode::LocalMoorvale, 4, false, false, false, true, false},
      {GameMode::LanHostClassic, 5, true, true, false, false, false},
      {GameMode::LanClientClassic, 6, true, false, true, false, false},
      {GameMode::LanHostMoorvale, 7, true, true, false, true, false},
      {GameMode::LanClientMoorvale, 8, true, false, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(gameModeNumber(c.gameMode), c.number);
    EXPECT_EQ(isLanHostMode(c.gameMode), c.host);
    EXPECT_EQ(isLanClientMode(c.gameMode), c.client);
    EXPECT_EQ(isSolitaireLikeMode(c.gameMode), c.solitaireLike);
    // The view's own queries depend on its mode alone, so setting the field is enough and no board
    // has to be built.
    view_->gameMode = c.gameMode;
    EXPECT_EQ(view_->isLanMode(), c.lan);
    EXPECT_EQ(view_->isMoorvaleMode(), c.moorvale);
  }
}

// The record of what a mode implies agrees with the mode groups, and offers New only
// where the player starts the next match on this machine.
TEST(ModeTraitsTest, EachModeImpliesWhatItsGroupsSay) {
  struct Case {
    GameMode gameMode;
    bool solitaire;
    bool campaign;
    bool offersNew;
  };
  // Solitaire and campaign are separate flags here, although isSolitaireLikeMode() joins them. New
  // is missing in the campaign and for both LAN clients; a LAN host still offers it.
  const Case cases[] = {
      {GameMode::Tutorial, false, false, true},           {GameMode::Solitaire, true, false, true},
      {GameMode::CampaignField, false, true, false},      {GameMode::LocalClassic, false, false, true},
      {GameMode::LocalMoorvale, false, false, true},      {GameMode::LanHostClassic, false, false, true},
      {GameMode::LanClientClassic, false, false, false},  {GameMode::LanHostMoorvale, false, false, true},
      {GameMode::LanClientMoorvale, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(gameModeNumber(c.gameMode));
    const ModeTraits t = modeTraits(c.gameMode);
    // The first five traits are compared with the mode functions, so the two sources cannot drift
    // apart. The last three are compared with the table.
    EXPECT_EQ(t.lan, isLanMode(c.gameMode));
    EXPECT_EQ(t.host, isLanHostMode(c.gameMode));
    EXPECT_EQ(t.client, isLanClientMode(c.gameMode));
    EXPECT_EQ(t.moorvale, isMoorvaleMode(c.gameMode));
    EXPECT_EQ(t.solitaireLike, isSolitaireLikeMode(c.gameMode));
    EXPECT_EQ(t.solitaire, c.solitaire);
    EXPECT_EQ(t.campaign, c.campaign);
    EXPECT_EQ(t.offersNew, c.offersNew);
  }
}

}  // namespace
