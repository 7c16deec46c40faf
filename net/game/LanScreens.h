#pragma once

#include <cstdint>
#include <string>

// What the network game and its message handlers call on the screens. The
// LAN layers never see a screen class: the program's screens implement this
// interface (app/), tests implement it with a fake, and NetworkGame holds a
// pointer to it. Every call is made on the main thread, from inside
// NetworkGame::poll, NetworkGame::flush or a discovery update.

class MPClientDecisionEvent;

// The screens the network game tells apart when it decides where a line goes.
enum class LanScreen { Other, ClientMenu, Lobby, Game };

constexpr int kLanSeats = 4;
// Entries of the Moorvale bonus layout carried by the seed message.
constexpr int kLanBonusLayoutEntries = 47;
// Bytes of the match state record carried by the seed and match-data messages.
constexpr int kLanStateRecordBytes = 1224;

// How a player left a LAN game: on purpose, saying goodbye before the close (a leave),
// or by a close without a goodbye or a silence past the time-out (a lost connection).
enum class LanDeparture { Left, Lost };

// One seat's line of the match-data message.
struct LanSeatData {
  std::int32_t cardsPlayed = 0;
  float timeLeft = 0.0f;
  float timeUsed = 0.0f;
  bool active = false;
};

// One game found by the LAN search, as the discovery reply describes it.
struct LanMatchListing {
  bool variant = false;
  std::string serverName;
  int playerCount = 0;
  int maxPlayers = 0;
  bool passwordProtected = false;
  int timeLimitIndex = -1;
  std::string address;  // the replying host, dotted decimal
};

class LanScreens {
 public:
  virtual ~LanScreens() = default;

  // --- Stage manager ---
  // The screen shown now; Other for any screen not listed, an open overlay
  // included.
  virtual LanScreen currentScreen() const = 0;
  // The screen under every open overlay (a box, the rules), which stays entered
  // while the overlay is shown; the current screen when no overlay is open.
  // Without overlays of its own an implementation need not override it.
  virtual LanScreen screenUnderOverlays() const { return currentScreen(); }
  // The string-table text of the key; empty when the key or table is missing.
  virtual std::string text(const char* key) const = 0;
  // Opens the small connection-lost box (one Ok button) for the screen under
  // an open overlay, else for the current screen; that screen leaves the
  // network game when the box closes.
  virtual void showConnectionLost(const std::string& message) = 0;
  // The host refused the connection because players hold every seat. Told as a lost
  // connection unless the screens can take the player back to where the join began.
  virtual void showGameFull(const std::string& message) { showConnectionLost(message); }
  // Switches to the game screen the way a stage change does (the current
  // screen is left and remembered as the previous one).
  virtual void enterGameScreen() = 0;

  // --- LAN client menu ---
  virtual void addMatch(const LanMatchListing& listing) = 0;
  // The end of a connection attempt; on success the menu sets the client
  // state to ClientInLobby and opens the lobby.
  virtual void onConnectResult(bool ok) = 0;

  // --- Lobby ---
  virtual void onLobbyPlayerConnected(int playerIndex, const std::string& name) = 0;
  virtual void onLobbyPlayerDisconnected(int playerIndex, const std::string& name, LanDeparture how) = 0;
  virtual void addLobbyChatLine(const std::string& name, const std::string& text, int senderIndex) = 0;

  // --- Game screen ---
  // False when the stage manager has no game screen; match messages then
  // have no effect.
  virtual bool hasGameScreen() const = 0;
  virtual void onGamePlayerDisconnected(int playerIndex) = 0;
  // Host and clients: an accepted player has gone from the game, and how; told before
  // the seat is freed. Without a screen to tell nothing is done.
  virtual void onPlayerDeparted(int playerIndex, const std::string& name, LanDeparture how) {
    (void)playerIndex;
    (void)name;
    (void)how;
  }
  virtual void addGameChatLine(const std::string& name, int senderIndex, const std::string& text) = 0;
  virtual void setPlayerSlot(int seat, const std::string& name, bool isHuman, bool isLocal, int aiDifficulty,
                             int colorIndex) = 0;
  // A client's LAN match before the game screen is entered: the LAN client
  // mode for the board (Moorvale when variant), the seat count, the thinking
  // time in seconds (-1 for none), start level 0.
  virtual void prepareClientMatch(bool variant, int playerCount, int timeLimitSeconds) = 0;

  // Client: builds the match from the host's seed (a Moorvale match also
  // applies the stored state record).
  virtual void setupClientMatch(float seed) = 0;
  // Client: places the host's Moorvale bonus tiles on the new match's board.
  virtual void importBonusLayout(const std::int32_t kinds[kLanBonusLayoutEntries],
                                 const std::int32_t rows[kLanBonusLayoutEntries],
                                 const std::int32_t columns[kLanBonusLayoutEntries]) = 0;
  // Client: keeps the record as the received state without marking it pending.
  virtual void storeReceivedState(const std::uint8_t record[kLanStateRecordBytes]) = 0;
  // Client: the seats' lines and the record of a match-data message; the
  // record is marked pending and applied by the game screen's next update.
  virtual void receiveMatchData(const LanSeatData seats[kLanSeats],
                                const std::uint8_t record[kLanStateRecordBytes]) = 0;
  // Client: whether the seat is played on this machine.
  virtual bool isLocalSeat(int seat) const = 0;
  // Client: the request the host asks of a local seat; its clock restarts at 0.
  virtual void setRemoteRequest(int requestKind) = 0;
  // The bonus-discard animation of a colour on a seat's status panel.
  virtual void startBonusDiscardAnimation(int playerIndex, int colour) = 0;

  // Host: the seats' lines and the state record of the running match, read
  // when a match-data message is written; false when there is no match.
  virtual bool readMatchData(LanSeatData seats[kLanSeats], std::uint8_t record[kLanStateRecordBytes]) = 0;
  // Host: a client's decision (type ids 18 to 29), its sender stamped; the
  // game screen checks it against its pending request and applies it.
  virtual void onClientDecision(const MPClientDecisionEvent& decision) = 0;
};
