// The way into a match: the set-up record the screens hand to the game screen, the
// host's lobby start and a LAN client's start through the program's screens port.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameStageManager.h"
#include "app/LanScreensImpl.h"
#include "app/screens/game/MatchSetup.h"
#include "app/screens/lan/GameStageNetworkLobby.h"
#include "net/game/NetworkGame.h"
#include "presentation/resources/Resources.h"
#include "tests/app/game/GameScreenFixture.h"

namespace {

using gametest::GameScreenTest;

// The game screen registered as the stage manager's, with one network game.
class MatchSetupTest : public GameScreenTest {
 protected:
  // The base set-up runs first because the manager is handed the screen it creates. Both globals
  // are set here since a lobby start takes no arguments: startGame() has to find the network game
  // and the screen through them.
  void SetUp() override {
    GameScreenTest::SetUp();
    manager = std::make_unique<GameStageManager>(GameStageManager::Empty{});
    manager->gameStage = screen.get();
    theStageManager = manager.get();
    network = std::make_unique<NetworkGame>();
    theNetworkGame = network.get();
  }
  // Undoes SetUp in reverse. Each global is cleared before the object behind it is destroyed, so
  // it never points at a dead one, and the base goes last because the manager still refers to its
  // screen.
  void TearDown() override {
    theNetworkGame = nullptr;
    network.reset();
    theStageManager = nullptr;
    manager.reset();
    GameScreenTest::TearDown();
  }
  // Leaving out aiLevel writes 0, so a level from an earlier use of the slot does not linger.
  void setSlot(int i, NetworkPlayerType type, const char* name, int aiLevel = 0) {
    network->slots[i].type = type;
    network->slots[i].name = name;
    network->slots[i].aiLevel = aiLevel;
  }
  // A missing text becomes an empty string, as building a std::string from null is undefined.
  // Returning std::string also makes EXPECT_EQ compare characters rather than addresses.
  std::string computerName() const {
    const char* text = getText("PlayerNameComputer");
    return text != nullptr ? text : "";
  }
  std::unique_ptr<GameStageManager> manager;
  std::unique_ptr<NetworkGame> network;
};

TEST_F(MatchSetupTest, SeatsAreFilledInOrderAndASetUpWithoutSeatsKeepsThem) {
  MatchSetup setup;
  // After the name come the human and local flags, then aiDifficulty and colorIndex: 0, 2 gives
  // Ana colour 2, and 3, 0 gives the next seat difficulty 3.
  setup.addSeat("Ana", true, true, 0, 2);
  setup.addSeat(nullptr, false, false, 3, 0);
  setup.addSeat("C", true, true, 0, 1);
  setup.addSeat("D", true, true, 0, 3);
  // A fifth seat is ignored without disturbing the others: seatCount stays 4 and seat 3 is still
  // D.
  setup.addSeat("dropped", true, true, 0, 3);
  EXPECT_EQ(setup.seatCount, 4);
  setup.mode = GameMode::Solitaire;
  setup.playerCount = 3;
  setup.timeLimit = 45.0f;
  setup.soloLevel = 2;
  applyMatchSetup(*screen, setup);
  EXPECT_STREQ(screen->players[0].name, "Ana");
  EXPECT_EQ(screen->players[0].colorIndex, 2);
  EXPECT_STREQ(screen->players[1].name, "Spieler 1") << "no name gives the default seat name";
  EXPECT_FALSE(screen->players[1].isHuman);
  EXPECT_FALSE(screen->players[1].isLocal);
  EXPECT_EQ(screen->players[1].aiDifficulty, 3);
  EXPECT_STREQ(screen->players[3].name, "D");
  EXPECT_EQ(screen->mode, GameMode::Solitaire);
  EXPECT_EQ(screen->playerCount, 3) << "the seat count is the set-up's, not the seats filled";
  EXPECT_FLOAT_EQ(screen->timeLimit, 45.0f);
  EXPECT_EQ(screen->soloLevel, 2);

  // No addSeat call, so Ana stays seated from the first set-up. The plain fields are still all
  // applied: the untouched defaults replace 45 seconds with -1 and solo level 2 with 0.
  MatchSetup fieldsOnly;
  fieldsOnly.mode = GameMode::CampaignField;
  fieldsOnly.playerCount = 1;
  fieldsOnly.campaignWay = 2;
  fieldsOnly.campaignField = 3;
  applyMatchSetup(*screen, fieldsOnly);
  EXPECT_STREQ(screen->players[0].name, "Ana");
  EXPECT_EQ(screen->campaignWay, 2);
  EXPECT_EQ(screen->campaignField, 3);
  EXPECT_FLOAT_EQ(screen->timeLimit, -1.0f);
  EXPECT_EQ(screen->soloLevel, 0);
}

// The host's start: open slots seat in slot order, only the host's seat is local's
// human, computers play here; the seat count is the lobby's capacity.
TEST_F(MatchSetupTest, TheLobbyStartSeatsTheSlotsAndStartsTheHostedMatch) {
  const struct {
    bool variant;
    int timeLimitIndex;
    GameMode mode;
    float timeLimit;
  } cases[] = {{false, 1, GameMode::LanHostClassic, 45.0f}, {true, -1, GameMode::LanHostMoorvale, -1.0f}};
  // Both passes share one screen and one network game, so the state is put back to ServerLobby and
  // the second pass must overwrite what the first left.
  for (const auto& c : cases) {
    network->state = NetworkGameState::ServerLobby;
    network->variant = c.variant;
    network->timeLimitIndex = c.timeLimitIndex;
    setSlot(0, NetworkPlayerType::Human, "Host");
    // The empty slot is skipped and later ones move up: slot 2 becomes seat 1 and slot 3 seat 2,
    // while colorIndex keeps the slot number, 2 and 3.
    setSlot(1, NetworkPlayerType::None, "");
    setSlot(2, NetworkPlayerType::Computer, "", 2);
    setSlot(3, NetworkPlayerType::Human, "Guest");
    GameStageNetworkLobby lobby;
    lobby.startGame();
    EXPECT_EQ(network->state, NetworkGameState::ServerInMatch);
    EXPECT_EQ(screen->mode, c.mode);
    EXPECT_EQ(screen->playerCount, network->maxPlayers);
    EXPECT_FLOAT_EQ(screen->timeLimit, c.timeLimit);
    EXPECT_STREQ(screen->players[0].name, "Host");
    EXPECT_TRUE(screen->players[0].isLocal);
    // The slot's own name is empty; a computer seat takes the localized text instead.
    EXPECT_EQ(screen->players[1].name, computerName());
    EXPECT_FALSE(screen->players[1].isHuman);
    EXPECT_TRUE(screen->players[1].isLocal);
    EXPECT_EQ(screen->players[1].aiDifficulty, 2);
    EXPECT_EQ(screen->players[1].colorIndex, 2);
    EXPECT_STREQ(screen->players[2].name, "Guest");
    EXPECT_FALSE(screen->players[2].isLocal);
    EXPECT_EQ(screen->players[2].colorIndex, 3);
  }
}

// A client's start: its own seat is local, the others (computers too) are not, and
// the match fields follow the host's message and the roster's time limit.
TEST_F(MatchSetupTest, AClientStartSeatsTheRosterAndTakesTheHostsMatch) {
  LanScreensImpl screens;
  network->setScreens(&screens);
  network->state = NetworkGameState::ClientInLobby;
  network->maxPlayers = 3;
  network->localPlayerIndex = 2;
  // Index 4 stands for the 180 seconds expected below.
  network->timeLimitIndex = 4;
  setSlot(0, NetworkPlayerType::Human, "Host");
  setSlot(1, NetworkPlayerType::Computer, "", 1);
  setSlot(2, NetworkPlayerType::Human, "Me");
  // Leaves solo level 3 on the screen, so the later check for 0 shows that the client start resets
  // it.
  MatchSetup earlier = screen->matchSetup();
  earlier.soloLevel = 3;
  applyMatchSetup(*screen, earlier);
  network->startClientMatch(true, 3);
  EXPECT_EQ(network->state, NetworkGameState::ClientInMatch);
  EXPECT_EQ(screen->mode, GameMode::LanClientMoorvale);
  EXPECT_EQ(screen->playerCount, 3);
  EXPECT_FLOAT_EQ(screen->timeLimit, 180.0f);
  EXPECT_EQ(screen->soloLevel, 0);
  EXPECT_STREQ(screen->players[0].name, "Host");
  EXPECT_FALSE(screen->players[0].isLocal);
  EXPECT_EQ(screen->players[1].name, computerName());
  EXPECT_FALSE(screen->players[1].isLocal);
  EXPECT_EQ(screen->players[1].aiDifficulty, 1);
  EXPECT_STREQ(screen->players[2].name, "Me");
  EXPECT_TRUE(screen->players[2].isLocal);
  // The screens object is local and dies with this body, while the network game lives until
  // TearDown, so the pointer is taken back first.
  network->setScreens(nullptr);
}

}  // namespace
