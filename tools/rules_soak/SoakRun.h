#pragma once
// Pieces that the soak and self-play tools share: the seed range of the command line and
// the note for a match that never ended.

#include <cstdint>

#include "logic/rules/Match.h"

namespace xq::druvan::soak {

// Reads "A" or "A-B" (decimal, A <= B, both within 32 bits) into first and last.
// Returns false, leaving both as they were, on anything else.
bool parseSeeds(const char* text, uint32_t& first, uint32_t& last);

// Tells stderr that the match of the seed did not end within maxUpdates, naming the
// current seat and its phase.
void reportUnfinished(uint64_t seed, int maxUpdates, const Match& m);

}  // namespace xq::druvan::soak
