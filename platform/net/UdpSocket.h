#pragma once

// A small POSIX UDP socket for the LAN discovery: IPv4 datagrams, never
// blocking, with gathered sends and receives that report a datagram's full
// length even when it did not fit the buffer.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/net/LoopbackGuard.h"

namespace druvan::platform {

// An IPv4 address (host byte order) and a port.
struct UdpEndpoint {
  uint32_t address = 0;
  uint16_t port = 0;
};

// Parses a strict dotted-quad address ("127.0.0.1"); false for anything else.
bool parseIPv4(const std::string& text, uint32_t& address);

// The dotted-quad text of an address.
std::string formatIPv4(uint32_t address);

enum class UdpWait { Ready, Empty, Error };

enum class UdpSend { Sent, Refused, Failed };

class UdpSocket {
 public:
  UdpSocket() = default;
  ~UdpSocket();
  UdpSocket(const UdpSocket&) = delete;
  UdpSocket& operator=(const UdpSocket&) = delete;

  // Creates a non-blocking IPv4 datagram socket; false (errno kept) on failure.
  bool open();
  bool setBroadcast(bool on);
  bool setReuseAddress(bool on);
  // Binds to the port on the given address (0 = every local address).
  bool bind(uint32_t address, uint16_t port);
  void close();

  bool isOpen() const { return m_fd >= 0; }
  int nativeHandle() const { return m_fd; }
  // The port the socket is bound to, 0 when unbound or closed.
  uint16_t localPort() const;
  // The errno of the last failed operation.
  int lastError() const { return m_lastError; }

  // Waits up to timeoutMs (0 = just test) for a datagram.
  UdpWait waitReadable(int timeoutMs);

  // Removes one datagram, copying at most capacity bytes into buffer.
  // Returns the datagram's full length (which may exceed capacity), or -1 on
  // an error; from receives the sender.
  long receiveFrom(void* buffer, std::size_t capacity, UdpEndpoint& from);

  // Sends one datagram gathered from head and body. Refused (nothing sent)
  // when the loopback guard forbids the destination.
  UdpSend sendTo(const UdpEndpoint& to, const void* head, std::size_t headLength, const void* body,
                 std::size_t bodyLength);

 private:
  int m_fd = -1;
  int m_lastError = 0;
};

}  // namespace druvan::platform
