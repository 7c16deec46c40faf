#include "platform/net/LoopbackGuard.h"

#include <cstdlib>
#include <cstring>

namespace druvan::platform {

bool loopbackOnly() {
  const char* value = std::getenv("DRUVAN_LOOPBACK_ONLY");
  return value && std::strcmp(value, "1") == 0;
}

bool isDestinationAllowed(uint32_t address) { return !loopbackOnly() || (address >> 24) == 127; }

}  // namespace druvan::platform
