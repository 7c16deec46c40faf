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
  if (connectionIndex < 0) {
    return;  // released: nothing more from it is heard while it closes
  }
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
  for (QzGameServerSlot* slot : m_released) {
    delete slot;
  }
  m_released.clear();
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
  if (m_endpoint == nullptr) {
    return;
  }
  // A connection that says nothing must not make a player who comes meanwhile hear
  // that the game is full: the player waits for that seat instead.
  m_endpoint->holdAccepts(m_owner.isInLobby() && !hasRoom() && m_owner.seatAwaitsHello());
  m_endpoint->update(0.0f);
}

void QzGameServer::release(int connectionIndex, const char* reason) {
  if (connectionIndex < 0 || connectionIndex >= kConnections || m_connections[connectionIndex] == nullptr) {
    return;
  }
  QzGameServerSlot* slot = m_connections[connectionIndex];
  m_connections[connectionIndex] = nullptr;
  --m_connectedCount;
  slot->connectionIndex = -1;
  m_released.push_back(slot);
  // A stopping endpoint closes every connection by itself.
  if (m_endpoint == nullptr || !m_endpoint->isStarted()) {
    return;
  }
  if (reason != nullptr) {
    refuse(slot->connection, reason);
  } else {
    slot->connection->disconnect();
  }
}

int QzGameServer::freeIndex() const {
  for (int k = 0; k < kConnections; ++k) {
    if (m_connections[k] == nullptr) {
      return k;
    }
  }
  return -1;
}

bool QzGameServer::hasRoom() const {
  return m_owner.occupiedSlots() < m_owner.maxPlayers() && freeIndex() >= 0;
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
  // Connections closed by their peers keep their index until their close is
  // reported.
  const int free = freeIndex();
  if (m_owner.occupiedSlots() >= m_owner.maxPlayers() || free < 0) {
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
  for (auto it = m_released.begin(); it != m_released.end(); ++it) {
    if ((*it)->connection == connection) {
      delete *it;
      m_released.erase(it);
      return;
    }
  }
}
