#pragma once
// A port for a test's own server on this machine. Ports the kernel hands out for port 0
// come from its range of ephemeral ports, the same range every outgoing connection takes
// its local port from, so beside the other tests' connections such a port may be taken
// again before the test's server binds it. A port below that range is never given to a
// connection; it is taken at random and checked free for TCP and UDP on every address.
// Tests that run side by side pick from the same range, and a port checked free by two
// of them before either binds it would serve both (a discovery port takes several
// sockets), so each test process also claims its ports, with a lock on a file of the
// port's own, held until the process ends.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <random>
#include <string>

namespace testports {

// Whether a socket of the type binds the port on every address just now.
inline bool bindsNow(int type, std::uint16_t port) {
  const int fd = ::socket(AF_INET, type, 0);
  if (fd < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return bound;
}

// The port the kernel gives a socket bound to port 0 (from the ephemeral range).
inline std::uint16_t kernelPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t size = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  ::close(fd);
  return ntohs(address.sin_port);
}

// Claims the port for this process unless another test process (or this one) has: the
// lock goes with the process, however it ends.
inline bool claim(std::uint16_t port) {
  const char* dir = "/tmp/druvan-test-ports";
  ::mkdir(dir, 0777);
  const std::string file = std::string(dir) + "/" + std::to_string(port);
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return true;  // nowhere to claim it: the check alone decides, as before
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  return true;  // the descriptor stays open, and the lock held, for the process's life
}

// A port free for TCP and UDP a moment ago and claimed by no other test, below the
// ephemeral range where there is room.
inline std::uint16_t freePort() {
  int lowest = 32768;
  std::ifstream("/proc/sys/net/ipv4/ip_local_port_range") >> lowest;
  const int from = lowest - 12000 > 10000 ? lowest - 12000 : 10000;
  if (lowest - 1 <= from) return kernelPort();
  static std::mt19937 pick(std::random_device{}() ^ static_cast<unsigned>(::getpid()));
  std::uniform_int_distribution<int> ports(from, lowest - 1);
  for (int attempt = 0; attempt < 200; ++attempt) {
    const auto port = static_cast<std::uint16_t>(ports(pick));
    if (bindsNow(SOCK_STREAM, port) && bindsNow(SOCK_DGRAM, port) && claim(port)) return port;
  }
  return kernelPort();
}

}  // namespace testports
