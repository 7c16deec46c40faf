#pragma once
// The program's side of the network game's callbacks: it hands each call to the screen
// it is meant for through the stage manager (the games list, the lobby, the game screen's
// LAN flow and chat, the stage changes and the connection-lost box).

#include <cstdint>
#include <string>

#include "net/game/LanScreens.h"

class GameStageGame;

class LanScreensImpl : public LanScreens {
 public:
  LanScreen currentScreen() const override;
  LanScreen screenUnderOverlays() const override;
  std::string text(const char* key) const override;
  void showConnectionLost(const std::string& message) override;
  void showGameFull(const std::string& message) override;
  void enterGameScreen() override;

  void addMatch(const LanMatchListing& listing) override;
  void onConnectResult(bool ok) override;
  void onLobbyPlayerConnected(int playerIndex, const std::string& name) override;
  void onLobbyPlayerDisconnected(int playerIndex, const std::string& name, LanDeparture how) override;
  void addLobbyChatLine(const std::string& name, const std::string& text, int senderIndex) override;

  bool hasGameScreen() const override { return game() != nullptr; }
  void onGamePlayerDisconnected(int playerIndex) override;
  void onPlayerDeparted(int playerIndex, const std::string& name, LanDeparture how) override;
  void addGameChatLine(const std::string& name, int senderIndex, const std::string& text) override;
  void setPlayerSlot(int seat, const std::string& name, bool isHuman, bool isLocal, int aiDifficulty,
                     int colorIndex) override;
  void prepareClientMatch(bool variant, int playerCount, int timeLimitSeconds) override;
  void setupClientMatch(float seed) override;
  void importBonusLayout(const std::int32_t kinds[kLanBonusLayoutEntries],
                         const std::int32_t rows[kLanBonusLayoutEntries],
                         const std::int32_t columns[kLanBonusLayoutEntries]) override;
  void storeReceivedState(const std::uint8_t record[kLanStateRecordBytes]) override;
  void receiveMatchData(const LanSeatData seats[kLanSeats],
                        const std::uint8_t record[kLanStateRecordBytes]) override;
  bool isLocalSeat(int seat) const override;
  void setRemoteRequest(int requestKind) override;
  void startBonusDiscardAnimation(int playerIndex, int colour) override;
  bool readMatchData(LanSeatData seats[kLanSeats], std::uint8_t record[kLanStateRecordBytes]) override;
  void onClientDecision(const MPClientDecisionEvent& decision) override;

 private:
  // The stage manager's game screen; null without one.
  static GameStageGame* game();
};
