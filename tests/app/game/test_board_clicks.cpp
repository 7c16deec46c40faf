// Board input driven by the mouse on real boards: the engine plays a short input script,
// one frame per handler call, so each click reaches the handler as a player's would.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/MessageBoxTypes.h"
#include "app/screens/game/BoardHitRules.h"
#include "app/screens/game/HandSettle.h"
#include "logic/rules/CampaignLevel.h"
#include "logic/rules/Card.h"
#include "logic/rules/Player.h"
#include "platform/engine/HGE.h"
#include "presentation/DruvanMatch.h"
#include "presentation/HumanPlayer.h"
#include "presentation/board/BasePaintPiece.h"
#include "presentation/board/BoardView.h"
#include "presentation/board/CardHandPaintPiece.h"
#include "presentation/board/SolBonusPointsButtonPaintPiece.h"
#include "presentation/board/SolBonusRepeatButtonPaintPiece.h"
#include "presentation/resources/Resources.h"
#include "tests/app/game/GameScreenFixture.h"

namespace {

// Centres of the local hand slots: hand origin (45, 556) or (116, 553) in a campaign
// field, slot offsets 45 ... 282 at y 100.
constexpr int SlotX[8] = {45, 79, 113, 147, 180, 214, 248, 282};
std::string slot(int k, bool campaign = false) {
  const int x = (campaign ? 116 : 45) + SlotX[k];
  const int y = (campaign ? 553 : 556) + 100;
  return std::to_string(x) + " " + std::to_string(y);
}

// Each test's script: for each frame, what the mouse does before that frame's handler.
using Frames = std::vector<std::vector<std::string>>;
const std::map<std::string, Frames>& scripts() {
  static const std::map<std::string, Frames> all = {
      {"AWarnedCardWaitsForTheBoxsYesAndNoLonger",
       {
           // The card that skips a closer one, once for each way the box closes.
           {"mouse " + slot(0), "click left"},
           {"mouse " + slot(0), "click left"},
           {"mouse " + slot(0), "click left"},
       }},
      {"TheDiscardBonusSkipsTheSlotOfTheCardBeingPutAway",
       {
           {"mouse " + slot(2), "click left"},   // the gap
           {"mouse " + slot(3), "click left"},   // above the gap: hand position 2
           {"mouse " + slot(1), "click right"},  // below the gap: hand position 1
           {"mouse " + slot(7), "click left"},   // the last slot: hand position 6
           {"mouse " + slot(5)},                 // hover only
           {"mouse " + slot(4), "click left"},   // no gap any more: position 4
       }},
      {"CampaignJokersSpendOneJokerPerClick",
       {
           {"mouse 900 100"},                         // the jokers offered
           {"mouse " + slot(0, true), "click left"},  // a card played
           {"mouse 320 705", "click left"},           // the points joker
           {"click left"},                            // again, with no joker left
           {"mouse 240 705"},                         // hover on the repeat joker
           {"click left"},                            // the repeat joker
           {"click left"},                            // again, with none left
           {"mouse 900 100"},                         // elsewhere
       }},
      {"TheSpecialFieldAsksForTheColourZeroPathWhenNothingElseIsToChoose",
       {
           {"mouse 900 100"},  // the piece is chosen at once
           {},                 // the second question
           {"mouse 651 507"},  // hover on path 5's first stone
           {"click left"},     // path 5
       }},
      {"TheSpecialFieldAsksForTheColourZeroPathAfterAWaitingPieceIsClicked",
       {
           {"mouse 195 595", "click left"},  // the waiting pieces
           {"mouse 900 100"},                // the second question
           {"mouse 151 507", "click left"},  // path 0
       }},
      {"TheSixthPathIsOfferedWhileItIsEmpty",
       {
           {"mouse 900 100"},                // the offer
           {"mouse 651 507", "click left"},  // path 5's first stone
       }},
      {"ARefusedMoorvaleCardSaysWhyOnTheHelpLine",
       {
           {"mouse " + slot(0), "click left"},  // the 2 that the rising row refuses
           {"mouse " + slot(1), "click left"},  // the 8: laid
       }},
      {"AnOrdinaryCampaignCardTakesTheClickedPieceAtOnce",
       {
           {"mouse 195 595", "click left"},  // the waiting pieces
       }},
  };
  return all;
}

class BoardClickTest : public gametest::GameScreenTest {
 protected:
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    scriptPath_ = std::filesystem::temp_directory_path() /
                  ("druvan-board-clicks-" + std::to_string(::getpid()) + "-" + name + ".txt");
    {
      // The engine counts the frames of every System_Start from 1.
      std::ofstream out(scriptPath_);
      const Frames& frames = scripts().at(name);
      for (size_t f = 0; f < frames.size(); ++f)
        for (const std::string& command : frames[f]) out << f + 1 << " " << command << "\n";
    }
    ::setenv("DRUVAN_INPUT_SCRIPT", scriptPath_.c_str(), 1);
    GameScreenTest::SetUp();
    ::unsetenv("DRUVAN_INPUT_SCRIPT");
  }
  void TearDown() override {
    GameScreenTest::TearDown();
    std::filesystem::remove(scriptPath_);
  }

  // Runs one engine frame (its scripted input) with the handler call as the frame.
  void frame(const std::function<void()>& handler) {
    current_ = &handler;
    theEngine->System_SetState(HGE_FRAMEFUNC, &BoardClickTest::runCurrent);
    ASSERT_TRUE(theEngine->System_Start());
    current_ = nullptr;
  }
  // The board's hand slots show the seat's hand as it now lies, as a refresh shows it
  // (the cases below lay the hand out by hand).
  void showHand(int seatIndex) {
    const xq::druvan::Player* seat = screen->match->players[seatIndex];
    for (int k = 0; k < 8; ++k) {
      CardHandPaintPiece* element = screen->boardView->findHandCard(seatIndex, k);
      xq::druvan::Card* card = seat->hand.at(k);
      element->shownCard = card;
      element->setCard(card != nullptr ? card->colour : -1, card != nullptr ? card->value : -1);
    }
  }
  // The log lines written since `from`.
  std::vector<std::string> linesSince(size_t from) const {
    std::vector<std::string> lines = logLines();
    return std::vector<std::string>(lines.begin() + static_cast<long>(std::min(from, lines.size())),
                                    lines.end());
  }

 private:
  static bool runCurrent() {
    if (current_ != nullptr) (*current_)();
    return true;  // one frame per call
  }
  static const std::function<void()>* current_;
  std::filesystem::path scriptPath_;
};

const std::function<void()>* BoardClickTest::current_ = nullptr;

TEST_F(BoardClickTest, TheDiscardBonusSkipsTheSlotOfTheCardBeingPutAway) {
  startMatch(GameMode::LocalMoorvale, {{true, 0}, {false, 0}});
  ASSERT_TRUE(finishIntro());
  xq::druvan::Match* m = screen->match;
  xq::druvan::Player* seat = m->players[0];
  // Seven cards in the hand (colour 1, values 1 to 8 but 3); the card of value 3 was taken
  // away and slot 2 still shows it on its way out.
  seat->hand.clear();
  for (int v = 1; v <= 8; ++v) {
    xq::druvan::Card* c = &m->cards[0][1][v];
    if (v != 3) {
      seat->hand.push(c);
      c->location = xq::druvan::LocationHand;
    }
  }
  xq::druvan::Card* leaving = &m->cards[0][1][3];
  leaving->location = xq::druvan::LocationDiscardPile;
  const int shownValues[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  for (int s = 0; s < 8; ++s) {
    CardHandPaintPiece* shown = screen->boardView->findHandCard(0, s);
    ASSERT_NE(shown, nullptr) << s;
    shown->shownCard = &m->cards[0][1][shownValues[s]];
  }

  struct Step {
    const char* what;
    const char* line;  // the decision logged, or none
  } steps[] = {
      {"the gap", nullptr},
      {"above the gap", "P0 setPlayCard: pos 2 (ylw/4)"},
      {"below the gap, right button", "P0 setPlayCard: pos 1 (ylw/2)"},
      {"the last slot", "P0 setPlayCard: pos 6 (ylw/8)"},
      {"hover", nullptr},
  };
  for (const Step& step : steps) {
    const size_t before = logLines().size();
    frame([&] { screen->boardInput().inputDiscardBonusCard(seat, 0); });
    const std::vector<std::string> lines = linesSince(before);
    if (step.line == nullptr) {
      EXPECT_TRUE(lines.empty()) << step.what << ": " << (lines.empty() ? "" : lines[0]);
    } else {
      ASSERT_EQ(lines.size(), 1u) << step.what;
      EXPECT_EQ(lines[0], step.line) << step.what;
    }
  }
  EXPECT_EQ(screen->boardView->findHandCard(0, 5)->state, StateOverlay);
  EXPECT_EQ(screen->boardView->findHandCard(0, 4)->state, StatePulseGlow | StatePulse);

  // Once the slot shows a hand card again there is no gap: slot 4 is position 4.
  screen->boardView->findHandCard(0, 2)->shownCard = &m->cards[0][1][4];
  for (int s = 3; s < 7; ++s) screen->boardView->findHandCard(0, s)->shownCard = seat->hand.at(s);
  const size_t before = logLines().size();
  frame([&] { screen->boardInput().inputDiscardBonusCard(seat, 0); });
  const std::vector<std::string> lines = linesSince(before);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "P0 setPlayCard: pos 4 (ylw/6)");
}

// A click on a card that would skip a closer card of its colour plays nothing: the
// card waits for the warning box. Its Yes plays that card once; however the box closes
// (Yes, No, or a press of no answer), no card waits any more, so a later Yes plays
// nothing.
TEST_F(BoardClickTest, AWarnedCardWaitsForTheBoxsYesAndNoLonger) {
  const struct {
    const char* what;
    int button;
    bool plays;
  } closes[] = {{"yes", MessageBoxButton::Yes, true},
                {"no", MessageBoxButton::No, false},
                {"closed otherwise", MessageBoxButton::CancelCentred, false}};
  for (const auto& close : closes) {
    SCOPED_TRACE(close.what);
    startMatch(GameMode::LocalClassic, {{true, 0}, {false, 0}});
    ASSERT_TRUE(finishIntro());
    xq::druvan::Match* m = screen->match;
    xq::druvan::Player* seat = m->players[0];
    seat->rows[0].clear();
    for (int v : {2, 4}) seat->rows[0].push(&m->cards[1][0][v]);
    seat->hand.clear();
    for (int v : {9, 6}) {
      seat->hand.push(&m->cards[0][0][v]);
      m->cards[0][0][v].location = xq::druvan::LocationHand;
    }
    showHand(0);
    ASSERT_TRUE(screen->cardPlayWarning(seat, 0));

    const size_t before = logLines().size();
    screen->notify(MessageBoxTag::CardPlayError, MessageBoxButton::Yes, nullptr);
    EXPECT_TRUE(linesSince(before).empty()) << "no card waits yet";

    frame([&] { screen->boardInput().inputPlayCard(seat, 0); });
    EXPECT_TRUE(linesSince(before).empty()) << "the click only asks";
    EXPECT_TRUE(screen->boardInput().cardPlayWarningOpen());
    screen->notify(MessageBoxTag::CardPlayError, close.button, nullptr);
    EXPECT_FALSE(screen->boardInput().cardPlayWarningOpen());
    const std::vector<std::string> closed = linesSince(before);
    if (close.plays) {
      ASSERT_FALSE(closed.empty());
      EXPECT_EQ(closed[0], "P0 setPlayCard: pos 0 (pple (MV: brwn)/9)") << "the 9 of colour 0";
    } else {
      EXPECT_TRUE(closed.empty());
    }
    EXPECT_EQ(screen->players[0].cardsPlayed, close.plays ? 1 : 0);

    const size_t afterClose = logLines().size();
    screen->notify(MessageBoxTag::CardPlayError, MessageBoxButton::Yes, nullptr);
    EXPECT_TRUE(linesSince(afterClose).empty()) << "the closed box's card no longer waits";
    EXPECT_EQ(screen->players[0].cardsPlayed, close.plays ? 1 : 0);
  }
}

// A click on a Moorvale hand card that its row refuses lays nothing; the help line says
// why until a card is laid.
TEST_F(BoardClickTest, ARefusedMoorvaleCardSaysWhyOnTheHelpLine) {
  startMatch(GameMode::LocalMoorvale, {{true, 0}, {false, 0}});
  ASSERT_TRUE(finishIntro());
  xq::druvan::Match* m = screen->match;
  xq::druvan::Player* seat = m->players[0];
  for (int f = 0; f < 3000 && !(m->currentPlayer == seat && seat->phase == xq::druvan::PhasePlayCard &&
                                seat->isDecisionPending() && !screen->boardView->isAnimating());
       ++f)
    screen->update(1.0f / 60.0f);
  // The dealt hand rests for the moment a click on it needs.
  for (float t = 0.0f; t < HandSettle::SettleSeconds + 0.05f; t += 1.0f / 60.0f) screen->update(1.0f / 60.0f);
  ASSERT_EQ(seat->phase, xq::druvan::PhasePlayCard);
  // The colour-0 row rises 4, 6: a 2 does not fit it, an 8 does.
  seat->rows[0].clear();
  for (int v : {4, 6}) seat->rows[0].push(&m->cards[1][0][v]);
  seat->hand.clear();
  for (int v : {2, 8}) {
    seat->hand.push(&m->cards[0][0][v]);
    m->cards[0][0][v].location = xq::druvan::LocationHand;
  }
  showHand(0);
  const char* before = screen->helpLineKey();
  EXPECT_STREQ(before != nullptr ? before : "none", "PlayerInputHelptextPlayCard");

  const size_t lines = logLines().size();
  frame([&] { screen->boardInput().inputPlayCard(seat, 0); });
  EXPECT_EQ(logLines().size(), lines) << "the refused card is not laid";
  const char* refused = screen->helpLineKey();
  EXPECT_STREQ(refused != nullptr ? refused : "none", "PlayerInputHelptextCardRefusedRow");

  frame([&] { screen->boardInput().inputPlayCard(seat, 0); });
  EXPECT_NE(logLines().size(), lines) << "the 8 is laid";
  EXPECT_EQ(screen->boardInput().refusedCardKey(seat), nullptr);
}

TEST_F(BoardClickTest, CampaignJokersSpendOneJokerPerClick) {
  startCampaignField(1, 0);
  ASSERT_TRUE(finishIntro());
  xq::druvan::Match* m = screen->match;
  xq::druvan::Player* seat = m->players[0];
  SolBonusPointsButtonPaintPiece* points = screen->boardView->findBonusPointsButton();
  SolBonusRepeatButtonPaintPiece* repeat = screen->boardView->findBonusRepeatButton();
  ASSERT_NE(points, nullptr);
  ASSERT_NE(repeat, nullptr);
  // The buttons stand where the script clicks.
  EXPECT_FLOAT_EQ(points->x, 320.0f);
  EXPECT_FLOAT_EQ(points->y, 705.0f);
  EXPECT_FLOAT_EQ(repeat->x, 240.0f);
  EXPECT_FLOAT_EQ(repeat->y, 705.0f);
  m->pointsJokers = 1;
  m->repeatJokers = 1;
  points->count = 1;
  repeat->count = 1;
  const int extra = seat->extraPoints;

  auto play = [&] { screen->boardInput().inputPlayCard(seat, 0); };
  frame(play);
  EXPECT_EQ(points->state, StatePulseGlow | StatePulse);
  EXPECT_EQ(repeat->state, StatePulseGlow | StatePulse);
  // Playing a card puts the jokers' offer away.
  xq::druvan::Card* only = seat->hand.at(0);
  ASSERT_NE(only, nullptr);
  seat->hand.clear();
  seat->hand.push(only);
  seat->rows[only->colour].clear();
  showHand(0);
  ASSERT_TRUE(isHandCardPlayable(m, seat, only));
  size_t before = logLines().size();
  frame(play);
  const std::vector<std::string> played = linesSince(before);
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].rfind("P0 setPlayCard: pos 0 (", 0), 0u) << played[0];
  EXPECT_EQ(points->state, 0u);
  EXPECT_EQ(repeat->state, 0u);

  frame(play);  // the points joker: 30 points on way 1
  EXPECT_EQ(m->pointsJokers, 0);
  EXPECT_EQ(seat->extraPoints, extra + 30);
  frame(play);  // none left: the click does nothing
  EXPECT_EQ(m->pointsJokers, 0);
  EXPECT_EQ(seat->extraPoints, extra + 30);

  const int phase = seat->phase;
  frame(play);  // hover
  EXPECT_EQ(repeat->state, StateOverlay);
  EXPECT_EQ(seat->phase, phase);
  frame(play);  // the repeat joker: the seat's extra move is asked for
  EXPECT_EQ(m->repeatJokers, 0);
  EXPECT_EQ(seat->phase, xq::druvan::PhaseRepeatBonusActPiece);
  EXPECT_TRUE(repeat->animStarted);
  EXPECT_FLOAT_EQ(repeat->duration, 0.6f);
  // The board's refresh shows the spent jokers: the buttons are gone.
  points->sync(m, screen->boardView);
  repeat->sync(m, screen->boardView);
  EXPECT_EQ(points->count, 0);
  EXPECT_EQ(repeat->count, 0);
  seat->phase = phase;
  frame(play);  // none left
  EXPECT_EQ(m->repeatJokers, 0);
  EXPECT_EQ(seat->phase, phase);
  frame(play);  // the mouse elsewhere
  EXPECT_FALSE(repeat->visible);
  EXPECT_FALSE(points->visible);
}

// The campaign's special field (way 3, field 1): paths 0 and 5 both start with colour 0.
class SpecialFieldTest : public BoardClickTest {
 protected:
  void startSpecialField(int cardColour) {
    startCampaignField(3, 1);
    ASSERT_TRUE(finishIntro());
    m = screen->match;
    human = dynamic_cast<xq::druvan::HumanPlayer*>(m->players[0]);
    ASSERT_NE(human, nullptr);
    const xq::druvan::CampaignLevel* level = m->level();
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(level->hasSixthPath());
    ASSERT_EQ(level->stepColor(0, 0), 0);
    ASSERT_EQ(level->stepColor(5, 0), 0);
    // Where the script clicks: the first stones of paths 0 and 5, the waiting pieces.
    const StonePosition first0 = screen->boardView->pathStonePosition(0, 0);
    const StonePosition first5 = screen->boardView->pathStonePosition(5, 0);
    EXPECT_EQ(first0.x, 151);
    EXPECT_EQ(first0.y, 507);
    EXPECT_EQ(first5.x, 651);
    EXPECT_EQ(first5.y, 507);
    const LayoutPoint waiting = screen->boardView->figurePosition(0, 0);
    EXPECT_FLOAT_EQ(waiting.x, 195.0f);
    EXPECT_FLOAT_EQ(waiting.y, 595.0f);
    m->cardInPlay = &m->cards[0][cardColour][4];
    human->phase = xq::druvan::PhaseChoosePathToMove;
    human->waitingForUser = true;
  }
  // The lines the path choice logged since `from`.
  size_t pathLines(size_t from) const {
    size_t n = 0;
    for (const std::string& line : linesSince(from))
      n += line.rfind("P0 setChoosePathToMoveSolitaire: ", 0) == 0;
    return n;
  }
  void choose() {
    frame([&] { screen->boardInput().inputSolitairePath(human, 0); });
  }
  uint32_t look(int path) { return screen->boardView->findPathStart(path)->state; }

  xq::druvan::Match* m = nullptr;
  xq::druvan::HumanPlayer* human = nullptr;
};

constexpr uint32_t Selectable = StatePulseGlow | StatePulse;

TEST_F(SpecialFieldTest, TheSpecialFieldAsksForTheColourZeroPathWhenNothingElseIsToChoose) {
  startSpecialField(0);
  // Only normal pieces wait and none stands on the board: the first one is taken.
  const size_t before = logLines().size();
  choose();
  EXPECT_EQ(pathLines(before), 1u);
  ASSERT_TRUE(human->pathToMove.has_value());
  EXPECT_EQ(*human->pathToMove, 0);
  EXPECT_TRUE(human->waitingForUser) << "the path question follows";
  // The next frame asks which colour-0 path, and answers nothing by itself.
  const size_t asked = logLines().size();
  choose();
  EXPECT_EQ(pathLines(asked), 0u);
  EXPECT_EQ(look(0), Selectable);
  EXPECT_EQ(look(5), Selectable);
  EXPECT_TRUE(human->waitingForUser);
  choose();
  EXPECT_EQ(look(5), StateOverlay);
  EXPECT_FALSE(human->hasChosenPathColor());
  choose();
  EXPECT_TRUE(human->hasChosenPathColor());
  EXPECT_EQ(human->pathColor, 5);
  EXPECT_FALSE(human->waitingForUser);
}

TEST_F(SpecialFieldTest, TheSpecialFieldAsksForTheColourZeroPathAfterAWaitingPieceIsClicked) {
  startSpecialField(0);
  // A double piece waits as well: the user picks the entering piece.
  human->pieces[6]->kind = 1;
  ASSERT_GT(m->countUnplacedDoublePieces(), 0);
  const size_t before = logLines().size();
  choose();
  EXPECT_EQ(pathLines(before), 1u);
  ASSERT_TRUE(human->pathToMove.has_value());
  EXPECT_EQ(*human->pathToMove, 0);
  EXPECT_TRUE(human->waitingForUser);
  choose();
  EXPECT_EQ(look(0), Selectable);
  EXPECT_EQ(look(5), Selectable);
  choose();
  EXPECT_TRUE(human->hasChosenPathColor());
  EXPECT_EQ(human->pathColor, 0);
  EXPECT_FALSE(human->waitingForUser);
}

TEST_F(SpecialFieldTest, AnOrdinaryCampaignCardTakesTheClickedPieceAtOnce) {
  startSpecialField(1);  // only path 1 starts with colour 1
  const size_t before = logLines().size();
  choose();
  EXPECT_EQ(pathLines(before), 1u);
  ASSERT_TRUE(human->pathToMove.has_value());
  EXPECT_EQ(*human->pathToMove, 0);
  EXPECT_FALSE(human->waitingForUser);
  EXPECT_FALSE(human->hasChosenPathColor());
}

TEST_F(SpecialFieldTest, TheSixthPathIsOfferedWhileItIsEmpty) {
  startSpecialField(0);
  human->phase = xq::druvan::PhaseColorToMove;
  auto ask = [&] { screen->boardInput().inputChooseColor(human, 0); };
  frame(ask);
  EXPECT_EQ(look(5), Selectable);
  const size_t before = logLines().size();
  frame(ask);
  const std::vector<std::string> lines = linesSince(before);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], std::string("P0 setBonusActPieceOnColor: ") + xq::druvan::colorName(5));
}

}  // namespace
