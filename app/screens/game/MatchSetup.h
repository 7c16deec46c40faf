#pragma once
// What a set-up screen hands to the in-game screen for the next match: the seats in
// order, the mode, the seat count, the thinking time, the solitaire start level and
// the campaign field. Every way into a match (local, solitaire, campaign, LAN host and
// client) fills the screen through this one record, so the screen's match fields are
// always written together; a tool or a test that changes one of them takes the
// screen's settings (GameStageGame::matchSetup), changes the field and applies them.

#include <cstdint>
#include <optional>
#include <string>

#include "presentation/board/GameMode.h"

class GameStageGame;

// One seat before a game. The name is copied when the seat is added, so the set-up
// outlives the text it came from; no name gives the screen's default seat name.
struct SeatSetup {
  std::optional<std::string> name;
  bool isHuman = true;
  bool isLocal = true;
  int32_t aiDifficulty = 0;
  int32_t colorIndex = 0;
};

struct MatchSetup {
  static constexpr int MaxSeats = 4;

  GameMode mode = GameMode::LocalClassic;
  int32_t playerCount = 0;   // seats in use (the LAN host's is the lobby's capacity)
  float timeLimit = -1.0f;   // seconds per seat for the whole match, -1 none
  int32_t soloLevel = 0;     // solitaire start level 0-3
  int32_t campaignWay = -1;  // the campaign field played, -1 outside the campaign
  int32_t campaignField = -1;
  // Seats 0 to seatCount - 1. A set-up without seats keeps the ones already filled
  // (a LAN client's seats come one by one from the network game).
  SeatSetup seats[MaxSeats];
  int32_t seatCount = 0;

  // Appends the next seat (a null name: none); one past the last seat is dropped.
  void addSeat(const char* name, bool isHuman, bool isLocal, int32_t aiDifficulty, int32_t colorIndex);
};

// Fills the screen's seat records (`setPlayerSlot`) and its match fields from the set-up.
void applyMatchSetup(GameStageGame& game, const MatchSetup& setup);

// The set-up screens' start: applies the set-up to the stage manager's game screen and
// changes to it. False, with nothing done, when there is no game screen.
bool enterMatch(const MatchSetup& setup);
