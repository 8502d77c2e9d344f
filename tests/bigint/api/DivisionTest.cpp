// Division and remainders: the sign conventions, the engines and GMP.
#include "BigIntTestSupport.h"
#include "DivisionForms.h"

#include <functional>
#include <limits>

namespace vorlane::testing {
namespace {

using namespace bigint_detail;

// These tests check quotients and remainders from each division form against sign tables, C++
// integer division and GMP. The forms share one truncating convention except the floor and
// Euclidean ones, which adjust the quotient and remainder afterwards when the signs call for it.
// Small operands exercise division by a single limb, while longer ones reach the trial-digit
// engine, whose correction step gets operands built for it. Further tests cover shared arguments,
// zero divisors and values kept in a base other than the unit's, where roots, modular powers, gcd
// and inverses are run too because they depend on division.
constexpr int64_t kMinInt64 = std::numeric_limits<int64_t>::min();

class BigIntDivision : public BigIntTest {};

// One row holds a dividend, a divisor and three pairs of quotient and remainder: truncated,
// floored and Euclidean. Each pair satisfies a = q * b + r. For -7 / -2 the first two are 3 and
// -1, as that remainder already has the divisor's sign, while the Euclidean pair is 4 and 1
// because its remainder may not be negative.
struct SignRow {
  int64_t a, b;
  int64_t tq, tr, fq, fr, eq, er;
};

TEST_F(BigIntDivision, SignTableForEveryMethod) {
  const SignRow rows[] = {
      {7, 2, 3, 1, 3, 1, 3, 1},       {-7, 2, -3, -1, -4, 1, -4, 1},
      {7, -2, -3, 1, -4, -1, -3, 1},  {-7, -2, 3, -1, 3, -1, 4, 1},
      {-3, 7, 0, -3, -1, 4, -1, 4},   {3, -7, 0, 3, -1, -4, 0, 3},
      {0, 5, 0, 0, 0, 0, 0, 0},       {-6, 3, -2, 0, -2, 0, -2, 0},
  };
  for (const auto& r : rows) {
    // Operands of one limb take the short division, of several the long one:
    // scale both by 10^12 with the same quotient and a scaled remainder.
    for (const int64_t scale : {int64_t{1}, int64_t{1000000000000}}) {
      // Scaling both operands leaves the quotient alone and multiplies the remainder: -7 * 10^12
      // over 2 * 10^12 still truncates to -3, with remainder -10^12. The products stay far inside
      // the int64 range.
      const TInteger a(r.a * scale), b(r.b * scale);
      auto check = [&](TInteger q, TInteger rem, int64_t eq, int64_t er, const char* what) {
        EXPECT_BIG_EQ(q, eq) << what << " " << r.a << "/" << r.b << " scale " << scale;
        EXPECT_BIG_EQ(rem, mpz_class(std::to_string(er)) * mpz_class(std::to_string(scale)))
            << what << " " << r.a << "/" << r.b;
      };
      // The same remainder variable serves all four forms in turn, so each call must overwrite
      // what the previous one left, its sign included.
      TInteger q = a, rem;
      q.DivideRem(b, rem);
      check(q, rem, r.tq, r.tr, "DivideRem");
      q = a;
      q.DivideRemTrunc(b, rem);
      check(q, rem, r.tq, r.tr, "DivideRemTrunc");
      q = a;
      q.DivideRemFloor(b, rem);
      check(q, rem, r.fq, r.fr, "DivideRemFloor");
      q = a;
      q.DivideRemEuclidean(b, rem);
      check(q, rem, r.eq, r.er, "DivideRemEuclidean");
      TInteger d = a, m = a;
      d.Divide(b);
      m.Modulo(b);
      EXPECT_BIG_EQ(d, r.tq);
      EXPECT_BIG_EQ(m, mpz_class(std::to_string(r.tr)) * mpz_class(std::to_string(scale)));
      // The int64 overloads are called with the unscaled divisor, which matches the dividend only
      // in the first round.
      if (scale == 1) {
        TInteger d64 = a, m64 = a;
        d64.Divide(r.b);
        m64.Modulo(r.b);
        EXPECT_BIG_EQ(d64, r.tq);
        EXPECT_BIG_EQ(m64, r.tr);
      }
    }
  }
}

TEST_F(BigIntDivision, DivisionByZeroIsSilent) {
  TInteger big = FromMpz(mpz_class("123456789012345678901234567890"));
  for (const TInteger& v : {TInteger(-17), big}) {
    // The remainder starts at 5, and the int64 one below at 99, so the expected zero can only come
    // from the call writing it. On a zero divisor the dividend stays as it was and the remainder
    // becomes 0, which means that a = q * b + r does not hold in this case.
    TInteger d = v, d64 = v, m = v, m64 = v, q = v, rem(5);
    d.Divide(TInteger(0));
    d64.Divide(int64_t{0});
    m.Modulo(TInteger(0));
    m64.Modulo(int64_t{0});
    q.DivideRemFloor(TInteger(0), rem);
    EXPECT_EQ(ToMpz(d), ToMpz(v));
    EXPECT_EQ(ToMpz(d64), ToMpz(v));
    EXPECT_BIG_EQ(m, 0);
    EXPECT_BIG_EQ(m64, 0);
    EXPECT_EQ(ToMpz(q), ToMpz(v));
    EXPECT_BIG_EQ(rem, 0);
    TInteger e = v;
    int64_t r = 99;
    DivideRemInt64(e, 0, r);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(ToMpz(e), ToMpz(v));
  }
  EXPECT_TRUE(recorder.notices.empty());
}

TEST_F(BigIntDivision, SpecialDivisors) {
  const mpz_class x("-98765432109876543210");
  TInteger one = FromMpz(x), minus = FromMpz(x);
  one.Divide(int64_t{1});
  minus.Divide(int64_t{-1});
  EXPECT_BIG_EQ(one, x);
  EXPECT_BIG_EQ(minus, -x);
  TInteger big = FromMpz(mpz_class("100000000000000000000"));
  // 10^20 / -2^63 is about -10.8 and truncates to -10. The divisor's magnitude, 2^63, is one more
  // than an int64 can hold, so it cannot simply be negated in that type.
  big.Divide(kMinInt64);
  EXPECT_BIG_EQ(big, -10);
  // The largest int64 is one less than the divisor's magnitude, so the quotient is 0 and the
  // remainder below is the whole dividend, with the dividend's sign.
  TInteger smaller(std::numeric_limits<int64_t>::max());
  smaller.Divide(kMinInt64);
  EXPECT_BIG_EQ(smaller, 0);
  TInteger m(std::numeric_limits<int64_t>::max());
  m.Modulo(kMinInt64);
  EXPECT_BIG_EQ(m, mpz_class("9223372036854775807"));
}

TEST_F(BigIntDivision, ShortDivisionAndHalving) {
  struct Case {
    int64_t value, d;
  };
  // C++ division truncates toward zero and gives the remainder the dividend's sign, so the
  // built-in operators serve as the oracle. In -100000 / 2 the top limb 1 yields 0 and passes its
  // remainder down as 100000, which gives 50000 and leaves a zero top limb to trim.
  const Case cases[] = {{-7, 2}, {7, 2}, {12345678901234, 3}, {-12345678901234, -7},
                        {99999, 99999}, {-100000, 2}, {5, -2}, {123456789, 123456789}};
  for (const auto& c : cases) {
    TInteger v(c.value);
    int64_t rem = 0;
    DivideRemInt64(v, c.d, rem);
    EXPECT_BIG_EQ(v, c.value / c.d) << c.value << "/" << c.d;
    EXPECT_EQ(rem, c.value % c.d) << c.value << "%" << c.d;
  }
  TInteger h = FromMpz(mpz_class("-1000000000000000000001"));
  DivideBy2(h);
  // Half of the odd magnitude ends in .5, and the fraction is dropped toward zero for a negative
  // value as well. An arithmetic shift would round to the next lower integer instead.
  EXPECT_BIG_EQ(h, mpz_class("-500000000000000000000"));
  TInteger one(1);
  DivideBy2(one);
  EXPECT_BIG_EQ(one, 0);
}

TEST_F(BigIntDivision, LongDivisionCorrectsTheTrialDigit) {
  // The first trial digit is 2 and the correction lowers it to 1.
  TInteger q(1000000000000000), rem;
  // The divisor has the limbs 50000, 0 and 99999 from the top, and the dividend is 1 followed by
  // three zero limbs. Dividing 100000 by the top limb suggests 2, but twice the divisor is
  // 1000000000199998, more than the dividend, so the digit has to drop to 1.
  q.DivideRem(TInteger(500000000099999), rem);
  EXPECT_BIG_EQ(q, 1);
  EXPECT_BIG_EQ(rem, 499999999900001);
  TInteger d(1234567890123456789);
  d.Divide(int64_t{123456789});
  EXPECT_BIG_EQ(d, 10000000001);
  // A dividend with fewer limbs than the divisor has no quotient digit to work out: the quotient
  // is 0 and the dividend itself becomes the remainder.
  TInteger shorter(123), r2;
  shorter.DivideRem(TInteger(12345678901), r2);
  EXPECT_BIG_EQ(shorter, 0);
  EXPECT_BIG_EQ(r2, 123);
  EXPECT_TRUE(recorder.notices.empty());
}

TEST_F(BigIntDivision, AliasedArguments) {
  const mpz_class x("-123456789012345678901234567");
  TInteger a = FromMpz(x);
  // Value, divisor and remainder are all one object, so the quotient 1 is overwritten and the
  // remainder 0 is what is left.
  a.DivideRem(a, a);  // the remainder is written last
  EXPECT_BIG_EQ(a, 0);
  TInteger b = FromMpz(x), c = FromMpz(mpz_class("98765432109"));
  b.DivideRem(c, c);  // the divisor is read before remain is written
  EXPECT_BIG_EQ(b, mpz_class(x / mpz_class("98765432109")));
  EXPECT_BIG_EQ(c, mpz_class(x % mpz_class("98765432109")));
  TInteger d = FromMpz(x);
  d.Divide(d);
  EXPECT_BIG_EQ(d, 1);
  TInteger e = FromMpz(x), r;
  e.DivideRemEuclidean(e, r);
  EXPECT_BIG_EQ(e, 1);
  EXPECT_BIG_EQ(r, 0);
  // remain is the value itself in the Floor and Euclidean forms: the shared
  // variable ends as the adjusted remainder, also where the adjustment runs.
  const mpz_class pairs[][2] = {{-7, 5},   {-17, 5}, {-7, -5}, {7, -5}, {7, 5}, {-10, 5},
                                {mpz_class("-70000000000000"), mpz_class("50000000000001")},
                                {mpz_class("70000000000000"), mpz_class("-50000000000001")}};
  // For -7 / 5 the truncated remainder -2 becomes 3 in both forms. For 7 / -5 the floored
  // remainder is -3 and the Euclidean one 2, and -10 / 5 needs no adjustment. The last two pairs
  // repeat the mixed signs with operands of several limbs.
  for (const auto& [n, dv] : pairs) {
    mpz_class floorRem, euclidRem;
    mpz_fdiv_r(floorRem.get_mpz_t(), n.get_mpz_t(), dv.get_mpz_t());
    // GMP's mpz_mod ignores the divisor's sign and never returns a negative result, which is the
    // Euclidean remainder.
    mpz_mod(euclidRem.get_mpz_t(), n.get_mpz_t(), dv.get_mpz_t());
    TInteger f = FromMpz(n), g = FromMpz(n);
    f.DivideRemFloor(FromMpz(dv), f);
    g.DivideRemEuclidean(FromMpz(dv), g);
    EXPECT_BIG_EQ(f, floorRem) << "floor " << n << "/" << dv;
    EXPECT_BIG_EQ(g, euclidRem) << "euclidean " << n << "/" << dv;
  }
}

// A value keeps its base across a change of the unit base, and temporaries
// are written in the unit base: the long division must still work on the
// value's own limbs. Every operation that reaches it runs here on values in a
// smaller and a larger base than the unit's, with divisors in either base;
// the dividends include ones with fewer limbs than the divisor once written
// in the unit base.
TEST_F(BigIntDivision, ValuesInAnotherBaseDivideInTheirOwnLimbs) {
  auto inBase = [](const mpz_class& x, int32_t base) {
    TInteger v;
    // The base must be set before Assign: a record that already has a base converts the source
    // into it, whereas a blank one would adopt the source's base and the test would lose its
    // point.
    v.Base = base;
    v.Assign(FromMpz(x));
    return v;
  };
  auto pow10 = [](unsigned long k) {
    mpz_class p;
    mpz_ui_pow_ui(p.get_mpz_t(), 10, k);
    return p;
  };
  OperandMaker maker(577);
  const mpz_class dividends[] = {mpz_class(1234567), mpz_class("12345678901"),
                                 mpz_class("-123456789012345678901234567890"), pow10(120) - 1,
                                 maker.Make(60, OperandMaker::kRandom, true)};
  const mpz_class divisors[] = {mpz_class(1000),  mpz_class(-4321),  mpz_class(1000000000),
                                pow10(26),        pow10(60) + 7,     maker.Make(8, OperandMaker::kRandom, true)};
  using Results = std::vector<TInteger>;
  using Expected = std::vector<mpz_class>;
  // Each entry pairs an operation with its GMP counterpart, and both return their outputs in the
  // same order. The run function takes the value by copy, so the in-place operation leaves the
  // caller's operand intact for the next entry.
  struct Op {
    const char* name;
    bool int64Divisor;  // needs a divisor that fits an int64_t
    std::function<Results(TInteger, const TInteger&, int64_t)> run;
    std::function<Expected(const mpz_class&, const mpz_class&)> expect;
  };
  auto tdiv = [](const mpz_class& x, const mpz_class& d) {
    mpz_class q, r;
    mpz_tdiv_qr(q.get_mpz_t(), r.get_mpz_t(), x.get_mpz_t(), d.get_mpz_t());
    return Expected{q, r};
  };
  const Op ops[] = {
      {"Divide", false, [](TInteger x, const TInteger& d, int64_t) { x.Divide(d); return Results{x}; },
       [&](const mpz_class& x, const mpz_class& d) { return Expected{tdiv(x, d)[0]}; }},
      {"Modulo", false, [](TInteger x, const TInteger& d, int64_t) { x.Modulo(d); return Results{x}; },
       [&](const mpz_class& x, const mpz_class& d) { return Expected{tdiv(x, d)[1]}; }},
      {"DivideRem", false,
       [](TInteger x, const TInteger& d, int64_t) { TInteger r; x.DivideRem(d, r); return Results{x, r}; },
       tdiv},
      {"DivideRemFloor", false,
       [](TInteger x, const TInteger& d, int64_t) { TInteger r; x.DivideRemFloor(d, r); return Results{x, r}; },
       [](const mpz_class& x, const mpz_class& d) {
         mpz_class q, r;
         mpz_fdiv_qr(q.get_mpz_t(), r.get_mpz_t(), x.get_mpz_t(), d.get_mpz_t());
         return Expected{q, r};
       }},
      {"DivideRemEuclidean", false,
       [](TInteger x, const TInteger& d, int64_t) { TInteger r; x.DivideRemEuclidean(d, r); return Results{x, r}; },
       [](const mpz_class& x, const mpz_class& d) {
         mpz_class r;
         mpz_mod(r.get_mpz_t(), x.get_mpz_t(), d.get_mpz_t());
         // Subtracting the remainder first makes the division exact, so truncation cannot affect
         // the quotient. For -7 and 2 the remainder is 1 and the quotient -8 / 2 = -4.
         return Expected{mpz_class((x - r) / d), r};
       }},
      {"Divide(int64)", true, [](TInteger x, const TInteger&, int64_t d) { x.Divide(d); return Results{x}; },
       [&](const mpz_class& x, const mpz_class& d) { return Expected{tdiv(x, d)[0]}; }},
      {"Modulo(int64)", true, [](TInteger x, const TInteger&, int64_t d) { x.Modulo(d); return Results{x}; },
       [&](const mpz_class& x, const mpz_class& d) { return Expected{tdiv(x, d)[1]}; }},
      {"DivideRemInt64", true,
       [](TInteger x, const TInteger&, int64_t d) {
         int64_t r = 0;
         DivideRemInt64(x, d, r);
         return Results{x, TInteger(r)};
       },
       tdiv},
      {"ModPow", false,
       [](TInteger x, const TInteger& d, int64_t) { x.ModPow(TInteger(5), d); return Results{x}; },
       [&](const mpz_class& x, const mpz_class& d) {
         // The full fifth power is formed before reducing, which gives the expected result the
         // sign of that power: a negative value leaves a negative or zero remainder.
         mpz_class p;
         mpz_pow_ui(p.get_mpz_t(), x.get_mpz_t(), 5);
         return Expected{tdiv(p, d)[1]};
       }},
      {"Gcd", false, [](TInteger x, const TInteger& d, int64_t) { x.Gcd(d); return Results{x}; },
       [](const mpz_class& x, const mpz_class& d) { return Expected{gcd(x, d)}; }},
      {"InvMod", false, [](TInteger x, const TInteger& d, int64_t) { x.InvMod(d); return Results{x}; },
       [](const mpz_class& x, const mpz_class& d) {
         mpz_class inv;
         const mpz_class ax = abs(x), ad = abs(d);
         // The inverse is taken between magnitudes and then gets the sign of x: for -3 modulo 7
         // the inverse of 3 is 5, so -5 is expected. GMP returns 0 when no inverse exists and
         // leaves the output undefined, hence the explicit zero.
         if (mpz_invert(inv.get_mpz_t(), ax.get_mpz_t(), ad.get_mpz_t()) == 0) inv = 0;
         return Expected{x < 0 ? mpz_class(-inv) : inv};
       }},
  };
  for (const int32_t base : {1000, 1000000}) {
    for (const mpz_class& x : dividends) {
      for (const mpz_class& y : divisors) {
        for (const bool divisorInUnitBase : {false, true}) {
          const TInteger value = inBase(x, base);
          const TInteger divisor = divisorInUnitBase ? FromMpz(y) : inBase(y, base);
          // If the value had silently moved to the unit base, all the comparisons below could
          // still pass without testing the mixed-base case.
          ASSERT_EQ(value.Base, base);
          for (const Op& op : ops) {
            // For a divisor too wide for a long, get_si below yields only part of it. That does no
            // harm to the remaining operations, which ignore their int64 argument.
            if (op.int64Divisor && !y.fits_slong_p()) continue;
            const int32_t before = ScratchInUse;
            const Results got = op.run(value, divisor, y.get_si());
            // An operation must hand back as many pool temporaries as it takes, on every path
            // through it. A missed release would leave the count higher after the call.
            EXPECT_EQ(ScratchInUse, before) << op.name;
            const Expected want = op.expect(x, y);
            for (size_t i = 0; i < want.size(); ++i)
              EXPECT_BIG_EQ(got[i], want[i]) << op.name << " output " << i << ", base " << base
                                             << ", " << x.get_str().substr(0, 30) << " / " << y
                                             << (divisorInUnitBase ? " (unit base)" : "");
          }
        }
      }
      // Roots above 2^63 divide by powers of the estimate.
      if (x > 0) {
        for (const int64_t k : {2, 3, 5}) {
          TInteger r = inBase(x, base);
          const int32_t before = ScratchInUse;
          if (k == 2)
            r.Sqroot();
          else
            r.NRoot(k);
          EXPECT_EQ(ScratchInUse, before);
          mpz_class root;
          // mpz_root truncates to the integer part of the root, so Sqroot and NRoot are both
          // expected to round down for these positive values.
          mpz_root(root.get_mpz_t(), x.get_mpz_t(), static_cast<unsigned long>(k));
          EXPECT_BIG_EQ(r, root) << "root " << k << " in base " << base << " of " << x.get_str().substr(0, 30);
        }
      }
    }
  }
  EXPECT_TRUE(recorder.notices.empty());
}

TEST_F(BigIntDivision, MatchesGmpOverManyLengths) {
  OperandMaker maker(314159);
  const size_t lengths[] = {1, 2, 3, 4, 9, 50, 299, 300, 1000};
  for (size_t la : lengths) {
    for (size_t lb : lengths) {
      for (int rep = 0; rep < 2; ++rep) {
        // The dividend gets the limbs of both lengths together, so the quotient has roughly la
        // limbs and the divisor lb. The two sizes therefore vary independently of each other.
        const mpz_class x = maker.Random(la + lb);
        mpz_class y = maker.Random(lb);
        // GMP aborts on a zero divisor, and a random operand may be zero.
        if (y == 0) y = 1;
        ExpectEveryDivisionForm(x, y, std::to_string(la + lb) + "/" + std::to_string(lb));
      }
    }
  }
  // Divisors aimed at the correction step: top limbs just under a power of
  // the base, dividends of all nines.
  for (size_t n : {2, 3, 10, 200}) {
    for (size_t extra : {0, 1, 5}) {
      const mpz_class x = maker.Make(n + extra, OperandMaker::kAllNines, false);
      mpz_class y;
      mpz_ui_pow_ui(y.get_mpz_t(), 100000, n);
      // This gives a top limb of 50000, half the base, and a lowest limb of 99999, with zeros
      // between. For n = 2 it is 5000099999. The large low limb is invisible to an estimate made
      // from the top limb alone.
      y = y / 2 + 99999;
      TInteger q = FromMpz(x), rem;
      q.DivideRem(FromMpz(y), rem);
      EXPECT_BIG_EQ(q, mpz_class(x / y));
      EXPECT_BIG_EQ(rem, mpz_class(x % y));
    }
  }
  EXPECT_TRUE(recorder.notices.empty());
}

// Remainders at the edges (0, 1, divisor - 1) and quotient limbs of 0 and
// B-1 are where a trial digit one off either way has to be corrected.
TEST_F(BigIntDivision, RemaindersAtTheEdgesOfTheCorrection) {
  OperandMaker maker(1618);
  for (size_t n : {2, 3, 7, 60, 300}) {
    for (size_t qlimbs : {1, 2, 40}) {
      for (int shape = 0; shape < OperandMaker::kShapes; ++shape) {
        const mpz_class y = abs(maker.Make(n, static_cast<OperandMaker::Shape>(shape), false));
        // The shift by one gives the quotient a different shape from the divisor's, so that
        // special limb patterns meet others instead of their own kind.
        const mpz_class q = abs(maker.Make(qlimbs, static_cast<OperandMaker::Shape>((shape + 1) % 5), false));
        for (const mpz_class& r : {mpz_class(0), mpz_class(1), mpz_class(y - 1)}) {
          // Building the dividend from a chosen quotient and remainder makes both known without a
          // second division. This needs 0 <= r < y, which is why the magnitudes are taken above.
          // With r = 0 a digit one too high would leave -y, and with r = y - 1 a digit one too low
          // would leave 2y - 1.
          const mpz_class x = y * q + r;
          TInteger quotient = FromMpz(x), rem;
          quotient.DivideRem(FromMpz(y), rem);
          EXPECT_BIG_EQ(quotient, q) << n << " " << qlimbs << " shape " << shape;
          EXPECT_BIG_EQ(rem, r) << n << " " << qlimbs << " shape " << shape;
        }
      }
    }
  }
  EXPECT_TRUE(recorder.notices.empty());
}

// The carry-free bounds of the product and division engines depend on the
// base; every base gets long operands.
TEST_F(BigIntDivision, ProductsAndQuotientsInEveryBase) {
  OperandMaker maker(2718);
  for (int32_t base : {10, 100, 1000, 10000, 1000000}) {
    // The base has to change before the operands are converted, since FromMpz lays them out in the
    // unit base of that moment. The assertion below confirms it.
    SetLimbBase(base);
    // The same decimal length gives very different limb counts: 900 limbs of the maker are about
    // 4500 digits, or 4500 limbs in base 10 but only 750 in base 1000000.
    for (size_t limbs : {3, 70, 900}) {  // limbs of base 10^5, so ~5*limbs digits
      const mpz_class x = maker.Random(2 * limbs), y = maker.Random(limbs) + 1;
      const TInteger a = FromMpz(x), b = FromMpz(y);
      ASSERT_EQ(a.Base, base);
      TInteger p = a, s = a, q = a, r;
      p.Mult(b);
      s.FastSquare();
      q.DivideRem(b, r);
      EXPECT_BIG_EQ(p, x * y) << "base " << base;
      EXPECT_BIG_EQ(s, x * x) << "base " << base;
      mpz_class tq, tr;
      mpz_tdiv_qr(tq.get_mpz_t(), tr.get_mpz_t(), x.get_mpz_t(), y.get_mpz_t());
      EXPECT_BIG_EQ(q, tq) << "base " << base;
      EXPECT_BIG_EQ(r, tr) << "base " << base;
    }
  }
  EXPECT_TRUE(recorder.notices.empty());
}

}  // namespace
}  // namespace vorlane::testing
