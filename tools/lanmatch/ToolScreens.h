#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "net/events/MPEvent.h"
#include "net/game/LanScreens.h"

class NetworkGame;

// The screens of a headless run: every call that would change a screen
// prints one line instead, and the outcome of the run is remembered for its
// exit code.
class ToolScreens : public LanScreens, public DispatchObserver {
 public:
  ToolScreens(NetworkGame& game, std::FILE* out) : m_game(game), m_out(out) {}

  // Prints the line (network texts are escaped so that one event stays one line).
  void line(const std::string& text);

  // A termination signal (SIGTERM, SIGINT) asks the run to end: it leaves its game as the
  // program does, with a goodbye. The first time, prints "signal N (NAME)".
  bool endRequested();

  // After each poll on the host: a line for every seat whose ready flag
  // changed and one for the seats when they changed at all.
  void watchHostSeats();

  LanScreen currentScreen() const override;
  std::string text(const char* key) const override { return key; }
  void showConnectionLost(const std::string& message) override;
  void enterGameScreen() override { m_inGame = true; }

  void addMatch(const LanMatchListing& listing) override;
  void onConnectResult(bool ok) override;

  void onLobbyPlayerConnected(int playerIndex, const std::string& name) override;
  void onLobbyPlayerDisconnected(int playerIndex, const std::string& name, LanDeparture how) override;
  void addLobbyChatLine(const std::string& name, const std::string& text, int senderIndex) override;

  bool hasGameScreen() const override { return false; }
  void onGamePlayerDisconnected(int playerIndex) override;
  void addGameChatLine(const std::string& name, int senderIndex, const std::string& text) override;
  void setPlayerSlot(int, const std::string&, bool, bool, int, int) override {}
  void prepareClientMatch(bool variant, int playerCount, int timeLimitSeconds) override;
  void setupClientMatch(float) override {}
  void importBonusLayout(const std::int32_t[kLanBonusLayoutEntries],
                         const std::int32_t[kLanBonusLayoutEntries],
                         const std::int32_t[kLanBonusLayoutEntries]) override {}
  void storeReceivedState(const std::uint8_t[kLanStateRecordBytes]) override {}
  void receiveMatchData(const LanSeatData[kLanSeats], const std::uint8_t[kLanStateRecordBytes]) override {}
  bool isLocalSeat(int) const override { return false; }
  void setRemoteRequest(int) override {}
  void startBonusDiscardAnimation(int, int) override {}
  bool readMatchData(LanSeatData[kLanSeats], std::uint8_t[kLanStateRecordBytes]) override { return false; }
  void onClientDecision(const MPClientDecisionEvent&) override {}

  // Client side: the messages from the host, watched as they are handled.
  void onHandle(const MPEvent& event) override;

  bool connectEnded() const { return m_connectEnded; }
  bool connectFailed() const { return m_connectFailed; }
  bool connectionLost() const { return m_lost; }
  bool accepted() const { return m_accepted; }
  // Set once, when this client first appears by name in a roster.
  bool justAccepted() {
    bool now = m_justAccepted;
    m_justAccepted = false;
    return now;
  }
  const std::string& lastReason() const { return m_lastReason; }
  int matchesListed() const { return m_matches; }

 private:
  bool m_endNoted = false;
  std::string seatsText() const;

  NetworkGame& m_game;
  std::FILE* m_out;
  bool m_inGame = false;
  bool m_connectEnded = false;
  bool m_connectFailed = false;
  bool m_lost = false;
  bool m_accepted = false;
  bool m_justAccepted = false;
  std::string m_lastReason;
  int m_matches = 0;
  bool m_seenReady[kLanSeats] = {};
  std::string m_lastSeats;
};

// A closing reason by which the host refuses a client: a wrong access code, every seat
// taken, or a match already running.
bool isRefusal(const std::string& reason);

// The text with every control byte written as \xNN.
std::string printable(const std::string& text);
