#include "net/game/QzLANMatchMakingSystem.h"

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdlib>

#include "net/discovery/CMatchMakingSystem.h"
#include "net/discovery/DiscoveryPools.h"
#include "net/discovery/IGenericUrl.h"
#include "net/game/NetLog.h"

namespace {

// Longest server name taken into the list; longer names are cut.
constexpr std::size_t kMaxListedServerName = 255;
// Games listed per search at most, as many rows as the games list holds; further
// hosts (or forged senders) are not listed.
constexpr std::size_t kMaxListedGames = 64;

// A number of a reply; a missing key, a text that does not start with a
// number and a number outside the int range read as 0.
int replyNumber(IGenericUrl* reply, const char* key) {
  std::string text;
  reply->get(key, text);
  errno = 0;
  char* end = nullptr;
  long value = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || end == text.c_str() || value < INT_MIN || value > INT_MAX) {
    return 0;
  }
  return static_cast<int>(value);
}

}  // namespace

QzLANMatchMakingSystem::QzLANMatchMakingSystem(Owner& owner) : m_owner(owner) {
  m_endpoint = matchMakingPool().acquire();
}

QzLANMatchMakingSystem::~QzLANMatchMakingSystem() {
  m_endpoint->stop();
  matchMakingPool().release(m_endpoint);
}

bool QzLANMatchMakingSystem::start() {
  const NetworkSettings& settings = m_owner.getSettings();
  m_endpoint->setBindAddress(settings.bindAddress);
  m_endpoint->setBroadcastAddress(settings.broadcastAddress);
  return m_endpoint->start(settings.discoveryPort, this, false);
}

void QzLANMatchMakingSystem::stop() { m_endpoint->stop(); }

void QzLANMatchMakingSystem::update() { m_endpoint->update(); }

bool QzLANMatchMakingSystem::sendQuery(IGenericUrl* query) {
  m_listedSenders.clear();
  if (m_endpoint->send(m_owner.getSettings().discoveryPort, query, std::string(), false)) {
    m_loggedFailure.clear();
    return true;
  }
  // Said once while the same cause lasts, not at every refresh of the games list.
  const std::string& why = m_endpoint->lastFailure();
  if (why != m_loggedFailure) {
    netLog("network: no LAN search could be sent: " +
           (why.empty() ? std::string("the query is not valid") : why));
    m_loggedFailure = why;
  }
  return false;
}

void QzLANMatchMakingSystem::onQuery(const std::string& sender, IGenericUrl* query,
                                     std::vector<IGenericUrl*>& replies) {
  (void)sender;
  if (!m_owner.isInLobby()) {
    return;
  }
  std::string game;
  if (!query->get("game", game) || game != "DRUVANMARK") {
    return;
  }
  replies.push_back(m_owner.buildReply());
}

void QzLANMatchMakingSystem::onReply(const std::string& sender, IGenericUrl* reply, float latencySeconds) {
  (void)latencySeconds;
  // One entry per host and search, however often it answers.
  if (m_listedSenders.count(sender) != 0 || m_listedSenders.size() >= kMaxListedGames) {
    return;
  }
  LanMatchListing listing;
  reply->get("server_name", listing.serverName);
  if (listing.serverName.size() > kMaxListedServerName) {
    listing.serverName.resize(kMaxListedServerName);
  }
  listing.playerCount = replyNumber(reply, "numpl");
  listing.maxPlayers = replyNumber(reply, "maxpl");
  listing.passwordProtected = replyNumber(reply, "pwd_protect") != 0;
  listing.timeLimitIndex = replyNumber(reply, "timelimit");
  listing.variant = replyNumber(reply, "moorvale") == 1;
  // A client always connects to its own configured port of the sender.
  listing.address = sender;
  if (m_owner.addMatch(listing)) {
    m_listedSenders.insert(sender);
  }
}
