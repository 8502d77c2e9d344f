// The transform product: the limb-array engine on its own (both of its
// kernels, every limb base, every transform length class, carry-heavy
// operands, the cut into pieces for unbalanced operands) and through the
// public products at the threshold where MulLimbs hands over to it. GMP is
// the oracle throughout.
#include "BigIntTestSupport.h"
#include "LimbArrays.h"
#include "limbs/Coefficients.h"
#include "mul/LimbProducts.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace vorlane::testing {
namespace {

using namespace bigint_detail;

class BigIntProductEngine : public BigIntTest {
 protected:
  TTuningOverride tuning_;  // puts the table back after the test
};

// MulLimbs and SquareLimbs below the transform, on the wide schoolbook
// (where the processor has it) and on the limb kernels, in every base; the
// shapes after {3, 900} straddle the earlier hand-over of unbalanced
// operands and reach the longest wide columns below the transform.
TEST_F(BigIntProductEngine, KernelsBelowTheTransformInEveryBase) {
  std::mt19937_64 rng(23);
  const int64_t bases[] = {10, 100, 1000, 10000, 100000, 1000000};
  const std::pair<size_t, size_t> lengths[] = {{1, 1},   {1, 7},   {2, 3},    {5, 5},    {16, 17},
                                               {31, 64}, {63, 65}, {100, 3}, {200, 210}, {3, 900},
                                               {199, 1600}, {201, 1700}, {1150, 1150}, {1999, 1999}};
  for (bool wide : {true, false}) {
    tuning_->wideSchool = wide;
    for (int64_t base : bases) {
      for (const auto& [na, nb] : lengths) {
        for (Fill fill : {Fill::kRandom, Fill::kAllTop, Fill::kZeroRun}) {
          const auto a = MakeLimbs(na, base, fill, rng);
          const auto b = MakeLimbs(nb, base, fill, rng);
          std::vector<int64_t> r(na + nb), sq(2 * na);
          MulLimbs(a.data(), na, b.data(), nb, r.data(), base);
          SquareLimbs(a.data(), na, sq.data(), base);
          const mpz_class x = FromLimbs(a, base), y = FromLimbs(b, base);
          EXPECT_EQ(FromLimbs(r, base), x * y) << base << " " << na << "x" << nb << (wide ? " wide" : "");
          EXPECT_EQ(FromLimbs(sq, base), x * x) << base << " " << na << (wide ? " wide" : "");
          EXPECT_TRUE(std::all_of(r.begin(), r.end(), [&](int64_t l) { return l >= 0 && l < base; }));
        }
      }
    }
  }
}

// The limb Karatsuba's normalised levels, which join its carry-free blocks
// of up to 64 << levels limbs (1024 in base 10^6, 8192 in 10^5): below the
// transform no product reaches them, so the transform and the wide
// schoolbook are switched off here. Squares and products, balanced and in
// pieces, odd halves, limbs all at B - 1.
TEST_F(BigIntProductEngine, KaratsubaLevelsAboveItsBlocks) {
  tuning_->transformFromDigits = ~size_t{0};
  tuning_->transformUnbalancedFromDigits = ~size_t{0};
  tuning_->wideSchool = false;
  std::mt19937_64 rng(31);
  for (const auto& [base, na, nb] : {std::tuple<int64_t, size_t, size_t>{1000000, 1025, 1025},
                                     {1000000, 2049, 1100},
                                     {1000000, 1500, 1500},
                                     {100000, 8193, 8193}}) {
    for (Fill fill : {Fill::kRandom, Fill::kAllTop}) {
      const auto a = MakeLimbs(na, base, fill, rng);
      const auto b = MakeLimbs(nb, base, fill, rng);
      std::vector<int64_t> r(na + nb), sq(2 * na);
      MulLimbs(a.data(), na, b.data(), nb, r.data(), base);
      SquareLimbs(a.data(), na, sq.data(), base);
      const mpz_class x = FromLimbs(a, base), y = FromLimbs(b, base);
      EXPECT_EQ(FromLimbs(r, base), x * y) << base << " " << na << "x" << nb;
      EXPECT_EQ(FromLimbs(sq, base), x * x) << base << " " << na;
    }
  }
}

// The schoolbook on coefficients without the 52-bit multiply-adds, each
// kind of column sums this processor runs called directly, in every base:
// row counts on both sides of the vector kernel's blocks of four, up to the
// columns' limit of 2^11 rows (which the kernel declines one row beyond),
// with every limb at the base minus one (the largest column sums).
TEST_F(BigIntProductEngine, WideSchoolbookWithoutMultiplyAddsAtItsRowLimit) {
  std::vector<TWideColumns> kinds = {TWideColumns::kPortable};
  if (NativeFeatures().avx2 && NativeFeatures().fma) kinds.push_back(TWideColumns::kAvx2);
  struct Shape {
    size_t rows, cols;  // coefficients of the shorter and the longer operand
  };
  const Shape shapes[] = {{1, 1}, {1, 9},   {3, 4},    {4, 4},      {5, 13},
                          {8, 8}, {9, 100}, {63, 64},  {2048, 2048}, {2048, 2500}};
  std::mt19937_64 rng(77);
  for (TWideColumns kind : kinds) {
    for (int64_t base : {10, 100, 1000, 10000, 100000, 1000000}) {
      size_t g = 0;
      CoefficientBase(static_cast<uint64_t>(base), kWideSchoolCoefficientLimit, g);
      for (const Shape& s : shapes) {
        // A partly filled top coefficient where there is more than one.
        const size_t na = s.rows * g - (s.rows > 1 ? g / 2 : 0), nb = s.cols * g;
        for (Fill fill : {Fill::kAllTop, Fill::kRandom}) {
          if (fill == Fill::kRandom && s.rows == 2048) continue;
          const auto a = MakeLimbs(na, base, fill, rng);
          const auto b = MakeLimbs(nb, base, fill, rng);
          for (bool swapped : {false, true}) {
            const auto& x = swapped ? b : a;
            const auto& y = swapped ? a : b;
            std::vector<int64_t> r(na + nb, -1);
            ASSERT_TRUE(WideSchoolMulNoIfma(x.data(), x.size(), y.data(), y.size(), r.data(), base, kind));
            EXPECT_EQ(FromLimbs(r, base), FromLimbs(a, base) * FromLimbs(b, base))
                << "kind " << static_cast<int>(kind) << " base " << base << " " << na << "x" << nb;
            EXPECT_TRUE(std::all_of(r.begin(), r.end(), [&](int64_t l) { return l >= 0 && l < base; }));
          }
        }
      }
      // a = 0.6 C + (C - 1) C times 1: rounded to nearest, the low column's
      // part is -0.4 C and the next one's -1 + 1 = 0, so the digit there
      // borrows from the one above.
      mpz_class C;
      mpz_ui_pow_ui(C.get_mpz_t(), static_cast<unsigned long>(base), g);
      const mpz_class value = C * 6 / 10 + (C - 1) * C;
      std::vector<int64_t> limbs;
      for (mpz_class v = value; v > 0; v /= static_cast<unsigned long>(base))
        limbs.push_back(static_cast<int64_t>(mpz_class(v % static_cast<unsigned long>(base)).get_ui()));
      const std::vector<int64_t> one = {1};
      std::vector<int64_t> product(limbs.size() + 1, -1);
      ASSERT_TRUE(WideSchoolMulNoIfma(limbs.data(), limbs.size(), one.data(), 1, product.data(), base, kind));
      EXPECT_EQ(FromLimbs(product, base), value) << "borrow, kind " << static_cast<int>(kind) << " base " << base;
      const auto over = MakeLimbs(2049 * g, base, Fill::kAllTop, rng);
      std::vector<int64_t> r(2 * over.size(), -1);
      EXPECT_FALSE(WideSchoolMulNoIfma(over.data(), over.size(), over.data(), over.size(), r.data(), base, kind));
      EXPECT_EQ(r.front(), -1) << "nothing written";
    }
  }
}

// The public products on both sides of the hand-over, in the unit base and
// in others, with signs, the argument unchanged and the operand aliased.
TEST_F(BigIntProductEngine, PublicProductsAroundTheThreshold) {
  for (int64_t base : {int64_t{100000}, int64_t{10}, int64_t{1000000}}) {
    SetLimbBase(static_cast<int32_t>(base));
    const size_t k = static_cast<size_t>(DigitsOf(base));
    const size_t at = (Tuning().transformFromDigits + k - 1) / k;  // limbs at the threshold
    std::mt19937_64 rng(static_cast<uint64_t>(base));
    auto decimal = [&](size_t digits, bool nines) {
      std::string t(digits, '9');
      if (!nines)
        for (auto& ch : t) ch = static_cast<char>('0' + rng() % 10);
      t[0] = '7';
      return mpz_class(t);
    };
    struct Lengths {
      size_t a, b;
    };
    const Lengths cases[] = {{at - 1, at + 5}, {at, at}, {at + 1, 3 * at}, {at, 17 * at}};
    for (const auto& c : cases) {
      // The long unbalanced shape once, in the unit base.
      if (c.b > 3 * at && base != 100000) continue;
      const mpz_class x = decimal(c.a * k, false);
      const mpz_class y = -decimal(c.b * k - 1, true);
      const TInteger b = FromMpz(y);
      TInteger m = FromMpz(x), f = FromMpz(x);
      m.Mult(b);
      f.FastMult(b);
      EXPECT_BIG_EQ(m, x * y) << base << " " << c.a << "x" << c.b;
      EXPECT_BIG_EQ(f, x * y) << base << " " << c.a << "x" << c.b;
      EXPECT_BIG_EQ(b, y);
      EXPECT_EQ(m.Base, base);
      TInteger s1 = b, s2 = b, s3 = b, s4 = b;
      s1.Square();
      s2.FastSquare();
      s3.Mult(s3);
      s4.FastMult(s4);
      for (const TInteger* s : {&s1, &s2, &s3, &s4}) EXPECT_BIG_EQ(*s, y * y) << base << " " << c.b;
    }
  }
  EXPECT_TRUE(recorder.notices.empty());
}

// Factorial through squarings of smaller factorials and Pow from the top
// bit down, at the sizes where they switch (the direct start below 64, the
// small-base multiply up to 2^31 - 1) and in a value's own base.
TEST_F(BigIntProductEngine, FactorialAndPowOverTheFastProduct) {
  std::vector<unsigned long> ns = {63, 64, 65, 127, 128, 129, 4099};
  if (SweepScale() > 1) ns.push_back(40000);
  for (unsigned long n : ns) {
    TInteger v(static_cast<int64_t>(n));
    v.Factorial();
    mpz_class expected;
    mpz_fac_ui(expected.get_mpz_t(), n);
    EXPECT_BIG_EQ(v, expected) << n << "!";
  }
  struct Case {
    int64_t base;
    unsigned long exponent;
  };
  const Case cases[] = {{2147483647, 1001}, {2147483648LL, 1001}, {-2147483647, 999},
                        {-2147483649LL, 1000}, {99999, 4097},     {3, 65536}};
  for (const auto& c : cases) {
    for (int32_t valueBase : {0, 1000}) {
      TInteger v;
      if (valueBase != 0) v.Base = valueBase;
      v.Assign(FromMpz(mpz_class(std::to_string(c.base))));
      v.Pow(static_cast<int64_t>(c.exponent));
      mpz_class expected;
      mpz_pow_ui(expected.get_mpz_t(), mpz_class(std::to_string(c.base)).get_mpz_t(), c.exponent);
      EXPECT_BIG_EQ(v, expected) << c.base << "^" << c.exponent << " base " << valueBase;
      if (valueBase != 0) {
        EXPECT_EQ(v.Base, valueBase);
      }
    }
  }
}

}  // namespace
}  // namespace vorlane::testing
