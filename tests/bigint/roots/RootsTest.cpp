// Square roots of long values (the recursive square root) and other degrees
// through the long division, against GMP.
#include "BigIntTestSupport.h"
#include "LimbArrays.h"
#include "roots/SqrtCommon.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace vorlane::testing {
namespace {

using namespace bigint_detail;

// A value of exactly `limbs` limbs in base `base` (a power of ten): the top
// limb as given, the rest random digits.
mpz_class WithTopLimb(int64_t base, size_t limbs, int64_t top, std::mt19937_64& rng) {
  mpz_class v = top;
  for (size_t i = 1; i < limbs; ++i) v = v * base + static_cast<unsigned long>(rng() % static_cast<uint64_t>(base));
  return v;
}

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

  // The roots at one length in one base (set as the limb base) with a
  // random top limb, a top limb of 1 (the largest scale factor) and every
  // limb at B - 1 (just below a power of B).
  void ExpectRootsOfEveryShape(int32_t base, size_t limbs, std::mt19937_64& rng) {
    const std::string what = "base " + std::to_string(base) + ", " + std::to_string(limbs) + " limbs";
    const auto top = static_cast<int64_t>(1 + rng() % static_cast<uint64_t>(base - 1));
    ExpectSquareRoots(WithTopLimb(base, limbs, top, rng), what);
    ExpectSquareRoots(WithTopLimb(base, limbs, 1, rng), what + ", top 1");
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), static_cast<unsigned long>(base), limbs);
    ExpectSquareRoots(power - 1, what + ", all B - 1");
  }
};

// The longest even limb count whose values stay below 2^252 in this base:
// up to there the root is taken on binary words.
size_t WideLimbs(int64_t base) {
  size_t n = 0;
  mpz_class p = base;
  while (mpz_sizeinbase(p.get_mpz_t(), 2) <= 252) {
    p *= base;
    ++n;
  }
  return n - n % 2;
}

// Pending-messages calls of the recursion: one per level above its 4-limb
// bottom, the limb count rounded up to even.
int LevelsAbove4(size_t limbs) {
  int levels = 0;
  for (size_t len = limbs + limbs % 2; len > 4; len -= 2 * (len / 4)) ++levels;
  return levels;
}

// Every limb count through the base cases on words, the first levels on
// limbs and the levels whose upper half lands on the base cases, in every
// base, with a random top limb, a top limb of 1 (the largest scale factor)
// and every limb at B - 1 (just below a power of B).
TEST_F(BigIntRoots, EveryLengthAcrossTheBaseCasesInEveryBase) {
  std::mt19937_64 rng(31);
  for (int32_t base : {10, 100, 1000, 10000, 100000, 1000000}) {
    SetLimbBase(base);
    const size_t last = 2 * WideLimbs(base) + 6;
    for (size_t limbs = 1; limbs <= last; ++limbs) ExpectRootsOfEveryShape(base, limbs, rng);
  }
  EXPECT_TRUE(recorder.notices.empty());
}

// The scale factor f is the least with 4 f^2 T >= B^2 for the top two limbs
// T (the top limb alone under an odd count): the values of T where f steps,
// and T either side, on the binary base case and on the recursion.
TEST_F(BigIntRoots, EveryScaleFactorStep) {
  std::mt19937_64 rng(77);
  for (int32_t base : {10, 100, 1000, 100000, 1000000}) {
    SetLimbBase(base);
    const mpz_class B2 = mpz_class(base) * base;
    std::vector<unsigned long> factors;
    const unsigned long half = static_cast<unsigned long>(base) / 2;
    for (unsigned long f = 1; f <= std::min(half, 12UL); ++f) factors.push_back(f);
    for (unsigned long f : {99UL, 100UL, 101UL, 1000UL, 4999UL, half - 1, half})
      if (f >= 1 && f <= half) factors.push_back(f);
    for (unsigned long f : factors) {
      // The least T that f serves: ceil(B^2 / (4 f^2)).
      mpz_class t = (B2 + 4 * f * f - 1) / (4 * f * f);
      for (const mpz_class& T : {mpz_class(t - 1), t, mpz_class(t + 1)}) {
        if (T < 1 || T >= B2) continue;
        const auto high = static_cast<int64_t>(mpz_class(T / base).get_si());
        const auto low = static_cast<int64_t>(mpz_class(T % base).get_si());
        for (size_t limbs : {WideLimbs(base), 3 * WideLimbs(base) + 2}) {
          // T as the top two limbs of an even count, or (below B) as the top
          // limb of an odd one.
          mpz_class v = high == 0 ? WithTopLimb(base, limbs - 1, low, rng)
                                  : WithTopLimb(base, limbs, high, rng);
          if (high != 0) {
            mpz_class p;
            mpz_ui_pow_ui(p.get_mpz_t(), static_cast<unsigned long>(base), limbs - 2);
            v = T * p + v % p;
          }
          ExpectSquareRoots(v, "base " + std::to_string(base) + ", f " + std::to_string(f) +
                                   ", T " + T.get_str() + ", " + std::to_string(limbs));
        }
      }
    }
  }
}

// Sets the choice of recursion for its lifetime.
class RecursionChoice {
 public:
  explicit RecursionChoice(bool coefficients) { tuning_->coefficientSqrt = coefficients; }

 private:
  TTuningOverride tuning_;
};

// The recursion on coefficients (g limbs each) starts above 8 coefficients
// where the recursion on limbs would have two levels above its root on
// binary words, and takes its levels of 6 and 8 coefficients and its
// bottom of 4 on words: every limb count from 6 coefficients' worth to 14
// and 8 limbs (every padding of the value to whole coefficients, the
// switch, levels that land on each bottom length), in
// every base, with a random top limb, a top limb of 1 (the largest scale
// factor) and every limb at B - 1 (q = b at every level); then a few longer
// lengths, each value next to a perfect square.
TEST_F(BigIntRoots, CoefficientRecursionAcrossItsSwitchesInEveryBase) {
  std::mt19937_64 rng(2027);
  for (int32_t base : {10, 100, 1000, 10000, 100000, 1000000}) {
    SetLimbBase(base);
    const size_t g = CoefficientGroup(base);
    std::vector<size_t> lengths;
    for (size_t limbs = 6 * g; limbs <= 14 * g + 8; ++limbs) lengths.push_back(limbs);
    for (size_t limbs : {20 * g + 1, 37 * g, 70 * g - 1}) lengths.push_back(limbs);
    for (size_t limbs : lengths) ExpectRootsOfEveryShape(base, limbs, rng);
  }
  EXPECT_TRUE(recorder.notices.empty());
}

// Many random roots at lengths of a few levels on coefficients, where the
// root alone is settled at the top from u2 >= q, from the leading
// coefficients of the remainder (either sign) or from the remainder in
// full: the neighbours of perfect squares reach the last, random values
// the others.
TEST_F(BigIntRoots, CoefficientRootsSettledEveryWay) {
  OperandMaker maker(404);
  for (size_t limbs : {31, 60, 200, 401}) {
    for (int i = 0; i < 12 * SweepScale(); ++i) {
      const mpz_class x = abs(maker.Make(limbs, OperandMaker::kRandom, false));
      mpz_class expected;
      mpz_sqrt(expected.get_mpz_t(), x.get_mpz_t());
      TInteger t = FromMpz(x);
      t.Sqroot();
      EXPECT_BIG_EQ(t, expected) << limbs << " limbs";
    }
    ExpectSquareRoots(abs(maker.Make(limbs, OperandMaker::kRandom, false)),
                      std::to_string(limbs) + " limbs");
  }
}

// The recursion on limbs stays the one where the vector rows are missing:
// the same lengths through it, next to those on coefficients.
TEST_F(BigIntRoots, LimbRecursionAtTheCoefficientLengths) {
  const RecursionChoice limbsOnly(false);
  OperandMaker maker(505);
  for (int32_t base : {100000, 1000000}) {
    SetLimbBase(base);
    for (size_t limbs : {30, 61, 200, 1001}) {  // limbs of base 10^5
      ExpectSquareRoots(abs(maker.Make(limbs, OperandMaker::kRandom, false)),
                        "base " + std::to_string(base) + ", " + std::to_string(limbs));
      ExpectSquareRoots(abs(maker.Make(limbs, OperandMaker::kAllNines, false)),
                        "base " + std::to_string(base) + ", nines");
    }
  }
  EXPECT_TRUE(recorder.notices.empty());
}

// Lengths where the top level's division, and then the level under it,
// reach the recursive division engine (divisor and quotient of 250 limbs).
TEST_F(BigIntRoots, AroundTheRecursiveDivisionEntry) {
  OperandMaker maker(250);
  for (size_t limbs : {995, 996, 999, 1000, 1001, 1004, 1995, 2000, 2001}) {
    ExpectSquareRoots(abs(maker.Make(limbs, OperandMaker::kRandom, false)),
                      std::to_string(limbs) + " limbs");
  }
  ExpectSquareRoots(abs(maker.Make(1000, OperandMaker::kAllNines, false)), "1000 limbs of nines");
}

// One pending-messages call per level of the recursion, wherever the levels
// are computed, and none from the roots of 64-bit values.
TEST_F(BigIntRoots, PendingMessagesOncePerLevel) {
  std::mt19937_64 rng(5);
  for (int32_t base : {10, 100000, 1000000}) {
    SetLimbBase(base);
    for (size_t limbs : {size_t{4}, size_t{5}, size_t{8}, size_t{9}, size_t{14}, size_t{15},
                         WideLimbs(base), WideLimbs(base) + 1, WideLimbs(base) + 2, size_t{80},
                         size_t{201}, size_t{1000}}) {
      TInteger t = FromMpz(WithTopLimb(base, limbs, 1 + static_cast<int64_t>(rng() % 9), rng));
      if (t.fDigits.size() != limbs) continue;
      int64_t small = 0;
      const bool fits = t.ConvertToInt64(small);
      int runs = 0;
      auto previous = SetPendingMessagesHook([&] { ++runs; });
      t.Sqroot();
      SetPendingMessagesHook(previous);
      EXPECT_EQ(runs, fits ? 0 : LevelsAbove4(limbs)) << "base " << base << ", " << limbs;
    }
  }
  // The recursion on coefficients has its own, coarser levels, and its
  // padding to whole coefficients can add one: the count still follows the
  // limbs, at every length and on both recursions.
  for (bool coefficients : {true, false}) {
    const RecursionChoice choice(coefficients);
    for (int32_t base : {10, 1000, 100000, 1000000}) {
      SetLimbBase(base);
      for (size_t limbs = 5; limbs <= 260; limbs += limbs < 140 ? 1 : 7) {
        TInteger t = FromMpz(WithTopLimb(base, limbs, 1 + static_cast<int64_t>(rng() % 9), rng));
        int64_t small = 0;
        if (t.ConvertToInt64(small)) continue;
        int runs = 0;
        auto previous = SetPendingMessagesHook([&] { ++runs; });
        t.Sqroot();
        SetPendingMessagesHook(previous);
        EXPECT_EQ(runs, LevelsAbove4(limbs)) << "base " << base << ", " << limbs << " limbs";
      }
    }
  }
}

// A pending message that takes other roots in the middle of one (the kept
// scratch is then in use): every root comes out right.
TEST_F(BigIntRoots, RootsTakenFromAPendingMessage) {
  OperandMaker maker(12);
  const mpz_class outer = abs(maker.Make(700, OperandMaker::kRandom, false));
  const mpz_class inner = abs(maker.Make(1500, OperandMaker::kRandom, false));
  mpz_class innerRoot;
  mpz_sqrt(innerRoot.get_mpz_t(), inner.get_mpz_t());
  int calls = 0;
  bool nested = false;
  auto previous = SetPendingMessagesHook([&] {
    if (nested || ++calls % 3 != 0) return;
    nested = true;
    TInteger t = FromMpz(inner);
    t.Sqroot();
    EXPECT_BIG_EQ(t, innerRoot);
    nested = false;
  });
  TInteger t = FromMpz(outer);
  t.Sqroot();
  SetPendingMessagesHook(previous);
  mpz_class expected;
  mpz_sqrt(expected.get_mpz_t(), outer.get_mpz_t());
  EXPECT_BIG_EQ(t, expected);
  EXPECT_GT(calls, 2);
}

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
  // A value written in another base than the unit's keeps it, through the
  // binary base case and the recursion.
  for (int32_t unit : {10, 100000, 1000000}) {
    for (int32_t own : {10, 1000, 1000000}) {
      if (own == unit) continue;
      SetLimbBase(unit);
      for (size_t limbs : {5, 90}) {  // limbs of base 10^5, beyond 64 bits
        TInteger v;
        v.Base = own;
        const mpz_class x = abs(maker.Make(limbs, OperandMaker::kRandom, false));
        v.Assign(FromMpz(x));
        v.Sqroot();
        mpz_class expected;
        mpz_sqrt(expected.get_mpz_t(), x.get_mpz_t());
        EXPECT_EQ(v.Base, own);
        EXPECT_BIG_EQ(v, expected) << "unit " << unit << ", own " << own;
      }
    }
  }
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

// Other degrees step down from above the root with quotients taken on the
// top limbs: in every base, lengths where the top root has one limb, a few
// or many (L / (2 Root) from 1 up), each value next to a perfect power.
TEST_F(BigIntRoots, OtherDegreesNextToPerfectPowersInEveryBase) {
  std::mt19937_64 rng(3);
  for (int32_t base : {10, 1000, 100000, 1000000}) {
    SetLimbBase(base);
    for (unsigned long k : {3UL, 4UL, 5UL, 7UL, 12UL, 40UL}) {
      for (size_t limbs : {2 * k, 2 * k + 1, 4 * k + 3, 10 * k, size_t{61}}) {
        const auto top = static_cast<int64_t>(1 + rng() % static_cast<uint64_t>(base - 1));
        const mpz_class x = WithTopLimb(base, limbs, top, rng);
        mpz_class r, p, q;
        mpz_root(r.get_mpz_t(), x.get_mpz_t(), k);
        mpz_pow_ui(p.get_mpz_t(), r.get_mpz_t(), k);
        mpz_class r1 = r + 1;
        mpz_pow_ui(q.get_mpz_t(), r1.get_mpz_t(), k);
        for (const mpz_class& v : {x, p, mpz_class(p - 1), mpz_class(p + 1), mpz_class(q - 1)}) {
          mpz_class expected;
          mpz_root(expected.get_mpz_t(), v.get_mpz_t(), k);
          TInteger t = FromMpz(v);
          const int32_t inUse = ScratchInUse;
          t.NRoot(static_cast<int64_t>(k));
          EXPECT_EQ(ScratchInUse, inUse);
          EXPECT_BIG_EQ(t, expected) << "base " << base << ", root " << k << ", " << limbs;
        }
      }
    }
  }
  // A value in another base than the unit's keeps it.
  SetLimbBase(100000);
  for (unsigned long k : {3UL, 5UL}) {
    TInteger v;
    v.Base = 1000;
    const mpz_class x = WithTopLimb(1000, 60, 7, rng);
    v.Assign(FromMpz(x));
    v.NRoot(static_cast<int64_t>(k));
    mpz_class expected;
    mpz_root(expected.get_mpz_t(), x.get_mpz_t(), k);
    EXPECT_EQ(v.Base, 1000);
    EXPECT_BIG_EQ(v, expected) << "root " << k;
  }
  EXPECT_TRUE(recorder.notices.empty());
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

// The top level's root from the quotient alone, for a value with two zero
// limbs below it: only the limbs above the root's lowest count, and they
// must be floor(sqrt(a)) / B exactly. Random values settle from the
// quotient; squares and their neighbours leave a lowest limb of 0 and take
// the remainder; exact divisions at the top (a = (s' b)^2 + 2 s' q b, b =
// B^k) are the quotients the reciprocal's estimate cannot settle. Base 10
// reaches the lowest limb 0 one root in ten.
TEST_F(BigIntRoots, RootAloneFromTheTopQuotient) {
  std::mt19937_64 rng(4242);
  for (int32_t base : {10, 100000}) {
    const roots::SqrtContext& c = roots::ContextFor(base);
    for (size_t len : {size_t{40}, size_t{130}, size_t{402}}) {
      const size_t k = len / 4, h1 = (len - 2 * k) / 2, h = len / 2;
      const mpz_class b = Power(base, k), B2 = Power(base, 2);
      std::vector<mpz_class> values;
      for (int i = 0; i < 6; ++i)
        values.push_back(WithTopLimb(base, len - 2, 1 + base / 4 + static_cast<int64_t>(rng() % static_cast<uint64_t>(base - base / 4 - 1)), rng) * B2);
      const mpz_class m = WithTopLimb(base, h - 1, base / 2 + 1, rng);
      for (const mpz_class& v : {mpz_class(m * m), mpz_class(m * m - 1), mpz_class(m * m + 1), mpz_class((m + 1) * (m + 1) - 1)})
        values.push_back(v * B2);
      const mpz_class s1 = WithTopLimb(base, h1, base / 2 + 3, rng), q = WithTopLimb(base, k, 1 + base / 3, rng);
      values.push_back(s1 * s1 * b * b + 2 * s1 * q * b);
      values.push_back(s1 * s1 * b * b + 2 * s1 * (b - 1) * b);
      for (const mpz_class& v : values) {
        std::vector<int64_t> a = ToLimbs(v, DigitsOf(base));
        ASSERT_EQ(a.size(), len);
        ASSERT_EQ(a[0] + a[1], 0);
        std::vector<int64_t> root(h + 1, -1), work(roots::SqrtWork(len, c.wideLimbs) + 1);
        roots::SqrtRem(a.data(), len, root.data(), nullptr, work.data(), c, true);
        mpz_class expected;
        mpz_sqrt(expected.get_mpz_t(), v.get_mpz_t());
        expected /= base;
        EXPECT_EQ(FromLimbs(root, base, 1, h), expected) << "base " << base << ", " << len << " limbs";
      }
    }
  }
}

// Whole roots through that top level: with the crossovers lowered, short
// values in three bases; with those of the profile, lengths past the
// point where it pays on each.
TEST_F(BigIntRoots, RootsThroughTheTopQuotient) {
  OperandMaker maker(77);
  {
    TTuningOverride tuning;
    tuning->recursiveDivideFromLimbs = 20;
    tuning->newtonDivideFromLimbs = 20;
    tuning->newtonReciprocalLeafLimbs = 10;
    for (int32_t base : {10, 100000, 1000000}) {
      SetLimbBase(base);
      for (size_t limbs : {121, 160, 257, 400}) {
        ExpectSquareRoots(abs(maker.Make(limbs, OperandMaker::kRandom, false)),
                          "base " + std::to_string(base) + ", " + std::to_string(limbs));
        ExpectSquareRoots(abs(maker.Make(limbs, OperandMaker::kAllNines, false)),
                          "base " + std::to_string(base) + ", nines");
      }
    }
    SetLimbBase(100000);
  }
  for (size_t limbs : {4100, 10500, 12001}) {
    ExpectSquareRoots(abs(maker.Make(limbs, OperandMaker::kRandom, false)), std::to_string(limbs) + " limbs");
  }
  EXPECT_TRUE(recorder.notices.empty());
}

TEST_F(BigIntRoots, MillionsOfDigitsInTheLongRun) {
  if (!LongTests()) GTEST_SKIP() << "VORLANE_LONG_TESTS=1 runs this";
  OperandMaker maker(8);
  ExpectSquareRoots(abs(maker.Make(400000, OperandMaker::kRandom, false)), "2*10^6 digits");
  ExpectSquareRoots(abs(maker.Make(100001, OperandMaker::kAllNines, false)), "nines");
  // Every limb count up to 600 in every base.
  std::mt19937_64 rng(600);
  for (int32_t base : {10, 100, 1000, 10000, 100000, 1000000}) {
    SetLimbBase(base);
    for (size_t limbs = 1; limbs <= 600; ++limbs) {
      const auto top = static_cast<int64_t>(1 + rng() % static_cast<uint64_t>(base - 1));
      ExpectSquareRoots(WithTopLimb(base, limbs, top, rng),
                        "base " + std::to_string(base) + ", " + std::to_string(limbs) + " limbs");
    }
  }
}

}  // namespace
}  // namespace vorlane::testing
