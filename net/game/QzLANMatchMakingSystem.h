#pragma once

#include <set>
#include <string>
#include <vector>

#include "net/discovery/IMatchMakingSystem.h"
#include "net/game/LanScreens.h"
#include "net/game/NetworkSettings.h"

class CMatchMakingSystem;
class IGenericUrl;

// The query text of a LAN search for this game.
constexpr const char* kLanQuery = "game=DRUVANMARK";

// The LAN search's sink: a host in its lobby answers queries for this game
// with a description of its match; a searching client lists every reply.
class QzLANMatchMakingSystem : public IMatchMakingSystemEventSink {
 public:
  // What the sink asks of and reports to the network game that owns it.
  class Owner {
   public:
    // The addresses and the port the endpoint uses.
    virtual const NetworkSettings& getSettings() const = 0;
    // The host is in its lobby, the only state in which queries are answered.
    virtual bool isInLobby() const = 0;
    // The host's description of its match, in a dictionary from the pool.
    virtual IGenericUrl* buildReply() = 0;
    // A game found by the search, for the client menu's list; false when
    // nothing lists games now (the game has no screens).
    virtual bool addMatch(const LanMatchListing& listing) = 0;

   protected:
    ~Owner() = default;
  };

  explicit QzLANMatchMakingSystem(Owner& owner);
  ~QzLANMatchMakingSystem() override;
  QzLANMatchMakingSystem(const QzLANMatchMakingSystem&) = delete;
  QzLANMatchMakingSystem& operator=(const QzLANMatchMakingSystem&) = delete;

  // Opens the UDP endpoint on the discovery port with the configured
  // addresses; false when that fails.
  bool start();
  void stop();
  // Handles at most one waiting datagram.
  void update();
  // Broadcasts the query with a new query id; false, with a log line saying why,
  // when not one datagram of it could be sent.
  bool sendQuery(IGenericUrl* query);

  void onReply(const std::string& sender, IGenericUrl* reply, float latencySeconds) override;
  void onQuery(const std::string& sender, IGenericUrl* query, std::vector<IGenericUrl*>& replies) override;

 private:
  CMatchMakingSystem* m_endpoint = nullptr;
  // The hosts already listed for the current search.
  std::set<std::string> m_listedSenders;
  // The cause of failed searches last written to the log; empty after a sent one.
  std::string m_loggedFailure;
  Owner& m_owner;
};
