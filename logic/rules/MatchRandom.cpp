#include "logic/rules/MatchRandom.h"

#include <cmath>

namespace xq::druvan {

MatchRandom::MatchRandom(float s) { setSeed(s); }

// x is the low 32 bits of trunc(seed * 2^32); the product is exact in double.
void MatchRandom::setSeed(float s) {
  seed = s;
  carry = 1234567u;
  const double product = static_cast<double>(s) * 4294967296.0;
  // A seed far outside [0, 1) (or not finite) would make the conversion undefined.
  if (!(std::fabs(product) < 9.2e18)) {
    x = 0;
    return;
  }
  const int64_t whole = static_cast<int64_t>(product);
  x = static_cast<uint32_t>(static_cast<uint64_t>(whole) & 0xffffffffu);
}

uint32_t MatchRandom::next() {
  const uint64_t t = 2083801278ull * static_cast<uint64_t>(x) + static_cast<uint64_t>(carry);
  x = static_cast<uint32_t>(t);
  carry = static_cast<uint32_t>(t >> 32);
  return x;
}

}  // namespace xq::druvan
