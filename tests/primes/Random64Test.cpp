#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "Arith64.h"
#include "vorlane/MathsLib.h"

namespace vorlane {
namespace {

constexpr uint64_t kMultiplier = 6364136223846793005ULL;
constexpr long double kTwoTo64 = 18446744073709551616.0L;

// The seed whose successor is 2^64 - 1, which gives the largest real, 1 -
// 2^-64. Found by inverting the step: seed = (2^64 - 2) / multiplier mod 2^64.
uint64_t SeedBefore(uint64_t state) {
  uint64_t inverse = kMultiplier;
  for (int i = 0; i < 5; ++i) inverse *= 2 - kMultiplier * inverse;
  return (state - 1) * inverse;
}
uint64_t SeedBeforeLargestState() { return SeedBefore(UINT64_MAX); }

TEST(Random64, FirstValuesFromTheExtremeSeeds) {
  RandSeed64 = 0;
  EXPECT_EQ(Random64(), 1.0L / kTwoTo64);
  EXPECT_EQ(RandSeed64, 1U);
  EXPECT_EQ(Random64(), 6364136223846793006.0L / kTwoTo64);
  EXPECT_EQ(RandSeed64, 6364136223846793006U);

  RandSeed64 = UINT64_MAX;
  const long double r = Random64();
  EXPECT_EQ(RandSeed64, 12082607849862758612U);
  EXPECT_EQ(r, 12082607849862758612.0L / kTwoTo64);

  RandSeed64 = SeedBeforeLargestState();
  EXPECT_EQ(Random64(), 1.0L - 1.0L / kTwoTo64);
  EXPECT_EQ(RandSeed64, UINT64_MAX);
}

TEST(Random64, EveryCallAdvancesTheStateByOneStepAndReturnsItExactly) {
  RandSeed64 = 0x0123456789ABCDEFULL;
  uint64_t state = RandSeed64;
  for (int i = 0; i < 1000; ++i) {
    state = state * kMultiplier + 1;
    const long double r = Random64();
    ASSERT_EQ(RandSeed64, state);
    ASSERT_EQ(std::ldexp(r, 64), static_cast<long double>(state));
    ASSERT_LT(r, 1.0L);
  }
}

TEST(RandomInt64, BoundsAtTheEdges) {
  RandSeed64 = 0;
  for (int i = 0; i < 100; ++i) ASSERT_EQ(RandomInt64(1), 0);

  RandSeed64 = 42;
  EXPECT_EQ(RandomInt64(0), 0);
  EXPECT_EQ(RandSeed64, 42 * kMultiplier + 1);  // n = 0 still advances

  // The largest real times the largest bound must still truncate below it.
  constexpr uint64_t kLargestBound = (uint64_t{1} << 63U) - 1;
  RandSeed64 = SeedBeforeLargestState();
  EXPECT_EQ(RandomInt64(kLargestBound), static_cast<int64_t>(kLargestBound - 1));

  // A large bound keeps every bit of the real: the result is the whole part
  // of 9 x 10^18 x 6364136223846793006 / 2^64 (worked out exactly with big
  // integers; its fraction, 0.44, is far from a rounding boundary), which a
  // double-precision product would miss in the low digits.
  RandSeed64 = 1;
  EXPECT_EQ(RandomInt64(9000000000000000000ULL), 3105004643949774387);
}

// States just below a multiple of 2^64 / n: the exact product's fraction
// lies within half a unit of the 64-bit mantissa's last place below the
// next whole number, so the rounded product reaches it and the draw is one
// above the exact whole part (found by a search on x86-64's long double).
// Every platform gives these draws, whatever its long double.
TEST(RandomInt64, DrawsRoundTheProductToA64BitMantissaOnEveryPlatform) {
  struct Case {
    uint64_t n, state;
    int64_t draw;
  };
  constexpr std::array<Case, 4> kCases{{
      {6207928014278414171U, 9933472270641085537U, 3342935779970942659},
      {6689606194803646004U, 12468748035862044899U, 4521720134938424122},
      {5445173461163944826U, 11000576167617299667U, 3247187968026960539},
      {7221323627038968900U, 14757825314862737961U, 5777227255069798202},
  }};
  for (const Case& c : kCases) {
    RandSeed64 = SeedBefore(c.state);
    EXPECT_EQ(RandomInt64(c.n), c.draw) << c.n << " " << c.state;
    EXPECT_EQ(arith64::TruncatedDraw(c.n, c.state), static_cast<uint64_t>(c.draw));
  }
}

#if LDBL_MANT_DIG == 64
// Where long double has the 64-bit mantissa, the integer form of the draw
// (which wider long doubles use) must agree with it everywhere: on random
// bounds and states, and on states just below a whole-number boundary,
// where the rounding decides.
TEST(RandomInt64, IntegerDrawMatchesTheNativeProduct) {
  uint64_t x = 0x9E3779B97F4A7C15U;
  auto next = [&x] {
    x ^= x << 13U;
    x ^= x >> 7U;
    x ^= x << 17U;
    return x;
  };
  for (int i = 0; i < 200000; ++i) {
    const uint64_t n = next() >> (1U + static_cast<unsigned>(i % 40));
    uint64_t state = next();
    if (i % 2 == 1 && n != 0) {
      // The largest state whose product stays below the next multiple of 2^64.
      __extension__ using u128 = unsigned __int128;
      const u128 whole = ((static_cast<u128>(n) * state) >> 64U) + 1;
      const u128 s = (whole << 64U) / n;
      if (s <= UINT64_MAX) state = static_cast<uint64_t>(s);
    }
    const long double product =
        static_cast<long double>(static_cast<int64_t>(n)) * (static_cast<long double>(state) / kTwoTo64);
    const auto native = static_cast<uint64_t>(std::floor(product));
    ASSERT_EQ(arith64::TruncatedDraw(n, state), native) << n << " " << state;
  }
}
#endif

TEST(RandomInt64, BoundsOf2To63AndAboveThrowAfterTheStep) {
  for (const uint64_t n : {uint64_t{1} << 63U, UINT64_MAX}) {
    RandSeed64 = 7;
    EXPECT_THROW((void)RandomInt64(n), std::domain_error) << n;
    EXPECT_EQ(RandSeed64, 7 * kMultiplier + 1) << n;
  }
}

TEST(RandomInt64, SixFacesComeUpEvenly) {
  RandSeed64 = 20261222;
  constexpr int kDraws = 60000;
  std::array<int, 6> counts{};
  for (int i = 0; i < kDraws; ++i) {
    const int64_t face = RandomInt64(6);
    ASSERT_GE(face, 0);
    ASSERT_LT(face, 6);
    ++counts[static_cast<std::size_t>(face)];
  }
  double chiSquare = 0;
  for (const int c : counts) {
    const double expected = kDraws / 6.0;
    chiSquare += (c - expected) * (c - expected) / expected;
  }
  // 20.5 is the 0.1% critical value for 5 degrees of freedom; the seed is
  // fixed, so this either always passes or always fails.
  EXPECT_LT(chiSquare, 20.5);
}

TEST(Randomize64, SeedsFromAClockThatMoves) {
  Randomize64();
  const uint64_t first = RandSeed64;
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() == start) {
  }
  Randomize64();
  EXPECT_NE(RandSeed64, first);
}

}  // namespace
}  // namespace vorlane
