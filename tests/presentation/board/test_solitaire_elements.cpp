// The campaign's own elements: the coin pile and its "coins / 21", the joker buttons with
// the flying joker card, the score board and the wish-stone table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/AudioFileNames.h"
#include "logic/rules/Match.h"
#include "logic/rules/Player.h"
#include "presentation/board/CoinStackPaintPiece.h"
#include "presentation/board/SolBonusPointsButtonPaintPiece.h"
#include "presentation/board/SolBonusRepeatButtonPaintPiece.h"
#include "presentation/board/SolPunkteTafelPaintPiece.h"
#include "presentation/board/WegkartePaintPiece.h"
#include "presentation/board/WunschsteinTabellePaintPiece.h"
#include "support/BoardViewFixture.h"

using namespace boardtest;
using xq::druvan::Match;

namespace {

// A picture that loads nothing and notes where it is drawn.
class PlaceSprite : public PaintPieceSprite {
 public:
  // The base gets null pointers and has nothing to draw with, so Render is overridden to record
  // the position and never calls the base version.
  PlaceSprite() : PaintPieceSprite(nullptr, nullptr, nullptr, HotspotCentre) {}
  void Render(float x, float y, float, float, bool) override { places.push_back(LayoutPoint{x, y}); }
  std::vector<LayoutPoint> places;
};

// Tests own their match through a smart pointer and hand over the raw one; match_ only borrows it.
// showField must run before counter, because match_ is null until then.
class SolitaireElementsTest : public BoardViewTest {
 protected:
  // Sets the view up for a campaign field and runs intro phase 1, which sets up every
  // element of this kind.
  void showField(Match* match) {
    match_ = match;
    view_->setup(slots_, GameMode::CampaignField, false, match);
    // The phase is set by hand so that runIntroSequence performs this one step without playing the
    // intro up to it.
    view_->introPhase = 1;
    view_->runIntroSequence(match);
    // Sounds made during the set-up are dropped, so that later checks see only what the test
    // itself triggers.
    sounds().clear();
  }

  // Steps the view by 0.02 s until it rests. The cap of 2000 steps, 40 s of view time, keeps an
  // endless animation from hanging the test; reaching it raises no failure here.
  void finishAnimations() {
    for (int i = 0; i < 2000 && view_->isAnimating(); ++i) view_->update(0.02f);
  }

  // Returns a reference, so a test can write the first player's count directly. The elements take
  // up the new value at their next sync.
  int& counter(int kind) { return match_->players[0]->counters[kind]; }

  Match* match_ = nullptr;
};

TEST_F(SolitaireElementsTest, TheCoinPileGrowsUpwardAndReadsItsCountOfTwentyOne) {
  auto match = campaignField(1, 0);
  showField(match.get());
  CoinStackPaintPiece* pile = view_->findCoinStack();
  ASSERT_NE(pile, nullptr);
  EXPECT_TRUE(pile->visible && pile->active);
  EXPECT_FLOAT_EQ(pile->x, 883);
  EXPECT_FLOAT_EQ(pile->y, 80);
  auto* coins = new PlaceSprite;
  // The pointer is about to be overwritten, so the old sprite is freed first. Afterwards coins is
  // just a second pointer to the sprite the pile holds, and the test does not delete it.
  delete pile->collectedSprite;
  pile->collectedSprite = coins;

  struct Case {
    int coins;
    const char* text;
  };
  EXPECT_STREQ(pile->text, "0 / 21");
  // The order matters: starting from 0, each case differs from the count before it, so each sync
  // sees a change and starts the hold.
  for (const Case& c : {Case{21, "21 / 21"}, Case{0, "0 / 21"}, Case{3, "3 / 21"}}) {
    SCOPED_TRACE(c.coins);
    counter(xq::druvan::BonusCoin) = c.coins;
    pile->sync(match.get(), view_.get());
    EXPECT_STREQ(pile->text, c.text);
    EXPECT_EQ(pile->animKind, AnimationHoldStepped) << "a changed count is held for a moment";
    EXPECT_NEAR(pile->duration, 0.6f, 1e-6f);
    coins->places.clear();
    pile->render(match.get(), view_.get());
    ASSERT_EQ(coins->places.size(), static_cast<size_t>(c.coins));
    // With no coins nothing is recorded, and front() or back() on an empty vector would be
    // undefined.
    if (c.coins > 0) {
      EXPECT_FLOAT_EQ(coins->places.front().x, 885);
      EXPECT_FLOAT_EQ(coins->places.front().y, 125);
      // Screen y grows downward, so a higher coin has a smaller y. Each coin lies 4 px above the
      // last: 21 coins span 4 * 20 = 80 px, from y 125 up to 45.
      EXPECT_FLOAT_EQ(coins->places.front().y - coins->places.back().y,
                      4.0f * static_cast<float>(c.coins - 1));
    }
    // Ends this hold, so that the one checked in the next round can only come from that round's
    // sync.
    finishAnimations();
  }
}

TEST_F(SolitaireElementsTest, OnTheFirstWayThePileStaysHiddenButFollowsTheCount) {
  auto match = campaignField(0, 1);
  showField(match.get());
  CoinStackPaintPiece* pile = view_->findCoinStack();
  ASSERT_NE(pile, nullptr);
  EXPECT_FALSE(pile->visible);
  EXPECT_FALSE(pile->active);
  // The count goes from 0 to 2, a change that would start the hold on a visible pile; here the
  // text follows but no animation may start.
  counter(xq::druvan::BonusCoin) = 2;
  pile->sync(match.get(), view_.get());
  EXPECT_EQ(pile->coins, 2);
  EXPECT_STREQ(pile->text, "2 / 21");
  EXPECT_FALSE(pile->visible);
  EXPECT_FALSE(pile->isAnimating());
}

TEST_F(SolitaireElementsTest, AButtonWithoutJokersIsHiddenButActiveAndShowsTheFirstWithItsSound) {
  auto match = campaignField(2, 0);
  showField(match.get());
  SolBonusRepeatButtonPaintPiece* repeat = view_->findBonusRepeatButton();
  SolBonusPointsButtonPaintPiece* points = view_->findBonusPointsButton();
  ASSERT_TRUE(repeat && points);
  struct Case {
    const char* name;
    SolBonusButtonPaintPiece* button;
    // Points at the match's own joker count, so the loop can change it for either button.
    int* jokers;
    float x;
    std::string sound;
  };
  const Case cases[] = {{"repeat", repeat, &match->repeatJokers, 240, SFX_BONUS_SMALL},
                        {"points", points, &match->pointsJokers, 320, SFX_BONUS_SMALL_02}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(c.button->visible);
    EXPECT_TRUE(c.button->active);
    EXPECT_STREQ(c.button->text, "0x");
    // No update has run since the intro step, so the button is still at the start of its slide.
    EXPECT_EQ(c.button->animKind, AnimationMove) << "it slides up from below the screen";
    EXPECT_FLOAT_EQ(c.button->y, 768);
    EXPECT_FLOAT_EQ(c.button->targetX, c.x);
    EXPECT_FLOAT_EQ(c.button->targetY, 705);
    EXPECT_EQ(c.button->animFlags, 0x20u);
    sounds().clear();
    *c.jokers = 1;
    c.button->sync(match.get(), view_.get());
    EXPECT_TRUE(c.button->visible);
    EXPECT_STREQ(c.button->text, "1x");
    EXPECT_EQ(sounds(), std::vector<std::string>{c.sound});
    *c.jokers = 0;
    c.button->sync(match.get(), view_.get());
    EXPECT_FALSE(c.button->visible);
    EXPECT_EQ(sounds().size(), 2u) << "it sounds when the count falls too";
  }
}

TEST_F(SolitaireElementsTest, UsingTheLastPointsJokerHidesTheButtonWhileItsCardFliesOnAndCountsZero) {
  auto match = campaignField(2, 0);
  match->pointsJokers = 1;
  showField(match.get());
  // The slide must be over first, because the card is expected to start from the button's resting
  // place, 320/705.
  finishAnimations();
  SolBonusPointsButtonPaintPiece* button = view_->findBonusPointsButton();
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->visible);
  button->startCustomAnimation(true);
  EXPECT_FALSE(button->visible);
  EXPECT_STREQ(button->text, "0x") << "none left, and the count says so";
  EXPECT_TRUE(button->active);
  ASSERT_NE(button->card, nullptr);
  EXPECT_TRUE(button->card->detached);
  EXPECT_FLOAT_EQ(button->card->x, 320);
  EXPECT_FLOAT_EQ(button->card->y, 705);
  // Minus two pi, one full turn in the negative direction.
  EXPECT_NEAR(button->card->rotation, -6.2831855f, 1e-5f);
  EXPECT_EQ(button->cardTargetX, 810);
  EXPECT_EQ(button->cardTargetY, 600);
  EXPECT_TRUE(view_->isAnimating()) << "the board waits for the card";

  float flown = 0;
  // Ends when the button drops its card; the 3 s limit stops the loop if that never happens.
  while (button->card != nullptr && flown < 3.0f) {
    view_->update(0.05f);
    flown += 0.05f;
  }
  EXPECT_EQ(button->card, nullptr);
  EXPECT_EQ(button->cardSprite, nullptr);
  // Time is counted in whole steps of 0.05 s, so the tolerance is a little wider than one step: 24
  // steps give 1.2 s, and 25 give 1.25 s, which still passes.
  EXPECT_NEAR(flown, 1.2f, 0.06f) << "0.6 s of flight, 0.6 s of blinking";
  EXPECT_EQ(button->animKind, AnimationNone);

  // With jokers left the button shows one less at once; the count follows with the sync.
  match->pointsJokers = 3;
  // The button was hidden with its last joker; this sync brings in the new count of 3 and shows it
  // again.
  button->sync(match.get(), view_.get());
  button->startCustomAnimation(true);
  EXPECT_STREQ(button->text, "2x");
  // Only the text runs ahead, 3 - 1 = 2; the stored count stays at 3 until another sync.
  EXPECT_EQ(button->count, 3);
  EXPECT_TRUE(button->visible);
}

TEST_F(SolitaireElementsTest, TheWishStoneTableBrightensTheRowsReached) {
  auto match = campaignField(1, 0);
  const std::vector<int>& values = match->level()->wishStoneTable;
  ASSERT_FALSE(values.empty());
  showField(match.get());
  WunschsteinTabellePaintPiece* table = view_->findWishStoneTable();
  ASSERT_NE(table, nullptr);
  struct Case {
    int stones;
  };
  // Row i is reached from i stones on, so 0 stones already mark row 0, and 2 stones mark rows 0 to
  // 2. The 100 tries a count far up the table.
  for (const Case& c : {Case{0}, Case{2}, Case{100}}) {
    SCOPED_TRACE(c.stones);
    counter(xq::druvan::BonusWishStone) = c.stones;
    table->sync(match.get(), view_.get());
    ASSERT_EQ(table->rows.size(), values.size());
    for (size_t i = 0; i < values.size(); ++i) {
      EXPECT_EQ(table->rows[i].countText, std::to_string(i));
      EXPECT_EQ(table->rows[i].pointsText, std::to_string(values[i]));
      EXPECT_EQ(table->rows[i].reached, static_cast<int>(i) <= c.stones) << i;
    }
    EXPECT_FLOAT_EQ(table->x, 880);
    // The bottom edge stays at 490 and the table grows upward by 30 px a row: five rows would put
    // the top at 490 - 150 = 340.
    EXPECT_FLOAT_EQ(table->y, 490 - 30 * static_cast<float>(values.size()));
  }
}

TEST_F(SolitaireElementsTest, TheScoreBoardSlidesInWithoutNumbersThenFollowsTheScores) {
  auto match = campaignField(1, 2);
  showField(match.get());
  SolPunkteTafelPaintPiece* board = view_->findScoreBoard();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->animKind, AnimationMove);
  // The board starts one screen width, 1024 px, to the right of its target.
  EXPECT_FLOAT_EQ(board->x, 977 + 1024);
  EXPECT_FLOAT_EQ(board->targetX, 977);
  EXPECT_FLOAT_EQ(board->targetY, 620);
  EXPECT_NEAR(board->duration, 0.75f, 1e-6f);
  char target[32];
  std::snprintf(target, sizeof target, "/%d", match->level()->targetPoints);
  EXPECT_STREQ(board->targetText, target);
  EXPECT_EQ(board->fieldCount, 5);
  const std::string way = board->wayText;
  // campaignField counts fields from 0, so its argument 2 reads as field 3. Only the ending is
  // compared, which leaves the way's name free.
  EXPECT_EQ(way.substr(way.size() - 4), " 3/5") << "field 3 of the way's 5";
  board->render(match.get(), view_.get());
  EXPECT_FALSE(board->arrived) << "drawing changes nothing";
  // A step of zero length moves nothing, which shows that update itself sets the mark, not the end
  // of the slide.
  board->update(0.0f);
  EXPECT_TRUE(board->arrived) << "marked while it slides";
  finishAnimations();

  // A changed path score opens the druid's gate and rewrites the texts.
  match->druidMayAdvance = false;
  const int before = board->piecePoints;
  // Falsifies the board's stored score by 30 instead of changing the match, so the refresh finds a
  // difference and must come back to the value saved in before.
  board->piecePoints = before - 30;
  board->refreshPieceScore(match.get(), view_.get());
  EXPECT_TRUE(match->druidMayAdvance);
  EXPECT_EQ(board->piecePoints, before);
  EXPECT_EQ(board->animKind, AnimationHoldStepped);
  EXPECT_TRUE(board->highlight);
}

}  // namespace
