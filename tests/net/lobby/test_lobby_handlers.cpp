// The lobby messages' actions, run on a network game without sockets: the
// checks on values from the wire, the access code and the LAN list.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "net/discovery/CGenericUrl.h"
#include "net/discovery/DiscoveryPools.h"
#include "net/events/AccessCode.h"
#include "net/events/LobbyEvents.h"
#include "net/game/NetworkGameReports.h"
#include "net/game/QzLANMatchMakingSystem.h"
#include "tests/net/lobby/LobbyTestSupport.h"

using lobbytest::RecordingScreens;

namespace {

// Drives the handlers of received lobby messages and the LAN search sink directly. A test fills
// seats by hand, builds an event, sets its sender where that matters and calls handle(), which
// reaches the game through the global theNetworkGame. The outcome is then read from the game's
// slots, from the texts recorded by the screens and from the messages queued for clients. The same
// game object stands in for host and client, depending on which event is handled. Time moves only
// when a test changes millis.
class LobbyHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.setScreens(&screens);
    game.setClock([this] { return millis; });
    theNetworkGame = &game;
  }
  // Runs before the fixture's members are destroyed, so the global pointer never outlives the game
  // it names.
  void TearDown() override { theNetworkGame = nullptr; }

  // A client seat of the host, taken by a connection; named when accepted.
  void seatClient(int index, const std::string& name) {
    // Seat 0 is the host's own and has no connection, so seat 1 maps to connection 0, seat 2 to
    // connection 1. Passing an empty name leaves the seat occupied but not accepted.
    NetworkPlayerSlot& seat = game.slots[index];
    seat.occupied = true;
    seat.type = NetworkPlayerType::Human;
    seat.playerIndex = index;
    seat.connectionIndex = index - 1;
    seat.name = name;
  }

  // Milliseconds, while ping answers carry seconds: 100000 here is 100.0 in an MPAckPingEvent.
  std::int64_t millis = 100000;
  // Members are destroyed in reverse order, so the screens must stay declared before the game that
  // holds a pointer to them, and reports after the game it refers to.
  RecordingScreens screens;
  NetworkGame game;
  // The game as the LAN search's sink sees it.
  NetworkGameReports reports{game};
};

// Near misses cover case, a missing last letter and an extra one. The explicit length 7 in the
// last check matters: built from the literal alone, the string would stop at the zero byte and
// equal "sec".
TEST(AccessCode, ComparesWholeTextsByteForByte) {
  struct Case {
    const char* typed;
    const char* expected;
    bool same;
  } cases[] = {
      {"secret", "secret", true},   {"Secret", "secret", false}, {"", "secret", false},
      {"secret!", "secret", false}, {"secre", "secret", false},  {"", "", true},
      {"secreT", "secret", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sameAccessCode(c.typed, c.expected), c.same) << c.typed << " / " << c.expected;
  }
  // A zero byte inside the code is part of it.
  EXPECT_FALSE(sameAccessCode(std::string("sec\0ret", 7), "sec"));
}

// The ping is the host's clock minus the echoed time, in milliseconds: 100 - 98 gives 2 seconds,
// so 2000. Results are held between 0 and 65535, which is why a time in the future gives 0 and not
// a negative ping.
TEST_F(LobbyHandlerTest, APingAnswerIsCheckedAndClamped) {
  seatClient(1, "Alice");
  struct Case {
    float hostTime;
    float expectedMs;
  } cases[] = {
      {100.0f, 0.0f},       // same second
      {98.0f, 2000.0f},     // two seconds ago
      {-1.0e9f, 65535.0f},  // far in the past
      {1.0e9f, 0.0f},       // in the future
  };
  for (const Case& c : cases) {
    // A value that no case expects, so a handler that leaves the ping alone cannot pass, not even
    // where 0 is expected.
    game.slots[1].pingMs = 12345.0f;
    MPAckPingEvent answer(c.hostTime);
    answer.senderIndex = 1;
    answer.handle();
    EXPECT_EQ(game.slots[1].pingMs, c.expectedMs) << c.hostTime;
  }
  // Values that are not finite are dropped, not clamped: the earlier 7.0 must survive. NaN needs
  // its own check because it compares false against both bounds.
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()}) {
    game.slots[1].pingMs = 7.0f;
    MPAckPingEvent answer(bad);
    answer.senderIndex = 1;
    answer.handle();
    EXPECT_EQ(game.slots[1].pingMs, 7.0f) << bad;
  }
}

TEST_F(LobbyHandlerTest, AnUnacceptedSeatChangesNothing) {
  seatClient(1, "");
  MPLobbyReadyEvent ready(true);
  ready.senderIndex = 1;
  ready.handle();
  MPReportChatEvent chat;
  chat.senderIndex = 1;
  chat.name = "Mallory";
  chat.text = "hello";
  chat.handle();
  // From an accepted seat this would store 10000 ms (100 - 90 seconds), so the 0 expected below
  // shows that the answer was dropped.
  MPAckPingEvent answer(90.0f);
  answer.senderIndex = 1;
  answer.handle();
  EXPECT_FALSE(game.slots[1].ready);
  EXPECT_EQ(game.slots[1].pingMs, 0.0f);
  EXPECT_TRUE(screens.calls.empty());
  EXPECT_TRUE(game.toClients.empty());
}

TEST_F(LobbyHandlerTest, ChatIsRelayedUnderTheAcceptedName) {
  seatClient(2, "Alice");
  MPReportChatEvent chat;
  chat.senderIndex = 2;
  // The name inside the message is the sender's claim. The line must appear under the name stored
  // in seat 2, so a client cannot speak as the host.
  chat.name = "Host";
  chat.text = "I am the host now";
  chat.handle();
  EXPECT_EQ(screens.calls, std::vector<std::string>{"chat 2 Alice: I am the host now"});
  ASSERT_EQ(game.toClients.size(), 1);
}

// A line goes to the chat of the screen it was written for: the game's chat while the
// match's screen lies under a box or the rules, as when it is shown.
TEST_F(LobbyHandlerTest, ChatLinesGoToTheScreenUnderAnyOverlay) {
  seatClient(2, "Alice");
  const struct {
    LanScreen screen;
    bool overlay;
    const char* shown;
  } cases[] = {
      {LanScreen::Game, false, "gameChat 2 Alice: hi"},
      {LanScreen::Game, true, "gameChat 2 Alice: hi"},
      {LanScreen::Lobby, false, "chat 2 Alice: hi"},
      {LanScreen::Lobby, true, "chat 2 Alice: hi"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.shown) + (c.overlay ? " under an overlay" : ""));
    screens.current = c.screen;
    // With the overlay set, currentScreen() gives Other while screenUnderOverlays() still gives
    // the case's screen. A handler that chose by the former would miss the overlaid cases.
    screens.overlay = c.overlay;
    screens.calls.clear();
    MPChatEvent relayed;  // a client hears the host's relay
    relayed.name = "Alice";
    relayed.text = "hi";
    relayed.senderIndex = 2;
    relayed.handle();
    MPReportChatEvent reported;  // the host hears its client
    reported.senderIndex = 2;
    reported.name = "Alice";
    reported.text = "hi";
    reported.handle();
    // Two equal lines, one from the relayed event and one from the reported event: both paths must
    // choose the same chat.
    EXPECT_EQ(screens.calls, (std::vector<std::string>{c.shown, c.shown}));
  }
}

TEST_F(LobbyHandlerTest, IndicesFromTheHostMustNameASeat) {
  game.localPlayerIndex = 2;
  for (std::int32_t bad : {-1, 4, 1 << 30}) {
    MPSetClientIdEvent id(bad);
    id.handle();
    EXPECT_EQ(game.localPlayerIndex, 2);

    // Seat 3 is the one a clamped 4 would hit, so its staying occupied shows that a bad index is
    // refused and not bent into range.
    game.slots[3].occupied = true;
    MPOnPlayerDisconnectedEvent gone;
    gone.playerIndex = bad;
    gone.handle();
    EXPECT_TRUE(game.slots[3].occupied);

    MPChatEvent chat;
    chat.name = "Alice";
    chat.text = "hi";
    chat.senderIndex = bad;
    chat.handle();
  }
  EXPECT_TRUE(screens.calls.empty());

  // The counterpart with a valid index: the same event does free seat 3, so the refusals above
  // come from the index alone.
  MPOnPlayerDisconnectedEvent gone;
  gone.playerIndex = 3;
  gone.handle();
  EXPECT_FALSE(game.slots[3].occupied);
}

// A client tells a leave from a broken connection by the host's key, and names the
// player; a seat without a player, and its own seat, are not told.
TEST_F(LobbyHandlerTest, ADepartureIsToldByItsKey) {
  const struct {
    const char* key;
    const char* call;
  } cases[] = {
      {"ID_MULTIPLAY_LEAVE", "departed 2 Bert left"},
      {"ID_MULTIPLAYER_LEAVELOBBY", "departed 2 Bert left"},
      {"ID_MULTIPLAYER_CONNECTION_BROKEN", "departed 2 Bert lost"},
      {"", "departed 2 Bert left"},
  };
  game.localPlayerIndex = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    screens.calls.clear();
    // Handling the event frees the seat, so each case has to fill it again.
    game.slots[2].occupied = true;
    game.slots[2].name = "Bert";
    MPOnPlayerDisconnectedEvent gone;
    gone.playerIndex = 2;
    gone.messageKey = c.key;
    gone.handle();
    EXPECT_EQ(screens.calls, std::vector<std::string>{c.call});
    EXPECT_FALSE(game.slots[2].occupied);
  }
  screens.calls.clear();
  // Seat 1 is the local player's own, and seat 3 is occupied but has no name. Neither may produce
  // a departure text.
  for (int seat : {1, 3}) {
    game.slots[seat].occupied = true;
    game.slots[seat].name = seat == 1 ? "Me" : "";
    MPOnPlayerDisconnectedEvent gone;
    gone.playerIndex = seat;
    gone.messageKey = "ID_MULTIPLAY_LEAVE";
    gone.handle();
  }
  EXPECT_TRUE(screens.calls.empty());
}

TEST_F(LobbyHandlerTest, ARosterSeatOfTypeNoneKeepsItsFlags) {
  game.slots[3].occupied = true;
  game.slots[3].ready = true;
  game.slots[3].name = "old";
  MPPlayerInfoEvent roster;
  roster.serverName = std::string(3000, 'n');
  roster.timeLimitIndex = 3;
  roster.seats[0] = {"Host", true, 0, true, 0, 1};
  roster.seats[1] = {"", false, 1, true, 0, 1};
  // Both flags are false here, so the true values checked below can only be what the slot held
  // before. The name is not kept: it ends up empty, neither "old" nor "ignored".
  roster.seats[3] = {"ignored", false, 3, false, 2, 1};
  roster.handle();
  EXPECT_EQ(game.slots[0].name, "Host");
  EXPECT_TRUE(game.slots[0].occupied);
  EXPECT_FALSE(game.slots[1].occupied);
  EXPECT_TRUE(game.slots[1].ready);  // as the roster has it
  EXPECT_TRUE(game.slots[3].occupied);
  EXPECT_TRUE(game.slots[3].ready);
  EXPECT_EQ(game.slots[3].name, "");
  EXPECT_EQ(game.timeLimitIndex, 3);
  // A long match name is kept, cut at 2047 bytes.
  EXPECT_EQ(game.serverName.size(), 2047u);
}

// The key is searched for within the text, so surrounding characters do no harm, and with two keys
// present the wrong password wins. Text without a known key falls back to the lost connection box.
// RecordingScreens returns text keys unchanged, so the boxes show keys.
TEST_F(LobbyHandlerTest, AReasonTextPicksTheBox) {
  struct Case {
    const char* reason;
    const char* box;
  } cases[] = {
      {"ID_WRONG_PASSWORD", "box WrongPasswortMessage"},
      {"ID_MULTIPLAYER_GAMEBUSY", "box GameBusyMessage"},
      {"ID_MULTIPLAYER_GAMEFULL", "box GameFullMessage"},
      // The host closing its game is no broken connection.
      {"ID_MULTIPLAYER_SERVERCLOSED", "box HostClosedGameMessage"},
      {"xx ID_WRONG_PASSWORD ID_MULTIPLAYER_GAMEBUSY", "box WrongPasswortMessage"},
      {"", "box LostConnectionToServerMessage"},
  };
  for (const Case& c : cases) {
    screens.calls.clear();
    MPDisconnectionReasonEvent reason(c.reason);
    reason.handle();
    EXPECT_EQ(screens.calls, std::vector<std::string>{c.box}) << c.reason;
  }
}

TEST_F(LobbyHandlerTest, TheReplyOfATwoSeatMatchIsTheDocumentedText) {
  game.maxPlayers = 2;
  game.slots[0].occupied = true;
  game.slots[1].occupied = true;
  IGenericUrl* reply = buildLanReply(game);
  std::string text;
  reply->toString(text);
  // The caller has to give the reply back, and only after its text has been copied out.
  releaseGenericUrl(reply);
  EXPECT_EQ(
      text,
      "maxpl=2;moorvale=0;numpl=2;pwd_protect=0;server_name=Druvan_Server;server_port=29000;timelimit=-1");
  EXPECT_EQ(text.size(), 97u);
}

// Key and value must match exactly, including case and length, and only the ServerLobby state
// answers. A match in progress stays silent even to a correct query.
TEST_F(LobbyHandlerTest, OnlyAQueryForThisGameInTheLobbyIsAnswered) {
  QzLANMatchMakingSystem sink(reports);
  struct Case {
    const char* query;
    NetworkGameState state;
    bool answered;
  } cases[] = {
      {"game=DRUVANMARK", NetworkGameState::ServerLobby, true},
      {"game=druvanmark", NetworkGameState::ServerLobby, false},
      {"game=DRUVANMARKS", NetworkGameState::ServerLobby, false},
      {"other=DRUVANMARK", NetworkGameState::ServerLobby, false},
      {"game=DRUVANMARK", NetworkGameState::ServerInMatch, false},
      {"game=DRUVANMARK", NetworkGameState::Idle, false},
  };
  for (const Case& c : cases) {
    game.state = c.state;
    CGenericUrl query;
    ASSERT_TRUE(query.parse(c.query));
    std::vector<IGenericUrl*> replies;
    sink.onQuery("127.0.0.2", &query, replies);
    EXPECT_EQ(replies.size(), c.answered ? 1u : 0u) << c.query;
    for (IGenericUrl* reply : replies) {
      releaseGenericUrl(reply);
    }
  }
}

TEST_F(LobbyHandlerTest, ASearchListsAtMostSixtyFourHosts) {
  QzLANMatchMakingSystem sink(reports);
  CGenericUrl reply;
  ASSERT_TRUE(reply.parse("maxpl=4;numpl=1;server_name=S"));
  for (int i = 0; i < 70; ++i) sink.onReply("10.0.0." + std::to_string(i), &reply, 0.0f);
  sink.onReply("10.0.0.3", &reply, 0.0f);  // one listed before answers again
  ASSERT_EQ(screens.listings.size(), 64u);
  EXPECT_EQ(screens.listings.back().address, "10.0.0.63");
}

// Numbers are read from their leading digits: "3abc" gives 3, while "x", a missing key or a value
// too large for an int gives 0. The variant is on only for 1, yet any nonzero pwd_protect tested
// counts as protected, as 5 shows. Names are cut at 255 bytes.
TEST_F(LobbyHandlerTest, RepliesAreReadLenientlyAndListedOncePerHost) {
  QzLANMatchMakingSystem sink(reports);
  struct Case {
    std::string text;
    LanMatchListing expected;
  } cases[] = {
      {"maxpl=4;moorvale=1;numpl=2;pwd_protect=1;server_name=A;timelimit=3", {true, "A", 2, 4, true, 3, ""}},
      {"moorvale=2;pwd_protect=5;server_name=B", {false, "B", 0, 0, true, 0, ""}},
      {"maxpl=x;numpl=99999999999;timelimit=-1;server_name=C", {false, "C", 0, 0, false, -1, ""}},
      {"numpl=3abc;server_name=" + std::string(300, 'z'), {false, std::string(255, 'z'), 3, 0, false, 0, ""}},
  };
  int sender = 1;
  for (const Case& c : cases) {
    CGenericUrl reply;
    ASSERT_TRUE(reply.parse(c.text)) << c.text;
    // The sink remembers hosts across cases, and clearing the screen's listings does not make it
    // forget them. Each case therefore needs a new address, or its reply would not be listed.
    std::string address = "127.0.0." + std::to_string(sender++);
    screens.listings.clear();
    sink.onReply(address, &reply, 0.0f);
    sink.onReply(address, &reply, 0.0f);  // the same host again
    ASSERT_EQ(screens.listings.size(), 1u) << c.text;
    const LanMatchListing& got = screens.listings[0];
    EXPECT_EQ(got.variant, c.expected.variant) << c.text;
    EXPECT_EQ(got.serverName, c.expected.serverName) << c.text;
    EXPECT_EQ(got.playerCount, c.expected.playerCount) << c.text;
    EXPECT_EQ(got.maxPlayers, c.expected.maxPlayers) << c.text;
    EXPECT_EQ(got.passwordProtected, c.expected.passwordProtected) << c.text;
    EXPECT_EQ(got.timeLimitIndex, c.expected.timeLimitIndex) << c.text;
    // The address is the sender's, as handed to onReply, and not part of the reply text.
    EXPECT_EQ(got.address, address);
  }
}

}  // namespace
