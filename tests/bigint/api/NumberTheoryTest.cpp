// Modular powers, gcd, inverses, primality and random values.
#include "BigIntTestSupport.h"

#include <functional>
#include <limits>

namespace vorlane::testing {
namespace {

using namespace bigint_detail;

// Checks modular powers, gcd, inverses, primality and random values in two ways: small tables pin
// the conventions for signs, zeros and missing results, and larger operands are compared with GMP.
// Where the two libraries differ in convention, the tests bring GMP's operand or answer into
// TInteger's form before comparing. Reseeding the general generator before each test makes the
// statistical bounds repeatable. The last test runs the operations through one table and checks
// the scratch counter around each call.
class BigIntNumberTheory : public BigIntTest {
 protected:
  void SetUp() override {
    BigIntTest::SetUp();
    // Seeding comes after the base set-up, so each test starts from the same random sequence
    // whatever the base did with the generator.
    SetGeneralRandomSeed(20240607);
  }
};

TEST_F(BigIntNumberTheory, ModPowFixedResults) {
  struct Case {
    int64_t base, exponent, modulus, expected;
  };
  // The sign of the power stays on the result: (-2)^3 mod 5 is 8 mod 5 = 3, returned as -3. A
  // modulus counts by its magnitude, so 7^2 mod -5 is 4. A negative exponent or a zero modulus
  // leaves the value as it was. Exponent 0 gives 1 even for modulus 1, while 3^200 mod 1 gives 0.
  const Case cases[] = {{4, 13, 497, 445}, {123, 0, 7, 1},   {123, 0, 1, 1}, {123, 1, 7, 4},
                        {-2, 3, 5, -3},    {5, -1, 7, 5},    {5, 3, 0, 5},   {0, 5, 7, 0},
                        {7, 2, -5, 4},     {3, 200, 1, 0}};
  for (const auto& c : cases) {
    TInteger v(c.base);
    v.ModPow(TInteger(c.exponent), TInteger(c.modulus));
    EXPECT_BIG_EQ(v, c.expected) << c.base << "^" << c.exponent << " mod " << c.modulus;
  }
  TInteger self(7);
  // The value is its own exponent here, so ModPow must not lose the exponent while it overwrites
  // the base.
  self.ModPow(self, TInteger(13));  // 7^7 mod 13
  EXPECT_BIG_EQ(self, 6);
}

TEST_F(BigIntNumberTheory, ModPowMatchesGmp) {
  OperandMaker maker(41);
  for (size_t limbs : {1, 2, 3, 10, 40}) {
    for (int rep = 0; rep < 3; ++rep) {
      // Adding 2 keeps the exponent and modulus at 2 or more. That avoids a zero modulus, on which
      // GMP fails, and the exponent 0 with modulus 1 case, where the conventions differ. The base
      // is non-negative because mpz_powm returns a non-negative residue instead of carrying the
      // sign.
      const mpz_class a = abs(maker.Random(limbs)), e = abs(maker.Random(limbs)) + 2,
                      m = abs(maker.Random(limbs)) + 2;
      TInteger v = FromMpz(a);
      v.ModPow(FromMpz(e), FromMpz(m));
      mpz_class expected;
      mpz_powm(expected.get_mpz_t(), a.get_mpz_t(), e.get_mpz_t(), m.get_mpz_t());
      EXPECT_BIG_EQ(v, expected) << limbs;
    }
  }
}

TEST_F(BigIntNumberTheory, GcdFixedResultsAndGmp) {
  struct Case {
    int64_t a, b, expected;
  };
  // A zero on either side gives 0, not the other operand, and the result is non-negative for all
  // sign combinations. The magnitude of the smallest int64_t is 2^63, which has no positive
  // int64_t, so that row catches a plain negation of the argument or the value.
  const Case cases[] = {{12, 18, 6}, {-12, 18, 6}, {12, -18, 6}, {12, 0, 0}, {0, 12, 0},
                        {7, 7, 7},   {-7, -7, 7},  {1, 99999, 1},
                        {std::numeric_limits<int64_t>::min(), 1LL << 40, 1LL << 40}};
  for (const auto& c : cases) {
    // Two copies are needed because Gcd works in place: v takes the TInteger overload and w the
    // int64_t one, and both must agree.
    TInteger v(c.a), w(c.a);
    v.Gcd(TInteger(c.b));
    w.Gcd(c.b);
    EXPECT_BIG_EQ(v, c.expected) << c.a << " " << c.b;
    EXPECT_BIG_EQ(w, c.expected) << c.a << " " << c.b;
  }
  OperandMaker maker(43);
  for (size_t limbs : {1, 3, 20, 200}) {
    for (size_t other : {1, 2, 20, 200}) {
      // A shared factor makes the expected gcd larger than the 1 or other small number that
      // unrelated random operands tend to give. Adding 1 keeps the factor from being zero.
      const mpz_class common = abs(maker.Random(3)) + 1;
      const mpz_class a = maker.Random(limbs) * common, b = maker.Random(other) * common;
      TInteger v = FromMpz(a);
      v.Gcd(FromMpz(b));
      mpz_class expected;
      mpz_gcd(expected.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
      // GMP defines gcd(a, 0) as |a|, so its answer is replaced by the 0 that TInteger returns.
      if (a == 0 || b == 0) expected = 0;
      EXPECT_BIG_EQ(v, expected) << limbs << " " << other;
    }
  }
  // Long operands of equal length, where every step uses the leading limbs;
  // consecutive Fibonacci numbers take the longest remainder sequence.
  for (size_t limbs : {2, 3, 4, 50, 700}) {
    for (int rep = 0; rep < 3; ++rep) {
      // The shared factor grows with rep, so the remainder sequence stops at different lengths for
      // the same limb count.
      const mpz_class common = abs(maker.Random(1 + rep)) + 1;
      const mpz_class a = abs(maker.Make(limbs, OperandMaker::kRandom, false)) * common;
      const mpz_class b = abs(maker.Make(limbs, OperandMaker::kRandom, true)) * common;
      TInteger v = FromMpz(a);
      v.Gcd(FromMpz(b));
      mpz_class expected;
      mpz_gcd(expected.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
      EXPECT_BIG_EQ(v, expected) << limbs;
    }
  }
  mpz_class f1, f2, g;
  // This sets f1 to F(20000) and f2 to F(19999). Neighbouring Fibonacci numbers are coprime, so
  // multiplying both by 6 makes the gcd exactly 6.
  mpz_fib2_ui(f1.get_mpz_t(), f2.get_mpz_t(), 20000);
  TInteger fib = FromMpz(f1 * 6);
  fib.Gcd(FromMpz(f2 * 6));
  EXPECT_BIG_EQ(fib, 6);
}

TEST_F(BigIntNumberTheory, InvModSignsAndGmp) {
  struct Case {
    int64_t value, modulus, expected;
  };
  // The inverse is taken of the magnitude and then gets the value's sign: 3 * 5 = 15 = 1 mod 7, so
  // 3 gives 5 and -3 gives -5. The modulus sign is ignored. Without an inverse the result is 0, as
  // for 4 mod 8, and moduli 0 and 1 also give 0.
  const Case cases[] = {{3, 7, 5},  {-3, 7, -5}, {3, -7, 5}, {4, 8, 0},   {10, 17, 12},
                        {6, 9, 0},  {0, 7, 0},   {3, 0, 0},  {1, 7, 1},   {-1, 7, -1},
                        {8, 7, 1},  {14, 7, 0},  {5, 1, 0}};
  for (const auto& c : cases) {
    TInteger v(c.value);
    v.InvMod(TInteger(c.modulus));
    EXPECT_BIG_EQ(v, c.expected) << c.value << " mod " << c.modulus;
  }
  OperandMaker maker(47);
  for (size_t limbs : {1, 2, 10, 60}) {
    for (int rep = 0; rep < 4; ++rep) {
      const mpz_class m = abs(maker.Random(limbs)) + 2;
      const mpz_class a = maker.Random(limbs);
      mpz_class inv;
      // GMP would return a non-negative residue for a negative operand, so it gets |a| and the
      // sign is put back below. When mpz_invert returns 0, inv is undefined and must not be read.
      const bool exists = mpz_invert(inv.get_mpz_t(), mpz_class(abs(a)).get_mpz_t(), m.get_mpz_t()) != 0;
      TInteger v = FromMpz(a);
      v.InvMod(FromMpz(m));
      if (!exists || a == 0) {
        EXPECT_BIG_EQ(v, 0);
      } else {
        EXPECT_BIG_EQ(v, a < 0 ? mpz_class(-inv) : inv) << limbs;
      }
    }
  }
}

TEST_F(BigIntNumberTheory, PrimalityStagesAndKnownValues) {
  struct Case {
    const char* value;
    bool prime;
  };
  // 561 = 3 * 11 * 17 is also a Carmichael number, and 4294967297 = 641 * 6700417. The strong
  // pseudoprimes pass Miller-Rabin for several small bases: 3215031751 passes for 2, 3, 5 and 7,
  // so a test that stops at those bases would call it prime. Negative values are never prime, even
  // when their magnitude is.
  const Case cases[] = {
      {"0", false},  {"1", false},   {"4", false},    {"9", false},     {"2", true},
      {"3", true},   {"5", true},    {"7", true},     {"10", false},    {"11", true},
      {"13", true},  {"97", true},   {"113", true},   {"119", false},   {"121", false},
      {"999983", true}, {"1000003", true}, {"1000001", false}, {"561", false},
      {"4294967297", false}, {"-7", false}, {"-2", false},
      // Carmichael numbers.
      {"1105", false}, {"1729", false}, {"41041", false}, {"825265", false},
      {"321197185", false}, {"5394826801", false}, {"232250619601", false},
      {"9746347772161", false}, {"1436697831295441", false},
      // Strong pseudoprimes to small bases.
      {"2047", false}, {"3215031751", false}, {"2152302898747", false},
      {"3474749660383", false}, {"341550071728321", false},
      {"3825123056546413051", false}, {"318665857834031151167461", false},
      {"3317044064679887385961981", false},
  };
  for (const auto& c : cases) {
    TInteger v = TInteger::Create(0);
    // The values are read as text because the largest of them do not fit into int64_t.
    v.Assign(std::string_view(c.value));
    EXPECT_EQ(v.IsProbablyPrime(), c.prime) << c.value;
  }
}

TEST_F(BigIntNumberTheory, PrimesBelow100000Exactly) {
  constexpr int kLimit = 100000;
  std::vector<bool> composite(kLimit, false);
  composite[0] = composite[1] = true;
  // Striking starts at i * i because smaller multiples of i have a smaller prime factor and are
  // struck already. For the same reason i can stop at 316: 317 * 317 = 100489 is past the limit.
  for (int i = 2; i * i < kLimit; ++i)
    if (!composite[static_cast<size_t>(i)])
      for (int j = i * i; j < kLimit; j += i) composite[static_cast<size_t>(j)] = true;
  // ASSERT stops at the first wrong number, since one error in the method could otherwise print
  // thousands of failures.
  for (int n = 0; n < kLimit; ++n)
    ASSERT_EQ(TInteger(n).IsProbablyPrime(), !composite[static_cast<size_t>(n)]) << n;
}

TEST_F(BigIntNumberTheory, MersenneNumbersAndGmp) {
  const unsigned long top = SweepScale() > 1 ? 1279 : 400;
  for (unsigned long p = 2; p <= top; ++p) {
    // Composite exponents are skipped because 2^a - 1 divides 2^(ab) - 1, so they cannot give a
    // prime: 2^4 - 1 = 15 = 3 * 5. A prime exponent is not enough either, as 2^11 - 1 = 2047 = 23
    // * 89, so GMP still decides below.
    if (!mpz_class(p).get_str().empty() && mpz_probab_prime_p(mpz_class(p).get_mpz_t(), 25) == 0)
      continue;
    mpz_class m;
    mpz_ui_pow_ui(m.get_mpz_t(), 2, p);
    m -= 1;
    // GMP returns 1 for probably prime and 2 for certainly prime; both count as prime.
    const bool expected = mpz_probab_prime_p(m.get_mpz_t(), 25) > 0;
    EXPECT_EQ(FromMpz(m).IsProbablyPrime(), expected) << "2^" << p << "-1";
  }
  // These exponents are known to give primes and lie above 400, so the short run still tests large
  // primes for which the answer must be true.
  for (unsigned long p : {521UL, 607UL, 1279UL}) {
    mpz_class m;
    mpz_ui_pow_ui(m.get_mpz_t(), 2, p);
    EXPECT_TRUE(FromMpz(m - 1).IsProbablyPrime()) << p;
  }
  OperandMaker maker(53);
  for (int digits : {7, 12, 19, 20, 40, 80}) {
    for (int rep = 0; rep < 20; ++rep) {
      // Setting the low bit makes x odd, so composites are not dismissed just for being even.
      // Adding an even million on the next line keeps that.
      mpz_class x = abs(maker.Random(static_cast<size_t>(digits / 5 + 1))) | 1;
      if (x < 1000000) x += 1000000;
      EXPECT_EQ(FromMpz(x).IsProbablyPrime(), mpz_probab_prime_p(x.get_mpz_t(), 25) > 0)
          << x.get_str();
    }
  }
}

TEST_F(BigIntNumberTheory, NextPrime) {
  struct Case {
    int64_t from, expected;
  };
  // The result is strictly greater than the start, so 97 gives 101. Starts of 2 and below give 3
  // in this table, including 0 and 1.
  const Case cases[] = {{89, 97}, {97, 101}, {7, 11}, {8, 11}, {0, 3}, {1, 3}, {2, 3},
                        {-10, 3}, {999983, 1000003}};
  for (const auto& c : cases) {
    TInteger v(c.from);
    v.Getnextprime();
    EXPECT_BIG_EQ(v, c.expected) << c.from;
  }
  OperandMaker maker(59);
  for (size_t limbs : {2, 5, 12}) {
    // Starting at 3 or above avoids the starts 0 and 1, for which GMP answers 2 and TInteger 3.
    const mpz_class x = abs(maker.Random(limbs)) + 3;
    mpz_class expected;
    mpz_nextprime(expected.get_mpz_t(), x.get_mpz_t());
    TInteger v = FromMpz(x);
    v.Getnextprime();
    EXPECT_BIG_EQ(v, expected);
  }
}

TEST_F(BigIntNumberTheory, RandomPrimes) {
  for (int32_t bits : {16, 64, 100}) {
    TInteger v = TInteger::Create(0);
    // Either outcome is accepted, but each has its own rule: success must leave a prime of exactly
    // the requested bit count, and failure must leave 0.
    if (v.AssignRandomPrime(bits, "1234567", true)) {
      EXPECT_EQ(v.BitCount(), bits);
      EXPECT_GT(mpz_probab_prime_p(ToMpz(v).get_mpz_t(), 25), 0);
    } else {
      EXPECT_BIG_EQ(v, 0);
    }
    TInteger w = TInteger::Create(0);
    // Here success is required, since the line after it tests the value. Only primality is
    // checked, not the bit count.
    ASSERT_TRUE(w.AssignRandomPrime(bits, "not a number", false));
    EXPECT_GT(mpz_probab_prime_p(ToMpz(w).get_mpz_t(), 25), 0);
  }
}

// Chi-square over equal buckets; with the fixed seed the statistic is fixed,
// and the bound (p = 0.001) only catches a skewed generator or a lost range.
double ChiSquare(const std::vector<int>& counts, double expected) {
  double chi = 0;
  // Each bucket adds its squared deviation over the expected count: 310 hits where 300 are
  // expected add 100 / 300, about 0.33.
  for (int c : counts) chi += (c - expected) * (c - expected) / expected;
  return chi;
}

TEST_F(BigIntNumberTheory, RandomStaysInRangeAndCoversIt) {
  // A bound of 1 leaves 0 as the only value in range, and bounds of 0 or less give 0 too. The
  // start value 77 shows that the result is really written.
  for (int64_t bad : {int64_t{0}, int64_t{-5}, int64_t{1}}) {
    TInteger v(77);
    v.Random(TInteger(bad));
    EXPECT_BIG_EQ(v, 0);
  }
  // A bound just above one limb (100001) and a small one (10): each bucket
  // of the range must be hit about equally often.
  struct Range {
    int64_t maxint;
    int buckets;
    double bound;  // chi-square, p = 0.001
  };
  // The bounds are for one degree of freedom less than the number of buckets: 9 for ten buckets, 6
  // for seven.
  for (const Range& r : {Range{10, 10, 27.88}, Range{100001, 10, 27.88}, Range{7, 7, 22.46}}) {
    std::vector<int> counts(static_cast<size_t>(r.buckets), 0);
    const int draws = 3000;
    for (int i = 0; i < draws; ++i) {
      TInteger v = TInteger::Create(0);
      v.Random(TInteger(r.maxint));
      ASSERT_TRUE(IsNormalised(v));
      int64_t n = -1;
      ASSERT_TRUE(v.ConvertToInt64(n));
      // These range checks must stop the test before n is used to index counts.
      ASSERT_GE(n, 0);
      ASSERT_LT(n, r.maxint);
      // Multiplying before dividing spreads the range over the buckets: for maxint 100001, n =
      // 10000 falls into bucket 0, 10001 into bucket 1 and 100000 into bucket 9.
      ++counts[static_cast<size_t>(n * r.buckets / r.maxint)];
    }
    EXPECT_LT(ChiSquare(counts, double(draws) / r.buckets), r.bound) << r.maxint;
  }
  // This bound is far beyond int64_t, so the draws are compared as GMP values, and only for range,
  // not for spread.
  const mpz_class big("123456789012345678901234567890");
  for (int i = 0; i < 50; ++i) {
    TInteger v = TInteger::Create(0);
    v.Random(FromMpz(big));
    EXPECT_LT(ToMpz(v), big);
    EXPECT_GE(ToMpz(v), 0);
  }
}

TEST_F(BigIntNumberTheory, RandomOfSizeGivesExactlyThatManyDigits) {
  std::vector<int> firstDigits(9, 0);
  for (int i = 0; i < 2700; ++i) {
    TInteger v = TInteger::Create(0);
    v.RandomOfSize(5);
    const mpz_class x = ToMpz(v);
    // A smaller value would mean that a leading zero was drawn; the index below also relies on
    // both limits.
    ASSERT_GE(x, 10000);
    ASSERT_LE(x, 99999);
    // Dividing by 10000 leaves the first digit: 73456 gives 7, counted at index 6. With 2700 draws
    // over nine digits, 300 are expected for each.
    ++firstDigits[static_cast<size_t>(x.get_ui() / 10000 - 1)];
  }
  EXPECT_LT(ChiSquare(firstDigits, 300), 26.12);
  // Sizes below 1 act like size 1, which gives a digit from 1 to 9 and never 0.
  for (int32_t size : {1, 0, -3}) {
    TInteger v = TInteger::Create(0);
    v.RandomOfSize(size);
    EXPECT_GE(ToMpz(v), 1);
    EXPECT_LE(ToMpz(v), 9);
  }
  TInteger v = TInteger::Create(0);
  v.RandomOfSize(1000);
  EXPECT_EQ(v.DigitCount(), 1000);
}

// Every operation gives back each temporary it takes, on its main path and
// on its early returns.
TEST_F(BigIntNumberTheory, EveryOperationReleasesItsTemporaries) {
  const TInteger big = FromMpz(mpz_class("123456789012345678901234567890123"));
  const TInteger small(97);
  using Op = std::function<void(TInteger&)>;
  // The names only label failures. Many operations appear again with input that ends early, such
  // as a zero divisor, a negative exponent or a non-hex digit. The lambdas hold references to big
  // and small, so they must not outlive this test.
  const std::vector<std::pair<const char*, Op>> ops = {
      {"Add", [&](TInteger& x) { x.Add(big); }},
      {"Add64", [](TInteger& x) { x.Add(-5); }},
      {"Subtract", [&](TInteger& x) { x.Subtract(x); }},
      {"Compare64", [](TInteger& x) { (void)x.Compare(5); }},
      {"Mult", [&](TInteger& x) { x.Mult(big); }},
      {"Mult64", [](TInteger& x) { x.Mult(std::numeric_limits<int64_t>::min()); }},
      {"Square", [](TInteger& x) { x.Square(); }},
      {"FastMult", [&](TInteger& x) { x.FastMult(big); }},
      {"FastSquare", [](TInteger& x) { x.FastSquare(); }},
      {"Divide", [&](TInteger& x) { x.Divide(big); }},
      {"Divide0", [](TInteger& x) { x.Divide(TInteger(0)); }},
      {"Modulo64", [](TInteger& x) { x.Modulo(int64_t{7}); }},
      {"DivideRemFloor", [&](TInteger& x) { TInteger r; x.DivideRemFloor(small, r); }},
      {"DivideRemEuclidean0", [&](TInteger& x) { TInteger r; x.DivideRemEuclidean(TInteger(0), r); }},
      {"Hex", [](TInteger& x) { (void)x.AssignHex("12G"); }},
      {"HexOut", [](TInteger& x) { (void)x.ConvertToHexString(); }},
      {"BitCount", [](TInteger& x) { (void)x.BitCount(); }},
      {"Factorial", [](TInteger& x) { x.Assign(30); x.Factorial(); }},
      {"FactorialNegative", [](TInteger& x) { x.Assign(-3); x.Factorial(); }},
      {"Pow", [](TInteger& x) { x.Pow(13); }},
      {"PowNegative", [](TInteger& x) { x.Pow(-1); }},
      {"Sqroot", [](TInteger& x) { x.Sqroot(); }},
      {"NRootLarge", [&](TInteger& x) { x.Assign(big); x.NRoot(3); }},
      {"NRootHugeDegree", [&](TInteger& x) { x.Assign(big); x.NRoot(1LL << 50); }},
      {"NRootOne", [](TInteger& x) { x.NRoot(1); }},
      {"ModPow", [&](TInteger& x) { x.ModPow(small, big); }},
      {"ModPowZeroExponent", [&](TInteger& x) { x.ModPow(TInteger(0), big); }},
      {"ModPowNegative", [&](TInteger& x) { x.ModPow(TInteger(-1), big); }},
      {"ModPowZeroModulus", [&](TInteger& x) { x.ModPow(small, TInteger(0)); }},
      {"Gcd", [&](TInteger& x) { x.Gcd(big); }},
      {"GcdZero", [](TInteger& x) { x.Gcd(int64_t{0}); }},
      {"InvMod", [&](TInteger& x) { x.InvMod(small); }},
      {"InvModNone", [](TInteger& x) { x.InvMod(TInteger(0)); }},
      {"IsProbablyPrime", [&](TInteger& x) { x.Assign(big); (void)x.IsProbablyPrime(); }},
      {"IsProbablyPrimeSmall", [](TInteger& x) { x.Assign(1000003); (void)x.IsProbablyPrime(); }},
      {"Getnextprime", [](TInteger& x) { x.Getnextprime(); }},
      {"AssignRandomPrime", [](TInteger& x) { (void)x.AssignRandomPrime(32, "99", true); }},
      {"RandomOfSize", [](TInteger& x) { x.RandomOfSize(20); }},
      {"Random", [&](TInteger& x) { x.Random(big); }},
      {"RandomZero", [](TInteger& x) { x.Random(TInteger(0)); }},
      {"Operators", [&](TInteger& x) { x = (x + big) * small / small % big - -x; ++x; x--; }},
  };
  for (const auto& [name, op] : ops) {
    // The count is taken before x exists and compared while x is still alive, so a plain value
    // must not hold a temporary either.
    const int32_t before = ScratchInUse;
    TInteger x(1234567);
    op(x);
    EXPECT_EQ(ScratchInUse, before) << name;
    EXPECT_TRUE(IsNormalised(x)) << name;
  }
}

}  // namespace
}  // namespace vorlane::testing
