/*
 * Takes in connections for a hosted game and keeps one slot for each, moved between three tables.
 * onClientConnect puts a new slot in m_waiting, and its frames reach the owner under its waiting
 * id until admit moves it to m_connections or it is sent away. Slots sent away or released sit in
 * m_released until onClientDisconnect hears of their close and deletes them. onReceive routes by
 * waitingId and connectionIndex alone, so both must change whenever a slot changes tables.
 */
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
  if (waitingId != 0) {
    QzMemorySerializer reader(*frame);
    owner->getOwner().dispatchFromWaiting(reader, waitingId);
    // The owner may have admitted this slot during the call, which sets connectionIndex; going on
    // would deliver the same frame a second time.
    return;
  }
  if (connectionIndex < 0) {
    return;  // released: nothing more from it is heard while it closes
  }
  QzMemorySerializer reader(*frame);
  owner->getOwner().dispatchFromConnection(reader, connectionIndex);
}

QzGameServer::QzGameServer(Owner& owner) : m_owner(owner) {}

QzGameServer::~QzGameServer() {
  // Stopping comes first because closes reported meanwhile still look up and delete slots in the
  // tables; the loops then free what is left.
  stop();
  for (QzGameServerSlot*& slot : m_connections) {
    delete slot;
    slot = nullptr;
  }
  for (QzGameServerSlot* slot : m_waiting) {
    delete slot;
  }
  m_waiting.clear();
  for (QzGameServerSlot* slot : m_released) {
    delete slot;
  }
  m_released.clear();
}

bool QzGameServer::start(std::uint16_t port, const std::string& bindAddress) {
  if (m_endpoint != nullptr) {
    // A running endpoint is kept as it is, and the new port and address are ignored.
    return true;
  }
  m_port = port;
  m_endpoint = Linkwerk::serverPool().acquire();
  // No limit on connections: admission is decided here, at each connect.
  if (!m_endpoint->setBindAddress(bindAddress) || !m_endpoint->start(port, this, 0)) {
    // The error is copied before the endpoint goes back to the pool and the pointer is cleared.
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
  // A waiting connection had no player: it goes unreported, as a released one.
  for (QzGameServerSlot* slot : m_waiting) {
    slot->waitingId = 0;
    m_released.push_back(slot);
  }
  m_waiting.clear();
  // m_endpoint stays set during this call and is cleared only afterwards. Seated slots are still
  // in m_connections, so their closes reach onPlayerLeft.
  m_endpoint->stop();
  Linkwerk::serverPool().release(m_endpoint);
  m_endpoint = nullptr;
}

void QzGameServer::update() {
  if (m_endpoint == nullptr) {
    return;
  }
  m_endpoint->update(0.0f);
}

void QzGameServer::release(int connectionIndex, const char* reason) {
  if (connectionIndex < 0 || connectionIndex >= kConnections || m_connections[connectionIndex] == nullptr) {
    return;
  }
  QzGameServerSlot* slot = m_connections[connectionIndex];
  // Once out of the table, the slot's later close is found in m_released and does not reach
  // onPlayerLeft.
  m_connections[connectionIndex] = nullptr;
  --m_connectedCount;
  slot->connectionIndex = -1;
  letGo(slot, reason);
}

int QzGameServer::freeIndex() const {
  for (int k = 0; k < kConnections; ++k) {
    if (m_connections[k] == nullptr) {
      return k;
    }
  }
  return -1;
}

int QzGameServer::admit(std::int64_t waitingId) {
  const int free = freeIndex();
  // With no free index the loop body never runs, and the connection goes on waiting.
  for (auto it = m_waiting.begin(); it != m_waiting.end() && free >= 0; ++it) {
    QzGameServerSlot* slot = *it;
    if (slot->waitingId != waitingId) continue;
    // The erase invalidates the iterator, which is harmless only because the function returns from
    // this pass.
    m_waiting.erase(it);
    slot->waitingId = 0;
    slot->connectionIndex = free;
    m_connections[free] = slot;
    ++m_connectedCount;
    return free;
  }
  return -1;
}

void QzGameServer::dropWaiting(std::size_t at, const char* reason) {
  QzGameServerSlot* slot = m_waiting[at];
  m_waiting.erase(m_waiting.begin() + static_cast<std::ptrdiff_t>(at));
  slot->waitingId = 0;
  letGo(slot, reason);
}

void QzGameServer::letGo(QzGameServerSlot* slot, const char* reason) {
  // The slot is listed before its connection is closed, so that onClientDisconnect can find and
  // delete it.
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

void QzGameServer::refuseWaiting(std::int64_t waitingId, const char* reason) {
  for (std::size_t k = 0; k < m_waiting.size(); ++k) {
    if (m_waiting[k]->waitingId == waitingId) {
      dropWaiting(k, reason);
      return;
    }
  }
}

void QzGameServer::refuseEveryWaiting(const char* reason) {
  // dropWaiting removes an entry each time, so the loop ends.
  while (!m_waiting.empty()) {
    dropWaiting(0, reason);
  }
}

int QzGameServer::closeWaitingOlderThan(double now, double limit, const char* reason) {
  int closed = 0;
  for (std::size_t k = 0; k < m_waiting.size();) {
    // An age equal to the limit is kept: with a limit of 5, one taken in at 10 stays at 15 and
    // goes just after.
    if (now - m_waiting[k]->takenAt > limit) {
      // The erase moves the next entry to position k, so k advances only when nothing was dropped.
      dropWaiting(k, reason);
      ++closed;
    } else {
      ++k;
    }
  }
  return closed;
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
  // The type id goes ahead of the event's own fields, and the reason is sent before the
  // disconnect.
  writer.writeInt32(event.typeId);
  event.serialize(writer);
  connection->send(writer.getStream());
  connection->disconnect();
}

void QzGameServer::onClientConnect(Linkwerk::IServerSlot* connection) {
  if (!m_owner.isInLobby()) {
    // No slot exists yet for a connection refused here, so its later close matches no table and is
    // ignored.
    refuse(connection, LanReason::GameBusy);
    return;
  }
  // The game is full when players hold every seat; a waiting connection holds none.
  if (m_owner.occupiedSlots() >= m_owner.maxPlayers()) {
    refuse(connection, LanReason::GameFull);
    return;
  }
  auto* slot = new QzGameServerSlot(connection, this, -1);
  slot->waitingId = ++m_lastWaitingId;
  slot->takenAt = m_owner.secondsNow();
  Linkwerk::ConnectionAddresses addresses;
  if (connection->getAddresses(addresses)) {
    // Without an address the peer stays empty, and all such connections count as one peer.
    slot->peer = addresses.peerAddress;
  }
  // The newest connection of a peer, and the newest of all, waits: one that has waited
  // longest without a hello makes room, so that a player's connection, whose hello
  // comes at once, is never kept out.
  std::size_t fromPeer = 0;
  std::size_t oldestOfPeer = m_waiting.size();
  for (std::size_t k = 0; k < m_waiting.size(); ++k) {
    if (m_waiting[k]->peer == slot->peer) {
      // m_waiting runs oldest first, so the first match is the peer's oldest. With 8 already
      // waiting from one address, a ninth sends away the first of them.
      oldestOfPeer = fromPeer == 0 ? k : oldestOfPeer;
      ++fromPeer;
    }
  }
  if (fromPeer >= static_cast<std::size_t>(kMaxWaitingPerPeer)) {
    dropWaiting(oldestOfPeer, nullptr);
  } else if (m_waiting.size() >= static_cast<std::size_t>(kMaxWaiting)) {
    dropWaiting(0, nullptr);
  }
  // Room is made before the new slot is added, so it can't be the one dropped and the limits hold
  // after the push.
  connection->setEventHandler(slot, 0);
  m_waiting.push_back(slot);
}

void QzGameServer::onClientDisconnect(Linkwerk::IServerSlot* connection) {
  for (int k = 0; k < kConnections; ++k) {
    if (m_connections[k] != nullptr && m_connections[k]->connection == connection) {
      if (const int error = connection->getCloseError()) {
        netLog("network: connection " + std::to_string(k) + " broke: " + std::strerror(error));
      }
      delete m_connections[k];
      // The index is cleared before the owner hears of it, so a release of the same index from
      // onPlayerLeft finds nothing and returns.
      m_connections[k] = nullptr;
      m_owner.onPlayerLeft(k);
      --m_connectedCount;
      return;
    }
  }
  // A connection that waited for its hello had no player: nobody has gone.
  for (auto it = m_waiting.begin(); it != m_waiting.end(); ++it) {
    if ((*it)->connection == connection) {
      delete *it;
      m_waiting.erase(it);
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
