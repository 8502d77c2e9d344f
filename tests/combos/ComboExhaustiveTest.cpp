// Every kind against brute-force enumeration: walks, ranks, unranks and
// direction changes over all small N and R; random selection against its
// expected frequencies; larger unranks against exact counts; and states a
// caller scribbled into Selected.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
