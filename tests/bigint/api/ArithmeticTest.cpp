// Addition, subtraction, comparison and multiplication, with GMP as oracle.
#include "BigIntTestSupport.h"

#include <limits>

namespace vorlane::testing {
namespace {

using namespace bigint_detail;

// Each test here runs the library's in-place arithmetic on copies of a value and checks the result
// against GMP, exact limb lists or residues modulo primes. Small int64 cases cover signs, aliasing
// and the extremes of the type, and random or carry-heavy operands then cross the lengths where
// the product engines change. Since an operation overwrites the value it is called on, operands
// that are needed again are copied first. Notices raised by the library collect in the fixture's
// recorder, which the tests read to show that an error path ran or stayed silent.
constexpr int64_t kMinInt64 = std::numeric_limits<int64_t>::min();

class BigIntAddSub : public BigIntTest {};

TEST_F(BigIntAddSub, SignCasesAndCarriesAcrossLimbs) {
  struct Case {
    int64_t a, b;
  };
  const Case cases[] = {{99999, 1}, {0, 0},      {0, -5},         {5, -5},     {-3, 10},
                        {3, -10},   {-3, -10},   {100000, -1},    {0, kMinInt64},
                        {kMinInt64, kMinInt64},  {9999999999, 1}, {-9999999999, -1}};
  for (const auto& c : cases) {
    TInteger sum(c.a), diff(c.a);
    sum.Add(TInteger(c.b));
    diff.Subtract(TInteger(c.b));
    // The expected value is built from decimal strings in GMP because several cases leave the
    // int64 range: kMinInt64 added to itself is -2^64, and 0 minus kMinInt64 is 2^63.
    EXPECT_BIG_EQ(sum, mpz_class(std::to_string(c.a)) + mpz_class(std::to_string(c.b)));
    EXPECT_BIG_EQ(diff, mpz_class(std::to_string(c.a)) - mpz_class(std::to_string(c.b)));
    TInteger sum64(c.a), diff64(c.a);
    sum64.Add(c.b);
    diff64.Subtract(c.b);
    // The int64 overloads are held to the TInteger ones, which were compared with GMP just above.
    EXPECT_EQ(ToMpz(sum64), ToMpz(sum));
    EXPECT_EQ(ToMpz(diff64), ToMpz(diff));
  }
  TInteger v(0);
  v.Subtract(kMinInt64);
  // Limbs are stored lowest first in base 100000, so 9223372036854775808 splits into 9223, 37203,
  // 68547 and 75808 and is listed in reverse. The positive result has no int64 form, so a
  // subtraction that first negated its argument as an int64 would overflow here.
  EXPECT_EQ(v.fDigits, (TDigits{75808, 68547, 37203, 9223}));
  EXPECT_EQ(v.Sign, 1);
  TInteger w(10000000000);
  w.Subtract(1);
  // 10000000000 has the limbs 0, 0, 1. The borrow runs through both zeros and empties the top
  // limb, which has to be dropped to leave two limbs.
  EXPECT_EQ(w.fDigits, (TDigits{99999, 99999}));
  EXPECT_TRUE(recorder.notices.empty());
}

TEST_F(BigIntAddSub, OperandMayBeTheValueItself) {
  OperandMaker maker(11);
  for (size_t limbs : {1, 2, 7, 300}) {
    const mpz_class x = maker.Random(limbs);
    TInteger a = FromMpz(x), b = FromMpz(x), c = FromMpz(x);
    // The argument is the very object being written, so a limb must not be read as an operand
    // after it has been replaced by a result.
    a.Add(a);
    b.Subtract(b);
    c.Subtract(TInteger(0));
    EXPECT_BIG_EQ(a, x * 2);
    EXPECT_BIG_EQ(b, 0);
    EXPECT_BIG_EQ(c, x);
  }
}

TEST_F(BigIntAddSub, CompareOrdersBySignThenMagnitude) {
  struct Case {
    int64_t a, b;
    int32_t expected;
  };
  // The cases separate the steps of the comparison: unlike signs decide at once, 100000 beats
  // 99999 by having two limbs against one, and kMinInt64 differs from its neighbour only in the
  // lowest limb, 75808 against 75807, where the negative sign reverses the order.
  const Case cases[] = {{5, 7, -1},  {-5, -7, 1}, {0, -1, 1},          {0, 0, 0},
                        {-5, 5, -1}, {100000, 99999, 1}, {kMinInt64, kMinInt64, 0},
                        {kMinInt64, kMinInt64 + 1, -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(TInteger(c.a).Compare(TInteger(c.b)), c.expected) << c.a << " " << c.b;
    EXPECT_EQ(TInteger(c.a).Compare(c.b), c.expected) << c.a << " " << c.b;
  }
  // Signs are ignored here: 7 against 5 gives 1, although -7 is less than 5.
  EXPECT_EQ(MagnitudeCompare(TInteger(-7), TInteger(5)), 1);
}

TEST_F(BigIntAddSub, MatchesGmpOverManyLengths) {
  OperandMaker maker(20240601);
  // Every pair is run in both orders, so the longer operand is sometimes the value and sometimes
  // the argument, and a carry or borrow may have to travel on past the end of the shorter one.
  const size_t lengths[] = {1, 2, 3, 5, 17, 64, 299, 300, 1000, 4000};
  for (size_t la : lengths) {
    for (size_t lb : lengths) {
      const mpz_class x = maker.Random(la), y = maker.Random(lb);
      TInteger a = FromMpz(x), b = FromMpz(y);
      TInteger s = a, d = a;
      s.Add(b);
      d.Subtract(b);
      EXPECT_BIG_EQ(s, x + y) << la << "x" << lb;
      EXPECT_BIG_EQ(d, x - y) << la << "x" << lb;
      // GMP's cmp promises only the sign of its result, while Compare is expected to return
      // exactly -1, 0 or 1.
      EXPECT_EQ(a.Compare(b), cmp(x, y) < 0 ? -1 : (cmp(x, y) > 0 ? 1 : 0));
      EXPECT_BIG_EQ(b, y);  // the argument is unchanged
    }
  }
}

TEST_F(BigIntAddSub, SubtractErrorOnlyForOperandsOutOfNormalForm) {
  // A value whose limb count claims more than its limbs hold: the borrow
  // finds nothing above, and the notice says so.
  TInteger a(5);
  TInteger b(7);
  b.fDigits = {7, 0};  // leading zero limb makes b look larger
  MagnitudeSubtract(a, b);
  EXPECT_TRUE(recorder.notices.empty());  // the larger-magnitude side is b
  TInteger c(5);
  c.fDigits = {5, 0};
  TInteger d(7);
  // The two limbs of c make it count as the larger side although 5 is below 7. Taking 7 from 5
  // borrows from the limb above, which is zero, and no further limb can repay it, hence the
  // notice.
  MagnitudeSubtract(c, d);
  ASSERT_EQ(recorder.notices.size(), 1U);
  EXPECT_EQ(recorder.notices[0], "Subtract error");
}

class BigIntMult : public BigIntTest {};

TEST_F(BigIntMult, SmallProductsAndSigns) {
  struct Case {
    int64_t a, b;
  };
  // The last two products reach 2^63 and 2^126, so neither fits an int64 and the expected value is
  // again computed in GMP.
  const Case cases[] = {{99999, 99999}, {100000, 100000}, {-3, 4},  {-3, -4}, {0, -12345},
                        {12345, 0},     {kMinInt64, -1},  {kMinInt64, kMinInt64}};
  for (const auto& c : cases) {
    const mpz_class expected = mpz_class(std::to_string(c.a)) * mpz_class(std::to_string(c.b));
    TInteger p(c.a);
    p.Mult(TInteger(c.b));
    EXPECT_BIG_EQ(p, expected);
    TInteger q(c.a);
    q.Mult(c.b);
    EXPECT_BIG_EQ(q, expected);
    TInteger f(c.a);
    f.FastMult(TInteger(c.b));
    EXPECT_BIG_EQ(f, expected);
  }
  TInteger n(99999);
  n.Mult(TInteger(99999));
  // 99999 * 99999 is 9999800001, which splits into the low limb 1 and the high limb 99998.
  EXPECT_EQ(n.fDigits, (TDigits{1, 99998}));
  TInteger m(99999);
  m.Mult(int64_t{2147483647});
  // 99999 * 2147483647 is 214746217216353, or 21474, 62172 and 16353 from the top. One limb times
  // this factor yields a carry wider than a limb, which must spread over two more.
  EXPECT_EQ(m.fDigits, (TDigits{16353, 62172, 21474}));
  // These multipliers lie at the edges of 32 and 64 bits. The magnitudes of -2147483648 and
  // kMinInt64 do not fit the signed type of their own width, so taking the absolute value in that
  // type would go wrong.
  for (int64_t k : {int64_t{2147483647}, int64_t{2147483648}, int64_t{-2147483648}, kMinInt64}) {
    TInteger v(-123456789);
    v.Mult(k);
    EXPECT_BIG_EQ(v, mpz_class(-123456789) * mpz_class(std::to_string(k)));
  }
}

TEST_F(BigIntMult, SquaresOfSmallValues) {
  for (int64_t v : {int64_t{0}, int64_t{-5}, int64_t{7}, int64_t{99999}, kMinInt64}) {
    const mpz_class x(std::to_string(v));
    TInteger s(v), f(v);
    s.Square();
    f.FastSquare();
    EXPECT_BIG_EQ(s, x * x);
    EXPECT_BIG_EQ(f, x * x);
  }
}

// Every product path (schoolbook, Karatsuba, the unbalanced split, the fast
// variants around their thresholds) against GMP, with the argument unchanged.
TEST_F(BigIntMult, MatchesGmpAroundTheThresholds) {
  OperandMaker maker(7);
  struct Lengths {
    size_t a, b;
  };
  std::vector<Lengths> cases = {{1, 1},     {1, 50},    {3, 4},      {47, 48},    {48, 49},
                                {49, 49},   {97, 100},  {299, 1000}, {300, 300},  {300, 4800},
                                {300, 4816}, {301, 302}, {512, 513},  {1000, 999}, {2000, 2000},
                                {150, 7000}};
  if (SweepScale() > 1) cases.push_back({20000, 20000});
  for (const auto& c : cases) {
    // Only the first operand takes every shape while the second stays random. The modulo tests on
    // the shape number vary the last argument of both calls, so the two do not change in step.
    for (int shape = 0; shape < OperandMaker::kShapes; ++shape) {
      const auto s = static_cast<OperandMaker::Shape>(shape);
      const mpz_class x = maker.Make(c.a, s, shape % 2 == 1);
      const mpz_class y = maker.Make(c.b, OperandMaker::kRandom, shape % 3 == 0);
      const TInteger b = FromMpz(y);
      TInteger p = FromMpz(x), f = FromMpz(x);
      p.Mult(b);
      f.FastMult(b);
      EXPECT_BIG_EQ(p, x * y) << c.a << "x" << c.b << " shape " << shape;
      EXPECT_BIG_EQ(f, x * y) << c.a << "x" << c.b << " shape " << shape;
      EXPECT_BIG_EQ(b, y);
      TInteger sq = FromMpz(x), fsq = FromMpz(x), self = FromMpz(x);
      sq.Square();
      fsq.FastSquare();
      // Value and argument are one object, so the product has to come out as the square even
      // though its destination is also both of its inputs.
      self.FastMult(self);
      EXPECT_BIG_EQ(sq, x * x) << c.a << " shape " << shape;
      EXPECT_BIG_EQ(fsq, x * x) << c.a << " shape " << shape;
      EXPECT_BIG_EQ(self, x * x) << c.a << " shape " << shape;
    }
  }
  EXPECT_TRUE(recorder.notices.empty());
}

// FastMult and FastSquare take the same engines as Mult and Square, with
// the carry check folded into the engines' own carries: the same limbs at
// every length class of the product engine (the schoolbooks, the transform
// from 12000 digits of the shorter operand, its unbalanced pieces, a length
// past the cached root tables), carry-heavy operands included, and no
// notice.
TEST_F(BigIntMult, FastFormsEqualThePlainOnesAcrossTheEngines) {
  OperandMaker maker(41);
  struct Lengths {
    size_t a, b;
  };
  // At five digits a limb, 12000 digits are 2400 limbs: the pair 2399 and 2400 stays one limb
  // short of that, and 2400 by 2400 just reaches it.
  std::vector<Lengths> cases = {{300, 301},   {2399, 2400}, {2400, 2400}, {2401, 2500},
                                {4096, 4095}, {300, 4800},  {500, 7900},  {9000, 9000}};
  if (SweepScale() > 1) cases.push_back({120000, 110000});
  for (const auto& c : cases) {
    for (auto shape : {OperandMaker::kRandom, OperandMaker::kAllNines, OperandMaker::kPowerOfTwoPlusOne}) {
      const TInteger a = FromMpz(maker.Make(c.a, shape, c.a % 2 == 1));
      // All nines are paired with all nines to make the column sums as large as they can be: with
      // 9000 limbs a middle column adds up 9000 products of 9999800001, about 9 * 10^13, before
      // any carry is taken.
      const TInteger b = FromMpz(maker.Make(c.b, shape == OperandMaker::kAllNines ? shape : OperandMaker::kRandom,
                                            c.b % 3 == 0));
      TInteger plain = a, fast = a;
      plain.Mult(b);
      fast.FastMult(b);
      // Comparing limb lists is stricter than comparing values, since a leading zero limb or an
      // uncarried limb would show up even where the number is the same.
      EXPECT_EQ(fast.fDigits, plain.fDigits) << c.a << "x" << c.b << " shape " << shape;
      EXPECT_EQ(fast.Sign, plain.Sign);
      TInteger sq = a, fsq = a;
      sq.Square();
      fsq.FastSquare();
      EXPECT_EQ(fsq.fDigits, sq.fDigits) << c.a << " shape " << shape;
      EXPECT_EQ(fsq.Sign, sq.Sign);
    }
  }
  EXPECT_TRUE(recorder.notices.empty());
}

// A product that does not fit its limbs (an operand with a top limb of ten
// bases, written directly) leaves a carry past the top of the transform's
// own carries: FastMult and FastSquare fold it into the top limb and show
// their notices once each, as a carry pass over the product would.
TEST_F(BigIntMult, FastFormsReportACarryPastTheTop) {
  for (size_t limbs : {size_t{3000}, size_t{7000}}) {
    TInteger wide;
    wide.Base = 100000;
    wide.Sign = 1;
    wide.fDigits.assign(limbs, 99999);
    // A top limb of 1000000 makes the value about 10 * B^n for n limbs in base B. Times n limbs of
    // nines that is about 10 * B^(2n), and squared about 100 * B^(2n), both too large for 2n
    // proper limbs.
    wide.fDigits.back() = 1000000;
    const TInteger nines = FromMpz(mpz_class(std::string(5 * limbs, '9')));
    TInteger p = wide;
    p.FastMult(nines);
    TInteger q = wide;
    q.FastSquare();
    ASSERT_EQ(recorder.notices.size(), 2u) << limbs;
    EXPECT_EQ(recorder.notices[0], "Error in FastMath DoCarry");
    EXPECT_EQ(recorder.notices[1], "Error in FastSquare DoCarry");
    // The recorder keeps adding to its list, and the next length again expects exactly two
    // notices.
    recorder.notices.clear();
  }
}

TEST_F(BigIntMult, FastMultLetsPendingMessagesRunOncePerLongProduct) {
  // The handler that runs meanwhile may use the unit itself.
  int runs = 0;
  mpz_class nested;
  auto previous = SetPendingMessagesHook([&] {
    ++runs;
    TInteger x = FromMpz(mpz_class("123456789012345678901234567890"));
    // This operand has 30 digits, or six limbs, so the nested FastMult stays below the length at
    // which the hook is called. A long operand here would enter the hook again from inside itself.
    x.FastMult(x);
    x.Divide(TInteger(7));
    nested = ToMpz(x);
  });
  OperandMaker maker(3);
  TInteger a = FromMpz(maker.Make(400, OperandMaker::kRandom, false));
  const TInteger b = FromMpz(maker.Make(500, OperandMaker::kRandom, true));
  const mpz_class expected = ToMpz(a) * ToMpz(b);
  a.FastMult(b);
  EXPECT_EQ(runs, 1);
  EXPECT_BIG_EQ(a, expected);
  EXPECT_EQ(nested, mpz_class("123456789012345678901234567890") *
                        mpz_class("123456789012345678901234567890") / 7);
  TInteger small = FromMpz(maker.Make(299, OperandMaker::kRandom, false));
  small.FastMult(b);  // below the threshold: plain Mult, no yield
  EXPECT_EQ(runs, 1);
  // The hook captures locals of this test by reference, so it must be replaced before they go out
  // of scope.
  SetPendingMessagesHook(previous);
}

// Long enough for the recursion to reach many levels; checked modulo a few
// word-sized primes, which a wrong limb anywhere would upset.
TEST_F(BigIntMult, DeepKaratsubaStaysExact) {
  const size_t limbs = LongTests() ? 1000000 : (SweepScale() > 1 ? 200000 : 40000);
  OperandMaker maker(99);
  // Each prime is larger than a limb and shares no factor with 100000. A single limb i that is off
  // by e, with e under 100000, therefore changes the residue by e * 100000^i, which is never a
  // multiple of the prime.
  const uint64_t primes[] = {4294967291ULL, 4294967279ULL, 2147483647ULL};
  for (bool nines : {true, false}) {
    TInteger a, b;
    a.Base = b.Base = 100000;
    a.fDigits.resize(limbs);
    b.fDigits.resize(limbs + 3);
    for (auto& l : a.fDigits) l = nines ? 99999 : static_cast<int64_t>(maker.Next() % 100000);
    for (auto& l : b.fDigits) l = nines ? 99999 : static_cast<int64_t>(maker.Next() % 100000);
    // Full top limbs fix the length of the product: 99999 * 99999 already fills two limbs, so the
    // result has exactly as many limbs as both operands together. They also keep a random zero
    // from ending up on top.
    a.fDigits.back() = b.fDigits.back() = 99999;
    a.Sign = b.Sign = 1;
    auto residue = [](const TInteger& v, uint64_t p) {
      u128 r = 0;
      // The residue is built from the highest limb down, so the limbs 1 and 99998 give 99998 *
      // 100000 + 1. Testing the index before decrementing it lets the unsigned counter stop at
      // zero.
      for (size_t i = v.fDigits.size(); i-- > 0;)
        r = (r * 100000 + static_cast<uint64_t>(v.fDigits[i])) % p;
      return static_cast<uint64_t>(r);
    };
    auto mulmod = [](uint64_t x, uint64_t y, uint64_t p) {
      return static_cast<uint64_t>(static_cast<u128>(x) * y % p);
    };
    uint64_t ra[3], rb[3];
    for (int i = 0; i < 3; ++i) {
      ra[i] = residue(a, primes[i]);
      rb[i] = residue(b, primes[i]);
    }
    // The copy has to be taken before FastMult replaces a with the product. The residues of the
    // operands were computed above for the same reason.
    TInteger sq = a;
    a.FastMult(b);
    sq.FastSquare();
    ASSERT_TRUE(IsNormalised(a));
    ASSERT_TRUE(IsNormalised(sq));
    EXPECT_EQ(a.fDigits.size(), 2 * limbs + 3);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(residue(a, primes[i]), mulmod(ra[i], rb[i], primes[i])) << limbs;
      EXPECT_EQ(residue(sq, primes[i]), mulmod(ra[i], ra[i], primes[i])) << limbs;
    }
  }
  EXPECT_TRUE(recorder.notices.empty());
}

TEST_F(BigIntMult, DoCarryBorrowsWithFloorDivision) {
  int64_t a[] = {-1, 1};
  DoCarry(a, 100000, 2, "Error in FastMath DoCarry");
  EXPECT_EQ(a[0], 99999);
  EXPECT_EQ(a[1], 0);
  EXPECT_TRUE(recorder.notices.empty());
  // Floor division turns -100001 into a carry of -2 and a limb of 99999, leaving 5 - 2 = 3 above.
  // Truncation would give a carry of -1 and a limb of -1, which is not a valid limb.
  int64_t b[] = {-100001, 5, 0};
  DoCarry(b, 100000, 3, "Error in FastMath DoCarry");
  EXPECT_EQ(b[0], 99999);
  EXPECT_EQ(b[1], 3);
  // The top limb equals the base, so one unit would carry out with no limb to receive it. It stays
  // in the top limb as 100000, which keeps the value intact, and the notice reports it.
  int64_t c[] = {0, 100000};
  DoCarry(c, 100000, 2, "Error in FastSquare DoCarry");
  EXPECT_EQ(c[0], 0);
  EXPECT_EQ(c[1], 100000);
  ASSERT_EQ(recorder.notices.size(), 1U);
  EXPECT_EQ(recorder.notices[0], "Error in FastSquare DoCarry");
}

}  // namespace
}  // namespace vorlane::testing
