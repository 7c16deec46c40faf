// The receiving side's actions of the LAN messages. Each runs inside
// NetworkGame::poll once its message has been read in full and has passed
// the direction check; a message's fields are not used before this point.

#include "net/events/LobbyEvents.h"
#include "net/events/MatchEvents.h"
#include "net/game/NetworkGame.h"

namespace {

// The game screen, when the program has one; match messages have no effect
// without it.
LanScreens* gameScreens() {
  LanScreens* screens = activeNetworkGame() != nullptr ? activeNetworkGame()->getScreens() : nullptr;
  return screens != nullptr && screens->hasGameScreen() ? screens : nullptr;
}

}  // namespace

// The lobby messages' actions are in LobbyHandlers.cpp.

// Match messages, client side.
void MPSetSeedEvent::handle() {}
void MPRequestClientInputEvent::handle() {}
void MPTriggerBonusDiscardAnimationEvent::handle() {}

void MPMatchDataEvent::handle() {
  if (LanScreens* screens = gameScreens()) {
    screens->receiveMatchData(seats, record);
  }
}

// Match messages, host side: the game screen checks each decision against
// the request it is waiting for.
void MPClientDecisionEvent::handle() {
  if (LanScreens* screens = gameScreens()) {
    screens->onClientDecision(*this);
  }
}
