#pragma once

#include <cstdint>
#include <string>

#include "net/socket/Endpoints.h"

class NetworkGame;
class QzGameServer;

namespace Linkwerk {
class CServer;
}

// One admitted connection: hands every frame to the network game with the
// connection's index.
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

  explicit QzGameServer(NetworkGame& game);
  virtual ~QzGameServer();
  QzGameServer(const QzGameServer&) = delete;
  QzGameServer& operator=(const QzGameServer&) = delete;

  // Listens on the port at the bind address; false when that fails.
  bool start(std::uint16_t port, const std::string& bindAddress);
  // Stops listening and closes every connection, each close reported to
  // onClientDisconnect before this returns.
  void stop();
  // Accepts connections, delivers frames and reports closes.
  void update();

  void onClientConnect(Linkwerk::IServerSlot* connection) override;
  void onClientDisconnect(Linkwerk::IServerSlot* connection) override;

  // The connection bound to an index, or null.
  Linkwerk::IServerSlot* getConnection(int connectionIndex) const;
  NetworkGame& getGame() const { return m_game; }
  int getConnectedCount() const { return m_connectedCount; }

 private:
  // Tells the connection why it is refused and closes it.
  void refuse(Linkwerk::IServerSlot* connection, const char* reason);

  Linkwerk::CServer* m_endpoint = nullptr;
  int m_connectedCount = 0;
  QzGameServerSlot* m_connections[kConnections] = {};
  std::uint16_t m_port = 0;
  NetworkGame& m_game;
};
