#include "net/game/QzLANMatchMakingSystem.h"

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdlib>

#include "net/discovery/CGenericUrl.h"
#include "net/discovery/CMatchMakingSystem.h"
#include "net/discovery/DiscoveryPools.h"
#include "net/game/NetworkGame.h"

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

QzLANMatchMakingSystem::QzLANMatchMakingSystem(NetworkGame& game) : m_game(game) {
  m_endpoint = matchMakingPool().acquire();
}

QzLANMatchMakingSystem::~QzLANMatchMakingSystem() {
  m_endpoint->stop();
  matchMakingPool().release(m_endpoint);
}

bool QzLANMatchMakingSystem::start() {
  const NetworkSettings& settings = m_game.getSettings();
  m_endpoint->setBindAddress(settings.bindAddress);
  m_endpoint->setBroadcastAddress(settings.broadcastAddress);
  return m_endpoint->start(settings.discoveryPort, this, false);
}

void QzLANMatchMakingSystem::stop() { m_endpoint->stop(); }

void QzLANMatchMakingSystem::update() { m_endpoint->update(); }

bool QzLANMatchMakingSystem::sendQuery(IGenericUrl* query) {
  m_listedSenders.clear();
  return m_endpoint->send(m_game.getSettings().discoveryPort, query, std::string(), false);
}

void QzLANMatchMakingSystem::onQuery(const std::string& sender, IGenericUrl* query,
                                     std::vector<IGenericUrl*>& replies) {
  (void)sender;
  if (m_game.state != NetworkGameState::ServerLobby) {
    return;
  }
  std::string game;
  if (!query->get("game", game) || game != "DRUVANMARK") {
    return;
  }
  replies.push_back(buildLanReply(m_game));
}

void QzLANMatchMakingSystem::onReply(const std::string& sender, IGenericUrl* reply, float latencySeconds) {
  (void)latencySeconds;
  LanScreens* screens = m_game.getScreens();
  if (screens == nullptr) {
    return;
  }
  // One entry per host and search, however often it answers.
  if (m_listedSenders.count(sender) != 0 || m_listedSenders.size() >= kMaxListedGames) {
    return;
  }
  m_listedSenders.insert(sender);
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
  screens->addMatch(listing);
}

IGenericUrl* buildLanReply(NetworkGame& game) {
  int occupied = 0;
  for (const NetworkPlayerSlot& slot : game.slots) {
    occupied += slot.occupied ? 1 : 0;
  }
  CGenericUrl* reply = genericUrlPool().acquire();
  reply->set("server_name", game.serverName);
  reply->set("server_port", std::to_string(game.getSettings().tcpPort));
  reply->set("numpl", std::to_string(occupied));
  reply->set("maxpl", std::to_string(game.maxPlayers));
  reply->set("pwd_protect", game.password.empty() ? "0" : "1");
  reply->set("timelimit", std::to_string(game.timeLimitIndex));
  reply->set("moorvale", game.variant ? "1" : "0");
  return reply;
}
