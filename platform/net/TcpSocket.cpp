#include "platform/net/TcpSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "platform/net/LoopbackGuard.h"

namespace TcpSocket {

int create() { return ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0); }

void closeSocket(int fd) {
  if (fd != kInvalid) {
    ::close(fd);
  }
}

bool setNonBlocking(int fd, bool on) {
  int flags = ::fcntl(fd, F_GETFL, 0);
  if (flags < 0) {
    return false;
  }
  flags = on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
  return ::fcntl(fd, F_SETFL, flags) == 0;
}

namespace {
bool setInt(int fd, int level, int option, int value) {
  return ::setsockopt(fd, level, option, &value, sizeof(value)) == 0;
}

bool setFlag(int fd, int level, int option) { return setInt(fd, level, option, 1); }

// The longest retransmission time-out, in milliseconds (older C headers lack the name;
// older kernels refuse the option). It also spaces the probes of data that could not
// leave this machine at all (its own interface down): those end the connection after
// tcp_retries2 probes (15 by default) whatever the user time-out says. Probes spaced
// 0.2, 0.4, 0.8, 1.6, 3.2 s and then 4 s make the fifteenth come after about 50 s, past
// the game's 40 s no-contact limit (a 1 s cap would end such a connection after 15 s).
constexpr int kRtoMaxOption = 44;
constexpr int kRtoMaxMilliseconds = 4000;
}  // namespace

bool setNoDelay(int fd) { return setFlag(fd, IPPROTO_TCP, TCP_NODELAY); }
bool setKeepAlive(int fd) { return setFlag(fd, SOL_SOCKET, SO_KEEPALIVE); }
bool setReuseAddress(int fd) { return setFlag(fd, SOL_SOCKET, SO_REUSEADDR); }

bool setOutageLimit(int fd) {
  setInt(fd, IPPROTO_TCP, kRtoMaxOption, kRtoMaxMilliseconds);
  return setInt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, kOutageSeconds * 1000);
}

bool parseAddress(const std::string& text, in_addr& address) {
  return ::inet_pton(AF_INET, text.c_str(), &address) == 1;
}

std::string addressText(const in_addr& address) {
  char text[INET_ADDRSTRLEN] = {};
  if (::inet_ntop(AF_INET, &address, text, sizeof(text)) == nullptr) {
    return std::string();
  }
  return text;
}

const char* bindAndListen(int fd, const in_addr& address, std::uint16_t port) {
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(druvan::platform::listenAddressFor(ntohl(address.s_addr)));
  local.sin_port = htons(port);
  if (!druvan::platform::isDestinationAllowed(ntohl(local.sin_addr.s_addr))) {
    errno = EACCES;
    return "bind";
  }
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof(local)) != 0) {
    return "bind";
  }
  if (::listen(fd, SOMAXCONN) != 0) {
    return "listen";
  }
  return nullptr;
}

bool startConnect(int fd, const sockaddr_in& peer) {
  if (!druvan::platform::isDestinationAllowed(ntohl(peer.sin_addr.s_addr))) {
    errno = EACCES;
    return false;
  }
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&peer), sizeof(peer)) == 0) {
    return true;
  }
  return errno == EINPROGRESS || errno == EINTR;
}

int pendingError(int fd) {
  int error = 0;
  socklen_t length = sizeof(error);
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) {
    return errno;
  }
  return error;
}

bool localName(int fd, std::string& address, std::uint16_t& port) {
  sockaddr_in local{};
  socklen_t length = sizeof(local);
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0) {
    return false;
  }
  address = addressText(local.sin_addr);
  port = ntohs(local.sin_port);
  return true;
}

int pollNow(int fd, short events) {
  pollfd entry{fd, events, 0};
  int ready = ::poll(&entry, 1, 0);
  if (ready < 0) {
    return errno == EINTR ? 0 : -1;
  }
  return ready == 0 ? 0 : entry.revents;
}

}  // namespace TcpSocket
