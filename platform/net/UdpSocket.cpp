/*
 * Wraps one IPv4 datagram socket, taking addresses and ports in host order and converting them to
 * network order for the system. open has to succeed before options, bind, receives or sends can
 * work. Only waitReadable may block; receiveFrom and sendTo return at once, so a caller that wants
 * to wait does it there. Failures in these calls leave an errno in m_lastError, which a later
 * success does not clear.
 */
#include "platform/net/UdpSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace druvan::platform {

namespace {

sockaddr_in toSockaddr(uint32_t address, uint16_t port) {
  sockaddr_in sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(address);
  sa.sin_port = htons(port);
  return sa;
}

// Sets one integer socket option at SOL_SOCKET.
bool setFlag(int fd, int option, bool on, int& lastError) {
  int value = on ? 1 : 0;
  if (::setsockopt(fd, SOL_SOCKET, option, &value, sizeof value) != 0) {
    lastError = errno;
    return false;
  }
  return true;
}

}  // namespace

bool parseIPv4(const std::string& text, uint32_t& address) {
  in_addr a;
  // inet_pton stops at the first zero byte, so without the search a valid address followed by a
  // zero byte and more text would be accepted. The output is written only on success.
  if (text.find('\0') != std::string::npos || inet_pton(AF_INET, text.c_str(), &a) != 1) return false;
  address = ntohl(a.s_addr);
  return true;
}

std::string formatIPv4(uint32_t address) {
  in_addr a;
  a.s_addr = htonl(address);
  char text[INET_ADDRSTRLEN] = {};
  if (!inet_ntop(AF_INET, &a, text, sizeof text)) return std::string();
  return text;
}

UdpSocket::~UdpSocket() { close(); }

bool UdpSocket::open() {
  // Opening again drops the old descriptor first, so it does not leak; its options and binding go
  // with it and must be set anew.
  close();
  m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (m_fd < 0) {
    m_lastError = errno;
    return false;
  }
  return true;
}

bool UdpSocket::setBroadcast(bool on) { return setFlag(m_fd, SO_BROADCAST, on, m_lastError); }

bool UdpSocket::setReuseAddress(bool on) { return setFlag(m_fd, SO_REUSEADDR, on, m_lastError); }

bool UdpSocket::bind(uint32_t address, uint16_t port) {
  sockaddr_in sa = toSockaddr(address, port);
  if (::bind(m_fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0) {
    m_lastError = errno;
    return false;
  }
  return true;
}

void UdpSocket::close() {
  if (m_fd >= 0) {
    ::close(m_fd);
    // Makes a second close, such as the destructor's, do nothing; otherwise it could close a
    // number the process has since reused.
    m_fd = -1;
  }
}

uint16_t UdpSocket::localPort() const {
  if (m_fd < 0) return 0;
  sockaddr_in sa;
  socklen_t length = sizeof sa;
  if (::getsockname(m_fd, reinterpret_cast<sockaddr*>(&sa), &length) != 0 || sa.sin_family != AF_INET)
    return 0;
  // After a bind to port 0 this is the port the system picked.
  return ntohs(sa.sin_port);
}

UdpWait UdpSocket::waitReadable(int timeoutMs) {
  if (m_fd < 0) {
    m_lastError = EBADF;
    return UdpWait::Error;
  }
  pollfd p{m_fd, POLLIN, 0};
  int n = ::poll(&p, 1, timeoutMs);
  if (n < 0) {
    // A signal ended the wait, so Empty can come before the time-out has passed.
    if (errno == EINTR) return UdpWait::Empty;
    m_lastError = errno;
    return UdpWait::Error;
  }
  if (n == 0) return UdpWait::Empty;
  // poll counts a descriptor that is not open as ready and sets no errno, so the error code is
  // filled in here.
  if (p.revents & POLLNVAL) {
    m_lastError = EBADF;
    return UdpWait::Error;
  }
  // POLLERR is also "ready": the receive then reports the pending error.
  return UdpWait::Ready;
}

long UdpSocket::receiveFrom(void* buffer, std::size_t capacity, UdpEndpoint& from) {
  sockaddr_in sa;
  std::memset(&sa, 0, sizeof sa);
  socklen_t length = sizeof sa;
  // MSG_TRUNC makes Linux return the datagram's real length, so a datagram
  // longer than the buffer is recognised instead of silently cut.
  ssize_t n =
      ::recvfrom(m_fd, buffer, capacity, MSG_TRUNC | MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&sa), &length);
  // An empty queue also ends here, with EAGAIN as the error, while a return of 0 is a datagram
  // without content.
  if (n < 0) {
    m_lastError = errno;
    return -1;
  }
  from.address = ntohl(sa.sin_addr.s_addr);
  from.port = ntohs(sa.sin_port);
  // With a capacity of 512, a 700-byte datagram returns 700 but fills only 512 bytes, so the
  // caller must compare the result with its capacity before reading.
  return static_cast<long>(n);
}

UdpSend UdpSocket::sendTo(const UdpEndpoint& to, const void* head, std::size_t headLength, const void* body,
                          std::size_t bodyLength) {
  // The guard comes before anything else, so a refused destination never
  // reaches the network whatever state the socket is in.
  if (!isDestinationAllowed(to.address)) {
    m_lastError = EACCES;
    return UdpSend::Refused;
  }
  if (m_fd < 0) {
    m_lastError = EBADF;
    return UdpSend::Failed;
  }
  sockaddr_in sa = toSockaddr(to.address, to.port);
  iovec parts[2];
  // iov_base is not const because receives use the same structure; sendmsg only reads through it.
  parts[0].iov_base = const_cast<void*>(head);
  parts[0].iov_len = headLength;
  parts[1].iov_base = const_cast<void*>(body);
  parts[1].iov_len = bodyLength;
  msghdr message;
  std::memset(&message, 0, sizeof message);
  message.msg_name = &sa;
  message.msg_namelen = sizeof sa;
  message.msg_iov = parts;
  message.msg_iovlen = 2;
  ssize_t n = ::sendmsg(m_fd, &message, MSG_DONTWAIT | MSG_NOSIGNAL);
  if (n < 0) {
    m_lastError = errno;
    return UdpSend::Failed;
  }
  // The system's count covers both parts: a head of 4 and a body of 10 must give 14. The call
  // itself succeeded, so errno says nothing and the code is set by hand.
  if (static_cast<std::size_t>(n) != headLength + bodyLength) {
    m_lastError = EMSGSIZE;
    return UdpSend::Failed;
  }
  return UdpSend::Sent;
}

}  // namespace druvan::platform
