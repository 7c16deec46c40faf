#pragma once
// One seat record of the in-game screen. The screens fill it; the board view and its
// elements only read it (through BoardView::playerSlots, an array of four).

#include <cstdint>

constexpr int PlayerSlotNameSize = 1024;

struct PlayerSlot {
  char name[PlayerSlotNameSize] = {};  // zero-terminated display name
  bool isHuman = false;                // played by a human, here or on another machine
  bool isLocal = false;                // the seat's decisions are made on this machine
  int32_t aiDifficulty = 0;            // 0 Easy, 1 Normal, 2 Hard, 3 VeryHard
  int32_t colorIndex = 0;              // player colour 0-3: the seat's panel and pieces
  float timeLeft = -1.0f;              // seconds of the time budget left; -1 no limit
  float timeUsed = 0.0f;               // thinking time charged in this match
  int32_t cardsPlayed = 0;             // cards played or discarded in this match
  bool active = false;                 // the seat takes part in the running match
  bool leftGame = false;               // a LAN seat's player left on purpose (not a lost connection)

  // The seat starts a new match: the whole budget, nothing used or played yet.
  void startMatch(float timeLimit) {
    timeLeft = timeLimit;
    timeUsed = 0.0f;
    cardsPlayed = 0;
    active = true;
    leftGame = false;
  }
};
