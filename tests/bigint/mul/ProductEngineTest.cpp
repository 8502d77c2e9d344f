// The transform product: the limb-array engine on its own (both of its
// kernels, every limb base, every transform length class, carry-heavy
// operands, the cut into pieces for unbalanced operands) and through the
// public products at the threshold where MulLimbs hands over to it. GMP is
// the oracle throughout.
#include "BigIntTestSupport.h"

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

int DigitsOf(int64_t base) {
  int d = 0;
  for (int64_t b = base; b > 1; b /= 10) ++d;
  return d;
}

// The value of limbs[lo .. hi) by halves, so that long arrays convert in
// GMP's fast products rather than through decimal text.
mpz_class FromLimbs(const std::vector<int64_t>& limbs, int64_t base, size_t lo, size_t hi) {
  if (hi - lo <= 16) {
    mpz_class v = 0;
    for (size_t i = hi; i-- > lo;) v = v * static_cast<unsigned long>(base) + static_cast<unsigned long>(limbs[i]);
    return v;
  }
  const size_t mid = lo + (hi - lo) / 2;
  mpz_class scale;
  mpz_ui_pow_ui(scale.get_mpz_t(), static_cast<unsigned long>(base), mid - lo);
  return FromLimbs(limbs, base, lo, mid) + FromLimbs(limbs, base, mid, hi) * scale;
}

mpz_class FromLimbs(const std::vector<int64_t>& limbs, int64_t base) {
  return FromLimbs(limbs, base, 0, limbs.size());
}

enum class Fill { kRandom, kAllTop, kZeroRun };

// n limbs below base, of the given kind; the top limb is nonzero.
std::vector<int64_t> MakeLimbs(size_t n, int64_t base, Fill fill, std::mt19937_64& rng) {
  std::vector<int64_t> v(n, 0);
  switch (fill) {
    case Fill::kRandom:
      for (auto& l : v) l = static_cast<int64_t>(rng() % static_cast<uint64_t>(base));
      break;
    case Fill::kAllTop:  // every limb base - 1: the largest column sums and carries
      std::fill(v.begin(), v.end(), base - 1);
      break;
    case Fill::kZeroRun:  // one nonzero limb at each end, zeros between
      v.front() = base - 1;
      break;
  }
  v.back() = std::max<int64_t>(v.back(), 1);
  return v;
}

::testing::AssertionResult ProductMatches(const std::vector<int64_t>& a,
                                          const std::vector<int64_t>& b, int64_t base,
                                          const mpz_class& expected) {
  std::vector<int64_t> r(a.size() + b.size(), -7);
  if (&a == &b) {
    TransformSquareLimbs(a.data(), a.size(), r.data(), base);
  } else {
    TransformMulLimbs(a.data(), a.size(), b.data(), b.size(), r.data(), base);
  }
  for (int64_t limb : r)
    if (limb < 0 || limb >= base) return ::testing::AssertionFailure() << "limb " << limb;
  if (FromLimbs(r, base) != expected)
    return ::testing::AssertionFailure() << "product differs";
  return ::testing::AssertionSuccess();
}

// Coefficient counts (of 18, 16 or 15 digits, by base) chosen so that the
// product length falls on, just below and just above a power of two, from
// the shortest transforms through the smallest vector block (64), the
// depth-first split (above 2048) and the cached root tables; then shapes
// that the engine cuts into pieces.
TEST_F(BigIntProductEngine, MatchesGmpOnEveryLengthClassAndBase) {
  struct Shape {
    size_t ca, cb;  // coefficients of each operand
    bool everyBase;  // the longer shapes run in three bases only
  };
  std::vector<Shape> shapes = {{1, 1, true},       {2, 1, true},      {3, 2, true},
                               {16, 17, true},     {32, 32, true},    {32, 33, true},
                               {33, 33, true},     {40, 25, true},    {700, 3, true},
                               {512, 513, false},  {1024, 1024, false}, {1025, 1024, false},
                               {3000, 40, false},  {2500, 129, false}};
  if (LongTests()) shapes.push_back({20000, 12000, false});
  const int64_t bases[] = {10, 100, 1000, 10000, 100000, 1000000};
  std::mt19937_64 rng(11);
  for (bool portable : {false, true}) {
    tuning_->transformVector = !portable;
    for (int64_t base : bases) {
      // Limbs per coefficient: the largest power of the base up to 10^18.
      size_t per = 0;
      for (uint64_t c = 1; c <= 1000000000000000000ULL / static_cast<uint64_t>(base);
           c *= static_cast<uint64_t>(base))
        ++per;
      for (const auto& s : shapes) {
        if (!s.everyBase && base != 10 && base != 10000 && base != 1000000) continue;
        // The portable kernel is the same code as the vector one's fallback
        // for short transforms; its long runs are checked at one length.
        if (portable && !s.everyBase && s.ca != 1025) continue;
        // Limb counts that are not multiples of the packing, too.
        const size_t na = s.ca * per - (s.ca > 1 ? per / 2 : 0), nb = s.cb * per;
        for (Fill fill : {Fill::kRandom, Fill::kAllTop, Fill::kZeroRun}) {
          const auto a = MakeLimbs(na, base, fill, rng);
          const auto b = MakeLimbs(nb, base, fill, rng);
          const mpz_class x = FromLimbs(a, base), y = FromLimbs(b, base);
          EXPECT_TRUE(ProductMatches(a, b, base, x * y))
              << "base " << base << " " << na << "x" << nb << " fill " << static_cast<int>(fill)
              << (portable ? " portable" : "");
          if (fill == Fill::kRandom) {
            EXPECT_TRUE(ProductMatches(b, a, base, x * y)) << "operands swapped";
          }
          if (s.ca == s.cb || fill == Fill::kAllTop) {
            EXPECT_TRUE(ProductMatches(a, a, base, x * x)) << "square, base " << base << " " << na;
          }
        }
      }
    }
  }
}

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

// A transform longer than the cached root tables (2^19 coefficients), whose
// tables are made for the call; residues modulo word primes catch a wrong
// limb anywhere without a second long product.
TEST_F(BigIntProductEngine, TransformBeyondTheCachedTables) {
  if (SweepScale() < 2) GTEST_SKIP() << "release and long runs only";
  const size_t limbs = LongTests() ? 8000000 : 800000;  // base 10^6: 4.8 or 48 million digits
  std::mt19937_64 rng(5);
  const int64_t base = 1000000;
  const auto a = MakeLimbs(limbs, base, Fill::kRandom, rng);
  const auto b = MakeLimbs(limbs + 1, base, Fill::kAllTop, rng);
  std::vector<int64_t> r(a.size() + b.size()), sq(2 * a.size());
  TransformMulLimbs(a.data(), a.size(), b.data(), b.size(), r.data(), base);
  TransformSquareLimbs(a.data(), a.size(), sq.data(), base);
  auto residue = [&](const std::vector<int64_t>& v, uint64_t p) {
    u128 x = 0;
    for (size_t i = v.size(); i-- > 0;) x = (x * static_cast<uint64_t>(base) + static_cast<uint64_t>(v[i])) % p;
    return static_cast<uint64_t>(x);
  };
  for (uint64_t p : {4294967291ULL, 2305843009213693951ULL}) {
    const u128 ra = residue(a, p), rb = residue(b, p);
    EXPECT_EQ(residue(r, p), static_cast<uint64_t>(ra * rb % p)) << p;
    EXPECT_EQ(residue(sq, p), static_cast<uint64_t>(ra * ra % p)) << p;
  }
  EXPECT_TRUE(std::all_of(r.begin(), r.end(), [&](int64_t l) { return l >= 0 && l < base; }));
  EXPECT_NE(r.back(), 0);
}

// Garner's step reduces a coefficient's residue modulo the first prime
// once more modulo the second (r0 < p0 < 2 p1) before subtracting it from
// the second residue. That reduction matters only when the residue lies in
// [p1, p0) and the second residue is below r0 - p1: these operands make
// coefficient 1 of the product (in the unit base, on 10^15 coefficients)
// exactly such a value, and their neighbours move it either side.
TEST_F(BigIntProductEngine, GarnersReductionOfTheFirstResidue) {
  const mpz_class top = [] {
    mpz_class p;
    mpz_ui_pow_ui(p.get_mpz_t(), 10, 15000);
    return p;
  }();
  const mpz_class C("1000000000000000");
  struct Row {
    const char *a0, *a1, *b0, *b1;
  };
  const Row rows[] = {
      {"295743780019151", "338004151071498", "999999999999999", "999999999999998"},
      {"295743780019150", "338004151071498", "999999999999999", "999999999999998"},
      {"295743780019151", "338004151071499", "999999999999999", "999999999999998"},
      {"295743780019151", "338004151071498", "999999999999998", "999999999999999"},
  };
  for (const Row& r : rows) {
    const mpz_class x = mpz_class(r.a0) + mpz_class(r.a1) * C + top;
    const mpz_class y = mpz_class(r.b0) + mpz_class(r.b1) * C + top;
    TInteger p = FromMpz(x);
    p.Mult(FromMpz(y));
    EXPECT_BIG_EQ(p, x * y) << r.a0;
    TInteger s = FromMpz(x);
    s.FastMult(FromMpz(y));
    EXPECT_BIG_EQ(s, x * y) << r.a0;
  }
}

}  // namespace
}  // namespace vorlane::testing
