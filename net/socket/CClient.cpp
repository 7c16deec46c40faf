/*
 * Runs the client side of a connection: connect() starts a non-blocking attempt, and repeated
 * update() calls complete it and then deliver received frames to the handler. The state goes from
 * Idle through Connecting to Connected, and falls back to Idle on failure, loss or disconnect().
 * Until the attempt succeeds the socket belongs to this class; after that attachSocket() hands it
 * to CConnection. Handler callbacks are made from the thread that calls these methods, and may
 * destroy the client.
 */
#include "net/socket/CClient.h"

#include <poll.h>

#include <memory>

#include "platform/net/HostResolver.h"
#include "platform/net/TcpSocket.h"

namespace Linkwerk {

CClient::~CClient() {
  // The owner disconnects first; if it did not, end the connection quietly:
  // the close runs and the thread ends before the object goes.
  m_handler = nullptr;
  if (m_state == ClientState::Connected) {
    queueClose();
  }
  stopThread();
  if (m_state == ClientState::Connected) {
    finishAfterStop();
  }
  if (m_state == ClientState::Connecting) {
    TcpSocket::closeSocket(m_connectingSocket);
  }
}

void CClient::stopThread() {
  // The thread ends before its pool scope does; otherwise a pool torn down at process exit could
  // count no users while the thread still touched its blocks.
  m_ioThread.stop();
  m_poolUser.reset();
}

bool CClient::connect(const char* host, std::uint16_t port, IClientEventHandler* handler, int byteBudget) {
  if (handler == nullptr || m_state != ClientState::Idle) {
    return false;
  }
  stopThread();  // a thread left by a lost connection
  resetConnection();
  m_state = ClientState::Connecting;
  int fd = -1;
  // The throws share one cleanup path, which returns the client to Idle; their texts are not used.
  try {
    fd = TcpSocket::create();
    if (fd == -1) {
      throw "socket";
    }
    in_addr address{};
    if (host == nullptr) {
      throw "gethostbyname";
    }
    if (!TcpSocket::parseAddress(host, address) && !resolveHost(host, address)) {
      throw "gethostbyname";
    }
    m_peer = sockaddr_in{};
    m_peer.sin_family = AF_INET;
    m_peer.sin_addr = address;
    m_peer.sin_port = htons(port);
    if (!TcpSocket::setNonBlocking(fd, true) || !TcpSocket::startConnect(fd, m_peer)) {
      throw "connect";
    }
    // Taken before the thread starts, so that the scope covers its whole run.
    m_poolUser.emplace();
    if (!m_ioThread.start()) {
      throw "thread";
    }
  } catch (const char*) {
    m_poolUser.reset();
    TcpSocket::closeSocket(fd);
    m_state = ClientState::Idle;
    return false;
  }
  m_connectingSocket = fd;
  m_handler = handler;
  setByteBudget(byteBudget);
  return true;
}

bool CClient::send(IBitStream* stream) {
  if (m_state != ClientState::Connected) {
    return false;
  }
  return queueSend(stream);
}

bool CClient::update(float seconds) {
  (void)seconds;
  if (m_state == ClientState::Idle) {
    return false;
  }
  if (m_state == ClientState::Connecting) {
    int ready = TcpSocket::pollNow(m_connectingSocket, POLLOUT);
    if (ready < 0) {
      return false;
    }
    // A non-blocking connect that fails can also show up as writable, so POLLOUT alone does not
    // mean success and the pending socket error is asked for too.
    bool failed = (ready & (POLLERR | POLLHUP | POLLNVAL)) != 0 ||
                  ((ready & POLLOUT) != 0 && TcpSocket::pendingError(m_connectingSocket) != 0);
    if (failed) {
      // Back to Idle before the callback. Nothing touches the object after it.
      disconnect();
      if (m_handler != nullptr) {
        m_handler->onConnect(false);
      }
      return false;
    }
    if ((ready & POLLOUT) == 0) {
      return false;  // still connecting
    }
    m_state = ClientState::Connected;
    TcpSocket::setNoDelay(m_connectingSocket);
    TcpSocket::setOutageLimit(m_connectingSocket);
    attachSocket(m_connectingSocket, m_peer);
    m_connectingSocket = -1;
    // Queued after attachSocket(), because startReceive() does nothing while no socket is set.
    queueStartReceive();
    if (m_handler != nullptr) {
      // The token is a shared copy, so it can still be read after the callback has destroyed this
      // object.
      std::shared_ptr<bool> alive = aliveToken();
      m_handler->onConnect(true);
      if (!*alive || m_state != ClientState::Connected) {
        return false;
      }
    }
  }
  return drainReceived();
}

void CClient::disconnect() {
  if (m_state == ClientState::Connecting) {
    TcpSocket::closeSocket(m_connectingSocket);
    m_connectingSocket = -1;
  } else if (m_state == ClientState::Connected) {
    queueClose();
    // Ending the thread runs the close, so the closed marker now follows
    // whatever had arrived; deliver all of it.
    stopThread();
    std::shared_ptr<bool> alive = aliveToken();
    finishAfterStop();
    if (!*alive) {
      return;
    }
  }
  // Also reached from Idle, where a lost connection has left its I/O thread to be ended.
  m_state = ClientState::Idle;
  stopThread();
}

void CClient::onReceive(IBitStream* stream, std::uint32_t sequence) {
  if (m_handler != nullptr) {
    m_handler->onReceive(stream, sequence);
  }
}

void CClient::onClosed() {
  // Set before the callback, so that a send() from inside onDisconnect is refused.
  m_state = ClientState::Idle;
  queueClose();
  if (m_handler != nullptr) {
    m_handler->onDisconnect();
  }
}

}  // namespace Linkwerk
