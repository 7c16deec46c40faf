// The in-game screen's own rules in a headless engine: seat records, the set-up log and
// the player class of every seat, the time budgets, the menu and row-tooltip areas, the
// discard-bonus question, and where the exit box leads.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/GameStageManager.h"
#include "app/MessageBoxTypes.h"
#include "app/screens/GameStageMessageBox.h"
#include "app/screens/campaign/GameStageSolitaireMenu.h"
#include "app/screens/game/GameScreenLayout.h"
#include "audio/system.h"
#include "logic/ai/DruvanMoorvaleAI.h"
#include "logic/ai/DruvanPlayerImpl_AI_ShortTerm4.h"
#include "logic/ai/DruvanPlayerImpl_AI_v7.h"
#include "logic/ai/DruvanPlayerImpl_AI_v9.h"
#include "logic/rules/Player.h"
#include "platform/engine/IniFile.h"
#include "presentation/DruvanMatch.h"
#include "presentation/HumanPlayer.h"
#include "presentation/board/BoardView.h"
#include "presentation/profile/GameSettings.h"
#include "tests/app/FakeStage.h"
#include "tests/app/game/GameScreenFixture.h"
#include "tests/platform/files/ReplaceCounter.h"

namespace {

using gametest::GameScreenTest;
using gametest::SeatSpec;
using xq::druvan::Player;

constexpr float Frame = 1.0f / 60.0f;

// What a computer seat is charged for one frame: the frame plus a tenth of a second.
float computerCharge(float dt) {
  return static_cast<float>(static_cast<double>(dt) + static_cast<double>(0.1f));
}

// The set-up block of the log: from the separator to the last seat line.
std::vector<std::string> setupBlock(const std::vector<std::string>& lines) {
  std::vector<std::string> block;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != " --------------------------------") continue;
    block.clear();
    for (size_t k = i; k < lines.size() &&
                       (k == i || lines[k].rfind("GameMode", 0) == 0 || lines[k].rfind("Seed", 0) == 0 ||
                        lines[k].rfind("NumPlayers", 0) == 0 || lines[k].rfind("Player ", 0) == 0);
         ++k)
      block.push_back(lines[k]);
  }
  return block;
}

TEST_F(GameScreenTest, SeatRecordsTakeNameKindAndColourAndStartEmpty) {
  const std::string longName(2000, 'x');
  // A match played before: its seats are active and have played cards.
  startMatch(GameMode::LocalClassic, {{true, 0}, {false, 0}, {false, 0}, {false, 0}});
  screen->setSeatCardsPlayed(1, 5);
  screen->setPlayerSlot(0, nullptr, true, true, 1, 2);
  screen->setPlayerSlot(2, nullptr, false, false, 2, 0);
  screen->setPlayerSlot(3, longName.c_str(), false, true, 0, 3);
  screen->setPlayerSlot(1, "Alma", false, true, 0, 1);
  EXPECT_STREQ(screen->players[0].name, "Spieler 0");
  EXPECT_STREQ(screen->players[2].name, "Spieler 2");
  EXPECT_EQ(std::strlen(screen->players[3].name), 1023u);
  EXPECT_STREQ(screen->players[1].name, "Alma");
  const PlayerSlot& s = screen->players[0];
  EXPECT_TRUE(s.isHuman && s.isLocal);
  EXPECT_EQ(s.aiDifficulty, 1);
  EXPECT_EQ(s.colorIndex, 2);
  for (const PlayerSlot& slot : screen->players) {
    EXPECT_EQ(slot.timeLeft, -1.0f);
    EXPECT_EQ(slot.timeUsed, 0.0f);
    EXPECT_EQ(slot.cardsPlayed, 0);
    EXPECT_FALSE(slot.active);
  }
}

// Each seat gets the player class of its strength and match kind; a stored strength
// outside 0 to 2 plays as Hard and stays stored; the log names every seat.
TEST_F(GameScreenTest, SetUpLogsTheMatchAndSeatsTheRightPlayers) {
  startMatch(GameMode::LocalClassic, {{true, 0}, {false, 0}, {false, 1}, {false, 7}});
  ASSERT_NE(screen->match, nullptr);
  const std::vector<std::string> expected = {" --------------------------------",
                                             "GameMode: 3",
                                             "Seed: 0.000000",
                                             "NumPlayers: 4",
                                             "Player 1: human ",
                                             "Player 2: computer (Easy)",
                                             "Player 3: computer (Normal)",
                                             "Player 4: computer (Hard)"};
  EXPECT_EQ(setupBlock(logLines()), expected);
  xq::druvan::Player** seats = screen->match->players;
  EXPECT_NE(dynamic_cast<xq::druvan::HumanPlayer*>(seats[0]), nullptr);
  EXPECT_NE(dynamic_cast<xq::druvan::AI_v0::DruvanPlayerImpl_AI_ShortTerm4*>(seats[1]), nullptr);
  EXPECT_NE(dynamic_cast<xq::druvan::AI_v7::DruvanPlayerImpl_AI_v7*>(seats[2]), nullptr);
  EXPECT_NE(dynamic_cast<xq::druvan::AI_v9::DruvanPlayerImpl_AI_v9*>(seats[3]), nullptr);
  EXPECT_EQ(screen->players[3].aiDifficulty, 7);
  for (int s = 0; s < 4; ++s) EXPECT_TRUE(screen->players[s].active) << s;
  EXPECT_TRUE(screen->introRunning);
  EXPECT_EQ(screen->currentPlayer, 0);

  // Moorvale: Easy plays level 4, Normal 2, Hard 3; strength 3 is named Very hard and
  // plays Hard.
  startMatch(GameMode::LocalMoorvale, {{false, 0}, {false, 1}, {false, 2}, {false, 3}});
  const int levels[4] = {4, 2, 3, 3};
  for (int s = 0; s < 4; ++s) {
    auto* seat = dynamic_cast<xq::druvan::AI_MV::DruvanMoorvaleAI*>(screen->match->players[s]);
    ASSERT_NE(seat, nullptr) << s;
    EXPECT_EQ(seat->level, levels[s]) << s;
  }
  const std::vector<std::string> block = setupBlock(logLines());
  ASSERT_EQ(block.size(), 8u);
  EXPECT_EQ(block[1], "GameMode: 4");
  EXPECT_EQ(block[7], "Player 4: computer (Very hard)");
  EXPECT_EQ(screen->match->mode, xq::druvan::MatchModeMoorvale);

  // The single seat of a solitaire game, and a campaign field.
  startMatch(GameMode::Solitaire, {{true, 0}});
  EXPECT_EQ(screen->match->mode, xq::druvan::MatchModeSolitaire);
  startCampaignField(1, 2);
  EXPECT_EQ(screen->match->mode, xq::druvan::MatchModeCampaign);
  EXPECT_EQ(screen->match->campaignWay, 1);
  EXPECT_EQ(screen->match->campaignField, 2);
}

// The engine here runs on a fixed time step; the matches keep the game's own threading
// all the same, and wait for a thinking seat only when the screen is told to.
TEST_F(GameScreenTest, MatchesWaitForThinkingSeatsOnlyWhenTheScreenAsks) {
  for (bool asked : {false, true}) {
    screen->setAwaitThinking(asked);
    for (GameMode mode : {GameMode::LocalClassic, GameMode::LocalMoorvale}) {
      startMatch(mode, {{false, 0}, {false, 1}});
      ASSERT_NE(screen->match, nullptr);
      EXPECT_EQ(screen->match->awaitThinking, asked) << gameModeNumber(mode);
    }
    screen->setupClientMatch(0.25f);
    EXPECT_EQ(screen->match->awaitThinking, asked) << "a LAN client's match";
  }
}

TEST_F(GameScreenTest, TimeBudgetsChargeComputersATenthMoreAndRemoveASeatAtZero) {
  struct Case {
    const char* what;
    bool human;
    float timeLeft;
    float dt;
    float expectLeft;
    float expectUsed;
    bool runsOut;
  } cases[] = {
      {"computer with a budget", false, 30.0f, Frame, 30.0f - computerCharge(Frame), computerCharge(Frame),
       false},
      {"human with a budget", true, 30.0f, Frame, 30.0f - Frame, Frame, false},
      {"computer without a limit", false, -1.0f, Frame, -1.0f, computerCharge(Frame), false},
      {"human without a limit", true, -1.0f, 0.5f, -1.0f, 0.5f, false},
      // The frame that ends a budget charges what was left of it, not the whole frame.
      {"computer's last tenth", false, 0.1f, Frame, 0.0f, 0.1f, true},
      {"human's last frame", true, 0.01f, Frame, 0.0f, 0.01f, true},
      {"human exactly at zero", true, Frame, Frame, 0.0f, Frame, true},
      {"a budget already used up", false, 0.0f, Frame, 0.0f, computerCharge(Frame), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    startMatch(GameMode::LocalClassic, {{c.human, 0}, {false, 0}}, 120.0f);
    ASSERT_TRUE(finishIntro());
    Player* seat = screen->match->players[0];
    screen->match->currentPlayer = seat;
    screen->setSeatClock(0, c.timeLeft, 0.0f);
    // As on a LAN host that has asked this seat's client for a card.
    screen->notePendingRequest(0, 1);
    const bool idle = screen->boardView->refreshPhase == RefreshPhaseIdle;
    EXPECT_EQ(screen->accountTime(0, c.dt), c.runsOut);
    EXPECT_FLOAT_EQ(screen->players[0].timeUsed, c.expectUsed);
    if (c.runsOut) {
      EXPECT_EQ(screen->players[0].timeLeft, 0.0f);
      EXPECT_FALSE(seat->joined);
      EXPECT_NE(screen->match->currentPlayer, seat) << "the turn passes";
      EXPECT_EQ(screen->hostRequest().pendingRequestPlayer(), -1) << "a late answer finds no question";
      EXPECT_EQ(screen->hostRequest().pendingRequestType(), -1);
      if (idle) {
        EXPECT_NE(screen->boardView->refreshPhase, RefreshPhaseIdle) << "the board refreshes";
      }
    } else {
      EXPECT_FLOAT_EQ(screen->players[0].timeLeft, c.expectLeft);
      EXPECT_TRUE(seat->joined);
      EXPECT_EQ(screen->hostRequest().pendingRequestPlayer(), 0) << "the question stays out";
    }
  }
}

// A budget that runs out in the very frame whose update ends the seat's own turn: the
// turn has already passed on, so the next seat keeps it. The frame is found in a first
// run of the seed; a second run of the same seed empties the budget just then.
TEST_F(GameScreenTest, ATimeOutInTheFrameThatEndsTheTurnSkipsNobody) {
  constexpr float Seed = 0.4242f;
  const std::vector<SeatSpec> seats = {{false, 0}, {false, 0}, {false, 0}};
  auto start = [&] {
    screen->setFixedSeed(Seed);
    startMatch(GameMode::LocalClassic, seats, 300.0f);
    // Every decision is waited for inside the update, so both runs play frame for frame alike.
    screen->match->awaitThinking = true;
    return finishIntro();
  };
  ASSERT_TRUE(start());
  int endingFrame = -1;
  int first = -1;
  for (int f = 0; f < 3000 && endingFrame < 0; ++f) {
    const Player* before = screen->match->currentPlayer;
    screen->update(Frame);
    if (before != nullptr && screen->match->currentPlayer != before) {
      endingFrame = f;
      first = before->getIndex();
    }
  }
  ASSERT_GE(endingFrame, 0) << "no turn ended";
  const int next = (first + 1) % 3;

  ASSERT_TRUE(start());
  for (int f = 0; f < endingFrame; ++f) screen->update(Frame);
  ASSERT_EQ(screen->match->currentPlayer, screen->match->players[first]);
  screen->setSeatClock(first, 0.01f, screen->players[first].timeUsed);
  screen->update(Frame);
  EXPECT_FALSE(screen->match->players[first]->joined) << "the budget ran out";
  EXPECT_EQ(screen->players[first].timeLeft, 0.0f);
  EXPECT_EQ(screen->match->currentPlayer, screen->match->players[next]) << "the next seat keeps its turn";
}

TEST_F(GameScreenTest, ShownBudgetCountsDownToZeroOnly) {
  startMatch(GameMode::LocalClassic, {{true, 0}, {false, 0}});
  struct Case {
    float left;
    float dt;
    float expect;
  } cases[] = {{10.0f, 0.5f, 9.5f}, {0.2f, 0.5f, 0.0f}, {-1.0f, 0.5f, -1.0f}, {0.0f, 0.5f, 0.0f}};
  for (const Case& c : cases) {
    screen->setSeatClock(1, c.left, 3.0f);
    screen->countDownTime(1, c.dt);
    EXPECT_FLOAT_EQ(screen->players[1].timeLeft, c.expect) << c.left;
    EXPECT_EQ(screen->players[1].timeUsed, 3.0f);
  }
  EXPECT_TRUE(screen->match->players[1]->joined);
}

// Frames in which the board view shows a move charge nobody; a frame with the view idle
// charges the seat being processed: a computer the frame plus 0.1 s, a human the frame.
TEST_F(GameScreenTest, FramesSpentAnimatingAreFree) {
  for (const bool humanFirst : {false, true}) {
    SCOPED_TRACE(humanFirst ? "a waiting human seat" : "computer seats");
    startMatch(GameMode::LocalClassic, {{humanFirst, 0}, {false, 0}}, 300.0f);
    ASSERT_TRUE(finishIntro());
    int idleFrames = 0;
    int busyFrames = 0;
    for (int f = 0; f < 900 && !screen->match->isGameOver(); ++f) {
      const int seat = screen->currentPlayer;
      ASSERT_GE(seat, 0);
      const bool idle = screen->boardView->refreshPhase == RefreshPhaseIdle;
      const float before = screen->players[seat].timeUsed;
      screen->update(Frame);
      const float charged = screen->players[seat].timeUsed - before;
      if (idle) {
        ++idleFrames;
        EXPECT_NEAR(charged, screen->players[seat].isHuman ? Frame : computerCharge(Frame), 1e-4f) << f;
      } else {
        ++busyFrames;
        EXPECT_EQ(charged, 0.0f) << f;
      }
    }
    EXPECT_GT(idleFrames, 0);
    if (!humanFirst) {
      EXPECT_GT(busyFrames, 0);
    }
  }
}

// A frame that took far longer than a frame (the machine stalled: nothing was shown and
// no click taken meanwhile) charges the seat in turn no more than the most one frame
// counts, a computer its tenth more on top.
TEST_F(GameScreenTest, AStalledFrameChargesTheSeatInTurnOneFrameAtMost) {
  for (const bool human : {true, false}) {
    SCOPED_TRACE(human ? "a human seat" : "a computer seat");
    startMatch(GameMode::LocalClassic, {{human, 0}, {human, 0}}, 300.0f);
    ASSERT_TRUE(finishIntro());
    for (int f = 0; f < 600 && screen->boardView->refreshPhase != RefreshPhaseIdle; ++f)
      screen->update(Frame);
    ASSERT_EQ(screen->boardView->refreshPhase, RefreshPhaseIdle);
    const int seat = screen->currentPlayer;
    ASSERT_GE(seat, 0);
    const float used = screen->players[seat].timeUsed, left = screen->players[seat].timeLeft;
    screen->update(100.0f);
    const float most = GameStageGame::MostThinkingTimePerFrame;
    const float charged = human ? most : computerCharge(most);
    EXPECT_FLOAT_EQ(screen->players[seat].timeUsed, used + charged);
    EXPECT_FLOAT_EQ(screen->players[seat].timeLeft, left - charged);
  }
}

// The rules overlay closing back into the game blocks input for one update: that update
// skips the seat (the closing click is no move) and lifts the block.
TEST_F(GameScreenTest, BlockedInputSkipsTheSeatForOneUpdate) {
  GameStageManager manager{GameStageManager::Empty{}};
  theStageManager = &manager;
  startMatch(GameMode::LocalClassic, {{false, 0}, {false, 0}}, 300.0f);
  ASSERT_TRUE(finishIntro());
  for (int f = 0; f < 600 && screen->boardView->refreshPhase != RefreshPhaseIdle; ++f) screen->update(Frame);
  ASSERT_EQ(screen->boardView->refreshPhase, RefreshPhaseIdle);
  const int seat = screen->currentPlayer;
  const float used = screen->players[seat].timeUsed;
  manager.inputBlocked = true;
  screen->update(0.0f);
  EXPECT_EQ(screen->players[seat].timeUsed, used);
  EXPECT_FALSE(manager.inputBlocked);
  screen->update(Frame);
  EXPECT_GT(screen->players[seat].timeUsed, used);
  theStageManager = nullptr;
}

TEST_F(GameScreenTest, WithoutALimitTimeIsCountedButNobodyLeaves) {
  startMatch(GameMode::LocalClassic, {{false, 0}, {false, 0}, {false, 0}});
  ASSERT_TRUE(finishIntro());
  for (int f = 0; f < 1500 && !screen->match->isGameOver(); ++f) screen->update(Frame);
  for (int s = 0; s < 3; ++s) {
    EXPECT_EQ(screen->players[s].timeLeft, -1.0f) << s;
    EXPECT_GT(screen->players[s].timeUsed, 0.0f) << s;
    EXPECT_TRUE(screen->match->players[s]->joined) << s;
  }
}

// While the opening deal of a local game runs, the seat that begins is told at once what
// its first turn asks; a computer that begins, or a match of another kind, shows nothing.
TEST_F(GameScreenTest, TheOpeningDealShowsTheFirstTurnsHelpLine) {
  struct Case {
    const char* what;
    GameMode mode;
    bool humanBegins;
    bool shown;
  } cases[] = {
      {"classic, the human begins", GameMode::LocalClassic, true, true},
      {"Moorvale, the human begins", GameMode::LocalMoorvale, true, true},
      {"a computer begins", GameMode::LocalClassic, false, false},
      {"a solitaire game", GameMode::Solitaire, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.mode == GameMode::Solitaire)
      startMatch(c.mode, {{true, 0}});
    else
      startMatch(c.mode, {{c.humanBegins, 0}, {!c.humanBegins, 0}});
    ASSERT_TRUE(screen->introRunning);
    const char* key = screen->helpLineKey();
    if (c.shown) {
      ASSERT_NE(key, nullptr);
      EXPECT_TRUE(std::string(key) == "PlayerInputHelptextPlayCard" ||
                  std::string(key) == "PlayerInputHelptextDiscardCard")
          << key;
    } else {
      EXPECT_EQ(key, nullptr);
    }
    if (!c.shown) continue;
    // The line stays while the board settles after the deal, until the seat is asked.
    const xq::druvan::Player* first = screen->match->players[0];
    for (int f = 0; f < 5000 && (!first->isDecisionPending() || screen->boardView->isAnimating()); ++f) {
      screen->update(1.0f / 60.0f);
      ASSERT_NE(screen->helpLineKey(), nullptr) << "frame " << f;
    }
  }
}

TEST_F(GameScreenTest, MenuItemsAndRowTooltipAreas) {
  struct MenuCase {
    float x, y;
    int item;
  } menu[] = {{856, 663, 0},  {856, 680, 0},  {856, 703, 1},  {856, 715, 1},  {845, 708, 1},
              {856, 662, -1}, {856, 760, -1}, {700, 670, -1}, {1000, 710, -1}};
  for (const MenuCase& c : menu) EXPECT_EQ(inGameMenuItemAt(c.x, c.y), c.item) << c.x << "," << c.y;

  struct RowCase {
    bool campaign;
    float x, y;
    int row;
  } rows[] = {
      {false, 408, 583, 0}, {false, 437.9f, 583, 0}, {false, 438, 600, -1}, {false, 441, 600, 1},
      {false, 573, 700, 5}, {false, 603, 700, -1},   {false, 407, 600, -1}, {false, 420, 582, -1},
      {false, 420, 747, 0}, {false, 420, 748, -1},   {true, 407, 582, 0},   {true, 572, 746, 5},
      {true, 406, 600, -1},
  };
  for (const RowCase& c : rows)
    EXPECT_EQ(rowTooltipAreaAt(384, 556, c.campaign, c.x, c.y), c.row)
        << c.campaign << " " << c.x << "," << c.y;
}

// The box is opened once per question, however many frames it stays open; its answer
// sets the seat's phase.
TEST_F(GameScreenTest, DiscardBonusQuestionOpensOneBoxAndTakesItsAnswer) {
  GameStageManager manager{GameStageManager::Empty{}};
  theStageManager = &manager;
  auto* box = new GameStageMessageBoxSmall();
  box->init();
  manager.registerStage(Stage::MessageBoxSmall, box);
  manager.registerStage(Stage::Game, new FakeStage("game"));
  manager.changeStage(Stage::Game);

  startMatch(GameMode::LocalMoorvale, {{true, 0}, {false, 0}});
  ASSERT_TRUE(finishIntro());
  Player* seat = screen->match->players[0];
  screen->match->currentPlayer = seat;
  screen->pickCurrentPlayer();
  for (const int button : {MessageBoxButton::DiscardCard, MessageBoxButton::EndTurn}) {
    screen->match->setPhase(seat, xq::druvan::PhaseChooseToUseDiscardBonus);
    screen->dispatchLocalInput(0);
    EXPECT_TRUE(manager.overlayOpen);
    EXPECT_EQ(manager.currentId, Stage::MessageBoxSmall);
    EXPECT_EQ(box->tag, MessageBoxTag::DiscardCardBonus);
    EXPECT_TRUE(screen->discardBonusBoxOpen);
    manager.closeOverlay(true);
    screen->dispatchLocalInput(0);
    EXPECT_FALSE(manager.overlayOpen) << "asked again";
    screen->notify(MessageBoxTag::DiscardCardBonus, button, nullptr);
    if (button == MessageBoxButton::DiscardCard) {
      EXPECT_EQ(seat->phase, xq::druvan::PhaseChooseDiscardBonusCard);
      EXPECT_TRUE(screen->discardBonusBoxOpen);
    } else {
      EXPECT_EQ(seat->phase, xq::druvan::PhaseCardToDraw);
      EXPECT_FALSE(screen->discardBonusBoxOpen);
    }
    // The card question's frame closes the bonus question for the next round.
    screen->dispatchLocalInput(0);
    EXPECT_FALSE(screen->discardBonusBoxOpen);
  }
  screen.reset();
  theStageManager = nullptr;
}

// Ok in the exit box leaves for the screen the game came from; Cancel stays.
TEST_F(GameScreenTest, ExitBoxLeadsBackByMode) {
  GameStageManager manager{GameStageManager::Empty{}};
  theStageManager = &manager;
  for (StageId id : {Stage::MainMenu, Stage::SolitaireMenu, Stage::SolitairePCMenu, Stage::LocalgameMenu,
                     Stage::NetworkServerMenu, Stage::NetworkClientMenu, Stage::Game})
    manager.registerStage(id, new FakeStage(std::to_string(id)));
  struct Case {
    GameMode mode;
    StageId next;
  } cases[] = {{GameMode::Solitaire, Stage::SolitairePCMenu},
               {GameMode::CampaignField, Stage::SolitaireMenu},
               {GameMode::LocalClassic, Stage::LocalgameMenu},
               {GameMode::LocalMoorvale, Stage::LocalgameMenu},
               {GameMode::LanHostClassic, Stage::NetworkServerMenu},
               {GameMode::LanHostMoorvale, Stage::NetworkServerMenu},
               {GameMode::LanClientClassic, Stage::NetworkClientMenu},
               {GameMode::LanClientMoorvale, Stage::NetworkClientMenu},
               {GameMode::Tutorial, Stage::MainMenu}};
  for (const Case& c : cases) {
    manager.changeStage(Stage::Game);
    MatchSetup setup = screen->matchSetup();
    setup.mode = c.mode;
    applyMatchSetup(*screen, setup);
    screen->notify(MessageBoxTag::ExitGame, MessageBoxButton::CancelLeft, nullptr);
    EXPECT_EQ(manager.currentId, Stage::Game);
    screen->notify(MessageBoxTag::ExitGame, MessageBoxButton::OkRight, nullptr);
    EXPECT_EQ(manager.currentId, c.next) << gameModeNumber(c.mode);
  }
  theStageManager = nullptr;
}

// A draw is told from the draw pile of the screen's current match.
TEST_F(GameScreenTest, DrawsAreJudgedAgainstTheScreensCurrentMatch) {
  startMatch(GameMode::LocalClassic, {{false, 0}, {false, 0}});
  DruvanMatchListener* listener = screen->match->listener;
  listener->onCardDrawn(nullptr, nullptr, &screen->match->drawPile, nullptr);
  EXPECT_TRUE(listener->drawnFromDeck);
  listener->onCardDrawn(screen->match, nullptr, &screen->match->discardPiles[0], nullptr);
  EXPECT_FALSE(listener->drawnFromDeck);
}

}  // namespace

namespace {

TEST_F(GameScreenTest, AMatchStartWritesTheProfileOnce) {
  std::ofstream("Druvan.ini") << "[Options]\nFullscreen=0\nSFXOn=0\nMusicOn=0\n";
  theEngine->System_SetState(HGE_INIFILE, "Druvan.ini");
  theSettings = new GameSettings();
  // What the local set-up leaves in the profile before it enters the game screen.
  std::strcpy(theSettings->classicPlayers[1].name, "Orlea");
  theSettings->classicPlayers[3].type = 2;
  for (int s = 0; s < 3; ++s) screen->setPlayerSlot(s, nullptr, s == 0, true, 1, s);
  MatchSetup setup = screen->matchSetup();
  setup.playerCount = 3;
  setup.mode = GameMode::LocalClassic;
  applyMatchSetup(*screen, setup);
  ReplaceCounter counter("Druvan.ini");
  screen->enter();
  EXPECT_EQ(counter.writes(), 1) << "the 37 keys of the options and set-ups";
  IniFile file;
  file.Open("Druvan.ini");
  std::string name, type, last;
  EXPECT_TRUE(file.Get("Player2", "Name", &name));
  EXPECT_EQ(name, "Orlea");
  EXPECT_TRUE(file.Get("Player4", "Type", &type));
  EXPECT_EQ(type, "2");
  EXPECT_TRUE(file.Get("Player4MV", "Difficulty", &last)) << "the last key is in the same write";
  screen->leave();
  delete theSettings;
  theSettings = nullptr;
}

TEST_F(GameScreenTest, AFieldStartThatGivesUpAWayWritesTheProfileOnce) {
  // Inside way 1 at field 2; choosing way 1's first field gives up field 1.
  std::ofstream("Druvan.ini") << "[Options]\nFullscreen=0\nSFXOn=0\nMusicOn=0\n"
                                 "[Sol_RM]\nway=1\nfield=2\ndruidpoints=700\n[Sol_RM_Gamefield]\n"
                                 "Way_0_Field_0_enabled=1\nWay_0_Field_1_enabled=1\nWay_0_Field_2_enabled=1\n"
                                 "Way_0_Field_3_enabled=1\nWay_0_Field_3_druidpoints=450\n"
                                 "Way_1_Field_0_enabled=1\nWay_1_Field_1_enabled=1\n";
  theEngine->System_SetState(HGE_INIFILE, "Druvan.ini");
  theSettings = new GameSettings();
  {
    GameStageManager manager(GameStageManager::Empty{});
    theStageManager = &manager;
    manager.registerStage(Stage::MessageBoxSmall, new FakeStage("box"));
    GameStageGame* game = screen.release();
    manager.registerStage(Stage::Game, game);
    manager.gameStage = game;
    auto* map = new GameStageSolitaireMenu();
    manager.registerStage(Stage::SolitaireMenu, map);
    manager.changeStage(Stage::SolitaireMenu);
    map->selectedPosition = 4;
    ASSERT_TRUE(map->wouldLoseWayProgress());
    map->playSelectedField(false);
    ReplaceCounter counter("Druvan.ini");
    map->notify(0, MessageBoxButton::OkRight, nullptr);  // the map takes any tag
    EXPECT_EQ(manager.currentId, Stage::Game) << "the field started";
    EXPECT_EQ(counter.writes(), 1) << "the way given up and the game screen's save";
    IniFile file;
    file.Open("Druvan.ini");
    std::string given, field, type;
    EXPECT_TRUE(file.Get("Sol_RM_Gamefield", "Way_1_Field_1_enabled", &given));
    EXPECT_EQ(given, "0");
    EXPECT_TRUE(file.Get("Sol_RM", "field", &field));
    EXPECT_EQ(field, "0");
    EXPECT_TRUE(file.Get("Player1", "Type", &type)) << "the set-up rows are in the same write";
    manager.destroyStages();
    theStageManager = nullptr;
  }
  delete theSettings;
  theSettings = nullptr;
}

}  // namespace

namespace {

// The campaign joker buttons carry no label: the mouse over one puts on the help line
// what it does, how many are left and, for the points joker, what it is worth on the way;
// without jokers, for which way new ones can still come: a way's result brings them for
// the next way (the sandstone way's brings no clover jokers, no way follows the diamond way).
TEST_F(GameScreenTest, TheJokerButtonsNameThemselvesOnTheHelpLine) {
  struct Case {
    int way, pointsJokers, repeatJokers;
    float x;
    const char* line;  // "" for none
  } cases[] = {
      {1, 2, 1, 320.0f, "Points joker, 2 left: click it for 30 extra points"},
      {3, 1, 0, 320.0f, "Points joker, 1 left: click it for 50 extra points"},
      {1, 2, 1, 240.0f, "Clover joker, 1 left: click it for an extra move of a figure"},
      {0, 0, 0, 320.0f, "Points joker: none left; new ones can come only for the next way"},
      {0, 0, 0, 240.0f, "Clover joker: none left; new ones can come only for a later way"},
      {1, 0, 0, 240.0f, "Clover joker: none left; new ones can come only for the next way"},
      {2, 0, 0, 320.0f, "Points joker: none left; new ones can come only for the next way"},
      {3, 0, 0, 320.0f, "Points joker: none left for the rest of the campaign"},
      {3, 0, 0, 240.0f, "Clover joker: none left for the rest of the campaign"},
      {1, 2, 1, 400.0f, ""},  // beside the buttons: the question's own line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    MatchSetup setup = screen->matchSetup();
    setup.campaignWay = c.way;
    setup.campaignField = 0;
    applyMatchSetup(*screen, setup);
    startMatch(GameMode::CampaignField, {{true, 0}});
    ASSERT_TRUE(finishIntro());
    screen->match->pointsJokers = c.pointsJokers;
    screen->match->repeatJokers = c.repeatJokers;
    InputSnapshot in;
    in.mouseOver = true;
    in.x = c.x;
    in.y = 705.0f;
    screen->update(1.0f / 60.0f, in);
    char line[256] = "unset";
    const bool shown = screen->jokerHelpLine(line);
    EXPECT_EQ(shown, c.line[0] != '\0');
    if (shown) {
      EXPECT_STREQ(line, c.line);
    }
  }
  // Outside the campaign there are no jokers to name.
  startMatch(GameMode::Solitaire, {{true, 0}});
  ASSERT_TRUE(finishIntro());
  InputSnapshot in;
  in.mouseOver = true;
  in.x = 320.0f;
  in.y = 705.0f;
  screen->update(1.0f / 60.0f, in);
  char line[256];
  EXPECT_FALSE(screen->jokerHelpLine(line));
}

}  // namespace

namespace {

// A figure to start a path: the help line names the kinds that wait off the board (the
// campaign's symbol figures, and several double figures, among them).
TEST(StartFigureHelpLine, NamesTheKindsOffered) {
  const struct {
    int normal, twice, symbol;
    const char* key;
  } cases[] = {
      {4, 1, 0, "PlayerInputHelptextChooseDoubleOrSingle"},  // the classic seat
      {3, 2, 0, "PlayerInputHelptextChooseDoubleOrSingle"},
      {3, 1, 2, "PlayerInputHelptextChooseDoubleSymbolOrSingle"},
      {2, 0, 1, "PlayerInputHelptextChooseSymbolOrSingle"},
      {0, 1, 1, "PlayerInputHelptextChooseDoubleOrSymbol"},
      {3, 0, 0, "PlayerInputHelptextChoosePiece"},  // one kind: the match takes it itself
  };
  for (const auto& c : cases)
    EXPECT_STREQ(startFigureHelpKey(c.normal, c.twice, c.symbol), c.key)
        << c.normal << " single, " << c.twice << " double, " << c.symbol << " symbol";
}

}  // namespace
