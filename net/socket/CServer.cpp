#include "net/socket/CServer.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>

#include "net/socket/CServerSlot.h"
#include "net/socket/SocketPools.h"
#include "platform/net/TcpSocket.h"

namespace Linkwerk {

CServer::CServer() { m_bindAddress.s_addr = htonl(INADDR_ANY); }

CServer::~CServer() {
  *m_alive = false;
  // The owner stops the server first; if it did not, end the thread before
  // the slots go, so that no queued call reaches a released slot, and close
  // them without reporting.
  m_ioThread.stop();
  m_poolUser.reset();
  TcpSocket::closeSocket(m_listenSocket);
  for (auto& entry : m_slots) {
    entry.second->m_handler = nullptr;
    entry.second->finishAfterStop();
    serverSlotPool().release(entry.second);
  }
  for (CServerSlot* slot : m_retired) {
    serverSlotPool().release(slot);
  }
}

bool CServer::setBindAddress(const std::string& address) {
  in_addr parsed{};
  if (!TcpSocket::parseAddress(address, parsed)) {
    return false;
  }
  m_bindAddress = parsed;
  return true;
}

bool CServer::start(std::uint16_t port, IServerEventHandler* handler, int maxSlots) {
  if (handler == nullptr) {
    return false;
  }
  if (m_started) {
    return true;
  }
  m_started = true;
  m_startError = 0;
  try {
    m_listenSocket = TcpSocket::create();
    if (m_listenSocket == -1) {
      throw "socket";
    }
    // Lets a new game listen again at once while old connections of
    // the port still wait out their close; a live listener still refuses.
    TcpSocket::setReuseAddress(m_listenSocket);
    if (const char* failed = TcpSocket::bindAndListen(m_listenSocket, m_bindAddress, port)) {
      throw failed;
    }
    if (!TcpSocket::setNonBlocking(m_listenSocket, true)) {
      throw "listen";
    }
    m_poolUser.emplace();
    if (!m_ioThread.start()) {
      throw "thread";
    }
  } catch (const char*) {
    m_startError = errno;
    m_poolUser.reset();
    TcpSocket::closeSocket(m_listenSocket);
    m_listenSocket = -1;
    m_started = false;
    return false;
  }
  m_handler = handler;
  m_maxSlots = maxSlots;
  return true;
}

std::int64_t CServer::nextConnectTime() {
  std::int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                         std::chrono::steady_clock::now().time_since_epoch())
                         .count();
  m_lastConnectTime = now > m_lastConnectTime ? now : m_lastConnectTime + 1;
  return m_lastConnectTime;
}

CServer::AcceptResult CServer::acceptOne() {
  // Asked first, since an accept that finds no connection still makes and frees a socket
  // in the kernel, which every frame of an idle lobby or a match would pay for.
  const int ready = TcpSocket::pollNow(m_listenSocket, POLLIN);
  if (ready < 0) {
    return AcceptResult::Failed;
  }
  if ((ready & POLLIN) == 0) {
    return AcceptResult::None;
  }
  sockaddr_in peer{};
  socklen_t length = sizeof(peer);
  int fd =
      ::accept4(m_listenSocket, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (fd < 0) {
    switch (errno) {
      case EAGAIN:
#if EWOULDBLOCK != EAGAIN
      case EWOULDBLOCK:
#endif
        return AcceptResult::None;
      // A connection that went away before it was taken is no failure.
      case ECONNABORTED:
      case EINTR:
      case EPROTO:
        return AcceptResult::Taken;
      // Out of descriptors or memory for now: the rest wait for the next update, while
      // the connections already taken are served and closed ones give theirs back.
      case EMFILE:
      case ENFILE:
      case ENOBUFS:
      case ENOMEM:
        return AcceptResult::None;
      default:
        return AcceptResult::Failed;
    }
  }
  TcpSocket::setNoDelay(fd);
  TcpSocket::setKeepAlive(fd);
  TcpSocket::setOutageLimit(fd);
  CServerSlot* slot = serverSlotPool().acquire();
  slot->attachSocket(fd, peer);
  slot->m_connectTime = nextConnectTime();
  slot->m_server = this;
  m_slots[slot->m_connectTime] = slot;

  std::int64_t key = slot->m_connectTime;
  std::shared_ptr<bool> alive = m_alive;
  m_handler->onClientConnect(slot);
  if (!*alive) {
    return AcceptResult::Destroyed;
  }
  auto it = m_slots.find(key);
  if (!m_started || it == m_slots.end() || it->second != slot) {
    return AcceptResult::Stopped;  // the handler stopped the server meanwhile
  }
  slot->queueStartReceive();
  return AcceptResult::Taken;
}

bool CServer::drainSlot(std::int64_t key) {
  auto it = m_slots.find(key);
  if (it == m_slots.end()) {
    return true;
  }
  CServerSlot* slot = it->second;
  std::shared_ptr<bool> alive = m_alive;
  bool open = slot->drainReceived();
  if (!*alive) {
    return false;
  }
  if (open) {
    return true;
  }
  it = m_slots.find(key);
  if (it == m_slots.end() || it->second != slot) {
    return true;
  }
  m_slots.erase(it);
  m_retired.push_back(slot);
  m_handler->onClientDisconnect(slot);
  return *alive;
}

// Releases retired slots whose queued calls have all run (all of them once the
// I/O thread has ended).
void CServer::releaseIdleSlots(bool all) {
  std::vector<CServerSlot*> keep;
  for (CServerSlot* slot : m_retired) {
    if (all || slot->idle()) {
      serverSlotPool().release(slot);
    } else {
      keep.push_back(slot);
    }
  }
  m_retired.swap(keep);
}

bool CServer::update(float seconds) {
  (void)seconds;
  if (!m_started) {
    return false;
  }
  // What the connections already taken have sent comes first (a hello among it), then
  // every connection that waits in the listen queue is taken in, so that a flood of them
  // cannot fill the queue and keep a player's connection waiting behind it.
  std::vector<std::int64_t> keys;
  keys.reserve(m_slots.size());
  for (const auto& entry : m_slots) {
    keys.push_back(entry.first);
  }
  for (std::int64_t key : keys) {
    if (!drainSlot(key)) {
      return false;
    }
  }
  releaseIdleSlots(false);
  for (int taken = 0; taken < kMaxAcceptsPerUpdate; ++taken) {
    if (m_maxSlots != 0 && static_cast<int>(m_slots.size()) >= m_maxSlots) {
      break;
    }
    const AcceptResult result = acceptOne();
    if (result == AcceptResult::Destroyed || result == AcceptResult::Failed) {
      return false;
    }
    if (result != AcceptResult::Taken) {
      break;
    }
  }
  return true;
}

void CServer::stop() {
  if (!m_started) {
    return;
  }
  m_started = false;
  TcpSocket::closeSocket(m_listenSocket);
  m_listenSocket = -1;
  for (auto& entry : m_slots) {
    entry.second->queueClose();
  }
  // Ending the thread runs every queued call first, the closes included, so
  // every slot now holds its frames and then its closed marker.
  m_ioThread.stop();
  m_poolUser.reset();
  std::shared_ptr<bool> alive = m_alive;
  while (!m_slots.empty()) {
    std::int64_t key = m_slots.begin()->first;
    CServerSlot* slot = m_slots.begin()->second;
    slot->finishAfterStop();
    if (!*alive) {
      return;
    }
    auto it = m_slots.find(key);
    if (it != m_slots.end() && it->second == slot) {
      m_slots.erase(it);
      m_retired.push_back(slot);
      m_handler->onClientDisconnect(slot);
      if (!*alive) {
        return;
      }
    }
  }
  releaseIdleSlots(true);
}

}  // namespace Linkwerk
