// The loopback guard on TCP sockets. A refused call never reaches the socket, so the
// cases outside 127.0.0.0/8 use no socket at all (-1): an unguarded call would fail
// with EBADF and send nothing either way.

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>

#include "platform/net/TcpSocket.h"

namespace {

class GuardOn : public ::testing::Test {
 protected:
  void SetUp() override { setenv("DRUVAN_LOOPBACK_ONLY", "1", 1); }
};

in_addr addressOf(const char* text) {
  in_addr address{};
  EXPECT_TRUE(TcpSocket::parseAddress(text, address)) << text;
  return address;
}

sockaddr_in peerOf(const char* text, std::uint16_t port) {
  sockaddr_in peer{};
  peer.sin_family = AF_INET;
  peer.sin_addr = addressOf(text);
  peer.sin_port = htons(port);
  return peer;
}

TEST_F(GuardOn, ConnectsAndListensOutsideLoopbackAreRefused) {
  for (const char* address : {"0.0.0.0", "192.0.2.7", "255.255.255.255", "128.0.0.1"}) {
    SCOPED_TRACE(address);
    if (std::string(address) != "0.0.0.0") {
      errno = 0;
      EXPECT_STREQ(TcpSocket::bindAndListen(TcpSocket::kInvalid, addressOf(address), 29001), "bind");
      EXPECT_EQ(errno, EACCES);
    }
    errno = 0;
    EXPECT_FALSE(TcpSocket::startConnect(TcpSocket::kInvalid, peerOf(address, 29001)));
    EXPECT_EQ(errno, EACCES);
  }
}

// A host on the default bind address (every address) listens on loopback alone.
TEST_F(GuardOn, AListenOnEveryAddressIsNarrowedToLoopback) {
  const int listener = TcpSocket::create();
  ASSERT_NE(listener, TcpSocket::kInvalid);
  ASSERT_EQ(TcpSocket::bindAndListen(listener, addressOf("0.0.0.0"), 0), nullptr);
  std::string address;
  std::uint16_t port = 0;
  ASSERT_TRUE(TcpSocket::localName(listener, address, port));
  EXPECT_EQ(address, "127.0.0.1");
  TcpSocket::closeSocket(listener);
}

// Loopback addresses pass the guard and reach the socket.
TEST_F(GuardOn, LoopbackListenAndConnectGoThrough) {
  errno = 0;
  EXPECT_STREQ(TcpSocket::bindAndListen(TcpSocket::kInvalid, addressOf("127.0.0.1"), 29001), "bind");
  EXPECT_EQ(errno, EBADF);

  const int listener = TcpSocket::create();
  ASSERT_NE(listener, TcpSocket::kInvalid);
  ASSERT_EQ(TcpSocket::bindAndListen(listener, addressOf("127.0.0.1"), 0), nullptr);
  std::string address;
  std::uint16_t port = 0;
  ASSERT_TRUE(TcpSocket::localName(listener, address, port));
  const int client = TcpSocket::create();
  ASSERT_NE(client, TcpSocket::kInvalid);
  ASSERT_TRUE(TcpSocket::setNonBlocking(client, true));
  EXPECT_TRUE(TcpSocket::startConnect(client, peerOf("127.0.0.1", port)));
  TcpSocket::closeSocket(client);
  TcpSocket::closeSocket(listener);
}

// Without the guard every address reaches the socket.
TEST(GuardOff, AddressesReachTheSocket) {
  unsetenv("DRUVAN_LOOPBACK_ONLY");
  errno = 0;
  EXPECT_STREQ(TcpSocket::bindAndListen(TcpSocket::kInvalid, addressOf("0.0.0.0"), 29001), "bind");
  EXPECT_EQ(errno, EBADF);
  errno = 0;
  EXPECT_FALSE(TcpSocket::startConnect(TcpSocket::kInvalid, peerOf("192.0.2.7", 29001)));
  EXPECT_EQ(errno, EBADF);
  setenv("DRUVAN_LOOPBACK_ONLY", "1", 1);
}

}  // namespace
