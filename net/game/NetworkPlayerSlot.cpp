/*
 * Frees and takes seats; taking one resets it first, so the previous player's ping, ready flag and
 * leaving mark cannot carry over to the next.
 */
#include "net/game/NetworkPlayerSlot.h"

void NetworkPlayerSlot::reset(bool full) {
  occupied = false;
  ready = false;
  pingMs = 0.0f;
  lastContact = 0.0;
  connectionIndex = -1;
  playerIndex = -1;
  name.clear();
  leaving = false;
  if (full) {
    type = NetworkPlayerType::None;
    aiLevel = 1;
  }
}

void NetworkPlayerSlot::take(int seat, const std::string& playerName, int connection, double now) {
  reset(false);
  occupied = true;
  playerIndex = seat;
  name = playerName;
  connectionIndex = connection;
  lastContact = now;
}
