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
// the shortest transforms through the smallest vector block (64), the
// depth-first split (above 2048) and the cached root tables; then shapes
// that the engine cuts into pieces.
TEST_F(BigIntTransform, MatchesGmpOnEveryLengthClassAndBase) {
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
