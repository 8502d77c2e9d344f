// Short divisors under long dividends, against GMP: every divisor length
// from 1 to 40 limbs in every base, so that each engine a short divisor can
// reach (the one-limb and word divisions, the row lanes, the limb
// schoolbook with its carry passes, the kernel on coefficients) meets
// dividends many times longer than its carry intervals; and the int64_t
// forms across the sizes that choose between them.
#include "BigIntTestSupport.h"
#include "DivisionForms.h"
#include "LimbArrays.h"
#include "cpu/Kernels.h"
#include "div/DivEngine.h"
#include "div/RowLanes.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vorlane::testing {
namespace {

using namespace bigint_detail;

class BigIntShortDivisor : public BigIntTest {
 protected:
  static mpz_class Power(int64_t base, size_t limbs) {
    mpz_class p;
    mpz_ui_pow_ui(p.get_mpz_t(), static_cast<unsigned long>(base), limbs);
    return p;
  }

  // A divisor of exactly n limbs of the base, of one of four shapes: top
  // limb 1 over random limbs (the most scaling), top limb B/2 (none), all
  // limbs B - 1, and random.
  static mpz_class Divisor(int64_t base, size_t n, int shape, gmp_randclass& rng) {
    const mpz_class low = Power(base, n - 1);
    switch (shape % 4) {
      case 0: return low + rng.get_z_range(low);
      case 1: return low * (base / 2) + rng.get_z_range(low);
      case 2: return Power(base, n) - 1;
      default: return low + rng.get_z_range(Power(base, n) - low);
    }
  }

  // Divide(int64_t) and Modulo(int64_t) of x by d against mpz_tdiv_qr.
  static void ExpectInt64Forms(const mpz_class& x, int64_t d, int32_t base) {
    const mpz_class y(std::to_string(d));
    mpz_class tq, tr;
    mpz_tdiv_qr(tq.get_mpz_t(), tr.get_mpz_t(), x.get_mpz_t(), y.get_mpz_t());
    TInteger q = FromMpz(x), m = FromMpz(x);
    q.Divide(d);
    m.Modulo(d);
    EXPECT_BIG_EQ(q, tq) << "base " << base << " d=" << d;
    EXPECT_BIG_EQ(m, tr) << "base " << base << " d=" << d;
  }
};

// Every length 1 to 40 in every base, at dividends of 10^3 and 10^4 digits
// (10^3 only under the sanitizers for the longer divisors), signs varying.
TEST_F(BigIntShortDivisor, EveryLengthInEveryBaseMatchesGmp) {
  gmp_randclass rng(gmp_randinit_mt);
  rng.seed(4711);
  for (int32_t base : {10, 100, 1000, 10000, 100000, 1000000}) {
    SetLimbBase(base);
    for (size_t n = 1; n <= 40; ++n) {
      for (size_t digits : {size_t{1000}, size_t{10000}}) {
        if (digits > 1000 && SweepScale() < 2 && n % 4 != 1) continue;
        const mpz_class y = Divisor(base, n, static_cast<int>(n + digits), rng);
        mpz_class x = rng.get_z_range(Power(10, digits));
        if ((n + digits / 1000) % 3 == 0) x = -x;
        ExpectEveryDivisionForm(x, (n % 2 == 0 ? mpz_class(-y) : y),
               "base " + std::to_string(base) + " n=" + std::to_string(n) + " digits " +
                   std::to_string(digits));
      }
    }
  }
  SetLimbBase(100000);
  EXPECT_TRUE(recorder.notices.empty());
}

// Dividends of 10^5 and 10^6 digits (10^6 outside the sanitizers) by one
// divisor of each length class in base 10^5: one limb, the word sizes, the
// limb schoolbook's, the coefficient kernel's on either side of its entry,
// and its registers' length; every shape, and quotients and remainders
// at their extremes (all limbs B - 1, remainder 0 and divisor - 1).
TEST_F(BigIntShortDivisor, MillionDigitDividendsMatchGmp) {
  gmp_randclass rng(gmp_randinit_mt);
  rng.seed(1234);
  const int64_t B = 100000;
  for (size_t digits : {size_t{100000}, size_t{1000000}}) {
    if (digits > 100000 && SweepScale() < 2) continue;
    const size_t limbs = digits / 5;
    int shape = 0;
    for (size_t n : {1, 2, 3, 4, 7, 11, 12, 18, 19, 40}) {
      const mpz_class y = Divisor(B, n, shape++, rng);
      const std::string what = "digits " + std::to_string(digits) + " n=" + std::to_string(n);
      ExpectEveryDivisionForm(rng.get_z_range(Power(10, digits)), y, what);
      const mpz_class qmax = Power(B, limbs - n) - 1;
      for (const mpz_class& r : {mpz_class(0), mpz_class(y - 1)}) {
        TInteger q = FromMpz(qmax * y + r), rem;
        q.DivideRem(FromMpz(y), rem);
        EXPECT_BIG_EQ(q, qmax) << what;
        EXPECT_BIG_EQ(rem, r) << what;
      }
    }
  }
  EXPECT_TRUE(recorder.notices.empty());
}

// The int64_t forms: divisors below the base (short division), one to
// four limbs above it (long division through a temporary), the largest
// magnitudes and the most negative value, under dividends of 10^4 digits.
TEST_F(BigIntShortDivisor, Int64DivisorsMatchGmp) {
  gmp_randclass rng(gmp_randinit_mt);
  rng.seed(99);
  const int64_t divisors[] = {3,           -7,          99999,          100000,
                              -100001,     10000000007, 999999999999999, 1000000000000000,
                              -4611686018427387847, INT64_MAX, INT64_MIN, INT64_MIN + 1};
  for (int32_t base : {10, 100000, 1000000}) {
    SetLimbBase(base);
    for (int64_t d : divisors) {
      mpz_class x = rng.get_z_range(Power(10, 10000));
      if (d % 2 != 0) x = -x;
      ExpectInt64Forms(x, d, base);
    }
  }
  SetLimbBase(100000);
  EXPECT_TRUE(recorder.notices.empty());
}

// The pieces' engine on limb arrays, with and without the quotient: every
// base, divisor lengths that fill whole coefficients or leave the top one
// short (the shift), quotients from the fewest digits the pieces take to
// many pieces' worth and one digit either side of a piece boundary, and
// dividends that make every quotient coefficient C - 1 or leave the
// remainder 0 or divisor - 1 (the settling steps of each piece).
TEST_F(BigIntShortDivisor, PiecesEngineMatchesGmp) {
  gmp_randclass rng(gmp_randinit_mt);
  rng.seed(27182);
  for (int64_t base : {10, 1000, 10000, 100000, 1000000}) {
    for (size_t n : {1, 2, 4, 6, 7, 11, 24, 40}) {
      for (size_t t : {size_t{60}, size_t{250}, size_t{1201}, size_t{4000}}) {
        for (int shape = 0; shape < 4; ++shape) {
          const mpz_class y = Divisor(base, n, shape, rng);
          mpz_class x;
          if (shape == 2)
            x = (Power(base, t) - 1) * y + y - 1;  // the largest quotient and remainder
          else if (shape == 1)
            x = (Power(base, t - 1) + rng.get_z_range(Power(base, t - 1))) * y;
          else
            x = Power(base, n + t - 2) + rng.get_z_range(Power(base, n + t - 1) - Power(base, n + t - 2));
          const std::string what = "base " + std::to_string(base) + " n=" + std::to_string(n) +
                                   " t=" + std::to_string(t) + " shape " + std::to_string(shape);
          SetLimbBase(static_cast<int32_t>(base));
          const TInteger a = FromMpz(x), d = FromMpz(y);
          ASSERT_EQ(d.fDigits.size(), n) << what;
          const size_t m = a.fDigits.size();
          for (bool withQuotient : {true, false}) {
            std::vector<int64_t> q(m - n + 1, -1), r(n, -1);
            if (!InterleavedDivide(a.fDigits.data(), m, d.fDigits.data(), n, base,
                                   withQuotient ? q.data() : nullptr, r.data()))
              continue;  // a quotient too short for the pieces
            TInteger qv, rv;
            qv.Base = rv.Base = static_cast<int32_t>(base);
            qv.fDigits = q;
            rv.fDigits = r;
            qv.Sign = rv.Sign = 1;
            qv.Normalize();
            rv.Normalize();
            if (withQuotient) {
              EXPECT_BIG_EQ(qv, mpz_class(x / y)) << what;
            }
            EXPECT_BIG_EQ(rv, mpz_class(x % y)) << what << (withQuotient ? "" : " remainder alone");
          }
        }
      }
    }
  }
  SetLimbBase(100000);
  EXPECT_TRUE(recorder.notices.empty());
}

// The word divisor's lanes (those of the profile this run has) on limb
// arrays: every base and every divisor length that is one word, divisors
// from 3 to just below 10^15 (a power of the base, all limbs B - 1),
// dividends from one limb short of the lanes' shortest to many pieces, in
// place and apart, with and without the quotient. The dividend shapes aim
// at the lanes' rare steps: all limbs B - 1, q d + d - 1 with every
// quotient limb B - 1, and z d B^(m/2) - 1, whose partial remainders are d - 1
// at each of the last m/2 steps (where the estimate rounds up to the next
// integer, so digits come out as B or -1 and lanes end d away from the
// remainder entering the piece below), and an exact multiple.
TEST_F(BigIntShortDivisor, WordDivisorLanesMatchGmp) {
  gmp_randclass rng(gmp_randinit_mt);
  rng.seed(31337);
  const size_t P = Kernels().wordDivisorLanes;
  for (int64_t base : {10, 100, 1000, 10000, 100000, 1000000}) {
    size_t g = 0;
    for (int64_t c = 1; c <= 1000000000000000 / base; c *= base) ++g;  // B^g <= 10^15
    for (size_t n = 1; n <= g; ++n) {
      const mpz_class top = Power(base, n);
      std::vector<mpz_class> divisors = {top - 1, Power(base, n - 1) * (base / 2 + 1),
                                         Divisor(base, n, 3, rng)};
      if (n == 1) divisors.push_back(3);
      if (n == g) divisors.push_back(mpz_class("999999999999989"));  // a prime below 10^15
      for (const mpz_class& y : divisors) {
        if (y >= top || y < Power(base, n - 1)) continue;
        for (size_t m : {8 * P - 1, 8 * P, 16 * P + 7, 40 * P + 3, size_t{5000}}) {
          for (int shape = 0; shape < 5; ++shape) {
            const mpz_class limit = Power(base, m);
            mpz_class x;
            switch (shape) {
              case 0: x = limit / 2 + rng.get_z_range(limit / 2); break;
              case 1: x = limit - 1; break;
              case 2: x = (Power(base, m - n) - 1) * y + y - 1; break;
              case 3: {
                const mpz_class unit = y * Power(base, m / 2), most = limit / unit;
                x = (most - rng.get_z_range(most / 2)) * unit - 1;
                break;
              }
              default: x = (limit / y - rng.get_z_range(limit / y / 2)) * y;
            }
            const std::string what = "base " + std::to_string(base) + " n=" + std::to_string(n) +
                                     " y=" + y.get_str() + " m=" + std::to_string(m) +
                                     " shape " + std::to_string(shape);
            SetLimbBase(static_cast<int32_t>(base));
            const TInteger a = FromMpz(x);
            ASSERT_EQ(a.fDigits.size(), m) << what;
            const uint64_t d = y.get_ui();
            for (int form = 0; form < 3; ++form) {  // in place, apart, remainder alone
              std::vector<int64_t> q = a.fDigits;
              if (form == 1) q.assign(m, -7);
              uint64_t rem = 0;
              const bool ran = WordDivisorDivide(a.fDigits.data(), m, d, base,
                                                 form == 2 ? nullptr : q.data(), rem);
              ASSERT_EQ(ran, m >= 8 * P && d >= 3) << what;
              if (!ran) continue;
              EXPECT_EQ(mpz_class(std::to_string(rem)), mpz_class(x % y)) << what << " form " << form;
              if (form == 2) continue;
              TInteger qv;
              qv.Base = static_cast<int32_t>(base);
              qv.fDigits = q;
              qv.Sign = 1;
              qv.Normalize();
              EXPECT_BIG_EQ(qv, mpz_class(x / y)) << what << " form " << form;
            }
          }
        }
      }
    }
  }
  SetLimbBase(100000);
  EXPECT_TRUE(recorder.notices.empty());
}

// The row lanes (those of the profile this run has) on limb arrays: every
// base, divisors from the fewest coefficients the lanes take (three) to the
// most (40, past the 40 limbs any path gives them in the smaller bases), of
// every shape, and dividends from one coefficient short of the lanes'
// shortest to many pieces, with and without the quotient. The dividend
// shapes aim at the lanes' rare steps: all limbs B - 1; q y + y - 1 with
// every quotient limb B - 1, whose partial remainders are all y - 1, so
// that estimates just below a whole digit come out as a digit of C (or -1)
// every few steps, the carries run through whole pieces and out of their
// tops, and lanes end y away from the remainder entering the piece below;
// z y B^((m - n)/2) - 1, which does the same over its lower half; and an
// exact multiple (remainder 0).
TEST_F(BigIntShortDivisor, RowLanesMatchGmp) {
  gmp_randclass rng(gmp_randinit_mt);
  rng.seed(16180);
  const size_t P = Kernels().rowLanes;
  for (int64_t base : {10, 100, 1000, 10000, 100000, 1000000}) {
    size_t g = 0;  // limbs per coefficient of at most 10^6
    for (int64_t c = 1; c <= 1000000 / base; c *= base) ++g;
    std::vector<size_t> lengths = {2 * g + 1, 3 * g, 3 * g + 1, 7 * g, 40, 40 * g};
    if (base == 100000) lengths.insert(lengths.end(), {11, 12, 19, 24, 31});
    for (size_t n : lengths) {
      for (int shape = 0; shape < 4; ++shape) {
        const mpz_class y = Divisor(base, n, shape, rng);
        for (size_t coefficients : {8 * P - 1, 8 * P, 8 * P + 5, 16 * P + 7, size_t{3001}}) {
          const size_t m = coefficients * g;
          if (m < n) continue;
          for (int dividend = 0; dividend < 4; ++dividend) {
            const mpz_class limit = Power(base, m);
            mpz_class x;
            switch (dividend) {
              case 0: x = limit - 1; break;
              case 1: x = (Power(base, m - n) - 1) * y + y - 1; break;
              case 2: {
                const mpz_class unit = y * Power(base, (m - n) / 2), most = limit / unit;
                x = (most - rng.get_z_range(most / 2)) * unit - 1;
                break;
              }
              default: x = (limit / y - rng.get_z_range(limit / y / 2)) * y;
            }
            const std::string what = "base " + std::to_string(base) + " n=" + std::to_string(n) +
                                     " shape " + std::to_string(shape) + " m=" + std::to_string(m) +
                                     " dividend " + std::to_string(dividend);
            SetLimbBase(static_cast<int32_t>(base));
            const TInteger a = FromMpz(x), d = FromMpz(y);
            ASSERT_EQ(a.fDigits.size(), m) << what;
            ASSERT_EQ(d.fDigits.size(), n) << what;
            for (bool withQuotient : {true, false}) {
              std::vector<int64_t> q(m, -7), r(n, -7);
              const bool ran = RowLanesDivide(a.fDigits.data(), m, d.fDigits.data(), n, base,
                                              withQuotient ? q.data() : nullptr, r.data());
              ASSERT_EQ(ran, coefficients >= 8 * P) << what;
              if (!ran) continue;
              const auto inRange = [&](const std::vector<int64_t>& limbs) {
                return std::all_of(limbs.begin(), limbs.end(),
                                   [&](int64_t l) { return l >= 0 && l < base; });
              };
              EXPECT_TRUE(inRange(r)) << what;
              EXPECT_EQ(FromLimbs(r, base), mpz_class(x % y)) << what << (withQuotient ? "" : " remainder alone");
              if (withQuotient) {
                EXPECT_TRUE(inRange(q)) << what;
                EXPECT_EQ(FromLimbs(q, base), mpz_class(x / y)) << what;
              }
            }
          }
        }
      }
    }
  }
  SetLimbBase(100000);
  EXPECT_TRUE(recorder.notices.empty());
}

// The row lanes through the public forms, with their crossover lowered to
// the shortest quotient the lanes take, so that every length class from
// three coefficients to 40 limbs meets them in every base at a few thousand
// digits whatever the profile's tables say: every division form with both
// signs, quotients of all limbs B - 1 with remainders 0 and divisor - 1, and
// the int64_t forms by values above 10^15 (a few coefficients of 10^6 or
// less in every base).
TEST_F(BigIntShortDivisor, RowLanesThroughEveryForm) {
  TTuningOverride tuning;
  tuning->rowLanesFromQuotientLimbs = 0;
  tuning->rowLanesQuotientPerCoefficient = 0;
  tuning->rowLanesQuotientPerSquare = 0;
  tuning->rowLanesWithQuotientUpToLimbs = 40;
  tuning->rowLanesOverSmallDivisorFromQuotientLimbs = 0;
  gmp_randclass rng(gmp_randinit_mt);
  rng.seed(5772);
  const int64_t int64Divisors[] = {1000000000000037, -4611686018427387847, INT64_MAX, INT64_MIN};
  for (int32_t base : {10, 100, 1000, 10000, 100000, 1000000}) {
    SetLimbBase(base);
    size_t g = 0;  // limbs per coefficient of at most 10^6
    for (int64_t c = 1; c <= 1000000 / base; c *= base) ++g;
    for (size_t n = 2 * g + 1; n <= 40; ++n) {
      const mpz_class y = Divisor(base, n, static_cast<int>(n), rng);
      const std::string what = "base " + std::to_string(base) + " n=" + std::to_string(n);
      for (size_t digits : {size_t{3000}, size_t{12000}}) {
        mpz_class x = rng.get_z_range(Power(10, digits));
        if (n % 3 == 0) x = -x;
        ExpectEveryDivisionForm(x, n % 2 == 0 ? mpz_class(-y) : y, what + " digits " + std::to_string(digits));
      }
      const mpz_class qmax = Power(base, 12000 / DigitsOfBase(static_cast<uint64_t>(base))) - 1;
      for (const mpz_class& r : {mpz_class(0), mpz_class(y - 1)}) {
        TInteger q = FromMpz(qmax * y + r), rem;
        q.DivideRem(FromMpz(y), rem);
        EXPECT_BIG_EQ(q, qmax) << what;
        EXPECT_BIG_EQ(rem, r) << what;
        TInteger m = FromMpz(qmax * y + r);
        m.Modulo(FromMpz(y));
        EXPECT_BIG_EQ(m, r) << what;
      }
    }
    for (int64_t d : int64Divisors) {
      const mpz_class y(std::to_string(d));
      ExpectInt64Forms(rng.get_z_range(Power(10, 12000)), d, base);
      ExpectInt64Forms(-(Power(10, 12000) / y * y), d, base);  // remainder 0
    }
  }
  SetLimbBase(100000);
  EXPECT_TRUE(recorder.notices.empty());
}

}  // namespace
}  // namespace vorlane::testing
