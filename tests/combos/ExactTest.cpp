// Exact counts, ranks, unranking and draws on TInteger values: against the
// 64-bit methods wherever those can answer, against GMP oracles (binomials,
// factorial digits, powers) beyond, and against the walk from any position.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "ComboTestSupport.h"
#include "vorlane/UBigIntsV4.h"
#include "vorlane/UcomboV2.h"

namespace vorlane {
namespace {

using namespace combo_test;
using T = TCombotype;

bool LongRun() {
  const char* env = std::getenv("VORLANE_LONG_TESTS");
  return env != nullptr && env[0] == '1';
}

bool IsDown(int k) { return k == 2 || k == 3 || k == 5 || k == 8 || k == 11; }
bool IsPermutation(int k) { return k == 1 || k == 3; }
bool IsRepPermutation(int k) { return k >= 6 && k <= 8; }
bool IsMultiset(int k) { return k >= 9; }
bool IsCoLex(int k) { return k == 4 || k == 5; }

std::string Text(const TInteger& x) {
  TInteger copy = x;
  return copy.ConvertToDecimalString(false);
}
mpz_class Mpz(const TInteger& x) { return mpz_class(Text(x), 10); }
TInteger Big(const mpz_class& x) {
  TInteger out;
  out.Assign(x.get_str());
  return out;
}

mpz_class Binom(int64_t n, int64_t k) {
  mpz_class c;
  if (n < 0 || k < 0 || k > n) return 0;
  mpz_bin_uiui(c.get_mpz_t(), static_cast<unsigned long>(n), static_cast<unsigned long>(k));
  return c;
}

// The true number of sequences of kind k.
mpz_class Count(int k, int64_t r, int64_t n) {
  mpz_class c = 1;
  if (IsPermutation(k)) {
    for (int64_t i = 0; i < r; ++i) c *= static_cast<unsigned long>(n - i);
  } else if (IsRepPermutation(k)) {
    mpz_ui_pow_ui(c.get_mpz_t(), static_cast<unsigned long>(n), static_cast<unsigned long>(r));
  } else if (IsMultiset(k)) {
    c = Binom(n + r - 1, r);
  } else {
    c = Binom(n, r);
  }
  return c;
}

// The sequence at place L (from 1) of the forward order of kind k's family,
// worked out independently of the unit: blocks of GMP binomials skipped
// position by position, digits of L - 1 in base n or in the factorial base.
Seq Oracle(int k, int64_t r, int64_t n, const mpz_class& L) {
  Seq out;
  mpz_class left = L - 1;
  if (IsRepPermutation(k)) {
    out.assign(static_cast<size_t>(r), 0);
    for (int64_t i = r; i-- > 0;) {
      out[static_cast<size_t>(i)] =
          static_cast<int64_t>(mpz_fdiv_q_ui(left.get_mpz_t(), left.get_mpz_t(),
                                             static_cast<unsigned long>(n))) + 1;
    }
  } else if (IsPermutation(k)) {
    Seq digits(static_cast<size_t>(r));
    for (int64_t i = r; i >= 1; --i) {
      digits[static_cast<size_t>(i - 1)] = static_cast<int64_t>(mpz_fdiv_q_ui(
          left.get_mpz_t(), left.get_mpz_t(), static_cast<unsigned long>(n - i + 1)));
    }
    Seq pool;
    for (int64_t v = 1; v <= n; ++v) pool.push_back(v);
    for (const int64_t q : digits) {
      out.push_back(pool[static_cast<size_t>(q)]);
      pool.erase(pool.begin() + q);
    }
  } else if (IsCoLex(k)) {  // L - 1 = sum of C(c_i - 1, i), greedy from the top
    out.assign(static_cast<size_t>(r), 0);
    for (int64_t i = r, c = n; i >= 1; --i) {
      while (Binom(c - 1, i) > left) --c;
      left -= Binom(c - 1, i);
      out[static_cast<size_t>(i - 1)] = c;
    }
  } else {
    // A multiset a_1 <= ... <= a_r is the combination a_i + i - 1 of
    // n + r - 1 values, in the same order.
    const int64_t top = IsMultiset(k) ? n + r - 1 : n;
    for (int64_t i = 1, v = 0; i <= r; ++i) {
      for (++v;; ++v) {
        const mpz_class block = Binom(top - v, r - i);
        if (left < block) break;
        left -= block;
      }
      out.push_back(IsMultiset(k) ? v - (i - 1) : v);
    }
  }
  return out;
}

Seq SortedValues(const Seq& s) {
  Seq f = s;
  std::sort(f.begin(), f.end());
  return f;
}

// ---- Exact counting functions ----

TEST(ExactCounting, TrueValuesAgainstGmpAndThe64BitFormsWhereTheyAreExact) {
  // Every coefficient up to 70 values, and the rows where the 64-bit forms
  // round (C(65, 30) and C(242, 11) come out one low and one high there).
  for (int32_t n = -2; n <= 70; ++n) {
    for (int32_t r = -2; r <= n + 2; ++r) {
      const mpz_class want = (n <= r || r <= 0) ? mpz_class(1) : Binom(n, r);
      ASSERT_EQ(Mpz(GetRComboExact(r, n)), want) << r << " of " << n;
      if (want < mpz_class(1) << 61) {
        ASSERT_EQ(Mpz(GetRComboExact(r, n)), mpz_class(std::to_string(TComboSet::GetRCombo(r, n))));
      }
    }
  }
  EXPECT_EQ(Text(GetRComboExact(30, 65)), "3009106305270645216");
  EXPECT_EQ(Text(GetRComboExact(11, 242)), "3316276739861976176");
  EXPECT_EQ(Mpz(GetRComboExact(300, 600)), Binom(600, 300));
  EXPECT_EQ(Mpz(GetRComboExact(600, 65535)), Binom(65535, 600));
  EXPECT_EQ(Mpz(GetRComboExact(3, 2147483647)), Binom(2147483647, 3));
  EXPECT_EQ(Mpz(GetRComboExact(2147483645, 2147483647)), Binom(2147483647, 2));

  const struct {
    int32_t r, n;
  } sizes[] = {{1, 1}, {2, 4}, {5, 3}, {20, 20}, {21, 21}, {25, 10}, {300, 600},
               {600, 600}, {36, 3}, {38, 3}, {60, 2}, {0, 5}, {-1, 5}, {7, 1}, {4, 0}};
  for (const auto& [r, n] : sizes) {
    SCOPED_TRACE(std::to_string(r) + " of " + std::to_string(n));
    EXPECT_EQ(Mpz(GetRepRComboExact(r, n)), r <= 0 || n <= 1 ? mpz_class(1) : Binom(n + r - 1, r));
    // Below R values, the 64-bit form's Factorial(R) x 1.
    mpz_class perm = 1;
    if (r >= 1 && n >= r) {
      perm = Count(1, r, n);
    } else if (r >= 2) {
      perm = TComboSet::Factorial(r);
    }
    EXPECT_EQ(Mpz(GetRPermuteExact(r, n)), perm);
    if (n >= 1) {
      EXPECT_EQ(Mpz(GetRepRPermuteExact(r, n)), r <= 0 ? mpz_class(1) : Count(6, r, n));
    } else {
      EXPECT_THROW(GetRepRPermuteExact(r, n), std::domain_error);
    }
  }
  // 20! still fits; 3^36 and 3^38, which the 64-bit form rounds, are exact.
  EXPECT_EQ(Text(GetRPermuteExact(20, 20)), std::to_string(TComboSet::GetRPermute(20, 20)));
  EXPECT_EQ(Text(GetRepRPermuteExact(36, 3)), "150094635296999121");
  EXPECT_EQ(Text(GetRepRPermuteExact(38, 3)), "1350851717672992089");

  for (int k = 0; k < 12; ++k) {
    EXPECT_EQ(Mpz(GetNumberSubsetsExact(300, 600, Kind(k))), Count(k, 300, 600)) << k;
    EXPECT_EQ(Mpz(GetNumberSubsetsExact(2, 4, Kind(k))), Count(k, 2, 4)) << k;
  }
  EXPECT_TRUE(GetNumberSubsetsExact(2, 4, Kind(12)).IsZero());
  EXPECT_THROW(GetNumberSubsetsExact(2, 0, T::PermutationsRepeat), std::domain_error);
}

TEST(ExactCounting, CountsPastTheDigitBoundThrowBeforeWorking) {
  EXPECT_THROW(GetRepRPermuteExact(1100000, 10), std::overflow_error);  // 1.1 million digits
  EXPECT_THROW(GetRComboExact(1073741823, 2147483647), std::overflow_error);
  EXPECT_THROW(GetRPermuteExact(2000000, 2147483647), std::overflow_error);
  EXPECT_THROW(GetRepRComboExact(2000000, 2000000), std::overflow_error);
  // Just inside: 10^999999 has a million digits.
  EXPECT_EQ(GetRepRPermuteExact(99999, 10).DigitCount(), 100000);
}

// The largest arguments of GetNumberSubsetsExact, up to 315,648 digits.
TEST(ExactCounting, LargestWordArgumentsAgainstGmp) {
  if (!LongRun()) GTEST_SKIP() << "set VORLANE_LONG_TESTS=1";
  for (const int k : {0, 1, 6, 9}) {
    for (const int r : {32767, 65535}) {
      EXPECT_EQ(Mpz(GetNumberSubsetsExact(static_cast<uint16_t>(r), 65535, Kind(k))),
                Count(k, r, 65535))
          << k << ", " << r;
    }
  }
}

// ---- Every kind, exhaustively, against the 64-bit methods ----

class ExactEveryKind : public testing::TestWithParam<int> {};

TEST_P(ExactEveryKind, AgreesWithRankRUnRankRAndTheWalkUpToSevenValues) {
  const int k = GetParam();
  const int maxN = LongRun() ? 9 : 7;
  for (int n = 1; n <= maxN; ++n) {
    for (int r = 1; r <= (k >= 6 ? 5 : n); ++r) {
      SCOPED_TRACE("R " + std::to_string(r) + ", N " + std::to_string(n));
      const auto r16 = static_cast<uint16_t>(r);
      const auto n16 = static_cast<uint16_t>(n);
      TComboSet walker;
      walker.SetupR(r16, n16, Kind(k));
      EXPECT_TRUE(walker.RankRExact().IsZero());  // the start state
      TComboSet exact;
      exact.SetupR(r16, n16, Kind(k));
      TComboSet plain;
      plain.SetupR(r16, n16, Kind(k));
      int64_t steps = 0;
      while (walker.Getnext()) {
        ++steps;
        const ByteArray flagsBefore = Access::Loops(walker);
        ASSERT_EQ(Mpz(walker.RankRExact()), steps);
        ASSERT_EQ(Access::Loops(walker), flagsBefore);  // ranking changes nothing
        ASSERT_EQ(walker.RankR(), steps);
        ASSERT_TRUE(exact.UnRankRExact(steps));
        ASSERT_TRUE(plain.UnRankR(steps));
        ASSERT_EQ(exact.Selected, plain.Selected);
        ASSERT_EQ(Access::Loops(exact), Access::Loops(plain));
      }
      ASSERT_EQ(Mpz(walker.GetCountExact()), steps);
      ASSERT_EQ(Mpz(walker.GetCountExact()), Count(k, r, n));

      // Failures leave the object as UnRankR leaves it.
      for (const int64_t bad : {int64_t{0}, steps + 1, int64_t{-3}}) {
        TComboSet a;
        TComboSet b;
        a.SetupR(r16, n16, Kind(k));
        b.SetupR(r16, n16, Kind(k));
        EXPECT_FALSE(a.UnRankRExact(bad));
        EXPECT_FALSE(b.UnRankR(bad));
        EXPECT_EQ(a.Selected, b.Selected);
        EXPECT_EQ(Access::Loops(a), Access::Loops(b));
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(TwelveKinds, ExactEveryKind, testing::Range(0, 12));

TEST(ExactObjects, WithoutASequenceThereIsNothingToCountRankOrDraw) {
  TComboSet fresh;
  EXPECT_TRUE(fresh.GetCountExact().IsZero());
  EXPECT_TRUE(fresh.RankRExact().IsZero());
  EXPECT_FALSE(fresh.UnRankRExact(1));
  EXPECT_EQ(fresh.Selected, ByteArray{});

  TComboSet unknown;
  unknown.SetupR(2, 4, Kind(12));
  const ByteArray placed = unknown.Selected;
  EXPECT_TRUE(unknown.GetCountExact().IsZero());
  EXPECT_FALSE(unknown.UnRankRExact(1));
  EXPECT_EQ(unknown.Selected, placed);
  unknown.Selected[1] = 1;
  unknown.Selected[2] = 2;
  EXPECT_TRUE(unknown.RankRExact().IsZero());

  RandSeed64 = 99;
  TComboSet failed;
  failed.SetupR(601, 5, T::PermutationsRepeat);  // R above 600
  failed.RandomRankExact = 7;
  EXPECT_FALSE(failed.RandomRExact());
  EXPECT_TRUE(failed.RandomRankExact.IsZero());
  EXPECT_EQ(RandSeed64, 99U);  // nothing drawn

  // Invalid sequences rank 0 in every family.
  const struct {
    int kind;
    Seq s;
  } invalid[] = {{0, {2, 2}}, {4, {3, 1}}, {1, {3, 3}}, {9, {3, 2}}, {6, {0, 1}}, {11, {5, 1}}};
  for (const auto& [kind, s] : invalid) {
    TComboSet set;
    set.SetupR(2, 4, Kind(kind));
    set.Selected[1] = s[0];
    set.Selected[2] = s[1];
    EXPECT_TRUE(set.RankRExact().IsZero()) << kind;
  }
}

// ---- The top of the 64-bit range ----

TEST(ExactTopOfTheRange, AgreesWithThe64BitMethodsWhereTheCountStillFits) {
  const struct {
    int kind, r, n;
  } cases[] = {{0, 11, 242}, {2, 11, 242}, {5, 11, 242}, {11, 11, 232}, {2, 30, 65},
               {4, 30, 65},  {8, 36, 3},   {6, 38, 3},   {7, 60, 2},    {8, 62, 2},
               {3, 20, 20},  {1, 6, 600}};
  uint64_t x = 0x2545F4914F6CDD1DULL;
  for (const auto& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + ", R " + std::to_string(c.r) + ", N " +
                 std::to_string(c.n));
    TComboSet set;
    set.SetupR(static_cast<uint16_t>(c.r), static_cast<uint16_t>(c.n), Kind(c.kind));
    TComboSet plain = set;
    const mpz_class count = Count(c.kind, c.r, c.n);
    ASSERT_EQ(Mpz(set.GetCountExact()), count);
    const int64_t top = count.get_si();
    std::vector<int64_t> ranks = {1, 2, top / 2, top - 1, top};
    for (int i = 0; i < 12; ++i) {
      x ^= x << 13U;
      x ^= x >> 7U;
      x ^= x << 17U;
      ranks.push_back(static_cast<int64_t>(x % static_cast<uint64_t>(top)) + 1);
    }
    for (const int64_t rank : ranks) {
      ASSERT_TRUE(set.UnRankRExact(rank)) << rank;
      ASSERT_TRUE(plain.UnRankR(rank)) << rank;
      ASSERT_EQ(set.Selected, plain.Selected) << rank;
      ASSERT_EQ(Access::Loops(set), Access::Loops(plain)) << rank;
      ASSERT_EQ(Mpz(set.RankRExact()), rank);
      ASSERT_EQ(set.RankR(), rank);
    }
    EXPECT_FALSE(set.UnRankRExact(Big(count + 1)));
  }
}

// ---- Beyond 64 bits ----

struct BigCase {
  int kind, r, n;
};

// Unranks at the ends, the middle and random ranks against the oracle, ranks
// back, and steps on from there.
void CheckAgainstOracle(const BigCase& c, int randomRanks, int stepsAfter) {
  SCOPED_TRACE("kind " + std::to_string(c.kind) + ", R " + std::to_string(c.r) + ", N " +
               std::to_string(c.n));
  TComboSet set;
  set.SetupR(static_cast<uint16_t>(c.r), static_cast<uint16_t>(c.n), Kind(c.kind));
  const mpz_class count = Count(c.kind, c.r, c.n);
  ASSERT_EQ(Mpz(set.GetCountExact()), count);
  std::vector<mpz_class> ranks = {1, 2, count / 2, count - 1, count};
  gmp_randclass random(gmp_randinit_mt);
  random.seed(20261225U + static_cast<unsigned>(c.kind));
  for (int i = 0; i < randomRanks; ++i) ranks.push_back(random.get_z_range(count) + 1);
  for (size_t at = 0; at < ranks.size(); ++at) {
    const mpz_class& rank = ranks[at];
    ASSERT_TRUE(set.UnRankRExact(Big(rank))) << rank.get_str();
    const Seq want = Oracle(c.kind, c.r, c.n, IsDown(c.kind) ? count + 1 - rank : rank);
    ASSERT_EQ(Current(set), want) << rank.get_str();
    if (IsPermutation(c.kind)) {
      ASSERT_EQ(Flags(set), SortedValues(want));
    }
    ASSERT_EQ(Mpz(set.RankRExact()), rank);
    // The walk goes on from the unranked sequence, rank by rank: far from
    // the middle and the random ranks, a step or two from the ends.
    const int steps = (at == 2 || at >= 5) ? stepsAfter : std::min(stepsAfter, 2);
    for (int i = 1; i <= steps && rank + i <= count; ++i) {
      ASSERT_TRUE(set.Getnext());
      ASSERT_EQ(Mpz(set.RankRExact()), rank + i);
    }
    if (rank == count) {
      EXPECT_FALSE(set.Getnext());
    }
  }
  const ByteArray before = set.Selected;
  EXPECT_FALSE(set.UnRankRExact(Big(count + 1)));
  if (IsPermutation(c.kind) || IsRepPermutation(c.kind)) {
    EXPECT_EQ(set.Selected, before);
  } else {
    EXPECT_EQ(set.Selected, ByteArray{});
  }
}

TEST(ExactBeyond64Bits, ThreeHundredOfSixHundredAndTheLargestPermutations) {
  const BigCase cases[] = {
      {0, 300, 600}, {2, 300, 600}, {4, 300, 600}, {5, 300, 600},  // combinations
      {1, 600, 600}, {3, 600, 600},                                // 600!
      {6, 600, 600}, {8, 600, 600},                                // 600^600
      {9, 300, 600}, {11, 300, 600},                               // multisets
  };
  for (const BigCase& c : cases) CheckAgainstOracle(c, LongRun() ? 20 : 3, 2);
}

TEST(ExactBeyond64Bits, WalksOfThousandsOfStepsKeepTheRanks) {
  // 50 of 100 (about 10^29) and its relatives in every kind, stepped from a
  // random place and from just before the end.
  const BigCase cases[] = {{0, 50, 100}, {1, 30, 100}, {2, 50, 100}, {3, 30, 100},
                           {4, 50, 100}, {5, 50, 100}, {6, 30, 40},  {7, 30, 40},
                           {8, 30, 40},  {9, 50, 100}, {10, 50, 100}, {11, 50, 100}};
  for (const BigCase& c : cases) CheckAgainstOracle(c, 1, LongRun() ? 20000 : 2000);
}

TEST(ExactBeyond64Bits, FewValuesFromManyWalkFarBetweenPositions) {
  // SetupR lets the combination kinds reach N = 65535; with few positions
  // the coefficients change by thousands of steps from one position to the
  // next, which the unranker jumps across. (The oracle's binomials make the
  // largest R slow: a long run only.)
  const BigCase cases[] = {{0, 20, 65535}, {5, 20, 65535}, {2, 3, 65535}, {4, 2, 65535},
                           {9, 2, 600},    {11, 4, 600},   {10, 40, 600}};
  for (const BigCase& c : cases) CheckAgainstOracle(c, 8, 2);
  if (LongRun()) {
    for (const int kind : {2, 4}) CheckAgainstOracle({kind, 600, 65535}, 0, 2);
  }
}

// ---- The unranker's jump and the steps after it ----
//
// Where the co-lexicographic unranker would walk far down from one
// position's bound, it estimates the end of the walk in floating point,
// jumps there, and settles the last steps exactly, as many as the estimate
// is off: up from an estimate that is low, down from one that is high. The
// estimate reads the rank's three leading limbs, so a rank held in base 10
// gives it three digits only, and a rank of 100 999... is read as
// 100 000..., about 1 % low: several steps up at a coefficient near 10^6,
// dozens near 10^8. A place just below a coefficient, C(m, k) - 1, makes the
// estimate one high in any base.
TEST(ExactUnrankJump, StepsAfterTheJumpSettleEveryOffset) {
  const auto base10 = [](const std::string& digits) {
    TInteger x;
    x.Base = 10;
    x.Assign(digits);
    return x;
  };
  const auto unitBase = [](const mpz_class& v) { return Big(v); };
  const struct {
    int kind, r, n;
    TInteger rank;
  } cases[] = {
      // A rank in base 10: the estimate low by one to seventy steps.
      {4, 2, 600, base10("100639")},
      {4, 2, 600, base10("100999")},
      {4, 2, 2000, base10("1009999")},
      {4, 2, 65535, base10("100999999")},
      {4, 3, 600, base10("10099999")},
      {2, 2, 2000, base10("1009999")},   // CombinationsDown: its place turned
      {11, 2, 600, base10("100999")},    // multisets of 601 values
      {5, 2, 65535, base10("1009999999")},  // CombinationsCoLexDown: count - rank, unit base
      // Places C(m, k) - 1 and C(m, k), read in full: one high, and exact.
      {4, 2, 65535, unitBase(Binom(50000, 2))},
      {4, 2, 65535, unitBase(Binom(50000, 2) + 1)},
      {4, 3, 65535, unitBase(Binom(40000, 3))},
      {4, 5, 16175, unitBase(Binom(10000, 5))},
      {4, 5, 16175, unitBase(Binom(10000, 5) + 1)},
  };
  for (const auto& c : cases) {
    const mpz_class rank = Mpz(c.rank);
    SCOPED_TRACE("kind " + std::to_string(c.kind) + ", " + std::to_string(c.r) + " of " +
                 std::to_string(c.n) + ", rank " + rank.get_str() + " in base " +
                 std::to_string(c.rank.GetBase()));
    TComboSet set;
    set.SetupR(static_cast<uint16_t>(c.r), static_cast<uint16_t>(c.n), Kind(c.kind));
    const mpz_class count = Count(c.kind, c.r, c.n);
    ASSERT_TRUE(set.UnRankRExact(c.rank));
    EXPECT_EQ(Current(set), Oracle(c.kind, c.r, c.n, IsDown(c.kind) ? count + 1 - rank : rank));
    EXPECT_EQ(Mpz(set.RankRExact()), rank);
  }
}

// ---- Random selection ----

TEST(ExactRandom, DrawsAreTheDocumentedBitsKeptBelowTheCount) {
  // Replaying the generator: 30 bits a draw, most significant first, the top
  // draw of the leftover bits, kept when below the count.
  TComboSet set;
  set.SetupR(300, 600, T::CombinationsCoLexDown);
  const mpz_class count = Count(5, 300, 600);
  const size_t bits = mpz_sizeinbase(mpz_class(count - 1).get_mpz_t(), 2);
  RandSeed64 = 424242;
  for (int draw = 0; draw < 5; ++draw) {
    const uint64_t seed = RandSeed64;
    ASSERT_TRUE(set.RandomRExact());
    const uint64_t after = RandSeed64;
    RandSeed64 = seed;
    mpz_class x;
    do {
      x = 0;
      for (size_t left = bits; left > 0;) {
        const size_t take = left % 30 == 0 ? 30 : left % 30;
        x = (x << take) + static_cast<unsigned long>(RandomInt64(uint64_t{1} << take));
        left -= take;
      }
    } while (x >= count);
    EXPECT_EQ(RandSeed64, after);
    EXPECT_EQ(Mpz(set.RandomRankExact), x + 1);
    EXPECT_EQ(Mpz(set.RankRExact()), x + 1);
  }

  // A count of 1 takes no step of the generator.
  TComboSet one;
  one.SetupR(5, 5, T::Combinations);
  RandSeed64 = 5;
  ASSERT_TRUE(one.RandomRExact());
  EXPECT_EQ(Text(one.RandomRankExact), "1");
  EXPECT_EQ(RandSeed64, 5U);
}

TEST(ExactRandom, UniformOnSmallCountsAndCoversBothEndsOfLargeOnes) {
  const struct {
    int kind, r, n;
  } small[] = {{0, 2, 5}, {3, 2, 4}, {8, 3, 3}, {11, 2, 4}};
  RandSeed64 = 20261225;
  for (const auto& c : small) {
    SCOPED_TRACE("kind " + std::to_string(c.kind));
    TComboSet set;
    set.SetupR(static_cast<uint16_t>(c.r), static_cast<uint16_t>(c.n), Kind(c.kind));
    const int64_t count = Count(c.kind, c.r, c.n).get_si();
    std::map<int64_t, int> seen;
    for (int i = 0; i < count * 400; ++i) {
      ASSERT_TRUE(set.RandomRExact());
      int64_t rank = 0;
      ASSERT_TRUE(set.RandomRankExact.ConvertToInt64(rank));
      ASSERT_EQ(set.RankR(), rank);
      ++seen[rank];
    }
    ASSERT_EQ(static_cast<int64_t>(seen.size()), count);
    EXPECT_EQ(seen.begin()->first, 1);
    EXPECT_EQ(seen.rbegin()->first, count);
    double chi2 = 0;
    for (const auto& [rank, hits] : seen) chi2 += (hits - 400.0) * (hits - 400.0) / 400.0;
    // Upper 0.1 % point of chi-square with count - 1 degrees of freedom
    // (Wilson-Hilferty).
    const double df = static_cast<double>(count - 1);
    const double limit = df * std::pow(1 - 2 / (9 * df) + 3.09 * std::sqrt(2 / (9 * df)), 3);
    EXPECT_LT(chi2, limit);
  }

  // On 10^179 sequences: every draw in range and carrying its own rank, and
  // draws in the lowest and the highest twentieth of the ranks.
  for (const int kind : {0, 1}) {
    TComboSet set;
    set.SetupR(kind == 0 ? 300 : 600, 600, Kind(kind));
    const mpz_class count = Mpz(set.GetCountExact());
    mpz_class lowest = count;
    mpz_class highest = 0;
    for (int i = 0; i < 200; ++i) {
      ASSERT_TRUE(set.RandomRExact());
      const mpz_class rank = Mpz(set.RandomRankExact);
      ASSERT_GE(rank, 1);
      ASSERT_LE(rank, count);
      if (i % 20 == 0) {
        ASSERT_EQ(Mpz(set.RankRExact()), rank);
      }
      lowest = std::min(lowest, rank);
      highest = std::max(highest, rank);
    }
    EXPECT_LT(lowest, count / 20);
    EXPECT_GT(highest, count - count / 20);
  }
}

// Values no rule could have left: ranking answers 0 or a rank and stays
// inside the arrays (the sanitizer build checks).
TEST(ExactScribbledState, RankingStaysInsideTheArrays) {
  const std::vector<int64_t> patterns[] = {
      {INT64_MIN}, {INT64_MAX}, {-1}, {700}, {601, 602}, {1, 1, 1}, {0}, {5, 5, 0, 9}};
  for (int k = 0; k < 13; ++k) {
    for (const auto& pattern : patterns) {
      TComboSet set;
      set.SetupR(600, 600, Kind(k));
      for (size_t i = 0; i < set.Selected.size(); ++i) set.Selected[i] = pattern[i % pattern.size()];
      const TInteger rank = set.RankRExact();
      EXPECT_FALSE(rank.IsNegative());
    }
  }
}

}  // namespace
}  // namespace vorlane
