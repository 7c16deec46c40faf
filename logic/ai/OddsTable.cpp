#include "logic/ai/OddsTable.h"

#include <algorithm>

namespace xq::druvan {

namespace {

// The binomial key k * 1000 + n identifies (n, k) only while 0 <= n < 1000;
// coefficients outside that range are computed without the memo.
constexpr std::int32_t kBinomialKeyStride = 1000;

bool binomialKeyIsUnique(std::int32_t n) { return n >= 0 && n < kBinomialKeyStride; }

// Looks key up in memo; on a miss stores compute() under it. Returns the value.
template <typename Map, typename Key, typename Compute>
typename Map::mapped_type memoised(Map& memo, const Key& key, Compute compute) {
  const auto found = memo.find(key);
  if (found != memo.end()) return found->second;
  const typename Map::mapped_type value = compute();
  memo.emplace(key, value);
  return value;
}

std::uint32_t field(std::int32_t value, int bits, int shift) {
  return (static_cast<std::uint32_t>(value) & ((1u << bits) - 1u)) << shift;
}

}  // namespace

MpfrNumber binomialCoefficient(std::int32_t n, std::int32_t k) {
  if (n < k) return MpfrNumber(0);
  if (n == k || k == 0) return MpfrNumber(1);
  if (k < 0) return MpfrNumber(0);
  const std::int32_t m = std::min(k, n - k);
  const std::int32_t M = std::max(k, n - k);
  MpfrNumber acc(static_cast<long>(M) + 1);
  for (std::int32_t i = 2; i <= m; ++i) acc = (acc * static_cast<long>(M + i)) / static_cast<long>(i);
  return acc;
}

OddsTable::OddsTable(OddsKeyForm form) : form_(form) {}

std::uint32_t OddsTable::binomialKey(std::int32_t n, std::int32_t k) {
  return static_cast<std::uint32_t>(k) * 1000u + static_cast<std::uint32_t>(n);
}

std::uint32_t OddsTable::packProbabilityKey(std::int32_t N, std::int32_t K, std::int32_t n, std::int32_t k,
                                            bool cumulative) {
  return field(N, 8, 0) | field(K, 8, 8) | field(n, 7, 16) | field(k, 7, 23) |
         field(cumulative ? 1 : 0, 1, 30);
}

std::uint32_t OddsTable::packQuantileKey(std::int32_t N, std::int32_t K, std::int32_t n, float t) {
  return field(N, 7, 0) | field(K, 7, 7) | field(n, 7, 14) | (1u << 21) |
         field(hardThresholdBucket(t), 10, 22);
}

std::int32_t OddsTable::normalThresholdBucket(float t) { return static_cast<std::int32_t>(1000.0f * t); }

std::int32_t OddsTable::hardThresholdBucket(float t) { return static_cast<std::int32_t>(1024.0f * t); }

MpfrNumber OddsTable::binomial(std::int32_t n, std::int32_t k) {
  if (!binomialKeyIsUnique(n)) return binomialCoefficient(n, k);
  const auto direct = binomials_.find(binomialKey(n, k));
  if (direct != binomials_.end()) return direct->second;
  const auto mirror = binomials_.find(binomialKey(n, n - k));
  if (mirror != binomials_.end()) return mirror->second;
  MpfrNumber value = binomialCoefficient(n, k);
  binomials_.emplace(binomialKey(n, k), value);
  return value;
}

float OddsTable::hypergeometric(std::int32_t N, std::int32_t K, std::int32_t n, std::int32_t k,
                                bool cumulative) {
  // More wanted cards than cards: no draw can be told apart, the odds are 0.
  if (K > N) return 0.0f;
  const MpfrNumber a = binomial(K, k);
  const MpfrNumber b = binomial(N - K, n - k);
  const MpfrNumber c = binomial(N, n);
  MpfrNumber p = (a * b) / c;
  // Above K no wanted card is left to draw, so P(X >= k) is P(X = k) there.
  if (cumulative && k < K) p += static_cast<double>(probability(N, K, n, k + 1, true));
  return p.toFloat();
}

float OddsTable::probability(std::int32_t N, std::int32_t K, std::int32_t n, std::int32_t k,
                             bool cumulative) {
  const auto compute = [&] { return hypergeometric(N, K, n, k, cumulative); };
  if (form_ == OddsKeyForm::Hard)
    return memoised(packedProbabilities_, packProbabilityKey(N, K, n, k, cumulative), compute);
  return memoised(tupleProbabilities_, ProbabilityTuple{N, K, n, k, cumulative}, compute);
}

std::int32_t OddsTable::findQuantile(std::int32_t N, std::int32_t K, std::int32_t n, float t) {
  // Every k reaches a threshold of 0 or less: there is no largest one.
  if (!(t > 0.0f)) return -1;
  // A probability that is not a number (C(N, n) = 0 when n > N) compares
  // false both ways; it counts as below every threshold, which also ends
  // the search.
  const auto reaches = [t](float p) { return p >= t; };
  if (!reaches(probability(N, K, n, 0, true))) return -1;
  std::int32_t k = 1;
  while (reaches(probability(N, K, n, k, true))) ++k;
  return k - 1;
}

std::int32_t OddsTable::quantile(std::int32_t N, std::int32_t K, std::int32_t n, float t) {
  // Not memoised: such thresholds would share the packed keys' buckets with real ones.
  if (!(t > 0.0f)) return -1;
  const auto compute = [&] { return findQuantile(N, K, n, t); };
  if (form_ == OddsKeyForm::Hard) return memoised(packedQuantiles_, packQuantileKey(N, K, n, t), compute);
  return memoised(tupleQuantiles_, QuantileTuple{N, K, n, normalThresholdBucket(t)}, compute);
}

std::int32_t OddsTable::quantileValue(std::int32_t N, std::int32_t K, std::int32_t n, float t) {
  return quantile(N, K, n, t);
}

}  // namespace xq::druvan
