#pragma once

#include "net/game/QzGameClient.h"
#include "net/game/QzGameServer.h"
#include "net/game/QzLANMatchMakingSystem.h"

class IGenericUrl;
class NetworkGame;

// The network game as its host endpoint, its client endpoint and its LAN
// search see it: each reports to and asks of it through an interface of its
// own, and this object answers them all from one network game. The network
// game owns one and hands it to every endpoint it makes.
class NetworkGameReports final : public QzGameServer::Owner,
                                 public QzGameClient::Owner,
                                 public QzLANMatchMakingSystem::Owner {
 public:
  explicit NetworkGameReports(NetworkGame& game) : m_game(game) {}
  NetworkGameReports(const NetworkGameReports&) = delete;
  NetworkGameReports& operator=(const NetworkGameReports&) = delete;

  // Host endpoint and LAN search.
  bool isInLobby() const override;
  int occupiedSlots() const override;
  int maxPlayers() const override;
  double secondsNow() const override;
  void onPlayerLeft(int connectionIndex) override;
  void dispatchFromConnection(QzMemorySerializer& reader, int connectionIndex) override;
  void dispatchFromWaiting(QzMemorySerializer& reader, std::int64_t waitingId) override;

  // Client endpoint.
  void onConnected(bool ok) override;
  void dispatchFromHost(QzMemorySerializer& reader) override;
  void onConnectionLost() override;

  // LAN search.
  const NetworkSettings& getSettings() const override;
  IGenericUrl* buildReply() override;
  // Listed by the screens, when the game has any.
  bool addMatch(const LanMatchListing& listing) override;

 private:
  NetworkGame& m_game;
};

// The host's description of its match, in a dictionary from the pool.
IGenericUrl* buildLanReply(NetworkGame& game);
