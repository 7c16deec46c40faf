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

// One admitted connection: hands every frame to the network game with the
// connection's index, until the connection is released (index -1).
class QzGameServerSlot : public Linkwerk::IServerSlotEventHandler {
 public:
  QzGameServerSlot(Linkwerk::IServerSlot* connection, QzGameServer* owner, int connectionIndex)
      : connection(connection), owner(owner), connectionIndex(connectionIndex) {}
  virtual ~QzGameServerSlot() = default;

  void onReceive(IBitStream* frame, std::uint32_t sequence) override;

  Linkwerk::IServerSlot* connection;
  QzGameServer* owner;
  int connectionIndex;
};

// The host's handler of its listening TCP endpoint: admits or refuses each
// connection and binds an admitted one to the lowest free connection index.
class QzGameServer : public Linkwerk::IServerEventHandler {
 public:
  static constexpr int kConnections = 3;

  // What the endpoint asks of and reports to the network game that owns it.
  class Owner {
   public:
    // The host is in its lobby, the only state in which players are admitted.
    virtual bool isInLobby() const = 0;
    // Player slots taken now, and the number of seats of the match.
    virtual int occupiedSlots() const = 0;
    virtual int maxPlayers() const = 0;
    // A seat is held by a connection that has not said its hello yet (it is accepted
    // or closed within the hello's time limit).
    virtual bool seatAwaitsHello() const = 0;
    virtual void onPlayerJoined(int connectionIndex) = 0;
    virtual void onPlayerLeft(int connectionIndex) = 0;
    virtual void dispatchFromConnection(QzMemorySerializer& reader, int connectionIndex) = 0;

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
  // Stops listening and closes every connection, each close reported to
  // onClientDisconnect before this returns.
  void stop();
  // Accepts connections, delivers frames and reports closes. While every seat is
  // taken and one of them by a connection that has not said its hello, a new
  // connection waits in the listen queue: it is taken once that seat is free, or told
  // that the game is full once that hello is accepted.
  void update();
  // Frees the connection's index at once and closes the connection, after the reason
  // when one is given; its close is not reported (the owner has dealt with its seat).
  void release(int connectionIndex, const char* reason);
  // Waits until the sockets' thread has sent what is queued and read what has arrived.
  void settle();

  void onClientConnect(Linkwerk::IServerSlot* connection) override;
  void onClientDisconnect(Linkwerk::IServerSlot* connection) override;

  // The connection bound to an index, or null.
  Linkwerk::IServerSlot* getConnection(int connectionIndex) const;
  Owner& getOwner() const { return m_owner; }
  int getConnectedCount() const { return m_connectedCount; }

 private:
  // Tells the connection why it is refused and closes it.
  void refuse(Linkwerk::IServerSlot* connection, const char* reason);
  // The lowest index without a connection, or -1.
  int freeIndex() const;
  // A seat and an index are free for a new connection.
  bool hasRoom() const;

  Linkwerk::CServer* m_endpoint = nullptr;
  int m_connectedCount = 0;
  QzGameServerSlot* m_connections[kConnections] = {};
  // Released connections whose close the socket layer has not reported yet.
  std::vector<QzGameServerSlot*> m_released;
  std::uint16_t m_port = 0;
  int m_startError = 0;
  Owner& m_owner;
};
