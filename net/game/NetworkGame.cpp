/*
 * Runs the host or the client side of a LAN game around one table of seats and two queues of
 * outgoing events. The state picks the side: poll lets the socket object report what arrived and
 * then looks for peers silent too long, while flush serialises the queue and sends it. Messages
 * and closed connections change seats, state and queues from inside poll, so queued answers wait
 * for a flush, whereas sendDirect writes at once. On the host a connection holds no seat until its
 * hello is admitted. Hosting and joining both clear the seats and queues before they open a
 * socket.
 */
#include "net/game/NetworkGame.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>

#include "net/discovery/CGenericUrl.h"
#include "net/discovery/DiscoveryPools.h"
#include "net/events/HelloGate.h"
#include "net/events/LobbyEvents.h"
#include "net/game/NetLog.h"
#include "net/game/NetworkGameReports.h"
#include "net/game/QzGameClient.h"
#include "net/game/QzGameServer.h"
#include "net/game/QzLANMatchMakingSystem.h"
#include "net/serial/FormatText.h"
#include "net/serial/QzMemorySerializer.h"
#include "platform/net/LocalAddress.h"

NetworkGame* theNetworkGame = nullptr;

namespace {

// The game whose poll or flush runs, so that messages reach their own game
// even when a process runs a host and a client side by side.
NetworkGame* runningGame = nullptr;

// Remembers the game that was running and puts it back on exit, so scopes can nest: a dispatch
// inside poll sets the same game again and leaves poll's value in place afterwards. It cannot be
// copied, because a second destructor would restore the pointer a second time, at the wrong
// moment.
class RunningGameScope {
 public:
  explicit RunningGameScope(NetworkGame* game) : m_previous(runningGame) { runningGame = game; }
  ~RunningGameScope() { runningGame = m_previous; }
  RunningGameScope(const RunningGameScope&) = delete;
  RunningGameScope& operator=(const RunningGameScope&) = delete;

 private:
  NetworkGame* m_previous;
};

// A steady clock keeps the time-outs unaffected when the system time is changed.
const std::chrono::steady_clock::time_point programStart = std::chrono::steady_clock::now();

// Counting from the program start keeps the numbers small, which helps sendPing, whose float loses
// fractions of a second as values grow.
std::int64_t programMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               programStart)
      .count();
}

}  // namespace

// Outside a poll, flush or dispatch no game is marked as running, and the global one answers
// instead.
NetworkGame* activeNetworkGame() { return runningGame != nullptr ? runningGame : theNetworkGame; }

// These numbers and those of isClientState do not overlap. A state in neither list makes poll and
// flush leave the server and the client alone.
bool isServerState(NetworkGameState state) {
  switch (static_cast<std::int32_t>(state)) {
    case 1:
    case 2:
    case 3:
    case 7:
    case 8:
      return true;
    default:
      return false;
  }
}

bool isClientState(NetworkGameState state) {
  switch (static_cast<std::int32_t>(state)) {
    case 4:
    case 5:
    case 6:
    case 9:
      return true;
    default:
      return false;
  }
}

// Index 3 gives 120 seconds, while -1 and 6 both give -1, meaning no limit. The upper bound must
// move together with the length of the table.
int timeLimitSeconds(int timeLimitIndex) {
  static constexpr int kSeconds[] = {30, 45, 60, 120, 180, 300};
  if (timeLimitIndex < 0 || timeLimitIndex > 5) {
    return -1;
  }
  return kSeconds[timeLimitIndex];
}

NetworkGame::NetworkGame(const NetworkSettings& settings, LanScreens* screens)
    : m_settings(settings),
      m_screens(screens),
      m_clock(programMilliseconds),
      m_reports(std::make_unique<NetworkGameReports>(*this)) {
  findLocalAddress();
}

// Ends discovery, server and client by hand while the other members still exist, because closing
// connections report back into this game. The scope makes those reports find this game and not the
// global one.
NetworkGame::~NetworkGame() {
  RunningGameScope scope(this);
  if (m_lanDiscovery) {
    m_lanDiscovery->stop();
    m_lanDiscovery.reset();
  }
  // Stopping reports each remaining connection's close; no reason goes out.
  if (m_server) {
    m_server->stop();
    m_server.reset();
  }
  m_client.reset();
  m_retiredClient.reset();
}

// An empty function brings back the default clock, since calling an empty std::function in
// secondsNow would throw.
void NetworkGame::setClock(Clock clock) { m_clock = clock ? std::move(clock) : Clock(programMilliseconds); }

double NetworkGame::secondsNow() const { return static_cast<double>(m_clock()) / 1000.0; }

// Gives -1 for a seat that has no remote human behind it: the local seat, a free one, a computer,
// or one without a connection. Callers must treat a negative result as "not applicable", not as a
// short silence.
double NetworkGame::secondsSinceHeard(int playerIndex) const {
  if (playerIndex < 0 || playerIndex >= kSlots || playerIndex == localPlayerIndex) return -1.0;
  const NetworkPlayerSlot& slot = slots[playerIndex];
  if (!slot.occupied || slot.type != NetworkPlayerType::Human || slot.connectionIndex < 0) return -1.0;
  return secondsNow() - slot.lastContact;
}

std::string NetworkGame::screenText(const char* key) const {
  return m_screens != nullptr ? m_screens->text(key) : std::string();
}

bool NetworkGame::findLocalAddress() {
  // The loopback address is set first, so localAddress holds something usable even when the search
  // finds nothing.
  localAddress = "127.0.0.1";
  std::string found = localaddress::findLocalAddress();
  if (found.empty()) {
    return false;
  }
  localAddress = found;
  return true;
}

void NetworkGame::resetSlots() {
  for (NetworkPlayerSlot& slot : slots) {
    slot.reset(true);
  }
  // Index 0 is also a real seat, so m_seatGiven has to be cleared with it; hasOwnSeat relies on
  // the flag to tell "no seat yet" from "seat 0".
  localPlayerIndex = 0;
  m_seatGiven = false;
}

void NetworkGame::discardQueues() {
  toClients.discardAll();
  toServer.discardAll();
}

// Inside a poll the client's own update may be what led here, for example through onDisconnected,
// so deleting it would pull the object from under its running method. It is parked in
// m_retiredClient and destroyed when the outermost poll ends.
void NetworkGame::releaseClient() {
  if (!m_client) {
    return;
  }
  m_client->detach();
  if (m_pollDepth > 0) {
    m_retiredClient = std::move(m_client);
  } else {
    m_client.reset();
  }
}

bool NetworkGame::hostGame(const std::string& hostName) {
  if (m_server) {
    stopServer();
  }
  resetSlots();
  discardQueues();
  ensureLanDiscovery();
  if (m_lanDiscovery) {
    m_lanDiscovery->update();
  }
  localPlayerIndex = 0;
  NetworkPlayerSlot& own = slots[0];
  // The host's own seat has connection index -1. The loops that look for remote players start at
  // 1, and onPlayerLeft and onConnectionClosed reject negative indices, so this seat is not
  // mistaken for a client.
  own.take(0, hostName, -1, secondsNow());
  own.ready = true;

  m_server = std::make_unique<QzGameServer>(*m_reports);
  if (!m_server->start(m_settings.tcpPort, m_settings.bindAddress)) {
    // The error is read before the server object that holds it is destroyed.
    const int error = m_server->startError();
    m_server.reset();
    resetSlots();
    m_hostFailedKey = error == EADDRINUSE      ? "HostFailedMessage"
                      : error == EADDRNOTAVAIL ? "HostFailedAddressMessage"
                                               : "HostFailedOtherMessage";
    netLog(formatText("network: cannot listen on %s port %u: %s", m_settings.bindAddress.c_str(),
                      static_cast<unsigned>(m_settings.tcpPort),
                      error != 0 ? std::strerror(error) : "no such address"));
    return false;
  }
  // The state changes only after listening has succeeded; admitHello seats players in this state
  // alone.
  state = NetworkGameState::ServerLobby;
  return true;
}

// The order matters: players are told first, then the sockets stop, and only then are the seats
// reset, because each close report looks its player up in the seats. Departure and roster events
// queued by those reports are dropped by discardQueues at the end.
void NetworkGame::stopServer() {
  if (!m_server) {
    return;
  }
  RunningGameScope scope(this);
  for (int p = 1; p < kSlots; ++p) {
    if (slots[p].occupied && slots[p].type == NetworkPlayerType::Human) {
      // The host sends the player away: the close is a leave, not a lost connection.
      slots[p].leaving = true;
      kickPlayer(p, LanReason::ServerClosed);
    }
  }
  // A player whose hello has not been read yet hears it as well.
  m_server->refuseEveryWaiting(LanReason::ServerClosed);
  // Every remaining connection's close is reported (onPlayerLeft) before
  // stop returns.
  m_server->stop();
  m_server.reset();
  state = NetworkGameState::Idle;
  resetSlots();
  discardQueues();
}

// True means only that an attempt has begun. Its outcome arrives later through onConnected, or
// through checkHostTimeout when nothing answers.
bool NetworkGame::joinGame(const char* address) {
  if (m_client) {
    releaseClient();
    state = NetworkGameState::Idle;
    resetSlots();
  }
  resetSlots();
  discardQueues();
  localPlayerIndex = 0;
  // The time-out also bounds the connect attempt.
  lastReceiveTime = secondsNow();
  serverAddress = address != nullptr ? address : "";
  m_client = std::make_unique<QzGameClient>(*m_reports, serverAddress.c_str(), m_settings.tcpPort);
  state = NetworkGameState::ClientConnecting;
  return true;
}

// The goodbye is sent straight to the client object, not through toServer, because that queue is
// discarded a few lines later. Events still waiting there are lost.
void NetworkGame::stopClient() {
  if (!m_client) {
    return;
  }
  if (m_client->isConnected()) {
    // In a frame of its own and last: a host that does not know the goodbye stops
    // reading at it and loses nothing else. The close lets it go out first.
    QzMemorySerializer writer;
    MPGoodbyeEvent goodbye;
    writer.writeInt32(goodbye.typeId);
    goodbye.serialize(writer);
    m_client->send(writer.getStream());
  }
  releaseClient();
  state = NetworkGameState::Idle;
  resetSlots();
  discardQueues();
  serverAddress.clear();
}

void NetworkGame::leave() {
  stopServer();
  stopClient();
}

// Whatever the slot held is replaced without a check, so the caller must choose a free one. The
// seat has no connection, so flushToClients and the time-out check skip it. Clients hear of it
// only while a server exists.
void NetworkGame::addComputerPlayer(int slot, int aiLevel, const std::string& name) {
  if (slot < 0 || slot >= kSlots) {
    return;
  }
  NetworkPlayerSlot& seat = slots[slot];
  seat.type = NetworkPlayerType::Computer;
  seat.aiLevel = aiLevel;
  seat.take(slot, name, -1, secondsNow());
  seat.ready = true;
  if (m_server) {
    broadcastRoster();
  }
}

// The start is flushed immediately and the state changes afterwards, so the state at the call must
// already be a host state or flush would send nothing. Clients compare playerCount with their
// roster and refuse a mismatch.
void NetworkGame::startMatch(int playerCount) {
  toClients.push(new MPStartMatchEvent(playerCount, variant));
  flush();
  state = NetworkGameState::ServerInMatch;
}

void NetworkGame::startHostedMatch() {
  state = NetworkGameState::ServerStarting;
  // Passing maxPlayers means every seat up to that number must be filled by now. With maxPlayers 4
  // and only three seats held by humans or computers, startClientMatch counts 3 against 4 and
  // refuses.
  startMatch(maxPlayers);
}

void NetworkGame::showChatLine(const std::string& name, int senderIndex, const std::string& text) {
  if (m_screens == nullptr) {
    return;
  }
  // The game screen keeps its chat under an open box or page; the line is its own.
  if (m_screens->screenUnderOverlays() == LanScreen::Game) {
    m_screens->addGameChatLine(name, senderIndex, text);
  } else {
    m_screens->addLobbyChatLine(name, text, senderIndex);
  }
}

void NetworkGame::sendChat(const std::string& text) {
  if (isServerState(state)) {
    auto* chat = new MPChatEvent();
    chat->name = localPlayerName;
    chat->senderIndex = localPlayerIndex;
    chat->text = text;
    toClients.push(chat);
    // The queue reaches only the clients, so the host has to show its own line itself. A client
    // shows nothing here and merely queues a report for the host.
    showChatLine(localPlayerName, localPlayerIndex, text);
    return;
  }
  auto* report = new MPReportChatEvent();
  report->name = localPlayerName;
  report->text = text;
  toServer.push(report);
}

void NetworkGame::sendToClients(MPEvent* event) { toClients.push(event); }

void NetworkGame::sendToServer(MPEvent* event) { toServer.push(event); }

void NetworkGame::ensureLanDiscovery() {
  if (m_lanDiscovery) {
    return;
  }
  m_lanDiscovery = std::make_unique<QzLANMatchMakingSystem>(*m_reports);
  m_lanDiscovery->start();
}

// The query is sent only if it parses. The URL object is borrowed from a pool and goes back on
// both outcomes, so a malformed query does not use up the pool.
bool NetworkGame::refreshLanGames(const std::string& query) {
  ensureLanDiscovery();
  CGenericUrl* url = genericUrlPool().acquire();
  const bool sent = url->parse(query) && m_lanDiscovery->sendQuery(url);
  genericUrlPool().release(url);
  return sent;
}

void NetworkGame::settleSockets() {
  if (isServerState(state) && m_server) {
    m_server->settle();
  } else if (isClientState(state) && m_client) {
    m_client->settle();
  }
}

void NetworkGame::poll() {
  if (m_settleBeforePoll && m_pollDepth == 0) settleSockets();
  RunningGameScope scope(this);
  // The depth tells releaseClient that a client's update may be on the call stack. It is a counter
  // and not a flag because a handler may poll again, and the inner call must not free what the
  // outer one still uses.
  ++m_pollDepth;
  if (isServerState(state)) {
    if (m_server) {
      m_server->update();
    }
    checkClientTimeouts();
  } else if (isClientState(state)) {
    if (m_client) {
      m_client->update();
    }
    checkHostTimeout();
  }
  --m_pollDepth;
  if (m_pollDepth == 0) {
    // A client dropped during this poll may have been reporting to us.
    m_retiredClient.reset();
  }
}

void NetworkGame::flush() {
  RunningGameScope scope(this);
  if (isServerState(state)) {
    flushToClients();
  } else if (isClientState(state)) {
    flushToServer();
  }
  // Discovery is driven in every state, so a search for games also proceeds while this side
  // neither hosts nor plays.
  if (m_lanDiscovery) {
    m_lanDiscovery->update();
  }
}

void NetworkGame::flushToClients() {
  // The ping is queued before the queue is written, so it travels in this same flush.
  sendPing();
  QzMemorySerializer writer;
  // The queue is serialised once and the same bytes go to every accepted client. An event meant
  // for one player must therefore use sendDirect and not toClients.
  toClients.flush(writer);
  if (!m_server || writer.bits() == 0) {
    return;
  }
  // Each accepted client gets the stream on its own connection.
  for (int p = 1; p < kSlots; ++p) {
    const NetworkPlayerSlot& slot = slots[p];
    if (!slot.accepted() || slot.type == NetworkPlayerType::Computer) {
      continue;
    }
    if (Linkwerk::IServerSlot* connection = m_server->getConnection(slot.connectionIndex)) {
      connection->send(writer.getStream());
    }
  }
}

void NetworkGame::flushToServer() {
  QzMemorySerializer writer;
  toServer.flush(writer);
  if (m_client && writer.bits() > 0) {
    m_client->send(writer.getStream());
  }
}

void NetworkGame::sendPing() {
  double now = secondsNow();
  // At most one ping goes out per second, however often flush is called.
  if (now - lastPingTime < 1.0) {
    return;
  }
  auto* ping = new MPPingEvent();
  ping->hostTime = static_cast<float>(now);
  for (int i = 0; i < kSlots; ++i) {
    // The low 16 bits of the rounded value travel.
    auto rounded = static_cast<std::int64_t>(std::floor(slots[i].pingMs + 0.5f));
    // A ping of 41.6 ms is sent as 42, while 65537 would wrap round to 1.
    ping->pings[i] = static_cast<std::uint16_t>(rounded & 0xFFFF);
  }
  toClients.push(ping);
  lastPingTime = now;
}

void NetworkGame::checkHostTimeout() {
  const double silent = secondsSinceHostHeard();
  if (silent > m_settings.timeoutSeconds) {
    netLog("network: the host " + serverAddress + " gave no sign for " +
           std::to_string(static_cast<int>(silent)) + " s and the connection is given up");
    // The update that ran earlier in the same poll may already have ended the connection and set
    // the state to Idle. Without this check the player would be told of the loss twice.
    if (isClientState(state)) {
      onDisconnected(DisconnectReason::ConnectionLost);
    }
  }
}

void NetworkGame::checkClientTimeouts() {
  // A connection gets the hello's time to be accepted, and never more than the
  // no-contact limit (which a test run may shorten). It holds no seat meanwhile, so
  // its close is nobody's departure: one line tells how many went.
  const double helloLimit = std::min(m_settings.helloSeconds, m_settings.timeoutSeconds);
  if (m_server) {
    const int closed = m_server->closeWaitingOlderThan(secondsNow(), helloLimit, LanReason::ConnectionBroken);
    if (closed == 1) {
      netLog(
          formatText("network: a connection said no accepted hello within %g s and is closed", helloLimit));
    } else if (closed > 1) {
      netLog(formatText("network: %d connections said no accepted hello within %g s and are closed", closed,
                        helloLimit));
    }
  }
  for (int i = 1; i < kSlots; ++i) {
    if (i == localPlayerIndex) {
      continue;
    }
    const NetworkPlayerSlot& slot = slots[i];
    if (!slot.accepted() || slot.type != NetworkPlayerType::Human || slot.connectionIndex < 0) {
      continue;
    }
    const double silent = secondsNow() - slot.lastContact;
    if (silent > m_settings.timeoutSeconds) {
      const bool inMatch = state == NetworkGameState::ServerInMatch;
      // The line is written before releaseSeat, which resets the slot that name is read from.
      netLog("network: P" + std::to_string(i) + " " + slot.name + " gave no sign for " +
             std::to_string(static_cast<int>(silent)) + " s and leaves the " + (inMatch ? "match" : "lobby"));
      releaseSeat(i, LanReason::ConnectionBroken, LanDeparture::Lost);
    }
  }
}

// Closes the connection and handles the departure at once, unlike kickPlayer, which waits for the
// close to be reported. The connection index is copied first because onPlayerLeft finds the seat
// by it and then resets the slot.
void NetworkGame::releaseSeat(int playerIndex, const char* reason, LanDeparture how) {
  if (playerIndex < 1 || playerIndex >= kSlots || !m_server) {
    return;
  }
  const int connection = slots[playerIndex].connectionIndex;
  m_server->release(connection, reason);
  onPlayerLeft(connection, how);
}

// This runs while the player's own frame is being dispatched. Freeing the seat makes the check in
// dispatchFromSeat false, so the rest of that frame is left unread. No reason is passed, since the
// player chose to go.
void NetworkGame::onGoodbye(int playerIndex) {
  if (playerIndex < 1 || playerIndex >= kSlots || !slots[playerIndex].accepted() ||
      slots[playerIndex].connectionIndex < 0) {
    return;
  }
  netLog("network: P" + std::to_string(playerIndex) + " " + slots[playerIndex].name + " leaves the " +
         (state == NetworkGameState::ServerInMatch ? "match" : "lobby"));
  releaseSeat(playerIndex, nullptr, LanDeparture::Left);
}

void NetworkGame::sendDirect(int connectionIndex, MPEvent& event) {
  Linkwerk::IServerSlot* connection = m_server ? m_server->getConnection(connectionIndex) : nullptr;
  if (connection == nullptr) {
    return;
  }
  QzMemorySerializer writer;
  // The type id precedes the body, the same layout stopClient uses for its goodbye.
  writer.writeInt32(event.typeId);
  event.serialize(writer);
  connection->send(writer.getStream());
}

// A waiting id is set only while dispatchFromWaiting reads a frame, so a hello from a seated
// player or from the host side has no effect. Zero stands for "none".
bool NetworkGame::hearsHello() const { return m_helloFrom != 0 && m_server != nullptr; }

void NetworkGame::refuseHello(const char* reason) {
  if (!hearsHello()) {
    return;
  }
  m_server->refuseWaiting(m_helloFrom, reason);
  // Clearing the id makes any further hello in the same frame do nothing.
  m_helloFrom = 0;
}

// Seats the waiting connection or refuses it: busy outside the lobby, full when no seat is left.
// The count includes the host and computer players, so with maxPlayers 2 a host and one client
// already make 2 and the next hello is refused.
void NetworkGame::admitHello(const std::string& name) {
  if (!hearsHello() || name.empty()) {
    return;  // a nameless hello seats nobody: the connection waits on
  }
  if (state != NetworkGameState::ServerLobby) {
    refuseHello(LanReason::GameBusy);
    return;
  }
  int free = -1;
  int occupied = 0;
  for (int i = 0; i < kSlots; ++i) {
    occupied += slots[i].occupied ? 1 : 0;
    free = free < 0 && i > 0 && !slots[i].occupied ? i : free;
  }
  // The connection is admitted only after a seat is known to be free, because onPlayerJoined needs
  // its index and has no way to refuse it.
  const int connectionIndex = free > 0 && occupied < maxPlayers ? m_server->admit(m_helloFrom) : -1;
  if (connectionIndex < 0) {
    // Players hold every seat.
    refuseHello(LanReason::GameFull);
    return;
  }
  m_helloFrom = 0;
  onPlayerJoined(connectionIndex, name);
  // onPlayerJoined also takes the lowest free seat from 1 up, so both should agree; the comparison
  // confirms it. A seat of 0 or more ends dispatchUntilAccepted and passes the rest of the frame
  // to that player.
  m_helloSeat = slots[free].connectionIndex == connectionIndex ? free : -1;
}

void NetworkGame::onPlayerJoined(int connectionIndex, const std::string& name) {
  int k = -1;
  for (int i = 1; i < kSlots && k < 0; ++i) {
    k = slots[i].occupied ? -1 : i;
  }
  if (k < 0 || name.empty()) {
    return;
  }
  slots[k].take(k, name, connectionIndex, secondsNow());
  // The client's first frame holds its player index alone; the roster follows.
  MPSetClientIdEvent id(k);
  // The id is written to the connection immediately while the roster waits in toClients for a
  // flush, which is what keeps the two in this order.
  sendDirect(connectionIndex, id);
  broadcastRoster();
  if (m_screens != nullptr) {
    m_screens->onLobbyPlayerConnected(k, name);
  }
}

// Finds the seat by connection and judges the departure: a seat marked as leaving by stopServer
// has left, any other is lost. When the seat has already been freed nothing matches, so a
// departure is not handled twice.
void NetworkGame::onConnectionClosed(int connectionIndex) {
  for (int i = 1; i < kSlots; ++i) {
    const NetworkPlayerSlot& slot = slots[i];
    if (slot.connectionIndex != connectionIndex || connectionIndex < 0) continue;
    const LanDeparture how = slot.leaving ? LanDeparture::Left : LanDeparture::Lost;
    const char* where = state == NetworkGameState::ServerInMatch ? "match" : "lobby";
    netLog("network: P" + std::to_string(i) + " " + slot.name +
           (how == LanDeparture::Left ? " leaves the "
                                      : "'s connection closed without a goodbye; lost to the ") +
           where);
    onPlayerLeft(connectionIndex, how);
    return;
  }
}

// Tells the other clients, then the screens, and only then frees the seat. A seat without a name
// goes silently, but the roster is still sent.
void NetworkGame::onPlayerLeft(int connectionIndex, LanDeparture how) {
  NetworkPlayerSlot* left = nullptr;
  for (int i = 1; i < kSlots && left == nullptr; ++i) {
    left = slots[i].connectionIndex == connectionIndex ? &slots[i] : nullptr;
  }
  // Seats without a connection carry -1, so a negative index could match a computer player and
  // must be turned away.
  if (left == nullptr || left->playerIndex < 0 || connectionIndex < 0) {
    return;
  }
  int p = left->playerIndex;
  std::string name = slots[p].name;
  if (!name.empty()) {
    auto* gone = new MPOnPlayerDisconnectedEvent();
    gone->playerIndex = p;
    bool inMatch = state == NetworkGameState::ServerInMatch || state == NetworkGameState::ClientInMatch;
    // The others learn from the key whether the player left or its connection broke.
    if (how == LanDeparture::Lost) {
      gone->messageKey = LanReason::ConnectionBroken;
    } else {
      gone->messageKey = inMatch ? LanReason::LeaveMatch : LanReason::LeaveLobby;
    }
    toClients.push(gone);
  }
  if (!name.empty() && m_screens != nullptr) {
    m_screens->onPlayerDeparted(p, name, how);
    // The lobby's chat keeps the line under any box over it, as its chat lines.
    if (m_screens->screenUnderOverlays() == LanScreen::Lobby) {
      m_screens->onLobbyPlayerDisconnected(p, name, how);
    }
    // A running match hears every departure, whatever box or page lies over it:
    // the seat must leave and its open question end.
    if (m_screens->screenUnderOverlays() == LanScreen::Game) {
      m_screens->onGamePlayerDisconnected(p);
    }
  }
  slots[p].reset(false);
  // The roster copies the slots when it is built, so it has to follow the reset to show the seat
  // as free.
  broadcastRoster();
}

// Frames from a connection without an accepted seat are dropped unread.
void NetworkGame::dispatchFromConnection(QzMemorySerializer& reader, int connectionIndex) {
  RunningGameScope scope(this);
  for (int i = 1; i < kSlots && connectionIndex >= 0; ++i) {
    if (slots[i].connectionIndex == connectionIndex && slots[i].accepted()) {
      dispatchFromSeat(reader, i);
      return;
    }
  }
}

void NetworkGame::dispatchFromSeat(QzMemorySerializer& reader, int seat) {
  NetworkPlayerSlot& slot = slots[seat];
  if (reader.bits() > 0) {
    // Any frame with content counts as a sign of life, whatever its messages are;
    // checkClientTimeouts measures from here.
    slot.lastContact = secondsNow();
  }
  // Once the seat is let go (a goodbye, a refused answer that ends the connection)
  // the rest of the frame is no longer its player's: nothing more of it is read.
  const int connection = slot.connectionIndex;
  dispatchMPEvents(reader, seat, EventSide::Host, m_observer,
                   [&slot, connection] { return slot.accepted() && slot.connectionIndex == connection; });
}

void NetworkGame::dispatchFromWaiting(QzMemorySerializer& reader, std::int64_t waitingId) {
  RunningGameScope scope(this);
  // Until its hello is accepted a connection is heard only for that hello; its other
  // messages are read and dropped. A hello that seats it hands the rest of the frame to
  // its seat.
  m_helloFrom = waitingId;
  m_helloSeat = -1;
  const bool seated = dispatchUntilAccepted(
      reader, -1, [this] { return m_helloSeat >= 0; }, m_observer);
  // The seat is copied and both fields are cleared before the rest of the frame runs, so a second
  // hello in it finds no waiting connection to admit.
  const int seat = m_helloSeat;
  m_helloFrom = 0;
  m_helloSeat = -1;
  if (seated) {
    dispatchFromSeat(reader, seat);
  }
}

void NetworkGame::dispatchFromHost(QzMemorySerializer& reader) {
  RunningGameScope scope(this);
  if (reader.bits() > 0) {
    lastReceiveTime = secondsNow();
  }
  dispatchMPEvents(reader, -1, EventSide::Client, m_observer);
}

void NetworkGame::kickPlayer(int playerIndex, const char* reason) {
  if (playerIndex < 0 || playerIndex >= kSlots || !m_server) {
    return;
  }
  int c = slots[playerIndex].connectionIndex;
  Linkwerk::IServerSlot* connection = m_server->getConnection(c);
  if (connection == nullptr) {
    return;
  }
  // The reason bypasses the queue, because a queued event would wait for a flush that comes after
  // the connection is closed.
  MPDisconnectionReasonEvent event(reason != nullptr ? reason : "");
  sendDirect(c, event);
  // The departure is handled when the socket layer reports the close.
  connection->disconnect();
}

// Each roster is a full snapshot, free seats included, so one roster is enough to describe the
// table. Change the slots or settings first and call this afterwards.
void NetworkGame::broadcastRoster() {
  auto* roster = new MPPlayerInfoEvent();
  roster->serverName = serverName;
  for (int i = 0; i < kSlots; ++i) {
    const NetworkPlayerSlot& slot = slots[i];
    roster->occupiedCount += slot.occupied ? 1 : 0;
    MPPlayerInfoEvent::Seat& seat = roster->seats[i];
    seat.name = slot.name;
    seat.occupied = slot.occupied;
    seat.index = i;
    seat.ready = slot.ready;
    seat.type = static_cast<std::int32_t>(slot.type);
    seat.aiLevel = slot.aiLevel;
  }
  roster->maxPlayers = maxPlayers;
  roster->timeLimitIndex = timeLimitIndex;
  toClients.push(roster);
}

void NetworkGame::onConnected(bool ok) {
  if (ok) {
    auto* hello = new MPHelloEvent();
    hello->name = localPlayerName;
    hello->password = password;
    hello->version = formatText("%s", kVersion);
    // The hello is queued before the screen hears the result, so it goes in ahead of anything the
    // screen queues in response.
    toServer.push(hello);
  } else {
    serverAddress.clear();
  }
  if (m_screens != nullptr) {
    m_screens->onConnectResult(ok);
  }
}

void NetworkGame::onSeatGiven(int playerIndex) {
  localPlayerIndex = playerIndex;
  m_seatGiven = true;
}

// onSeatGiven stores the index as it was received, so the range is tested here before it is used
// on the slots.
bool NetworkGame::hasOwnSeat() const {
  return isClientState(state) && m_seatGiven && localPlayerIndex >= 0 && localPlayerIndex < kSlots &&
         slots[localPlayerIndex].accepted();
}

void NetworkGame::onDisconnected(DisconnectReason reason) {
  // Everything is torn down before the screen is told, so a screen that starts a new connection
  // from its call does not have it wiped afterwards.
  if (m_client) {
    releaseClient();
    state = NetworkGameState::Idle;
    resetSlots();
    discardQueues();
    serverAddress.clear();
  }
  // This text serves every reason that has no branch of its own below.
  const char* key = "LostConnectionToServerMessage";
  if (reason == DisconnectReason::WrongPassword) {
    key = "WrongPasswortMessage";
  } else if (reason == DisconnectReason::MatchBusy) {
    key = "GameBusyMessage";
  } else if (reason == DisconnectReason::GameFull) {
    key = "GameFullMessage";
  } else if (reason == DisconnectReason::HostClosed) {
    key = "HostClosedGameMessage";
  }
  if (m_screens == nullptr) {
    return;
  }
  if (reason == DisconnectReason::GameFull) {
    m_screens->showGameFull(screenText(key));
  } else {
    m_screens->showConnectionLost(screenText(key));
  }
}

void NetworkGame::startClientMatch(bool variantBoard, int playerCount) {
  // A match of 2 to 4 seats, as many as the roster holds; any other count cannot be
  // seated and the message has no effect.
  int seats = 0;
  for (int i = 0; i < maxPlayers && i < kSlots; ++i) {
    if (slots[i].type == NetworkPlayerType::Human || slots[i].type == NetworkPlayerType::Computer) {
      ++seats;
    }
  }
  if (playerCount < 2 || playerCount > kSlots || playerCount != seats) {
    netLog("start refused: " + std::to_string(playerCount) + " seats for a roster of " +
           std::to_string(seats));
    return;
  }
  state = NetworkGameState::ClientInMatch;
  variant = variantBoard;
  if (m_screens == nullptr) {
    return;
  }
  // Free slots are skipped and the match seats are numbered without gaps: players in slots 0, 2
  // and 3 get seats 0, 1 and 2, but keep 0, 2 and 3 as their colour index.
  int seat = 0;
  for (int i = 0; i < maxPlayers && i < kSlots; ++i) {
    const NetworkPlayerSlot& slot = slots[i];
    if (slot.type == NetworkPlayerType::Human) {
      m_screens->setPlayerSlot(seat, slot.name, true, i == localPlayerIndex, 0, i);
    } else if (slot.type == NetworkPlayerType::Computer) {
      m_screens->setPlayerSlot(seat, screenText("PlayerNameComputer"), false, false, slot.aiLevel, i);
    } else {
      continue;
    }
    ++seat;
  }
  // The seats and match settings are handed over before the switch, because the game screen is
  // entered by the next call.
  m_screens->prepareClientMatch(variantBoard, playerCount, timeLimitSeconds(timeLimitIndex));
  m_screens->enterGameScreen();
}
