#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "net/events/MPEvent.h"

// The lobby messages (type ids 0 to 13): identity, pings, hello, refusals,
// readiness, chat, departures, the roster and the start of the match; and the
// goodbye (type id 30), which a client sends from the lobby or the match.

// Host to one newly accepted client, in a frame of its own: its player index.
class MPSetClientIdEvent : public MPEvent {
 public:
  MPSetClientIdEvent() : MPEvent(MPEventId::SetClientId) {}
  explicit MPSetClientIdEvent(std::int32_t playerIndex) : MPSetClientIdEvent() {
    this->playerIndex = playerIndex;
  }
  const char* getName() const override { return "MPSetClientIdEvent"; }
  void handle() override;
  bool serialize(QzMemorySerializer& writer) override;
  bool deserialize(QzMemorySerializer& reader) override;

  std::int32_t playerIndex = -1;
};

// Host to all clients about once a second: the host's clock and every seat's ping.
class MPPingEvent : public MPEvent {
 public:
  MPPingEvent() : MPEvent(MPEventId::Ping) {}
  const char* getName() const override { return "MPPingEvent"; }
  void handle() override;
  bool serialize(QzMemorySerializer& writer) override;
  bool deserialize(QzMemorySerializer& reader) override;

  float hostTime = 0.0f;
  std::uint16_t pings[4] = {};
};

// Client to host: the answer to a ping, with its host time unchanged.
class MPAckPingEvent : public MPClientEvent {
 public:
  MPAckPingEvent() : MPClientEvent(MPEventId::AckPing) {}
  explicit MPAckPingEvent(float hostTime) : MPAckPingEvent() { this->hostTime = hostTime; }
  const char* getName() const override { return "MPAckPingEvent"; }
  void handle() override;
  bool serialize(QzMemorySerializer& writer) override;
  bool deserialize(QzMemorySerializer& reader) override;

  float hostTime = 0.0f;
};

// Client to host once connected: its name, the password typed for the match
// and its version text.
class MPHelloEvent : public MPClientEvent {
 public:
  MPHelloEvent() : MPClientEvent(MPEventId::Hello) {}
  const char* getName() const override { return "MPHelloEvent"; }
  void handle() override;
  bool serialize(QzMemorySerializer& writer) override;
  bool deserialize(QzMemorySerializer& reader) override;

  std::string name;
  std::string password;
  std::string version;
};

// Host to one client, in a frame of its own, just before the host closes it.
class MPDisconnectionReasonEvent : public MPEvent {
 public:
  MPDisconnectionReasonEvent() : MPEvent(MPEventId::DisconnectionReason) {}
  explicit MPDisconnectionReasonEvent(std::string reason) : MPDisconnectionReasonEvent() {
    this->reason = std::move(reason);
  }
  const char* getName() const override { return "MPDisconnectionReasonEvent"; }
  void handle() override;
  bool serialize(QzMemorySerializer& writer) override;
  bool deserialize(QzMemorySerializer& reader) override;

  std::string reason;
};

// Client to host: the client's ready switch in the lobby.
class MPLobbyReadyEvent : public MPClientEvent {
 public:
  MPLobbyReadyEvent() : MPClientEvent(MPEventId::LobbyReady) {}
  explicit MPLobbyReadyEvent(bool ready) : MPLobbyReadyEvent() { this->ready = ready; }
  const char* getName() const override { return "MPLobbyReadyEvent"; }
  void handle() override;
  bool serialize(QzMemorySerializer& writer) override;
  bool deserialize(QzMemorySerializer& reader) override;

  bool ready = false;
};

// Client to host: a chat line typed on the client, for the host to relay.
class MPReportChatEvent : public MPClientEvent {
 public:
  MPReportChatEvent() : MPClientEvent(MPEventId::ReportChat) {}
  const char* getName() const override { return "MPReportChatEvent"; }
  void handle() override;
  bool serialize(QzMemorySerializer& writer) override;
  bool deserialize(QzMemorySerializer& reader) override;

  std::string name;
  std::string text;
};

// Host to all clients: a chat line with its author's player index.
class MPChatEvent : public MPEvent {
 public:
  MPChatEvent() : MPEvent(MPEventId::Chat) {}
  const char* getName() const override { return "MPChatEvent"; }
  void handle() override;
  bool serialize(QzMemorySerializer& writer) override;
  bool deserialize(QzMemorySerializer& reader) override;

  std::string name;
  std::int32_t senderIndex = 0;
  std::string text;
};

// Host to all clients: a player left the lobby or the match.
class MPOnPlayerDisconnectedEvent : public MPEvent {
 public:
  MPOnPlayerDisconnectedEvent() : MPEvent(MPEventId::OnPlayerDisconnected) {}
  const char* getName() const override { return "MPOnPlayerDisconnectedEvent"; }
  void handle() override;
  bool serialize(QzMemorySerializer& writer) override;
  bool deserialize(QzMemorySerializer& reader) override;

  std::string messageKey;
  std::int32_t playerIndex = 0;
};

// Host to all clients: the roster of the four seats and the match settings.
class MPPlayerInfoEvent : public MPEvent {
 public:
  struct Seat {
    std::string name;
    bool occupied = false;
    std::int32_t index = 0;
    bool ready = false;
    std::int32_t type = 0;
    std::int32_t aiLevel = 0;
  };

  MPPlayerInfoEvent() : MPEvent(MPEventId::PlayerInfo) {}
  const char* getName() const override { return "MPPlayerInfoEvent"; }
  void handle() override;
  bool serialize(QzMemorySerializer& writer) override;
  bool deserialize(QzMemorySerializer& reader) override;

  std::string serverName;
  std::int32_t occupiedCount = 0;
  Seat seats[4];
  std::int32_t maxPlayers = 0;
  std::int32_t timeLimitIndex = 0;
};

// Host to all clients: the match starts with this many seats.
class MPStartMatchEvent : public MPEvent {
 public:
  MPStartMatchEvent() : MPEvent(MPEventId::StartMatch) {}
  MPStartMatchEvent(std::int32_t playerCount, bool variant) : MPStartMatchEvent() {
    this->playerCount = playerCount;
    this->variant = variant;
  }
  const char* getName() const override { return "MPStartMatchEvent"; }
  void handle() override;
  bool serialize(QzMemorySerializer& writer) override;
  bool deserialize(QzMemorySerializer& reader) override;

  std::int32_t playerCount = 0;
  bool variant = false;
};

// Client to host, in a frame of its own just before the client closes its connection:
// the player leaves on purpose. The host tells a leave at once and closes the
// connection itself, whatever the client does with it afterwards. It has no fields. A
// host that does not know the id stops reading at it; alone in its frame and last, it
// costs such a host nothing.
class MPGoodbyeEvent : public MPClientEvent {
 public:
  MPGoodbyeEvent() : MPClientEvent(MPEventId::Goodbye) {}
  const char* getName() const override { return "MPGoodbyeEvent"; }
  void handle() override;
  bool serialize(QzMemorySerializer& writer) override {
    (void)writer;
    return true;
  }
  bool deserialize(QzMemorySerializer& reader) override {
    (void)reader;
    return true;
  }
};
