// Raw TCP peers that do not follow the protocol: a peer without an accepted
// hello holds no seat, is heard only for its hello and is closed at the
// hello's limit; broken frames close the connection without reaching the
// handlers.

#include <gtest/gtest.h>

#include <string>

#include "net/events/LobbyEvents.h"
#include "net/game/QzGameServer.h"
#include "tests/net/lobby/LobbyTestSupport.h"

using lobbytest::frameOfEvents;
using lobbytest::openSeats;
using lobbytest::RawPeer;
using lobbytest::RecordingScreens;

namespace {

class HostilePeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.setScreens(&screens);
    host.setDispatchObserver(&handled);
    host.setClock([this] { return millis; });
    host.setPassword("door");
    ASSERT_TRUE(host.hostGame("Host"));
    openSeats(host, 4);
  }

  // Polls the host until done holds or five seconds pass, taking what the
  // peer receives on the way.
  bool run(RawPeer& peer, const std::function<bool()>& done) {
    return lobbytest::pumpUntil({&host}, [&] {
      peer.drain();
      return done();
    });
  }

  // The host has taken the peer's connection in: it waits for its hello, without a seat.
  void takeIn(RawPeer& peer, int waiting = 1) {
    ASSERT_TRUE(peer.connected());
    ASSERT_TRUE(run(peer, [&] { return host.getServer()->getWaitingCount() == waiting; }));
    EXPECT_FALSE(host.slots[1].occupied);
  }
  int waiting() const { return host.getServer()->getWaitingCount(); }

  std::int64_t millis = 50000;
  // The screens outlive the game, which reports departures while it stops.
  RecordingScreens screens;
  lobbytest::HandledCounter handled;
  NetworkGame host{lobbytest::loopbackSettings()};
};

TEST_F(HostilePeerTest, AnUnacceptedPeerIsIgnoredAndClosedAtItsDeadline) {
  RawPeer peer(host.getSettings().tcpPort);
  takeIn(peer);
  auto* chat = new MPReportChatEvent();
  chat->name = "Mallory";
  chat->text = "let me in";
  ASSERT_TRUE(peer.send(frameOfEvents({new MPLobbyReadyEvent(true), chat, new MPAckPingEvent(50.0f)})));
  lobbytest::pumpFor({&host}, std::chrono::milliseconds(200));
  EXPECT_FALSE(host.slots[1].occupied);
  EXPECT_TRUE(handled.ids.empty());
  EXPECT_TRUE(screens.calls.empty());

  millis +=
      static_cast<std::int64_t>(NetworkSettings::kDefaultHelloSeconds * 1000);  // the limit: it still waits
  lobbytest::pumpFor({&host}, std::chrono::milliseconds(50));
  EXPECT_EQ(waiting(), 1);
  millis += 1000;  // a second more: closed with its reason
  ASSERT_TRUE(run(peer, [&] { return peer.ended(); }));
  EXPECT_TRUE(peer.heard(LanReason::ConnectionBroken));
  EXPECT_EQ(waiting(), 0);
  EXPECT_TRUE(screens.calls.empty()) << "nobody came, nobody went";
}

TEST_F(HostilePeerTest, OneBitFramesWithoutAHelloDoNotKeepTheConnection) {
  RawPeer peer(host.getSettings().tcpPort);
  takeIn(peer);
  lobbytest::Payload oneBit{{0x80}, 1};
  for (int second = 0; second < static_cast<int>(NetworkSettings::kDefaultHelloSeconds); ++second) {
    millis += 1000;
    ASSERT_TRUE(peer.send(lobbytest::frameOf(oneBit, static_cast<std::uint32_t>(second + 1))));
    lobbytest::pumpFor({&host}, std::chrono::milliseconds(10));
    EXPECT_EQ(waiting(), 1);
  }
  millis += 1;
  ASSERT_TRUE(run(peer, [&] { return peer.ended() && waiting() == 0; }));
  EXPECT_TRUE(peer.heard(LanReason::ConnectionBroken));
  EXPECT_FALSE(host.slots[1].occupied);
}

MPHelloEvent* helloWith(const char* name, const char* password) {
  auto* hello = new MPHelloEvent();
  hello->name = name;
  hello->password = password;
  return hello;
}

TEST_F(HostilePeerTest, AWrongHelloIsRefusedAndARightOneAdmitsTheRestOfItsFrame) {
  // One connection gets one try: the guesses after a wrong one, in the same
  // frame or the next, are not heard while the connection closes.
  RawPeer wrong(host.getSettings().tcpPort);
  takeIn(wrong);
  std::vector<std::uint8_t> guesses = frameOfEvents(
      {helloWith("Mallory", "Door"), helloWith("Mallory", "door"), new MPLobbyReadyEvent(true)}, 1);
  std::vector<std::uint8_t> again = frameOfEvents({helloWith("Mallory", "door")}, 2);
  guesses.insert(guesses.end(), again.begin(), again.end());
  ASSERT_TRUE(wrong.send(guesses));
  ASSERT_TRUE(run(wrong, [&] { return wrong.ended() && waiting() == 0; }));
  EXPECT_TRUE(wrong.heard(LanReason::WrongPassword));
  EXPECT_EQ(handled.count(MPEventId::LobbyReady), 0);
  EXPECT_FALSE(screens.saw("joined 1 Mallory"));
  EXPECT_EQ(host.slots[1].name, "");

  EXPECT_FALSE(host.slots[1].occupied);

  RawPeer right(host.getSettings().tcpPort);
  takeIn(right);
  ASSERT_TRUE(right.send(
      frameOfEvents({new MPLobbyReadyEvent(true), helloWith("Alice", "door"), new MPLobbyReadyEvent(true)})));
  ASSERT_TRUE(run(right, [&] { return host.slots[1].ready; }));
  EXPECT_EQ(host.slots[1].name, "Alice");
  EXPECT_EQ(handled.count(MPEventId::LobbyReady), 1);
  EXPECT_TRUE(screens.saw("joined 1 Alice"));
  EXPECT_EQ(waiting(), 0);
}

// A goodbye frees the seat at once, and nothing after it in its frame is heard: a hello
// behind it names no seat, and the next bare connection waits without one, however the
// frames of the two come.
TEST_F(HostilePeerTest, AHelloAfterAGoodbyeNamesNoSeat) {
  for (const bool oneFrame : {true, false}) {
    SCOPED_TRACE(oneFrame ? "goodbye and hello in one frame" : "the hello in the next frame");
    RawPeer bert(host.getSettings().tcpPort);
    takeIn(bert);
    ASSERT_TRUE(bert.send(frameOfEvents({helloWith("Bert", "door")})));
    ASSERT_TRUE(run(bert, [&] { return host.slots[1].accepted(); }));
    std::vector<std::uint8_t> bytes =
        oneFrame ? frameOfEvents(
                       {new MPGoodbyeEvent(), helloWith("Ghost", "door"), new MPLobbyReadyEvent(true)}, 2)
                 : frameOfEvents({new MPGoodbyeEvent()}, 2);
    if (!oneFrame) {
      const std::vector<std::uint8_t> next = frameOfEvents({helloWith("Ghost", "door")}, 3);
      bytes.insert(bytes.end(), next.begin(), next.end());
    }
    ASSERT_TRUE(bert.send(bytes));
    ASSERT_TRUE(run(bert, [&] { return bert.ended(); }));
    EXPECT_FALSE(host.slots[1].occupied);
    EXPECT_EQ(host.slots[1].name, "");
    EXPECT_FALSE(host.slots[1].ready);
    EXPECT_FALSE(screens.saw("joined 1 Ghost"));

    RawPeer next(host.getSettings().tcpPort);
    takeIn(next);
    lobbytest::pumpFor({&host}, std::chrono::milliseconds(50));
    EXPECT_FALSE(host.slots[1].occupied) << "a bare connection takes no seat";
    EXPECT_EQ(host.getServer()->getConnectedCount(), 0);
    next.close();
    ASSERT_TRUE(lobbytest::pumpUntil({&host}, [&] { return waiting() == 0; }));
    screens.calls.clear();
  }
}

TEST_F(HostilePeerTest, AFourGigabyteHeaderClosesTheConnectionAtOnce) {
  RawPeer peer(host.getSettings().tcpPort);
  takeIn(peer);
  std::vector<std::uint8_t> header(FrameHeader::kSize);
  FrameHeader{1, 0xFFFFFFFFu}.encode(header.data());
  ASSERT_TRUE(peer.send(header));
  ASSERT_TRUE(run(peer, [&] { return peer.ended() && waiting() == 0; }));
  EXPECT_TRUE(handled.ids.empty());
}

TEST_F(HostilePeerTest, ATruncatedFrameFollowedByACloseIsNotDelivered) {
  RawPeer peer(host.getSettings().tcpPort);
  takeIn(peer);
  auto* hello = new MPHelloEvent();
  hello->name = "Alice";
  hello->password = "door";
  std::vector<std::uint8_t> frame = frameOfEvents({hello});
  frame.resize(frame.size() - 3);
  ASSERT_TRUE(peer.send(frame));
  peer.close();
  ASSERT_TRUE(lobbytest::pumpUntil({&host}, [&] { return waiting() == 0; }));
  EXPECT_TRUE(handled.ids.empty());
  EXPECT_FALSE(screens.saw("joined 1 Alice"));
  EXPECT_FALSE(host.slots[1].occupied);
}

}  // namespace
