// A host and its clients as network games in this process, over loopback:
// the LAN search, joining with and without an access code, refusals, the
// closing reason, chat and readiness.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "net/events/LobbyEvents.h"
#include "net/game/QzLANMatchMakingSystem.h"
#include "tests/net/lobby/LobbyTestSupport.h"

using lobbytest::openSeats;
using lobbytest::pumpFor;
using lobbytest::pumpUntil;
using lobbytest::RecordingScreens;

namespace {

// One side of the LAN game: its network game and its screens.
struct Side {
  explicit Side(const NetworkSettings& settings) : game(settings) {
    game.setScreens(&screens);
    game.setDispatchObserver(&handled);
    screens.clientGame = &game;
  }
  // The screens outlive the game, which reports departures while it stops.
  RecordingScreens screens;
  lobbytest::HandledCounter handled;
  NetworkGame game;
};

class LobbyLoopbackTest : public ::testing::Test {
 protected:
  LobbyLoopbackTest() : settings(lobbytest::loopbackSettings()), host(settings) {}

  void hostMatch(int seats, const std::string& password = "") {
    host.game.setPassword(password);
    ASSERT_TRUE(host.game.hostGame("Host"));
    openSeats(host.game, seats);
  }

  Side& addClient(const std::string& name, const std::string& password = "") {
    clients.push_back(std::make_unique<Side>(settings));
    Side& side = *clients.back();
    side.game.setPlayerName(name);
    side.game.setPassword(password);
    side.game.joinGame("127.0.0.1");
    return side;
  }

  // A client whose hello has seated it: seats go to hellos in the order they come.
  Side& seatClient(const std::string& name) {
    Side& side = addClient(name);
    EXPECT_TRUE(run([&] { return side.game.hasOwnSeat(); }));
    return side;
  }

  // Runs the host and every client until done holds.
  bool run(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      host.game.poll();
      host.game.flush();
      for (auto& client : clients) {
        client->game.poll();
        client->game.flush();
      }
      if (done()) {
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  void runFor(std::chrono::milliseconds span) {
    auto until = std::chrono::steady_clock::now() + span;
    run([until] { return std::chrono::steady_clock::now() >= until; });
  }

  NetworkSettings settings;
  Side host;
  std::vector<std::unique_ptr<Side>> clients;
};

TEST(LobbySearch, TheSearchFindsTheHostOnce) {
  // Both bind every address, so the host hears the query that the searcher
  // broadcasts on the shared port.
  NetworkSettings open = lobbytest::loopbackSettings(true);
  Side host(open);
  Side searcher(open);
  host.game.setPassword("code");
  ASSERT_TRUE(host.game.hostGame("Host"));
  openSeats(host.game, 2);
  searcher.game.refreshLanGames(kLanQuery);
  ASSERT_TRUE(pumpUntil({&host.game, &searcher.game}, [&] { return !searcher.screens.listings.empty(); }));
  pumpFor({&host.game, &searcher.game}, std::chrono::milliseconds(100));
  ASSERT_EQ(searcher.screens.listings.size(), 1u);
  const LanMatchListing& listing = searcher.screens.listings[0];
  EXPECT_EQ(listing.serverName, "Druvan_Server");
  EXPECT_EQ(listing.playerCount, 1);
  EXPECT_EQ(listing.maxPlayers, 2);
  EXPECT_TRUE(listing.passwordProtected);
  EXPECT_EQ(listing.address, "127.0.0.1");

  // Once a client has taken the second seat and the code is gone, the reply
  // is the two-seat text.
  host.game.setPassword("");
  Side alice(open);
  alice.game.setPlayerName("Alice");
  alice.game.joinGame("127.0.0.1");
  ASSERT_TRUE(pumpUntil({&host.game, &alice.game}, [&] { return host.game.slots[1].name == "Alice"; }));
  std::string reply = lobbytest::searchReplyText(open.discoveryPort, [&] {
    host.game.poll();
    host.game.flush();
  });
  EXPECT_EQ(reply, lobbytest::twoSeatReply(open.tcpPort));
}

TEST_F(LobbyLoopbackTest, JoinsWithAndWithoutAnAccessCode) {
  struct Case {
    std::string hostCode;
    std::string typed;
    bool accepted;
  } cases[] = {
      {"", "", true},        {"", "anything", true},      {"s3cret", "s3cret", true},
      {"s3cret", "", false}, {"s3cret", "S3CRET", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hostCode + " / " + c.typed);
    clients.clear();
    host.screens.calls.clear();
    hostMatch(4, c.hostCode);
    Side& client = addClient("Alice", c.typed);
    if (c.accepted) {
      ASSERT_TRUE(
          run([&] { return host.screens.saw("joined 1 Alice") && client.game.slots[1].name == "Alice"; }));
      EXPECT_EQ(client.game.localPlayerIndex, 1);
      EXPECT_EQ(client.game.slots[0].name, "Host");
    } else {
      ASSERT_TRUE(run([&] { return client.screens.saw("box WrongPasswortMessage"); }));
      EXPECT_EQ(client.game.state, NetworkGameState::Idle);
      ASSERT_TRUE(run([&] { return !host.game.slots[1].occupied; }));
      EXPECT_FALSE(host.screens.saw("joined 1 Alice"));
    }
    host.game.stopServer();
  }
}

TEST_F(LobbyLoopbackTest, AFullOrRunningMatchRefusesWithItsReason) {
  hostMatch(2);
  Side& first = addClient("Alice");
  ASSERT_TRUE(run([&] { return host.screens.saw("joined 1 Alice"); }));

  Side& second = addClient("Bob");
  ASSERT_TRUE(run([&] { return second.screens.saw("box GameFullMessage"); }));
  EXPECT_EQ(second.handled.count(MPEventId::DisconnectionReason), 1);

  openSeats(host.game, 4);
  host.game.startMatch(2);
  Side& third = addClient("Carol");
  ASSERT_TRUE(
      run([&] { return third.screens.saw("box GameBusyMessage") && first.screens.saw("start 2 classic"); }));
  EXPECT_FALSE(host.game.slots[2].occupied);
}

TEST_F(LobbyLoopbackTest, StoppingTheHostTellsEveryClientWhy) {
  hostMatch(4);
  Side& alice = seatClient("Alice");
  Side& bob = seatClient("Bob");
  ASSERT_TRUE(run([&] { return host.screens.saw("joined 1 Alice") && host.screens.saw("joined 2 Bob"); }));
  host.screens.calls.clear();
  host.game.stopServer();
  for (Side* client : {&alice, &bob}) {
    ASSERT_TRUE(run([&] { return client->game.state == NetworkGameState::Idle; }));
    EXPECT_EQ(client->screens.count("box HostClosedGameMessage"), 1);
    EXPECT_EQ(client->handled.count(MPEventId::DisconnectionReason), 1);
  }
  // The host sent them away: each close is a leave.
  EXPECT_TRUE(host.screens.saw("left 1 Alice") && host.screens.saw("left 2 Bob"));
}

// A client that leaves says goodbye before it closes: the host and the other clients
// are told a leave. A connection that closes without it (the program killed or
// crashed) is a lost connection, for them all alike.
TEST_F(LobbyLoopbackTest, ALeaveSaysGoodbyeAndACloseWithoutItIsALostConnection) {
  hostMatch(4);
  Side& alice = seatClient("Alice");
  seatClient("Bob");
  Side& carol = seatClient("Carol");
  ASSERT_TRUE(run([&] { return host.screens.saw("joined 3 Carol") && carol.game.slots[2].name == "Bob"; }));
  alice.game.stopClient();
  ASSERT_TRUE(run([&] { return carol.screens.saw("departed 1 Alice left"); }));
  EXPECT_TRUE(host.screens.saw("left 1 Alice"));
  EXPECT_TRUE(host.screens.saw("departed 1 Alice left"));
  EXPECT_EQ(host.handled.count(MPEventId::Goodbye), 1);
  // Bob's game goes without a word, as a killed program's does.
  clients.erase(clients.begin() + 1);
  ASSERT_TRUE(run([&] { return carol.screens.saw("departed 2 Bob lost"); }));
  EXPECT_TRUE(host.screens.saw("lost 2 Bob"));
  EXPECT_TRUE(host.screens.saw("departed 2 Bob lost"));
  EXPECT_EQ(host.handled.count(MPEventId::Goodbye), 1);
}

TEST_F(LobbyLoopbackTest, ChatAndReadinessReachEveryone) {
  hostMatch(4);
  Side& alice = seatClient("Alice");
  Side& bob = seatClient("Bob");
  ASSERT_TRUE(run([&] { return bob.game.slots[1].name == "Alice" && alice.game.slots[2].name == "Bob"; }));

  // A report under another player's name still shows under Alice's.
  auto* report = new MPReportChatEvent();
  report->name = "Bob";
  report->text = "hello all";
  alice.game.sendToServer(report);
  ASSERT_TRUE(run([&] {
    return host.screens.saw("chat 1 Alice: hello all") && alice.screens.saw("chat 1 Alice: hello all") &&
           bob.screens.saw("chat 1 Alice: hello all");
  }));
  EXPECT_FALSE(bob.screens.saw("chat 1 Bob: hello all"));

  alice.game.sendToServer(new MPLobbyReadyEvent(true));
  ASSERT_TRUE(
      run([&] { return host.game.slots[1].ready && bob.game.slots[1].ready && alice.game.slots[1].ready; }));
  alice.game.sendToServer(new MPLobbyReadyEvent(false));
  ASSERT_TRUE(run([&] { return !host.game.slots[1].ready && !bob.game.slots[1].ready; }));

  // A client leaving the lobby is told to the others.
  alice.game.stopClient();
  ASSERT_TRUE(run([&] { return host.screens.saw("left 1 Alice") && !bob.game.slots[1].occupied; }));
  EXPECT_EQ(bob.handled.count(MPEventId::OnPlayerDisconnected), 1);
}

}  // namespace
