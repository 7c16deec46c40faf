#pragma once

// Loopback helpers for the socket layer tests: raw peers, bounded waits and
// recording handlers.

#include <arpa/inet.h>
#include <dirent.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "net/serial/CBitStream.h"
#include "net/socket/Endpoints.h"
#include "platform/net/FrameAssembler.h"
#include "tests/support/FreePort.h"

namespace sockettest {

// Repeats `step` until `done` holds or five seconds pass; true when it held.
inline bool pumpUntil(
    const std::function<bool()>& done, const std::function<void()>& step = [] {},
    std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    step();
    if (done()) {
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

inline std::uint16_t localPort(int fd) {
  sockaddr_in local{};
  socklen_t length = sizeof(local);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length);
  return ntohs(local.sin_port);
}

inline sockaddr_in loopback(std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// A blocking TCP socket connected to 127.0.0.1:port, or -1.
inline int rawConnect(std::uint16_t port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = loopback(port);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// A listening socket on 127.0.0.1 with a free port.
inline int rawListen() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = loopback(0);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  ::listen(fd, 8);
  return fd;
}

// A port on 127.0.0.1 where nothing listens (bound once, then released).
inline std::uint16_t unusedPort() { return testports::freePort(); }

// Ends a raw socket: with a reset (as a connection the network broke ends), or closes it.
inline void rawEnd(int fd, bool reset) {
  if (reset) {
    const linger abort{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
  }
  ::close(fd);
}

inline bool rawSend(int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    ssize_t n = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
    if (n <= 0) {
      return false;
    }
    at += static_cast<std::size_t>(n);
  }
  return true;
}

// Reads exactly `count` bytes within five seconds; fewer on end of stream.
inline std::vector<std::uint8_t> rawReceive(int fd, std::size_t count) {
  std::vector<std::uint8_t> bytes;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (bytes.size() < count && std::chrono::steady_clock::now() < deadline) {
    pollfd entry{fd, POLLIN, 0};
    if (::poll(&entry, 1, 50) <= 0) {
      continue;
    }
    std::uint8_t buffer[4096];
    ssize_t n = ::recv(fd, buffer, std::min(sizeof(buffer), count - bytes.size()), 0);
    if (n <= 0) {
      break;
    }
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  return bytes;
}

// True once everything sent on the socket has been taken by the peer's kernel.
inline bool rawFlushed(int fd) {
  return pumpUntil([fd] {
    int unsent = -1;
    return ::ioctl(fd, SIOCOUTQ, &unsent) == 0 && unsent == 0;
  });
}

// True once the peer has closed its sending side (within five seconds).
inline bool rawSeesEnd(int fd) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd entry{fd, POLLIN, 0};
    if (::poll(&entry, 1, 50) <= 0) {
      continue;
    }
    std::uint8_t byte;
    ssize_t n = ::recv(fd, &byte, 1, 0);
    if (n <= 0) {
      return true;
    }
  }
  return false;
}

// One frame as it goes on the wire.
inline std::vector<std::uint8_t> frame(std::uint32_t sequence, std::uint32_t bits, std::uint8_t fill = 0x5A) {
  std::vector<std::uint8_t> bytes(FrameHeader::kSize);
  FrameHeader{sequence, bits}.encode(bytes.data());
  for (std::uint32_t i = 0; i < (bits + 7) / 8; ++i) {
    bytes.push_back(static_cast<std::uint8_t>(fill + i));
  }
  return bytes;
}

// A stream of `bits` bits, alternating 1 and 0 from a 1.
inline CBitStream streamOf(std::uint32_t bits) {
  CBitStream stream;
  for (std::uint32_t i = 0; i < bits; ++i) {
    stream.writeBool(i % 2 == 0);
  }
  return stream;
}

inline int threadCount() {
  int count = 0;
  if (DIR* dir = ::opendir("/proc/self/task")) {
    while (dirent* entry = ::readdir(dir)) {
      if (entry->d_name[0] != '.') {
        ++count;
      }
    }
    ::closedir(dir);
  }
  return count;
}

// The thread count once threads that have been joined have left the process
// (a joined thread can stay listed for a moment while the kernel reaps it).
inline int settledThreadCount(int expected = 1) {
  pumpUntil([expected] { return threadCount() <= expected; }, [] {}, std::chrono::milliseconds(2000));
  return threadCount();
}

// A received frame as the handler saw it.
struct Received {
  std::uint32_t sequence;
  std::uint32_t bits;
  std::size_t blocks;
  std::vector<std::uint8_t> bytes;
};

inline Received copyOf(IBitStream* stream, std::uint32_t sequence) {
  Received r{sequence, stream->getLength(), stream->getBlocks().size(), {}};
  for (std::uint32_t i = 0; i < (r.bits + 7) / 8; ++i) {
    r.bytes.push_back(stream->getBlocks()[i / 32]->bytes[i % 32]);
  }
  return r;
}

// Records a server's reports; admits every connection unless told otherwise.
struct ServerRecorder : Linkwerk::IServerEventHandler, Linkwerk::IServerSlotEventHandler {
  std::vector<std::string> events;
  std::vector<Received> frames;
  std::vector<Linkwerk::IServerSlot*> slots;
  std::vector<int> closeErrors;  // each ended slot's close error, as it was reported
  int budget = 0;
  std::function<void(Linkwerk::IServerSlot*)> onConnect;

  void onClientConnect(Linkwerk::IServerSlot* slot) override {
    events.push_back("connect");
    slots.push_back(slot);
    if (onConnect) {
      onConnect(slot);
    } else {
      slot->setEventHandler(this, budget);
    }
  }
  void onClientDisconnect(Linkwerk::IServerSlot* slot) override {
    events.push_back("disconnect");
    closeErrors.push_back(slot->getCloseError());
    for (auto it = slots.begin(); it != slots.end(); ++it) {
      if (*it == slot) {
        slots.erase(it);
        break;
      }
    }
  }
  void onReceive(IBitStream* stream, std::uint32_t sequence) override {
    events.push_back("frame");
    frames.push_back(copyOf(stream, sequence));
  }
  int count(const std::string& event) const {
    int n = 0;
    for (const std::string& e : events) {
      n += e == event ? 1 : 0;
    }
    return n;
  }
};

struct ClientRecorder : Linkwerk::IClientEventHandler {
  std::vector<std::string> events;
  std::vector<Received> frames;
  void onConnect(bool connected) override { events.push_back(connected ? "connected" : "refused"); }
  void onReceive(IBitStream* stream, std::uint32_t sequence) override {
    events.push_back("frame");
    frames.push_back(copyOf(stream, sequence));
  }
  void onDisconnect() override { events.push_back("disconnect"); }
  int count(const std::string& event) const {
    int n = 0;
    for (const std::string& e : events) {
      n += e == event ? 1 : 0;
    }
    return n;
  }
};

}  // namespace sockettest
