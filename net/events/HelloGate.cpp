/*
 * Reads messages one after another until the first hello, whose handling decides whether the
 * connection is accepted.
 */
#include "net/events/HelloGate.h"

#include <memory>

#include "net/events/WireFields.h"
#include "net/serial/QzMemorySerializer.h"

bool dispatchUntilAccepted(QzMemorySerializer& reader, std::int32_t senderIndex,
                           const std::function<bool()>& accepted, DispatchObserver* observer) {
  for (;;) {
    std::int32_t typeId = 0;
    if (!wire::readInt32(reader, typeId)) {
      return false;
    }
    std::unique_ptr<MPEvent> event(createMPEvent(typeId));
    // Messages carry no length here, so after an unknown type the start of the next one cannot be
    // found.
    if (!event) {
      return false;
    }
    if (event->isClientEvent()) {
      static_cast<MPClientEvent&>(*event).senderIndex = senderIndex;
    }
    // Even a message to be dropped is read, to move the reader past its fields.
    if (!event->deserialize(reader)) {
      return false;
    }
    if (event->typeId != MPEventId::Hello) {
      continue;
    }
    if (observer != nullptr) {
      observer->onHandle(*event);
    }
    event->handle();
    // One hello per frame: a refused or nameless one ends the frame.
    return accepted();
  }
}
