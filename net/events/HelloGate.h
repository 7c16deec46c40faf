#pragma once

#include <cstdint>
#include <functional>

#include "net/events/MPEvent.h"

class QzMemorySerializer;

// Host side: reads a frame from a connection whose hello has not been
// accepted yet. Messages before the first MPHelloEvent are read and dropped
// unhandled; the hello is handled. Returns true when `accepted` then holds,
// leaving the rest of the frame for dispatchMPEvents; false when the hello
// was not accepted (the rest of the frame is dropped) or the frame holds no
// hello or cannot be read further.
bool dispatchUntilAccepted(QzMemorySerializer& reader, std::int32_t senderIndex,
                           const std::function<bool()>& accepted, DispatchObserver* observer = nullptr);
