// The network game over loopback: a host and clients in this process (each a
// NetworkGame of its own) or raw sockets, with stepped clocks where the
// seconds matter. Every socket stays on 127.0.0.1 on free ports.

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../socket/SocketTestSupport.h"
#include "FakeLanScreens.h"
#include "net/discovery/CGenericUrl.h"
#include "net/discovery/DiscoveryPools.h"
#include "net/events/LobbyEvents.h"
#include "net/game/NetLog.h"
#include "net/game/NetworkGame.h"
#include "net/game/NetworkGameReports.h"
#include "net/game/QzGameServer.h"
#include "net/serial/QzMemorySerializer.h"
#include "platform/net/FrameAssembler.h"

using sockettest::pumpUntil;

namespace {

std::vector<std::string> logLines;
void keepLogLine(const std::string& line) { logLines.push_back(line); }

NetworkSettings loopbackSettings() {
  setenv("DRUVAN_LOOPBACK_ONLY", "1", 1);
  NetworkSettings settings;
  settings.tcpPort = sockettest::unusedPort();
  settings.discoveryPort = sockettest::unusedPort();
  settings.bindAddress = "127.0.0.1";
  settings.broadcastAddress = "127.255.255.255";
  return settings;
}

// One machine of the test: a network game with fake screens, a recording
// dispatch and a clock the test sets.
struct Peer {
  explicit Peer(const NetworkSettings& settings) : game(settings, &screens) {
    game.setDispatchObserver(&observer);
    game.setClock([this] { return millis; });
  }
  void step() {
    game.poll();
    game.flush();
  }
  FakeLanScreens screens;
  RecordingObserver observer;
  std::int64_t millis = 1000000;
  NetworkGame game;
};

// A raw peer's next frame: its header and payload, or bits 0xFFFFFFFF when
// none arrived in time.
struct RawFrame {
  std::uint32_t sequence = 0;
  std::uint32_t bits = 0xFFFFFFFFu;
  std::vector<std::uint8_t> bytes;  // header included
};

RawFrame readFrame(int fd) {
  RawFrame frame;
  std::vector<std::uint8_t> header = sockettest::rawReceive(fd, FrameHeader::kSize);
  if (header.size() < FrameHeader::kSize) {
    return frame;
  }
  FrameHeader decoded = FrameHeader::decode(header.data());
  frame.sequence = decoded.sequence;
  frame.bits = decoded.payloadBits;
  std::vector<std::uint8_t> payload = sockettest::rawReceive(fd, (decoded.payloadBits + 7) / 8);
  frame.bytes = header;
  frame.bytes.insert(frame.bytes.end(), payload.begin(), payload.end());
  return frame;
}

// True when something arrives on the raw socket while the host keeps running
// for a while.
bool rawGetsAnything(int fd, Peer& host) {
  for (int i = 0; i < 50; ++i) {
    host.step();
    pollfd entry{fd, POLLIN, 0};
    if (::poll(&entry, 1, 4) > 0) {
      return true;
    }
  }
  return false;
}

// The messages of a queue, as they would be read on the other side.
struct Captured : DispatchObserver {
  std::vector<std::string> lines;
  void onHandle(const MPEvent& event) override {
    std::string line = event.getName();
    if (auto* gone = dynamic_cast<const MPOnPlayerDisconnectedEvent*>(&event)) {
      line += " " + gone->messageKey + " " + std::to_string(gone->playerIndex);
    }
    if (auto* reason = dynamic_cast<const MPDisconnectionReasonEvent*>(&event)) {
      line += " " + reason->reason;
    }
    lines.push_back(line);
  }
};

std::vector<std::string> drain(EventQueue& queue, EventSide readBy) {
  QzMemorySerializer writer;
  queue.flush(writer);
  QzMemorySerializer reader(*writer.getStream());
  Captured captured;
  dispatchMPEvents(reader, readBy == EventSide::Host ? 1 : -1, readBy, &captured);
  return captured.lines;
}

// Everything a raw peer receives until the host closes the connection (five seconds at
// most), as text.
std::string receivedUntilEnd(int fd) {
  std::string all;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd entry{fd, POLLIN, 0};
    if (::poll(&entry, 1, 50) <= 0) continue;
    char buffer[4096];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    all.append(buffer, static_cast<std::size_t>(n));
  }
  return all;
}

// A frame on the wire that carries the message (which it deletes).
std::vector<std::uint8_t> frameOf(MPEvent* event, std::uint32_t sequence = 1) {
  QzMemorySerializer writer;
  writer.writeInt32(event->typeId);
  event->serialize(writer);
  delete event;
  const IBitStream* stream = writer.getStream();
  std::vector<std::uint8_t> bytes(FrameHeader::kSize);
  FrameHeader{sequence, stream->getLength()}.encode(bytes.data());
  for (std::uint32_t i = 0; i < (stream->getLength() + 7) / 8; ++i)
    bytes.push_back(stream->getBlocks()[i / 32]->bytes[i % 32]);
  return bytes;
}

MPHelloEvent* helloNamed(const char* name) {
  auto* hello = new MPHelloEvent();
  hello->name = name;
  return hello;
}

// A raw peer that connects and says its hello at once, as a player's program does.
int rawJoin(std::uint16_t port, const char* name) {
  const int fd = sockettest::rawConnect(port);
  if (fd >= 0 && !sockettest::rawSend(fd, frameOf(helloNamed(name)))) {
    ::close(fd);
    return -1;
  }
  return fd;
}

std::string reasonIn(const RawFrame& frame) {
  if (frame.bytes.size() < FrameHeader::kSize) {
    return std::string();
  }
  return std::string(frame.bytes.begin() + FrameHeader::kSize, frame.bytes.end());
}

class NetworkGameTest : public ::testing::Test {
 protected:
  void SetUp() override { settings = loopbackSettings(); }

  std::unique_ptr<Peer> makeHost(const std::string& name = "Host") {
    auto host = std::make_unique<Peer>(settings);
    host->screens.current = LanScreen::Lobby;
    EXPECT_TRUE(host->game.hostGame(name));
    // The seats the host set-up opens for people.
    for (NetworkPlayerSlot& slot : host->game.slots) {
      slot.type = NetworkPlayerType::Human;
    }
    return host;
  }

  // A client that has joined the host: its hello has seated it, and it knows its seat.
  std::unique_ptr<Peer> join(Peer& host, int expectedSlot, const std::string& name) {
    auto client = std::make_unique<Peer>(settings);
    client->millis = host.millis;
    client->game.setPlayerName(name);
    client->game.joinGame("127.0.0.1");
    bool seated = pumpUntil(
        [&] {
          return host.game.slots[expectedSlot].accepted() &&
                 client->observer.count(MPEventId::SetClientId) == 1;
        },
        [&] {
          host.step();
          client->step();
        });
    EXPECT_TRUE(seated);
    EXPECT_EQ(host.game.slots[expectedSlot].name, name);
    return client;
  }

  NetworkSettings settings;
};

// A connection gets nothing, not even a seat, until its hello is accepted; then its first
// frame holds its player index alone, and the next one the ping and the roster.
TEST_F(NetworkGameTest, TheFirstFrameHoldsOnlyTheClientsIndex) {
  auto host = makeHost();
  int raw = sockettest::rawConnect(settings.tcpPort);
  ASSERT_GE(raw, 0);
  ASSERT_TRUE(
      pumpUntil([&] { return host->game.getServer()->getWaitingCount() == 1; }, [&] { host->step(); }));
  EXPECT_FALSE(rawGetsAnything(raw, *host));
  EXPECT_FALSE(host->game.slots[1].occupied);

  ASSERT_TRUE(sockettest::rawSend(raw, frameOf(helloNamed("Raw"))));
  ASSERT_TRUE(pumpUntil([&] { return host->game.slots[1].accepted(); }, [&] { host->step(); }));
  RawFrame first = readFrame(raw);
  EXPECT_EQ(first.bytes, (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 0x40, 0, 0, 0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(host->game.slots[1].connectionIndex, 0);
  EXPECT_EQ(host->game.slots[1].playerIndex, 1);
  EXPECT_EQ(host->game.getServer()->getWaitingCount(), 0);
  RawFrame next = readFrame(raw);
  EXPECT_EQ(next.sequence, 1u);
  // The roster with the names "Host" and "Raw" (the ping of this second went out before).
  EXPECT_EQ(next.bits, 32u + (32u + 13u * 8u) + 32u + 4u * (32u + 98u) + 7u * 8u + 64u);
  ::close(raw);
}

TEST_F(NetworkGameTest, AClientJoinsAndHearsTheHost) {
  auto host = makeHost();
  auto client = join(*host, 1, "Ann");
  EXPECT_EQ(client->observer.handled.front(), MPEventId::SetClientId);
  EXPECT_EQ(client->screens.calls.front(), "connected");
  EXPECT_EQ(client->game.state, NetworkGameState::ClientConnecting);
  EXPECT_EQ(client->game.serverAddress, "127.0.0.1");
  // The client sends its hello when it learns its index; the host hears it a step later.
  ASSERT_TRUE(pumpUntil([&] { return host->observer.count(MPEventId::Hello) > 0; },
                        [&] {
                          host->step();
                          client->step();
                        }));
  EXPECT_EQ(host->observer.count(MPEventId::Hello), 1) << "the hello reached the host once";

  ASSERT_TRUE(pumpUntil([&] { return client->observer.count(MPEventId::PlayerInfo) > 0; },
                        [&] {
                          host->step();
                          client->step();
                        }));
  client->game.stopClient();
  EXPECT_EQ(client->game.state, NetworkGameState::Idle);
  EXPECT_EQ(client->game.getClient(), nullptr);
  EXPECT_TRUE(client->game.serverAddress.empty());
  ASSERT_TRUE(pumpUntil([&] { return !host->game.slots[1].occupied; }, [&] { host->step(); }));
  EXPECT_EQ(host->screens.count("lobbyLeft 1 Ann"), 1);
}

TEST_F(NetworkGameTest, OnePingPerClockSecond) {
  auto host = makeHost();
  host->millis = 99000;
  auto client = join(*host, 1, "Ann");
  // Five steps in each second from 100.000 to 105.800 s.
  for (std::int64_t ms = 100000; ms < 106000; ms += 200) {
    host->millis = ms;
    client->millis = ms;
    host->step();
    client->step();
  }
  EXPECT_TRUE(
      pumpUntil([&] { return client->observer.count(MPEventId::Ping) >= 6; }, [&] { client->step(); }));
  for (int i = 0; i < 20; ++i) {
    client->step();
  }
  EXPECT_EQ(client->observer.count(MPEventId::Ping), 6);
  EXPECT_EQ(host->game.lastPingTime, 105.0);
}

TEST_F(NetworkGameTest, ASilentClientStaysThroughTheLimitAndGoesAMillisecondLater) {
  constexpr auto kLimitMillis = static_cast<std::int64_t>(NetworkSettings::kDefaultTimeoutSeconds * 1000);
  auto host = makeHost();
  host->millis = 50000;
  int silent = rawJoin(settings.tcpPort, "Silent");
  ASSERT_TRUE(pumpUntil([&] { return host->game.slots[1].accepted(); }, [&] { host->step(); }));
  host->millis = 50000 + kLimitMillis - 9001;
  int other = rawJoin(settings.tcpPort, "Other");
  ASSERT_TRUE(pumpUntil([&] { return host->game.slots[2].accepted(); }, [&] { host->step(); }));

  host->millis = 50000 + kLimitMillis;  // the limit after the silent one's contact
  host->step();
  EXPECT_TRUE(host->game.slots[1].occupied);

  host->millis = 50000 + kLimitMillis + 1;  // a millisecond more
  setNetLogFunction(keepLogLine);
  logLines.clear();
  host->step();
  setNetLogFunction(nullptr);
  EXPECT_EQ(logLines,
            std::vector<std::string>{"network: P1 Silent gave no sign for 40 s and leaves the lobby"});
  EXPECT_FALSE(host->game.slots[1].occupied);
  EXPECT_EQ(host->game.slots[1].type, NetworkPlayerType::Human);
  EXPECT_TRUE(host->game.slots[2].occupied) << "only the silent seat is freed";
  EXPECT_EQ(host->game.getServer()->getConnectedCount(), 1) << "its connection's index is free at once";
  EXPECT_NE(receivedUntilEnd(silent).find("ID_MULTIPLAYER_CONNECTION_BROKEN"), std::string::npos);
  ::close(silent);
  ::close(other);
}

// A connection has the hello's limit to be accepted, and never more than the no-contact
// limit: it waits through the limit, without a seat, and is closed a millisecond later,
// with its reason; the shortened limit of a test run counts as the default does for an
// accepted player, whose frames the silence is counted from.
TEST_F(NetworkGameTest, AConnectionIsClosedAtTheHelloLimitAndASilentPlayerAtTheNoContactLimit) {
  const struct {
    const char* name;
    double timeoutSeconds;
    double helloSeconds;
    bool accepted;
    std::int64_t limitMillis;
    const char* logLine;
  } cases[] = {
      {"no hello", NetworkSettings::kDefaultTimeoutSeconds, NetworkSettings::kDefaultHelloSeconds, false,
       5000, "network: a connection said no accepted hello within 5 s and is closed"},
      {"a longer hello limit", NetworkSettings::kDefaultTimeoutSeconds, 12.0, false, 12000,
       "network: a connection said no accepted hello within 12 s and is closed"},
      {"no hello, the no-contact limit shortened below it", 3.0, 5.0, false, 3000,
       "network: a connection said no accepted hello within 3 s and is closed"},
      {"a silent player, the limit shortened", 8.0, 5.0, true, 8000,
       "network: P1 Raw gave no sign for 8 s and leaves the lobby"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    settings = loopbackSettings();
    settings.timeoutSeconds = c.timeoutSeconds;
    settings.helloSeconds = c.helloSeconds;
    auto host = makeHost();
    host->millis = 50000;
    int raw = c.accepted ? rawJoin(settings.tcpPort, "Raw") : sockettest::rawConnect(settings.tcpPort);
    const auto there = [&] {
      return c.accepted ? host->game.slots[1].accepted() : host->game.getServer()->getWaitingCount() == 1;
    };
    ASSERT_TRUE(pumpUntil(there, [&] { host->step(); }));
    if (!c.accepted) {
      // Frames without an accepted hello do not count as contact.
      ASSERT_TRUE(sockettest::rawSend(raw, sockettest::frame(1, 1)));
    }
    host->millis = 50000 + c.limitMillis;
    host->step();
    EXPECT_TRUE(there());
    EXPECT_EQ(host->game.slots[1].occupied, c.accepted) << "a connection without a hello holds no seat";
    host->millis = 50000 + c.limitMillis + 1;
    setNetLogFunction(keepLogLine);
    logLines.clear();
    host->step();
    setNetLogFunction(nullptr);
    EXPECT_EQ(logLines, std::vector<std::string>{c.logLine});
    EXPECT_FALSE(host->game.slots[1].occupied);
    EXPECT_EQ(host->game.getServer()->getConnectedCount(), 0);
    EXPECT_EQ(host->game.getServer()->getWaitingCount(), 0);
    EXPECT_NE(receivedUntilEnd(raw).find("ID_MULTIPLAYER_CONNECTION_BROKEN"), std::string::npos);
    ::close(raw);
  }
}

// A raw connection from a source address of the loopback network.
int connectFrom(const char* source, std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  ::inet_pton(AF_INET, source, &local.sin_addr);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Connections that never say hello hold no seat, however many come from one address or
// from many: the host keeps a few of them waiting, the newest, and a player who joins
// meanwhile is seated at once, not told that the game is full. The player already in the
// lobby hears nothing of them; the host closes those still waiting at the hello's limit.
TEST_F(NetworkGameTest, ConnectionsWithoutAHelloKeepNoPlayerWaiting) {
  auto host = makeHost();
  host->millis = 50000;
  auto bob = join(*host, 1, "Bob");
  auto both = [&] {
    host->step();
    bob->step();
  };
  ASSERT_TRUE(pumpUntil([&] { return bob->game.hasOwnSeat(); }, both));
  const int rostersBefore = bob->observer.count(MPEventId::PlayerInfo);

  // Four from each of twenty addresses, then twelve from the players' own.
  std::vector<int> silent;
  for (int a = 2; a < 22; ++a) {
    const std::string source = "127.0.0." + std::to_string(a);
    for (int i = 0; i < 4; ++i) silent.push_back(connectFrom(source.c_str(), settings.tcpPort));
  }
  for (int i = 0; i < 12; ++i) silent.push_back(sockettest::rawConnect(settings.tcpPort));
  for (int fd : silent) ASSERT_GE(fd, 0);
  // Every one of them is taken in; those beyond the limits (per address, in all) are let
  // go at once.
  int ended = 0;
  const auto countEnded = [&] {
    ended = 0;
    for (int fd : silent) {
      pollfd entry{fd, POLLIN, 0};
      ended += ::poll(&entry, 1, 0) > 0 ? 1 : 0;
    }
    return ended;
  };
  const int expectEnded = static_cast<int>(silent.size()) - QzGameServer::kMaxWaiting;
  ASSERT_TRUE(pumpUntil([&] { return countEnded() == expectEnded; }, both)) << ended;
  EXPECT_EQ(host->game.getServer()->getWaitingCount(), QzGameServer::kMaxWaiting);
  EXPECT_EQ(host->game.getServer()->getConnectedCount(), 1) << "Bob's alone";
  // The games list counts the players: the host and Bob.
  IGenericUrl* reply = buildLanReply(host->game);
  std::string players;
  reply->get("numpl", players);
  releaseGenericUrl(reply);
  EXPECT_EQ(players, "2");
  // The players' own address keeps its newest few.
  for (int i = 0; i < 12; ++i) {
    pollfd entry{silent[80 + i], POLLIN, 0};
    EXPECT_EQ(::poll(&entry, 1, 0) > 0, i < 12 - QzGameServer::kMaxWaitingPerPeer) << i;
  }

  host->millis = 51000;
  bob->millis = host->millis;
  Peer ann(settings);
  ann.millis = host->millis;
  ann.game.setPlayerName("Ann");
  ann.game.joinGame("127.0.0.1");
  auto all = [&] {
    both();
    ann.step();
  };
  ASSERT_TRUE(pumpUntil([&] { return ann.observer.count(MPEventId::SetClientId) == 1; }, all));
  EXPECT_EQ(ann.game.localPlayerIndex, 2);
  ASSERT_TRUE(pumpUntil([&] { return ann.game.hasOwnSeat(); }, all));
  EXPECT_EQ(host->game.slots[2].name, "Ann");
  EXPECT_EQ(ann.observer.count(MPEventId::DisconnectionReason), 0);
  EXPECT_EQ(bob->observer.count(MPEventId::OnPlayerDisconnected), 0);
  ASSERT_TRUE(pumpUntil([&] { return bob->observer.count(MPEventId::PlayerInfo) > rostersBefore; }, all));
  EXPECT_EQ(bob->observer.count(MPEventId::PlayerInfo), rostersBefore + 1) << "only Ann's arrival";

  // Ann's connection made room for itself and then took a seat.
  const int stillWaiting = host->game.getServer()->getWaitingCount();
  EXPECT_EQ(stillWaiting, QzGameServer::kMaxWaiting - 1);
  host->millis = 55000;  // the waiting ones' limit: they still wait
  host->step();
  EXPECT_EQ(host->game.getServer()->getWaitingCount(), stillWaiting);
  host->millis = 55001;
  setNetLogFunction(keepLogLine);
  logLines.clear();
  host->step();
  setNetLogFunction(nullptr);
  EXPECT_EQ(logLines,
            std::vector<std::string>{"network: " + std::to_string(stillWaiting) +
                                     " connections said no accepted hello within 5 s and are closed"});
  EXPECT_EQ(host->game.getServer()->getWaitingCount(), 0);
  EXPECT_NE(receivedUntilEnd(silent.back()).find("ID_MULTIPLAYER_CONNECTION_BROKEN"), std::string::npos);
  for (int fd : silent) ::close(fd);
  EXPECT_EQ(bob->observer.count(MPEventId::OnPlayerDisconnected), 0);
}

// The game is full only when players hold every seat: a connection without a hello holds
// none, and its hello, once players hold every seat, is told that the game is full.
TEST_F(NetworkGameTest, AGameIsFullOnlyWhenPlayersHoldEverySeat) {
  auto host = makeHost();
  host->game.maxPlayers = 3;
  auto ann = join(*host, 1, "Ann");
  int raw = sockettest::rawConnect(settings.tcpPort);
  ASSERT_TRUE(
      pumpUntil([&] { return host->game.getServer()->getWaitingCount() == 1; }, [&] { host->step(); }));
  auto bob = join(*host, 2, "Bob");
  EXPECT_EQ(bob->observer.count(MPEventId::DisconnectionReason), 0);

  ASSERT_TRUE(sockettest::rawSend(raw, frameOf(helloNamed("Raw"))));
  ASSERT_TRUE(
      pumpUntil([&] { return host->game.getServer()->getWaitingCount() == 0; }, [&] { host->step(); }));
  EXPECT_NE(receivedUntilEnd(raw).find("ID_MULTIPLAYER_GAMEFULL"), std::string::npos);
  EXPECT_EQ(host->game.slots[2].name, "Bob");
  ::close(raw);

  // A player who comes now hears it at once.
  Peer cora(settings);
  cora.game.setPlayerName("Cora");
  cora.game.joinGame("127.0.0.1");
  ASSERT_TRUE(pumpUntil([&] { return cora.game.state == NetworkGameState::Idle; },
                        [&] {
                          host->step();
                          cora.step();
                        }));
  EXPECT_EQ(cora.observer.count(MPEventId::DisconnectionReason), 1);
  EXPECT_EQ(cora.screens.boxes, std::vector<std::string>{"GameFullMessage"});
}

TEST_F(NetworkGameTest, AClientGivesUpASilentHost) {
  int listener = sockettest::rawListen();
  settings.tcpPort = sockettest::localPort(listener);
  Peer client(settings);
  client.millis = 30000;
  client.game.joinGame("127.0.0.1");
  ASSERT_TRUE(pumpUntil([&] { return client.screens.count("connected") == 1; }, [&] { client.step(); }));
  int accepted = ::accept(listener, nullptr, nullptr);

  // The limit counts milliseconds: 40 s of silence are kept, a millisecond more is not.
  const auto limit = static_cast<std::int64_t>(NetworkSettings::kDefaultTimeoutSeconds * 1000);
  client.millis = 30000 + limit;
  client.step();
  EXPECT_EQ(client.game.state, NetworkGameState::ClientConnecting);
  EXPECT_TRUE(client.screens.boxes.empty());

  client.millis = 30000 + limit + 1;
  setNetLogFunction(keepLogLine);
  logLines.clear();
  client.step();
  setNetLogFunction(nullptr);
  EXPECT_EQ(logLines,
            (std::vector<std::string>{
                "network: the host 127.0.0.1 gave no sign for 40 s and the connection is given up"}));
  EXPECT_EQ(client.game.state, NetworkGameState::Idle);
  EXPECT_EQ(client.game.getClient(), nullptr);
  EXPECT_EQ(client.screens.boxes, (std::vector<std::string>{"LostConnectionToServerMessage"}));
  ::close(accepted);
  ::close(listener);
}

// A listen that fails leaves the game idle with one log line that says why, and the
// text the set-up shows names the cause: the port taken, or something else (here the
// loopback guard refusing an address outside 127.0.0.0/8).
TEST_F(NetworkGameTest, HostingFailsWithTheCauseOfTheFailedListen) {
  int taken = sockettest::rawListen();
  const struct {
    const char* name;
    std::uint16_t port;
    const char* bindAddress;
    const char* cause;
    const char* key;
  } cases[] = {
      {"port in use", sockettest::localPort(taken), "127.0.0.1", "Address already in use",
       "HostFailedMessage"},
      {"address refused", settings.tcpPort, "192.0.2.200", "Permission denied", "HostFailedOtherMessage"},
  };
  setNetLogFunction(keepLogLine);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    settings.tcpPort = c.port;
    settings.bindAddress = c.bindAddress;
    logLines.clear();
    Peer host(settings);
    EXPECT_FALSE(host.game.hostGame("Host"));
    EXPECT_EQ(host.game.state, NetworkGameState::Idle);
    EXPECT_EQ(host.game.getServer(), nullptr);
    EXPECT_FALSE(host.game.slots[0].occupied);
    EXPECT_STREQ(host.game.hostFailedKey(), c.key);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find(std::to_string(c.port) + ": " + c.cause), std::string::npos) << logLines[0];
  }
  setNetLogFunction(nullptr);
  ::close(taken);
}

TEST_F(NetworkGameTest, StoppingTheServerReportsEveryDeparture) {
  auto host = makeHost();
  host->game.addComputerPlayer(3, 2, "CPU");
  auto ann = join(*host, 1, "Ann");
  // A connection whose hello the host has not read yet is told as well, and is nobody's
  // departure.
  int waiting = sockettest::rawConnect(settings.tcpPort);
  ASSERT_TRUE(
      pumpUntil([&] { return host->game.getServer()->getWaitingCount() == 1; }, [&] { host->step(); }));
  auto bob = join(*host, 2, "Bob");
  host->game.stopServer();
  EXPECT_NE(receivedUntilEnd(waiting).find("ID_MULTIPLAYER_SERVERCLOSED"), std::string::npos);
  ::close(waiting);

  EXPECT_EQ(host->screens.count("lobbyLeft 1 Ann"), 1);
  EXPECT_EQ(host->screens.count("lobbyLeft 2 Bob"), 1);
  EXPECT_EQ(host->screens.count("lobbyLeft"), 2) << "the computer seat has no connection";
  EXPECT_EQ(host->game.state, NetworkGameState::Idle);
  EXPECT_TRUE(host->game.toClients.empty());
  for (const NetworkPlayerSlot& slot : host->game.slots) {
    EXPECT_FALSE(slot.occupied);
  }
  // Each client reads the closing reason, then sees the connection end.
  for (Peer* client : {ann.get(), bob.get()}) {
    EXPECT_TRUE(
        pumpUntil([&] { return client->game.state == NetworkGameState::Idle; }, [&] { client->step(); }));
    EXPECT_EQ(client->observer.count(MPEventId::DisconnectionReason), 1);
    EXPECT_EQ(client->screens.boxes.size(), 1u);
    EXPECT_EQ(client->game.getClient(), nullptr);
  }
}

TEST_F(NetworkGameTest, QueuedMessagesGoOnlyToTheirOwnAcceptedClient) {
  // A computer seat below the client's: the client gets slot 2 on connection 0. A
  // connection without a hello, which came first, gets nothing.
  auto host = makeHost();
  host->game.maxPlayers = 3;
  host->game.addComputerPlayer(1, 2, "CPU");
  int bare = sockettest::rawConnect(settings.tcpPort);
  ASSERT_TRUE(
      pumpUntil([&] { return host->game.getServer()->getWaitingCount() == 1; }, [&] { host->step(); }));
  int raw = rawJoin(settings.tcpPort, "Raw");
  ASSERT_TRUE(pumpUntil([&] { return host->game.slots[2].accepted(); }, [&] { host->step(); }));
  EXPECT_EQ(host->game.slots[2].connectionIndex, 0);
  RawFrame first = readFrame(raw);
  EXPECT_EQ(first.bytes.back(), 0) << "index 2, little-endian";
  EXPECT_EQ(first.bytes[12], 2);
  EXPECT_NE(readFrame(raw).bits, 0xFFFFFFFFu) << "the roster";
  EXPECT_FALSE(rawGetsAnything(bare, *host)) << "not accepted";
  ::close(raw);
  ::close(bare);
}

// Ends a raw socket's connection: with an orderly close, or with a reset (the way a
// connection that the network broke ends for the socket layer). The orderly end only sends
// its end mark here, and the caller closes the socket once the other side has seen it: a
// socket closed with data it has not read (the game's hello) sends a reset instead.
void endRaw(int fd, bool reset) {
  if (!reset) {
    ::shutdown(fd, SHUT_WR);
    return;
  }
  const linger abort{1, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
  ::close(fd);
}

// A connection the socket layer reports broken is logged with the cause on both sides;
// an orderly close is no failure and logs no cause.
TEST_F(NetworkGameTest, ABrokenConnectionIsLoggedWithItsCause) {
  setNetLogFunction(keepLogLine);
  for (const bool reset : {true, false}) {
    SCOPED_TRACE(reset ? "reset" : "orderly close");
    const std::string cause = reset ? "Connection reset by peer" : "";
    const auto brokeLines = [](const std::string& text) {
      std::vector<std::string> found;
      for (const std::string& line : logLines)
        if (line.find(text) != std::string::npos) found.push_back(line);
      return found;
    };

    // The host's side: a player connects and his connection ends.
    logLines.clear();
    auto host = makeHost();
    int raw = rawJoin(settings.tcpPort, "Raw");
    ASSERT_TRUE(
        pumpUntil([&] { return host->game.getServer()->getConnectedCount() == 1; }, [&] { host->step(); }));
    endRaw(raw, reset);
    ASSERT_TRUE(
        pumpUntil([&] { return host->game.getServer()->getConnectedCount() == 0; }, [&] { host->step(); }));
    if (!reset) ::close(raw);
    EXPECT_EQ(brokeLines(" broke"), reset ? std::vector<std::string>{"network: connection 0 broke: " + cause}
                                          : std::vector<std::string>{});
    // One without a hello was nobody: its end is not logged at all.
    logLines.clear();
    int bare = sockettest::rawConnect(settings.tcpPort);
    ASSERT_TRUE(
        pumpUntil([&] { return host->game.getServer()->getWaitingCount() == 1; }, [&] { host->step(); }));
    endRaw(bare, reset);
    ASSERT_TRUE(
        pumpUntil([&] { return host->game.getServer()->getWaitingCount() == 0; }, [&] { host->step(); }));
    if (!reset) ::close(bare);
    EXPECT_EQ(logLines, std::vector<std::string>{});
    host.reset();

    // The client's side: the host's connection ends.
    logLines.clear();
    int listener = sockettest::rawListen();
    settings.tcpPort = sockettest::localPort(listener);
    Peer client(settings);
    client.game.joinGame("127.0.0.1");
    ASSERT_TRUE(pumpUntil([&] { return client.screens.count("connected") == 1; }, [&] { client.step(); }));
    const int accepted = ::accept(listener, nullptr, nullptr);
    endRaw(accepted, reset);
    ASSERT_TRUE(pumpUntil([&] { return !client.screens.boxes.empty(); }, [&] { client.step(); }));
    if (!reset) ::close(accepted);
    EXPECT_EQ(brokeLines(" broke"),
              reset ? std::vector<std::string>{"network: the connection to the host broke: " + cause}
                    : std::vector<std::string>{});
    ::close(listener);
    settings = loopbackSettings();
  }
  setNetLogFunction(nullptr);
}

TEST_F(NetworkGameTest, ConnectionsThatFindNoSeatAreRefused) {
  const struct {
    const char* name;
    NetworkGameState state;
    const char* reason;
  } cases[] = {
      {"every seat taken", NetworkGameState::ServerLobby, "ID_MULTIPLAYER_GAMEFULL"},
      {"match running, a seat free", NetworkGameState::ServerInMatch, "ID_MULTIPLAYER_GAMEBUSY"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    settings = loopbackSettings();
    auto host = makeHost();
    host->game.maxPlayers = c.state == NetworkGameState::ServerLobby ? 2 : 4;
    auto ann = join(*host, 1, "Ann");
    host->game.state = c.state;
    int raw = sockettest::rawConnect(settings.tcpPort);
    RawFrame refusal;
    for (int i = 0; i < 50 && refusal.bits == 0xFFFFFFFFu; ++i) {
      host->step();
      pollfd entry{raw, POLLIN, 0};
      if (::poll(&entry, 1, 10) > 0) {
        refusal = readFrame(raw);
      }
    }
    EXPECT_NE(reasonIn(refusal).find(c.reason), std::string::npos);
    EXPECT_TRUE(sockettest::rawSeesEnd(raw));
    EXPECT_EQ(host->game.getServer()->getConnectedCount(), 1);
    EXPECT_FALSE(host->game.slots[2].occupied);
    ::close(raw);
  }
}

TEST_F(NetworkGameTest, TheReasonDecidesTheConnectionLostText) {
  const struct {
    DisconnectReason reason;
    const char* text;
  } cases[] = {
      {DisconnectReason::ConnectionLost, "LostConnectionToServerMessage"},
      {DisconnectReason::WrongPassword, "WrongPasswortMessage"},
      {DisconnectReason::MatchBusy, "GameBusyMessage"},
      {DisconnectReason::GameFull, "GameFullMessage"},
  };
  for (const auto& c : cases) {
    Peer client(settings);
    client.game.joinGame("127.0.0.1");
    client.game.onDisconnected(c.reason);
    EXPECT_EQ(client.game.state, NetworkGameState::Idle);
    EXPECT_EQ(client.game.getClient(), nullptr);
    EXPECT_EQ(client.screens.boxes, (std::vector<std::string>{c.text}));
  }
}

TEST_F(NetworkGameTest, SessionsStartWithEmptyQueues) {
  Peer peer(settings);
  peer.game.toClients.push(new MPPingEvent());
  peer.game.toServer.push(new MPAckPingEvent());
  ASSERT_TRUE(peer.game.hostGame("Host"));
  EXPECT_TRUE(peer.game.toClients.empty());
  EXPECT_TRUE(peer.game.toServer.empty());
  // Hosting again listens on the same port again.
  peer.game.toClients.push(new MPPingEvent());
  ASSERT_TRUE(peer.game.hostGame("Host"));
  EXPECT_TRUE(peer.game.toClients.empty());

  peer.game.toClients.push(new MPPingEvent());
  peer.game.stopServer();
  EXPECT_TRUE(peer.game.toClients.empty());

  peer.game.toServer.push(new MPAckPingEvent());
  peer.game.joinGame("127.0.0.1");
  EXPECT_TRUE(peer.game.toServer.empty());
  peer.game.toServer.push(new MPAckPingEvent());
  peer.game.stopClient();
  EXPECT_TRUE(peer.game.toServer.empty());
}

TEST_F(NetworkGameTest, DeparturesAreToldWithTheKeyOfTheState) {
  auto host = makeHost();
  const struct {
    NetworkGameState state;
    LanScreen screen;
    bool overlay;  // a box or the rules lie over the screen
    LanDeparture how;
    const char* key;
    const char* screenCall;  // null: none
  } cases[] = {
      {NetworkGameState::ServerLobby, LanScreen::Lobby, false, LanDeparture::Left,
       "ID_MULTIPLAYER_LEAVELOBBY", "lobbyLeft 1 Ann"},
      {NetworkGameState::ServerInMatch, LanScreen::Game, false, LanDeparture::Left, "ID_MULTIPLAY_LEAVE",
       "gameLeft 1"},
      // The running match hears it under any overlay, and so does the lobby's chat.
      {NetworkGameState::ServerInMatch, LanScreen::Game, true, LanDeparture::Left, "ID_MULTIPLAY_LEAVE",
       "gameLeft 1"},
      {NetworkGameState::ServerLobby, LanScreen::Lobby, true, LanDeparture::Left, "ID_MULTIPLAYER_LEAVELOBBY",
       "lobbyLeft 1 Ann"},
      // A connection dropped for its silence is told as broken, in the lobby and the match.
      {NetworkGameState::ServerLobby, LanScreen::Lobby, false, LanDeparture::Lost,
       "ID_MULTIPLAYER_CONNECTION_BROKEN", "lobbyLost 1 Ann"},
      {NetworkGameState::ServerInMatch, LanScreen::Game, false, LanDeparture::Lost,
       "ID_MULTIPLAYER_CONNECTION_BROKEN", "gameLeft 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + (c.overlay ? " under an overlay" : ""));
    host->screens.departures.clear();
    host->game.state = c.state;
    host->screens.current = c.screen;
    host->screens.overlay = c.overlay;
    host->screens.calls.clear();
    host->game.toClients.discardAll();
    NetworkPlayerSlot& seat = host->game.slots[1];
    seat.occupied = true;
    seat.type = NetworkPlayerType::Human;
    seat.connectionIndex = 2;
    seat.playerIndex = 1;
    seat.name = "Ann";
    host->game.onPlayerLeft(2, c.how);
    EXPECT_EQ(host->screens.departures,
              std::vector<std::string>{c.how == LanDeparture::Left ? "1 Ann left" : "1 Ann lost"});
    std::vector<std::string> sent = drain(host->game.toClients, EventSide::Client);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], std::string("MPOnPlayerDisconnectedEvent ") + c.key + " 1");
    EXPECT_EQ(sent[1], "MPPlayerInfoEvent");
    EXPECT_EQ(host->screens.calls,
              c.screenCall != nullptr ? std::vector<std::string>{c.screenCall} : std::vector<std::string>{});
    EXPECT_FALSE(seat.occupied);
    EXPECT_EQ(seat.type, NetworkPlayerType::Human) << "the seat keeps its configuration";
  }

  // A computer seat has no connection to leave by.
  host->game.addComputerPlayer(3, 1, "CPU");
  host->game.toClients.discardAll();
  host->game.onConnectionClosed(-1);
  EXPECT_TRUE(host->game.slots[3].occupied);
}

// A client that says goodbye has left, whatever it does with its connection afterwards:
// the host tells the leave at once, closes the connection itself and has the seat free
// for the next player; a crash of that client later is told as nothing more.
TEST_F(NetworkGameTest, AGoodbyeIsALeaveAndFreesTheSeatAtOnce) {
  for (const bool inMatch : {false, true}) {
    SCOPED_TRACE(inMatch ? "in the match" : "in the lobby");
    settings = loopbackSettings();
    auto host = makeHost();
    host->game.maxPlayers = 2;
    int bert = rawJoin(settings.tcpPort, "Bert");
    ASSERT_TRUE(pumpUntil([&] { return host->game.slots[1].name == "Bert"; }, [&] { host->step(); }));
    if (inMatch) {
      host->game.state = NetworkGameState::ServerInMatch;
      host->screens.current = LanScreen::Game;
    }
    host->screens.calls.clear();
    setNetLogFunction(keepLogLine);
    logLines.clear();
    ASSERT_TRUE(sockettest::rawSend(bert, frameOf(new MPGoodbyeEvent(), 2)));
    ASSERT_TRUE(pumpUntil([&] { return !host->game.slots[1].occupied; }, [&] { host->step(); }));
    setNetLogFunction(nullptr);
    EXPECT_EQ(host->screens.departures, std::vector<std::string>{"1 Bert left"});
    EXPECT_EQ(host->screens.calls, std::vector<std::string>{inMatch ? "gameLeft 1" : "lobbyLeft 1 Bert"});
    EXPECT_EQ(logLines, std::vector<std::string>{std::string("network: P1 Bert leaves the ") +
                                                 (inMatch ? "match" : "lobby")});
    EXPECT_EQ(host->game.getServer()->getConnectedCount(), 0) << "the index is free at once";
    EXPECT_TRUE(sockettest::rawSeesEnd(bert)) << "the host closed the connection";

    // The seat takes the next player at once (a lobby, which admits players).
    host->game.state = NetworkGameState::ServerLobby;
    int next = rawJoin(settings.tcpPort, "Next");
    ASSERT_TRUE(pumpUntil([&] { return host->game.slots[1].occupied; }, [&] { host->step(); }));
    const RawFrame first = readFrame(next);
    ASSERT_EQ(first.bytes.size(), 16u);
    EXPECT_EQ(first.bytes[12], 1) << "seat 1";
    // Bert's program dies now: nothing more is told.
    endRaw(bert, true);
    for (int i = 0; i < 20; ++i) host->step();
    EXPECT_EQ(host->screens.departures.size(), 1u);
    EXPECT_TRUE(host->game.slots[1].occupied);
    ::close(next);
  }
}

TEST_F(NetworkGameTest, AClientSeatsTheMatchFromItsSlots) {
  Peer client(settings);
  NetworkGame& game = client.game;
  game.slots[0].type = NetworkPlayerType::Human;
  game.slots[0].name = "Host";
  game.slots[1].type = NetworkPlayerType::Computer;
  game.slots[1].aiLevel = 3;
  game.slots[2].type = NetworkPlayerType::None;
  game.slots[3].type = NetworkPlayerType::Human;
  game.slots[3].name = "Me";
  game.localPlayerIndex = 3;
  game.timeLimitIndex = 3;
  game.startClientMatch(false, 3);
  EXPECT_EQ(game.state, NetworkGameState::ClientInMatch);
  EXPECT_EQ(client.screens.calls, (std::vector<std::string>{
                                      "seat 0 Host human ai0 colour0",
                                      "seat 1 PlayerNameComputer computer ai3 colour1",
                                      "seat 2 Me human local ai0 colour3",
                                      "prepare classic 3 120",
                                      "enterGame",
                                  }));
  client.screens.calls.clear();
  game.timeLimitIndex = 6;
  game.startClientMatch(true, 3);
  EXPECT_EQ(client.screens.calls[3], "prepare moorvale 3 -1");
  EXPECT_TRUE(game.variant);

  // A count that does not fit the roster's seats (or any match) cannot be seated: the
  // message has no effect.
  for (int count : {-1, 0, 1, 2, 4, 5, 99}) {
    client.screens.calls.clear();
    game.state = NetworkGameState::ClientInLobby;
    game.startClientMatch(false, count);
    EXPECT_EQ(game.state, NetworkGameState::ClientInLobby) << count;
    EXPECT_TRUE(client.screens.calls.empty()) << count;
  }
}

TEST_F(NetworkGameTest, ChatGoesOutAndShowsByState) {
  Peer peer(settings);
  peer.game.setPlayerName("Ann");
  peer.game.sendChat("hello");
  EXPECT_EQ(drain(peer.game.toServer, EventSide::Host), (std::vector<std::string>{"MPReportChatEvent"}));
  EXPECT_TRUE(peer.screens.calls.empty());

  peer.game.state = NetworkGameState::ServerLobby;
  peer.screens.current = LanScreen::Lobby;
  peer.game.sendChat("hi");
  peer.screens.current = LanScreen::Game;
  peer.game.sendChat("ho");
  peer.screens.overlay = true;  // the game's chat, under a box
  peer.game.sendChat("hum");
  EXPECT_EQ(drain(peer.game.toClients, EventSide::Client),
            (std::vector<std::string>{"MPChatEvent", "MPChatEvent", "MPChatEvent"}));
  EXPECT_EQ(peer.screens.calls, (std::vector<std::string>{"lobbyChat Ann: hi #0", "gameChat Ann: ho #0",
                                                          "gameChat Ann: hum #0"}));
}

// Two machines' worth of settings on one: both on every address, or each on
// an address of its own with the client's search sent straight to the host.
TEST_F(NetworkGameTest, TheLanSearchFindsAHostInItsLobby) {
  const struct {
    const char* name;
    const char* hostBind;
    const char* clientBind;
    const char* clientBroadcast;
  } cases[] = {
      {"both on every address", "0.0.0.0", "0.0.0.0", "127.255.255.255"},
      {"an address each", "127.0.0.1", "127.0.0.2", "127.0.0.1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    settings = loopbackSettings();
    settings.bindAddress = c.hostBind;
    auto host = makeHost();
    host->game.maxPlayers = 2;
    host->game.password = "secret";
    NetworkSettings clientSettings = settings;
    clientSettings.bindAddress = c.clientBind;
    clientSettings.broadcastAddress = c.clientBroadcast;
    Peer client(clientSettings);
    client.game.refreshLanGames("game=DRUVANMARK");
    ASSERT_TRUE(pumpUntil([&] { return !client.screens.listings.empty(); },
                          [&] {
                            host->step();
                            client.step();
                          }));
    const LanMatchListing& found = client.screens.listings[0];
    EXPECT_EQ(found.serverName, "Druvan_Server");
    EXPECT_EQ(found.playerCount, 1);
    EXPECT_EQ(found.maxPlayers, 2);
    EXPECT_TRUE(found.passwordProtected);
    EXPECT_EQ(found.timeLimitIndex, -1);
    EXPECT_FALSE(found.variant);
    EXPECT_EQ(found.address, "127.0.0.1");

    // The listed address and the client's own port setting reach the host.
    client.game.setPlayerName("Ann");
    client.game.setPassword("secret");
    client.game.joinGame(found.address.c_str());
    EXPECT_TRUE(pumpUntil([&] { return client.observer.count(MPEventId::SetClientId) == 1; },
                          [&] {
                            host->step();
                            client.step();
                          }));
  }
}

// A search that cannot be sent (here the loopback guard refuses the default limited
// broadcast) reports it to its caller at every refresh and says why in the log once
// while the cause lasts.
TEST_F(NetworkGameTest, AnUnsentSearchIsReportedAndLoggedOnce) {
  NetworkSettings clientSettings = loopbackSettings();
  clientSettings.broadcastAddress = "255.255.255.255";
  Peer client(clientSettings);
  logLines.clear();
  setNetLogFunction(keepLogLine);
  EXPECT_FALSE(client.game.refreshLanGames("game=DRUVANMARK"));
  EXPECT_FALSE(client.game.refreshLanGames("game=DRUVANMARK"));
  setNetLogFunction(nullptr);
  ASSERT_EQ(logLines.size(), 1u);
  EXPECT_EQ(logLines[0].rfind("network: no LAN search could be sent: 255.255.255.255", 0), 0u) << logLines[0];
}

}  // namespace
