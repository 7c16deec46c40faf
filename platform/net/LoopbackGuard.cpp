/*
 * Decides which IPv4 addresses sockets may use, limiting them to loopback while an environment
 * variable asks for it.
 */
#include "platform/net/LoopbackGuard.h"

#include <cstdlib>
#include <cstring>

namespace druvan::platform {

bool loopbackOnly() {
  const char* value = std::getenv("DRUVAN_LOOPBACK_ONLY");
  return value && std::strcmp(value, "1") == 0;
}

bool isDestinationAllowed(uint32_t address) { return !loopbackOnly() || (address >> 24) == 127; }

uint32_t listenAddressFor(uint32_t address) {
  const uint32_t wildcard = 0;
  const uint32_t loopback = 0x7F000001u;  // 127.0.0.1
  return address == wildcard && loopbackOnly() ? loopback : address;
}

}  // namespace druvan::platform
