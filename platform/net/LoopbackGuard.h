#pragma once

// The test guard of the LAN layers: with DRUVAN_LOOPBACK_ONLY set to "1" no socket
// sends to, connects to or listens on an address outside 127.0.0.0/8.

#include <cstdint>

namespace druvan::platform {

// True when DRUVAN_LOOPBACK_ONLY is set to "1". Read at each use, so a test that
// sets it before creating its sockets is covered.
bool loopbackOnly();

// Whether the guard lets a socket use this address (host byte order) as its peer or
// its listening address.
bool isDestinationAllowed(uint32_t address);

}  // namespace druvan::platform
