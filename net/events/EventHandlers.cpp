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

bool isSeat(std::int32_t index) { return index >= 0 && index < kLanSeats; }

}  // namespace

// The lobby messages' actions are in LobbyHandlers.cpp.

// Match messages, client side.
void MPSetSeedEvent::handle() {
  LanScreens* screens = gameScreens();
  if (screens == nullptr) {
    return;
  }
  // The record first: a Moorvale match is built from it.
  screens->storeReceivedState(record);
  screens->setupClientMatch(seed);
  if (kinds[0] != kNoBonusLayout) {
    screens->importBonusLayout(kinds, rows, columns);
  }
}

void MPRequestClientInputEvent::handle() {
  LanScreens* screens = gameScreens();
  // Every client hears the request; only the one that plays the seat takes it up.
  if (screens != nullptr && isSeat(playerIndex) && screens->isLocalSeat(playerIndex)) {
    screens->setRemoteRequest(requestKind());
  }
}

void MPTriggerBonusDiscardAnimationEvent::handle() {
  LanScreens* screens = gameScreens();
  if (screens != nullptr && isSeat(playerIndex)) {
    screens->startBonusDiscardAnimation(playerIndex, colour());
  }
}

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
