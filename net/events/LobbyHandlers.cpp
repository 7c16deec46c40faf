// The receiving side's actions of the lobby messages (type ids 0 to 13).
// Each runs inside NetworkGame::poll once its message has been read in full
// and has passed the direction check. Host-side handlers act only for a seat
// whose hello has been accepted, apart from the hello itself, which only a
// connection that waits for its seat is heard with; so a peer without the
// access code can neither change the lobby nor take a seat.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "net/events/AccessCode.h"
#include "net/events/LobbyEvents.h"
#include "net/game/NetworkGame.h"

namespace {

// Longest match name taken from a roster; longer names are cut.
constexpr std::size_t kMaxRosterServerName = 2047;
// A ping is reported in 16 bits.
constexpr float kMaxPingMs = 65535.0f;

bool isSeat(std::int32_t index) { return index >= 0 && index < NetworkGame::kSlots; }

NetworkGame* game() { return activeNetworkGame(); }

// The accepted player on the seat, or null when the seat has no accepted
// client (no hello accepted yet, or no such seat).
NetworkPlayerSlot* acceptedSeat(NetworkGame& net, std::int32_t sender) {
  if (!isSeat(sender) || !net.slots[sender].accepted()) {
    return nullptr;
  }
  return &net.slots[sender];
}

}  // namespace

bool sameAccessCode(const std::string& typed, const std::string& expected) {
  const std::size_t longer = typed.size() > expected.size() ? typed.size() : expected.size();
  volatile unsigned char difference = typed.size() == expected.size() ? 0 : 1;
  for (std::size_t i = 0; i < longer; ++i) {
    const unsigned char a = i < typed.size() ? static_cast<unsigned char>(typed[i]) : 0;
    const unsigned char b = i < expected.size() ? static_cast<unsigned char>(expected[i]) : 0;
    difference = static_cast<unsigned char>(difference | (a ^ b));
  }
  return difference == 0;
}

// --- Client side: messages from the host ---

void MPSetClientIdEvent::handle() {
  NetworkGame* net = game();
  if (net != nullptr && isSeat(playerIndex)) {
    net->onSeatGiven(playerIndex);
  }
}

void MPPingEvent::handle() {
  NetworkGame* net = game();
  if (net == nullptr) {
    return;
  }
  for (int i = 0; i < NetworkGame::kSlots; ++i) {
    net->slots[i].pingMs = pings[i];
  }
  net->sendToServer(new MPAckPingEvent(hostTime));
}

void MPDisconnectionReasonEvent::handle() {
  NetworkGame* net = game();
  if (net == nullptr) {
    return;
  }
  DisconnectReason code = DisconnectReason::ConnectionLost;
  if (reason.find(LanReason::WrongPassword) != std::string::npos) {
    code = DisconnectReason::WrongPassword;
  } else if (reason.find(LanReason::GameBusy) != std::string::npos) {
    code = DisconnectReason::MatchBusy;
  } else if (reason.find(LanReason::GameFull) != std::string::npos) {
    code = DisconnectReason::GameFull;
  } else if (reason.find(LanReason::ServerClosed) != std::string::npos) {
    code = DisconnectReason::HostClosed;
  }
  net->onDisconnected(code);
}

void MPChatEvent::handle() {
  NetworkGame* net = game();
  if (net != nullptr && isSeat(senderIndex)) {
    net->showChatLine(name, senderIndex, text);
  }
}

void MPOnPlayerDisconnectedEvent::handle() {
  NetworkGame* net = game();
  if (net == nullptr || !isSeat(playerIndex)) {
    return;
  }
  NetworkPlayerSlot& slot = net->slots[playerIndex];
  LanScreens* screens = net->getScreens();
  if (screens != nullptr && !slot.name.empty() && playerIndex != net->localPlayerIndex) {
    // The host names a broken connection in the key; every other key is a leave.
    const bool lost = messageKey.find(LanReason::ConnectionBroken) != std::string::npos;
    screens->onPlayerDeparted(playerIndex, slot.name, lost ? LanDeparture::Lost : LanDeparture::Left);
  }
  slot.reset(false);
}

void MPPlayerInfoEvent::handle() {
  NetworkGame* net = game();
  if (net == nullptr) {
    return;
  }
  net->setServerName(serverName.substr(0, kMaxRosterServerName));
  net->timeLimitIndex = timeLimitIndex;
  for (int i = 0; i < NetworkGame::kSlots; ++i) {
    NetworkPlayerSlot& slot = net->slots[i];
    const Seat& seat = seats[i];
    const auto type = static_cast<NetworkPlayerType>(seat.type);
    if (type == NetworkPlayerType::None) {
      slot.name.clear();
    } else {
      slot.occupied = seat.occupied;
      if (!slot.occupied) {
        slot.reset(false);
      }
      slot.ready = seat.ready;
      slot.name = seat.name;
    }
    slot.type = type;
    slot.aiLevel = seat.aiLevel;
  }
}

void MPStartMatchEvent::handle() {
  if (NetworkGame* net = game()) {
    net->startClientMatch(variant, playerCount);
  }
}

// --- Host side: messages from a client, stamped with its seat ---

void MPAckPingEvent::handle() {
  NetworkGame* net = game();
  NetworkPlayerSlot* seat = net != nullptr ? acceptedSeat(*net, senderIndex) : nullptr;
  if (seat == nullptr || !std::isfinite(hostTime)) {
    return;
  }
  float ping = (static_cast<float>(net->secondsNow()) - hostTime) * 1000.0f;
  if (!(ping >= 0.0f)) {
    ping = 0.0f;
  } else if (ping > kMaxPingMs) {
    ping = kMaxPingMs;
  }
  seat->pingMs = ping;
}

void MPHelloEvent::handle() {
  NetworkGame* net = game();
  // Only a connection that waits for its seat is heard: a hello from a seat (a
  // repeated one, or one after its goodbye) changes nothing.
  if (net == nullptr || !net->hearsHello()) {
    return;
  }
  const std::string& expected = net->password;
  if (!expected.empty() && !sameAccessCode(password, expected)) {
    net->refuseHello(LanReason::WrongPassword);
    return;
  }
  // A hello with an empty name seats nobody; the connection goes on waiting until the
  // hello's time limit.
  if (!name.empty()) {
    net->admitHello(name);
  }
}

void MPLobbyReadyEvent::handle() {
  NetworkGame* net = game();
  NetworkPlayerSlot* seat = net != nullptr ? acceptedSeat(*net, senderIndex) : nullptr;
  if (seat == nullptr) {
    return;
  }
  seat->ready = ready;
  net->broadcastRoster();
}

void MPReportChatEvent::handle() {
  NetworkGame* net = game();
  NetworkPlayerSlot* seat = net != nullptr ? acceptedSeat(*net, senderIndex) : nullptr;
  if (seat == nullptr) {
    return;
  }
  // The line goes out under the name the seat was accepted with, whatever
  // name the report carries.
  const std::string author = seat->copyName();
  auto* relay = new MPChatEvent();
  relay->name = author;
  relay->senderIndex = senderIndex;
  relay->text = text;
  net->sendToClients(relay);
  net->showChatLine(author, senderIndex, text);
}

void MPGoodbyeEvent::handle() {
  NetworkGame* net = game();
  if (net != nullptr && acceptedSeat(*net, senderIndex) != nullptr) {
    net->onGoodbye(senderIndex);
  }
}
