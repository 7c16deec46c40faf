#include "net/game/NetworkPlayerSlot.h"

void NetworkPlayerSlot::reset(bool full) {
  occupied = false;
  ready = false;
  pingMs = 0.0f;
  lastContact = 0.0;
  connectionIndex = -1;
  playerIndex = -1;
  name.clear();
  refused = false;
  leaving = false;
  if (full) {
    type = NetworkPlayerType::None;
    aiLevel = 1;
  }
}
