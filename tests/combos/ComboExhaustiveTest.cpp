// Every kind against brute-force enumeration: walks, ranks, unranks and
// direction changes over all small N and R; random selection against its
// expected frequencies; larger unranks against exact counts; and states a
// caller scribbled into Selected.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "ComboTestSupport.h"
#include "vorlane/UcomboV2.h"

namespace vorlane {
namespace {

using namespace combo_test;

bool IsDown(int k) { return k == 2 || k == 3 || k == 5 || k == 8 || k == 11; }
bool IsRepetition(int k) { return k >= 6; }
bool IsPermutation(int k) { return k == 1 || k == 3; }

// All R-tuples over 1..N in lexicographic order, by counting in base N,
// kept when they are sequences of kind k; co-lexicographic kinds re-sorted
// from the last position.
std::vector<Seq> BruteForce(int k, int r, int n) {
  std::vector<Seq> out;
  Seq t(static_cast<size_t>(r), 1);
  for (;;) {
    bool keep = true;
    for (int i = 1; i < r && keep; ++i) {
      const int64_t a = t[i - 1];
      const int64_t b = t[i];
      if (k == 9 || k == 10 || k == 11) keep = a <= b;
      if (k == 0 || k == 2 || k == 4 || k == 5) keep = a < b;
    }
    if (keep && IsPermutation(k)) {
      Seq sorted = t;
      std::sort(sorted.begin(), sorted.end());
      keep = std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
    }
    if (keep) out.push_back(t);
    int i = r - 1;
    while (i >= 0 && t[i] == n) t[i--] = 1;
    if (i < 0) break;
    ++t[i];
  }
  if (k == 4 || k == 5) {
    std::sort(out.begin(), out.end(),
              [](const Seq& a, const Seq& b) { return std::lexicographical_compare(
                                                    a.rbegin(), a.rend(), b.rbegin(), b.rend()); });
  }
  if (IsDown(k)) std::reverse(out.begin(), out.end());
  return out;
}

Seq FlagsOf(const Seq& s) {
  Seq f = s;
  std::sort(f.begin(), f.end());
  return f;
}

class ComboEveryKind : public testing::TestWithParam<int> {};

TEST_P(ComboEveryKind, WalksRanksUnranksAndTurnsAsTheBruteForceList) {
  const int k = GetParam();
  const int maxR = IsRepetition(k) ? 5 : 7;
  for (int n = 1; n <= 7; ++n) {
    for (int r = 1; r <= (IsRepetition(k) ? maxR : n); ++r) {
      SCOPED_TRACE("kind " + std::to_string(k) + ", R " + std::to_string(r) + ", N " +
                   std::to_string(n));
      const std::vector<Seq> expected = BruteForce(k, r, n);
      const auto count = static_cast<int64_t>(expected.size());

      TComboSet walker;
      walker.SetupR(static_cast<uint16_t>(r), static_cast<uint16_t>(n), Kind(k));
      ASSERT_EQ(walker.GetCount(), count);
      TComboSet other;
      other.SetupR(static_cast<uint16_t>(r), static_cast<uint16_t>(n), Kind(k));

      std::vector<Seq> walked;
      while (walker.Getnext()) {
        walked.push_back(Current(walker));
        ASSERT_LE(walked.size(), expected.size());
        const auto rank = static_cast<int64_t>(walked.size());
        if (IsPermutation(k)) {
          ASSERT_EQ(Flags(walker), FlagsOf(walked.back()));
        }
        ASSERT_EQ(walker.RankR(), rank);
        ASSERT_TRUE(other.UnRankR(rank));
        ASSERT_EQ(Current(other), walked.back());
        if (IsPermutation(k)) {
          ASSERT_EQ(Flags(other), FlagsOf(walked.back()));
        }
      }
      ASSERT_EQ(walked, expected);
      EXPECT_FALSE(walker.Getnext());
      EXPECT_FALSE(other.UnRankR(count + 1));

      // The same walk through the kind's own rule.
      TComboSet direct;
      direct.SetupR(static_cast<uint16_t>(r), static_cast<uint16_t>(n), Kind(k));
      size_t steps = 0;
      while (IsDown(k) ? direct.PrevR() : direct.NextR()) {
        ASSERT_LT(steps, expected.size());
        ASSERT_EQ(Current(direct), expected[steps++]);
      }
      EXPECT_EQ(steps, expected.size());

      // From the first sequence placed directly.
      TComboSet placed;
      placed.SetupRFirstLast(static_cast<uint16_t>(r), static_cast<uint16_t>(n), Kind(k));
      ASSERT_EQ(Current(placed), expected.front());
      EXPECT_EQ(placed.RankR(), 1);
      std::vector<Seq> rest{Current(placed)};
      while (placed.Getnext()) rest.push_back(Current(placed));
      EXPECT_EQ(rest, expected);

      // Turning in the middle walks back exactly, and at the end it walks
      // back over the whole list.
      for (const size_t turnAt : {expected.size() / 2 + 1, expected.size()}) {
        TComboSet turner;
        turner.SetupR(static_cast<uint16_t>(r), static_cast<uint16_t>(n), Kind(k));
        for (size_t i = 0; i < turnAt; ++i) ASSERT_TRUE(turner.Getnext());
        if (turnAt == expected.size()) {
          ASSERT_FALSE(turner.Getnext());
        }
        ASSERT_TRUE(turner.ChangeRDirection());
        ASSERT_EQ(Current(turner), expected[turnAt - 1]);
        for (size_t i = turnAt - 1; i-- > 0;) {
          ASSERT_TRUE(turner.Getnext()) << "back to " << i;
          ASSERT_EQ(Current(turner), expected[i]);
        }
        EXPECT_FALSE(turner.Getnext());
      }
    }
  }
}

std::string KindName(const testing::TestParamInfo<int>& param) {
  static const char* const kNames[12] = {
      "Combinations",       "Permutations",          "CombinationsDown",
      "PermutationsDown",   "CombinationsCoLex",     "CombinationsCoLexDown",
      "PermutationsRepeat", "PermutationsWithRep",   "PermutationsRepeatDown",
      "CombinationsWithrep", "CombinationsRepeat",   "CombinationsRepeatDown"};
  return kNames[param.param];
}

INSTANTIATE_TEST_SUITE_P(TwelveKinds, ComboEveryKind, testing::Range(0, 12), KindName);

// With a fixed seed every rank turns up, the drawn sequence carries the drawn
// rank, and the frequencies pass a chi-square test.
TEST(ComboRandomSelection, UniformOverEveryRank) {
  const struct {
    int kind, r, n;
  } cases[] = {{0, 2, 5}, {3, 2, 4}, {5, 3, 5}, {7, 3, 3}, {11, 2, 4}, {9, 4, 2}};
  RandSeed64 = 20261222;
  for (const auto& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind));
    TComboSet set;
    set.SetupR(static_cast<uint16_t>(c.r), static_cast<uint16_t>(c.n), Kind(c.kind));
    const int64_t count = set.GetCount();
    const int draws = static_cast<int>(count) * 400;
    std::map<int64_t, int> seen;
    for (int i = 0; i < draws; ++i) {
      ASSERT_TRUE(set.RandomR(c.r, c.n, Kind(c.kind)));
      ASSERT_EQ(set.RankR(), set.RandomRank);
      ++seen[set.RandomRank];
    }
    ASSERT_EQ(static_cast<int64_t>(seen.size()), count);
    EXPECT_EQ(seen.begin()->first, 1);
    EXPECT_EQ(seen.rbegin()->first, count);
    const double expected = 400.0;
    double chi2 = 0;
    for (const auto& [rank, hits] : seen) chi2 += (hits - expected) * (hits - expected) / expected;
    // Upper 0.1 % point of chi-square with count - 1 degrees of freedom
    // (Wilson-Hilferty).
    const double df = static_cast<double>(count - 1);
    const double z = 3.09;
    const double limit = df * std::pow(1 - 2 / (9 * df) + z * std::sqrt(2 / (9 * df)), 3);
    EXPECT_LT(chi2, limit) << "count " << count;
  }
}

// Larger unranks against the combinatorial number system on exact counts.
TEST(ComboLargerSizes, UnrankAndRankAgreeWithExactCounts) {
  constexpr int n = 50;
  constexpr int r = 20;
  std::vector<std::vector<int64_t>> choose(n + 1, std::vector<int64_t>(n + 1, 0));
  for (int a = 0; a <= n; ++a) {
    choose[a][0] = 1;
    for (int b = 1; b <= a; ++b) choose[a][b] = choose[a - 1][b - 1] + choose[a - 1][b];
  }
  TComboSet lex;
  lex.SetupR(r, n, TCombotype::Combinations);
  TComboSet colex;
  colex.SetupR(r, n, TCombotype::CombinationsCoLex);
  ASSERT_EQ(lex.GetCount(), choose[n][r]);
  uint64_t x = 88172645463325252ULL;
  for (int trial = 0; trial < 300; ++trial) {
    x ^= x << 13U;
    x ^= x >> 7U;
    x ^= x << 17U;
    const int64_t rank = static_cast<int64_t>(x % static_cast<uint64_t>(choose[n][r])) + 1;
    // Lexicographic: at each position skip the blocks of smaller values.
    Seq want;
    int64_t left = rank - 1;
    int v = 0;
    for (int i = 1; i <= r; ++i) {
      for (++v;; ++v) {
        const int64_t block = choose[n - v][r - i];
        if (left < block) break;
        left -= block;
      }
      want.push_back(v);
    }
    ASSERT_TRUE(lex.UnRankR(rank));
    ASSERT_EQ(Current(lex), want) << rank;
    ASSERT_EQ(lex.RankR(), rank);
    // Co-lexicographic: rank - 1 = sum of C(c_k - 1, k).
    ASSERT_TRUE(colex.UnRankR(rank));
    int64_t sum = 0;
    const Seq got = Current(colex);
    for (int kpos = 1; kpos <= r; ++kpos) {
      if (kpos > 1) {
        ASSERT_LT(got[kpos - 2], got[kpos - 1]);
      }
      sum += choose[got[kpos - 1] - 1][kpos];
    }
    ASSERT_EQ(sum, rank - 1);
    ASSERT_EQ(colex.RankR(), rank);
  }

  // Permutations of 12 and their factorial digits; powers of 9 in 12 digits.
  TComboSet perm;
  perm.SetupR(12, 12, TCombotype::PermutationsDown);
  TComboSet odo;
  odo.SetupR(12, 9, TCombotype::PermutationsRepeat);
  ASSERT_EQ(odo.GetCount(), 282429536481);
  for (int trial = 0; trial < 300; ++trial) {
    x ^= x << 13U;
    x ^= x >> 7U;
    x ^= x << 17U;
    const int64_t rank = static_cast<int64_t>(x % 479001600U) + 1;
    ASSERT_TRUE(perm.UnRankR(rank));
    Seq pool{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    int64_t left = 479001600 - rank;  // lexicographic index of a Down rank
    Seq want;
    for (int64_t f = 39916800, i = 11; i >= 0; f = i > 0 ? f / i : 1, --i) {
      const auto q = static_cast<size_t>(left / f);
      left %= f;
      want.push_back(pool[q]);
      pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(q));
    }
    ASSERT_EQ(Current(perm), want) << rank;
    ASSERT_EQ(perm.RankR(), rank);

    const int64_t digits = static_cast<int64_t>(x % 282429536481U);
    ASSERT_TRUE(odo.UnRankR(digits + 1));
    int64_t back = 0;
    for (int i = 1; i <= 12; ++i) back = back * 9 + (odo.Selected[i] - 1);
    ASSERT_EQ(back, digits);
    ASSERT_EQ(odo.RankR(), digits + 1);
  }
}

// ---- The top of the 64-bit range ----
//
// There the public counts are rounded (3^36 comes out one high, C(65, 30)
// one low), while ranks, unranks, draws and the walk have to keep agreeing
// on the true sequences. The oracle unranks with counts from a 128-bit
// Pascal triangle.

__extension__ using U128 = unsigned __int128;

constexpr int kPascalTop = 256;
constexpr U128 kSaturated = static_cast<U128>(1) << 120U;

// C(n, k) exactly while below 2^120; larger values saturate, which only the
// blocks far past any rank below 2^63 reach.
U128 Choose(int64_t n, int64_t k) {
  static const std::vector<std::vector<U128>> triangle = [] {
    std::vector<std::vector<U128>> t(kPascalTop + 1);
    for (int a = 0; a <= kPascalTop; ++a) {
      t[a].assign(static_cast<size_t>(a) + 1, 1);
      for (int b = 1; b < a; ++b) t[a][b] = std::min(t[a - 1][b - 1] + t[a - 1][b], kSaturated);
    }
    return t;
  }();
  if (k < 0 || n < 0 || k > n) return 0;
  return triangle[static_cast<size_t>(n)][static_cast<size_t>(k)];
}

U128 ExactCount(int k, int64_t r, int64_t n) {
  U128 c = 1;
  if (IsPermutation(k)) {
    for (int64_t i = 0; i < r; ++i) c *= static_cast<U128>(n - i);
  } else if (k == 6 || k == 7 || k == 8) {
    for (int64_t i = 0; i < r; ++i) c *= static_cast<U128>(n);
  } else if (k >= 9) {
    c = Choose(n + r - 1, r);
  } else {
    c = Choose(n, r);
  }
  return c;
}

// The sequence at place L (from 1) of the forward order of kind k's family.
Seq OracleForward(int k, int64_t r, int64_t n, U128 L) {
  Seq out;
  U128 left = L - 1;
  if (k == 6 || k == 7 || k == 8) {  // the digits of L - 1 in base n
    out.assign(static_cast<size_t>(r), 0);
    for (int64_t i = r; i-- > 0; left /= static_cast<U128>(n)) {
      out[static_cast<size_t>(i)] = static_cast<int64_t>(left % static_cast<U128>(n)) + 1;
    }
  } else if (IsPermutation(k)) {  // factorial digits over the unused values
    Seq pool;
    for (int64_t v = 1; v <= n; ++v) pool.push_back(v);
    for (int64_t i = 1; i <= r; ++i) {
      const U128 block = ExactCount(1, r - i, n - i);
      const auto q = static_cast<size_t>(left / block);
      left %= block;
      out.push_back(pool[q]);
      pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(q));
    }
  } else if (k == 4 || k == 5) {  // L - 1 = sum of C(c_i - 1, i), greedy
    out.assign(static_cast<size_t>(r), 0);
    for (int64_t i = r, c = n; i >= 1; --i) {
      while (Choose(c - 1, i) > left) --c;
      left -= Choose(c - 1, i);
      out[static_cast<size_t>(i - 1)] = c;
    }
  } else {
    // Lexicographic combinations; a multiset a_1 <= ... <= a_r is the
    // combination a_i + i - 1 of n + r - 1 values, in the same order.
    const int64_t top = k >= 9 ? n + r - 1 : n;
    for (int64_t i = 1, v = 0; i <= r; ++i) {
      for (++v;; ++v) {
        const U128 block = Choose(top - v, r - i);
        if (left < block) break;
        left -= block;
      }
      out.push_back(k >= 9 ? v - (i - 1) : v);
    }
  }
  return out;
}

struct TopCase {
  int kind;
  int r, n;
  std::vector<int64_t> ranks;  // besides 1, 2, the middle, C - 1 and C
};

TEST(ComboTopOfTheRange, UnranksRanksStepsAndDrawsAgreeWithAnExactOracle) {
  const int64_t half60 = (int64_t{1} << 59) + 1;  // 2, 1, ..., 1 of 60 binary digits
  const TopCase cases[] = {
      {2, 11, 242, {}},  // C(242, 11) is 3316276739861976176; GetCount says ...177
      {5, 11, 242, {}},
      {0, 11, 242, {}},
      {11, 11, 232, {}},  // the same coefficient, as multisets
      {10, 11, 232, {}},
      {8, 36, 3, {}},  // 3^36: GetCount is one high on x86-64
      {6, 60, 2, {half60, half60 - 1}},
      {6, 38, 3, {}},  // 3^38: three high on x86-64
      {8, 62, 2, {}},  // 2^62: ten high on x86-64
      {7, 22, 7, {}},
      {2, 30, 65, {}},  // C(65, 30): GetCount is one low
      {5, 30, 65, {}},
      {4, 30, 65, {}},
      {3, 20, 20, {}},  // 20!, with the flags
      {1, 6, 600, {}},  // values past one word of flags
  };
  uint64_t x = 0x2545F4914F6CDD1DULL;
  RandSeed64 = 6;
  // One row's failure ends that row only.
  const auto check = [&x](const TopCase& c) {
    const U128 exact = ExactCount(c.kind, c.r, c.n);
    ASSERT_LT(exact, static_cast<U128>(1) << 63U);
    const auto count = static_cast<int64_t>(exact);
    const auto oracle = [&](int64_t rank) {
      return OracleForward(c.kind, c.r, c.n,
                           static_cast<U128>(IsDown(c.kind) ? count + 1 - rank : rank));
    };
    TComboSet set;
    set.SetupR(static_cast<uint16_t>(c.r), static_cast<uint16_t>(c.n), Kind(c.kind));

    std::vector<int64_t> ranks = {1, 2, count / 2, count - 1, count};
    ranks.insert(ranks.end(), c.ranks.begin(), c.ranks.end());
    for (int i = 0; i < 40; ++i) {
      x ^= x << 13U;
      x ^= x >> 7U;
      x ^= x << 17U;
      ranks.push_back(static_cast<int64_t>(x % static_cast<uint64_t>(count)) + 1);
    }
    for (const int64_t rank : ranks) {
      ASSERT_TRUE(set.UnRankR(rank)) << rank;
      const Seq want = oracle(rank);
      ASSERT_EQ(Current(set), want) << rank;
      if (IsPermutation(c.kind)) {
        ASSERT_EQ(Flags(set), FlagsOf(want));
      }
      ASSERT_EQ(set.RankR(), rank);
      if (rank < count) {
        ASSERT_TRUE(set.Getnext());
        ASSERT_EQ(Current(set), oracle(rank + 1)) << "after " << rank;
      }
    }

    // Past the true count there is nothing, whatever GetCount says.
    const Seq before = Current(set);
    EXPECT_FALSE(set.UnRankR(count + 1));
    if (IsPermutation(c.kind) || c.kind == 6 || c.kind == 7 || c.kind == 8) {
      EXPECT_EQ(Current(set), before);
    } else {
      EXPECT_EQ(set.Selected, ByteArray{});
    }

    // The walk starts at rank 1.
    set.SetupR(static_cast<uint16_t>(c.r), static_cast<uint16_t>(c.n), Kind(c.kind));
    ASSERT_TRUE(set.Getnext());
    EXPECT_EQ(Current(set), oracle(1));
    EXPECT_EQ(set.RankR(), 1);

    // Draws stay within the true ranks and carry the rank of what they drew.
    for (int i = 0; i < 20; ++i) {
      ASSERT_TRUE(set.RandomR(c.r, c.n, Kind(c.kind)));
      ASSERT_GE(set.RandomRank, 1);
      ASSERT_LE(set.RandomRank, count);
      ASSERT_EQ(Current(set), oracle(set.RandomRank));
    }
  };
  for (const TopCase& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + ", R " + std::to_string(c.r) + ", N " +
                 std::to_string(c.n));
    check(c);
  }

  // The count itself stays the rounded one. x86-64's logarithm and
  // exponential leave 3^36 one high; another platform's long double and C
  // library round their own way (aarch64's 113-bit mantissa gives it
  // exactly), so there only the size of the error is pinned.
  TComboSet set;
  set.SetupR(36, 3, TCombotype::PermutationsRepeat);
  const int64_t power = 150094635296999121;
#if defined(__x86_64__)
  EXPECT_EQ(set.GetCount(), power + 1);
#else
  EXPECT_LE(std::abs(set.GetCount() - power), 4);
#endif
  EXPECT_EQ(set.UnRankR(set.GetCount()), set.GetCount() <= power);
}

// Values no rule could have left: the result is unspecified, but every
// method stays inside the object's arrays (the sanitizer build checks) and
// returns.
TEST(ComboScribbledState, NoMethodLeavesTheArraysOrHangs) {
  const int64_t big = std::numeric_limits<int64_t>::max();
  const int64_t small = std::numeric_limits<int64_t>::min();
  const std::vector<std::vector<int64_t>> patterns = {
      {small}, {big}, {-1}, {-5, 3}, {700}, {601}, {602, -602}, {big, small, 0, 1},
      {1, 1, 1}, {0}, {5, 5, 0, 9}, {1, 2, 3, 4, 5, 6, 7}};
  const struct {
    int r, n;
  } sizes[] = {{1, 1}, {3, 5}, {5, 5}, {4, 2}, {600, 600}, {3, 1000}};
  for (int k = 0; k < 13; ++k) {
    for (const auto& size : sizes) {
      for (const auto& pattern : patterns) {
        TComboSet set;
        set.SetupR(static_cast<uint16_t>(size.r), static_cast<uint16_t>(size.n), Kind(k));
        const int r = set.GetR();
        for (size_t i = 0; i < set.Selected.size(); ++i) {
          set.Selected[i] = pattern[i % pattern.size()];
        }
        // A few rounds of everything, re-scribbling between the rounds.
        for (int round = 0; round < 3; ++round) {
          set.NextLexRCombo();
          set.NextCoLexRCombo();
          set.NextLexRepRCombo();
          set.NextLexRepRPermute();
          set.NextLexRPermute();
          set.PrevLexRCombo();
          set.PrevCoLexRCombo();
          set.PrevLexRepRCombo();
          set.PrevLexRepRPermute();
          set.PrevLexRPermute();
          set.NextR();
          set.PrevR();
          set.Getnext();
          set.IsValidRSequence();
          // Ranking a valid-looking state of 600 values needs a count
          // that does not fit, and says so.
          for (auto rank : {&TComboSet::RankR, &TComboSet::RankLexRCombo,
                            &TComboSet::RankCoLexRCombo, &TComboSet::RankLexRepRCombo,
                            &TComboSet::RankLexRPermute, &TComboSet::RankLexRepRPermute}) {
            try {
              (set.*rank)();
            } catch (const std::overflow_error&) {
            }
          }
          set.ChangeRDirection();
          set.Selected[static_cast<size_t>(round + 1)] = pattern[0];
          set.Selected[static_cast<size_t>(r)] = pattern.back();
          set.Selected[static_cast<size_t>(r + 1)] = pattern[0];
        }
      }
    }
  }
  SUCCEED();
}

}  // namespace
}  // namespace vorlane
