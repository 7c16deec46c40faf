/*
 * Holds one pooled connection to the host and turns its events into reports to the owner. The
 * constructor starts the connect, update delivers the events, and after detach they are no longer
 * passed on.
 */
#include "net/game/QzGameClient.h"

#include <cstring>
#include <string>

#include "net/game/NetLog.h"
#include "net/serial/QzMemorySerializer.h"
#include "net/socket/CClient.h"
#include "net/socket/SocketPools.h"

QzGameClient::QzGameClient(Owner& owner, const char* address, std::uint16_t port) : m_owner(owner) {
  m_connection = Linkwerk::clientPool().acquire();
  // A failed start shows as a connect that never reports; the time-out ends it.
  m_connection->connect(address, port, this, 0);
}

QzGameClient::~QzGameClient() {
  // The handler is removed first, so that disconnecting cannot call back into an object being
  // destroyed; only then does the connection return to the pool.
  m_connection->clearEventHandler();
  m_connection->disconnect();
  Linkwerk::clientPool().release(m_connection);
}

void QzGameClient::update() { m_connection->update(0.0f); }

void QzGameClient::settle() { m_connection->getIoThread().settle(); }

bool QzGameClient::send(IBitStream* frame) { return m_connection->send(frame); }

void QzGameClient::detach() {
  m_detached = true;
  m_connection->clearEventHandler();
}

void QzGameClient::onConnect(bool ok) {
  // Recorded even when detached, because onDisconnect goes by it.
  m_connected = ok;
  if (!m_detached) {
    m_owner.onConnected(ok);
  }
}

void QzGameClient::onReceive(IBitStream* frame, std::uint32_t sequence) {
  (void)sequence;
  if (m_detached) {
    return;
  }
  QzMemorySerializer reader(*frame);
  m_owner.dispatchFromHost(reader);
}

void QzGameClient::onDisconnect() {
  // A close after a failed connect has been reported as the connect result.
  if (!m_connected) {
    return;
  }
  // Cleared before the report, so the owner already sees isConnected as false and a repeated close
  // is ignored.
  m_connected = false;
  // Zero means the connection closed without an error, and nothing is logged.
  if (const int error = m_connection->getCloseError()) {
    netLog(std::string("network: the connection to the host broke: ") + std::strerror(error));
  }
  if (!m_detached) {
    m_owner.onConnectionLost();
  }
}
