#pragma once

#include <cstdint>
#include <functional>

#include "net/events/MPEvent.h"

class QzMemorySerializer;

// Host side: reads a frame from a connection whose hello has not been
// accepted yet. Only its MPHelloEvent is handled; every other message is
// read and dropped unhandled. Returns true as soon as `accepted` holds after
// a hello, leaving the rest of the frame for dispatchMPEvents; false once
// the frame is done (or cannot be read further).
bool dispatchUntilAccepted(QzMemorySerializer& reader, std::int32_t senderIndex,
                           const std::function<bool()>& accepted, DispatchObserver* observer = nullptr);
