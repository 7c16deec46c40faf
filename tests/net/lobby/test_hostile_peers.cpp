// Raw TCP peers that do not follow the protocol: a peer without an accepted
// hello is heard only for its hello and cannot keep its seat; broken frames
// close the connection without reaching the handlers.

#include <gtest/gtest.h>

#include <string>

#include "net/events/LobbyEvents.h"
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

  // The peer is seated once the host has admitted its connection.
  void admit(RawPeer& peer) {
    ASSERT_TRUE(peer.connected());
    ASSERT_TRUE(run(peer, [&] { return host.slots[1].occupied; }));
  }

  std::int64_t millis = 50000;
  // The screens outlive the game, which reports departures while it stops.
  RecordingScreens screens;
  lobbytest::HandledCounter handled;
  NetworkGame host{lobbytest::loopbackSettings()};
};

TEST_F(HostilePeerTest, AnUnacceptedPeerIsIgnoredAndClosedAtItsDeadline) {
  RawPeer peer(host.getSettings().tcpPort);
  admit(peer);
  auto* chat = new MPReportChatEvent();
  chat->name = "Mallory";
  chat->text = "let me in";
  ASSERT_TRUE(peer.send(frameOfEvents({new MPLobbyReadyEvent(true), chat, new MPAckPingEvent(50.0f)})));
  lobbytest::pumpFor({&host}, std::chrono::milliseconds(200));
  EXPECT_FALSE(host.slots[1].ready);
  EXPECT_TRUE(handled.ids.empty());
  EXPECT_TRUE(screens.calls.empty());

  millis +=
      static_cast<std::int64_t>(NetworkSettings::kDefaultHelloSeconds * 1000);  // the limit: the seat stays
  lobbytest::pumpFor({&host}, std::chrono::milliseconds(50));
  EXPECT_TRUE(host.slots[1].occupied);
  millis += 1000;  // a second more: closed with its reason
  ASSERT_TRUE(run(peer, [&] { return peer.ended(); }));
  EXPECT_TRUE(peer.heard(LanReason::ConnectionBroken));
  EXPECT_FALSE(host.slots[1].occupied);
}

TEST_F(HostilePeerTest, OneBitFramesWithoutAHelloDoNotKeepTheSeat) {
  RawPeer peer(host.getSettings().tcpPort);
  admit(peer);
  lobbytest::Payload oneBit{{0x80}, 1};
  for (int second = 0; second < static_cast<int>(NetworkSettings::kDefaultHelloSeconds); ++second) {
    millis += 1000;
    ASSERT_TRUE(peer.send(lobbytest::frameOf(oneBit, static_cast<std::uint32_t>(second + 1))));
    lobbytest::pumpFor({&host}, std::chrono::milliseconds(10));
    EXPECT_TRUE(host.slots[1].occupied);
  }
  millis += 1;
  ASSERT_TRUE(run(peer, [&] { return peer.ended() && !host.slots[1].occupied; }));
  EXPECT_TRUE(peer.heard(LanReason::ConnectionBroken));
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
  admit(wrong);
  std::vector<std::uint8_t> guesses = frameOfEvents(
      {helloWith("Mallory", "Door"), helloWith("Mallory", "door"), new MPLobbyReadyEvent(true)}, 1);
  std::vector<std::uint8_t> again = frameOfEvents({helloWith("Mallory", "door")}, 2);
  guesses.insert(guesses.end(), again.begin(), again.end());
  ASSERT_TRUE(wrong.send(guesses));
  ASSERT_TRUE(run(wrong, [&] { return wrong.ended() && !host.slots[1].occupied; }));
  EXPECT_TRUE(wrong.heard(LanReason::WrongPassword));
  EXPECT_EQ(handled.count(MPEventId::LobbyReady), 0);
  EXPECT_FALSE(screens.saw("joined 1 Mallory"));
  EXPECT_EQ(host.slots[1].name, "");

  RawPeer right(host.getSettings().tcpPort);
  admit(right);
  ASSERT_TRUE(right.send(
      frameOfEvents({new MPLobbyReadyEvent(true), helloWith("Alice", "door"), new MPLobbyReadyEvent(true)})));
  ASSERT_TRUE(run(right, [&] { return host.slots[1].ready; }));
  EXPECT_EQ(host.slots[1].name, "Alice");
  EXPECT_EQ(handled.count(MPEventId::LobbyReady), 1);
  EXPECT_TRUE(screens.saw("joined 1 Alice"));
}

TEST_F(HostilePeerTest, AFourGigabyteHeaderClosesTheConnectionAtOnce) {
  RawPeer peer(host.getSettings().tcpPort);
  admit(peer);
  std::vector<std::uint8_t> header(FrameHeader::kSize);
  FrameHeader{1, 0xFFFFFFFFu}.encode(header.data());
  ASSERT_TRUE(peer.send(header));
  ASSERT_TRUE(run(peer, [&] { return peer.ended() && !host.slots[1].occupied; }));
  EXPECT_TRUE(handled.ids.empty());
}

TEST_F(HostilePeerTest, ATruncatedFrameFollowedByACloseIsNotDelivered) {
  RawPeer peer(host.getSettings().tcpPort);
  admit(peer);
  auto* hello = new MPHelloEvent();
  hello->name = "Alice";
  hello->password = "door";
  std::vector<std::uint8_t> frame = frameOfEvents({hello});
  frame.resize(frame.size() - 3);
  ASSERT_TRUE(peer.send(frame));
  peer.close();
  ASSERT_TRUE(lobbytest::pumpUntil({&host}, [&] { return !host.slots[1].occupied; }));
  EXPECT_TRUE(handled.ids.empty());
  EXPECT_FALSE(screens.saw("joined 1 Alice"));
}

}  // namespace
