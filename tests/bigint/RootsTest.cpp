// Square roots of long values (the recursive square root) and other degrees
// through the long division, against GMP.
#include "BigIntTestSupport.h"

#include <string>

namespace vorlane::testing {
namespace {

using namespace bigint_detail;

class BigIntRoots : public BigIntTest {
 protected:
  // Sqroot of x and of the perfect square around floor(sqrt(x)).
  void ExpectSquareRoots(const mpz_class& x, const std::string& what) {
    mpz_class s;
    mpz_sqrt(s.get_mpz_t(), x.get_mpz_t());
    for (const mpz_class& v : {x, mpz_class(s * s - 1), mpz_class(s * s), mpz_class(s * s + 1),
                               mpz_class((s + 1) * (s + 1) - 1)}) {
      mpz_class expected;
      mpz_sqrt(expected.get_mpz_t(), v.get_mpz_t());
      TInteger t = FromMpz(v);
      const int32_t inUse = ScratchInUse;
      t.Sqroot();
      EXPECT_EQ(ScratchInUse, inUse) << what;
      EXPECT_BIG_EQ(t, expected) << what;
    }
  }
};

// Limb counts (base 10^5) around the four-limb base case and its first
// splits, odd and even, with top limbs that need every scale factor from
// none to the largest (a top limb of 1 under an odd count).
TEST_F(BigIntRoots, SquareRootsAroundTheSplitsAndScalings) {
  OperandMaker maker(1729);
  for (size_t limbs : {4, 5, 6, 7, 8, 9, 12, 17, 33, 64, 65, 250, 601}) {
    for (int shape = 0; shape < OperandMaker::kShapes; ++shape) {
      const mpz_class x = abs(maker.Make(limbs, static_cast<OperandMaker::Shape>(shape), false));
      ExpectSquareRoots(x, std::to_string(limbs) + " limbs, shape " + std::to_string(shape));
    }
    mpz_class topOne;
    mpz_ui_pow_ui(topOne.get_mpz_t(), 100000, limbs - 1);
    ExpectSquareRoots(topOne + maker.Next() % 1000, std::to_string(limbs) + " limbs, top 1");
    ExpectSquareRoots(topOne * 24999 + 7, std::to_string(limbs) + " limbs, top just under B/4");
  }
  EXPECT_TRUE(recorder.notices.empty());
}

// The scale factor and the base-case word depend on the base.
TEST_F(BigIntRoots, SquareRootsInEveryBase) {
  OperandMaker maker(99);
  for (int32_t base : {10, 100, 1000000}) {
    SetLimbBase(base);
    for (size_t limbs : {5, 40, 300}) {  // limbs of base 10^5
      const mpz_class x = abs(maker.Random(limbs)) + 1;
      ExpectSquareRoots(x, "base " + std::to_string(base) + ", " + std::to_string(limbs));
    }
  }
  SetLimbBase(100000);
  // A value written in another base than the unit's keeps it.
  TInteger v;
  v.Base = 1000;
  const mpz_class x = abs(maker.Make(90, OperandMaker::kRandom, false));
  v.Assign(FromMpz(x));
  v.Sqroot();
  mpz_class expected;
  mpz_sqrt(expected.get_mpz_t(), x.get_mpz_t());
  EXPECT_EQ(v.Base, 1000);
  EXPECT_BIG_EQ(v, expected);
}

// Other degrees run Newton's iteration on the long division: lengths where
// that division is recursive.
TEST_F(BigIntRoots, OtherDegreesAtLength) {
  OperandMaker maker(4);
  for (unsigned long k : {3UL, 5UL}) {
    const mpz_class x = abs(maker.Make(2400, OperandMaker::kRandom, false));
    mpz_class r;
    mpz_root(r.get_mpz_t(), x.get_mpz_t(), k);
    mpz_class p;
    mpz_pow_ui(p.get_mpz_t(), r.get_mpz_t(), k);
    for (const mpz_class& v : {x, p, mpz_class(p - 1)}) {
      mpz_class expected;
      mpz_root(expected.get_mpz_t(), v.get_mpz_t(), k);
      TInteger t = FromMpz(v);
      t.NRoot(static_cast<int64_t>(k));
      EXPECT_BIG_EQ(t, expected) << "root " << k;
    }
  }
}

// Lengths whose inner divisions have divisors of over 2000 limbs, well past
// the length where the long division goes through Newton's reciprocal: the square root's top
// level divides by a root of a quarter of the limbs, the cube root by a
// square of two thirds of them (its short quotient divides the top limbs).
TEST_F(BigIntRoots, RootsWhoseDivisionsGoThroughNewton) {
  OperandMaker maker(2718);
  for (size_t limbs : {8200, 8401}) {
    const mpz_class x = abs(maker.Make(limbs, OperandMaker::kRandom, false));
    ExpectSquareRoots(x, std::to_string(limbs) + " limbs");
  }
  const mpz_class x = abs(maker.Make(6600, OperandMaker::kRandom, false));
  mpz_class r;
  mpz_root(r.get_mpz_t(), x.get_mpz_t(), 3);
  mpz_class p;
  mpz_pow_ui(p.get_mpz_t(), r.get_mpz_t(), 3);
  for (const mpz_class& v : {x, p, mpz_class(p - 1)}) {
    mpz_class expected;
    mpz_root(expected.get_mpz_t(), v.get_mpz_t(), 3);
    TInteger t = FromMpz(v);
    t.NRoot(3);
    EXPECT_BIG_EQ(t, expected);
  }
  EXPECT_TRUE(recorder.notices.empty());
}

TEST_F(BigIntRoots, MillionsOfDigitsInTheLongRun) {
  if (!LongTests()) GTEST_SKIP() << "VORLANE_LONG_TESTS=1 runs this";
  OperandMaker maker(8);
  ExpectSquareRoots(abs(maker.Make(400000, OperandMaker::kRandom, false)), "2*10^6 digits");
  ExpectSquareRoots(abs(maker.Make(100001, OperandMaker::kAllNines, false)), "nines");
}

}  // namespace
}  // namespace vorlane::testing
