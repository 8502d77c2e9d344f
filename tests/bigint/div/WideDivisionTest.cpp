// The schoolbook division on wide coefficients against GMP: on limb arrays
// directly, with the scalar and the vector rows, in every base, at divisor
// lengths on and around the coefficient boundaries, on operands that put
// the digit estimates and the final corrections at their limits; then
// through the public forms around the kernel's entry.
#include "BigIntTestSupport.h"
#include "LimbArrays.h"
#include "DivisionForms.h"
#include "div/DivEngine.h"

#include <string>
#include <vector>

namespace vorlane::testing {
namespace {

using namespace bigint_detail;

class BigIntWideDivision : public BigIntTest {
 protected:
  // x / y through WideDivide with the given rows; limbs must be in range and
  // the results must match GMP (the quotient only when asked for).
  void ExpectKernel(const mpz_class& x, const mpz_class& y, int digits, WideDivideRows rows,
                    const std::string& what, bool withQuotient = true) {
    int64_t base = 1;
    for (int i = 0; i < digits; ++i) base *= 10;
    const std::vector<int64_t> u = ToLimbs(x, digits), w = ToLimbs(y, digits);
    ASSERT_GE(u.size(), w.size()) << what;
    std::vector<int64_t> q(u.size() - w.size() + 1, -7), r(w.size(), -7);
    ASSERT_TRUE(WideDivide(u.data(), u.size(), w.data(), w.size(), base,
                           withQuotient ? q.data() : nullptr, r.data(), rows))
        << what;
    for (int64_t limb : r) ASSERT_TRUE(limb >= 0 && limb < base) << what << " remainder limb " << limb;
    EXPECT_EQ(FromLimbs(r, base), mpz_class(x % y)) << what;
    if (withQuotient) {
      for (int64_t limb : q) ASSERT_TRUE(limb >= 0 && limb < base) << what << " quotient limb " << limb;
      EXPECT_EQ(FromLimbs(q, base), mpz_class(x / y)) << what;
    }
  }

  // The row kinds this processor can run.
  static std::vector<WideDivideRows> RowKinds() {
    std::vector<WideDivideRows> kinds;
    for (WideDivideRows rows : {WideDivideRows::kScalar, WideDivideRows::kAvx2, WideDivideRows::kAvx512})
      if (WideDivideRowsRun(rows)) kinds.push_back(rows);
    return kinds;
  }
};

// Every base, divisors of 3 to 25 coefficients with n mod g = 0, 1 and
// g - 1, quotients of one limb to a few hundred; divisor shapes: random,
// top limb 1 (the kernel accepts unscaled divisors), top limb B/2, all
// limbs B - 1, top coefficient 2^11 (random below it or all at C - 1);
// dividends: random, q*y + r with r = 0, 1, y - 1 and
// quotients of all B - 1 limbs or a one with zero runs, and y C^k - 1 (all
// quotient digits at C - 1, remainder y - 1).
TEST_F(BigIntWideDivision, KernelMatchesGmpInEveryBase) {
  gmp_randclass rng(gmp_randinit_mt);
  rng.seed(20261225);
  for (int digits = 1; digits <= 6; ++digits) {
    int64_t base = 1;
    for (int i = 0; i < digits; ++i) base *= 10;
    const size_t g = CoefficientGroup(base);
    const mpz_class C = Power(base, g);
    for (size_t nc : {size_t{3}, size_t{4}, size_t{9}, size_t{24}, size_t{25}}) {
      for (size_t n : {nc * g - g + 1, nc * g - 1, nc * g}) {
        if (n < 2 || (n + g - 1) / g != nc) continue;
        const mpz_class low = rng.get_z_range(Power(base, n - 1));
        // The smallest top coefficient that still takes the three-coefficient
        // estimate, 2^11, where its products and roundings are largest.
        const mpz_class lowest = Power(base, g * (nc - 1));
        const mpz_class divisors[] = {Power(base, n - 1) * (1 + rng.get_z_range(base - 1)) + low,
                                      Power(base, n - 1) + low, Power(base, n - 1) * (base / 2) + low,
                                      Power(base, n) - 1, 2048 * lowest + rng.get_z_range(lowest),
                                      2048 * lowest + lowest - 1};
        size_t shape = 0;
        for (size_t t : {size_t{1}, size_t{2}, g, g + 1, 3 * g - 1, size_t{97}, size_t{300}}) {
          for (const mpz_class& y : divisors) {
            ++shape;
            if (y >= Power(base, n)) continue;  // a 2^11 top needs more limbs than n - g (nc - 1)
            const std::string what = "base " + std::to_string(base) + " n=" + std::to_string(n) +
                                     " t=" + std::to_string(t) + " shape " + std::to_string(shape);
            const mpz_class qs[] = {Power(base, t) - 1,
                                    Power(base, t - 1) * (1 + rng.get_z_range(base - 1)) + 1,
                                    Power(base, t - 1) + rng.get_z_range(Power(base, t - 1))};
            const mpz_class& qv = qs[shape % 3];
            const mpz_class rs[] = {0, 1, y - 1, rng.get_z_range(y)};
            const mpz_class& rv = rs[shape % 4];
            // Quotient digits at C - 1: y C^k - 1 over y.
            const size_t k = (t + g - 1) / g;
            mpz_class cpow;
            mpz_pow_ui(cpow.get_mpz_t(), C.get_mpz_t(), k);
            for (WideDivideRows rows : RowKinds()) {
              ExpectKernel(qv * y + rv, y, digits, rows, what);
              ExpectKernel(y * cpow - 1, y, digits, rows, what + " y C^k - 1");
              ExpectKernel(rng.get_z_range(Power(base, n + t - 1)) + Power(base, n + t - 2), y,
                           digits, rows, what + " random", shape % 2 == 0);
            }
          }
        }
      }
    }
  }
  EXPECT_TRUE(recorder.notices.empty());
}

// Quotients of thousands of coefficients by short divisors: the lazy
// remainder's full carry pass (every 1024 rows) must keep it in range.
TEST_F(BigIntWideDivision, LongQuotientsPassTheCarryInterval) {
  gmp_randclass rng(gmp_randinit_mt);
  rng.seed(7);
  for (int digits : {1, 5, 6}) {
    int64_t base = 1;
    for (int i = 0; i < digits; ++i) base *= 10;
    const size_t g = CoefficientGroup(base);
    const size_t n = 4 * g;
    const mpz_class y = Power(base, n) - 1 - rng.get_z_range(Power(base, n - 1));
    // About 5000 coefficients of quotient, all at C - 1 or random.
    const size_t t = 5000 * g;
    for (WideDivideRows rows : RowKinds()) {
      ExpectKernel(y * Power(base, t) - 1, y, digits, rows, "all C - 1, base " + std::to_string(base));
      ExpectKernel(rng.get_z_range(Power(base, n + t)), y, digits, rows,
                   "random, base " + std::to_string(base));
    }
  }
}

// A coefficient is touched by at most one row per divisor coefficient, so
// only divisors of over a thousand coefficients reach the full carry pass.
// With every divisor coefficient C - 1, a digit q above C/2 splits each
// product q (C - 1) into C - q and q - 1, so every row takes C - 1 from
// every coefficient; quotient digits all in (C/2, C) and a remainder of
// half the divisor (so that no digit estimate sits at a tie and flips the
// sign of the next) would carry 6000 rows of that (over 5000 C) past the range of the
// carries without the pass.
TEST_F(BigIntWideDivision, LongDivisorsNeedTheCarryPass) {
  gmp_randclass rng(gmp_randinit_mt);
  rng.seed(4200);
  const int64_t base = 100000;
  const size_t nc = 6000;
  const mpz_class C = Power(base, 3);
  const mpz_class y = Power(base, 3 * nc) - 1;
  mpz_class q = 0;
  for (size_t i = 0; i < nc; ++i) q = q * C + C / 2 + 1 + rng.get_z_range(C / 2 - 1);
  for (WideDivideRows rows : RowKinds()) {
    ExpectKernel(q * y + y / 2, y, 5, rows, "digits above C/2");
    if (HasFailure()) break;
  }
}

// Through the public forms, around the kernel's entry and at lengths where
// the recursive engine's leaves divide through it: every division form,
// the pool count after each call, and no notices.
TEST_F(BigIntWideDivision, PublicFormsAroundTheEntry) {
  gmp_randclass rng(gmp_randinit_mt);
  rng.seed(424242);
  for (int32_t base : {10, 1000, 100000, 1000000}) {
    SetLimbBase(base);
    const size_t entry = ThresholdsFor(TCpuProfile::kAvx512Ifma).wideDivideFromLimbs;
    for (size_t n : {entry - 1, entry, entry + 1, size_t{400}}) {
      for (size_t t : {size_t{1}, n, 3 * n}) {
        // Exactly n limbs of divisor and n + t - 1 of dividend, signs mixed.
        mpz_class y = Power(base, n - 1) + rng.get_z_range(Power(base, n) - Power(base, n - 1));
        mpz_class x = Power(base, n + t - 2) + rng.get_z_range(Power(base, n + t - 1) - Power(base, n + t - 2));
        if (t % 2 == 1) x = -x;
        if (n % 2 == 1) y = -y;
        const int32_t inUse = ScratchInUse;
        const TInteger a = FromMpz(x), b = FromMpz(y);
        mpz_class tq, tr;
        mpz_tdiv_qr(tq.get_mpz_t(), tr.get_mpz_t(), x.get_mpz_t(), y.get_mpz_t());
        const std::string what = "base " + std::to_string(base) + " n=" + std::to_string(n);
        ExpectEveryDivisionForm(x, y, what);
        TInteger s = a, s2 = b;
        s.DivideRem(s2, s2);  // remain is the divisor
        EXPECT_BIG_EQ(s, tq) << what;
        EXPECT_BIG_EQ(s2, tr) << what;
        const ModReducer reducer(b);
        TInteger red = a;
        reducer.Reduce(red);
        EXPECT_BIG_EQ(red, tr) << what;
        EXPECT_EQ(ScratchInUse, inUse) << what;
      }
    }
  }
  SetLimbBase(100000);
  EXPECT_TRUE(recorder.notices.empty());
}

// Where LongDivide chooses between the schoolbook kernel and the recursive
// engines: divisors on both sides of the entry and of the balanced limit,
// quotients just within and just past the divisor's length.
TEST_F(BigIntWideDivision, LengthsAroundTheEngineChoice) {
  gmp_randclass rng(gmp_randinit_mt);
  rng.seed(2600);
  const int64_t base = 100000;
  struct Row {
    size_t n, t;
  };
  // The lengths of the profile with the balanced limit (on the others they
  // run through the recursive engines).
  const TThresholds& th = ThresholdsFor(TCpuProfile::kAvx512Ifma);
  const size_t E = th.recursiveDivideFromLimbs, L = th.balancedSchoolbookBelowLimbs;
  const Row rows[] = {{E - 1, E + 3}, {E, E - 1}, {E, E + 2}, {L - 1, L}, {L - 1, L + 1}, {L, L + 1}};
  for (const auto& [n, t] : rows) {
    const mpz_class y = Power(base, n - 1) * (1 + rng.get_z_range(base - 1)) + rng.get_z_range(Power(base, n - 1));
    // n + t - 1 limbs with a top limb above y's: a quotient of t limbs.
    const mpz_class x = Power(base, n + t - 2) * (base - 1) + rng.get_z_range(Power(base, n + t - 2));
    const int32_t inUse = ScratchInUse;
    TInteger q = FromMpz(x), r;
    q.DivideRem(FromMpz(y), r);
    const std::string what = "n=" + std::to_string(n) + " t=" + std::to_string(t);
    EXPECT_BIG_EQ(q, mpz_class(x / y)) << what;
    EXPECT_BIG_EQ(r, mpz_class(x % y)) << what;
    EXPECT_EQ(ScratchInUse, inUse) << what;
  }
  EXPECT_TRUE(recorder.notices.empty());
}

// Random lengths and shapes in every base, in the long run only.
TEST_F(BigIntWideDivision, RandomSweepInTheLongRun) {
  if (!LongTests()) GTEST_SKIP() << "VORLANE_LONG_TESTS=1 runs this";
  gmp_randclass rng(gmp_randinit_mt);
  rng.seed(99);
  OperandMaker maker(99);
  for (int round = 0; round < 3000; ++round) {
    const int digits = 1 + static_cast<int>(maker.Next() % 6);
    int64_t base = 1;
    for (int i = 0; i < digits; ++i) base *= 10;
    const size_t g = CoefficientGroup(base);
    const size_t n = 3 * g + maker.Next() % 700;
    const size_t t = 1 + maker.Next() % 1500;
    mpz_class y = rng.get_z_range(Power(base, n));
    if (round % 3 == 0) y = Power(base, n) - 1 - rng.get_z_range(Power(base, n / 2));
    if (y < Power(base, n - 1)) y += Power(base, n - 1);
    const mpz_class x = rng.get_z_range(Power(base, n + t - 1)) + Power(base, n + t - 2);
    for (WideDivideRows rows : RowKinds())
      ExpectKernel(x, y, digits, rows, "round " + std::to_string(round));
  }
}

}  // namespace
}  // namespace vorlane::testing
