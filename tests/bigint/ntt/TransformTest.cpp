// The three-prime transform on limb arrays directly: every length class of
// the transform and of its pieces, in every base, with the vector kernel and
// the portable one, and a transform past the cached root tables.
#include "BigIntTestSupport.h"
#include "LimbArrays.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace vorlane::testing {
namespace {

using namespace bigint_detail;

class BigIntTransform : public BigIntTest {
 protected:
  TTuningOverride tuning_;  // puts the table back after the test
};

// Coefficient counts (of 18, 16 or 15 digits, by base) chosen so that the
// product length falls on, just below and just above a power of two, from
// the shortest transforms through the smallest vector blocks (16 and 64),
// the depth-first splits above the leaves (of 1024 or 2048 by kernel: by
// halves, by quarters, and the two in turn, from 2048 to 16384) and the
// cached root tables; then
// shapes that the engine cuts into pieces. Each with the profile's kernel
// and with the portable one.
TEST_F(BigIntTransform, MatchesGmpOnEveryLengthClassAndBase) {
  // The longer shapes run in three bases, the longest in one: the splits
  // do not depend on the base.
  enum Bases { kEvery, kThree, kOne };
  struct Shape {
    size_t ca, cb;  // coefficients of each operand
    Bases bases;
  };
  // Products a little past a power of two are taken wrapped with their
  // top parts apart: {33, 33} (past 64 by 1, the top parts in a transform
  // of 1), {40, 41} (by 16, in 32; with IFMA the vector kernel for 64 and
  // the portable one for 32), {520, 513} (past 1024 by 8), {2099, 2098} and
  // {4000, 197} (past 4096 by 100, balanced and 20 times apart).
  std::vector<Shape> shapes = {{1, 1, kEvery},        {2, 1, kEvery},       {3, 2, kEvery},
                               {8, 9, kEvery},        {16, 17, kEvery},     {32, 32, kEvery},
                               {32, 33, kEvery},      {33, 33, kEvery},     {40, 41, kEvery},
                               {40, 25, kEvery},      {700, 3, kEvery},     {512, 513, kThree},
                               {520, 513, kThree},    {1024, 1024, kThree}, {1025, 1024, kThree},
                               {2048, 2049, kThree},  {2099, 2098, kOne},   {4000, 197, kOne},
                               {4096, 4097, kOne},    {8192, 8193, kOne},   {3000, 40, kThree},
                               {2500, 129, kThree}};
  if (LongTests()) shapes.push_back({20000, 12000, kThree});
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
        if (s.bases == kThree && base != 10 && base != 10000 && base != 1000000) continue;
        if (s.bases == kOne && base != 1000000) continue;
        // Limb counts that are not multiples of the packing, too.
        const size_t na = s.ca * per - (s.ca > 1 ? per / 2 : 0), nb = s.cb * per;
        for (Fill fill : {Fill::kRandom, Fill::kAllTop, Fill::kZeroRun}) {
          // The longest with the largest coefficients only.
          if (s.bases == kOne && fill != Fill::kAllTop) continue;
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

// The cyclic product modulo B^L - 1 (L = g N limbs), against GMP: lengths
// from the shortest N through the vector kernels' blocks and the splits
// above the leaves, operands of the whole L (whose top carries fold back
// onto the lowest limbs), shorter ones and a single limb, squares, and
// B^L - 1 itself, which is 0 there; each with the profile's kernel and the
// portable one.
TEST_F(BigIntTransform, CyclicProductMatchesGmpModuloBToTheL) {
  struct Shape {
    size_t N;      // coefficients of the cyclic length
    size_t na, nb; // operand limbs, 0 standing for L and 1 for L - 1
  };
  const Shape shapes[] = {{16, 0, 0}, {16, 1, 7},  {32, 0, 1},    {64, 0, 0},
                          {64, 1, 1}, {1024, 0, 0}, {2048, 1, 0}, {4096, 0, 900}};
  std::mt19937_64 rng(23);
  for (bool portable : {false, true}) {
    tuning_->transformVector = !portable;
    for (int64_t base : {int64_t{10}, int64_t{1000}, int64_t{100000}, int64_t{1000000}}) {
      size_t per = 0;
      for (uint64_t c = 1; c <= 1000000000000000000ULL / static_cast<uint64_t>(base);
           c *= static_cast<uint64_t>(base))
        ++per;
      for (const Shape& s : shapes) {
        if (s.N >= 2048 && base != 100000) continue;  // the splits do not depend on the base
        const size_t L = s.N * per;
        auto limbs = [L](size_t n) { return n == 0 ? L : (n == 1 ? L - 1 : n); };
        mpz_class modulus;
        mpz_ui_pow_ui(modulus.get_mpz_t(), static_cast<unsigned long>(base), L);
        modulus -= 1;
        for (Fill fill : {Fill::kRandom, Fill::kAllTop, Fill::kZeroRun}) {
          const auto a = MakeLimbs(limbs(s.na), base, fill, rng);
          const auto b = MakeLimbs(limbs(s.nb), base, fill, rng);
          const mpz_class x = FromLimbs(a, base), y = FromLimbs(b, base);
          for (bool square : {false, true}) {
            const std::vector<int64_t>& other = square ? a : b;
            std::vector<int64_t> r(L, -7);
            TransformMulCyclicLimbs(a.data(), a.size(), other.data(), other.size(), L, r.data(), base);
            const mpz_class expected = x * (square ? x : y) % modulus;
            EXPECT_TRUE(std::all_of(r.begin(), r.end(), [base](int64_t l) { return l >= 0 && l < base; }));
            EXPECT_EQ(FromLimbs(r, base), expected)
                << "base " << base << " N " << s.N << " " << a.size() << "x" << other.size() << " fill "
                << static_cast<int>(fill) << (square ? " square" : "") << (portable ? " portable" : "");
          }
        }
        if (s.na == 0) {
          // B^L - 2 is -1 there, its square 1: the first fold of the
          // convolution's top onto its lowest places carries past the top
          // once more, and only a second fold gives 1.
          std::vector<int64_t> m(L, base - 1);
          m[0] = base - 2;
          std::vector<int64_t> r(L, -7);
          TransformMulCyclicLimbs(m.data(), L, m.data(), L, L, r.data(), base);
          EXPECT_EQ(FromLimbs(r, base), 1) << "base " << base << " N " << s.N << (portable ? " portable" : "");
        }
      }
    }
  }
}

// A transform longer than the cached root tables (2^19 coefficients), whose
// tables are made for the call; residues modulo word primes catch a wrong
// limb anywhere without a second long product.
TEST_F(BigIntTransform, TransformBeyondTheCachedTables) {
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
TEST_F(BigIntTransform, GarnersReductionOfTheFirstResidue) {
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
