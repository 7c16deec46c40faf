/*
 * Drives CClient over loopback, mostly against a raw socket whose bytes and closing the test
 * controls, and once against a real CServer. A connect that returns true only starts an attempt;
 * the tests then call update repeatedly, and the outcome, the frames and the end of the connection
 * reach a recorder as event names in order. Waits are bounded by pumpUntil, so a missing report
 * fails a test instead of hanging it. Host names go through a resolver installed before the first
 * test runs.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "net/socket/CClient.h"
#include "net/socket/CServer.h"
#include "net/socket/SocketPools.h"
#include "platform/net/HostResolver.h"
#include "tests/net/socket/SocketTestSupport.h"

using namespace sockettest;
using Linkwerk::CClient;

namespace {

// No test may send a DNS query: one made-up name resolves to loopback.
class LoopbackResolver : public ::testing::Environment {
 public:
  void SetUp() override {
    setHostResolver([](const std::string& host, in_addr& address) {
      // Any other name fails to resolve, which is what the unknown-name case of BadHostsFailAtOnce
      // relies on.
      if (host != "druvan-host") {
        return false;
      }
      address.s_addr = htonl(INADDR_LOOPBACK);
      return true;
    });
  }
};
// The registration has to happen during static initialization, before the tests run; the variable
// exists only to cause it. GoogleTest owns the environment and deletes it.
[[maybe_unused]] ::testing::Environment* const resolverEnvironment =
    ::testing::AddGlobalTestEnvironment(new LoopbackResolver);

// A client connected to a raw listening socket.
class ClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    listener = rawListen();
    // rawListen binds port 0, so the port the kernel chose has to be read back from the socket.
    port = localPort(listener);
  }
  // A peer of -1 means that nothing was accepted or that the test has already closed the socket
  // itself.
  void TearDown() override {
    client.disconnect();
    if (peer != -1) {
      ::close(peer);
    }
    ::close(listener);
  }
  // The accept blocks and comes before the first update, so connect alone must get the handshake
  // going. A failed ASSERT here leaves only this helper, not the test that called it.
  void connectClient(const char* host = "127.0.0.1") {
    ASSERT_TRUE(client.connect(host, port, &recorder, 0));
    peer = ::accept(listener, nullptr, nullptr);
    ASSERT_NE(peer, -1);
    ASSERT_TRUE(pumpUntil([&] { return recorder.count("connected") == 1; }, [&] { client.update(0.0f); }));
    EXPECT_EQ(client.state(), CClient::ClientState::Connected);
  }

  int listener = -1;
  int peer = -1;
  std::uint16_t port = 0;
  ClientRecorder recorder;
  // Declared after the recorder, so it is destroyed first and its handler outlives it.
  CClient client;
};

TEST_F(ClientTest, SendsNumberedFramesWithTheStreamBytes) {
  CBitStream oneBit = streamOf(1);
  CBitStream longer = streamOf(257);
  ASSERT_TRUE(client.connect("127.0.0.1", port, &recorder, 0));
  EXPECT_FALSE(client.send(&oneBit));  // still connecting
  // A second connect is refused while the first attempt is still pending.
  EXPECT_FALSE(client.connect("127.0.0.1", port, &recorder, 0));
  peer = ::accept(listener, nullptr, nullptr);
  ASSERT_TRUE(pumpUntil([&] { return recorder.count("connected") == 1; }, [&] { client.update(0.0f); }));

  EXPECT_TRUE(client.send(&oneBit));
  EXPECT_TRUE(client.send(&longer));
  EXPECT_TRUE(client.send(&oneBit));
  // Each frame is an 8-byte header plus its bits rounded up to bytes: 1 bit gives 8 + 1 = 9, and
  // 257 bits give 8 + 33 = 41.
  std::vector<std::uint8_t> bytes = rawReceive(peer, 9 + 41 + 9);
  ASSERT_EQ(bytes.size(), 59u);

  struct Expected {
    std::size_t offset;
    std::uint32_t sequence;
    std::uint32_t bits;
  };
  // The offsets are running sums of the frame sizes: 0, 9, then 9 + 41 = 50. Sequence numbers
  // start at 0 and rise by one per accepted send; the send refused while connecting used none up.
  const Expected expected[] = {{0, 0, 1}, {9, 1, 257}, {50, 2, 1}};
  for (const Expected& e : expected) {
    FrameHeader header = FrameHeader::decode(bytes.data() + e.offset);
    EXPECT_EQ(header.sequence, e.sequence);
    EXPECT_EQ(header.payloadBits, e.bits);
  }
  EXPECT_EQ(bytes[8] & 0x80, 0x80);  // the one payload bit of the first frame
  // The second payload starts at 9 + 8 = 17, and its first 32 bytes fill one block of the stream.
  for (std::size_t i = 0; i < 32; ++i) {
    EXPECT_EQ(bytes[17 + i], longer.getBlocks()[0]->bytes[i]) << i;
  }
  // Byte 17 + 32 = 49 carries bit 257 alone, the first bit of the second block, so only the top
  // bit is compared.
  EXPECT_EQ(bytes[49] & 0x80, longer.getBlocks()[1]->bytes[0] & 0x80);
  // No update runs during this wait, so the count has to fall to zero without one.
  EXPECT_TRUE(pumpUntil([&] { return client.getBytesInFlight() == 0; }));
}

TEST_F(ClientTest, ReportsItsAddresses) {
  connectClient("druvan-host");
  Linkwerk::ConnectionAddresses addresses;
  ASSERT_TRUE(client.getAddresses(addresses));
  EXPECT_EQ(addresses.peerAddress, "127.0.0.1");
  EXPECT_EQ(addresses.peerPort, port);
  EXPECT_EQ(addresses.localAddress, "127.0.0.1");
  EXPECT_NE(addresses.localPort, 0);
  // The helper passes a budget of 0, which selects the default.
  EXPECT_EQ(client.getByteBudget(), Linkwerk::kDefaultByteBudget);
}

TEST_F(ClientTest, DisconnectDeliversWhatArrivedThenReportsOnce) {
  connectClient();
  std::vector<std::uint8_t> bytes = frame(0, 9);
  std::vector<std::uint8_t> second = frame(1, 300);
  bytes.insert(bytes.end(), second.begin(), second.end());
  ASSERT_TRUE(rawSend(peer, bytes));
  // Waits until the client's kernel has acknowledged the bytes; otherwise disconnect could run
  // before the frames had arrived.
  ASSERT_TRUE(rawFlushed(peer));

  // There was no update since the send, so both frames must be delivered from within disconnect,
  // ahead of its own report.
  client.disconnect();
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"connected", "frame", "frame", "disconnect"}));
  EXPECT_EQ(client.state(), CClient::ClientState::Idle);
  EXPECT_FALSE(client.update(0.0f));
  client.disconnect();
  EXPECT_EQ(recorder.count("disconnect"), 1);
  EXPECT_TRUE(rawSeesEnd(peer));
  ASSERT_EQ(recorder.frames.size(), 2u);
  EXPECT_EQ(recorder.frames[1].bits, 300u);
  // 300 bits take 38 bytes, which is more than one 32-byte block.
  EXPECT_EQ(recorder.frames[1].blocks, 2u);
}

TEST_F(ClientTest, LostConnectionIsReportedOnceAndDisconnectEndsTheThread) {
  // Taken before connecting, so that threads the client starts are not part of the baseline.
  int threadsBefore = settledThreadCount();
  connectClient();
  ASSERT_TRUE(rawSend(peer, frame(0, 1)));
  ::close(peer);
  // Keeps TearDown from closing the same descriptor number twice.
  peer = -1;
  ASSERT_TRUE(pumpUntil([&] { return recorder.count("disconnect") == 1; }, [&] { client.update(0.0f); }));
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"connected", "frame", "disconnect"}));
  EXPECT_EQ(client.state(), CClient::ClientState::Idle);
  CBitStream oneBit = streamOf(1);
  EXPECT_FALSE(client.send(&oneBit));
  // The loss was already reported, so this call must add no event, yet the thread count has to
  // return to the baseline after it.
  client.disconnect();
  EXPECT_EQ(recorder.count("disconnect"), 1);
  EXPECT_EQ(settledThreadCount(threadsBefore), threadsBefore);
}

// A client that only reads (it sends nothing) keeps the cause its read met when the host
// breaks the connection; an orderly end is no failure.
TEST_F(ClientTest, AReadThatMeetsABrokenConnectionKeepsItsCause) {
  for (const bool reset : {true, false}) {
    SCOPED_TRACE(reset ? "reset" : "orderly close");
    ClientRecorder events;
    CClient reader;
    ASSERT_TRUE(reader.connect("127.0.0.1", port, &events, 0));
    const int accepted = ::accept(listener, nullptr, nullptr);
    ASSERT_NE(accepted, -1);
    ASSERT_TRUE(pumpUntil([&] { return events.count("connected") == 1; }, [&] { reader.update(0.0f); }));
    rawEnd(accepted, reset);
    ASSERT_TRUE(pumpUntil([&] { return events.count("disconnect") == 1; }, [&] { reader.update(0.0f); }));
    // The cause is read after the report and before disconnect; a reset gives ECONNRESET, an
    // orderly close 0.
    EXPECT_EQ(reader.getCloseError(), reset ? ECONNRESET : 0);
    reader.disconnect();
  }
}

TEST(ClientConnect, RefusedAttemptReportsOnConnectFalse) {
  ClientRecorder recorder;
  CClient client;
  // The attempt itself starts, so connect returns true; the refusal comes later through update,
  // and no disconnect event follows it.
  ASSERT_TRUE(client.connect("127.0.0.1", unusedPort(), &recorder, 0));
  ASSERT_TRUE(pumpUntil([&] { return !recorder.events.empty(); }, [&] { client.update(0.0f); }));
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"refused"}));
  EXPECT_EQ(client.state(), CClient::ClientState::Idle);
  EXPECT_FALSE(client.update(0.0f));
  client.disconnect();
  EXPECT_EQ(recorder.events.size(), 1u);
}

TEST(ClientConnect, BadHostsFailAtOnce) {
  struct Case {
    const char* name;
    const char* host;
    bool withHandler;
  };
  // The last case has a valid address, so only the missing handler can make it fail. None of the
  // cases may reach a callback.
  const Case cases[] = {{"unknown name", "no-such-druvan-host", true},
                        {"null host", nullptr, true},
                        {"no handler", "127.0.0.1", false}};
  for (const Case& c : cases) {
    ClientRecorder recorder;
    CClient client;
    EXPECT_FALSE(client.connect(c.host, 1, c.withHandler ? &recorder : nullptr, 0)) << c.name;
    EXPECT_EQ(client.state(), CClient::ClientState::Idle) << c.name;
    EXPECT_TRUE(recorder.events.empty()) << c.name;
  }
}

// A handler that releases its own client from inside a callback, as a game
// layer does when the host goes away.
struct SelfReleasingHandler : ClientRecorder {
  // Becomes null once the client is released, which is also how the test sees that it happened.
  CClient* client = nullptr;
  bool onFrame = false;
  void onReceive(IBitStream* stream, std::uint32_t sequence) override {
    ClientRecorder::onReceive(stream, sequence);
    if (onFrame) {
      release();
    }
  }
  void onDisconnect() override {
    ClientRecorder::onDisconnect();
    release();
  }
  // The handler is cleared first because disconnect delivers pending frames and reports the end;
  // with the handler still set, that would re-enter this method while client is not yet null.
  void release() {
    if (client != nullptr) {
      client->clearEventHandler();
      client->disconnect();
      Linkwerk::clientPool().release(client);
      client = nullptr;
    }
  }
};

TEST(ClientLifetime, HandlerMayReleaseTheClientInsideItsCallbacks) {
  for (bool onFrame : {false, true}) {
    int listener = rawListen();
    SelfReleasingHandler handler;
    handler.onFrame = onFrame;
    handler.client = Linkwerk::clientPool().acquire();
    // A copy of the pointer, since the handler sets its own to null; after the release it serves
    // only to ask the pool about it.
    CClient* client = handler.client;
    ASSERT_TRUE(client->connect("127.0.0.1", localPort(listener), &handler, 0));
    int peer = ::accept(listener, nullptr, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return handler.count("connected") == 1; }, [&] { client->update(0.0f); }));
    std::vector<std::uint8_t> bytes = frame(0, 8);
    std::vector<std::uint8_t> second = frame(1, 8);
    bytes.insert(bytes.end(), second.begin(), second.end());
    ASSERT_TRUE(rawSend(peer, bytes));
    ::close(peer);
    ASSERT_TRUE(pumpUntil([&] { return handler.client == nullptr; },
                          [&] {
                            // Once released, the client must not be updated again, so the step
                            // checks the handler's pointer each time.
                            if (handler.client != nullptr) {
                              client->update(0.0f);
                            }
                          }));
    // Releasing on the first frame drops the second one although both were sent together;
    // releasing on the disconnect lets both through first.
    EXPECT_EQ(handler.count("frame"), onFrame ? 1 : 2);
    EXPECT_FALSE(Linkwerk::clientPool().holds(client));
    ::close(listener);
  }
}

TEST(ClientAndServer, KickReasonArrivesBeforeTheEnd) {
  ServerRecorder serverEvents;
  CBitStream reason = streamOf(123);
  // Send and disconnect run back to back inside the connect callback, with no slot handler set,
  // and the frame must still go out ahead of the end.
  serverEvents.onConnect = [&](Linkwerk::IServerSlot* slot) {
    slot->send(&reason);
    slot->disconnect();
  };
  Linkwerk::CServer server;
  ASSERT_TRUE(server.setBindAddress("127.0.0.1"));
  ASSERT_TRUE(server.start(0, &serverEvents, 0));
  ClientRecorder clientEvents;
  CClient client;
  ASSERT_TRUE(client.connect("127.0.0.1", localPort(server.getSocket()), &clientEvents, 0));
  // Both ends live on this thread, so each round has to update the server as well as the client.
  ASSERT_TRUE(pumpUntil([&] { return clientEvents.count("disconnect") == 1; },
                        [&] {
                          server.update(0.0f);
                          client.update(0.0f);
                        }));
  EXPECT_EQ(clientEvents.events, (std::vector<std::string>{"connected", "frame", "disconnect"}));
  ASSERT_EQ(clientEvents.frames.size(), 1u);
  EXPECT_EQ(clientEvents.frames[0].bits, 123u);
  EXPECT_EQ(clientEvents.frames[0].sequence, 0u);
  ASSERT_TRUE(pumpUntil([&] { return serverEvents.count("disconnect") == 1; }, [&] { server.update(0.0f); }));
  client.disconnect();
  server.stop();
}

}  // namespace
