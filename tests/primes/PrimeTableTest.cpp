#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "Oracles.h"
#include "vorlane/MathsLib.h"

namespace vorlane {
namespace {

using test::FlintIsPrime;
using test::kSweepDivisor;

constexpr int64_t kLargestPrime63 = 9223372036854775783;
constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();

// One table for the whole suite: building it is what the constructor test
// checks, the other tests only query it.
const TPrimes& Table() {
  static const TPrimes table;
  return table;
}

// Primes up to a little past the table, enough to sieve windows up to 10^12
// + 2 * 10^5 and to decide every number inside the table.
const std::vector<int64_t>& OraclePrimes() {
  static const std::vector<int64_t> primes = test::PrimesUpTo(1100000);
  return primes;
}

TEST(PrimeTable, ConstructionLeavesExactlyTheDocumentedState) {
  const TPrimes t;
  std::vector<int64_t> expected{-1};
  for (const int64_t p : OraclePrimes()) {
    if (p > 1000003) break;
    expected.push_back(p);
  }
  EXPECT_EQ(t.Prime, expected);
  EXPECT_EQ(t.Prime.size(), 78500U);
  EXPECT_EQ(t.nbrprimes, 78499);
  EXPECT_EQ(t.MaxPrimeInTable(), 1000003);
  EXPECT_EQ(t.Factors, std::vector<int64_t>(201, 0));
  EXPECT_TRUE(t.CanonicalFactors.empty());
  EXPECT_TRUE(t.Divisors.empty());
  EXPECT_EQ(t.nbrfactors, 0);
  EXPECT_EQ(t.nbrcanonicalfactors, 0);
  EXPECT_EQ(t.nbrdivisors, 0);
}

TEST(PrimeTable, NamedCases) {
  const TPrimes& t = Table();
  EXPECT_EQ(t.GetNthPrime(1), 2);
  EXPECT_EQ(t.GetNthPrime(78499), 1000003);
  for (const int32_t k : {0, -1, 78500, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}) {
    EXPECT_EQ(t.GetNthPrime(k), -1) << k;
  }

  struct Step {
    int64_t n, next, prev;
  };
  const Step steps[] = {
      {kInt64Min, 2, -1},  {-7, 2, -1},           {0, 2, -1},           {1, 2, -1},
      {2, 3, -1},          {3, 5, 2},             {4, 5, 3},            {999999, 1000003, 999983},
      {1000003, 1000033, 999983},                 {1000004, 1000033, 1000003},
      {1000033, 1000037, 1000003},                {1000000000000, 1000000000039, 999999999989},
      {kLargestPrime63 - 1, kLargestPrime63, 9223372036854775643},
      // No prime above the largest one below 2^63 fits in an int64_t.
      {kLargestPrime63, -1, 9223372036854775643}, {kInt64Max, -1, kLargestPrime63},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(t.GetNextPrime(s.n), s.next) << s.n;
    EXPECT_EQ(t.GetPrevPrime(s.n), s.prev) << s.n;
  }

  struct Primality {
    int64_t n;
    bool prime;
  };
  const Primality cases[] = {
      {kInt64Min, false},
      {-2, false},
      {0, false},
      {1, false},
      {2, true},
      {1000003, true},
      {1000006000009, false},  // 1000003^2: the last table prime divides it
      {1000006000093, true},   // a prime whose root has 1000003 as whole part
      {1000070001221, false},  // 1000033 x 1000037, both beyond the table
      {kLargestPrime63, true},
      {kInt64Max, false},
      // Strong pseudoprimes to the first 4, 5, 6, 7 (and 8) and 9 (to 11)
      // prime bases: each is the first number a smaller base set would call
      // prime.
      {3215031751, false},
      {2152302898747, false},
      {3474749660383, false},
      {341550071728321, false},
      {3825123056546413051, false},
      // Carmichael numbers beyond the table.
      {1024651, false},
      {8830801, false},
      {1050535501, false},
  };
  for (const Primality& c : cases) {
    EXPECT_EQ(t.IsPrime(c.n), c.prime) << c.n;
    if (c.n >= 0) {
      EXPECT_EQ(FlintIsPrime(static_cast<uint64_t>(c.n)), c.prime) << c.n;
    }
  }
}

// Every answer from -50 to a little past the table's top against a plain
// sieve: inside the table by binary search, just above it by the test for
// larger numbers.
TEST(PrimeTable, QueriesMatchASieveInsideAndJustAboveTheTable) {
  const TPrimes& t = Table();
  constexpr int64_t kTop = 1100000;
  const std::vector<bool> isPrime = test::PlainSieve(kTop + 200);
  auto prime = [&](int64_t n) { return n >= 0 && isPrime[static_cast<std::size_t>(n)]; };

  int64_t prev = -1;  // largest prime below n
  int64_t next = 2;   // smallest prime above n
  for (int64_t n = -50; n <= kTop; ++n) {
    if (n >= next) {
      next = n + 1;
      while (!prime(next)) ++next;
    }
    ASSERT_EQ(t.IsPrime(n), prime(n)) << n;
    ASSERT_EQ(t.GetNextPrime(n), next) << n;
    ASSERT_EQ(t.GetPrevPrime(n), prev) << n;
    if (prime(n)) prev = n;
  }
}

// Windows around 10^12, where the table reaches the square root, and 10^5
// above it, checked against a segmented sieve.
class PrimeWindow : public testing::TestWithParam<int64_t> {};

TEST_P(PrimeWindow, QueriesMatchASegmentedSieve) {
  const TPrimes& t = Table();
  const int64_t halfWidth = 30000 / kSweepDivisor;
  const int64_t lo = GetParam() - halfWidth;
  const int64_t hi = GetParam() + halfWidth;
  const std::vector<bool> isPrime = test::SegmentSieve(lo, hi, OraclePrimes());
  std::vector<int64_t> primes;
  for (int64_t n = lo; n < hi; ++n) {
    ASSERT_EQ(t.IsPrime(n), isPrime[static_cast<std::size_t>(n - lo)]) << n;
    if (isPrime[static_cast<std::size_t>(n - lo)]) primes.push_back(n);
  }
  ASSERT_GE(primes.size(), 2U);
  // Between two consecutive primes p < q of the window, every n in [p, q) has
  // q as next prime and every n in (p, q] has p as previous one.
  for (std::size_t i = 0; i + 1 < primes.size(); ++i) {
    const int64_t p = primes[i];
    const int64_t q = primes[i + 1];
    for (int64_t n = p; n < q; ++n) ASSERT_EQ(t.GetNextPrime(n), q) << n;
    for (int64_t n = p + 1; n <= q; ++n) ASSERT_EQ(t.GetPrevPrime(n), p) << n;
  }
}

INSTANTIATE_TEST_SUITE_P(AroundTheTablesReach, PrimeWindow,
                         testing::Values(int64_t{1000000000000}, int64_t{1000000100000}));

TEST(PrimeTable, IsPrimeMatchesFlintAtTheTopOfTheRange) {
  const TPrimes& t = Table();
  int64_t last = -1;
  for (int64_t n = kInt64Max - 20000 / kSweepDivisor; n < kInt64Max; ++n) {
    const bool prime = FlintIsPrime(static_cast<uint64_t>(n));
    ASSERT_EQ(t.IsPrime(n), prime) << n;
    if (prime) {
      if (last > 0) {
        ASSERT_EQ(t.GetNextPrime(last), n) << last;
      }
      last = n;
    }
  }
  EXPECT_EQ(last, kLargestPrime63);
}

TEST(PrimeTable, IsPrimeMatchesFlintOnRandomNumbersOfEverySize) {
  const TPrimes& t = Table();
  std::mt19937_64 rng(20261222);
  const int64_t count = 200000 / kSweepDivisor;
  for (int64_t i = 0; i < count; ++i) {
    // Spread the sizes evenly over 1 to 63 bits, and make half of the
    // numbers products of two primes, the hardest composites to reject.
    const int bits = 1 + static_cast<int>(rng() % 63);
    auto n = static_cast<int64_t>(rng() >> (64 - bits));
    if (i % 2 == 1 && bits >= 4) {
      const int64_t p = t.GetNextPrime(static_cast<int64_t>(rng() >> (64 - bits / 2)));
      const int64_t q = t.GetNextPrime(static_cast<int64_t>(rng() >> (64 - (bits - bits / 2 - 1))));
      n = p * q;
    }
    ASSERT_EQ(t.IsPrime(n), FlintIsPrime(static_cast<uint64_t>(n))) << n;
  }
}

TEST(SharedPrimes, StartupBuildsShutdownDestroysAndFirstUseRebuilds) {
  MathsLibShutdown();
  TPrimes& first = SharedPrimes();  // built on first use, no hook called
  EXPECT_EQ(first.nbrprimes, 78499);
  MathsLibStartup();
  EXPECT_EQ(&SharedPrimes(), &first);  // start-up keeps the existing object
  MathsLibShutdown();
  MathsLibStartup();
  EXPECT_EQ(SharedPrimes().MaxPrimeInTable(), 1000003);
  MathsLibShutdown();
}

}  // namespace
}  // namespace vorlane
