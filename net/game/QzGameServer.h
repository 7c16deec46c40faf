#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/socket/Endpoints.h"

class QzGameServer;
class QzMemorySerializer;

namespace Linkwerk {
class CServer;
}

// One connection the host has taken in: it waits for its hello without a seat, or is
// bound to a connection index once its hello has seated a player, or is released (it
// closes and nothing more from it is heard).
class QzGameServerSlot : public Linkwerk::IServerSlotEventHandler {
 public:
  QzGameServerSlot(Linkwerk::IServerSlot* connection, QzGameServer* owner, int connectionIndex)
      : connection(connection), owner(owner), connectionIndex(connectionIndex) {}
  virtual ~QzGameServerSlot() = default;

  void onReceive(IBitStream* frame, std::uint32_t sequence) override;

  Linkwerk::IServerSlot* connection;
  QzGameServer* owner;
  // The index of a seated connection; -1 while it waits and once it is released.
  int connectionIndex;
  // Waiting for its hello: its number (from 1), 0 for none.
  std::int64_t waitingId = 0;
  // When it was taken in (seconds of the owner's clock), and its peer's address.
  double takenAt = 0.0;
  std::string peer;
};

// The host's handler of its listening TCP endpoint. Every connection waiting in the
// listen queue is taken in at each update. A connection holds no seat until its hello
// is accepted: it waits, and the owner seats it on that hello (binding it to the lowest
// free connection index) or refuses it. Waiting connections are few at most, per peer
// address and in all; a new one sends the oldest away, so that no number of connections
// that never say hello keeps a player's out.
class QzGameServer : public Linkwerk::IServerEventHandler {
 public:
  static constexpr int kConnections = 3;
  // Connections waiting for their hello, from one peer address and in all.
  static constexpr int kMaxWaitingPerPeer = 8;
  static constexpr int kMaxWaiting = 64;

  // What the endpoint asks of and reports to the network game that owns it.
  class Owner {
   public:
    // The host is in its lobby, the only state in which players are admitted.
    virtual bool isInLobby() const = 0;
    // Player slots taken now, and the number of seats of the match.
    virtual int occupiedSlots() const = 0;
    virtual int maxPlayers() const = 0;
    // Seconds of the network clock.
    virtual double secondsNow() const = 0;
    virtual void onPlayerLeft(int connectionIndex) = 0;
    virtual void dispatchFromConnection(QzMemorySerializer& reader, int connectionIndex) = 0;
    // A frame of a connection that waits for its hello; the owner seats it with
    // admit or sends it away with refuseWaiting.
    virtual void dispatchFromWaiting(QzMemorySerializer& reader, std::int64_t waitingId) = 0;

   protected:
    ~Owner() = default;
  };

  explicit QzGameServer(Owner& owner);
  virtual ~QzGameServer();
  QzGameServer(const QzGameServer&) = delete;
  QzGameServer& operator=(const QzGameServer&) = delete;

  // Listens on the port at the bind address; false when that fails.
  bool start(std::uint16_t port, const std::string& bindAddress);
  // The errno of the last start that failed, as the socket layer's start reports it.
  int startError() const { return m_startError; }
  // Stops listening and closes every connection, each close of a seated one reported
  // to onClientDisconnect before this returns.
  void stop();
  // Delivers frames, reports closes and takes in every waiting connection.
  void update();
  // Frees the connection's index at once and closes the connection, after the reason
  // when one is given; its close is not reported (the owner has dealt with its seat).
  void release(int connectionIndex, const char* reason);
  // Binds a waiting connection to the lowest free connection index and returns it; -1
  // when it waits no longer or every index is taken.
  int admit(std::int64_t waitingId);
  // Sends a waiting connection away with the reason.
  void refuseWaiting(std::int64_t waitingId, const char* reason);
  // Closes, with the reason, every waiting connection taken in more than limit seconds
  // before now; returns how many.
  int closeWaitingOlderThan(double now, double limit, const char* reason);
  // Sends every waiting connection away with the reason (the host closes its game).
  void refuseEveryWaiting(const char* reason);
  // Waits until the sockets' thread has sent what is queued and read what has arrived.
  void settle();

  void onClientConnect(Linkwerk::IServerSlot* connection) override;
  void onClientDisconnect(Linkwerk::IServerSlot* connection) override;

  // The connection bound to an index, or null.
  Linkwerk::IServerSlot* getConnection(int connectionIndex) const;
  Owner& getOwner() const { return m_owner; }
  int getConnectedCount() const { return m_connectedCount; }
  int getWaitingCount() const { return static_cast<int>(m_waiting.size()); }

 private:
  // Tells the connection why it is refused and closes it.
  void refuse(Linkwerk::IServerSlot* connection, const char* reason);
  // The lowest index without a connection, or -1.
  int freeIndex() const;
  // Takes a waiting connection out of the queue and closes it (after the reason when
  // one is given); its close is not reported.
  void dropWaiting(std::size_t at, const char* reason);
  // Hands a slot taken out of the tables back for reuse and closes its connection, with
  // the reason told to the peer when one is given.
  void letGo(QzGameServerSlot* slot, const char* reason);

  Linkwerk::CServer* m_endpoint = nullptr;
  int m_connectedCount = 0;
  QzGameServerSlot* m_connections[kConnections] = {};
  // Connections waiting for their hello, oldest first.
  std::vector<QzGameServerSlot*> m_waiting;
  std::int64_t m_lastWaitingId = 0;
  // Released connections whose close the socket layer has not reported yet.
  std::vector<QzGameServerSlot*> m_released;
  std::uint16_t m_port = 0;
  int m_startError = 0;
  Owner& m_owner;
};
