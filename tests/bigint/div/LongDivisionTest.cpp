// Long divisors and quotients, where the recursive division runs: every
// division form against GMP at the lengths where the engine changes path,
// on carry-heavy operands, with aliasing, in other bases and through the
// fixed-modulus reducer.
#include "BigIntTestSupport.h"
#include "DivisionForms.h"
#include "LimbArrays.h"
#include "div/DivEngine.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vorlane::testing {
namespace {

using namespace bigint_detail;

class BigIntLongDivision : public BigIntTest {
 protected:
  void ExpectEveryForm(const mpz_class& x, const mpz_class& y, const std::string& what) {
    ExpectEveryDivisionForm(x, y, what);
  }

  // x = q * y + r with the given parts, divided; q and r must come back.
  void ExpectParts(const mpz_class& y, const mpz_class& q, const mpz_class& r,
                   const std::string& what) {
    TInteger quotient = FromMpz(q * y + r), rem;
    quotient.DivideRem(FromMpz(y), rem);
    EXPECT_BIG_EQ(quotient, q) << what;
    EXPECT_BIG_EQ(rem, r) << what;
  }
};

// Divisor lengths and quotient lengths (limbs of base 10^5) around the
// recursive engine's entry, the short/long quotient split (t + 1 = n), the
// top-part split (t = n / 2) and block counts above one; divisor lengths
// that pad to a block (251, 641) and ones that halve down exactly (640).
TEST_F(BigIntLongDivision, MatchesGmpAroundEverySwitch) {
  const size_t E = Tuning().recursiveDivideFromLimbs;
  struct Row {
    size_t n, t;
  };
  const Row rows[] = {{E - 1, E + 40}, {E, E - 1},   {E, E},       {E + 1, E},   {E + 1, E + 1},
                      {E + 10, E},     {640, 638},   {640, 639},   {640, 640},   {640, 641},
                      {641, 319},      {641, 320},   {641, 321},   {500, 1333},  {251, 800},
                      {1200, 260},     {900, 1801},  {E, 3 * E + 7}};
  OperandMaker maker(90210);
  for (const auto& [n, t] : rows) {
    // A dividend of n + t - 1 limbs whose top limb is large gives a quotient
    // of t limbs; the signs vary from row to row.
    const mpz_class y = maker.Make(n, OperandMaker::kRandom, maker.Next() % 2 == 0);
    const mpz_class x = maker.Make(n + t - 1, OperandMaker::kRandom, maker.Next() % 2 == 0);
    ExpectEveryForm(x, y, "n=" + std::to_string(n) + " t=" + std::to_string(t));
  }
  EXPECT_TRUE(recorder.notices.empty());
}

// Through the public forms on both sides of the Newton engine's entry: just
// below it (recursive), a short quotient at it (recursive), a 2n-by-n shape
// (one quotient limb over the top block), a top part of over half a block,
// several blocks, and the largest quotient and remainder on an all-nines
// divisor.
TEST_F(BigIntLongDivision, MatchesGmpAcrossTheNewtonEntry) {
  const size_t N = Tuning().newtonDivideFromLimbs;
  struct Row {
    size_t n, t;
  };
  const Row rows[] = {{N - 1, N + 5}, {N, N - 2}, {N, N + 1}, {N, N + N / 2 + 3}, {N + 1, 3 * N + 7}};
  OperandMaker maker(31337);
  for (const auto& [n, t] : rows) {
    const mpz_class y = maker.Make(n, OperandMaker::kRandom, maker.Next() % 2 == 0);
    const mpz_class x = maker.Make(n + t - 1, OperandMaker::kRandom, maker.Next() % 2 == 0);
    ExpectEveryForm(x, y, "n=" + std::to_string(n) + " t=" + std::to_string(t));
  }
  const mpz_class nines = Power(100000, N) - 1;
  ExpectParts(nines, Power(100000, N + 1) - 1, nines - 1, "all nines");
  EXPECT_TRUE(recorder.notices.empty());
}

// Quotients shorter than the divisor (and up to it and a limb), where the
// quotient comes from the divisor's top limbs: from one limb to past the
// divisor's length, at and around the recursive entry, the divisor lengths
// where the whole division leaves the schoolbook and Newton's entry, on random and
// all-nines operands and with remainders 0 and y - 1 (which put the
// estimate's guard limbs at both ends and send it the full way), through
// every division form.
TEST_F(BigIntLongDivision, ShortQuotientsThroughEveryForm) {
  const size_t E = Tuning().recursiveDivideFromLimbs;
  const size_t whole = std::max(E, Tuning().balancedSchoolbookBelowLimbs);
  OperandMaker maker(2027);
  // The estimate runs from quotients of Newton's entry less two limbs.
  const size_t newton = Tuning().newtonDivideFromLimbs + 50;
  for (size_t n : {whole - 1, whole, whole + 7, 2 * whole + 3, newton}) {
    // Every length at the switches; at twice the balanced limit (the
    // longest operands of the suite) a few.
    std::vector<size_t> lengths = {1, 2, E - 1, E, E + 1, n / 2, n - 3, n - 2, n - 1, n, n + 1, n + 2};
    if (n == 2 * whole + 3) lengths = {E, n / 2, n - 2, n + 1};
    std::erase_if(lengths, [&](size_t t) { return t == 0 || t > n + 2; });
    const mpz_class y = maker.Make(n, OperandMaker::kRandom, false);
    const mpz_class nines = Power(100000, n) - 1;
    for (size_t t : lengths) {
      const std::string what = "n=" + std::to_string(n) + " t=" + std::to_string(t);
      const mpz_class q = abs(maker.Make(t, OperandMaker::kRandom, false));
      const mpz_class r = abs(maker.Make(n, OperandMaker::kRandom, false)) % y;
      ExpectEveryForm(q * y + r, t % 2 == 0 ? y : mpz_class(-y), what);
      ExpectEveryForm(-(q * y), y, what + " remainder 0");
      ExpectEveryForm(q * y + y - 1, y, what + " remainder y-1");
      ExpectEveryForm(Power(100000, n + t - 1) - 1, nines, what + " all nines");
    }
  }
  EXPECT_TRUE(recorder.notices.empty());
}

// Where the quotient comes from the divisor's top limbs, the remainder
// comes from the product modulo B^L - 1 (L >= n): divisors with L just
// above n (6139 limbs in base 10^5, L = 6144), whose dividend folds over
// twice, and with L = n, where a remainder in the divisor's upper half
// often makes the residue of the product the larger one (the difference
// then wraps); quotients up to the divisor and a limb and half of it;
// remainders 0 and y - 1 (the ends of the window the residue stands for,
// which the estimate mostly declines), and all-nines operands.
TEST_F(BigIntLongDivision, RemaindersFromTheCyclicProduct) {
  OperandMaker maker(6144);
  for (size_t n : {size_t{6139}, size_t{6144}}) {
    const mpz_class y = maker.Make(n, OperandMaker::kRandom, false);
    const mpz_class nines = Power(100000, n) - 1;
    // Quotients of t limbs and one more where the dividend's top limb is large.
    for (size_t t : {n, n - 1, n / 2}) {
      ASSERT_NE(CyclicProductLimbs(n, t, n, 100000), 0u) << n << " " << t;
      const std::string what = "n=" + std::to_string(n) + " t=" + std::to_string(t);
      for (int i = 0; i < 3; ++i) {
        const mpz_class q = abs(maker.Make(t, OperandMaker::kRandom, false));
        const mpz_class r = y / 2 + abs(maker.Make(n, OperandMaker::kRandom, false)) % (y / 2);
        ExpectParts(y, q, r, what);
      }
      const mpz_class q = abs(maker.Make(t, OperandMaker::kRandom, false));
      ExpectParts(y, q, 0, what + " remainder 0");
      ExpectParts(y, q, y - 1, what + " remainder y-1");
      ExpectParts(nines, Power(100000, t) - 1, nines - 1, what + " all nines");
    }
    // A dividend of 2n - 1 limbs whose low L limbs are B^L - 1 - 12345 and
    // whose top is B^(2n - 1 - L) / 2: the sum of the two carries past limb
    // L, and the carry comes back at the bottom. The divisor's top limb is
    // at least B/2, so the engine takes the dividend as it is.
    const size_t L = 6144;
    const mpz_class wide = Power(100000, n - 1) * 60000 + abs(maker.Make(n - 1, OperandMaker::kRandom, false));
    const mpz_class x = Power(100000, 2 * n - 1 - L) / 2 * Power(100000, L) + Power(100000, L) - 12346;
    ExpectEveryForm(x, wide, "n=" + std::to_string(n) + " carry past limb L");
  }
  EXPECT_TRUE(recorder.notices.empty());
}

// The quotient estimate itself: it settles random quotients (checked
// against GMP) and declines the exact ones, whose guard limbs come out
// near zero, rather than give a wrong quotient.
TEST_F(BigIntLongDivision, QuotientEstimateSettlesOrDeclines) {
  OperandMaker maker(77);
  const int64_t base = 100000;
  int settled = 0, declined = 0;
  for (size_t n : {size_t{40}, size_t{150}, size_t{700}}) {
    for (size_t t : {size_t{1}, n / 3, n - 2, n + 1}) {
      // A divisor with its top limb at least B/2, as the engines want it.
      const mpz_class y = Power(100000, n - 1) * 60000 + abs(maker.Make(n - 1, OperandMaker::kRandom, false));
      const mpz_class q = abs(maker.Make(t, OperandMaker::kRandom, false));
      for (const mpz_class& r : {mpz_class(abs(maker.Make(n, OperandMaker::kRandom, false)) % y), mpz_class(0)}) {
        const mpz_class x = q * y + r;
        const TInteger u = FromMpz(x), w = FromMpz(y);
        std::vector<int64_t> quotient(u.fDigits.size() - n + 1);
        if (NewtonQuotient(u.fDigits.data(), u.fDigits.size(), w.fDigits.data(), n, base, quotient.data())) {
          ++settled;
          TInteger got;
          got.Base = static_cast<int32_t>(base);
          got.Sign = 1;
          got.fDigits = quotient;
          got.Normalize();
          EXPECT_BIG_EQ(got, q) << "n=" << n << " t=" << t;
          EXPECT_NE(r, 0) << "an exact quotient settled: n=" << n << " t=" << t;
        } else {
          ++declined;
        }
      }
    }
  }
  EXPECT_GT(settled, 0);
  EXPECT_GT(declined, 0);
}

// Operands that put the trial quotients at their correction limits: all
// limbs B-1, divisors whose top limb is 1 (scaled by B/2) or exactly B/2
// (not scaled), long runs of zero limbs, and remainders of 0, 1 and y - 1
// under quotients of all B-1 limbs and of one limb with zeros below.
TEST_F(BigIntLongDivision, CarryHeavyOperandsAndCorrectionEdges) {
  OperandMaker maker(4242);
  for (size_t n : {size_t{300}, size_t{800}}) {
    const mpz_class top1 = Power(100000, n - 1) + maker.Make(n - 2, OperandMaker::kRandom, false);
    const mpz_class half = Power(100000, n - 1) * 50000;
    const mpz_class sparse = Power(100000, n - 1) * 7 + Power(100000, n / 2) * 3 + 1;
    const mpz_class nines = Power(100000, n) - 1;
    const mpz_class divisors[] = {top1, half, sparse, nines};
    for (size_t t : {n / 3, n, 2 * n + 1}) {
      const mpz_class qs[] = {Power(100000, t) - 1, Power(100000, t - 1),
                              abs(maker.Make(t, OperandMaker::kRandom, false))};
      for (size_t i = 0; i < 4; ++i) {
        const mpz_class& y = divisors[i];
        for (const mpz_class& q : qs)
          for (const mpz_class& r : {mpz_class(0), mpz_class(1), mpz_class(y - 1)})
            ExpectParts(y, q, r, "n=" + std::to_string(n) + " t=" + std::to_string(t) +
                                     " divisor " + std::to_string(i));
      }
      ExpectEveryForm(-(Power(100000, n + t) - 1), nines, "all nines t=" + std::to_string(t));
      ExpectEveryForm(Power(100000, n + t - 1) * 3 + 1, -sparse, "zero runs t=" + std::to_string(t));
    }
  }
  EXPECT_TRUE(recorder.notices.empty());
}

// The aliasing forms the short division also covers: remain is the value,
// the divisor, or both are the value.
TEST_F(BigIntLongDivision, AliasedArgumentsAtLength) {
  OperandMaker maker(777);
  const mpz_class x = maker.Make(1500, OperandMaker::kRandom, true);
  const mpz_class y = maker.Make(600, OperandMaker::kRandom, false);
  TInteger a = FromMpz(x);
  a.DivideRem(a, a);
  EXPECT_BIG_EQ(a, 0);
  TInteger b = FromMpz(x), c = FromMpz(y);
  b.DivideRem(c, c);
  EXPECT_BIG_EQ(b, mpz_class(x / y));
  EXPECT_BIG_EQ(c, mpz_class(x % y));
  TInteger d = FromMpz(x);
  d.Divide(d);
  EXPECT_BIG_EQ(d, 1);
  TInteger m = FromMpz(x);
  m.Modulo(m);
  EXPECT_BIG_EQ(m, 0);
  TInteger g = FromMpz(x);
  g.DivideRem(FromMpz(y), g);
  EXPECT_BIG_EQ(g, mpz_class(x % y));
  for (const mpz_class& dv : {y, mpz_class(-y)}) {
    mpz_class floorRem, euclidRem;
    mpz_fdiv_r(floorRem.get_mpz_t(), x.get_mpz_t(), dv.get_mpz_t());
    mpz_mod(euclidRem.get_mpz_t(), x.get_mpz_t(), dv.get_mpz_t());
    TInteger f = FromMpz(x), e = FromMpz(x);
    f.DivideRemFloor(FromMpz(dv), f);
    e.DivideRemEuclidean(FromMpz(dv), e);
    EXPECT_BIG_EQ(f, floorRem);
    EXPECT_BIG_EQ(e, euclidRem);
  }
  EXPECT_TRUE(recorder.notices.empty());
}

// Long divisions in the smallest and largest bases and in 10^4, the
// smallest that carries only two limbs under the trial window, and on a
// value written in a base other than the unit's.
TEST_F(BigIntLongDivision, OtherBases) {
  OperandMaker maker(1010);
  for (int32_t base : {10, 1000, 10000, 1000000}) {
    SetLimbBase(base);
    // 2600 digits: 2600 limbs in base 10, 650 in base 10^4, about 430 in 10^6.
    const mpz_class x = maker.Make(1040, OperandMaker::kRandom, true);
    const mpz_class y = maker.Make(520, OperandMaker::kAllNines, false) - 12345;
    ExpectEveryForm(x, y, "base " + std::to_string(base));
  }
  SetLimbBase(100000);
  TInteger v;
  v.Base = 1000;
  const mpz_class x = maker.Make(1000, OperandMaker::kRandom, false);
  const mpz_class y = maker.Make(400, OperandMaker::kRandom, true);
  v.Assign(FromMpz(x));
  TInteger r;
  v.DivideRem(FromMpz(y), r);
  EXPECT_EQ(v.Base, 1000);
  EXPECT_BIG_EQ(v, mpz_class(x / y));
  EXPECT_BIG_EQ(r, mpz_class(x % y));
  EXPECT_TRUE(recorder.notices.empty());
}

// The schoolbook kernel (divisors below the recursive entry) in every limb
// base: divisors whose top limb is 1 (scaled by B/2), already B/2, or whose
// limbs are all B - 1; quotients of one to three digits, and lengths around
// the carry pass every 256 quotient digits (the kernel may take digits in
// pairs between passes); remainders 0 and divisor - 1, where the trial digit
// is most often one off.
TEST_F(BigIntLongDivision, SchoolbookKernelInEveryBase) {
  gmp_randclass rng(gmp_randinit_mt);
  rng.seed(9001);
  for (int32_t base : {10, 100, 1000, 10000, 100000, 1000000}) {
    SetLimbBase(base);
    auto power = [&](size_t limbs) {
      mpz_class p;
      mpz_ui_pow_ui(p.get_mpz_t(), static_cast<unsigned long>(base), limbs);
      return p;
    };
    for (size_t n : {size_t{2}, size_t{3}, size_t{4}, size_t{9}, size_t{120}}) {
      const mpz_class divisors[] = {power(n - 1) + 1, power(n - 1) + rng.get_z_range(power(n - 1)),
                                    power(n - 1) * (base / 2) + rng.get_z_range(power(n - 1)),
                                    power(n) - 1};
      for (size_t t : {size_t{1}, size_t{2}, size_t{3}, size_t{255}, size_t{256}, size_t{258},
                       size_t{513}}) {
        const mpz_class qs[] = {power(t) - 1, power(t - 1) + rng.get_z_range(power(t))};
        for (size_t i = 0; i < 4; ++i) {
          const mpz_class& y = divisors[i];
          for (const mpz_class& q : qs)
            for (const mpz_class& r : {mpz_class(0), mpz_class(y - 1), mpz_class(rng.get_z_range(y))})
              ExpectParts(y, q, r, "base " + std::to_string(base) + " n=" + std::to_string(n) +
                                       " t=" + std::to_string(t) + " divisor " + std::to_string(i));
        }
      }
      ExpectEveryForm(-(power(n + 40) - 1), divisors[3], "all limbs B - 1, n=" + std::to_string(n));
    }
  }
  SetLimbBase(100000);
  EXPECT_TRUE(recorder.notices.empty());
}

// The reducer that ModPow and the primality rounds use, with a modulus long
// enough for the recursive engine.
TEST_F(BigIntLongDivision, ModReducerWithALongModulus) {
  OperandMaker maker(31337);
  const mpz_class m = maker.Make(400, OperandMaker::kRandom, true);
  const ModReducer reducer(FromMpz(m));
  for (size_t len : {size_t{399}, size_t{800}, size_t{1300}}) {
    for (bool negative : {false, true}) {
      const mpz_class x = maker.Make(len, OperandMaker::kRandom, negative);
      TInteger v = FromMpz(x);
      reducer.Reduce(v);
      mpz_class r;
      mpz_tdiv_r(r.get_mpz_t(), x.get_mpz_t(), m.get_mpz_t());
      EXPECT_BIG_EQ(v, r) << len;
    }
  }
}

// Newton's quotient estimate may sit several units below the quotient when
// the divisor lies just below a power of the base and its reciprocal's
// fraction is close to 1: y = 10^13000 - 10^6500 + 1 under quotients of
// 10^13050 - 2*10^13000 - 3 and its neighbours needs the final correction
// more than once. Remainders 0, 1 and y - 1 put the estimate at the edges.
TEST_F(BigIntLongDivision, NewtonsFinalCorrectionRepeats) {
  auto power10 = [](unsigned long e) {
    mpz_class p;
    mpz_ui_pow_ui(p.get_mpz_t(), 10, e);
    return p;
  };
  const mpz_class y = power10(13000) - power10(6500) + 1;
  const mpz_class qs[] = {(power10(50) - 2) * power10(13000) - 3, (power10(50) - 1) * power10(13000) - 1,
                          power10(13050) - 1, (power10(49) - 7) * power10(13001)};
  for (const mpz_class& q : qs)
    for (const mpz_class& r : {mpz_class(0), mpz_class(1), mpz_class(y - 1)})
      ExpectParts(y, q, r, "q of " + std::to_string(q.get_str().size()) + " digits");
  ExpectEveryForm(qs[0] * y, y, "the issue's dividend");
  EXPECT_TRUE(recorder.notices.empty());
}

// Millions of digits, with the current product engine: only in the long run.
TEST_F(BigIntLongDivision, VeryLongOperandsInTheLongRun) {
  if (!LongTests()) GTEST_SKIP() << "VORLANE_LONG_TESTS=1 runs this";
  OperandMaker maker(5);
  // Limbs of base 10^5: the last row divides 2*10^7 digits by 10^7.
  for (const auto& [n, t] : {std::pair<size_t, size_t>{200000, 200001}, {400000, 50000},
                             {60000, 500000}, {2000000, 2000001}}) {
    const mpz_class y = maker.Make(n, OperandMaker::kRandom, true);
    const mpz_class x = maker.Make(n + t - 1, OperandMaker::kRandom, false);
    TInteger q = FromMpz(x), r;
    q.DivideRem(FromMpz(y), r);
    mpz_class tq, tr;
    mpz_tdiv_qr(tq.get_mpz_t(), tr.get_mpz_t(), x.get_mpz_t(), y.get_mpz_t());
    EXPECT_BIG_EQ(q, tq) << n << " " << t;
    EXPECT_BIG_EQ(r, tr) << n << " " << t;
  }
}

}  // namespace
}  // namespace vorlane::testing

namespace vorlane::testing {
namespace {

// The Newton engine on limb arrays directly: divisors already scaled (top
// limb at least B/2), reciprocals of one exact division and of several
// Newton levels, quotients from one block to several.
TEST_F(BigIntLongDivision, NewtonEngineMatchesGmp) {
  OperandMaker maker(2024);
  const int64_t B = 100000;
  struct Row {
    size_t n, t;
  };
  const size_t leaf = Tuning().newtonReciprocalLeafLimbs;
  const Row rows[] = {{leaf, leaf},
                      {leaf + 1, leaf + 1},
                      {2 * leaf + 1, 2 * leaf},
                      {777, 776},
                      {777, 778},
                      {1024, 3000},
                      {300, 150},
                      // A top part of a few quotient limbs over a full block.
                      {777, 877},
                      {2 * leaf + 1, 4 * leaf + 5}};
  for (const auto& [n, t] : rows) {
    for (int shape = 0; shape < 3; ++shape) {
      // Divisor: top limb at least B/2; all B-1, exactly B/2 then zeros, or random.
      mpz_class top;
      mpz_ui_pow_ui(top.get_mpz_t(), static_cast<unsigned long>(B), n - 1);
      mpz_class y = shape == 0   ? mpz_class(top * B - 1)
                    : shape == 1 ? mpz_class(top * (B / 2))
                                 : mpz_class(top * (B / 2 + static_cast<int64_t>(maker.Next() % (B / 2))) +
                                             abs(maker.Make(n - 1, OperandMaker::kRandom, false)) % top);
      mpz_class x = abs(maker.Make(n + t - 1, OperandMaker::kRandom, false));
      if (shape == 0) {
        // The largest quotient of t limbs and the largest remainder.
        mpz_class qmax;
        mpz_ui_pow_ui(qmax.get_mpz_t(), static_cast<unsigned long>(B), t);
        x = y * (qmax - 1) + y - 1;
      }
      const TInteger a = FromMpz(x), d = FromMpz(y);
      ASSERT_EQ(d.fDigits.size(), n);
      ASSERT_GE(d.fDigits.back(), B / 2);
      std::vector<int64_t> q(a.fDigits.size() - n + 1), r(n);
      NewtonDivide(a.fDigits.data(), a.fDigits.size(), d.fDigits.data(), n, B, q.data(), r.data());
      TInteger qv, rv;
      qv.Base = rv.Base = static_cast<int32_t>(B);
      qv.fDigits = q;
      rv.fDigits = r;
      qv.Sign = rv.Sign = 1;
      qv.Normalize();
      rv.Normalize();
      EXPECT_BIG_EQ(qv, mpz_class(x / y)) << n << " " << t << " shape " << shape;
      EXPECT_BIG_EQ(rv, mpz_class(x % y)) << n << " " << t << " shape " << shape;
    }
  }
}

}  // namespace
}  // namespace vorlane::testing

namespace vorlane::testing {
namespace {

// The recursive engine on limb arrays directly, with its crossovers lowered
// so that a few dozen limbs reach every part on any profile: short
// quotients, the block recursion (2n-by-n and 3h-by-2h steps, divisors
// padded to whole blocks, odd halves left to the schoolbook), long
// quotients whose top part is shorter or longer than half a block, and
// Newton's engine above its entry; in the smallest, the unit's and the
// largest base.
TEST_F(BigIntLongDivision, RecursiveEngineOnLimbsAtLoweredCrossovers) {
  TTuningOverride tuning;
  tuning->recursiveDivideFromLimbs = 24;
  tuning->recursiveLeafLimbs = 6;
  tuning->newtonDivideFromLimbs = 150;
  tuning->newtonReciprocalLeafLimbs = 20;
  tuning->balancedSchoolbookBelowLimbs = 0;
  gmp_randclass rng(gmp_randinit_mt);
  rng.seed(2500);
  struct Row {
    size_t n, t;
  };
  const Row rows[] = {{24, 24},  {25, 24},  {40, 24},  {48, 47},  {49, 97},  {64, 64},  {77, 200},
                      {96, 150}, {97, 30},  {120, 390}, {149, 149}, {150, 151}, {161, 500}};
  for (const int64_t base : {int64_t{10}, int64_t{100000}, int64_t{1000000}}) {
    auto power = [&](size_t limbs) {
      mpz_class p;
      mpz_ui_pow_ui(p.get_mpz_t(), static_cast<unsigned long>(base), limbs);
      return p;
    };
    auto limbsOf = [&](const mpz_class& v, size_t count) {
      std::vector<int64_t> out(count, 0);
      mpz_class x = v;
      for (size_t i = 0; i < count; ++i) {
        out[i] = mpz_class(x % static_cast<unsigned long>(base)).get_si();
        x /= static_cast<unsigned long>(base);
      }
      return out;
    };
    auto valueOf = [&](const std::vector<int64_t>& limbs) {
      mpz_class v = 0;
      for (size_t i = limbs.size(); i-- > 0;) v = v * static_cast<unsigned long>(base) + limbs[i];
      return v;
    };
    for (const auto& [n, t] : rows) {
      for (int shape = 0; shape < 3; ++shape) {
        // The engines take divisors scaled to a top limb of at least B/2.
        const mpz_class top = power(n - 1) * (base / 2);
        const mpz_class y = shape == 0 ? mpz_class(power(n) - 1) : mpz_class(top + rng.get_z_range(top));
        const size_t m = n + t - 1;
        mpz_class x = shape == 1 ? mpz_class(y * (power(t) - 1) + y - 1)
                                 : mpz_class(rng.get_z_range(power(m) - power(m - 1)) + power(m - 1));
        if (x >= power(m)) x = power(m) - 1;
        const std::vector<int64_t> u = limbsOf(x, m), w = limbsOf(y, n);
        std::vector<int64_t> q(t, -1), r(n, -1);
        RecursiveDivide(u.data(), m, w.data(), n, base, q.data(), r.data());
        const std::string what = "base " + std::to_string(base) + " n=" + std::to_string(n) +
                                 " t=" + std::to_string(t) + " shape " + std::to_string(shape);
        EXPECT_EQ(valueOf(q), mpz_class(x / y)) << what;
        EXPECT_EQ(valueOf(r), mpz_class(x % y)) << what;
      }
    }
  }
  EXPECT_TRUE(recorder.notices.empty());
}

}  // namespace
}  // namespace vorlane::testing
