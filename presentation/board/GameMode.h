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

// What a game mode implies for the screen that plays it, looked up in one place instead
// of comparing the mode wherever one of these matters.
struct ModeTraits {
  bool lan = false;            // 5-8: the game runs over the LAN
  bool host = false;           // 5, 7: this machine runs the authoritative match
  bool client = false;         // 6, 8: this machine shows the host's match
  bool moorvale = false;       // 4, 7, 8: the Moorvale board
  bool solitaire = false;      // 1: solitaire with start levels
  bool campaign = false;       // 2: one field of the campaign
  bool solitaireLike = false;  // 1, 2: one player, the solitaire layout's piles
  // The in-game menu may offer New: neither a campaign field (the map starts the next
  // one) nor a LAN client (the host starts matches).
  bool offersNew = false;
};

constexpr ModeTraits modeTraits(GameMode mode) {
  ModeTraits t;
  t.lan = isLanMode(mode);
  t.host = isLanHostMode(mode);
  t.client = isLanClientMode(mode);
  t.moorvale = isMoorvaleMode(mode);
  t.solitaire = mode == GameMode::Solitaire;
  t.campaign = mode == GameMode::CampaignField;
  t.solitaireLike = isSolitaireLikeMode(mode);
  t.offersNew = !t.campaign && !t.client;
  return t;
}
