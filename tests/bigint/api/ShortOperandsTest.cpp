// The public arithmetic on short operands, where every call takes the
// kernels of a few limbs: GMP differential at every length from 1 to 64
// limbs in every limb base, with carry-heavy limbs, both signs, zero,
// aliased operands, operands written in another base and values never
// assigned; the pool is idle and no notice is shown after every call.
#include "BigIntTestSupport.h"
#include "tuning/Thresholds.h"

#include <limits>
#include <random>
#include <vector>

namespace vorlane::testing {
namespace {

using namespace bigint_detail;

constexpr int64_t kBases[] = {10, 100, 1000, 10000, 100000, 1000000};

class BigIntShortOperands : public BigIntTest {
 protected:
  // Fails the test at the first call that leaves a temporary taken or
  // shows a notice.
  void Clean(const char* what) {
    ASSERT_EQ(ScratchInUse, 0) << what;
    ASSERT_TRUE(recorder.notices.empty()) << what << ": " << recorder.notices.front();
  }
};

enum class Shape { kRandom, kTop, kPower, kPowerMinusOne, kShapes };

// A value of exactly n limbs in base B: random limbs, every limb B - 1,
// B^(n-1) (a one above zeros: borrows run through it), or B^(n-1) - 1 plus
// B^(n-1) (the top limb 1 above limbs of B - 1).
mpz_class Make(size_t n, int64_t B, Shape s, std::mt19937_64& rng) {
  mpz_class v = 0, base = static_cast<unsigned long>(B);
  for (size_t i = 0; i < n; ++i) {
    unsigned long limb = 0;
    switch (s) {
      case Shape::kRandom: limb = static_cast<unsigned long>(rng() % static_cast<uint64_t>(B)); break;
      case Shape::kTop: limb = static_cast<unsigned long>(B - 1); break;
      case Shape::kPower: limb = i == 0 ? 1 : 0; break;
      case Shape::kPowerMinusOne: limb = i == 0 ? 1 : static_cast<unsigned long>(B - 1); break;
      case Shape::kShapes: break;
    }
    if (i == 0 && limb == 0) limb = 1;  // n limbs exactly
    v = v * base + limb;
  }
  return v;
}

// The other operand's lengths for a: all of them in the long run, a few
// that reach every relation of lengths otherwise.
std::vector<size_t> Partners(size_t la) {
  std::vector<size_t> out;
  if (LongTests()) {
    for (size_t n = 1; n <= 64; ++n) out.push_back(n);
    return out;
  }
  for (size_t n : {size_t{1}, size_t{2}, la > 1 ? la - 1 : 1, la, la + 1, size_t{64}})
    if (n >= 1 && n <= 64 && std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
  return out;
}

int Cmp(const mpz_class& a, const mpz_class& b) {
  const int c = cmp(a, b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Division of a by b (x and y in GMP, y nonzero): DivideRem, Divide and
// Modulo against GMP's truncating tdiv (the remainder with the dividend's
// sign), each result in the dividend's base.
void ExpectDivisions(const TInteger& a, const TInteger& b, const mpz_class& x, const mpz_class& y,
                     const std::string& where) {
  mpz_class qq, rr;
  mpz_tdiv_qr(qq.get_mpz_t(), rr.get_mpz_t(), x.get_mpz_t(), y.get_mpz_t());
  TInteger r = a, rem;
  r.DivideRem(b, rem);
  EXPECT_BIG_EQ(r, qq) << where;
  EXPECT_BIG_EQ(rem, rr) << where;
  EXPECT_EQ(r.Base, a.Base) << where;
  r = a;
  r.Divide(b);
  EXPECT_BIG_EQ(r, qq) << where;
  r = a;
  r.Modulo(b);
  EXPECT_BIG_EQ(r, rr) << where;
  EXPECT_EQ(r.Base, a.Base) << where;
}

TEST_F(BigIntShortOperands, ArithmeticAtEveryLengthInEveryBase) {
  std::mt19937_64 rng(2027);
  for (int64_t B : kBases) {
    SetLimbBase(static_cast<int32_t>(B));
    for (size_t la = 1; la <= 64; ++la) {
      for (size_t lb : Partners(la)) {
        const Shape sa = static_cast<Shape>(rng() % 4), sb = static_cast<Shape>((la + lb) % 4);
        for (int signs = 0; signs < 4; ++signs) {
          mpz_class x = Make(la, B, sa, rng), y = Make(lb, B, sb, rng);
          if (signs & 1) x = -x;
          if (signs & 2) y = -y;
          const TInteger a = FromMpz(x), b = FromMpz(y);
          ASSERT_EQ(a.Base, B);
          const std::string where = "base " + std::to_string(B) + " " + std::to_string(la) + "x" +
                                    std::to_string(lb) + " signs " + std::to_string(signs);
          TInteger r = a;
          r.Add(b);
          EXPECT_BIG_EQ(r, x + y) << where;
          r = a;
          r.Subtract(b);
          EXPECT_BIG_EQ(r, x - y) << where;
          EXPECT_EQ(a.Compare(b), Cmp(x, y)) << where;
          r = a;
          r.Mult(b);
          EXPECT_BIG_EQ(r, x * y) << where;
          r = a;
          r.FastMult(b);
          EXPECT_BIG_EQ(r, x * y) << where;
          r = a;
          r.Square();
          EXPECT_BIG_EQ(r, x * x) << where;
          r = a;
          r.FastSquare();
          EXPECT_BIG_EQ(r, x * x) << where;
          ExpectDivisions(a, b, x, y, where);
          // Operators, which make their results in the unit base.
          EXPECT_BIG_EQ(a + b, x + y) << where;
          EXPECT_BIG_EQ(a * b, x * y) << where;
          EXPECT_BIG_EQ(b - a, y - x) << where;
          EXPECT_BIG_EQ(b, y) << "the argument is unchanged, " << where;
          Clean(where.c_str());
        }
      }
    }
  }
}

// Carries through every limb: B^n - 1 plus one, and zero minus one's
// borrow back; the largest limbs times each other.
TEST_F(BigIntShortOperands, CarryRunsThroughEveryLimb) {
  std::mt19937_64 rng(7);
  for (int64_t B : kBases) {
    SetLimbBase(static_cast<int32_t>(B));
    for (size_t n = 1; n <= 64; ++n) {
      const mpz_class top = Make(n, B, Shape::kTop, rng);  // B^n - 1
      TInteger v = FromMpz(top);
      v.Add(1);
      EXPECT_BIG_EQ(v, top + 1) << B << " " << n;
      EXPECT_EQ(v.fDigits.size(), n + 1);
      v.Subtract(1);
      EXPECT_BIG_EQ(v, top) << B << " " << n;
      EXPECT_EQ(v.fDigits.size(), n) << "no leading zero limb";
      v.Subtract(FromMpz(top));
      EXPECT_BIG_EQ(v, 0);
      EXPECT_EQ(v.fDigits.size(), 1U);
      TInteger w = FromMpz(top);
      w.Mult(FromMpz(top));
      EXPECT_BIG_EQ(w, top * top) << B << " " << n;
      TInteger s = FromMpz(-top);
      s.Square();
      EXPECT_BIG_EQ(s, top * top) << B << " " << n;
      TInteger m = FromMpz(top);
      m.Mult(int64_t{-9223372036854775807 - 1});
      EXPECT_BIG_EQ(m, top * mpz_class("-9223372036854775808")) << B << " " << n;
      Clean("carry runs");
    }
  }
}

TEST_F(BigIntShortOperands, Int64OperandsAtTheirEdges) {
  std::mt19937_64 rng(8);
  const int64_t words[] = {0, 1, -1, 99999, 100000, -100000, 2147483647, 2147483648, -2147483648,
                           std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min(),
                           std::numeric_limits<int64_t>::min() + 1, 999999999999999999};
  for (int64_t B : kBases) {
    SetLimbBase(static_cast<int32_t>(B));
    for (size_t n : {1, 2, 3, 4, 5, 13, 20, 64}) {
      for (int neg = 0; neg < 2; ++neg) {
        mpz_class x = Make(n, B, static_cast<Shape>(rng() % 4), rng);
        if (neg) x = -x;
        const TInteger a = FromMpz(x);
        for (int64_t w : words) {
          const mpz_class y(std::to_string(w));
          TInteger r = a;
          r.Add(w);
          EXPECT_BIG_EQ(r, x + y) << B << " " << n << " + " << w;
          r = a;
          r.Subtract(w);
          EXPECT_BIG_EQ(r, x - y) << B << " " << n << " - " << w;
          r = a;
          r.Mult(w);
          EXPECT_BIG_EQ(r, x * y) << B << " " << n << " * " << w;
          EXPECT_EQ(a.Compare(w), Cmp(x, y)) << B << " " << n << " cmp " << w;
          if (w != 0) {
            mpz_class qq, rr;
            mpz_tdiv_qr(qq.get_mpz_t(), rr.get_mpz_t(), x.get_mpz_t(), y.get_mpz_t());
            r = a;
            r.Divide(w);
            EXPECT_BIG_EQ(r, qq) << B << " " << n << " / " << w;
            r = a;
            r.Modulo(w);
            EXPECT_BIG_EQ(r, rr) << B << " " << n << " % " << w;
          } else {
            r = a;
            r.Divide(w);
            EXPECT_BIG_EQ(r, x) << "a zero divisor leaves the value";
            r = a;
            r.Modulo(w);
            EXPECT_BIG_EQ(r, 0) << "the remainder by zero is 0";
          }
          TInteger small(w);
          EXPECT_EQ(small.Compare(a), Cmp(y, x));
          int64_t back = 0;
          EXPECT_EQ(small.ConvertToInt64(back), w != std::numeric_limits<int64_t>::min());
          if (w != std::numeric_limits<int64_t>::min()) {
            EXPECT_EQ(back, w);
          }
          Clean("int64 operands");
        }
      }
    }
  }
}

TEST_F(BigIntShortOperands, AliasedOperands) {
  std::mt19937_64 rng(9);
  for (int64_t B : kBases) {
    SetLimbBase(static_cast<int32_t>(B));
    for (size_t n = 1; n <= 64; n += (n < 8 ? 1 : 7)) {
      for (Shape s : {Shape::kRandom, Shape::kTop}) {
        const mpz_class x = -Make(n, B, s, rng);
        TInteger a = FromMpz(x);
        a.Add(a);
        EXPECT_BIG_EQ(a, 2 * x) << B << " " << n;
        a = FromMpz(x);
        a.Subtract(a);
        EXPECT_BIG_EQ(a, 0);
        a = FromMpz(x);
        a.Mult(a);
        EXPECT_BIG_EQ(a, x * x) << B << " " << n;
        a = FromMpz(x);
        a.FastMult(a);
        EXPECT_BIG_EQ(a, x * x);
        a = FromMpz(x);
        TInteger rem;
        a.DivideRem(a, rem);
        EXPECT_BIG_EQ(a, 1);
        EXPECT_BIG_EQ(rem, 0);
        // The remainder into the dividend (the remainder wins), and into the
        // divisor.
        const mpz_class y = Make(n > 2 ? n / 2 : 1, B, Shape::kRandom, rng) + 2;
        a = FromMpz(x);
        a.DivideRem(FromMpz(y), a);
        EXPECT_BIG_EQ(a, mpz_class(x - (x / y) * y)) << B << " " << n;
        a = FromMpz(x);
        TInteger d = FromMpz(y);
        a.DivideRem(d, d);
        EXPECT_BIG_EQ(a, mpz_class(x / y)) << B << " " << n;
        EXPECT_BIG_EQ(d, mpz_class(x - (x / y) * y));
        a = FromMpz(x);
        EXPECT_EQ(a.Compare(a), 0);
        a += a;
        EXPECT_BIG_EQ(a, 2 * x);
        a *= a;
        EXPECT_BIG_EQ(a, 4 * x * x);
        Clean("aliased");
      }
    }
  }
}

// An operand in another base is converted into this value's; a value never
// assigned is zero in the unit base, as self and as operand.
TEST_F(BigIntShortOperands, OtherBasesAndValuesNeverAssigned) {
  std::mt19937_64 rng(10);
  for (int64_t other : {int64_t{10}, int64_t{1000}, int64_t{1000000}}) {
    SetLimbBase(static_cast<int32_t>(other));
    std::vector<TInteger> foreign;
    std::vector<mpz_class> values;
    for (size_t n : {1, 3, 8, 21}) {
      values.push_back(Make(n, other, Shape::kRandom, rng) * (n % 2 == 0 ? -1 : 1));
      foreign.push_back(FromMpz(values.back()));
    }
    SetLimbBase(100000);
    for (size_t i = 0; i < foreign.size(); ++i) {
      const mpz_class x = Make(5, 100000, Shape::kTop, rng), y = values[i];
      const TInteger a = FromMpz(x), b = foreign[i];
      ASSERT_EQ(b.Base, other);
      TInteger r = a;
      r.Add(b);
      EXPECT_BIG_EQ(r, x + y) << other;
      EXPECT_EQ(r.Base, 100000);
      r = a;
      r.Subtract(b);
      EXPECT_BIG_EQ(r, x - y);
      r = a;
      r.Mult(b);
      EXPECT_BIG_EQ(r, x * y);
      EXPECT_EQ(a.Compare(b), Cmp(x, y));
      // And the other way round: the value in the old base keeps it.
      TInteger s = b;
      s.Add(a);
      EXPECT_EQ(s.Base, other);
      EXPECT_EQ(ToMpz(s), x + y);
      s = b;
      s.Mult(a);
      EXPECT_EQ(ToMpz(s), x * y);
      // Divisors in another base, on the stack and the long paths alike
      // (x has 5 limbs, y from 1 to 21 limbs of its own base), and the
      // dividend in another base: the results keep the dividend's base.
      const std::string where = "other base " + std::to_string(other);
      ExpectDivisions(a, b, x, y, where);
      ExpectDivisions(b, a, y, x, where + ", the dividend in it");
      s = b;
      s.Square();
      EXPECT_EQ(ToMpz(s), y * y);
      s = b;
      s.FastSquare();
      EXPECT_EQ(ToMpz(s), y * y);
      Clean("other bases");
    }
  }
  const TInteger seven(7), never;
  TInteger r;
  r.Add(seven);
  EXPECT_BIG_EQ(r, 7);
  r = TInteger();
  r.Subtract(seven);
  EXPECT_BIG_EQ(r, -7);
  r = TInteger();
  r.Mult(seven);
  EXPECT_BIG_EQ(r, 0);
  r = TInteger();
  r.Square();
  EXPECT_BIG_EQ(r, 0);
  r = TInteger();
  r.Add(int64_t{-5});
  EXPECT_BIG_EQ(r, -5);
  TInteger s = seven;
  s.Add(never);
  EXPECT_BIG_EQ(s, 7);
  s.Mult(never);
  EXPECT_BIG_EQ(s, 0);
  // A dividend never assigned is zero: quotient and remainder 0.
  r = TInteger();
  TInteger rem;
  r.DivideRem(seven, rem);
  EXPECT_BIG_EQ(r, 0);
  EXPECT_BIG_EQ(rem, 0);
  r = TInteger();
  r.Modulo(int64_t{123456789012});
  EXPECT_BIG_EQ(r, 0);
  r = TInteger();
  r.Divide(int64_t{-123456789012});
  EXPECT_BIG_EQ(r, 0);
  EXPECT_EQ(never.Compare(int64_t{0}), 0);
  EXPECT_EQ(seven.Compare(never), 1);
  Clean("never assigned");
}


// Gcd, InvMod, ModPow, IsProbablyPrime and Sqroot on values around one and
// two words (where they take the word paths) and just beyond, against GMP.
std::vector<mpz_class> AroundWords(std::mt19937_64& rng) {
  std::vector<mpz_class> out;
  for (unsigned bits : {1u, 2u, 17u, 31u, 62u, 63u, 64u, 65u, 100u, 126u, 127u, 128u, 129u, 140u}) {
    const mpz_class p = mpz_class(1) << bits;
    out.push_back(p - 1);
    out.push_back(p);
    out.push_back(p + 1);
    // And one in between: the top bit and random bits below it.
    mpz_class r = 0;
    for (unsigned w = 0; w < bits; w += 32) r = (r << 32) + static_cast<unsigned long>(rng() & 0xFFFFFFFFU);
    out.push_back(p / 2 + r % (p / 2 + 1));
  }
  return out;
}

TEST_F(BigIntShortOperands, NumberTheoryAroundOneAndTwoWords) {
  std::mt19937_64 rng(11);
  const std::vector<mpz_class> values = AroundWords(rng);
  for (int64_t B : {int64_t{10}, int64_t{100000}, int64_t{1000000}}) {
    SetLimbBase(static_cast<int32_t>(B));
    for (const mpz_class& xv : values) {
      for (const mpz_class& yv : values) {
        for (int sign = 0; sign < 2; ++sign) {
          const mpz_class x = sign != 0 ? mpz_class(-xv) : xv, y = yv;
          const TInteger a = FromMpz(x), b = FromMpz(y);
          TInteger r = a;
          r.Gcd(b);
          mpz_class g;
          mpz_gcd(g.get_mpz_t(), x.get_mpz_t(), y.get_mpz_t());
          EXPECT_BIG_EQ(r, g) << x << " gcd " << y;
          // InvMod: |x|^-1 mod y with x's sign, 0 without an inverse.
          r = a;
          r.InvMod(b);
          mpz_class inv;
          const mpz_class ax = abs(x);
          if (y > 1 && mpz_invert(inv.get_mpz_t(), ax.get_mpz_t(), y.get_mpz_t()) != 0) {
            if (x < 0) inv = -inv;
          } else {
            inv = 0;
          }
          EXPECT_BIG_EQ(r, inv) << x << " inverse mod " << y;
          // ModPow with y as modulus and as exponent: |x|^e mod |m| with
          // the sign of x^e.
          for (const mpz_class& e : {mpz_class(1), mpz_class(2), mpz_class(65537), yv}) {
            r = a;
            r.ModPow(FromMpz(e), b);
            mpz_class p;
            mpz_powm(p.get_mpz_t(), ax.get_mpz_t(), e.get_mpz_t(), y.get_mpz_t());
            if (x < 0 && mpz_odd_p(e.get_mpz_t()) != 0) p = -p;
            EXPECT_BIG_EQ(r, p) << x << " ^ " << e << " mod " << y;
          }
        }
        Clean("number theory");
      }
      TInteger g64 = FromMpz(xv);
      g64.Gcd(int64_t{-600851475143});
      mpz_class g;
      mpz_gcd(g.get_mpz_t(), xv.get_mpz_t(), mpz_class("600851475143").get_mpz_t());
      EXPECT_BIG_EQ(g64, g) << xv;
      TInteger s = FromMpz(xv);
      s.Sqroot();
      EXPECT_BIG_EQ(s, sqrt(xv)) << xv;
      const mpz_class squares[] = {xv * xv - 1, xv * xv, xv * xv + 1};
      for (const mpz_class& sq : squares) {
        TInteger t = FromMpz(sq);
        t.Sqroot();
        EXPECT_BIG_EQ(t, sqrt(sq)) << sq;
      }
    }
  }
}

// Gcd and Sqroot at every length from 1 to 64 limbs in every base, past
// the word paths into the limb engines: operands sharing a factor (so that
// the gcd is more than 1), carry-heavy limbs, both signs; roots of squares
// and their neighbours, where a root one too large or too small shows.
TEST_F(BigIntShortOperands, GcdAndSqrootAtEveryLengthInEveryBase) {
  std::mt19937_64 rng(13);
  for (int64_t B : kBases) {
    SetLimbBase(static_cast<int32_t>(B));
    for (size_t la = 1; la <= 64; ++la) {
      const Shape sa = static_cast<Shape>(la % 4);
      for (size_t lb : Partners(la)) {
        const size_t lc = 1 + rng() % std::min(la, lb);
        const mpz_class c = Make(lc, B, Shape::kRandom, rng);
        const mpz_class x = Make(la, B, sa, rng) * c * (lb % 2 == 0 ? -1 : 1);
        const mpz_class y = Make(lb, B, static_cast<Shape>(rng() % 4), rng) * c;
        TInteger r = FromMpz(x);
        r.Gcd(FromMpz(y));
        mpz_class g;
        mpz_gcd(g.get_mpz_t(), x.get_mpz_t(), y.get_mpz_t());
        EXPECT_BIG_EQ(r, g) << "base " << B << " " << la << " gcd " << lb;
        Clean("gcd");
      }
      const mpz_class x = Make(la, B, sa, rng);
      const mpz_class root = sqrt(x);
      for (const mpz_class& v : {x, mpz_class(root * root), mpz_class(root * root - 1),
                                 mpz_class((root + 1) * (root + 1) - 1)}) {
        TInteger t = FromMpz(v);
        t.Sqroot();
        EXPECT_BIG_EQ(t, sqrt(v)) << "base " << B << " " << la << " limbs";
        Clean("square root");
      }
    }
  }
}

// Primality on one word: the trial divisions, then Miller-Rabin on one
// word, against GMP's test; composites that pass some bases (strong
// pseudoprimes to 2, 3, 5, 7; Carmichael numbers) and primes next to 2^64.
TEST_F(BigIntShortOperands, PrimalityOnOneWord) {
  const char* values[] = {"1000003",          "1000001",          "4294967297",
                          "3215031751",       "2152302898747",    "3474749660383",
                          "341550071728321",  "3825123056546413051", "18446744073709551557",
                          "18446744073709551533", "18446744073709551559", "18446744073709551615",
                          "9223372036854775783", "9223372036854775807", "561", "1105",
                          "99999999999999997", "1000000000000000003", "1000000000000000009"};
  for (const char* v : values) {
    const mpz_class x(v);
    TInteger t = FromMpz(x);
    EXPECT_EQ(t.IsProbablyPrime(), mpz_probab_prime_p(x.get_mpz_t(), 30) != 0) << v;
  }
  Clean("primality");
}

// Modular powers for moduli of every word count from 1 to 17 (the one-pass
// Montgomery products up to their limit and the rows beyond), odd moduli
// with their top bit set or clear and even ones, against GMP; then again
// with the one-pass products allowed up to their longest form (16 words),
// which the default limit leaves to the rows.
TEST_F(BigIntShortOperands, ModPowAtEveryWordCount) {
  std::mt19937_64 rng(12);
  auto random = [&rng](unsigned bits) {
    mpz_class r = 0;
    for (unsigned w = 0; w < bits; w += 32) r = (r << 32) + static_cast<unsigned long>(rng() & 0xFFFFFFFFU);
    return mpz_class(r % (mpz_class(1) << bits));
  };
  auto sweep = [&](const char* limit) {
    for (unsigned words = 1; words <= 17; ++words) {
      for (unsigned bits : {64 * words - 63, 64 * words - 1, 64 * words}) {
        for (int kind = 0; kind < 3; ++kind) {
          mpz_class m = random(bits) | (mpz_class(1) << (bits - 1));
          if (kind < 2) m |= 1;                           // odd
          else m = m - (m % 2) + (bits > 1 ? 0 : 2);      // even
          if (m < 2) m = 3;
          const mpz_class b = random(bits + 7), e = kind == 1 ? mpz_class(m - 1) : random(bits);
          TInteger r = FromMpz(kind == 1 ? mpz_class(-b) : b);
          r.ModPow(FromMpz(e), FromMpz(m));
          mpz_class want;
          mpz_powm(want.get_mpz_t(), b.get_mpz_t(), e.get_mpz_t(), m.get_mpz_t());
          if (kind == 1 && mpz_odd_p(e.get_mpz_t()) != 0 && want != 0) want = -want;
          EXPECT_BIG_EQ(r, want) << limit << ": " << words << " words, " << bits << " bits, kind " << kind;
        }
      }
    }
  };
  sweep("default limit");
  {
    bigint_detail::TTuningOverride longest;
    longest->montgomeryStepsUpToWords = 16;
    sweep("one pass up to 16 words");
  }
  Clean("modular powers");
}

}  // namespace
}  // namespace vorlane::testing
