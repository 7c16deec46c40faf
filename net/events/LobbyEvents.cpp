/*
 * Writes and reads the fields of the lobby messages. Each pair of methods must keep the same
 * fields in the same order, because nothing on the wire names or separates them; the type id is
 * written and read by the callers. Reading stops at the first field that fails and returns false,
 * and fields read before it keep their new values, so a message is fit to handle only after true.
 */
#include "net/events/LobbyEvents.h"

#include "net/events/WireFields.h"
#include "net/serial/QzMemorySerializer.h"

bool MPSetClientIdEvent::serialize(QzMemorySerializer& writer) {
  writer.writeInt32(playerIndex);
  return true;
}

bool MPSetClientIdEvent::deserialize(QzMemorySerializer& reader) {
  return wire::readInt32(reader, playerIndex);
}

bool MPPingEvent::serialize(QzMemorySerializer& writer) {
  writer.writeFloat(hostTime);
  // No count is written, so both sides must be built with the same number of pings.
  for (std::uint16_t ping : pings) {
    writer.writeUInt16(ping);
  }
  return true;
}

bool MPPingEvent::deserialize(QzMemorySerializer& reader) {
  if (!wire::readFloat(reader, hostTime)) {
    return false;
  }
  for (std::uint16_t& ping : pings) {
    if (!wire::readUInt16(reader, ping)) {
      return false;
    }
  }
  return true;
}

bool MPAckPingEvent::serialize(QzMemorySerializer& writer) {
  writer.writeFloat(hostTime);
  return true;
}

bool MPAckPingEvent::deserialize(QzMemorySerializer& reader) { return wire::readFloat(reader, hostTime); }

bool MPHelloEvent::serialize(QzMemorySerializer& writer) {
  writer.writeString(name);
  writer.writeString(password);
  writer.writeString(version);
  return true;
}

// The && chain reads left to right and stops at the first failure, which keeps the order that
// serialize wrote.
bool MPHelloEvent::deserialize(QzMemorySerializer& reader) {
  return readNetworkText(reader, name) && readNetworkText(reader, password) &&
         readNetworkText(reader, version);
}

bool MPDisconnectionReasonEvent::serialize(QzMemorySerializer& writer) {
  writer.writeString(reason);
  return true;
}

bool MPDisconnectionReasonEvent::deserialize(QzMemorySerializer& reader) {
  return readNetworkText(reader, reason);
}

bool MPLobbyReadyEvent::serialize(QzMemorySerializer& writer) {
  writer.writeBool(ready);
  return true;
}

bool MPLobbyReadyEvent::deserialize(QzMemorySerializer& reader) { return wire::readBool(reader, ready); }

bool MPReportChatEvent::serialize(QzMemorySerializer& writer) {
  writer.writeString(name);
  writer.writeString(text);
  return true;
}

bool MPReportChatEvent::deserialize(QzMemorySerializer& reader) {
  return readNetworkText(reader, name) && readNetworkText(reader, text);
}

bool MPChatEvent::serialize(QzMemorySerializer& writer) {
  writer.writeString(name);
  // The index sits between the two texts, and deserialize must take it in that place.
  writer.writeInt32(senderIndex);
  writer.writeString(text);
  return true;
}

bool MPChatEvent::deserialize(QzMemorySerializer& reader) {
  return readNetworkText(reader, name) && wire::readInt32(reader, senderIndex) &&
         readNetworkText(reader, text);
}

bool MPOnPlayerDisconnectedEvent::serialize(QzMemorySerializer& writer) {
  writer.writeString(messageKey);
  writer.writeInt32(playerIndex);
  return true;
}

bool MPOnPlayerDisconnectedEvent::deserialize(QzMemorySerializer& reader) {
  return readNetworkText(reader, messageKey) && wire::readInt32(reader, playerIndex);
}

bool MPPlayerInfoEvent::serialize(QzMemorySerializer& writer) {
  writer.writeString(serverName);
  writer.writeInt32(occupiedCount);
  // All seats are written, occupied or not, and without a count: the receiver reads as many as its
  // own message type holds.
  for (const Seat& seat : seats) {
    writer.writeString(seat.name);
    writer.writeBool(seat.occupied);
    writer.writeInt32(seat.index);
    writer.writeBool(seat.ready);
    writer.writeInt32(seat.type);
    writer.writeInt32(seat.aiLevel);
  }
  writer.writeInt32(maxPlayers);
  writer.writeInt32(timeLimitIndex);
  return true;
}

bool MPPlayerInfoEvent::deserialize(QzMemorySerializer& reader) {
  // The server name is kept as it was sent; the seats' names are received texts.
  if (!readRawText(reader, serverName) || !wire::readInt32(reader, occupiedCount)) {
    return false;
  }
  // A failure partway leaves the earlier seats filled and the later ones as they were.
  for (Seat& seat : seats) {
    if (!readNetworkText(reader, seat.name) || !wire::readBool(reader, seat.occupied) ||
        !wire::readInt32(reader, seat.index) || !wire::readBool(reader, seat.ready) ||
        !wire::readInt32(reader, seat.type) || !wire::readInt32(reader, seat.aiLevel)) {
      return false;
    }
  }
  // These two follow the seats, so a change to a seat's fields on one side only would shift them
  // as well.
  return wire::readInt32(reader, maxPlayers) && wire::readInt32(reader, timeLimitIndex);
}

bool MPStartMatchEvent::serialize(QzMemorySerializer& writer) {
  writer.writeInt32(playerCount);
  writer.writeBool(variant);
  return true;
}

// The count comes before the flag, as serialize wrote them; swapping the two reads would misplace
// both values.
bool MPStartMatchEvent::deserialize(QzMemorySerializer& reader) {
  return wire::readInt32(reader, playerCount) && wire::readBool(reader, variant);
}
