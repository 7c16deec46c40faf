// Drawing odds: binomial coefficients, hypergeometric probabilities,
// quantiles and the memo keys of both computer players' tables.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <future>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "logic/ai/MpfrNumber.h"
#include "logic/ai/OddsTable.h"

namespace xq::druvan {
namespace {

// Exact binomial in 64-bit integers, for the small arguments used here.
std::uint64_t exactBinomial(int n, int k) {
  if (k < 0 || k > n) return 0;
  std::uint64_t c = 1;
  for (int i = 1; i <= k; ++i) c = c * static_cast<std::uint64_t>(n - k + i) / static_cast<std::uint64_t>(i);
  return c;
}

// P(X >= k) the way the table builds it: each P(X = j) rounded to the nearest
// double, the tail from above added as a float widened to double, and the sum
// narrowed to float. With exact integer coefficients below 2^53 this is what
// 53-bit MPFR arithmetic under round-to-nearest gives.
std::vector<float> expectedTail(int N, int K, int n) {
  std::vector<float> tail(static_cast<std::size_t>(K) + 2, 0.0f);
  const double c = static_cast<double>(exactBinomial(N, n));
  for (int k = K + 1; k >= 0; --k) {
    double p =
        static_cast<double>(exactBinomial(K, k)) * static_cast<double>(exactBinomial(N - K, n - k)) / c;
    if (k < K) p += static_cast<double>(tail[static_cast<std::size_t>(k) + 1]);
    tail[static_cast<std::size_t>(k)] = static_cast<float>(p);
  }
  return tail;
}

int expectedQuantile(const std::vector<float>& tail, float t) {
  if (!(tail[0] >= t)) return -1;
  std::size_t k = 1;
  while (k < tail.size() && tail[k] >= t) ++k;
  return static_cast<int>(k) - 1;
}

TEST(MpfrNumber, StartsAtMpfrDefaultsAndKeepsValuesApartOnCopyAndMove) {
  EXPECT_EQ(MpfrNumber::defaultPrecision, 53);
  EXPECT_EQ(MpfrNumber::defaultRounding, MPFR_RNDN);

  MpfrNumber a(7);
  MpfrNumber copy(a);
  a += 0.5;
  EXPECT_EQ(copy.toFloat(), 7.0f);
  EXPECT_EQ(a.toFloat(), 7.5f);

  MpfrNumber moved(std::move(a));
  EXPECT_EQ(moved.toFloat(), 7.5f);
  EXPECT_EQ(a.precision(), 53);  // the source stays a usable number
  a = copy;
  EXPECT_EQ(a.toFloat(), 7.0f);
  a = std::move(moved);
  EXPECT_EQ(a.toFloat(), 7.5f);
  MpfrNumber& same = a;  // a named alias: the self-assignment is meant
  a = same;
  EXPECT_EQ(a.toFloat(), 7.5f);

  EXPECT_EQ((MpfrNumber(6) * 7L).toFloat(), 42.0f);
  EXPECT_EQ((MpfrNumber(6) * MpfrNumber(7)).toFloat(), 42.0f);
  EXPECT_EQ((MpfrNumber(1) / MpfrNumber(4)).toFloat(), 0.25f);
  EXPECT_EQ((MpfrNumber(9) / 2L).toFloat(), 4.5f);
  EXPECT_EQ((MpfrNumber(1) / MpfrNumber(0)).toFloat(), INFINITY);
}

TEST(Binomial, CoefficientsIncludingTheZeroCases) {
  struct Case {
    const char* what;
    int n, k;
    float expected;
  };
  const Case cases[] = {
      {"k = 0", 5, 0, 1.0f},
      {"k = n", 5, 5, 1.0f},
      {"k = 1 is n", 5, 1, 5.0f},
      {"k > n", 3, 5, 0.0f},
      {"k < 0", 5, -1, 0.0f},
      {"empty set", 0, 0, 1.0f},
      {"negative n", -2, 0, 0.0f},
      {"C(10, 3)", 10, 3, 120.0f},
      {"C(10, 7)", 10, 7, 120.0f},
      {"C(52, 5)", 52, 5, 2598960.0f},
      {"C(102, 8)", 102, 8, static_cast<float>(exactBinomial(102, 8))},
  };
  OddsTable table(OddsKeyForm::Normal);
  for (const Case& c : cases) {
    EXPECT_EQ(binomialCoefficient(c.n, c.k).toFloat(), c.expected) << c.what;
    EXPECT_EQ(table.binomial(c.n, c.k).toFloat(), c.expected) << c.what << " (memo)";
  }
}

TEST(Binomial, StoredCoefficientAnswersItsMirrorWithoutANewEntry) {
  OddsTable table(OddsKeyForm::Hard);
  EXPECT_EQ(table.binomial(10, 7).toFloat(), 120.0f);
  ASSERT_EQ(table.binomialEntries(), 1u);
  EXPECT_EQ(table.binomial(10, 3).toFloat(), 120.0f);
  EXPECT_EQ(table.binomialEntries(), 1u);
  EXPECT_EQ(table.binomial(10, 7).toFloat(), 120.0f);
  EXPECT_EQ(table.binomialEntries(), 1u);
  EXPECT_EQ(table.binomial(10, 4).toFloat(), 210.0f);
  EXPECT_EQ(table.binomialEntries(), 2u);
}

TEST(Binomial, KeysThatWouldCollideAreNotMemoised) {
  // k * 1000 + n names (n, k) only for 0 <= n < 1000; outside that a stored
  // coefficient must not answer for another one.
  struct Case {
    const char* what;
    int storedN, storedK, askedN, askedK;
    float expected;
  };
  const Case cases[] = {
      {"C(0, 1) and C(1000, 0) share key 1000", 0, 1, 1000, 0, 1.0f},
      {"C(-2, -2) is the mirror key of C(-2, 0)", -2, -2, -2, 0, 0.0f},
  };
  for (const Case& c : cases) {
    OddsTable table(OddsKeyForm::Normal);
    table.binomial(c.storedN, c.storedK);
    EXPECT_EQ(table.binomial(c.askedN, c.askedK).toFloat(), c.expected) << c.what;
    EXPECT_EQ(binomialCoefficient(c.askedN, c.askedK).toFloat(), c.expected) << c.what;
  }
}

// (N, K, n) as the players ask them: a small pile, a four-seat pile, K = 0.
struct Draw {
  int N, K, n;
};
const Draw kDraws[] = {{10, 5, 5}, {20, 4, 6}, {52, 13, 5}, {102, 22, 6}, {30, 0, 3}, {46, 9, 12}, {8, 8, 8}};
const float kThresholds[] = {0.05f, 0.38f, 0.48f, 0.5f, 0.58f, 0.75f, 0.99f, 1.0f, 1.5f};

TEST(OddsTable, TailProbabilitiesMatchAnIndependentComputation) {
  for (OddsKeyForm form : {OddsKeyForm::Normal, OddsKeyForm::Hard}) {
    for (const Draw& d : kDraws) {
      OddsTable table(form);
      const std::vector<float> tail = expectedTail(d.N, d.K, d.n);
      for (int k = 0; k <= d.K + 1; ++k)
        EXPECT_EQ(table.probability(d.N, d.K, d.n, k, true), tail[static_cast<std::size_t>(k)])
            << "N=" << d.N << " K=" << d.K << " n=" << d.n << " k=" << k;
    }
  }
}

TEST(OddsTable, QuantilesMatchAnIndependentComputation) {
  for (OddsKeyForm form : {OddsKeyForm::Normal, OddsKeyForm::Hard}) {
    OddsTable table(form);
    for (const Draw& d : kDraws) {
      const std::vector<float> tail = expectedTail(d.N, d.K, d.n);
      for (float t : kThresholds) {
        const int expected = expectedQuantile(tail, t);
        EXPECT_EQ(table.findQuantile(d.N, d.K, d.n, t), expected)
            << "N=" << d.N << " K=" << d.K << " n=" << d.n << " t=" << t;
        // The packed key keeps ten bits of trunc(1024 t), so thresholds
        // of 1 and above wrap onto lower buckets; players stay below 1.
        if (form == OddsKeyForm::Hard && t >= 1.0f) continue;
        EXPECT_EQ(table.quantile(d.N, d.K, d.n, t), expected)
            << "N=" << d.N << " K=" << d.K << " n=" << d.n << " t=" << t;
        EXPECT_EQ(table.quantileValue(d.N, d.K, d.n, t), expected);
      }
    }
  }
}

TEST(OddsTable, KnownValuesOfTheSmallDraw) {
  OddsTable table(OddsKeyForm::Normal);
  EXPECT_EQ(table.probability(10, 5, 5, 5, false), static_cast<float>(1.0 / 252.0));
  EXPECT_EQ(table.probability(10, 5, 5, 5, true), static_cast<float>(1.0 / 252.0));
  EXPECT_EQ(table.probability(10, 5, 5, 6, true), 0.0f);
  // Rounded at 53 bits the full tail sums to the float just below 1.
  EXPECT_EQ(table.probability(10, 5, 5, 0, true), 0.99999994f);

  // Without wanted cards nothing is drawn for sure.
  EXPECT_EQ(table.probability(30, 0, 3, 0, true), 1.0f);
  EXPECT_EQ(table.probability(30, 0, 3, 1, true), 0.0f);
  for (float t : {0.001f, 0.5f, 1.0f}) EXPECT_EQ(table.quantile(30, 0, 3, t), 0) << t;
  EXPECT_EQ(table.quantile(30, 0, 3, 1.5f), -1);
}

TEST(OddsTable, OneTailQuestionFillsTheMemoForEveryK) {
  OddsTable table(OddsKeyForm::Hard);
  table.probability(20, 4, 6, 0, true);
  EXPECT_EQ(table.probabilityEntries(), 5u);  // k = 0 .. 4
  table.probability(20, 4, 6, 3, true);
  EXPECT_EQ(table.probabilityEntries(), 5u);
}

TEST(OddsTable, MoreDrawsThanCardsGiveMinusOneAndReturn) {
  // C(N, n) is zero, every probability is not a number, and the search has
  // to stop at once instead of waiting for a probability below t.
  const Draw cases[] = {{10, 5, 11}, {0, 0, 1}, {3, 3, 8}};
  for (OddsKeyForm form : {OddsKeyForm::Normal, OddsKeyForm::Hard}) {
    for (const Draw& d : cases) {
      auto table = std::make_shared<OddsTable>(form);
      auto answer = std::make_shared<std::promise<int>>();
      std::future<int> result = answer->get_future();
      std::thread([table, answer, d] { answer->set_value(table->quantile(d.N, d.K, d.n, 0.5f)); }).detach();
      ASSERT_EQ(result.wait_for(std::chrono::seconds(10)), std::future_status::ready)
          << "quantile did not return for N=" << d.N << " n=" << d.n;
      EXPECT_EQ(result.get(), -1);
      EXPECT_TRUE(std::isnan(table->probability(d.N, d.K, d.n, 0, true)));
    }
  }
}

TEST(OddsTable, ThresholdsOfZeroOrLessGiveMinusOneAndStoreNothing) {
  // Every k reaches such a threshold, so a search would never end.
  for (OddsKeyForm form : {OddsKeyForm::Normal, OddsKeyForm::Hard}) {
    for (float t : {0.0f, -0.0f, -0.5f}) {
      auto table = std::make_shared<OddsTable>(form);
      auto answer = std::make_shared<std::promise<int>>();
      std::future<int> result = answer->get_future();
      std::thread([table, answer, t] { answer->set_value(table->quantile(40, 6, 5, t)); }).detach();
      ASSERT_EQ(result.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "t=" << t;
      EXPECT_EQ(result.get(), -1);
      EXPECT_EQ(table->quantileEntries(), 0u);
      EXPECT_EQ(table->findQuantile(40, 6, 5, t), -1);
    }
  }
  // A negative threshold does not answer for the positive one of the same packed bucket.
  OddsTable hard(OddsKeyForm::Hard);
  EXPECT_EQ(hard.quantile(40, 6, 5, -0.5f), -1);
  EXPECT_EQ(hard.quantile(40, 6, 5, 0.5f), hard.findQuantile(40, 6, 5, 0.5f));
  EXPECT_GE(hard.quantile(40, 6, 5, 0.5f), 0);
}

TEST(OddsTable, MoreWantedCardsThanCardsHaveNoOdds) {
  for (OddsKeyForm form : {OddsKeyForm::Normal, OddsKeyForm::Hard}) {
    OddsTable table(form);
    for (int k : {0, 1, 3}) {
      EXPECT_EQ(table.probability(5, 7, 3, k, true), 0.0f) << "k=" << k;
      EXPECT_EQ(table.probability(5, 7, 3, k, false), 0.0f) << "k=" << k;
    }
    EXPECT_EQ(table.quantile(5, 7, 3, 0.5f), -1);
    EXPECT_EQ(table.quantile(5, 7, 3, 1.0f), -1);
  }
}

TEST(OddsTable, PackedKeysMaskEachFieldToItsWidth) {
  struct Case {
    const char* what;
    std::uint32_t actual, expected;
  };
  const Case cases[] = {
      {"probability", OddsTable::packProbabilityKey(10, 5, 5, 3, true),
       10u | 5u << 8 | 5u << 16 | 3u << 23 | 1u << 30},
      {"probability, not cumulative", OddsTable::packProbabilityKey(10, 5, 5, 3, false),
       10u | 5u << 8 | 5u << 16 | 3u << 23},
      {"probability, wide fields", OddsTable::packProbabilityKey(300, 257, 130, 129, true),
       44u | 1u << 8 | 2u << 16 | 1u << 23 | 1u << 30},
      {"quantile", OddsTable::packQuantileKey(10, 5, 5, 0.5f),
       10u | 5u << 7 | 5u << 14 | 1u << 21 | 512u << 22},
      {"quantile, wide fields", OddsTable::packQuantileKey(130, 129, 128, 0.38f),
       2u | 1u << 7 | 0u << 14 | 1u << 21 | 389u << 22},
      {"quantile, threshold 1 wraps to bucket 0", OddsTable::packQuantileKey(1, 1, 1, 1.0f),
       1u | 1u << 7 | 1u << 14 | 1u << 21},
      {"binomial", OddsTable::binomialKey(10, 3), 3010u},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
}

TEST(OddsTable, ThresholdsOfOneBucketShareTheFirstAnswer) {
  struct Case {
    const char* what;
    OddsKeyForm form;
    float first, second;
    int bucket;
  };
  const Case cases[] = {
      {"Normal", OddsKeyForm::Normal, 0.6504f, 0.6507f, 650},
      {"Normal, P = 0.5 in the bucket", OddsKeyForm::Normal, 0.5f, 0.5009f, 500},
      {"Hard", OddsKeyForm::Hard, 0.5f, 0.5009f, 512},
  };
  for (const Case& c : cases) {
    const auto bucket =
        c.form == OddsKeyForm::Normal ? OddsTable::normalThresholdBucket : OddsTable::hardThresholdBucket;
    EXPECT_EQ(bucket(c.first), c.bucket) << c.what;
    EXPECT_EQ(bucket(c.second), c.bucket) << c.what;
    // For N = 6, K = 1, n = 3, P(X >= 1) is exactly 0.5: asked alone,
    // 0.5 gives 1 and 0.5009 gives 0, but the bucket keeps the first.
    OddsTable table(c.form);
    const int first = table.quantile(6, 1, 3, c.first);
    EXPECT_EQ(first, table.findQuantile(6, 1, 3, c.first)) << c.what;
    EXPECT_EQ(table.quantileEntries(), 1u) << c.what;
    EXPECT_EQ(table.quantile(6, 1, 3, c.second), first) << c.what;
    EXPECT_EQ(table.quantileEntries(), 1u) << c.what;
  }
  OddsTable alone(OddsKeyForm::Hard);
  EXPECT_EQ(alone.findQuantile(6, 1, 3, 0.5f), 1);
  EXPECT_EQ(alone.findQuantile(6, 1, 3, 0.5009f), 0);
}

TEST(OddsTable, TablesOnSeparateThreadsAgree) {
  // Each decision thread owns its table; they share nothing.
  auto sweep = [] {
    OddsTable table(OddsKeyForm::Hard);
    std::vector<int> answers;
    for (const Draw& d : kDraws)
      for (float t : kThresholds) answers.push_back(table.quantile(d.N, d.K, d.n, t));
    MpfrNumber::releaseThreadCache();
    return answers;
  };
  auto a = std::async(std::launch::async, sweep);
  auto b = std::async(std::launch::async, sweep);
  const std::vector<int> here = sweep();
  EXPECT_EQ(a.get(), here);
  EXPECT_EQ(b.get(), here);
}

}  // namespace
}  // namespace xq::druvan
