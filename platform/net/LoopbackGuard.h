#pragma once

// The test guard of the LAN layers: with DRUVAN_LOOPBACK_ONLY set to "1" no socket
// sends to, connects to or listens on an address outside 127.0.0.0/8. A listen on
// every address is narrowed to 127.0.0.1, so a host set up with the default bind
// address still works in tests but cannot be reached from another machine.

#include <cstdint>

namespace druvan::platform {

// True when DRUVAN_LOOPBACK_ONLY is set to "1". Read at each use, so a test that
// sets it before creating its sockets is covered.
bool loopbackOnly();

// Whether the guard lets a socket use this address (host byte order) as its peer or
// its listening address.
bool isDestinationAllowed(uint32_t address);

// The address a listening socket binds to (host byte order): the wildcard address
// becomes 127.0.0.1 while the guard is on; any other address is kept.
uint32_t listenAddressFor(uint32_t address);

}  // namespace druvan::platform
