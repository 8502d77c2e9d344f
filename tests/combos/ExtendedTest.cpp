// The 64-bit-mantissa arithmetic that GetRCombo accumulates in: each
// product, quotient and sum against MPFR at 64 bits (round to nearest, ties
// to even) on every platform and against x86-64's own long double where that
// is the format, and the counts it gives against x86-64's.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cfloat>
#include <cstdint>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "Extended.h"
#include "vorlane/UcomboV2.h"

namespace vorlane {
namespace {

using combo_detail::AccumulateRCombo;
using combo_detail::SoftExtended;

constexpr bool kNativeIs64Bit = LDBL_MANT_DIG == 64;

#if defined(__x86_64__)
// x86-64 keeps its native type, and so its speed.
static_assert(std::is_same_v<combo_detail::Extended, long double>);
#endif

SoftExtended Make(uint64_t mant, int exp) {
  // mant x 2^exp through the type's own exact operations: an integer, then
  // halvings or doublings (exact for a normal value).
  SoftExtended x(mant);
  const SoftExtended two(2);
  for (; exp > 0; --exp) x = x * two;
  for (; exp < 0; ++exp) x = x / two;
  return x;
}

// MPFR with a 64-bit significand and a wide exponent: every operation rounds
// once, to nearest with ties to even, as the x87 unit does.
class Mpfr64 {
 public:
  Mpfr64() { mpfr_init2(v_, 64); }
  explicit Mpfr64(SoftExtended x) : Mpfr64() {
    mpfr_set_uj_2exp(v_, x.Mantissa(), x.Exponent(), MPFR_RNDN);
  }
  ~Mpfr64() { mpfr_clear(v_); }
  Mpfr64(const Mpfr64&) = delete;
  Mpfr64& operator=(const Mpfr64&) = delete;

  mpfr_ptr get() { return v_; }
  // The value as mantissa x 2^exponent with the mantissa's top bit set.
  std::pair<uint64_t, long> Parts() const {
    mpz_t z;
    mpz_init(z);
    const long e = mpfr_get_z_2exp(z, v_);
    const uint64_t m = mpz_get_ui(z);
    mpz_clear(z);
    return {m, e};
  }

 private:
  mpfr_t v_;
};

enum class Op { Mul, Div, Add };

// Compares one operation's result with MPFR's and, where long double has 64
// bits, with the native operation.
void CheckOp(Op op, SoftExtended a, SoftExtended b) {
  SoftExtended got;
  Mpfr64 ma(a), mb(b), want;
  switch (op) {
    case Op::Mul:
      got = a * b;
      mpfr_mul(want.get(), ma.get(), mb.get(), MPFR_RNDN);
      break;
    case Op::Div:
      got = a / b;
      mpfr_div(want.get(), ma.get(), mb.get(), MPFR_RNDN);
      break;
    case Op::Add:
      got = a + b;
      mpfr_add(want.get(), ma.get(), mb.get(), MPFR_RNDN);
      break;
  }
  const char* name = op == Op::Mul ? " x " : op == Op::Div ? " / " : " + ";
  const auto text = [](SoftExtended x) {
    return std::to_string(x.Mantissa()) + "p" + std::to_string(x.Exponent());
  };
  const auto [mant, exp] = want.Parts();
  ASSERT_EQ(got.Mantissa(), mant) << text(a) << name << text(b);
  ASSERT_EQ(got.Exponent(), exp) << text(a) << name << text(b);
  if constexpr (kNativeIs64Bit) {
    const auto x = static_cast<long double>(a);
    const auto y = static_cast<long double>(b);
    const long double native = op == Op::Mul ? x * y : op == Op::Div ? x / y : x + y;
    ASSERT_EQ(static_cast<long double>(got), native) << text(a) << name << text(b);
  }
}

TEST(SoftExtended, ProductsQuotientsAndSumsRoundOnceToA64BitMantissa) {
  // Operands aimed at the rounding's branches: ties to even both ways, a
  // round-up that carries out of the mantissa, sums whose smaller operand
  // lies just inside, at and past the last place kept, and the factor
  // shapes of the counts (integers, halves).
  const uint64_t top = uint64_t{1} << 63U;
  const uint64_t ones = ~uint64_t{0};
  const struct {
    uint64_t am;
    int ae;
    uint64_t bm;
    int be;
  } rows[] = {
      {top + 1, 0, 1, -1},    // odd + half: a tie, up to even
      {top + 2, 0, 1, -1},    // even + half: a tie, stays
      {ones, 0, 1, -1},       // a tie whose round-up carries to 2^64
      {ones, 0, 3, -2},       // past half: up, with the carry
      {top, 0, 1, -64},       // far below half an ulp
      {top, 0, ones, -64},    // just below one ulp
      {top, 0, top + 1, -64},  // half an ulp and a little, the little past the last place
      {top + 1, 0, 1, -200},  // only a sticky bit
      {ones, 0, ones, 0},     // the largest product
      {top + 1, 0, top - 1, 0},
      {ones, 0, 3, 0},         // 66-bit product
      {(uint64_t{1} << 33U) - 1, 0, (uint64_t{1} << 32U) + 1, 0},
      {1, 0, 3, 0},            // 1/3: never terminates, never a tie
      {ones, 0, ones - 1, 0},  // quotient just above 1
      {top, 0, ones, 0},       // quotient just above 1/2
      {3009106305270645216ULL, 0, 65, 0},
  };
  for (const auto& row : rows) {
    const SoftExtended a = Make(row.am, row.ae);
    const SoftExtended b = Make(row.bm, row.be);
    for (const Op op : {Op::Mul, Op::Div, Op::Add}) {
      CheckOp(op, a, b);
      CheckOp(op, b, a);
    }
  }
  // The sums' golden values, by hand: the tie goes to the even neighbour.
  EXPECT_EQ(Make(top + 1, 0) + Make(1, -1), SoftExtended(top + 2));
  EXPECT_EQ(Make(top + 2, 0) + Make(1, -1), SoftExtended(top + 2));
  EXPECT_EQ(Make(ones, 0) + Make(1, -1), SoftExtended(top) * SoftExtended(2));

  // Random operands from a fixed seed: whole mantissas at exponents that
  // bring every alignment of a sum, and integers of every length, whose
  // products and quotients are the counts' own.
  std::mt19937_64 gen(20240519);
  const auto operand = [&gen, top]() {
    const uint64_t kind = gen() % 3;
    if (kind == 0) {
      const int exp = static_cast<int>(gen() % 161) - 80;
      return Make(gen() | top, exp);
    }
    const unsigned bits = 1 + static_cast<unsigned>(gen() % 64);
    const uint64_t v = gen() >> (64U - bits);
    return SoftExtended(v | (uint64_t{1} << (bits - 1)));
  };
  for (int i = 0; i < 100000; ++i) {
    const SoftExtended a = operand();
    const SoftExtended b = operand();
    for (const Op op : {Op::Mul, Op::Div, Op::Add}) {
      CheckOp(op, a, b);
      if (HasFatalFailure()) return;
    }
  }
}

TEST(SoftExtended, ComparesAndTruncatesLikeTheValueItHolds) {
  const SoftExtended zero;
  const SoftExtended half = SoftExtended(1) / SoftExtended(2);
  const SoftExtended big(uint64_t{1} << 62U);
  EXPECT_TRUE(zero < half);
  EXPECT_FALSE(half < zero);
  EXPECT_TRUE(half < SoftExtended(1));
  EXPECT_TRUE(SoftExtended(3) < SoftExtended(4));  // same exponent
  EXPECT_TRUE(big >= big);
  EXPECT_TRUE(big > SoftExtended((uint64_t{1} << 62U) - 1));
  EXPECT_EQ(static_cast<int64_t>(zero), 0);
  EXPECT_EQ(static_cast<int64_t>(half), 0);
  EXPECT_EQ(static_cast<int64_t>(SoftExtended(7) / SoftExtended(2)), 3);
  EXPECT_EQ(static_cast<int64_t>(big + half), int64_t{1} << 62U);
  EXPECT_EQ(static_cast<int64_t>(SoftExtended(INT64_MAX / 3)), INT64_MAX / 3);
  EXPECT_EQ(static_cast<long double>(SoftExtended(12345) / SoftExtended(64)), 12345.0L / 64);
}

// Every coefficient below 2^63 with n up to 1400 is exact but these, where
// x86-64's extended precision leaves the count one unit off (recorded on
// x86-64 from the native long double and the exact coefficient).
struct OffCount {
  int32_t r, n;
  int64_t count;  // the exact coefficient is one more or one less
};
constexpr OffCount kOffCounts[] = {
    {30, 65, 3009106305270645215}, {31, 65, 3397378086595889759},
    {32, 65, 3609714217008132869}, {15, 122, 6156937298378625265},
    {11, 242, 3316276739861976177}, {8, 842, 6060256977976919686},
    {8, 854, 6789869257866316929}, {8, 860, 7182671140665308146},
};

TEST(SoftExtendedCounts, EveryCoefficientIsX86_64s) {
  // On x86-64 GetRCombo runs on long double itself, so the emulation is
  // compared with the native type over the unit's own computation; on every
  // platform the counts are the exact coefficients (built up in 128 bits)
  // but at the recorded places.
  __extension__ using U128 = unsigned __int128;
  size_t off = 0;
  int64_t pairs = 0;
  for (int32_t n = 2; n <= 1400; ++n) {
    U128 exact = 1;
    for (int32_t r = 1; 2 * r <= n; ++r) {
      exact = exact * static_cast<U128>(n - r + 1) / static_cast<U128>(r);
      const int64_t soft = AccumulateRCombo<SoftExtended>(r, n);
      if constexpr (kNativeIs64Bit) {
        ASSERT_EQ(AccumulateRCombo<long double>(r, n), soft) << r << " of " << n;
      }
      if (exact >> 63U != 0) {
        ASSERT_EQ(soft, -1) << r << " of " << n;
        ASSERT_THROW(TComboSet::GetRCombo(r, n), std::overflow_error) << r << " of " << n;
        break;  // the rest of the row is larger still
      }
      const bool recorded =
          off < std::size(kOffCounts) && kOffCounts[off].r == r && kOffCounts[off].n == n;
      const int64_t want = recorded ? kOffCounts[off++].count : static_cast<int64_t>(exact);
      ASSERT_EQ(soft, want) << r << " of " << n;
      ASSERT_EQ(TComboSet::GetRCombo(r, n), want) << r << " of " << n;
      ++pairs;
    }
  }
  EXPECT_EQ(off, std::size(kOffCounts));
  EXPECT_GT(pairs, 10000);
  // Long rows with few factors.
  for (const int32_t n : {1 << 20, (1 << 30) + 7, 2147483647}) {
    for (int32_t r = 1; r <= 3; ++r) {
      const int64_t soft = AccumulateRCombo<SoftExtended>(r, n);
      if (soft < 0) {
        EXPECT_THROW(TComboSet::GetRCombo(r, n), std::overflow_error);
      } else {
        EXPECT_EQ(TComboSet::GetRCombo(r, n), soft) << r << " of " << n;
      }
      if constexpr (kNativeIs64Bit) {
        EXPECT_EQ(AccumulateRCombo<long double>(r, n), soft) << r << " of " << n;
      }
    }
  }
}

}  // namespace
}  // namespace vorlane
