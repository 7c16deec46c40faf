// The UDP wrapper on loopback. Nothing here sends outside 127.0.0.0/8: the
// guard tests use a closed socket, so a refused destination could not have
// gone out anyway.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/net/UdpSocket.h"

using namespace druvan::platform;

namespace {

constexpr uint32_t kLoopback = 0x7F000001u;

// Sets the guard variable for one scope, or removes it when given null. The destructor does not
// restore the earlier value but sets "1", so tests that run later start with the guard on.
class GuardEnv {
 public:
  explicit GuardEnv(const char* value) {
    if (value)
      setenv("DRUVAN_LOOPBACK_ONLY", value, 1);
    else
      unsetenv("DRUVAN_LOOPBACK_ONLY");
  }
  ~GuardEnv() { setenv("DRUVAN_LOOPBACK_ONLY", "1", 1); }
};

TEST(UdpAddress, ParseIsStrictDottedQuad) {
  struct Case {
    std::string text;
    bool ok;
    uint32_t address;
  };
  // The last text carries an explicit length of 14 (9 + 1 + 4), which keeps the bytes behind the
  // NUL in the string. A parser that stopped at the NUL would accept it as 127.0.0.1.
  const Case cases[] = {
      {"127.0.0.1", true, 0x7F000001u},
      {"255.255.255.0", true, 0xFFFFFF00u},
      {"0.0.0.0", true, 0},
      {"127.255.255.255", true, 0x7FFFFFFFu},
      {"127.1", false, 0},
      {"256.0.0.1", false, 0},
      {"", false, 0},
      {"localhost", false, 0},
      {" 127.0.0.1", false, 0},
      {std::string("127.0.0.1\0junk", 14), false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Starts from a value that no case expects, so a parse that reports success without writing
    // fails even for 0.0.0.0.
    uint32_t address = 0xDEADBEEFu;
    EXPECT_EQ(parseIPv4(c.text, address), c.ok);
    if (c.ok) {
      EXPECT_EQ(address, c.address);
      EXPECT_EQ(formatIPv4(address), c.text);
    }
  }
}

TEST(UdpGuard, LoopbackOnlyWhenAsked) {
  struct Case {
    const char* env;
    uint32_t address;
    bool allowed;
  };
  const Case cases[] = {
      {"1", 0x7F000001u, true},     {"1", 0x7FFFFFFFu, true},  {"1", 0xFFFFFFFFu, false},
      {"1", 0x0A000001u, false},    {"1", 0x80000001u, false}, {"0", 0xFFFFFFFFu, true},
      {nullptr, 0x0A000001u, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.env ? c.env : "(unset)");
    GuardEnv env(c.env);
    EXPECT_EQ(isDestinationAllowed(c.address), c.allowed);
  }
}

// The guard is checked before the socket is even looked at.
TEST(UdpGuard, RefusedBeforeAnySocketCall) {
  GuardEnv env("1");
  UdpSocket closed;
  const char byte = 'x';
  EXPECT_EQ(closed.sendTo({0xFFFFFFFFu, 29001}, &byte, 1, nullptr, 0), UdpSend::Refused);
  EXPECT_EQ(closed.sendTo({0x0A000001u, 29001}, &byte, 1, nullptr, 0), UdpSend::Refused);
  EXPECT_EQ(closed.lastError(), EACCES);
  // The same closed socket now fails with EBADF instead of EACCES: a loopback destination passes
  // the guard and gets as far as the socket.
  EXPECT_EQ(closed.sendTo({kLoopback, 29001}, &byte, 1, nullptr, 0), UdpSend::Failed);
  EXPECT_EQ(closed.lastError(), EBADF);
}

class UdpPair : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("DRUVAN_LOOPBACK_ONLY", "1", 1);
    // b listens on every local address, as the discovery does, so that it
    // also hears broadcasts.
    ASSERT_TRUE(a.open());
    // Port 0 lets the system pick a free port, so the tests depend on no fixed number. The port b
    // received is read back below as the destination for a.
    ASSERT_TRUE(a.bind(kLoopback, 0));
    ASSERT_TRUE(b.open());
    ASSERT_TRUE(b.bind(0, 0));
    bPort = b.localPort();
    ASSERT_NE(bPort, 0);
  }

  UdpSocket a, b;
  uint16_t bPort = 0;
};

TEST_F(UdpPair, GatheredSendArrivesAsOneDatagram) {
  const std::string head = "HEAD", body = "body-text";
  ASSERT_EQ(a.sendTo({kLoopback, bPort}, head.data(), head.size(), body.data(), body.size()), UdpSend::Sent);
  ASSERT_EQ(b.waitReadable(3000), UdpWait::Ready);
  char buffer[64];
  UdpEndpoint from;
  long n = b.receiveFrom(buffer, sizeof buffer, from);
  // A negative result from a failed receive would turn into a huge length in the string
  // constructor, so it is replaced by 0.
  EXPECT_EQ(std::string(buffer, n > 0 ? n : 0), "HEADbody-text");
  EXPECT_EQ(from.address, kLoopback);
  EXPECT_EQ(from.port, a.localPort());
  // Nothing may be left to read: had head and body gone out as two datagrams, the second would
  // still be waiting.
  EXPECT_EQ(b.waitReadable(0), UdpWait::Empty);
}

// A datagram longer than the buffer reports its real length and is consumed.
TEST_F(UdpPair, OversizedDatagramReportsFullLength) {
  const std::vector<char> big(3000, 'z');
  ASSERT_EQ(a.sendTo({kLoopback, bPort}, big.data(), big.size(), nullptr, 0), UdpSend::Sent);
  ASSERT_EQ(b.waitReadable(3000), UdpWait::Ready);
  char buffer[16] = {};
  UdpEndpoint from;
  // The capacity passed is 10 although the buffer has 16 bytes, so a write past the capacity lands
  // in buffer[10], where the test can see it.
  EXPECT_EQ(b.receiveFrom(buffer, 10, from), 3000);
  EXPECT_EQ(buffer[9], 'z');
  EXPECT_EQ(buffer[10], '\0');  // nothing written past the capacity
  EXPECT_EQ(b.waitReadable(0), UdpWait::Empty);
}

TEST_F(UdpPair, BroadcastOnLoopbackNeedsTheFlag) {
  const char byte = 'x';
  const UdpEndpoint broadcast{0x7FFFFFFFu, bPort};
  EXPECT_EQ(a.sendTo(broadcast, &byte, 1, nullptr, 0), UdpSend::Failed);
  EXPECT_EQ(a.lastError(), EACCES);
  ASSERT_TRUE(a.setBroadcast(true));
  ASSERT_EQ(a.sendTo(broadcast, &byte, 1, nullptr, 0), UdpSend::Sent);
  EXPECT_EQ(b.waitReadable(3000), UdpWait::Ready);
}

TEST(UdpSocketState, ClosedSocket) {
  UdpSocket s;
  EXPECT_FALSE(s.isOpen());
  EXPECT_EQ(s.localPort(), 0);
  // Waiting on a closed socket must give Error; Empty would look like an open socket that has
  // simply received nothing yet.
  EXPECT_EQ(s.waitReadable(0), UdpWait::Error);
  ASSERT_TRUE(s.open());
  EXPECT_TRUE(s.isOpen());
  s.close();
  EXPECT_EQ(s.nativeHandle(), -1);
}

}  // namespace
