// The host's and the client's in-game LAN flow with the real screens of a stage manager
// and real network games over loopback: departures while a box or the rules lie over the
// board, the host's lost connection under the rules, clients that fall silent, and the
// decision times the host charges.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

#include "app/GameStageManager.h"
#include "app/LanScreensImpl.h"
#include "app/MessageBoxTypes.h"
#include "app/StageIds.h"
#include "app/screens/GameStageMessageBox.h"
#include "app/screens/game/ClientRequest.h"
#include "app/screens/game/GameScreenShell.h"
#include "app/screens/game/HostRemoteRequest.h"
#include "app/screens/rules/GameStageRules.h"
#include "logic/rules/Player.h"
#include "net/events/MatchEvents.h"
#include "net/game/NetworkGame.h"
#include "presentation/DruvanMatch.h"
#include "presentation/board/BoardView.h"
#include "tests/app/FakeStage.h"
#include "tests/app/game/GameScreenFixture.h"
#include "tests/net/game/FakeLanScreens.h"
#include "tests/net/lobby/LobbyTestSupport.h"

namespace {

using gametest::GameScreenTest;
constexpr float kDt = 1.0f / 60.0f;

// The game screen, the small box, the rules and the LAN game menu under one stage
// manager, as the program registers them.
class LanFlowTest : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    manager = std::make_unique<GameStageManager>(GameStageManager::Empty{});
    theStageManager = manager.get();
    game = screen.release();
    manager->registerStage(Stage::Game, game);
    manager->gameStage = game;
    box = new GameStageMessageBoxSmall();
    box->init();
    manager->registerStage(Stage::MessageBoxSmall, box);
    manager->registerStage(Stage::Rules, new GameStageRules());
    networkMenu = new FakeStage("network menu");
    manager->registerStage(Stage::NetworkgameMenu, networkMenu);
  }
  void TearDown() override {
    theNetworkGame = nullptr;
    client.reset();
    host.reset();
    manager.reset();
    theStageManager = nullptr;
    GameScreenTest::TearDown();
  }

  // A host on this machine's game screen (seat 0 an Easy computer, or the host's player
  // when hostPlays; seat 1 the client's) and a client of fake screens that has joined it;
  // the match has started.
  void hostWithClient(float timeLimit, bool hostPlays = false) {
    connect(&hostScreens, &clientScreens, true);
    game->setPlayerSlot(0, "Host", hostPlays, true, 0, 0);
    game->setPlayerSlot(1, "Bob", true, false, 0, 1);
    MatchSetup setup = game->matchSetup();
    setup.mode = GameMode::LanHostClassic;
    setup.playerCount = 2;
    setup.timeLimit = timeLimit;
    applyMatchSetup(*game, setup);
    game->setFixedSeed(0.25f);
    host->startMatch(2);
    manager->changeStage(Stage::Game);
  }

  // A host of two slots and a client named Bob that has joined it over loopback, each
  // reaching its screens through the ones given; the program's network game is the host
  // or the client.
  void connect(LanScreens* hostSide, LanScreens* clientSide, bool programIsHost) {
    const NetworkSettings settings = lobbytest::loopbackSettings();
    host = std::make_unique<NetworkGame>(settings, hostSide);
    client = std::make_unique<NetworkGame>(settings, clientSide);
    theNetworkGame = programIsHost ? host.get() : client.get();
    ASSERT_TRUE(host->hostGame("Host"));
    host->maxPlayers = 2;
    host->slots[1].type = NetworkPlayerType::Human;
    client->setPlayerName("Bob");
    ASSERT_TRUE(client->joinGame("127.0.0.1"));
    ASSERT_TRUE(
        lobbytest::pumpUntil({host.get(), client.get()}, [&] { return !host->slots[1].name.empty(); }));
  }

  // One frame of the program: both network games, then the current screen.
  void frame() {
    for (NetworkGame* net : {host.get(), client.get()}) {
      if (net == nullptr) continue;
      net->poll();
      net->flush();
    }
    manager->current->update(kDt);
  }
  // Frames until done holds; false when it did not within the frames.
  bool framesUntil(int frames, const std::function<bool()>& done) {
    for (int f = 0; f < frames; ++f) {
      if (done()) return true;
      frame();
    }
    return done();
  }

  std::unique_ptr<GameStageManager> manager;
  GameStageGame* game = nullptr;
  GameStageMessageBoxSmall* box = nullptr;
  FakeStage* networkMenu = nullptr;
  LanScreensImpl hostScreens;
  FakeLanScreens clientScreens;
  std::unique_ptr<NetworkGame> host;
  std::unique_ptr<NetworkGame> client;
};

// The client leaves while its seat is asked and the host looks at a box or the rules:
// the seat leaves at once, and once the overlay is closed the match goes on to its end.
TEST_F(LanFlowTest, AClientLeavingUnderAnOverlayLeavesTheMatchAndItGoesOn) {
  enum class Over { ExitQuestion, Rules, DiscardBonusBox };
  for (Over over : {Over::ExitQuestion, Over::Rules, Over::DiscardBonusBox}) {
    SCOPED_TRACE(static_cast<int>(over));
    hostWithClient(-1.0f);
    ASSERT_TRUE(framesUntil(20000, [&] { return game->hostRequest().pendingRequestPlayer() == 1; }));
    switch (over) {
      case Over::ExitQuestion:
        manager->showSmallMessageBox(MessageBoxTag::ExitGame, game, "leave?", MessageBoxType::NoYes);
        break;
      case Over::Rules:
        gamescreen::openRules(false, false, false);
        break;
      case Over::DiscardBonusBox:
        manager->showSmallMessageBox(MessageBoxTag::DiscardCardBonus, game, "discard?",
                                     MessageBoxType::DiscardOrEndTurn);
        break;
    }
    ASSERT_TRUE(manager->overlayOpen);
    client->stopClient();
    ASSERT_TRUE(lobbytest::pumpUntil({host.get()}, [&] { return !host->slots[1].occupied; }));
    // Heard under the overlay: the seat is out and its question void.
    EXPECT_FALSE(game->match->players[1]->joined);
    EXPECT_EQ(game->hostRequest().pendingRequestPlayer(), -1);
    EXPECT_EQ(game->hostRequest().pendingRequestType(), -1);
    manager->closeOverlay(true);
    EXPECT_TRUE(framesUntil(20000, [&] { return game->endState() != 0; })) << "the match stood still";
    if (manager->overlayOpen) manager->closeOverlay(true);
    manager->changeStage(Stage::NetworkgameMenu);
    host.reset();
    client.reset();
  }
}

// Either question over the host's running match, "Leave this game?" or "Start a new
// game?", holds the match still: the host's seat in turn is charged nothing while the box
// is open. Once the box is put away the clients are given the clocks as they stand, so
// that a client, which counts the seat in turn down on its own meanwhile, shows the
// host's clock as the host does; then the clock runs on.
TEST_F(LanFlowTest, EitherQuestionOverTheHostsMatchStopsTheClockInTurn) {
  for (const bool leave : {true, false}) {
    SCOPED_TRACE(leave ? "Leave this game? (Esc)" : "Start a new game? (New)");
    hostWithClient(120.0f, true);
    ASSERT_TRUE(framesUntil(20000, [&] {
      return game->currentPlayer == 0 && game->boardView->refreshPhase == RefreshPhaseIdle &&
             game->players[0].timeLeft < 119.0f;
    })) << "the host's turn";
    InputSnapshot asks;
    if (leave) {
      asks.key = HGEK_ESCAPE;
    } else {
      asks.mouseOver = asks.leftUp = true;  // on the in-game menu's New
      asks.x = 856.0f;
      asks.y = 678.0f;
    }
    game->update(kDt, asks);
    ASSERT_EQ(manager->current, box) << "the question is asked";
    EXPECT_EQ(box->tag, leave ? MessageBoxTag::ExitGame : MessageBoxTag::NewGame);
    const float left = game->players[0].timeLeft;
    for (int f = 0; f < 120; ++f) frame();
    EXPECT_EQ(game->players[0].timeLeft, left) << "the clock stood still under the box";
    const int received = clientScreens.matchDataReceived;
    manager->closeOverlay(false);
    ASSERT_TRUE(lobbytest::pumpUntil({host.get(), client.get()}, [&] {
      return clientScreens.matchDataReceived > received;
    })) << "the clocks went out";
    EXPECT_EQ(clientScreens.receivedSeats[0].timeLeft, left);
    frame();
    EXPECT_LT(game->players[0].timeLeft, left) << "and runs on";
    manager->changeStage(Stage::NetworkgameMenu);
    host.reset();
    client.reset();
  }
}

// A client that leaves is told as a leave on the host's board: its seat's panel and a
// line of the game in the chat. The host's own close tells the game screen of every
// client as it goes; none of that stays in the chat for the next match.
TEST_F(LanFlowTest, ALeaveIsToldOnTheBoardAndTheHostsCloseLeavesNoChatLine) {
  hostWithClient(-1.0f);
  ASSERT_TRUE(framesUntil(20000, [&] { return game->hostRequest().pendingRequestPlayer() == 1; }));
  client->stopClient();
  ASSERT_TRUE(lobbytest::pumpUntil({host.get()}, [&] { return !host->slots[1].occupied; }));
  EXPECT_TRUE(game->players[1].leftGame);
  EXPECT_FALSE(game->players[1].active);
  ASSERT_EQ(game->chatPanel().log().size(), 1u);
  EXPECT_NE(game->chatPanel().log().front().text.find("Bob"), std::string::npos);
  manager->changeStage(Stage::NetworkgameMenu);
  host.reset();
  client.reset();

  hostWithClient(-1.0f);
  ASSERT_TRUE(framesUntil(20000, [&] { return game->hostRequest().pendingRequestPlayer() == 1; }));
  EXPECT_FALSE(game->players[1].leftGame) << "a new match starts with every seat in";
  manager->changeStage(Stage::NetworkgameMenu);  // the host closes the game
  EXPECT_TRUE(game->chatPanel().log().empty());
}

// The host goes away while the client reads the rules over its board: the lost
// connection box comes for the game screen, and its Ok leaves the network game.
TEST_F(LanFlowTest, AHostLostUnderTheRulesGivesTheLostConnectionBox) {
  connect(&clientScreens, &hostScreens, false);  // fake screens on the host here
  client->state = NetworkGameState::ClientInMatch;
  game->setPlayerSlot(0, "Host", true, false, 0, 0);
  game->setPlayerSlot(1, "Bob", true, true, 0, 1);
  MatchSetup setup = game->matchSetup();
  setup.mode = GameMode::LanClientClassic;
  setup.playerCount = 2;
  applyMatchSetup(*game, setup);
  manager->changeStage(Stage::Game);
  gamescreen::openRules(false, false, false);
  ASSERT_EQ(manager->currentId, Stage::Rules);

  host.reset();  // gone without a word
  ASSERT_TRUE(
      lobbytest::pumpUntil({client.get()}, [&] { return manager->currentId == Stage::MessageBoxSmall; }));
  EXPECT_EQ(box->tag, MessageBoxTag::ConnectionLost);
  EXPECT_EQ(box->requester, game);
  EXPECT_EQ(client->state, NetworkGameState::Idle);
  // The player's Ok: the box closes, then its requester hears the answer.
  manager->closeOverlay(false);
  box->requester->notify(box->tag, MessageBoxButton::OkCentred, nullptr);
  EXPECT_FALSE(manager->overlayOpen);
  EXPECT_EQ(manager->currentId, Stage::NetworkgameMenu);
}

// The host goes away while the client still holds a record to apply that is no end of
// the match: the record is applied and the loss told at once, not held back for an end
// the client does not have.
TEST_F(LanFlowTest, AHostLostWithARecordThatIsNoEndIsToldAtOnce) {
  connect(&clientScreens, &hostScreens, false);  // the program's screens on the client here
  client->state = NetworkGameState::ClientInMatch;
  game->setPlayerSlot(0, "Host", true, false, 0, 0);
  game->setPlayerSlot(1, "Bob", true, true, 0, 1);
  hostScreens.prepareClientMatch(false, 2, -1);
  manager->changeStage(Stage::Game);
  hostScreens.setupClientMatch(0.25f);
  ASSERT_NE(game->match, nullptr);
  // A record of the host's running match: both seats take part.
  for (xq::druvan::Player* seat : game->match->players)
    if (seat != nullptr) seat->joined = true;
  LanSeatData seats[kLanSeats] = {};
  std::uint8_t record[kLanStateRecordBytes];
  game->match->writeState(record);
  hostScreens.receiveMatchData(seats, record);
  ASSERT_TRUE(game->clientRequest().receivedStatePending());

  host.reset();  // gone without a word, the board still in its opening
  ASSERT_TRUE(
      lobbytest::pumpUntil({client.get()}, [&] { return manager->currentId == Stage::MessageBoxSmall; }));
  EXPECT_EQ(box->tag, MessageBoxTag::ConnectionLost);
  EXPECT_FALSE(game->clientRequest().receivedStatePending());
  EXPECT_FALSE(game->match->isGameOver());
}

// A client's own "Leave this game?" while its seat is asked stops only its view of the
// clocks: under the box the seat's clock stands, and once the box is put away it shows
// the host's count again, which went on meanwhile: the time left when asked less every
// frame since the request came, the box's included, or the host's own figures of a
// match-data message that came under the box less the frames after it. The decision
// time the answer will carry counts the box too, and a box that outlasts the time left
// ends with the seat's time-out sent to the host.
TEST_F(LanFlowTest, AClientsOwnBoxStopsOnlyItsViewOfTheHostsCount) {
  const struct {
    const char* what;
    int boxFrames;
    int figuresAt;  // the frame under the box in which the host's figures come, -1 none
  } cases[] = {{"20 s under the box", 1200, -1},
               {"the host's figures under the box", 1200, 300},
               {"a box past the time left", 2400, -1}};
  constexpr float kLimit = 30.0f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    connect(&clientScreens, &hostScreens, false);  // the program's screens on the client
    client->state = NetworkGameState::ClientInMatch;
    game->setPlayerSlot(0, "Bob", true, true, 0, 0);
    game->setPlayerSlot(1, "Host", true, false, 0, 1);
    hostScreens.prepareClientMatch(false, 2, static_cast<int>(kLimit));
    manager->changeStage(Stage::Game);
    hostScreens.setupClientMatch(0.25f);
    ASSERT_NE(game->match, nullptr);
    // Both seats take part, as the host's records would say.
    for (xq::druvan::Player* seat : game->match->players)
      if (seat != nullptr) seat->joined = true;
    ASSERT_TRUE(framesUntil(
        3000, [&] { return !game->introRunning && game->boardView->refreshPhase == RefreshPhaseIdle; }));
    ASSERT_EQ(game->currentPlayer, 0);
    hostScreens.setRemoteRequest(xq::druvan::PhasePlayCard);
    ASSERT_TRUE(game->clientRequest().isOut());
    for (int f = 0; f < 60; ++f) frame();
    InputSnapshot esc;
    esc.key = HGEK_ESCAPE;
    game->update(kDt, esc);
    ASSERT_EQ(manager->current, box) << "the question is asked";
    const float asked = game->clientRequest().requestClock();
    ASSERT_GT(asked, 1.0f - 1e-3f);
    const float shown = game->players[0].timeLeft;
    EXPECT_NEAR(shown, kLimit - asked, 1e-3f) << "the view and the decision clock agree";

    float figures = -1.0f;
    for (int f = 0; f < c.boxFrames; ++f) {
      if (f == c.figuresAt) {
        // The host's count as it writes it: a little further on than this machine's.
        figures = kLimit - asked - static_cast<float>(f) * kDt - 0.5f;
        LanSeatData seats[kLanSeats] = {};
        seats[0].timeLeft = figures;
        seats[1].timeLeft = kLimit;
        for (LanSeatData& seat : seats) seat.active = true;
        std::uint8_t record[kLanStateRecordBytes];
        game->match->writeState(record);
        hostScreens.receiveMatchData(seats, record);
      }
      manager->passTimeUnderOverlay(kDt);
      frame();
      if (figures < 0.0f) {
        ASSERT_EQ(game->players[0].timeLeft, shown) << "the view stands under the box";
      }
    }
    manager->closeOverlay(false);  // the player's No

    const float underBox = static_cast<float>(c.boxFrames) * kDt;
    EXPECT_NEAR(game->clientRequest().requestClock(), asked + underBox, 1e-3f) << "the decision clock ran on";
    float expected = figures >= 0.0f ? figures - static_cast<float>(c.boxFrames - c.figuresAt) * kDt
                                     : kLimit - asked - underBox;
    if (expected <= 0.0f) {
      EXPECT_EQ(game->players[0].timeLeft, 0.0f);
      EXPECT_FALSE(game->clientRequest().isOut()) << "the time-out replaces the answer";
      EXPECT_TRUE(lobbytest::pumpUntil({host.get(), client.get()}, [&] {
        return std::count(clientScreens.decisions.begin(), clientScreens.decisions.end(),
                          MPClientTimeLimitOverEvent::TypeId) == 1;
      })) << "the host hears the seat's time is up";
    } else {
      EXPECT_NEAR(game->players[0].timeLeft, expected, 2e-3f) << "the host's count";
      EXPECT_TRUE(game->clientRequest().isOut());
      // The clock runs on from there (a frame that applies the host's record counts
      // nothing).
      frame();
      frame();
      EXPECT_LT(game->players[0].timeLeft, expected - kDt / 2.0f);
      EXPECT_GT(game->players[0].timeLeft, expected - 2.0f * kDt - 2e-3f);
    }
    clientScreens.decisions.clear();
    manager->changeStage(Stage::NetworkgameMenu);
    host.reset();
    client.reset();
  }
}

// A client that keeps its connection but neither answers nor reports its time-out: with a
// time limit its seat leaves once the budget and the grace have passed; without one the
// host keeps waiting.
TEST_F(LanFlowTest, ASilentClientsSeatLeavesAfterItsBudgetAndTheGrace) {
  for (float limit : {30.0f, -1.0f}) {
    SCOPED_TRACE(limit);
    hostWithClient(limit);
    ASSERT_TRUE(framesUntil(20000, [&] { return game->hostRequest().pendingRequestPlayer() == 1; }));
    const float budget = game->hostRequest().savedTimeLeft();
    int frames = 0;
    while (game->hostRequest().pendingRequestPlayer() == 1 && frames < 60 * 60) {
      frame();
      ++frames;
    }
    if (limit > 0.0f) {
      EXPECT_EQ(budget, limit);
      EXPECT_NEAR(frames * kDt, budget + HostRemoteRequest::SilentSeatGraceSeconds, 0.05);
      EXPECT_FALSE(game->match->players[1]->joined);
      EXPECT_EQ(game->players[1].timeLeft, 0.0f);
      // Charged the time it had, not the grace; the log says both as what they are.
      EXPECT_FLOAT_EQ(game->players[1].timeUsed, budget);
      std::string line;
      for (const std::string& l : logLines())
        if (l.find("gave no answer within its time") != std::string::npos) line = l;
      EXPECT_NE(line.find("(30.0 s of thinking time used; asked 35.0 s before, 5.0 s of them waited past its "
                          "time)"),
                std::string::npos)
          << line;
      EXPECT_TRUE(host->slots[1].occupied);  // the client stays; only its seat is out
      EXPECT_TRUE(framesUntil(20000, [&] { return game->endState() != 0; }));
    } else {
      EXPECT_EQ(game->hostRequest().pendingRequestPlayer(), 1);  // an hour later, still waiting
      EXPECT_TRUE(game->match->players[1]->joined);
    }
    if (manager->overlayOpen) manager->closeOverlay(true);
    manager->changeStage(Stage::NetworkgameMenu);
    host.reset();
    client.reset();
  }
}

// A LAN host match whose seat 1 is remote and asked to play a card, and that seat's
// answers to it.
class RemoteAnswerTest : public GameScreenTest {
 protected:
  // Starts the match with the time limit (30 s unless given); false when its intro does
  // not end.
  bool startWithRemoteSeat(float timeLimit = 30.0f) {
    startMatch(GameMode::LanHostClassic, {{false, 0}, {true, 0}}, timeLimit);
    screen->setSeatLocal(1, false);
    return finishIntro();
  }
  // Runs frames until seat 1 is asked to play a card (at most 20000 frames).
  void waitForCardRequest() {
    for (int f = 0; f < 20000 && !(screen->hostRequest().pendingRequestPlayer() == 1 &&
                                   screen->hostRequest().pendingRequestType() == 1);
         ++f)
      screen->update(kDt);
  }
  // The request has been out for a second.
  void waitASecond() {
    for (int f = 0; f < 60; ++f) screen->update(kDt);
  }
  // Fills in seat 1's own answer: it discards the card at handIndex.
  static void fillDiscardAnswer(MPClientPlayCardEvent& answer, int handIndex, float decisionTime) {
    answer.playerIndex = 1;
    answer.senderIndex = 1;
    answer.handIndex = handIndex;
    answer.discard = true;
    answer.decisionTime = decisionTime;
  }
};

// The time an answer reports is charged between 0 and the request's age; the answer is
// applied whatever the time.
TEST_F(RemoteAnswerTest, AnAnswersTimeIsChargedWithinZeroAndTheRequestsAge) {
  const struct {
    float reported;
    float charged;  // -1: the request's age
  } cases[] = {{-1000.0f, 0.0f},  {std::nanf(""), 0.0f}, {INFINITY, 0.0f},
               {-INFINITY, 0.0f}, {0.25f, 0.25f},        {1000.0f, -1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reported);
    ASSERT_TRUE(startWithRemoteSeat());
    waitForCardRequest();
    ASSERT_EQ(screen->hostRequest().pendingRequestPlayer(), 1);
    ASSERT_EQ(screen->hostRequest().pendingRequestType(), 1);
    waitASecond();
    const float age = screen->pendingRequestAge();
    const float saved = screen->hostRequest().savedTimeLeft();
    const float used = screen->players[1].timeUsed;
    const int hand = screen->match->players[1]->hand.count;
    MPClientPlayCardEvent answer;
    fillDiscardAnswer(answer, 0, c.reported);
    screen->onClientDecision(answer);
    EXPECT_NE(screen->hostRequest().pendingRequestPlayer(), 1);  // taken
    EXPECT_EQ(screen->match->players[1]->hand.count, hand - 1);
    const float charged = c.charged < 0.0f ? age : c.charged;
    EXPECT_FLOAT_EQ(screen->players[1].timeUsed, used + charged);
    EXPECT_FLOAT_EQ(screen->players[1].timeLeft, saved - charged);
  }
}

// A frame that took far longer than a frame (the machine stalled) ages the request out to
// a client's seat, and its shown budget, by no more than the most one frame counts.
TEST_F(RemoteAnswerTest, AStalledFrameAgesTheRequestByOneFrameAtMost) {
  ASSERT_TRUE(startWithRemoteSeat(120.0f));
  waitForCardRequest();
  ASSERT_EQ(screen->hostRequest().pendingRequestPlayer(), 1);
  const float age = screen->pendingRequestAge();
  const float left = screen->players[1].timeLeft;
  screen->update(90.0f);
  EXPECT_FLOAT_EQ(screen->pendingRequestAge(), age + GameStageGame::MostThinkingTimePerFrame);
  EXPECT_FLOAT_EQ(screen->players[1].timeLeft, left - GameStageGame::MostThinkingTimePerFrame);
}

// An answer of the asked seat and kind that cannot be taken: the seat pays the time the
// host measured (not the time the answer claims) and is asked again, the request's age
// counting on; the legal answer that follows is taken and charged only the time not
// charged yet. A seat whose budget the refused answer empties leaves the match instead,
// charged only what it had left.
TEST_F(RemoteAnswerTest, AnAnswerThatCannotBeTakenIsAskedAgain) {
  const struct {
    const char* what;
    float budget;  // the seat's time left when asked
    bool out;
  } cases[] = {
      {"with time to spare", 30.0f, false}, {"without a limit", -1.0f, false}, {"at its last", 0.4f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(startWithRemoteSeat());
    waitForCardRequest();
    ASSERT_EQ(screen->hostRequest().pendingRequestPlayer(), 1);
    screen->saveRequestTimeLeft(c.budget);
    waitASecond();
    const float age = screen->pendingRequestAge();
    const float used = screen->players[1].timeUsed;
    const int hand = screen->match->players[1]->hand.count;
    MPClientPlayCardEvent answer;
    fillDiscardAnswer(answer, hand, 0.5f);  // one past the hand
    screen->onClientDecision(answer);
    EXPECT_EQ(screen->match->players[1]->hand.count, hand) << "nothing is applied";
    EXPECT_FLOAT_EQ(screen->players[1].timeUsed, used + (c.out ? c.budget : age));
    if (c.out) {
      EXPECT_FALSE(screen->match->players[1]->joined);
      EXPECT_EQ(screen->hostRequest().pendingRequestPlayer(), -1);
      EXPECT_NE(screen->match->currentPlayer, screen->match->players[1]);
      continue;
    }
    EXPECT_EQ(screen->hostRequest().pendingRequestPlayer(), 1);
    EXPECT_EQ(screen->hostRequest().pendingRequestType(), 1);
    EXPECT_EQ(screen->pendingRequestAge(), age) << "the age counts on from the first ask";
    EXPECT_FLOAT_EQ(screen->hostRequest().savedTimeLeft(), c.budget > 0.0f ? c.budget - age : c.budget);
    for (int f = 0; f < 30; ++f) screen->update(kDt);
    answer.handIndex = 0;
    answer.decisionTime = 1000.0f;  // more than the half second since the refused answer
    screen->onClientDecision(answer);
    EXPECT_EQ(screen->match->players[1]->hand.count, hand - 1) << "the legal answer is taken";
    EXPECT_NEAR(screen->players[1].timeUsed, used + age + 0.5f, 1e-4f);
  }
}

// A seat that answers what cannot be taken every half second, each time claiming to have
// taken no time at all: the host charges it the time it measured itself, from the first
// ask on, so the seat leaves once its 30 s are spent.
TEST_F(RemoteAnswerTest, RefusedAnswersAreChargedTheTimeTheHostMeasured) {
  ASSERT_TRUE(startWithRemoteSeat());
  waitForCardRequest();
  ASSERT_EQ(screen->hostRequest().pendingRequestPlayer(), 1);
  xq::druvan::Player* seat = screen->match->players[1];
  int frames = 0;
  while (seat->joined && frames < 65 * 60) {
    screen->update(kDt);
    if (++frames % 30 != 0) continue;
    MPClientPlayCardEvent answer;
    fillDiscardAnswer(answer, seat->hand.count, 0.0f);  // one past the hand
    screen->onClientDecision(answer);
  }
  EXPECT_FALSE(seat->joined) << "still in after " << frames * kDt << " s, time used "
                             << screen->players[1].timeUsed;
  EXPECT_GE(frames * kDt, 30.0f - 0.01f);
  EXPECT_LE(frames * kDt, 31.0f);
  // However much time the last refused answer found uncharged, no more than the 30 s.
  EXPECT_NEAR(screen->players[1].timeUsed, 30.0f, 1e-3f);
  EXPECT_EQ(screen->players[1].timeLeft, 0.0f);
  EXPECT_NE(screen->match->currentPlayer, seat);
  // The log says who, why and after how long (about 30 s since the first ask).
  std::string line;
  for (const std::string& l : logLines())
    if (l.find("answers that could not be taken, ran out of its time and leaves the match") !=
        std::string::npos)
      line = l;
  ASSERT_EQ(line.rfind("P1 ", 0), 0u) << line;
  const std::size_t open = line.rfind('(');
  ASSERT_NE(open, std::string::npos) << line;
  EXPECT_NEAR(std::stod(line.substr(open + 1)), 30.0, 1.0) << line;
}

// Without a time limit the third refused answer to one request puts the seat out as if
// its time had run out, however fast the answers come: the log says why, and the match
// plays on to its end.
TEST_F(RemoteAnswerTest, WithoutATimeLimitTheThirdRefusedAnswerPutsTheSeatOut) {
  ASSERT_TRUE(startWithRemoteSeat(-1.0f));
  waitForCardRequest();
  ASSERT_EQ(screen->hostRequest().pendingRequestPlayer(), 1);
  xq::druvan::Player* seat = screen->match->players[1];
  const int hand = seat->hand.count;
  for (int refused = 1; refused <= 3; ++refused) {
    ASSERT_TRUE(seat->joined) << "out before refused answer " << refused;
    MPClientPlayCardEvent answer;
    fillDiscardAnswer(answer, hand, 0.0f);
    screen->onClientDecision(answer);
    screen->update(kDt);
  }
  EXPECT_FALSE(seat->joined);
  EXPECT_EQ(seat->hand.count, hand) << "nothing is applied";
  EXPECT_EQ(screen->hostRequest().pendingRequestPlayer(), -1);
  EXPECT_NE(screen->match->currentPlayer, seat);
  bool logged = false;
  for (const std::string& line : logLines())
    logged = logged || line.find("P1 gave 3 answers that could not be taken") != std::string::npos;
  EXPECT_TRUE(logged);
  for (int f = 0; f < 20000 && screen->endState() == 0; ++f) screen->update(kDt);
  EXPECT_NE(screen->endState(), 0) << "the match stood still";
}

}  // namespace

namespace {

// A client leaves while the host's Normal seat thinks on its own thread over the match:
// the seat leaves only once that thread is done, and the match plays on to its end.
TEST_F(GameScreenTest, ADepartureWaitsForTheComputerThinkingOverTheMatch) {
  // Nobody answers for the remote seat here, so the computer must have the first turn:
  // the seed, taken from the clock, decides who begins; a match that asks the remote
  // seat first is set up anew.
  bool left = false;
  xq::druvan::Player* thinker = nullptr;
  for (int attempt = 0; attempt < 20 && !left; ++attempt) {
    startMatch(GameMode::LanHostClassic, {{false, 1}, {true, 0}});
    screen->setSeatLocal(1, false);
    // As in a window: the frames go on while the computer thinks (its first card, too,
    // which the end of the dealing asks for), so the departure can come in the middle of
    // a decision.
    ASSERT_FALSE(screen->match->awaitThinking);
    ASSERT_TRUE(finishIntro());
    thinker = screen->match->players[0];
    for (int f = 0; f < 20000 && !left && screen->hostRequest().pendingRequestPlayer() != 1; ++f) {
      screen->update(kDt);
      if (!thinker->decisionBusy.load()) continue;
      screen->onPlayerDisconnected(1);
      left = true;
      EXPECT_FALSE(thinker->decisionBusy.load());
    }
  }
  ASSERT_TRUE(left) << "the computer never thought on its thread";
  EXPECT_FALSE(screen->match->players[1]->joined);
  // The computer thinks in real time, so the frames wait for it as the program's do.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (screen->endState() == 0 && std::chrono::steady_clock::now() < deadline) {
    screen->update(kDt);
    if (thinker->decisionBusy.load()) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  EXPECT_NE(screen->endState(), 0);
}

// The host's request on its own: an answer takes it only for the seat and kind asked and
// from the seat's own connection, and taking it keeps the seat's saved time, which the
// answer is charged from.
TEST(HostRemoteRequestTest, AnAnswerTakesTheRequestOnlyWhenSeatKindAndSenderMatch) {
  struct Case {
    int seat, request, sender;
    bool taken;
  };
  const Case cases[] = {
      {2, 1, 2, true}, {1, 1, 1, false}, {2, 3, 2, false}, {2, 1, 0, false}, {-1, -1, -1, false},
  };
  for (const Case& c : cases) {
    HostRemoteRequest request;
    request.ask(2, 1);
    request.saveTimeLeft(12.5f);
    request.advance(0.75f);
    EXPECT_EQ(request.take(c.seat, c.request, c.sender), c.taken)
        << c.seat << "/" << c.request << "/" << c.sender;
    EXPECT_EQ(request.isOut(), !c.taken);
    EXPECT_EQ(request.pendingRequestPlayer(), c.taken ? -1 : 2);
    EXPECT_EQ(request.pendingRequestAge(), c.taken ? 0.0f : 0.75f);
    EXPECT_EQ(request.savedTimeLeft(), 12.5f);
  }
  HostRemoteRequest request;
  request.advance(3.0f);  // no request out: no age
  request.ask(1, 2);
  EXPECT_EQ(request.pendingRequestAge(), 0.0f);
  request.clearOf(0);
  EXPECT_TRUE(request.isOut()) << "another seat's departure leaves the request out";
  request.clearOf(1);
  EXPECT_FALSE(request.isOut());
}

// A silent seat is given its saved budget (none when it is spent) and the grace.
TEST(HostRemoteRequestTest, ASilentSeatIsPastItsGraceAfterItsBudget) {
  struct Case {
    float saved, age;
    bool past;
  };
  const float grace = HostRemoteRequest::SilentSeatGraceSeconds;
  const Case cases[] = {
      {10.0f, 10.0f + grace, true},
      {10.0f, 9.5f + grace, false},
      {0.0f, grace, true},
      {-4.0f, grace - 0.5f, false},
  };
  for (const Case& c : cases) {
    HostRemoteRequest request;
    request.ask(1, 1);
    request.saveTimeLeft(c.saved);
    request.advance(c.age);
    EXPECT_EQ(request.isSilentPastGrace(), c.past) << c.saved << " " << c.age;
  }
}

// Refused answers to one request: each is charged only the time no answer was charged
// yet, the request goes out again no sooner than the pause after its last ask, and its
// age, the silence it is timed against and the refusals count on from the first ask
// until a new request.
TEST(HostRemoteRequestTest, RefusedAnswersAreChargedOnceAndAskedAgainAfterThePause) {
  const float pause = HostRemoteRequest::AskAgainPauseSeconds;
  const float grace = HostRemoteRequest::SilentSeatGraceSeconds;
  HostRemoteRequest request;
  request.ask(1, 1);
  request.saveTimeLeft(10.0f);
  request.advance(1.0f);
  EXPECT_FALSE(request.askAgainDue()) << "nothing refused";
  EXPECT_FLOAT_EQ(request.refuse(), 1.0f);
  EXPECT_TRUE(request.askAgainDue()) << "the first ask was a second ago";
  request.askedAgain();
  EXPECT_FALSE(request.askAgainDue());
  request.saveTimeLeft(9.0f);  // as the screen does after charging the second
  request.advance(0.1f);
  EXPECT_FLOAT_EQ(request.refuse(), 0.1f);
  EXPECT_FALSE(request.askAgainDue()) << "asked a tenth of a second ago";
  request.advance(pause - 0.1f);
  EXPECT_TRUE(request.askAgainDue());
  request.askedAgain();
  EXPECT_EQ(request.refusedAnswers(), 2);
  EXPECT_FLOAT_EQ(request.pendingRequestAge(), 1.0f + pause);
  // An answer may claim no more than the time not charged yet.
  EXPECT_FLOAT_EQ(request.clampedDecisionTime(1000.0f), pause - 0.1f);
  // Silent for its budget left and the grace since the last refused answer, that is
  // for its budget when first asked and the grace since the first ask.
  request.saveTimeLeft(8.9f);
  request.advance(8.9f + grace - (pause - 0.1f) - 0.1f);
  EXPECT_FALSE(request.isSilentPastGrace());
  request.advance(0.2f);
  EXPECT_TRUE(request.isSilentPastGrace());
  EXPECT_NEAR(request.pendingRequestAge(), 10.0f + grace + 0.1f, 1e-4f);
  // A taken answer that the match refuses after all is put back as it was.
  ASSERT_TRUE(request.take(1, 1, 1));
  request.putBack(1, 1);
  EXPECT_TRUE(request.isOut());
  EXPECT_EQ(request.refusedAnswers(), 2);
  EXPECT_NEAR(request.refuse(), 8.9f + grace + 0.1f, 1e-4f);
  request.ask(1, 6);
  EXPECT_EQ(request.refusedAnswers(), 0);
  EXPECT_EQ(request.pendingRequestAge(), 0.0f);
  EXPECT_FALSE(request.askAgainDue());
}

// The client's side: the set-up record waits for nothing, a match-data record waits to be
// applied, and a new match keeps the last record (the client's match is set up from it
// after the reset) while its request and clock start afresh.
TEST(ClientRequestTest, RecordsWaitOnlyFromMatchDataAndSurviveANewMatch) {
  ClientRequest client;
  std::uint8_t record[xq::druvan::MatchStateRecordSize] = {};
  record[0] = 7;
  client.storeReceivedState(record);
  EXPECT_FALSE(client.receivedStatePending());
  record[xq::druvan::MatchStateRecordSize - 1] = 9;
  client.receiveState(record);
  EXPECT_TRUE(client.receivedStatePending());
  client.setRemoteRequest(1);
  client.advanceClock(2.0f);
  EXPECT_EQ(client.requestClock(), 2.0f);
  client.setRemoteRequest(6);
  EXPECT_EQ(client.requestClock(), 0.0f) << "each request restarts the clock";
  client.reset();
  EXPECT_FALSE(client.isOut());
  EXPECT_FALSE(client.receivedStatePending());
  EXPECT_EQ(client.receivedState()[0], 7);
  EXPECT_EQ(client.receivedState()[xq::druvan::MatchStateRecordSize - 1], 9);
}

}  // namespace
