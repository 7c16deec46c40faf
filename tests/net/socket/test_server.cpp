/*
 * Drives CServer over loopback with raw peers, so that a test decides where frames are cut and how
 * a connection ends. The server is started on a port the kernel picks, and repeated calls of
 * update admit peers, deliver frames and report disconnects to a recorder. That recorder, unless a
 * test replaces its connect hook, makes itself the handler of each new slot. The tests cover
 * framing, closing, limits on slots, descriptors and unsent bytes, and stopping, also from inside
 * a callback.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "net/socket/CServer.h"
#include "net/socket/SocketPools.h"
#include "tests/net/socket/SocketTestSupport.h"

using namespace sockettest;
using Linkwerk::CServer;

namespace {

class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.setBindAddress("127.0.0.1"));
    // Port 0 lets the kernel choose, hence the read back below. The slot limit of 0 must not keep
    // out the many peers that TakesEveryWaitingPeerInOneUpdateUpToItsBound connects.
    ASSERT_TRUE(server.start(0, &recorder, maxSlots));
    port = localPort(server.getSocket());
  }
  void TearDown() override {
    // A test may have stopped the server already, so stop has to accept a second call.
    server.stop();
    for (int fd : peers) {
      ::close(fd);
    }
  }
  // TearDown closes the descriptor, so a test that closes its peer itself must use rawConnect
  // instead.
  int connectPeer() {
    int fd = rawConnect(port);
    peers.push_back(fd);
    return fd;
  }
  // Hides the free function of the same name, which is why the call below is qualified.
  bool pumpUntil(const std::function<bool()>& done) {
    return sockettest::pumpUntil(done, [this] { server.update(0.0f); });
  }

  int maxSlots = 0;
  ServerRecorder recorder;
  // Declared after the recorder, so it is destroyed first and never outlives its handler.
  CServer server;
  std::uint16_t port = 0;
  std::vector<int> peers;
};

TEST_F(ServerTest, AssemblesFramesFromPiecesAndSkipsEmptyOnes) {
  int peer = connectPeer();
  ASSERT_TRUE(pumpUntil([&] { return recorder.count("connect") == 1; }));

  std::vector<std::uint8_t> first = frame(0, 12, 0x10);
  // 12 bits make a frame of 8 + 2 = 10 bytes; cutting after 3 splits the header.
  ASSERT_TRUE(rawSend(peer, std::vector<std::uint8_t>(first.begin(), first.begin() + 3)));
  // Once these bytes are acknowledged they have travelled on their own, so the rest cannot be
  // merged with them.
  ASSERT_TRUE(rawFlushed(peer));
  server.update(0.0f);
  ASSERT_TRUE(rawSend(peer, std::vector<std::uint8_t>(first.begin() + 3, first.end())));
  std::vector<std::uint8_t> rest = frame(1, 257, 0x20);
  // A bare header with no payload. It must produce no report, and its sequence number 9 must not
  // disturb the frames around it.
  std::vector<std::uint8_t> empty = frame(9, 0);
  std::vector<std::uint8_t> last = frame(2, 1, 0x80);
  rest.insert(rest.end(), empty.begin(), empty.end());
  rest.insert(rest.end(), last.begin(), last.end());
  ASSERT_TRUE(rawSend(peer, rest));
  ASSERT_TRUE(pumpUntil([&] { return recorder.frames.size() == 3; }));

  struct Expected {
    std::uint32_t sequence;
    std::uint32_t bits;
    std::size_t blocks;
    std::uint8_t fill;
  };
  // 257 bits need 33 bytes and so a second 32-byte block; the other two frames fit in one.
  const Expected expected[] = {{0, 12, 1, 0x10}, {1, 257, 2, 0x20}, {2, 1, 1, 0x80}};
  for (std::size_t i = 0; i < 3; ++i) {
    const Received& got = recorder.frames[i];
    EXPECT_EQ(got.sequence, expected[i].sequence) << i;
    EXPECT_EQ(got.bits, expected[i].bits) << i;
    EXPECT_EQ(got.blocks, expected[i].blocks) << i;
    std::vector<std::uint8_t> wire = frame(expected[i].sequence, expected[i].bits, expected[i].fill);
    // Whole bytes are compared after the 8-byte header, including bits past the payload's end: the
    // 12-bit frame carries 0x10 0x11, and the low half of 0x11 must arrive unchanged.
    EXPECT_EQ(got.bytes, std::vector<std::uint8_t>(wire.begin() + 8, wire.end())) << i;
  }
  EXPECT_EQ(recorder.count("disconnect"), 0);
}

TEST_F(ServerTest, PeerCloseDeliversWholeFramesThenTheDisconnect) {
  struct Case {
    const char* name;
    std::size_t tailBytes;  // bytes of a third frame sent before the close
  };
  // The third frame is 8 + 50 bytes long, so 5 bytes stop within its header and 30 stop 22 bytes
  // into its body.
  const Case cases[] = {{"between frames", 0}, {"inside a header", 5}, {"inside a body", 30}};
  for (const Case& c : cases) {
    // The waits below count events from zero, so each case needs an empty record.
    recorder.events.clear();
    recorder.frames.clear();
    int peer = rawConnect(port);
    ASSERT_TRUE(pumpUntil([&] { return recorder.count("connect") == 1; })) << c.name;
    std::vector<std::uint8_t> bytes = frame(0, 8);
    std::vector<std::uint8_t> second = frame(1, 40);
    std::vector<std::uint8_t> third = frame(2, 400);
    bytes.insert(bytes.end(), second.begin(), second.end());
    bytes.insert(bytes.end(), third.begin(), third.begin() + c.tailBytes);
    ASSERT_TRUE(rawSend(peer, bytes));
    ::close(peer);
    ASSERT_TRUE(pumpUntil([&] { return recorder.count("disconnect") == 1; })) << c.name;
    // The expected events are the same for each case: the unfinished third frame is dropped
    // without a report of its own.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"connect", "frame", "frame", "disconnect"}))
        << c.name;
  }
}

// A slot that only reads (nothing is sent to the peer) keeps the cause its read met when
// the peer breaks the connection; an orderly end is no failure.
TEST_F(ServerTest, AReadThatMeetsABrokenConnectionKeepsItsCause) {
  for (const bool reset : {true, false}) {
    SCOPED_TRACE(reset ? "reset" : "orderly close");
    recorder.events.clear();
    recorder.closeErrors.clear();
    const int peer = rawConnect(port);
    ASSERT_TRUE(pumpUntil([&] { return recorder.count("connect") == 1; }));
    rawEnd(peer, reset);
    ASSERT_TRUE(pumpUntil([&] { return recorder.count("disconnect") == 1; }));
    // The recorder reads the close error inside the disconnect callback, while it still has the
    // slot.
    EXPECT_EQ(recorder.closeErrors, std::vector<int>{reset ? ECONNRESET : 0});
  }
}

TEST_F(ServerTest, OversizedFrameClosesTheConnection) {
  int peer = connectPeer();
  ASSERT_TRUE(pumpUntil([&] { return recorder.count("connect") == 1; }));
  std::vector<std::uint8_t> header(FrameHeader::kSize);
  // One bit over the cap rounds up to kMaxPayloadBytes + 1 bytes. Only the header is sent, so the
  // server must decide from the announced length, without waiting for a body.
  FrameHeader{0, FrameAssembler::kMaxPayloadBytes * 8 + 1}.encode(header.data());
  ASSERT_TRUE(rawSend(peer, header));
  ASSERT_TRUE(pumpUntil([&] { return recorder.count("disconnect") == 1; }));
  EXPECT_TRUE(recorder.frames.empty());
  EXPECT_TRUE(rawSeesEnd(peer));
}

TEST_F(ServerTest, PortInUseFailsAndRehostingWorksAtOnce) {
  CServer second;
  ASSERT_TRUE(second.setBindAddress("127.0.0.1"));
  // The fixture's server holds the port. The failed start must leave the second server unstarted
  // and without a socket, so that it can be started later in this test.
  EXPECT_FALSE(second.start(port, &recorder, 0));
  EXPECT_FALSE(second.isStarted());
  EXPECT_EQ(second.getSocket(), -1);
  EXPECT_TRUE(server.start(port, &recorder, 0));  // already started: nothing happens
  // A null handler is refused even though the server is already running.
  EXPECT_FALSE(server.start(port, nullptr, 0));

  // A connection closed by the host leaves the port in TIME_WAIT.
  int peer = connectPeer();
  ASSERT_TRUE(pumpUntil([&] { return recorder.count("connect") == 1; }));
  server.stop();
  EXPECT_TRUE(rawSeesEnd(peer));
  EXPECT_TRUE(second.start(port, &recorder, 0));
  second.stop();
}

// Every connection in the listen queue is taken in by one update, up to the bound of an
// update; the rest come with the next, so that a flood cannot fill the queue.
TEST_F(ServerTest, TakesEveryWaitingPeerInOneUpdateUpToItsBound) {
  for (const int peersWaiting : {3, CServer::kMaxAcceptsPerUpdate + 20}) {
    SCOPED_TRACE(peersWaiting);
    // Peers from the earlier round stay connected and counted, so each round measures the
    // increase.
    const int before = recorder.count("connect");
    // A connect returns once the handshake is done: the connection waits in the queue.
    for (int i = 0; i < peersWaiting; ++i) ASSERT_GE(connectPeer(), 0);
    server.update(0.0f);
    // In the larger round the first update stops at the bound and leaves 20 peers, which the
    // second update must take.
    EXPECT_EQ(recorder.count("connect") - before, std::min(peersWaiting, CServer::kMaxAcceptsPerUpdate));
    server.update(0.0f);
    EXPECT_EQ(recorder.count("connect") - before, peersWaiting);
  }
}

// Out of descriptors, the waiting connections stay in the listen queue while the taken
// ones are served as before; they are taken in once descriptors are free again.
TEST_F(ServerTest, WithoutDescriptorsTheTakenAreServedAndTheWaitingWait) {
  const int taken = connectPeer();
  ASSERT_TRUE(pumpUntil([&] { return recorder.count("connect") == 1; }));
  // These two connect before the limit is lowered, because their own sockets need descriptors too.
  connectPeer();
  connectPeer();
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
  // dup returns the lowest free number, so each descriptor below it is in use.
  const int lowestFree = ::dup(0);
  ASSERT_GE(lowestFree, 0);
  ::close(lowestFree);
  rlimit none = before;
  // The limit is one above the highest number allowed, so with it set to the lowest free number
  // nothing new can be opened. Only the soft limit changes, which lets the process raise it again.
  none.rlim_cur = static_cast<rlim_t>(lowestFree);  // no descriptor can be opened
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none), 0);
  ASSERT_TRUE(rawSend(taken, frame(0, 8)));
  bool served = false;
  // Up to 200 rounds of 5 ms, about a second. Each update has to return true although accepting
  // fails.
  for (int i = 0; i < 200 && !served; ++i) {
    EXPECT_TRUE(server.update(0.0f));
    served = recorder.frames.size() == 1;
    if (!served) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ::setrlimit(RLIMIT_NOFILE, &before);
  EXPECT_TRUE(served);
  EXPECT_EQ(recorder.count("connect"), 1);
  // With descriptors available again, a single update must admit both waiting peers, giving 1 + 2
  // = 3.
  server.update(0.0f);
  EXPECT_EQ(recorder.count("connect"), 3);
}

TEST_F(ServerTest, KickSendsTheReasonBeforeTheEndOfTheStream) {
  CBitStream reason = streamOf(70);
  recorder.onConnect = [&](Linkwerk::IServerSlot* slot) {
    EXPECT_TRUE(slot->send(&reason));
    slot->disconnect();
  };
  int peer = connectPeer();
  // The disconnect is reported before the peer has read anything; the reason must still reach it
  // afterwards.
  ASSERT_TRUE(pumpUntil([&] { return recorder.count("disconnect") == 1; }));
  // 70 bits round up to 9 bytes, after the 8-byte header.
  std::vector<std::uint8_t> bytes = rawReceive(peer, 8 + 9);
  ASSERT_EQ(bytes.size(), 17u);
  EXPECT_EQ(FrameHeader::decode(bytes.data()).payloadBits, 70u);
  EXPECT_TRUE(rawSeesEnd(peer));
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"connect", "disconnect"}));
}

TEST_F(ServerTest, SlotReportsItsAddressesAndCounters) {
  int peer = connectPeer();
  ASSERT_TRUE(pumpUntil([&] { return recorder.slots.size() == 1; }));
  Linkwerk::ConnectionAddresses addresses;
  Linkwerk::IServerSlot* slot = recorder.slots[0];
  ASSERT_TRUE(slot->getAddresses(addresses));
  EXPECT_EQ(addresses.localAddress, "127.0.0.1");
  // An accepted connection shares the port of the listening socket.
  EXPECT_EQ(addresses.localPort, port);
  EXPECT_EQ(addresses.peerAddress, "127.0.0.1");
  EXPECT_EQ(addresses.peerPort, localPort(peer));
  // The recorder passes its budget of 0 when it sets the handler, which selects the default.
  EXPECT_EQ(slot->getByteBudget(), Linkwerk::kDefaultByteBudget);
  EXPECT_EQ(slot->getServer(), &server);
  EXPECT_GT(slot->getConnectTime(), 0);
  EXPECT_FALSE(slot->setEventHandler(nullptr, 0));
  CBitStream empty;
  // A stream without bits is refused, as is a null one; the receiving side skips empty frames
  // anyway.
  EXPECT_FALSE(slot->send(&empty));
  EXPECT_FALSE(slot->send(nullptr));
}

TEST_F(ServerTest, BacklogBeyondTheBudgetDropsTheConnection) {
  // One frame larger than a small budget is refused and drops the peer.
  recorder.budget = 1000;
  int peer = connectPeer();
  ASSERT_TRUE(pumpUntil([&] { return recorder.slots.size() == 1; }));
  // 2000 bytes of payload against a budget of 1000, so this single send already exceeds it.
  CBitStream big = streamOf(8 * 2000);
  EXPECT_FALSE(recorder.slots[0]->send(&big));
  // Frames that would fit the budget are refused too: the connection is on its way out.
  CBitStream small = streamOf(8 * 10);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(recorder.slots[0]->send(&small));
  ASSERT_TRUE(pumpUntil([&] { return recorder.count("disconnect") == 1; }));
  EXPECT_TRUE(rawSeesEnd(peer));

  // A peer that never reads fills the kernel's buffers, then the budget.
  recorder.budget = 0;
  connectPeer();
  // The recorder removed the first slot on its disconnect, so the new one is again the only entry.
  ASSERT_TRUE(pumpUntil([&] { return recorder.slots.size() == 1; }));
  Linkwerk::IServerSlot* slot = recorder.slots[0];
  CBitStream chunk = streamOf(8 * 16384);
  bool refused = false;
  // 8000 frames of 16384 bytes are about 131 MB; the cap ends the loop should no send ever be
  // refused.
  for (int i = 0; i < 8000 && !refused; ++i) {
    refused = !slot->send(&chunk);
    // Holds after the refused send as well: a frame that would exceed the budget is not counted.
    EXPECT_LE(slot->getBytesInFlight(), Linkwerk::kDefaultByteBudget);
    if (i % 16 == 0) {
      server.update(0.0f);
    }
  }
  EXPECT_TRUE(refused);
  // Two, because the dropped peer of the first half is still in the count.
  ASSERT_TRUE(pumpUntil([&] { return recorder.count("disconnect") == 2; }));
}

TEST(ServerLimits, HoldsAtMostMaxSlots) {
  ServerRecorder recorder;
  CServer server;
  ASSERT_TRUE(server.setBindAddress("127.0.0.1"));
  ASSERT_TRUE(server.start(0, &recorder, 2));
  std::uint16_t port = localPort(server.getSocket());
  int a = rawConnect(port);
  int b = rawConnect(port);
  // This connect succeeds too, since the kernel completes the handshake in the listen queue; the
  // peer merely waits there without a slot.
  int c = rawConnect(port);
  auto update = [&] { server.update(0.0f); };
  ASSERT_TRUE(pumpUntil([&] { return recorder.count("connect") == 2; }, update));
  // Extra updates give the server every chance to admit a third peer, which it must not do.
  for (int i = 0; i < 20; ++i) {
    update();
  }
  EXPECT_EQ(recorder.count("connect"), 2);
  ::close(a);
  // The first peer's end frees a slot, and the waiting connection takes it.
  ASSERT_TRUE(pumpUntil([&] { return recorder.count("connect") == 3; }, update));
  EXPECT_EQ(recorder.count("disconnect"), 1);
  server.stop();
  // One disconnect from before, plus one for each of the two slots that stop closes.
  EXPECT_EQ(recorder.count("disconnect"), 3);
  ::close(b);
  ::close(c);
}

TEST(ServerLifetime, StopDeliversReceivedFramesClosesSlotsAndEndsItsThread) {
  int threadsBefore = settledThreadCount();
  ServerRecorder recorder;
  CServer* server = Linkwerk::serverPool().acquire();
  ASSERT_TRUE(server->setBindAddress("127.0.0.1"));
  ASSERT_TRUE(server->start(0, &recorder, 0));
  std::uint16_t port = localPort(server->getSocket());
  int a = rawConnect(port);
  int b = rawConnect(port);
  ASSERT_TRUE(pumpUntil([&] { return recorder.count("connect") == 2; }, [&] { server->update(0.0f); }));
  ASSERT_TRUE(rawSend(a, frame(0, 16)));
  ASSERT_TRUE(rawFlushed(a));

  // No update ran since the frame was acknowledged, so stop itself must deliver it, and do so
  // before it reports either disconnect.
  server->stop();
  EXPECT_EQ(recorder.events,
            (std::vector<std::string>{"connect", "connect", "frame", "disconnect", "disconnect"}));
  EXPECT_TRUE(recorder.slots.empty());
  EXPECT_FALSE(server->update(0.0f));
  EXPECT_TRUE(rawSeesEnd(a));
  EXPECT_TRUE(rawSeesEnd(b));
  Linkwerk::serverPool().release(server);
  EXPECT_EQ(settledThreadCount(threadsBefore), threadsBefore);
  // The slot pool is shared by the whole process, so this also requires that slots from earlier
  // tests have been returned.
  EXPECT_EQ(Linkwerk::serverSlotPool().inUseCount(), 0u);
  ::close(a);
  ::close(b);
}

TEST(ServerLifetime, HandlerMayStopTheServerInsideItsCallbacks) {
  struct Case {
    const char* name;
    bool inConnect;
  };
  const Case cases[] = {{"while a peer is admitted", true}, {"while a frame is delivered", false}};
  for (const Case& c : cases) {
    ServerRecorder recorder;
    CServer server;
    ASSERT_TRUE(server.setBindAddress("127.0.0.1"));
    ASSERT_TRUE(server.start(0, &recorder, 0));
    // Records the frame, then stops the server while the server is still in the middle of
    // delivering it.
    struct Stopper : Linkwerk::IServerSlotEventHandler {
      CServer* server;
      ServerRecorder* recorder;
      void onReceive(IBitStream* stream, std::uint32_t sequence) override {
        recorder->onReceive(stream, sequence);
        server->stop();
      }
    } stopper;
    stopper.server = &server;
    stopper.recorder = &recorder;
    // Replaces the recorder's default of setting itself as slot handler. In the first case the
    // slot gets no handler at all, so no frame can be recorded.
    recorder.onConnect = [&](Linkwerk::IServerSlot* slot) {
      if (c.inConnect) {
        server.stop();
      } else {
        slot->setEventHandler(&stopper, 0);
      }
    };
    int peer = rawConnect(localPort(server.getSocket()));
    std::vector<std::uint8_t> bytes = frame(0, 8);
    std::vector<std::uint8_t> second = frame(1, 8);
    bytes.insert(bytes.end(), second.begin(), second.end());
    ASSERT_TRUE(rawSend(peer, bytes));
    ASSERT_TRUE(pumpUntil([&] { return recorder.count("disconnect") == 1; }, [&] { server.update(0.0f); }))
        << c.name;
    EXPECT_FALSE(server.isStarted()) << c.name;
    // Asks only whether a frame arrived, not how many: with two sent, the second may or may not be
    // delivered once the first has stopped the server.
    EXPECT_EQ(recorder.count("frame") > 0, !c.inConnect) << c.name;
    EXPECT_TRUE(rawSeesEnd(peer)) << c.name;
    ::close(peer);
  }
}

}  // namespace
