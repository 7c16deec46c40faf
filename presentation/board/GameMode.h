#pragma once
// The in-game screen's game mode. The screen that starts a game sets it; the board view
// stores it at set-up and its elements read it. The values are stored and logged as
// numbers ("GameMode: %d"), so they keep their numbers.

#include <cstdint>

enum class GameMode : int32_t {
  Tutorial = 0,           // the tutorial's board; no screen starts a game in it
  Solitaire = 1,          // solitaire with start levels
  CampaignField = 2,      // one field of the campaign
  LocalClassic = 3,       // classic game on this machine
  LocalMoorvale = 4,      // Moorvale game on this machine
  LanHostClassic = 5,     // LAN classic game, this machine hosts
  LanClientClassic = 6,   // LAN classic game, this machine joined
  LanHostMoorvale = 7,    // LAN Moorvale game, this machine hosts
  LanClientMoorvale = 8,  // LAN Moorvale game, this machine joined
};

// The number a mode is stored and logged as.
constexpr int32_t gameModeNumber(GameMode mode) { return static_cast<int32_t>(mode); }

// Modes 5 to 8: the game runs over the LAN.
constexpr bool isLanMode(GameMode mode) {
  return mode >= GameMode::LanHostClassic && mode <= GameMode::LanClientMoorvale;
}

// Modes 5 and 7: this machine runs the authoritative match.
constexpr bool isLanHostMode(GameMode mode) {
  return mode == GameMode::LanHostClassic || mode == GameMode::LanHostMoorvale;
}

// Modes 6 and 8: this machine shows the host's match.
constexpr bool isLanClientMode(GameMode mode) {
  return mode == GameMode::LanClientClassic || mode == GameMode::LanClientMoorvale;
}

// Modes 4, 7 and 8: the Moorvale board.
constexpr bool isMoorvaleMode(GameMode mode) {
  return mode == GameMode::LocalMoorvale || mode == GameMode::LanHostMoorvale ||
         mode == GameMode::LanClientMoorvale;
}

// Modes 1 and 2: one player against the board, with the single draw and discard piles of
// the solitaire layout.
constexpr bool isSolitaireLikeMode(GameMode mode) {
  return mode == GameMode::Solitaire || mode == GameMode::CampaignField;
}
