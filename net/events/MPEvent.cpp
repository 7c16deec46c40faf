#include "net/events/MPEvent.h"

#include <cstring>
#include <memory>

#include "net/events/LobbyEvents.h"
#include "net/events/MatchEvents.h"
#include "net/events/WireFields.h"
#include "net/serial/FormatText.h"
#include "net/serial/QzMemorySerializer.h"

namespace {

template <typename T>
MPEvent* make() {
  return new T();
}

// The class of every type id; null where the id has none.
using Maker = MPEvent* (*)();
constexpr Maker kMakers[MPEventId::Last + 1] = {
    make<MPSetClientIdEvent>,
    make<MPPingEvent>,
    make<MPAckPingEvent>,
    nullptr,
    make<MPHelloEvent>,
    make<MPDisconnectionReasonEvent>,
    nullptr,
    nullptr,
    make<MPLobbyReadyEvent>,
    make<MPReportChatEvent>,
    make<MPChatEvent>,
    make<MPOnPlayerDisconnectedEvent>,
    make<MPPlayerInfoEvent>,
    make<MPStartMatchEvent>,
    make<MPSetSeedEvent>,
    make<MPRequestClientInputEvent>,
    make<MPTriggerBonusDiscardAnimationEvent>,
    make<MPMatchDataEvent>,
    make<MPClientTimeLimitOverEvent>,
    make<MPClientPlayCardEvent>,
    make<MPClientChoosePieceEvent>,
    make<MPClientChooseNodeEvent>,
    make<MPClientChooseToUseKartenablageBonus>,
    make<MPClientChooseDiscardBonusCard>,
    make<MPClientChooseOverflowPieceEvent>,
    make<MPClientBonusActPieceEvent>,
    make<MPClientColorToMoveEvent>,
    make<MPClientCardToDrawEvent>,
    make<MPClientCardToDrawAfterDiscardBonusEvent>,
    make<MPClientBetweenDrawCardsEvent>,
    make<MPGoodbyeEvent>,
};

// Each client decision class stands at its own type id, so a received decision is made
// as the class its id names (the game screen reads it as that class).
template <typename... Event>
constexpr bool atOwnTypeIds() {
  return ((kMakers[Event::TypeId] == &make<Event>)&&...);
}
static_assert(atOwnTypeIds<MPClientTimeLimitOverEvent, MPClientPlayCardEvent, MPClientChoosePieceEvent,
                           MPClientChooseNodeEvent, MPClientChooseToUseKartenablageBonus,
                           MPClientChooseDiscardBonusCard, MPClientChooseOverflowPieceEvent,
                           MPClientBonusActPieceEvent, MPClientColorToMoveEvent, MPClientCardToDrawEvent,
                           MPClientCardToDrawAfterDiscardBonusEvent, MPClientBetweenDrawCardsEvent>(),
              "a client decision class stands at its own type id");

// Whether this side handles the message: the host only client messages from
// a connection that has a player, a client only the host's messages.
bool passesDirection(const MPEvent& event, std::int32_t senderIndex, EventSide side) {
  if (side == EventSide::Host) {
    return event.isClientEvent() && senderIndex >= 0 && senderIndex <= 3;
  }
  return !event.isClientEvent();
}

}  // namespace

MPEvent* createMPEvent(std::int32_t typeId) {
  if (typeId < 0 || typeId > MPEventId::Last || kMakers[typeId] == nullptr) {
    return nullptr;
  }
  return kMakers[typeId]();
}

void dispatchMPEvents(QzMemorySerializer& reader, std::int32_t senderIndex, EventSide side,
                      DispatchObserver* observer, const std::function<bool()>& heard) {
  for (;;) {
    std::int32_t typeId = 0;
    if (!wire::readInt32(reader, typeId)) {
      return;  // the frame is done (a partial id is ignored)
    }
    // Nothing on the wire tells how long a message of an unknown id would
    // be, so the rest of the frame cannot be read.
    std::unique_ptr<MPEvent> event(createMPEvent(typeId));
    if (!event) {
      return;
    }
    if (event->isClientEvent()) {
      static_cast<MPClientEvent&>(*event).senderIndex = senderIndex;
    }
    if (!event->deserialize(reader)) {
      return;
    }
    // A message in the wrong direction was read in full, so the stream is
    // still in step: skip it and go on.
    if (!passesDirection(*event, senderIndex, side)) {
      continue;
    }
    if (observer != nullptr) {
      observer->onHandle(*event);
    }
    event->handle();
    if (heard && !heard()) {
      return;
    }
  }
}

bool readRawText(QzMemorySerializer& reader, std::string& out) {
  char* text = nullptr;
  if (reader.readCString(&text) == QzMemorySerializer::kReadFailed || text == nullptr) {
    delete[] text;
    return false;
  }
  out.assign(text);
  delete[] text;
  return true;
}

bool readNetworkText(QzMemorySerializer& reader, std::string& out) {
  std::string raw;
  if (!readRawText(reader, raw)) {
    return false;
  }
  out = formatText("%s", raw.c_str());
  return true;
}

namespace wire {

bool readExactBlock(QzMemorySerializer& reader, std::uint8_t* out, std::uint32_t size) {
  void* block = nullptr;
  std::uint32_t bits = reader.readBlock(&block);
  std::unique_ptr<std::uint8_t[]> owned(static_cast<std::uint8_t*>(block));
  if (block == nullptr || bits != size * 8) {
    return false;
  }
  std::memcpy(out, owned.get(), size);
  return true;
}

}  // namespace wire
