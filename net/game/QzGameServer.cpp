#include "net/game/QzGameServer.h"

#include <cstring>
#include <string>

#include "net/events/LobbyEvents.h"
#include "net/game/LanReason.h"
#include "net/game/NetLog.h"
#include "net/serial/QzMemorySerializer.h"
#include "net/socket/CServer.h"
#include "net/socket/SocketPools.h"

void QzGameServerSlot::onReceive(IBitStream* frame, std::uint32_t sequence) {
  (void)sequence;
  QzMemorySerializer reader(*frame);
  owner->getOwner().dispatchFromConnection(reader, connectionIndex);
}

QzGameServer::QzGameServer(Owner& owner) : m_owner(owner) {}

QzGameServer::~QzGameServer() {
  stop();
  for (QzGameServerSlot*& slot : m_connections) {
    delete slot;
    slot = nullptr;
  }
}

bool QzGameServer::start(std::uint16_t port, const std::string& bindAddress) {
  if (m_endpoint != nullptr) {
    return true;
  }
  m_port = port;
  m_endpoint = Linkwerk::serverPool().acquire();
  // No limit on connections: admission is decided here, at each connect.
  if (!m_endpoint->setBindAddress(bindAddress) || !m_endpoint->start(port, this, 0)) {
    m_startError = m_endpoint->startError();
    Linkwerk::serverPool().release(m_endpoint);
    m_endpoint = nullptr;
    return false;
  }
  return true;
}

void QzGameServer::stop() {
  if (m_endpoint == nullptr) {
    return;
  }
  m_endpoint->stop();
  Linkwerk::serverPool().release(m_endpoint);
  m_endpoint = nullptr;
}

void QzGameServer::update() {
  if (m_endpoint != nullptr) {
    m_endpoint->update(0.0f);
  }
}

void QzGameServer::settle() {
  if (m_endpoint != nullptr) {
    m_endpoint->ioThread().settle();
  }
}

Linkwerk::IServerSlot* QzGameServer::getConnection(int connectionIndex) const {
  if (connectionIndex < 0 || connectionIndex >= kConnections || m_connections[connectionIndex] == nullptr) {
    return nullptr;
  }
  return m_connections[connectionIndex]->connection;
}

void QzGameServer::refuse(Linkwerk::IServerSlot* connection, const char* reason) {
  QzMemorySerializer writer;
  MPDisconnectionReasonEvent event(reason);
  writer.writeInt32(event.typeId);
  event.serialize(writer);
  connection->send(writer.getStream());
  connection->disconnect();
}

void QzGameServer::onClientConnect(Linkwerk::IServerSlot* connection) {
  if (!m_owner.isInLobby()) {
    refuse(connection, LanReason::GameBusy);
    return;
  }
  if (m_owner.occupiedSlots() >= m_owner.maxPlayers()) {
    refuse(connection, LanReason::GameFull);
    return;
  }
  // Connections of players already removed keep their index until their
  // close is reported.
  int free = -1;
  for (int k = 0; k < kConnections && free < 0; ++k) {
    free = m_connections[k] == nullptr ? k : -1;
  }
  if (free < 0) {
    refuse(connection, LanReason::GameFull);
    return;
  }
  auto* slot = new QzGameServerSlot(connection, this, free);
  connection->setEventHandler(slot, 0);
  m_connections[free] = slot;
  m_owner.onPlayerJoined(free);
  ++m_connectedCount;
}

void QzGameServer::onClientDisconnect(Linkwerk::IServerSlot* connection) {
  for (int k = 0; k < kConnections; ++k) {
    if (m_connections[k] != nullptr && m_connections[k]->connection == connection) {
      if (const int error = connection->getCloseError()) {
        netLog("network: connection " + std::to_string(k) + " broke: " + std::strerror(error));
      }
      delete m_connections[k];
      m_connections[k] = nullptr;
      m_owner.onPlayerLeft(k);
      --m_connectedCount;
      return;
    }
  }
}
