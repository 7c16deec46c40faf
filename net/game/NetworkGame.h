#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "net/events/EventQueue.h"
#include "net/events/MPEvent.h"
#include "net/game/LanReason.h"
#include "net/game/LanScreens.h"
#include "net/game/NetworkPlayerSlot.h"
#include "net/game/NetworkSettings.h"

class MPEvent;
class NetworkGameReports;
class QzGameClient;
class QzGameServer;
class QzLANMatchMakingSystem;
class QzMemorySerializer;

// The state of this machine in a LAN game. 2, 5 and 7 are never set but
// still count as server (2, 7) and client (5) states.
enum class NetworkGameState : std::int32_t {
  Idle = 0,
  ServerStarting = 1,
  ServerInMatch = 3,
  ClientInLobby = 4,
  ClientInMatch = 6,
  ServerLobby = 8,
  ClientConnecting = 9,
};

bool isServerState(NetworkGameState state);
bool isClientState(NetworkGameState state);

// The reasons a client's connection ends.
// The host closing its game is told apart from a connection that broke.
enum class DisconnectReason : std::int32_t {
  ConnectionLost = 0,
  WrongPassword = 1,
  MatchBusy = 2,
  HostClosed = 3,
  GameFull = 4
};

// The one LAN game of the program: its four seats, the two outgoing queues,
// the lobby settings, this machine's host or client endpoint and the LAN
// search. The frame callback polls it (received frames, connects and closes,
// time-outs) and then flushes it (pings and queued messages); the screens
// host, join and leave through it.
class NetworkGame {
 public:
  // Milliseconds since the program started.
  using Clock = std::function<std::int64_t()>;

  static constexpr int kSlots = 4;
  static constexpr const char* kDefaultServerName = "Druvan_Server";
  static constexpr const char* kVersion = "v2.0";

  explicit NetworkGame(const NetworkSettings& settings = NetworkSettings(), LanScreens* screens = nullptr);
  ~NetworkGame();
  NetworkGame(const NetworkGame&) = delete;
  NetworkGame& operator=(const NetworkGame&) = delete;

  // The screens the game calls back into; null calls nothing.
  void setScreens(LanScreens* screens) { m_screens = screens; }
  LanScreens* getScreens() const { return m_screens; }
  // Replaces the program clock (tests step a clock of their own).
  void setClock(Clock clock);
  // Told of every message this game's dispatch hands to its handler.
  void setDispatchObserver(DispatchObserver* observer) { m_observer = observer; }
  const NetworkSettings& getSettings() const { return m_settings; }

  // Seconds of the network clock, to the millisecond, so that a silence is "more than
  // 40 s" once 40 s have passed, not once the next whole second has begun.
  double secondsNow() const;
  // Host: seconds since the seat's client was last heard; -1 for a seat that no
  // client's connection feeds (this machine's own, a computer's, an empty one).
  double secondsSinceHeard(int playerIndex) const;
  // Client: seconds since the host was last heard.
  double secondsSinceHostHeard() const { return secondsNow() - lastReceiveTime; }

  void setServerName(const std::string& name) { serverName = name; }
  std::string getServerName() const { return serverName; }
  void setPassword(const std::string& text) { password = text; }
  std::string getPassword() const { return password; }
  void setPlayerName(const std::string& name) { localPlayerName = name; }
  std::string getPlayerName() const { return localPlayerName; }

  // Hosts a new game with this machine's player in seat 0. False, with one
  // log line, when the listening endpoint cannot be opened (the state then
  // stays Idle).
  bool hostGame(const std::string& hostName);
  // The string-table key of the text that says why the last hostGame failed: the port
  // taken, the bind address not this machine's, or something else.
  const char* hostFailedKey() const { return m_hostFailedKey; }
  // Closes every client with the closing reason and ends the hosted game.
  void stopServer();
  // Connects to the host at the address, on the configured TCP port.
  bool joinGame(const char* address);
  // Leaves the host: a connected client says goodbye first, so that the host tells a
  // leave, not a lost connection.
  void stopClient();
  // Ends this machine's part in the LAN game, as the screens' Exit does: a host closes
  // its game, a client leaves; nothing when there is no game.
  void leave();
  void addComputerPlayer(int slot, int aiLevel, const std::string& name);
  // Host: tells every client that the match starts and sends it at once.
  void startMatch(int playerCount);
  // The lobby's start on the host: ServerStarting, then startMatch with the
  // lobby's capacity (maxPlayers), which ends in ServerInMatch.
  void startHostedMatch();
  // Client: the connection is made and the client waits in the lobby.
  void enterClientLobby() { state = NetworkGameState::ClientInLobby; }
  void sendChat(const std::string& text);
  // Shows a chat line in the game's chat while a match's screen lies under any box or
  // page, else in the lobby's window.
  void showChatLine(const std::string& name, int senderIndex, const std::string& text);
  // Queue a message towards the clients or the host; null is dropped.
  void sendToClients(MPEvent* event);
  void sendToServer(MPEvent* event);
  // Sends a LAN search with the query text ("game=DRUVANMARK"); false when no
  // query could be sent (the log says why).
  bool refreshLanGames(const std::string& query);
  // Opens the LAN search's endpoint on first use.
  void ensureLanDiscovery();
  void resetSlots();

  // Per frame, in this order.
  void poll();
  // Waits until the sockets' threads have sent what is queued and read what has
  // arrived.
  void settleSockets();
  // A test run settles the sockets before each poll, so that a message takes frames to
  // cross, not whatever time the machine gives those threads; off in the game.
  void setSettleBeforePoll(bool on) { m_settleBeforePoll = on; }
  void flush();

  // Host side, called by the game server and the handlers.
  // A connection's accepted hello seats its player (named so) on the first free seat.
  void onPlayerJoined(int connectionIndex, const std::string& name);
  // While the frame of a connection that waits for its seat is read: its hello is heard.
  bool hearsHello() const;
  // That connection's hello seats its player, or the connection is told that the game
  // is full (players hold every seat) or busy (a match runs).
  void admitHello(const std::string& name);
  // That connection is sent away with the reason (a wrong access code).
  void refuseHello(const char* reason);
  // The game server reports that a connection closed: after the client's goodbye a
  // leave, without one a lost connection.
  void onConnectionClosed(int connectionIndex);
  // How tells the others whether the client left or its connection was lost (closed
  // without a goodbye, or silent past the time-out).
  void onPlayerLeft(int connectionIndex, LanDeparture how);
  // An accepted client said goodbye: it has left, whatever becomes of its connection,
  // which the host closes itself so that the seat is free at once.
  void onGoodbye(int playerIndex);
  void dispatchFromConnection(QzMemorySerializer& reader, int connectionIndex);
  // A frame of a connection that holds no seat yet: read for its hello only.
  void dispatchFromWaiting(QzMemorySerializer& reader, std::int64_t waitingId);
  void kickPlayer(int playerIndex, const char* reason);
  void broadcastRoster();

  // Client side, called by the game client and the handlers.
  void onConnected(bool ok);
  // The host has given this client its seat.
  void onSeatGiven(int playerIndex);
  // Client: the host has seated this machine's player, and its roster names him there;
  // until then he waits for a seat.
  bool hasOwnSeat() const;
  void onDisconnected(DisconnectReason reason);
  void startClientMatch(bool variant, int playerCount);
  // A frame from the host (the receive time is refreshed for a non-empty one).
  void dispatchFromHost(QzMemorySerializer& reader);

  // Looks up this machine's address for the host's display; false (and
  // "127.0.0.1") when there is none.
  bool findLocalAddress();

  QzGameServer* getServer() const { return m_server.get(); }
  QzGameClient* getClient() const { return m_client.get(); }
  QzLANMatchMakingSystem* getLanDiscovery() const { return m_lanDiscovery.get(); }

  std::int32_t localPlayerIndex = 0;
  std::int32_t maxPlayers = 4;
  EventQueue toClients;
  EventQueue toServer;
  NetworkPlayerSlot slots[kSlots];
  std::string localAddress = "127.0.0.1";
  std::string serverAddress;
  double lastPingTime = 0.0;
  std::string serverName = kDefaultServerName;
  std::string password;
  // -1 for no thinking-time limit, 0 to 5 for 30, 45, 60, 120, 180, 300 s.
  std::int32_t timeLimitIndex = -1;
  std::string localPlayerName;
  NetworkGameState state = NetworkGameState::Idle;
  bool variant = false;
  double lastReceiveTime = 0.0;

 private:
  void flushToClients();
  void flushToServer();
  void sendPing();
  void checkHostTimeout();
  void checkClientTimeouts();
  // The host frees a client seat (1..3) and its connection's index at once: the
  // connection is closed after the reason (none when null), the others are told how the
  // player went.
  void releaseSeat(int playerIndex, const char* reason, LanDeparture how);
  // Reads a frame of a seat's accepted connection, until the seat lets it go.
  void dispatchFromSeat(QzMemorySerializer& reader, int seat);
  // Sends one message at once, in a frame of its own, on a connection.
  void sendDirect(int connectionIndex, MPEvent& event);
  // Drops the client endpoint; inside a poll it is deleted when the poll ends,
  // because the endpoint may be reporting to us at this moment.
  void releaseClient();
  // Forgets every message of the ended session.
  void discardQueues();
  std::string screenText(const char* key) const;

  NetworkSettings m_settings;
  LanScreens* m_screens = nullptr;
  DispatchObserver* m_observer = nullptr;
  Clock m_clock;
  // What the endpoints below report to and ask of this game; made first, so it
  // outlives them.
  std::unique_ptr<NetworkGameReports> m_reports;
  std::unique_ptr<QzGameClient> m_client;
  std::unique_ptr<QzGameClient> m_retiredClient;
  std::unique_ptr<QzGameServer> m_server;
  std::unique_ptr<QzLANMatchMakingSystem> m_lanDiscovery;
  // The waiting connection whose frame is read now (0: none), and the seat its hello
  // took (-1: none).
  std::int64_t m_helloFrom = 0;
  // Client: the host has said which seat is this machine's.
  bool m_seatGiven = false;
  int m_helloSeat = -1;
  int m_pollDepth = 0;
  bool m_settleBeforePoll = false;
  const char* m_hostFailedKey = "HostFailedOtherMessage";
};

// The program's network game (set by the shell).
extern NetworkGame* theNetworkGame;

// The network game whose poll or flush is running (the one a message being
// read or written belongs to); theNetworkGame outside of them.
NetworkGame* activeNetworkGame();

// The thinking time in seconds for a time-limit index; -1 for none or an
// index outside 0 to 5.
int timeLimitSeconds(int timeLimitIndex);
