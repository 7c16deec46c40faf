/*
 * Answers what the host endpoint, the client endpoint and the LAN search ask, and passes their
 * reports straight on to one NetworkGame. Nothing is stored or queued here, so each report runs
 * into the game before the endpoint's call returns. The seat count and the search reply are worked
 * out from the game's present fields at every call, so a changed lobby shows in the next reply.
 */
#include "net/game/NetworkGameReports.h"

#include <string>

#include "net/discovery/CGenericUrl.h"
#include "net/discovery/DiscoveryPools.h"
#include "net/game/NetworkGame.h"

namespace {

int countOccupied(const NetworkGame& game) {
  int occupied = 0;
  for (const NetworkPlayerSlot& slot : game.slots) {
    occupied += slot.occupied ? 1 : 0;
  }
  return occupied;
}

}  // namespace

bool NetworkGameReports::isInLobby() const { return m_game.state == NetworkGameState::ServerLobby; }

int NetworkGameReports::occupiedSlots() const { return countOccupied(m_game); }

int NetworkGameReports::maxPlayers() const { return m_game.maxPlayers; }

double NetworkGameReports::secondsNow() const { return m_game.secondsNow(); }

// A close alone does not say how the player went; onConnectionClosed tells a leave from a lost
// connection.
void NetworkGameReports::onPlayerLeft(int connectionIndex) { m_game.onConnectionClosed(connectionIndex); }

void NetworkGameReports::dispatchFromConnection(QzMemorySerializer& reader, int connectionIndex) {
  m_game.dispatchFromConnection(reader, connectionIndex);
}

void NetworkGameReports::dispatchFromWaiting(QzMemorySerializer& reader, std::int64_t waitingId) {
  m_game.dispatchFromWaiting(reader, waitingId);
}

void NetworkGameReports::onConnected(bool ok) { m_game.onConnected(ok); }

void NetworkGameReports::dispatchFromHost(QzMemorySerializer& reader) { m_game.dispatchFromHost(reader); }

void NetworkGameReports::onConnectionLost() { m_game.onDisconnected(DisconnectReason::ConnectionLost); }

const NetworkSettings& NetworkGameReports::getSettings() const { return m_game.getSettings(); }

IGenericUrl* NetworkGameReports::buildReply() { return buildLanReply(m_game); }

bool NetworkGameReports::addMatch(const LanMatchListing& listing) {
  LanScreens* screens = m_game.getScreens();
  if (screens == nullptr) {
    return false;
  }
  screens->addMatch(listing);
  return true;
}

IGenericUrl* buildLanReply(NetworkGame& game) {
  // The dictionary is not released here but passes to the caller. Values are texts: two of four
  // seats taken give numpl "2" and maxpl "4".
  CGenericUrl* reply = genericUrlPool().acquire();
  reply->set("server_name", game.serverName);
  reply->set("server_port", std::to_string(game.getSettings().tcpPort));
  reply->set("numpl", std::to_string(countOccupied(game)));
  reply->set("maxpl", std::to_string(game.maxPlayers));
  // Tells only whether a password is set, never the password itself.
  reply->set("pwd_protect", game.password.empty() ? "0" : "1");
  // Sends the index, not seconds: "-1" means no limit.
  reply->set("timelimit", std::to_string(game.timeLimitIndex));
  reply->set("moorvale", game.variant ? "1" : "0");
  return reply;
}
