// The transform product: the limb-array engine on its own (both of its
// kernels, every limb base, every transform length class, carry-heavy
// operands, the cut into pieces for unbalanced operands) and through the
// public products at the threshold where MulLimbs hands over to it. GMP is
// the oracle throughout.
#include "BigIntTestSupport.h"
#include "LimbArrays.h"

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
