#pragma once
// The waiting room of a LAN game, on the host and on every client: the game's name,
// password and address, the four seats with their player or computer and whether they
// are ready, and the chat. A client says it is ready or not; the host starts the match
// once every seat shown is ready.

#include <cstdint>
#include <string>

#include "app/screens/GameStageMenu.h"
#include "net/game/LanScreens.h"
#include "net/game/NetworkPlayerSlot.h"

class hgeGUIBitmapButton;
class hgeGUIChatWindow;
class hgeGUIEditbox;
class hgeGUIMenuItem;
class hgeGUIStaticBitmap;
class hgeGUIStaticText;
class NetworkGame;
struct NetworkPlayerSlot;

// The colour of a chat line by its sender's player index; the host's connection lines'
// colour for an index outside 0 to 3.
uint32_t lobbyChatColor(int senderIndex);

// The host's line about a player who joined: the seat numbered from 1 as the roster shows
// it, and the name as the player typed it. The string table's text; empty (no line) when
// the text is missing or takes other arguments.
std::string lobbyConnectionLine(int playerIndex, const std::string& name);
// The host's line about a player who went, saying how: a leave, or a lost connection
// (a close without a goodbye, a silence past the time-out). The string table's text, as
// the joined line's.
std::string lobbyDepartureLine(int playerIndex, const std::string& name, LanDeparture how);
// A client's lobby waits for the seat of its player: the host has not seated him yet.
bool lobbyWaitsForSeat(const NetworkGame& game, bool isServer);

// What one seat row shows for a slot: the type and name keys or texts, and its picture
// ("" when hidden).
struct LobbySeatRow {
  const char* typeKey = nullptr;  // null: empty
  std::string name;
  std::string picture;
  bool counted = false;  // the seat is shown and so must be ready
  bool ready = false;
};
// ownSeat: the seat of the player at this machine, whose row names them as "you".
LobbySeatRow lobbySeatRow(const NetworkPlayerSlot& slot, int seat, int ownSeat);

// What keeps the host from starting: a seat still waits for a player, a player has not said
// ready, or a ready player has not been heard for longer than a few of the host's pings
// (its link may be broken), so a match would stand on that seat.
enum class LobbyHoldKind { None, SeatOpen, NotReady, Silent };
struct LobbyStartHold {
  LobbyHoldKind kind = LobbyHoldKind::None;
  int seat = -1;  // 0 to 3
  std::string name;
  int silentSeconds = 0;
};
// The first seat in order that holds the start; silence holds each seat's seconds since it
// was last heard (-1: no client's connection feeds it). A ready client silent past the
// notice time of the help line's silence is not counted as ready.
LobbyStartHold lobbyStartHold(const NetworkPlayerSlot (&slots)[4], const double (&silence)[4]);
// The no-start box's text for a hold, naming the seat (from 1) or the player.
std::string lobbyHoldText(const LobbyStartHold& hold);

// The thinking time in seconds of a time-limit index, -1 for none or another index.
float lobbyTimeLimitSeconds(int32_t index);
// The game's time limit as the lobby shows it ("No time limit", "1 minute", ...), the one
// its matches are played with; empty while a client has no roster yet.
std::string lobbyTimeLimitText(const NetworkGame& game);

class GameStageNetworkLobby : public GameStageMenu {
 public:
  static constexpr int TextSize = 256;
  static constexpr float RefreshSeconds = 0.5f;
  // The room of a seat's name, from x 350 to short of the chat window at x 610.
  static constexpr float SeatNameWidth = 250.0f;
  // The room of the match's name (its host's name by default), from x 130 to short of the
  // password's column at x 370.
  static constexpr float MatchNameWidth = 230.0f;
  // The left edges of the seat rows' type and name columns.
  static constexpr float SeatTypeX = 170.0f;
  static constexpr float SeatNameX = 350.0f;
  // The left edge of the address's column.
  static constexpr float AddressX = 570.0f;
  // The column of the time limit, right of the address's (whose widest, a dotted address
  // of 15 characters, ends short of it) and wide enough for the widest limit's text.
  static constexpr float TimeLimitX = 780.0f;

  GameStageNetworkLobby();

  void enter() override;
  bool update(float seconds) override;
  void notify(int tag, int button, const char* text) override;
  const char* helpKeyOf(int id) const override;

  void setup(bool isServer);
  void onPlayerConnected(const int& playerIndex, const std::string& name);
  void onPlayerDisconnected(const int& playerIndex, const std::string& name, LanDeparture how);
  void addChatLine(const std::string& name, const std::string& text, const int& senderIndex);

  void refreshSlots();
  // Show the match's name and a seat's name, cut to their rooms.
  void showMatchName(const std::string& name);
  void showSeatName(int seat, const std::string& name);
  void setReady(bool ready);
  void startGame();

  float refreshTimer = 0.0f;
  char seatNames[4][TextSize] = {};
  char matchNameText[TextSize] = {};
  char passwordText[TextSize] = {};
  char addressText[TextSize] = {};
  char timeLimitText[TextSize] = {};
  hgeGUIStaticText* matchNameLabel = nullptr;
  hgeGUIStaticText* passwordLabel = nullptr;
  hgeGUIStaticText* addressLabel = nullptr;
  hgeGUIStaticText* timeLimitLabel = nullptr;
  hgeGUIStaticBitmap* seatPictures[4] = {};
  hgeGUIStaticText* seatTypes[4] = {};
  hgeGUIStaticText* seatNameLabels[4] = {};
  hgeGUIEditbox* chatBox = nullptr;
  hgeGUIBitmapButton* sendButton = nullptr;
  hgeGUIBitmapButton* chatUpButton = nullptr;
  hgeGUIBitmapButton* chatDownButton = nullptr;
  hgeGUIMenuItem* backItem = nullptr;
  hgeGUIMenuItem* startItem = nullptr;
  hgeGUIChatWindow* chatWindow = nullptr;
  hgeGUIStaticText* waitingLabel = nullptr;
  bool isServer = false;
  bool waitingForSeat = false;  // client: no seat yet, as last rebuilt
  bool ready = false;
  bool canStart = false;
  LobbyStartHold startHold;  // host: why it may not start, as last rebuilt

 protected:
  bool choose(int id) override;
  bool onControl(int id) override;
  // While a peer is silent the help line says so, in place of the control's help.
  void renderHelpLine() override;

 private:
  void leaveNetworkGame();
  void addConnectionLine(const std::string& text);
  // The picture each seat shows now, so that a rebuild loads only what changed.
  std::string shownPictures_[4];
  std::string silenceLine_;  // the line about a silent peer, set by each update
};
