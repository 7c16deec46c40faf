#pragma once
// The set-up of a LAN game to host: the board, the game's name and optional password,
// the host's name, and the two seats beyond the host and the first client (each open
// for a client, a computer of a chosen strength, or closed). Start opens the game and
// its lobby.

#include <cstdint>
#include <string>

#include "app/screens/GameStageMenu.h"

class hgeGUIEditbox;
class hgeGUIMenuItem;
class hgeGUIStaticText;
class NetworkGame;

// The next seat type after a click on the type item: network player, computer, closed
// and round again; any other stored value starts over with the network player.
int32_t nextLanSlotType(int32_t type);
// The next strength after a click: Easy, Normal, Hard and round; any other value stays.
int32_t nextLanSlotDifficulty(int32_t difficulty);

// The seats a hosted game gets from the two configurable rows: a network or computer row
// takes the next seat from 2 on, a closed one is skipped. Returns the seat count (2-4).
struct LanSeatPlan {
  int count = 2;
  int rowOfSeat[4] = {-1, -1, -1, -1};  // the row that fills seats 2 and 3, -1 none
};
LanSeatPlan planLanSeats(const int32_t (&types)[2]);

// The address a hosted game shows on the set-up and in the lobby: the one the sockets bind
// when [Network] BindAddress names one, else this machine's address (every address bound).
std::string hostShownAddress(const std::string& bindAddress, const std::string& localAddress);

// The name a hosted game gets by default: the string-table format "MultiplayerDefaultGameName"
// with the host's name, or with the name an empty one plays under.
std::string defaultLanMatchName(const std::string& hostName);
// The match name after the host's name changed from `before` to `after`: a default name
// follows the host's name; a name of the player's own stays as typed.
std::string followingMatchName(const std::string& matchName, const std::string& before,
                               const std::string& after);

class GameStageNetworkServerMenu : public GameStageMenu {
 public:
  static constexpr int TextSize = 256;

  GameStageNetworkServerMenu();

  void enter() override;
  bool update(float seconds) override;
  void notify(int tag, int button, const char* text) override;
  const char* helpKeyOf(int id) const override;

  void setLanSlotType(int row, int type);
  void setLanSlotDifficulty(int row, int difficulty);

  char addressText[TextSize] = {};
  hgeGUIStaticText* addressLabel = nullptr;
  hgeGUIEditbox* matchNameBox = nullptr;
  hgeGUIEditbox* passwordBox = nullptr;
  hgeGUIEditbox* hostNameBox = nullptr;
  hgeGUIMenuItem* difficultyItems[2] = {nullptr, nullptr};
  hgeGUIMenuItem* typeItems[2] = {nullptr, nullptr};
  hgeGUIMenuItem* modeItem = nullptr;
  hgeGUIMenuItem* timeLimitItem = nullptr;  // the profile's time limit, which the game takes
  bool variantMode = false;

 protected:
  bool choose(int id) override;
  bool onControl(int id) override;

 private:
  // The host's name the match name box was last given its default for.
  std::string followedHostName_;
  // Opens the game with the chosen settings; false (and a box) when it cannot listen.
  bool startHosting(NetworkGame& game);
};
