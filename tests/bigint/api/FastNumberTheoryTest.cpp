// ModPow, Gcd, InvMod and IsProbablyPrime through the binary working form:
// GMP differentials over the size classes, signs and limb bases, and the
// random draws and trial-division answers of the primality test.
#include "BigIntTestSupport.h"

#include <limits>

namespace vorlane::testing {
namespace {

using namespace bigint_detail;

#define ASSERT_BIG_EQ(v, expected) \
  ASSERT_PRED_FORMAT2(::vorlane::testing::BigEq, v, ::mpz_class(expected))

class BigIntFastNumberTheory : public BigIntTest {};

// x written in limbs of `base` (the unit base is put back afterwards).
TInteger InBaseOf(const mpz_class& x, int32_t base) {
  SetLimbBase(base);
  TInteger v = FromMpz(x);
  SetLimbBase(100000);
  return v;
}

// value^e with every reduction a truncating remainder: |value|^e mod |m|
// with the sign of value^e.
mpz_class TruncatingPowm(const mpz_class& a, const mpz_class& e, const mpz_class& m) {
  mpz_class r;
  const mpz_class absA = abs(a), absM = abs(m);
  mpz_powm(r.get_mpz_t(), absA.get_mpz_t(), e.get_mpz_t(), absM.get_mpz_t());
  return a < 0 && mpz_odd_p(e.get_mpz_t()) ? mpz_class(-r) : r;
}

TEST_F(BigIntFastNumberTheory, ModPowAcrossSizesSignsAndModuli) {
  OperandMaker maker(61);
  // Limb counts of 1, 2 and 3 words, 10 words, and the 617- and 904-digit
  // classes; exponents from one limb to as long as the modulus.
  for (size_t limbs : {1, 3, 4, 8, 40, 124, 181}) {
    for (int kind = 0; kind < 5; ++kind) {
      mpz_class m;
      switch (kind) {
        case 0: m = abs(maker.Make(limbs, OperandMaker::kRandom, false)) | 1; break;     // odd
        case 1: m = abs(maker.Make(limbs, OperandMaker::kRandom, false)) * 2; break;     // even
        case 2: mpz_ui_pow_ui(m.get_mpz_t(), 100000, limbs); break;                    // power of the base
        case 3: m = -(abs(maker.Make(limbs, OperandMaker::kAllNines, false))); break;   // negative
        default: m = abs(maker.Make(1, OperandMaker::kRandom, false)) + 2; break;      // one limb
      }
      for (size_t elimbs : {size_t{1}, limbs}) {
        const mpz_class a = maker.Make(limbs + 1, OperandMaker::kRandom, maker.Next() % 2 == 0);
        const mpz_class e = abs(maker.Make(elimbs, OperandMaker::kRandom, false)) + 1;
        TInteger v = FromMpz(a);
        v.ModPow(FromMpz(e), FromMpz(m));
        ASSERT_BIG_EQ(v, TruncatingPowm(a, e, m)) << limbs << " limbs, kind " << kind;
      }
    }
  }
}

// Even moduli n 2^k: the power modulo the odd part and modulo 2^k joined
// again, with the power of two on and around word edges, odd parts of one
// (a pure power of two), three and several words, and bases that are odd,
// even, a multiple of 2^k, zero or negative, to exponents below and above k.
TEST_F(BigIntFastNumberTheory, ModPowWithEvenModuliJoinsBothParts) {
  OperandMaker maker(67);
  for (unsigned long k : {1ul, 2ul, 3ul, 5ul, 63ul, 64ul, 65ul, 128ul, 200ul, 641ul}) {
    const mpz_class two = mpz_class(1) << k;
    for (int oddKind = 0; oddKind < 3; ++oddKind) {
      const mpz_class odd = oddKind == 0 ? mpz_class(1)
                            : oddKind == 1 ? mpz_class(3)
                                           : mpz_class(abs(maker.Make(20, OperandMaker::kRandom, false)) | 1);
      const mpz_class m = odd * two;
      const mpz_class bases[] = {abs(maker.Make(30, OperandMaker::kRandom, false)) | 1,
                                 abs(maker.Make(30, OperandMaker::kRandom, false)) * 2,
                                 two * 7, mpz_class(0), -(abs(maker.Make(8, OperandMaker::kRandom, false)) | 1),
                                 mpz_class(2)};
      for (const mpz_class& a : bases) {
        const mpz_class exponents[] = {mpz_class(1), mpz_class(2), mpz_class(k > 1 ? k - 1 : 1),
                                       mpz_class(k + 1),
                                       mpz_class(abs(maker.Make(25, OperandMaker::kRandom, false)) + 1)};
        for (const mpz_class& e : exponents) {
          TInteger v = FromMpz(a);
          v.ModPow(FromMpz(e), FromMpz(m));
          ASSERT_BIG_EQ(v, TruncatingPowm(a, e, m)) << "k " << k << ", odd part " << oddKind << ", a " << a
                                                    << ", e " << e;
        }
      }
    }
  }
}

TEST_F(BigIntFastNumberTheory, ModPowKeepsTheValueBaseAndReadsOtherBases) {
  const mpz_class a("-123456789012345678901234567"), e("1000000000000000000003"),
      m("987654321987654321987654321987");
  for (int32_t base : {10, 100, 1000, 1000000}) {
    TInteger v = InBaseOf(a, base);
    v.ModPow(InBaseOf(e, 100000), InBaseOf(m, base == 10 ? 1000000 : 10));
    EXPECT_EQ(v.Base, base);
    EXPECT_BIG_EQ(v, TruncatingPowm(a, e, m)) << base;
  }
  // Exponent 0 gives 1 even for a zero or unit modulus; a negative
  // exponent or a zero modulus leaves the value; modulus 1 gives 0.
  struct Case {
    int64_t a, e, m, expected;
  };
  for (const Case& c : {Case{-5, 0, 0, 1}, Case{-5, 0, 1, 1}, Case{-5, -3, 7, -5},
                        Case{-5, 3, 0, -5}, Case{-5, 3, -1, 0}, Case{-5, 3, 7, -6},
                        Case{-5, 2, -7, 4}, Case{0, 0, 7, 1}, Case{-7, 3, 7, 0}}) {
    TInteger v(c.a);
    v.ModPow(TInteger(c.e), TInteger(c.m));
    EXPECT_BIG_EQ(v, c.expected) << c.a << "^" << c.e << " mod " << c.m;
  }
}

TEST_F(BigIntFastNumberTheory, GcdAcrossSizesSignsAndBases) {
  OperandMaker maker(67);
  // Up to 2000 limbs (10^4 digits); equal lengths take the Lehmer blocks,
  // unequal ones start with a division.
  for (size_t limbs : {1, 2, 4, 13, 60, 400, 2000}) {
    for (size_t other : {size_t{1}, limbs / 2 + 1, limbs}) {
      const mpz_class common = abs(maker.Random(1 + limbs % 3)) + 1;
      const mpz_class a = maker.Make(limbs, OperandMaker::kRandom, maker.Next() % 2 == 0) * common;
      const mpz_class b = maker.Random(other) * common;
      mpz_class g;
      mpz_gcd(g.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
      if (b == 0) g = 0;
      TInteger v = FromMpz(a);
      v.Gcd(FromMpz(b));
      ASSERT_BIG_EQ(v, g) << limbs << " " << other;
    }
  }
  // The value in base 10, the operand in base 10^6; the 64-bit form with
  // its extremes.
  const mpz_class a = mpz_class("340282366920938463463374607431768211456") * 3 * 7, b = mpz_class(1) << 70;
  TInteger v = InBaseOf(a, 10);
  v.Gcd(InBaseOf(-b, 1000000));
  EXPECT_EQ(v.Base, 10);
  EXPECT_BIG_EQ(v, mpz_class(1) << 70);
  for (int64_t x : {std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), int64_t{-21}, int64_t{0}}) {
    TInteger w = FromMpz(a);
    w.Gcd(x);
    mpz_class g;
    const mpz_class big(std::to_string(x));
    mpz_gcd(g.get_mpz_t(), a.get_mpz_t(), big.get_mpz_t());
    EXPECT_BIG_EQ(w, x == 0 ? mpz_class(0) : g) << x;
  }
}

TEST_F(BigIntFastNumberTheory, InvModAcrossSizesSignsAndMissingInverses) {
  OperandMaker maker(71);
  for (size_t limbs : {1, 2, 4, 30, 124, 400}) {
    for (int kind = 0; kind < 4; ++kind) {
      mpz_class m = abs(maker.Make(limbs, OperandMaker::kRandom, false)) + 2;
      if (kind == 1) mpz_ui_pow_ui(m.get_mpz_t(), 100000, limbs);  // a power of the base
      if (kind == 2) m = -m;
      mpz_class a = maker.Make(limbs + kind % 2, OperandMaker::kRandom, maker.Next() % 2 == 0);
      if (kind == 3) {  // a common factor: no inverse
        a *= 6;
        m *= 6;
      }
      mpz_class inv;
      const bool exists = mpz_invert(inv.get_mpz_t(), mpz_class(abs(a)).get_mpz_t(), mpz_class(abs(m)).get_mpz_t()) != 0;
      TInteger v = FromMpz(a);
      v.InvMod(FromMpz(m));
      if (kind == 3) {
        ASSERT_FALSE(exists);
      }
      ASSERT_BIG_EQ(v, !exists ? mpz_class(0) : (a < 0 ? mpz_class(-inv) : inv)) << limbs << " " << kind;
    }
  }
  // The value already a multiple of the modulus, and one more than one.
  TInteger v = FromMpz(mpz_class("123456789123456789") * 1000003);
  v.InvMod(TInteger(1000003));
  EXPECT_BIG_EQ(v, 0);
  TInteger w = FromMpz(mpz_class("-123456789123456789") * 1000003 - 1);
  w.InvMod(TInteger(1000003));
  EXPECT_BIG_EQ(w, -1);
}

// The answer of the Miller-Rabin stage for a seed, by the oracle, drawing
// the bases the way the test does; the generator is left after the draws.
bool OracleMillerRabin(const mpz_class& n, uint64_t seed) {
  SetGeneralRandomSeed(seed);
  for (int round = 0; round < 10; ++round) {
    int32_t a = 0;
    do {
      a = GeneralRandom(999999);
    } while (a < 2);
    if (!OracleRound(n, static_cast<unsigned long>(a))) return false;
  }
  return true;
}

TEST_F(BigIntFastNumberTheory, PrimalityDrawsTheSameBasesAndGivesTheOracleAnswers) {
  // Primes, Carmichael numbers of the form (6k+1)(12k+1)(18k+1), strong
  // pseudoprimes to many bases and products of two large primes: for each,
  // the answer and the next draw of the generator match the rounds run by
  // the oracle on the same draws.
  std::vector<mpz_class> values;
  OperandMaker maker(73);
  for (size_t limbs : {2, 5, 20, 62}) {
    mpz_class p;
    const mpz_class start = abs(maker.Make(limbs, OperandMaker::kRandom, false));
    mpz_nextprime(p.get_mpz_t(), start.get_mpz_t());
    values.push_back(p);
    mpz_class q;
    mpz_nextprime(q.get_mpz_t(), p.get_mpz_t());
    values.push_back(p * q);
  }
  int carmichael = 0;
  for (unsigned long k = 1000000; carmichael < 3; ++k) {
    const mpz_class f1 = mpz_class(6) * k + 1, f2 = mpz_class(12) * k + 1, f3 = mpz_class(18) * k + 1;
    if (mpz_probab_prime_p(f1.get_mpz_t(), 25) && mpz_probab_prime_p(f2.get_mpz_t(), 25) &&
        mpz_probab_prime_p(f3.get_mpz_t(), 25)) {
      values.push_back(f1 * f2 * f3);
      ++carmichael;
    }
  }
  for (const char* text : {"3825123056546413051", "318665857834031151167461",
                           "3317044064679887385961981"})
    values.emplace_back(text);
  mpz_class m1279 = mpz_class(1) << 1279;
  values.push_back(m1279 - 1);
  for (const mpz_class& n : values) {
    for (uint64_t seed : {uint64_t{1}, uint64_t{20240607}}) {
      const bool expected = OracleMillerRabin(n, seed);
      const int32_t expectedNext = GeneralRandom(1 << 30);
      SetGeneralRandomSeed(seed);
      const TInteger v = FromMpz(n);
      EXPECT_EQ(v.IsProbablyPrime(), expected) << n.get_str();
      EXPECT_EQ(GeneralRandom(1 << 30), expectedNext) << n.get_str();
      EXPECT_EQ(expected, mpz_probab_prime_p(n.get_mpz_t(), 25) != 0) << n.get_str();
    }
  }
}

TEST_F(BigIntFastNumberTheory, TrialDivisionKeepsItsBoundsPerBase) {
  // A factor below the base's bound answers false before any draw; the
  // first prime at or above it leaves the value to Miller-Rabin, which
  // draws. The other factor is the prime 2^89 - 1.
  const mpz_class p = (mpz_class(1) << 89) - 1;
  struct Case {
    int32_t base;
    unsigned long factor;
    bool draws;
  };
  for (const Case& c : {Case{10, 31, false}, Case{10, 37, true}, Case{100, 97, false},
                        Case{100, 101, true}, Case{100000, 199, false}, Case{100000, 211, true},
                        Case{1000000, 11, false}, Case{1000, 199, false}}) {
    const TInteger v = InBaseOf(p * c.factor, c.base);
    SetGeneralRandomSeed(5);
    const int32_t untouched = GeneralRandom(1 << 30);
    SetGeneralRandomSeed(5);
    EXPECT_FALSE(v.IsProbablyPrime()) << c.base << " " << c.factor;
    EXPECT_EQ(GeneralRandom(1 << 30) != untouched, c.draws) << c.base << " " << c.factor;
  }
}

// Random operands of random lengths, shapes, signs and limb bases through
// all three operations, against GMP; a few hundred here, many more in the
// long run.
TEST_F(BigIntFastNumberTheory, RandomSweepAgainstGmp) {
  OperandMaker maker(79);
  const int32_t bases[] = {10, 100, 1000, 10000, 100000, 1000000};
  const int count = LongTests() ? 30000 : 150 * SweepScale();
  for (int i = 0; i < count; ++i) {
    const size_t limbs = 1 + maker.Next() % (i % 10 == 0 ? 2500 : 120);
    const mpz_class a = maker.Random(limbs), b = maker.Random(1 + maker.Next() % limbs);
    const int32_t base = bases[maker.Next() % 6];
    mpz_class g;
    mpz_gcd(g.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
    TInteger v = InBaseOf(a, base);
    v.Gcd(InBaseOf(b, bases[maker.Next() % 6]));
    ASSERT_BIG_EQ(v, a == 0 || b == 0 ? mpz_class(0) : g) << i;
    TInteger w = InBaseOf(a, base);
    w.InvMod(FromMpz(b));
    mpz_class inv;
    const bool exists = b != 0 && mpz_invert(inv.get_mpz_t(), mpz_class(abs(a)).get_mpz_t(), mpz_class(abs(b)).get_mpz_t()) != 0 && abs(b) != 1;
    ASSERT_BIG_EQ(w, a == 0 || !exists ? mpz_class(0) : (a < 0 ? mpz_class(-inv) : inv)) << i;
    if (limbs <= 120) {
      const mpz_class e = abs(maker.Random(1 + maker.Next() % limbs)) + 1;
      TInteger x = InBaseOf(a, base);
      x.ModPow(FromMpz(e), InBaseOf(b, bases[maker.Next() % 6]));
      ASSERT_BIG_EQ(x, b == 0 ? a : TruncatingPowm(a, e, b)) << i;
    }
  }
}

}  // namespace
}  // namespace vorlane::testing
