#pragma once
// The match's multiply-with-carry generator. Bit-exact on every peer.

#include <cstdint>

namespace xq::druvan {

class MatchRandom {
 public:
  float seed = 0.0f;
  uint32_t x = 0;
  uint32_t carry = 0;

  explicit MatchRandom(float seed = 0.0f);

  // Restarts the sequence from the given seed in [0, 1).
  void setSeed(float seed);

  // The next 32-bit result.
  uint32_t next();
};

}  // namespace xq::druvan
