/*
 * Puts the fields of the match messages on the wire and takes them off again in the same order.
 * Nothing in the stream marks a field or the end of a message, so each serialize and its
 * deserialize have to change together. The type id is not handled here: dispatchMPEvents reads it
 * first, makes the object and then calls deserialize. A false result makes it drop that message
 * and the rest of the frame. Values are not checked for range here; that is left to whatever uses
 * them after the read.
 */
#include "net/events/MatchEvents.h"

#include <algorithm>

#include "net/events/WireFields.h"
#include "net/game/NetworkGame.h"
#include "net/serial/QzMemorySerializer.h"

// Fills all three arrays with kNoBonusLayout, because a new message holds zeros there, not the
// marker. The record stays as it is.
void MPSetSeedEvent::clearBonusLayout(float seed) {
  this->seed = seed;
  std::fill(std::begin(kinds), std::end(kinds), kNoBonusLayout);
  std::fill(std::begin(rows), std::end(rows), kNoBonusLayout);
  std::fill(std::begin(columns), std::end(columns), kNoBonusLayout);
}

void MPSetSeedEvent::setBonusLayout(float seed, const std::int32_t kinds[kLanBonusLayoutEntries],
                                    const std::int32_t rows[kLanBonusLayoutEntries],
                                    const std::int32_t columns[kLanBonusLayoutEntries]) {
  // The parameters hide the fields of the same names, so this-> is what makes these lines write to
  // the message.
  this->seed = seed;
  std::copy(kinds, kinds + kLanBonusLayoutEntries, this->kinds);
  std::copy(rows, rows + kLanBonusLayoutEntries, this->rows);
  std::copy(columns, columns + kLanBonusLayoutEntries, this->columns);
}

// Independent of the two layout setters, so the order of the calls does not matter. Without this
// call a new message sends a record of zeros.
void MPSetSeedEvent::setRecord(const std::uint8_t record[kLanStateRecordBytes]) {
  std::copy(record, record + kLanStateRecordBytes, this->record);
}

bool MPSetSeedEvent::serialize(QzMemorySerializer& writer) {
  writer.writeFloat(seed);
  // The layout travels entry by entry, not array by array: kinds[0], rows[0], columns[0], then
  // kinds[1] and so on.
  for (int i = 0; i < kLanBonusLayoutEntries; ++i) {
    writer.writeInt32(kinds[i]);
    writer.writeInt32(rows[i]);
    writer.writeInt32(columns[i]);
  }
  writer.writeBlock(record, kLanStateRecordBytes);
  return true;
}

bool MPSetSeedEvent::deserialize(QzMemorySerializer& reader) {
  if (!wire::readFloat(reader, seed)) {
    return false;
  }
  for (int i = 0; i < kLanBonusLayoutEntries; ++i) {
    if (!wire::readInt32(reader, kinds[i]) || !wire::readInt32(reader, rows[i]) ||
        !wire::readInt32(reader, columns[i])) {
      return false;
    }
  }
  // The block has to have exactly the record's length; a shorter or longer one fails and leaves
  // record unchanged.
  return wire::readExactBlock(reader, record, kLanStateRecordBytes);
}

bool MPSeatNumberEvent::serialize(QzMemorySerializer& writer) {
  writer.writeInt32(playerIndex);
  writer.writeInt32(number);
  return true;
}

bool MPSeatNumberEvent::deserialize(QzMemorySerializer& reader) {
  // && reads from left to right and stops at the first failure, so the order of the operands is
  // the wire order.
  return wire::readInt32(reader, playerIndex) && wire::readInt32(reader, number);
}

// Fills seats and record itself at the moment of writing, so values a caller put there earlier are
// lost.
bool MPMatchDataEvent::serialize(QzMemorySerializer& writer) {
  LanScreens* screens = activeNetworkGame() != nullptr ? activeNetworkGame()->getScreens() : nullptr;
  if (screens == nullptr || !screens->readMatchData(seats, record)) {
    // Also replaces whatever a failed readMatchData may have left in the arrays.
    std::fill(std::begin(seats), std::end(seats), LanSeatData{});
    std::fill(std::begin(record), std::end(record), std::uint8_t{0});
  }
  for (const LanSeatData& seat : seats) {
    writer.writeInt32(seat.cardsPlayed);
    writer.writeFloat(seat.timeLeft);
    writer.writeFloat(seat.timeUsed);
    writer.writeBool(seat.active);
  }
  writer.writeBlock(record, kLanStateRecordBytes);
  return true;
}

bool MPMatchDataEvent::deserialize(QzMemorySerializer& reader) {
  for (LanSeatData& seat : seats) {
    if (!wire::readInt32(reader, seat.cardsPlayed) || !wire::readFloat(reader, seat.timeLeft) ||
        !wire::readFloat(reader, seat.timeUsed) || !wire::readBool(reader, seat.active)) {
      return false;
    }
  }
  return wire::readExactBlock(reader, record, kLanStateRecordBytes);
}

bool MPClientTimeLimitOverEvent::serialize(QzMemorySerializer& writer) {
  writer.writeInt32(playerIndex);
  return true;
}

bool MPClientTimeLimitOverEvent::deserialize(QzMemorySerializer& reader) {
  // This index comes from the client's message and can differ from senderIndex, which the
  // dispatcher sets from the connection.
  return wire::readInt32(reader, playerIndex);
}

bool MPClientPlayCardEvent::serialize(QzMemorySerializer& writer) {
  writer.writeInt32(playerIndex);
  writer.writeInt32(handIndex);
  writer.writeBool(discard);
  writer.writeFloat(decisionTime);
  return true;
}

bool MPClientPlayCardEvent::deserialize(QzMemorySerializer& reader) {
  return wire::readInt32(reader, playerIndex) && wire::readInt32(reader, handIndex) &&
         wire::readBool(reader, discard) && wire::readFloat(reader, decisionTime);
}

bool MPClientChoosePieceEvent::serialize(QzMemorySerializer& writer) {
  writer.writeInt32(playerIndex);
  writer.writeBool(choice);
  writer.writeFloat(decisionTime);
  // Here the target follows the time, while the other decisions that carry a time end with it.
  writer.writeInt32(target);
  return true;
}

bool MPClientChoosePieceEvent::deserialize(QzMemorySerializer& reader) {
  return wire::readInt32(reader, playerIndex) && wire::readBool(reader, choice) &&
         wire::readFloat(reader, decisionTime) && wire::readInt32(reader, target);
}

bool MPClientChooseNodeEvent::serialize(QzMemorySerializer& writer) {
  writer.writeInt32(playerIndex);
  writer.writeInt32(x);
  writer.writeInt32(y);
  writer.writeFloat(decisionTime);
  return true;
}

bool MPClientChooseNodeEvent::deserialize(QzMemorySerializer& reader) {
  return wire::readInt32(reader, playerIndex) && wire::readInt32(reader, x) && wire::readInt32(reader, y) &&
         wire::readFloat(reader, decisionTime);
}

bool MPClientChooseToUseKartenablageBonus::serialize(QzMemorySerializer& writer) {
  writer.writeInt32(playerIndex);
  writer.writeBool(use);
  writer.writeFloat(decisionTime);
  return true;
}

bool MPClientChooseToUseKartenablageBonus::deserialize(QzMemorySerializer& reader) {
  return wire::readInt32(reader, playerIndex) && wire::readBool(reader, use) &&
         wire::readFloat(reader, decisionTime);
}

bool MPClientChooseDiscardBonusCard::serialize(QzMemorySerializer& writer) {
  writer.writeInt32(playerIndex);
  writer.writeInt32(source);
  writer.writeInt32(colour);
  writer.writeInt32(handIndex);
  writer.writeFloat(decisionTime);
  return true;
}

bool MPClientChooseDiscardBonusCard::deserialize(QzMemorySerializer& reader) {
  // Source, colour and hand index are all int32, so a swapped pair would still read without
  // failure and only exchange the values.
  return wire::readInt32(reader, playerIndex) && wire::readInt32(reader, source) &&
         wire::readInt32(reader, colour) && wire::readInt32(reader, handIndex) &&
         wire::readFloat(reader, decisionTime);
}

// The classes derived from this one inherit both methods, so a field added to one of them would
// not travel without its own pair.
bool MPClientValueEvent::serialize(QzMemorySerializer& writer) {
  writer.writeInt32(playerIndex);
  writer.writeInt32(value);
  writer.writeFloat(decisionTime);
  return true;
}

bool MPClientValueEvent::deserialize(QzMemorySerializer& reader) {
  return wire::readInt32(reader, playerIndex) && wire::readInt32(reader, value) &&
         wire::readFloat(reader, decisionTime);
}

bool MPClientBetweenDrawCardsEvent::serialize(QzMemorySerializer& writer) {
  writer.writeInt32(playerIndex);
  writer.writeFloat(decisionTime);
  return true;
}

bool MPClientBetweenDrawCardsEvent::deserialize(QzMemorySerializer& reader) {
  return wire::readInt32(reader, playerIndex) && wire::readFloat(reader, decisionTime);
}
