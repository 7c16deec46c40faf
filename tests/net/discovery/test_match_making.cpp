// LAN discovery between objects on this machine. Every datagram goes to
// 127.0.0.0/8: the loopback guard is switched on before any socket exists, and
// broadcasts use 127.255.255.255, which the kernel delivers on lo.

#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "net/discovery/CGenericUrl.h"
#include "net/discovery/CMatchMakingSystem.h"
#include "net/discovery/MatchMakingDatagram.h"
#include "platform/net/UdpSocket.h"

using druvan::platform::UdpEndpoint;
using druvan::platform::UdpSend;
using druvan::platform::UdpSocket;
using druvan::platform::UdpWait;

namespace {

const bool loopbackGuardOn = [] {
  setenv("DRUVAN_LOOPBACK_ONLY", "1", 1);
  return true;
}();

constexpr uint32_t kLoopback = 0x7F000001u;
constexpr int kWaitMs = 3000;

// Two distinct UDP ports that were free a moment ago (both probes are held
// open together, so the kernel cannot hand out the same port twice).
std::pair<uint16_t, uint16_t> freePorts() {
  UdpSocket first, second;
  if (!first.open() || !first.bind(kLoopback, 0) || !second.open() || !second.bind(kLoopback, 0))
    return {0, 0};
  return {first.localPort(), second.localPort()};
}

uint16_t freePort() { return freePorts().first; }

// True when a datagram waits on the socket within timeoutMs.
bool readable(int fd, int timeoutMs) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, timeoutMs) > 0 && (p.revents & POLLIN);
}

std::string textOfLength(std::size_t length) { return "k=" + std::string(length - 2, 'v'); }

struct ReceivedReply {
  std::string sender;
  std::string text;
  float latency;
};

struct ReceivedQuery {
  std::string sender;
  std::string text;
};

// Records what the discovery hears and answers each query with the texts of
// `answers` (appended in order; an empty text appends a null entry).
class RecordingSink : public IMatchMakingSystemEventSink {
 public:
  void onReply(const std::string& sender, IGenericUrl* reply, float latency) override {
    std::string text;
    reply->toString(text);
    replies.push_back({sender, text, latency});
  }

  void onQuery(const std::string& sender, IGenericUrl* query, std::vector<IGenericUrl*>& out) override {
    std::string text;
    query->toString(text);
    queries.push_back({sender, text});
    for (const auto& answer : answers) {
      if (answer.empty()) {
        out.push_back(nullptr);
        continue;
      }
      CGenericUrl* reply = genericUrlPool().acquire();
      // set() keeps long values whole; the texts here are all k=...
      reply->set(answer.substr(0, answer.find('=')), answer.substr(answer.find('=') + 1));
      out.push_back(reply);
    }
  }

  std::vector<std::string> answers;
  std::vector<ReceivedReply> replies;
  std::vector<ReceivedQuery> queries;
};

// Updates the systems until done() holds or the time runs out; checks that no
// update hands more than one datagram to a sink.
bool pumpUntil(const std::function<bool()>& done,
               std::vector<std::pair<CMatchMakingSystem*, RecordingSink*>> systems) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::vector<pollfd> fds;
    for (auto& s : systems) fds.push_back({s.first->getSocket(), POLLIN, 0});
    ::poll(fds.data(), fds.size(), 20);
    for (auto& s : systems) {
      std::size_t before = s.second->replies.size() + s.second->queries.size();
      EXPECT_TRUE(s.first->update());
      EXPECT_LE(s.second->replies.size() + s.second->queries.size(), before + 1);
    }
  }
  return true;
}

CGenericUrl* makeUrl(const std::string& text) {
  CGenericUrl* url = genericUrlPool().acquire();
  EXPECT_TRUE(url->parse(text)) << text;
  return url;
}

class MatchMakingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(loopbackGuardOn);
    std::tie(hostPort, clientPort) = freePorts();
    ASSERT_NE(hostPort, 0);
    ASSERT_NE(clientPort, 0);
    ASSERT_NE(hostPort, clientPort);
    for (CMatchMakingSystem* s : {&host, &client}) ASSERT_TRUE(s->setBroadcastAddress("127.255.255.255"));
    ASSERT_TRUE(host.start(hostPort, &hostSink, false));
    ASSERT_TRUE(client.start(clientPort, &clientSink, false));
    std::srand(4242);  // fixed query ids from here on
    query = makeUrl("game=DRUVANMARK");
    urlsInUse = genericUrlPool().inUseCount();
  }

  void TearDown() override {
    EXPECT_EQ(genericUrlPool().inUseCount(), urlsInUse) << "a dictionary was not released";
    genericUrlPool().release(query);
    host.stop();
    client.stop();
  }

  bool pumpBoth(const std::function<bool()>& done) {
    return pumpUntil(done, {{&host, &hostSink}, {&client, &clientSink}});
  }

  // A raw socket on loopback for hand-made datagrams.
  void openRaw(UdpSocket& raw) {
    ASSERT_TRUE(raw.open());
    ASSERT_TRUE(raw.bind(kLoopback, 0));
  }

  CMatchMakingSystem host;
  CMatchMakingSystem client;
  RecordingSink hostSink;
  RecordingSink clientSink;
  uint16_t hostPort = 0;
  uint16_t clientPort = 0;
  CGenericUrl* query = nullptr;
  std::size_t urlsInUse = 0;
};

TEST_F(MatchMakingTest, BroadcastQueryIsAnsweredWithLatency) {
  hostSink.answers = {"server_name=Druvan_Server"};
  ASSERT_TRUE(client.send(hostPort, query, "", false));
  ASSERT_TRUE(pumpBoth([&] { return !clientSink.replies.empty(); }));

  // (The search's repeats may have come in too.)
  ASSERT_GE(hostSink.queries.size(), 1u);
  EXPECT_EQ(hostSink.queries[0].sender, "127.0.0.1");
  EXPECT_EQ(hostSink.queries[0].text, "game=DRUVANMARK");
  ASSERT_EQ(clientSink.replies.size(), 1u);
  EXPECT_EQ(clientSink.replies[0].sender, "127.0.0.1");
  EXPECT_EQ(clientSink.replies[0].text, "server_name=Druvan_Server");
  EXPECT_GE(clientSink.replies[0].latency, 0.0f);
  EXPECT_LT(clientSink.replies[0].latency, kWaitMs / 1000.0f);
  EXPECT_TRUE(hostSink.replies.empty());
  EXPECT_TRUE(clientSink.queries.empty());
}

// A search goes out three times a short moment apart with one query id, so one lost
// datagram does not hide a host; a query to one address goes out once; a new search
// ends the repeats of the last one.
TEST_F(MatchMakingTest, ASearchIsRepeatedWithItsIdAndAQueryToAnAddressIsNot) {
  UdpSocket raw;
  openRaw(raw);
  ASSERT_TRUE(client.setBroadcastAddress("127.0.0.1"));
  // The query ids heard within `ms` while the client is updated.
  auto heardFor = [&](int ms) {
    std::vector<uint16_t> ids;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
      EXPECT_TRUE(client.update());
      while (readable(raw.nativeHandle(), 5)) {
        uint8_t buffer[matchmaking::kReceiveBufferSize];
        UdpEndpoint from;
        const long received = raw.receiveFrom(buffer, sizeof buffer, from);
        MatchMakingHeader header;
        if (received > 0 && matchmaking::readDatagram(buffer, static_cast<std::size_t>(received),
                                                      static_cast<std::size_t>(received),
                                                      header) == matchmaking::Verdict::Accept)
          ids.push_back(header.queryId);
      }
    }
    return ids;
  };
  const int repeatsMs = CMatchMakingSystem::kSearchRepeats * CMatchMakingSystem::kSearchRepeatGapMs;

  ASSERT_TRUE(client.send(raw.localPort(), query, "", false));
  const uint16_t id = client.getQueryId();
  EXPECT_EQ(heardFor(repeatsMs + 500), std::vector<uint16_t>(1 + CMatchMakingSystem::kSearchRepeats, id));

  ASSERT_TRUE(client.send(raw.localPort(), query, "127.0.0.1", false));
  EXPECT_EQ(heardFor(repeatsMs + 300), std::vector<uint16_t>{client.getQueryId()});

  ASSERT_TRUE(client.send(raw.localPort(), query, "", false));
  const uint16_t first = client.getQueryId();
  ASSERT_TRUE(client.send(raw.localPort(), query, "", false));
  const uint16_t second = client.getQueryId();
  std::vector<uint16_t> expected(1 + CMatchMakingSystem::kSearchRepeats, second);
  expected.insert(expected.begin(), first);
  EXPECT_EQ(heardFor(repeatsMs + 500), expected);
}

TEST_F(MatchMakingTest, RepliesArriveLastAppendedFirst) {
  hostSink.answers = {"n=first", "", "n=second"};
  ASSERT_TRUE(client.send(hostPort, query, "127.0.0.1", false));
  ASSERT_TRUE(pumpBoth([&] { return clientSink.replies.size() >= 2; }));
  ASSERT_EQ(clientSink.replies.size(), 2u);
  EXPECT_EQ(clientSink.replies[0].text, "n=second");
  EXPECT_EQ(clientSink.replies[1].text, "n=first");
}

TEST_F(MatchMakingTest, LateReplyAcceptedOnlyWithKeptQueryId) {
  hostSink.answers = {"n=1"};
  ASSERT_TRUE(client.send(hostPort, query, "127.0.0.1", false));
  const uint16_t firstId = client.getQueryId();
  ASSERT_TRUE(pumpUntil([&] { return hostSink.queries.size() == 1; }, {{&host, &hostSink}}));

  // Sent again with the kept id: the answer to the first query still counts.
  ASSERT_TRUE(client.send(hostPort, query, "127.0.0.1", true));
  EXPECT_EQ(client.getQueryId(), firstId);
  ASSERT_TRUE(readable(client.getSocket(), kWaitMs));
  EXPECT_TRUE(client.update());
  ASSERT_EQ(clientSink.replies.size(), 1u);

  // The host answers the repeated query, but the client has moved on to a new id.
  ASSERT_TRUE(pumpUntil([&] { return hostSink.queries.size() == 2; }, {{&host, &hostSink}}));
  ASSERT_TRUE(client.send(hostPort, query, "127.0.0.1", false));
  ASSERT_NE(client.getQueryId(), firstId);
  ASSERT_TRUE(readable(client.getSocket(), kWaitMs));
  EXPECT_TRUE(client.update());
  EXPECT_EQ(clientSink.replies.size(), 1u);
  EXPECT_FALSE(readable(client.getSocket(), 0)) << "the stale reply was not consumed";

  // The answer to the new query is accepted.
  ASSERT_TRUE(pumpBoth([&] { return clientSink.replies.size() == 2; }));
}

TEST_F(MatchMakingTest, QueryIdsStayWithin15Bits) {
  for (int i = 0; i < 200; ++i) {
    ASSERT_TRUE(client.send(hostPort, query, "127.0.0.1", false));
    ASSERT_LE(client.getQueryId(), 32767) << "query " << i;
  }
}

TEST_F(MatchMakingTest, AcceptAnyReplyTakesForeignIds) {
  CMatchMakingSystem open;
  RecordingSink openSink;
  uint16_t openPort = freePort();
  ASSERT_TRUE(open.start(openPort, &openSink, true));
  UdpSocket raw;
  openRaw(raw);
  const uint8_t reply[] = {0x12, 0x34, 0x80, 0x03, 'a', '=', '1'};
  ASSERT_EQ(raw.sendTo({kLoopback, openPort}, reply, sizeof reply, nullptr, 0), UdpSend::Sent);
  ASSERT_TRUE(pumpUntil([&] { return !openSink.replies.empty(); }, {{&open, &openSink}}));
  EXPECT_EQ(openSink.replies[0].text, "a=1");
  open.stop();
}

TEST_F(MatchMakingTest, QueryLengthLimit) {
  CGenericUrl* longest = makeUrl(textOfLength(2047));
  CGenericUrl* tooLong = makeUrl(textOfLength(2048));
  CGenericUrl* marker = makeUrl("marker=1");
  EXPECT_FALSE(client.send(hostPort, tooLong, "127.0.0.1", false));
  EXPECT_TRUE(client.send(hostPort, longest, "127.0.0.1", false));
  EXPECT_TRUE(client.send(hostPort, marker, "127.0.0.1", false));
  ASSERT_TRUE(pumpBoth([&] { return hostSink.queries.size() == 2; }));
  EXPECT_EQ(hostSink.queries[0].text.size(), 2047u);
  EXPECT_EQ(hostSink.queries[1].text, "marker=1");
  for (CGenericUrl* url : {longest, tooLong, marker}) genericUrlPool().release(url);
}

TEST_F(MatchMakingTest, ReplyLengthLimit) {
  // The longest reply is sent and accepted by the other side.
  hostSink.answers = {textOfLength(2048)};
  ASSERT_TRUE(client.send(hostPort, query, "127.0.0.1", false));
  ASSERT_TRUE(pumpBoth([&] { return !clientSink.replies.empty(); }));
  EXPECT_EQ(clientSink.replies[0].text.size(), 2048u);

  // One byte more is not sent, and still released (TearDown checks the pool).
  hostSink.answers = {"marker=1", textOfLength(2049)};
  UdpSocket raw;
  openRaw(raw);
  const uint8_t rawQuery[] = {0xBE, 0xEF, 0x00, 0x03, 'q', '=', '1'};
  ASSERT_EQ(raw.sendTo({kLoopback, hostPort}, rawQuery, sizeof rawQuery, nullptr, 0), UdpSend::Sent);
  ASSERT_TRUE(pumpUntil([&] { return hostSink.queries.size() == 2; }, {{&host, &hostSink}}));
  ASSERT_EQ(raw.waitReadable(kWaitMs), UdpWait::Ready);
  uint8_t buffer[4096];
  UdpEndpoint from;
  long n = raw.receiveFrom(buffer, sizeof buffer, from);
  // Header in network order: the query's id, then L with the reply flag.
  const uint8_t expected[] = {0xBE, 0xEF, 0x80, 0x08, 'm', 'a', 'r', 'k', 'e', 'r', '=', '1'};
  ASSERT_EQ(n, static_cast<long>(sizeof expected));
  EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + n),
            std::vector<uint8_t>(expected, expected + sizeof expected));
  EXPECT_EQ(from.port, hostPort);
  EXPECT_EQ(raw.waitReadable(0), UdpWait::Empty);
}

std::vector<uint8_t> datagram(uint16_t id, uint16_t lengthField, const std::string& text) {
  std::string bytes;
  bytes += static_cast<char>(id >> 8);
  bytes += static_cast<char>(id & 0xFF);
  bytes += static_cast<char>(lengthField >> 8);
  bytes += static_cast<char>(lengthField & 0xFF);
  bytes += text;
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Malformed datagrams are each taken off the queue by one update, without a
// report and without stopping later updates.
TEST_F(MatchMakingTest, MalformedDatagramsAreDropped) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"empty datagram", {}},
      {"short header", {0x00, 0x01, 0x00}},
      {"header without text", datagram(1, 0, "")},
      {"length field 3000", datagram(1, 3000, std::string(3000, 'x'))},
      {"length field 3000, no text", datagram(1, 3000, "")},
      {"longer than the buffer", datagram(1, 2048, textOfLength(2048) + std::string(200, 'x'))},
      {"near the largest datagram", datagram(1, 2048, std::string(65000, 'x'))},
      {"truncated text", datagram(1, 10, "a=1234")},
      {"one byte more than its length", datagram(1, 5, "a=123;")},
      {"unparsable: trailing separator", datagram(1, 4, "a=1;")},
      {"unparsable: = in value", datagram(1, 5, "a=1=2")},
      {"reply to another query", datagram(0x4321, 0x8003, "a=1")},
  };
  hostSink.answers = {"n=1"};
  UdpSocket raw;
  openRaw(raw);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(raw.sendTo({kLoopback, hostPort}, c.bytes.data(), c.bytes.size(), nullptr, 0), UdpSend::Sent);
    ASSERT_TRUE(readable(host.getSocket(), kWaitMs));
    EXPECT_TRUE(host.update());
    EXPECT_FALSE(readable(host.getSocket(), 0)) << "datagram left queued";
    EXPECT_TRUE(hostSink.queries.empty());
    EXPECT_TRUE(hostSink.replies.empty());
    EXPECT_TRUE(host.update());  // nothing waiting
  }
  EXPECT_EQ(raw.waitReadable(0), UdpWait::Empty) << "a malformed query was answered";

  // A good query after all of them is still answered.
  ASSERT_TRUE(client.send(hostPort, query, "127.0.0.1", false));
  ASSERT_TRUE(pumpBoth([&] { return clientSink.replies.size() == 1; }));
  EXPECT_EQ(hostSink.queries.size(), 1u);
}

TEST(MatchMakingLifecycle, StartSendUpdateStop) {
  ASSERT_TRUE(loopbackGuardOn);
  RecordingSink sink;
  CMatchMakingSystem system;
  CGenericUrl query;
  ASSERT_TRUE(query.parse("game=DRUVANMARK"));
  CGenericUrl empty;
  EXPECT_FALSE(system.update());
  EXPECT_FALSE(system.send(29001, &query, "127.0.0.1", false));
  EXPECT_EQ(system.getSocket(), -1);

  const uint16_t port = freePort();
  EXPECT_FALSE(system.start(0, &sink, false));
  EXPECT_FALSE(system.start(port, nullptr, false));
  EXPECT_EQ(system.getSocket(), -1);

  // A bind address that is not on this machine makes start fail cleanly.
  ASSERT_TRUE(system.setBindAddress("203.0.113.9"));
  EXPECT_FALSE(system.start(port, &sink, false));
  EXPECT_EQ(system.getSocket(), -1);
  EXPECT_EQ(system.lastFailure().rfind("bind: ", 0), 0u) << system.lastFailure();
  EXPECT_FALSE(system.send(port, &query, "", false));
  EXPECT_EQ(system.lastFailure().rfind("bind: ", 0), 0u) << system.lastFailure();
  EXPECT_FALSE(system.update());

  ASSERT_TRUE(system.setBindAddress("127.0.0.1"));
  ASSERT_TRUE(system.start(port, &sink, false));
  const int fd = system.getSocket();
  EXPECT_GE(fd, 0);
  EXPECT_TRUE(system.start(port, &sink, false));  // already started
  EXPECT_EQ(system.getSocket(), fd);
  EXPECT_TRUE(system.update());

  EXPECT_FALSE(system.send(0, &query, "127.0.0.1", false));
  EXPECT_FALSE(system.send(port, nullptr, "127.0.0.1", false));
  EXPECT_FALSE(system.send(port, &empty, "127.0.0.1", false));
  EXPECT_FALSE(system.setBroadcastAddress("localhost"));
  // An address that does not parse fails instead of becoming a broadcast.
  EXPECT_FALSE(system.send(port, &query, "not-an-address", false));
  EXPECT_FALSE(system.send(port, &query, "127.1", false));

  // A query to ourselves arrives as a query.
  std::srand(7);
  do {
    ASSERT_TRUE(system.send(port, &query, "127.0.0.1", false));
  } while (system.getQueryId() == 0);
  ASSERT_TRUE(pumpUntil([&] { return !sink.queries.empty(); }, {{&system, &sink}}));

  system.stop();
  EXPECT_EQ(system.getSocket(), -1);
  EXPECT_EQ(system.getQueryId(), 0);
  EXPECT_FALSE(system.update());
  system.stop();  // a second stop changes nothing
}

// The limited broadcast also goes to every interface's own broadcast address (a LAN
// without a default route has no route for it; a second network is reached only this
// way); any other configured address stands alone; the loopback guard leaves out
// every interface address outside 127.0.0.0/8.
TEST(MatchMakingDestinations, LimitedBroadcastAddsEachInterfaceThatCanBroadcast) {
  using localaddress::InterfaceEntry;
  const InterfaceEntry lo{"127.0.0.1", true, false, true, ""};
  const InterfaceEntry netA{"192.0.2.3", true, false, false, "192.0.2.255"};
  const InterfaceEntry netB{"198.51.100.3", true, false, false, "198.51.100.255"};
  const InterfaceEntry secondOnA{"192.0.2.4", true, false, false, "192.0.2.255"};
  const InterfaceEntry down{"203.0.113.3", false, false, false, "203.0.113.255"};
  const InterfaceEntry tunnel{"10.8.0.2", true, true, false, ""};
  const InterfaceEntry noAddress{"203.0.113.7", true, false, false, ""};
  const InterfaceEntry loopbackNet{"127.0.0.2", true, false, false, "127.255.255.255"};
  const std::vector<InterfaceEntry> all{lo, netA, down, tunnel, netB, secondOnA, noAddress, loopbackNet};
  uint32_t limited = 0, a = 0, b = 0, loopbackBroadcast = 0, other = 0;
  ASSERT_TRUE(druvan::platform::parseIPv4("255.255.255.255", limited));
  ASSERT_TRUE(druvan::platform::parseIPv4("192.0.2.255", a));
  ASSERT_TRUE(druvan::platform::parseIPv4("198.51.100.255", b));
  ASSERT_TRUE(druvan::platform::parseIPv4("127.255.255.255", loopbackBroadcast));
  ASSERT_TRUE(druvan::platform::parseIPv4("198.51.100.7", other));
  const struct {
    const char* name;
    bool guard;
    uint32_t configured;
    std::vector<InterfaceEntry> interfaces;
    std::vector<uint32_t> expected;
  } cases[] = {
      {"every network once", false, limited, all, {limited, a, b, loopbackBroadcast}},
      {"no interface", false, limited, {lo, down}, {limited}},
      {"a configured address as it stands", false, other, all, {other}},
      {"the guard keeps 127.0.0.0/8", true, limited, all, {limited, loopbackBroadcast}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    setenv("DRUVAN_LOOPBACK_ONLY", c.guard ? "1" : "0", 1);
    EXPECT_EQ(searchDestinations(c.configured, c.interfaces), c.expected);
  }
  setenv("DRUVAN_LOOPBACK_ONLY", "1", 1);
}

// A search that cannot go out anywhere returns false and says why; the next one that
// is sent clears the reason.
TEST(MatchMakingDestinations, ASearchThatCannotBeSentSaysWhy) {
  ASSERT_TRUE(loopbackGuardOn);
  RecordingSink sink;
  CMatchMakingSystem system;
  CGenericUrl query;
  ASSERT_TRUE(query.parse("game=DRUVANMARK"));
  ASSERT_TRUE(system.setBindAddress("127.0.0.1"));
  const uint16_t port = freePort();
  ASSERT_TRUE(system.start(port, &sink, false));
  EXPECT_TRUE(system.lastFailure().empty());
  // The default limited broadcast lies outside what the guard allows.
  EXPECT_FALSE(system.send(port, &query, "", false));
  EXPECT_NE(system.lastFailure().find("255.255.255.255: outside 127.0.0.0/8"), std::string::npos)
      << system.lastFailure();
  ASSERT_TRUE(system.setBroadcastAddress("127.255.255.255"));
  EXPECT_TRUE(system.send(port, &query, "", false));
  EXPECT_TRUE(system.lastFailure().empty()) << system.lastFailure();
  system.stop();
}

TEST(MatchMakingLifecycle, PoolHandsOutDiscoveryObjects) {
  CMatchMakingSystem* a = matchMakingPool().acquire();
  CMatchMakingSystem* b = matchMakingPool().acquire();
  EXPECT_NE(a, b);
  EXPECT_EQ(a->getSocket(), -1);
  matchMakingPool().release(a);
  matchMakingPool().release(b);
  EXPECT_EQ(matchMakingPool().inUseCount(), 0u);
}

}  // namespace
