#pragma once

#include <set>
#include <string>
#include <vector>

#include "net/discovery/IMatchMakingSystem.h"

class CMatchMakingSystem;
class IGenericUrl;
class NetworkGame;

// The query text of a LAN search for this game.
constexpr const char* kLanQuery = "game=DRUVANMARK";

// The LAN search's sink: a host in its lobby answers queries for this game
// with a description of its match; a searching client lists every reply.
class QzLANMatchMakingSystem : public IMatchMakingSystemEventSink {
 public:
  explicit QzLANMatchMakingSystem(NetworkGame& game);
  ~QzLANMatchMakingSystem() override;
  QzLANMatchMakingSystem(const QzLANMatchMakingSystem&) = delete;
  QzLANMatchMakingSystem& operator=(const QzLANMatchMakingSystem&) = delete;

  // Opens the UDP endpoint on the discovery port with the configured
  // addresses; false when that fails.
  bool start();
  void stop();
  // Handles at most one waiting datagram.
  void update();
  // Broadcasts the query with a new query id.
  bool sendQuery(IGenericUrl* query);

  void onReply(const std::string& sender, IGenericUrl* reply, float latencySeconds) override;
  void onQuery(const std::string& sender, IGenericUrl* query, std::vector<IGenericUrl*>& replies) override;

 private:
  CMatchMakingSystem* m_endpoint = nullptr;
  // The hosts already listed for the current search.
  std::set<std::string> m_listedSenders;
  NetworkGame& m_game;
};

// The host's description of its match, in a dictionary from the pool.
IGenericUrl* buildLanReply(NetworkGame& game);
