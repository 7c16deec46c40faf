#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <tuple>

#include "logic/ai/MpfrNumber.h"

namespace xq::druvan {

// C(n, k) by the multiplicative formula over the smaller of k and n - k,
// computed afresh on every call; 0 when k < 0 or k > n.
MpfrNumber binomialCoefficient(std::int32_t n, std::int32_t k);

// How a table keys its probability and quantile memos. The Normal player keys
// them by the whole question; the Hard player packs each question into 32 bits
// and shares one quantile among thresholds of the same 1/1024 bucket.
enum class OddsKeyForm { Normal, Hard };

// A computer player's memo of binomial coefficients, hypergeometric
// probabilities and quantiles. Notation: N unseen cards, K wanted among them,
// n cards drawn, k wanted cards among those drawn, X ~ Hypergeometric(N, K, n).
// Used by one decision thread only, so it has no lock; entries are never
// removed.
class OddsTable {
 public:
  explicit OddsTable(OddsKeyForm form);
  OddsTable(const OddsTable&) = delete;
  OddsTable& operator=(const OddsTable&) = delete;

  OddsKeyForm keyForm() const { return form_; }

  // The memoised C(n, k); a stored C(n, n - k) answers it too.
  MpfrNumber binomial(std::int32_t n, std::int32_t k);
  // P(X = k), or P(X >= k) when cumulative; computed through the memos.
  float hypergeometric(std::int32_t N, std::int32_t K, std::int32_t n, std::int32_t k, bool cumulative);
  // The memoised hypergeometric().
  float probability(std::int32_t N, std::int32_t K, std::int32_t n, std::int32_t k, bool cumulative);
  // The largest k with P(X >= k) >= t, or -1 when even P(X >= 0) is below t
  // or is not a number (more draws than cards).
  std::int32_t findQuantile(std::int32_t N, std::int32_t K, std::int32_t n, float t);
  // The memoised findQuantile().
  std::int32_t quantile(std::int32_t N, std::int32_t K, std::int32_t n, float t);
  // The Hard player's entry point: the same answer as quantile().
  std::int32_t quantileValue(std::int32_t N, std::int32_t K, std::int32_t n, float t);

  std::size_t binomialEntries() const { return binomials_.size(); }
  std::size_t probabilityEntries() const { return tupleProbabilities_.size() + packedProbabilities_.size(); }
  std::size_t quantileEntries() const { return tupleQuantiles_.size() + packedQuantiles_.size(); }

  // The key forms of the memos.
  static std::uint32_t binomialKey(std::int32_t n, std::int32_t k);
  static std::uint32_t packProbabilityKey(std::int32_t N, std::int32_t K, std::int32_t n, std::int32_t k,
                                          bool cumulative);
  static std::uint32_t packQuantileKey(std::int32_t N, std::int32_t K, std::int32_t n, float t);
  // The threshold buckets: trunc(1000 t) for the Normal key, trunc(1024 t)
  // for the Hard key.
  static std::int32_t normalThresholdBucket(float t);
  static std::int32_t hardThresholdBucket(float t);

 private:
  using ProbabilityTuple = std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t, bool>;
  using QuantileTuple = std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t>;

  OddsKeyForm form_;
  std::map<std::uint32_t, MpfrNumber> binomials_;
  std::map<ProbabilityTuple, float> tupleProbabilities_;
  std::map<QuantileTuple, std::int32_t> tupleQuantiles_;
  std::map<std::uint32_t, float> packedProbabilities_;
  std::map<std::uint32_t, std::int32_t> packedQuantiles_;
};

}  // namespace xq::druvan
