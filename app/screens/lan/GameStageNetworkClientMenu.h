#pragma once
// The LAN games list: a search of the local network when the screen is entered, every
// 10 seconds and on F5, the games that answer, the player's name and a typed address;
// Start joins the chosen game (asking for its password first) and opens its lobby.

#include <string>
#include <vector>

#include "app/screens/GameStageMenu.h"

class hgeGUIBitmapButton;
class hgeGUIEditbox;
class hgeGUIServerList;
struct LanMatchListing;

// Where Start leads: the game to join, whether it is full, and whether to ask for a
// password first.
struct LanJoinTarget {
  bool found = false;
  bool full = false;
  bool passwordNeeded = false;
  std::string address;
};

// A typed address wins over the chosen row; it may lead to a game with a password, so
// one is always asked for (an empty one is fine). A row says itself whether its game
// needs one. Without an address and a valid row there is no target.
LanJoinTarget resolveLanJoinTarget(const std::string& typedAddress, int selectedRow, int rowCount,
                                   const std::string& rowAddress, bool rowNeedsPassword, int rowPlayers,
                                   int rowMaxPlayers);

class GameStageNetworkClientMenu : public GameStageMenu {
 public:
  static constexpr float RefreshSeconds = 10.0f;

  GameStageNetworkClientMenu();

  void enter() override;
  bool update(float seconds) override;
  void notify(int tag, int button, const char* text) override;
  const char* helpKeyOf(int id) const override;

  // One answer to the search.
  void addMatch(const LanMatchListing& listing);
  // The end of a connection attempt.
  void onConnectResult(bool ok);

  void refreshMatchList();
  void updateScrollButtons();
  LanJoinTarget resolveTarget() const;
  // Ends the editing of the name and address boxes, keeping what was typed.
  void takeTypedTexts();
  // Starts a connection to the target with the password (null: none); false when none
  // was started.
  bool connect(const char* password);
  // The box that tells the player every seat of the chosen game is taken.
  void showGameFull();
  // The same box for a join that the host refused as full, which brings the player back
  // here: shown over this screen once its controls have come in.
  void showGameFullWhenShown() { gameFullDue = true; }

  float refreshTimer = 0.0f;
  // The last search could not be sent at all (no network, no interface that can
  // broadcast): the help line then tells the player to type the host's address.
  bool searchFailed = false;
  std::string rememberedAddress;
  bool gameFullDue = false;
  hgeGUIEditbox* nameBox = nullptr;
  hgeGUIEditbox* addressBox = nullptr;
  hgeGUIServerList* matchList = nullptr;
  hgeGUIBitmapButton* scrollUp = nullptr;
  hgeGUIBitmapButton* scrollDown = nullptr;
  // Per row of the list: the game's reply said it needs a password.
  std::vector<bool> rowNeedsPassword;

 protected:
  bool choose(int id) override;
  bool onControl(int id) override;
  // The help line: the focused control's, or while the search fails, what to do instead.
  void renderHelpLine() override;
};
