/*
 * Lets a test read what the network game did to its screens as plain text and values. Overrides
 * for events append to lists or counters, while the queries answer from public fields that a test
 * sets beforehand. Nothing here resets itself, so a test that reuses one object clears the lists
 * between its steps. The observer at the end does the same for dispatched messages, keeping their
 * type ids in order.
 */
#pragma once

// A stand-in for the program's screens that records every call the network
// game makes on them.

#include <cstdint>
#include <string>
#include <vector>

#include "net/events/MatchEvents.h"
#include "net/game/LanScreens.h"

struct FakeLanScreens : LanScreens {
  LanScreen current = LanScreen::Other;
  // A box or page over the current screen: the screen is then not current, but stays
  // the one under the overlay.
  bool overlay = false;
  bool gameScreen = true;
  // One line per recorded call, in call order. Tests compare whole lines or prefixes, so the
  // wording and spacing below are part of what they check.
  std::vector<std::string> calls;
  std::vector<LanMatchListing> listings;
  std::vector<std::string> boxes;
  int matchDataReceived = 0;
  LanSeatData receivedSeats[kLanSeats] = {};  // the seats of the last match data
  std::vector<std::int32_t> decisions;
  // What readMatchData reports on the host; no match when false.
  bool hostHasMatch = false;
  LanSeatData hostSeats[kLanSeats];
  std::uint8_t hostRecord[kLanStateRecordBytes] = {};

  // An overlay hides only this answer; screenUnderOverlays still gives the Game or Lobby beneath
  // it.
  LanScreen currentScreen() const override { return overlay ? LanScreen::Other : current; }
  LanScreen screenUnderOverlays() const override { return current; }
  // Returning the key itself lets a test expect "GameFullMessage" without any translated text.
  std::string text(const char* key) const override { return key; }
  // Kept twice: alone in boxes, and in calls with a prefix to show its place among the other
  // calls.
  void showConnectionLost(const std::string& message) override {
    boxes.push_back(message);
    calls.push_back("box " + message);
  }
  void enterGameScreen() override { calls.push_back("enterGame"); }
  void addMatch(const LanMatchListing& listing) override { listings.push_back(listing); }
  void onConnectResult(bool ok) override { calls.push_back(ok ? "connected" : "connectFailed"); }
  void onLobbyPlayerConnected(int playerIndex, const std::string& name) override {
    calls.push_back("lobbyJoined " + std::to_string(playerIndex) + " " + name);
  }
  void onLobbyPlayerDisconnected(int playerIndex, const std::string& name, LanDeparture how) override {
    calls.push_back((how == LanDeparture::Left ? "lobbyLeft " : "lobbyLost ") + std::to_string(playerIndex) +
                    " " + name);
  }
  void addLobbyChatLine(const std::string& name, const std::string& text, int senderIndex) override {
    calls.push_back("lobbyChat " + name + ": " + text + " #" + std::to_string(senderIndex));
  }
  bool hasGameScreen() const override { return gameScreen; }
  void onGamePlayerDisconnected(int playerIndex) override {
    calls.push_back("gameLeft " + std::to_string(playerIndex));
  }
  // Kept out of calls, so an exact comparison of calls does not see these lines.
  std::vector<std::string> departures;
  void onPlayerDeparted(int playerIndex, const std::string& name, LanDeparture how) override {
    departures.push_back(std::to_string(playerIndex) + " " + name +
                         (how == LanDeparture::Left ? " left" : " lost"));
  }
  void addGameChatLine(const std::string& name, int senderIndex, const std::string& text) override {
    calls.push_back("gameChat " + name + ": " + text + " #" + std::to_string(senderIndex));
  }
  // Seat 2, "Me", human, local, AI level 0 and colour 3 give "seat 2 Me human local ai0 colour3".
  void setPlayerSlot(int seat, const std::string& name, bool isHuman, bool isLocal, int aiDifficulty,
                     int colorIndex) override {
    calls.push_back("seat " + std::to_string(seat) + " " + name + (isHuman ? " human" : " computer") +
                    (isLocal ? " local" : "") + " ai" + std::to_string(aiDifficulty) + " colour" +
                    std::to_string(colorIndex));
  }
  void prepareClientMatch(bool variant, int playerCount, int timeLimitSeconds) override {
    // The std::string is needed because two C string pointers cannot be joined with +.
    calls.push_back(std::string("prepare ") + (variant ? "moorvale " : "classic ") +
                    std::to_string(playerCount) + " " + std::to_string(timeLimitSeconds));
  }
  void setupClientMatch(float) override { calls.push_back("setupClientMatch"); }
  void importBonusLayout(const std::int32_t*, const std::int32_t*, const std::int32_t*) override {
    calls.push_back("importBonusLayout");
  }
  void storeReceivedState(const std::uint8_t*) override { calls.push_back("storeReceivedState"); }
  // Copies kLanSeats entries, so seats must point to at least that many. A later call overwrites
  // them, and the record is ignored.
  void receiveMatchData(const LanSeatData* seats, const std::uint8_t*) override {
    ++matchDataReceived;
    for (int i = 0; i < kLanSeats; ++i) receivedSeats[i] = seats[i];
  }
  // No seat counts as local here, and the next two calls leave no trace in the records.
  bool isLocalSeat(int) const override { return false; }
  void setRemoteRequest(int) override {}
  void startBonusDiscardAnimation(int, int) override {}
  // With no match, both output arrays stay untouched.
  bool readMatchData(LanSeatData seats[kLanSeats], std::uint8_t record[kLanStateRecordBytes]) override {
    if (!hostHasMatch) {
      return false;
    }
    for (int i = 0; i < kLanSeats; ++i) {
      seats[i] = hostSeats[i];
    }
    for (int i = 0; i < kLanStateRecordBytes; ++i) {
      record[i] = hostRecord[i];
    }
    return true;
  }
  void onClientDecision(const MPClientDecisionEvent& decision) override {
    decisions.push_back(decision.typeId);
  }

  // Counts calls that begin with the prefix: "lobbyLeft" matches both "lobbyLeft 1 Ann" and
  // "lobbyLeft 2 Bob", but not "lobbyLost 1 Ann". A call shorter than the prefix does not match,
  // and an empty prefix counts every call.
  int count(const std::string& prefix) const {
    int n = 0;
    for (const std::string& call : calls) {
      n += call.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
    }
    return n;
  }
};

// Records the type ids that a dispatch hands to their handlers.
struct RecordingObserver : DispatchObserver {
  std::vector<std::int32_t> handled;
  void onHandle(const MPEvent& event) override { handled.push_back(event.typeId); }
  // Needs the exact id and covers everything handled since the list was last empty.
  int count(std::int32_t typeId) const {
    int n = 0;
    for (std::int32_t id : handled) {
      n += id == typeId ? 1 : 0;
    }
    return n;
  }
};
