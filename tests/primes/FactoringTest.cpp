#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "Oracles.h"
#include "vorlane/MathsLib.h"
#include "vorlane/Platform.h"

namespace vorlane {
namespace {

using test::kSweepDivisor;

std::vector<int64_t> FactorsOf(TPrimes& t, int64_t n) {
  t.GetFactors(n);
  return {t.Factors.begin() + 1, t.Factors.begin() + 1 + t.nbrfactors};
}

std::vector<TPoint64> CanonicalOf(TPrimes& t, int64_t n) {
  t.GetCanonicalFactors(n);
  return {t.CanonicalFactors.begin() + 1, t.CanonicalFactors.begin() + 1 + t.nbrcanonicalfactors};
}

std::vector<int64_t> DivisorsOf(TPrimes& t, int64_t n) {
  t.GetDivisors(n);
  return {t.Divisors.begin() + 1, t.Divisors.begin() + 1 + t.nbrdivisors};
}

// Groups an ascending list of primes into (prime, exponent) pairs.
std::vector<TPoint64> Group(const std::vector<int64_t>& primes) {
  std::vector<TPoint64> pairs;
  for (const int64_t p : primes) {
    if (!pairs.empty() && pairs.back().x == p) {
      ++pairs.back().y;
    } else {
      pairs.push_back({p, 1});
    }
  }
  return pairs;
}

// Checks every factoring query on n >= 2 against its ascending prime
// factors, found independently. The divisor list is right when it is
// strictly ascending, every entry divides n and it has as many entries as n
// has divisors.
void ExpectAllQueriesAgree(TPrimes& t, int64_t n, const std::vector<int64_t>& primes) {
  ASSERT_EQ(FactorsOf(t, n), primes) << n;
  const std::vector<TPoint64> pairs = Group(primes);
  ASSERT_EQ(CanonicalOf(t, n), pairs) << n;
  int64_t radical = 1;
  int32_t count = 1;
  for (const TPoint64& pair : pairs) {
    radical *= pair.x;
    count *= static_cast<int32_t>(pair.y + 1);
  }
  ASSERT_EQ(t.radical(n), radical) << n;
  ASSERT_EQ(t.Getnbrdivisors(n), count) << n;
  const std::vector<int64_t> divisors = DivisorsOf(t, n);
  ASSERT_EQ(divisors.size(), static_cast<std::size_t>(count)) << n;
  for (std::size_t i = 0; i < divisors.size(); ++i) {
    ASSERT_EQ(n % divisors[i], 0) << n << " / " << divisors[i];
    if (i > 0) {
      ASSERT_LT(divisors[i - 1], divisors[i]) << n;
    }
  }
}

// Runs body with a notice hook that counts, and gives the count.
template <typename Body>
int NoticesDuring(Body&& body) {
  int count = 0;
  const NoticeHook previous = SetNoticeHook([&count](std::string_view) { ++count; });
  body();
  SetNoticeHook(previous);
  return count;
}

TEST(Factoring, NamedCases) {
  TPrimes t;
  struct Case {
    int64_t n;
    std::vector<int64_t> factors;
  };
  const Case cases[] = {
      {0, {0}},
      {1, {1}},
      {2, {2, 1}},  // 2 divides itself under the first limit, leaving 1
      {3, {3}},
      {4, {2, 2}},
      {12, {2, 2, 3}},
      {1000006000009, {1000003, 1000003}},  // the last table prime, twice
      {999985999949, {999983, 1000003}},
      {1000070001221, {1000033, 1000037}},  // both beyond the table
      {int64_t{1} << 62, std::vector<int64_t>(62, 2)},
      {std::numeric_limits<int64_t>::max(), {7, 7, 73, 127, 337, 92737, 649657}},
  };
  for (const Case& c : cases) EXPECT_EQ(FactorsOf(t, c.n), c.factors) << c.n;

  struct Canonical {
    int64_t n;
    std::vector<TPoint64> pairs;
  };
  const Canonical canonical[] = {
      {0, {{0, 1}}}, {1, {{1, 1}}}, {2, {{2, 1}}}, {8, {{2, 3}}}, {12, {{2, 2}, {3, 1}}},
  };
  for (const Canonical& c : canonical) EXPECT_EQ(CanonicalOf(t, c.n), c.pairs) << c.n;

  struct Counts {
    int64_t n, radical;
    int32_t divisors;
  };
  const Counts counts[] = {{0, 0, 2}, {1, 1, 2}, {12, 6, 6}, {72, 6, 12}, {963761198400, 2 * 3 * 5 * 7 * 11 * 13 * 17 * 19 * 23, 6720}};
  for (const Counts& c : counts) {
    EXPECT_EQ(t.radical(c.n), c.radical) << c.n;
    EXPECT_EQ(t.Getnbrdivisors(c.n), c.divisors) << c.n;
    EXPECT_EQ(t.nbrdivisors, c.divisors) << c.n;
  }

  EXPECT_EQ(DivisorsOf(t, 12), (std::vector<int64_t>{1, 2, 3, 4, 6, 12}));
  // The cofactor forms a pair of its own: (1, 1) gives 1^0 and 1^1, (0, 1)
  // gives 0^0 and 0^1.
  EXPECT_EQ(DivisorsOf(t, 1), (std::vector<int64_t>{1, 1}));
  EXPECT_EQ(DivisorsOf(t, 0), (std::vector<int64_t>{0, 1}));
}

TEST(Factoring, ResultFieldsKeepTheirShapeAndOnlyTheirOwnQueryWritesThem) {
  TPrimes t;
  t.GetFactors(12);
  t.GetFactors(7);
  EXPECT_EQ(t.nbrfactors, 1);
  EXPECT_EQ(t.Factors.size(), 201U);  // never grows: 63 factors at most
  // Entries past the count keep what the earlier query left.
  EXPECT_EQ((std::vector<int64_t>(t.Factors.begin(), t.Factors.begin() + 4)), (std::vector<int64_t>{0, 7, 2, 3}));
  EXPECT_TRUE(t.CanonicalFactors.empty());

  t.GetCanonicalFactors(12);
  EXPECT_EQ(t.CanonicalFactors.size(), 200U);  // grown by one step on first use
  EXPECT_EQ(t.CanonicalFactors[0], (TPoint64{0, 0}));
  EXPECT_EQ(t.nbrfactors, 1);  // GetFactors' result untouched

  // The queries built on the canonical form refresh it.
  t.radical(45);
  EXPECT_EQ(CanonicalOf(t, 45), (std::vector<TPoint64>{{3, 2}, {5, 1}}));
  t.Getnbrdivisors(49);
  EXPECT_EQ(t.nbrcanonicalfactors, 1);
  EXPECT_EQ(t.CanonicalFactors[1], (TPoint64{7, 2}));
  t.GetDivisors(30);
  EXPECT_EQ(t.nbrcanonicalfactors, 3);
  EXPECT_EQ(t.Divisors.size(), 9U);  // nbrdivisors + 1
  EXPECT_EQ(t.Divisors[0], 0);
  EXPECT_EQ(t.Factors[1], 7);
}

TEST(Factoring, NegativeArgumentsThrowBeforeAnyResultIsWritten) {
  TPrimes t;
  t.GetDivisors(12);
  t.GetFactors(12);
  const TPrimes before = t;

  EXPECT_THROW(t.GetFactors(-12), std::domain_error);
  EXPECT_EQ(t.nbrfactors, 0);  // reset before the argument is looked at
  EXPECT_EQ(t.Factors, before.Factors);
  t.nbrfactors = before.nbrfactors;

  for (const int64_t n : {int64_t{-1}, std::numeric_limits<int64_t>::min()}) {
    EXPECT_THROW(t.GetCanonicalFactors(n), std::domain_error) << n;
    EXPECT_THROW(t.radical(n), std::domain_error) << n;
    EXPECT_THROW(t.Getnbrdivisors(n), std::domain_error) << n;
    EXPECT_THROW(t.GetDivisors(n), std::domain_error) << n;
  }
  EXPECT_EQ(t.nbrcanonicalfactors, before.nbrcanonicalfactors);
  EXPECT_EQ(t.CanonicalFactors, before.CanonicalFactors);
  EXPECT_EQ(t.nbrdivisors, before.nbrdivisors);
  EXPECT_EQ(t.Divisors, before.Divisors);
  try {
    t.GetFactors(-5);
  } catch (const std::domain_error& e) {
    EXPECT_NE(std::string(e.what()).find("-5"), std::string::npos) << e.what();
  }
}

TEST(Factoring, EveryNumberUpTo100000MatchesTrialDivision) {
  TPrimes t;
  const std::vector<int64_t> primes = test::PrimesUpTo(400);
  EXPECT_EQ(NoticesDuring([&] {
              for (int64_t n = 3; n <= 100000; ++n) ExpectAllQueriesAgree(t, n, test::TrialFactors(n, primes));
            }),
            0);
}

TEST(Factoring, RandomNumbersUpTo10To13MatchTrialDivision) {
  TPrimes t;
  const std::vector<int64_t> primes = test::PrimesUpTo(3200000);
  std::mt19937_64 rng(5);
  std::uniform_int_distribution<int64_t> below(2, 10000000000000);
  const int64_t count = 2000 / kSweepDivisor;
  for (int64_t i = 0; i < count; ++i) {
    const int64_t n = below(rng);
    ExpectAllQueriesAgree(t, n, test::TrialFactors(n, primes));
  }
}

// Products of primes just above the table's top, where the factors lie
// beyond the table, and of primes near 1.5 x 2^30, whose products come close to 2^63.
TEST(Factoring, ProductsOfLargePrimesMatchFlint) {
  TPrimes t;
  std::vector<int64_t> near10to6;
  for (int64_t p = t.GetNextPrime(1000000); near10to6.size() < 12; p = t.GetNextPrime(p)) near10to6.push_back(p);
  std::vector<int64_t> near2to31;
  for (int64_t p = t.GetNextPrime(int64_t{3} << 29); near2to31.size() < 6; p = t.GetNextPrime(p)) near2to31.push_back(p);

  std::vector<int64_t> numbers;
  for (const int64_t p : near10to6) {
    numbers.push_back(p * p);
    numbers.push_back(p * p * p);
    for (const int64_t q : near10to6) {
      if (q > p) numbers.push_back(p * q);
      if (q > p) numbers.push_back(p * q * 4099);
      if (q > p) numbers.push_back(p * p * q);
    }
  }
  for (const int64_t p : near2to31) {
    numbers.push_back(p * p);
    for (const int64_t q : near2to31) numbers.push_back(p * q);
  }
  // Around 4096, where trial division hands over to the rho method: 4091
  // and 4093 are the last primes it divides by, 4099 and 4111 the first it
  // leaves to rho, alone, squared and in powers.
  for (const int64_t n : {int64_t{4093} * 4093, int64_t{4093} * 4099, int64_t{4099} * 4099, int64_t{4099} * 4111,
                          int64_t{4091} * 4093 * 4099 * 4111, int64_t{4099} * 4099 * 4099 * 4099 * 4099,
                          int64_t{4093} * 4099 * 4099 * 4099 * 4099, int64_t{4099} * 4111 * 1000003 * 100003}) {
    numbers.push_back(n);
  }
  numbers.push_back(963761198400);
  numbers.push_back(897612484786617600);  // about 10^5 divisors
  EXPECT_EQ(NoticesDuring([&] {
              for (const int64_t n : numbers) ExpectAllQueriesAgree(t, n, test::FlintFactors(static_cast<uint64_t>(n)));
            }),
            0);
}

// Numbers left to the rho method whose first walk (c = 1) meets its cycle
// modulo both factors at once, so that the gcd is the number itself even
// step by step: the walk is dropped and the next one, c = 2, splits it
// (5449^2 needs c = 3). Alone, squared, and behind small factors that trial
// division takes first.
TEST(Factoring, NumbersWhoseFirstRhoWalksFindOnlyTheNumberItself) {
  TPrimes t;
  const std::vector<int64_t> primes = test::PrimesUpTo(200000);
  const int64_t cases[] = {
      17515027,               // 4099 x 4273
      18638153,               // 4099 x 4547
      21425473,               // 4099 x 5227
      28926643,               // 4099 x 7057
      20079361,               // 4481^2
      29691601,               // 5449^2: two walks dropped
      int64_t{3} * 17515027,  // 3 x 4099 x 4273
      int64_t{4096} * 4093 * 29691601,
  };
  for (const int64_t n : cases) ExpectAllQueriesAgree(t, n, test::TrialFactors(n, primes));
}

TEST(Factoring, RandomNumbersOfEverySizeMatchFlint) {
  TPrimes t;
  std::mt19937_64 rng(63);
  const int64_t count = 20000 / kSweepDivisor;
  for (int64_t i = 0; i < count; ++i) {
    const int bits = 2 + static_cast<int>(rng() % 62);
    const auto n = static_cast<int64_t>(rng() >> (64 - bits));
    if (n < 3) continue;
    ASSERT_EQ(FactorsOf(t, n), test::FlintFactors(static_cast<uint64_t>(n))) << n;
  }
}

}  // namespace
}  // namespace vorlane
