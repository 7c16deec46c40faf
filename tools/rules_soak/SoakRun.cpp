/*
 * Reads seed ranges into local values that reach the caller only after the last check, and writes
 * a one-line note for a match that has not ended.
 */
#include "tools/rules_soak/SoakRun.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "logic/rules/Player.h"

namespace xq::druvan::soak {

bool parseSeeds(const char* text, uint32_t& first, uint32_t& last) {
  char* end = nullptr;
  const unsigned long a = std::strtoul(text, &end, 10);
  if (end == text) return false;
  unsigned long b = a;
  if (*end == '-') {
    const char* rest = end + 1;
    b = std::strtoul(rest, &end, 10);
    if (end == rest) return false;
  }
  // Bounding b is enough for both ends, since b < a is refused here too; "7" gives the range 7 to
  // 7.
  if (*end != '\0' || b < a || b > 0xffffffffUL) return false;
  first = static_cast<uint32_t>(a);
  last = static_cast<uint32_t>(b);
  return true;
}

void reportUnfinished(uint64_t seed, int maxUpdates, const Match& m) {
  const Player* seat = m.currentPlayer;
  std::fprintf(stderr, "seed %" PRIu64 ": no end within %d updates (seat %d phase %d)\n", seed, maxUpdates,
               seat != nullptr ? seat->getIndex() : -1, seat != nullptr ? seat->phase : -99);
}

}  // namespace xq::druvan::soak
