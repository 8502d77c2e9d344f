// Set-up, counting, stepping and ranking of TComboSet on hand-checked cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "ComboTestSupport.h"
#include "vorlane/Platform.h"
#include "vorlane/UcomboV2.h"

namespace vorlane {
namespace {

using namespace combo_test;
using T = TCombotype;

// Collects the notices shown while it lives.
struct NoticeRecorder {
  std::vector<std::string> seen;
  NoticeRecorder() {
    // The hook holds a pointer to this recorder, so it must be cleared before the recorder goes
    // away.
    SetNoticeHook([this](std::string_view t) { seen.emplace_back(t); });
  }
  ~NoticeRecorder() { SetNoticeHook({}); }
  // A copy's destructor would clear the hook while the first recorder was still collecting, and
  // its own list would receive no notices.
  NoticeRecorder(const NoticeRecorder&) = delete;
  NoticeRecorder& operator=(const NoticeRecorder&) = delete;
};

// ---- Counting ----

TEST(ComboCounting, FixedValuesAndDegenerateArguments) {
  // Arguments outside 0 to 20 give 1 rather than an error. 20! is the last factorial below 2^63,
  // so 21 already falls back to 1.
  EXPECT_EQ(TComboSet::Factorial(0), 1);
  EXPECT_EQ(TComboSet::Factorial(1), 1);
  EXPECT_EQ(TComboSet::Factorial(-3), 1);
  EXPECT_EQ(TComboSet::Factorial(21), 1);
  EXPECT_EQ(TComboSet::Factorial(20), 2432902008176640000);
  EXPECT_EQ(TComboSet::Factorial(5), 120);

  EXPECT_EQ(TComboSet::GetRCombo(3, 6), 20);
  // GetRCombo and Binomial both take R first and differ at the edges: with R above N the former
  // gives 1 and the latter 0, and the same holds for (0, 0). Code that swaps one for the other
  // changes these results.
  EXPECT_EQ(TComboSet::GetRCombo(4, 3), 1);
  EXPECT_EQ(TComboSet::Binomial(4, 3), 0);
  EXPECT_EQ(TComboSet::GetRCombo(0, 0), 1);
  EXPECT_EQ(TComboSet::Binomial(0, 0), 0);
  EXPECT_EQ(TComboSet::Binomial(0, 1), 1);
  EXPECT_EQ(TComboSet::GetRCombo(-1, 5), 1);
  // The 64-bit-mantissa accumulation rounds one unit low here (the exact
  // coefficient ends in ...216); callers rely on the same value everywhere.
  EXPECT_EQ(TComboSet::GetRCombo(30, 65), 3009106305270645215);

  // This is N to the power R, so R = 0 gives 1, and a negative R is treated the same way.
  EXPECT_EQ(TComboSet::GetRepRPermute(0, 5), 1);
  EXPECT_EQ(TComboSet::GetRepRPermute(2, 4), 16);
  EXPECT_EQ(TComboSet::GetRepRPermute(-2, 4), 1);
  EXPECT_EQ(TComboSet::GetRepRPermute(7, 1), 1);
  // Multisets of R from N are counted as C(N + R - 1, R), here C(7, 3) = 35.
  EXPECT_EQ(TComboSet::GetRepRCombo(3, 5), 35);
  EXPECT_EQ(TComboSet::GetRPermute(2, 4), 12);
  EXPECT_EQ(TComboSet::GetRPermute(20, 20), 2432902008176640000);

  // Counts of each group for R = 2, N = 4, and nothing for an unknown kind.
  const int64_t expected[12] = {6, 12, 6, 12, 6, 6, 16, 16, 16, 10, 10, 10};
  // The four distinct numbers are C(4, 2) = 6, 4 * 3 = 12, 4^2 = 16 and C(5, 2) = 10. Direction
  // and lexicographic or colexicographic order do not affect a count.
  for (int k = 0; k < 12; ++k) EXPECT_EQ(TComboSet::GetNumberSubsets(2, 4, Kind(k)), expected[k]) << k;
  EXPECT_EQ(TComboSet::GetNumberSubsets(2, 4, Kind(12)), 0);
  EXPECT_EQ(TComboSet::GetNumberSubsets(2, 4, Kind(255)), 0);
}

// Exact coefficients from Pascal's triangle in 128 bits: the long-double
// count matches below 2^61, stays within one unit below 2^63 and reports
// overflow above.
TEST(ComboCounting, BinomialAgainstExactTriangle) {
  // C(70, 35) is about 1.1e20, past 2^63 but far inside 128 bits, so the triangle itself stays
  // exact while all three branches below are reached.
  constexpr int kTop = 70;
  // The extension marker keeps pedantic builds from complaining about the non-standard 128-bit
  // type.
  __extension__ using U128 = unsigned __int128;
  std::vector<std::vector<U128>> pascal(kTop + 1);
  for (int n = 0; n <= kTop; ++n) {
    pascal[n].assign(n + 1, 1);
    // Row ends keep the 1 from assign, so the sum reads just the inner cells and the row above.
    for (int r = 1; r < n; ++r) pascal[n][r] = pascal[n - 1][r - 1] + pascal[n - 1][r];
  }
  const U128 two61 = static_cast<U128>(1) << 61;
  const U128 two63 = static_cast<U128>(1) << 63;
  for (int n = 1; n <= kTop; ++n) {
    for (int r = 0; r <= n; ++r) {
      const U128 exact = pascal[n][r];
      SCOPED_TRACE("C(" + std::to_string(n) + ", " + std::to_string(r) + ")");
      if (exact < two61) {
        EXPECT_EQ(TComboSet::GetRCombo(r, n), static_cast<int64_t>(exact));
      } else if (exact + 2 < two63) {
        const auto got = static_cast<U128>(TComboSet::GetRCombo(r, n));
        // The values are unsigned, so the larger must come first or a difference of one would wrap
        // to a huge number.
        EXPECT_LE(got > exact ? got - exact : exact - got, 1U);
      } else if (exact > two63 + 2) {
        // Coefficients within two units of 2^63 would match neither this branch nor the one before
        // it, because rounding could put them on either side of the limit.
        EXPECT_THROW(TComboSet::GetRCombo(r, n), std::overflow_error);
      }
    }
  }
}

TEST(ComboCounting, OverflowIsReportedByThrowing) {
  EXPECT_THROW(TComboSet::GetRCombo(50, 100), std::overflow_error);
  EXPECT_THROW(TComboSet::Binomial(300, 600), std::overflow_error);
  EXPECT_THROW(TComboSet::GetRepRCombo(40, 60), std::overflow_error);
  // Factorial(21) quietly gives 1, but the permutation count for the same size must throw.
  EXPECT_THROW(TComboSet::GetRPermute(21, 21), std::overflow_error);  // 21!
  EXPECT_THROW(TComboSet::GetRPermute(20, 21), std::overflow_error);  // 21!/1!
  EXPECT_THROW(TComboSet::GetRPermute(15, 600), std::overflow_error);
  // 2^63 is exactly one more than the largest int64_t, the tightest overflow for this function.
  EXPECT_THROW(TComboSet::GetRepRPermute(63, 2), std::overflow_error);
  EXPECT_THROW(TComboSet::GetRepRPermute(600, 600), std::overflow_error);
  EXPECT_THROW(TComboSet::GetNumberSubsets(100, 200, T::Combinations), std::overflow_error);
  // Huge arguments give up as soon as the product passes the range.
  EXPECT_THROW(TComboSet::GetRCombo(1 << 30, std::numeric_limits<int32_t>::max()),
               std::overflow_error);
  // A huge N alone is no overflow: (2^31 - 1) * (2^30 - 1) is just below 2^61 and must come out
  // exact.
  EXPECT_EQ(TComboSet::GetRCombo(2, std::numeric_limits<int32_t>::max()), 2305843005992468481);
  // Above 20 the factorial table gives 1, and with fewer values than
  // positions the product is no count: kept as it was.
  EXPECT_EQ(TComboSet::GetRPermute(25, 3), 1);
  // With positive R, a base of zero or less is an argument error, kept apart from overflow by its
  // exception type.
  EXPECT_THROW(TComboSet::GetRepRPermute(2, 0), std::domain_error);
  EXPECT_THROW(TComboSet::GetRepRPermute(2, -4), std::domain_error);
}

// ---- Set-up ----

struct PlacedState {
  // The setupR pair is the state SetupR leaves, one step before the first sequence. The firstLast
  // pair is the state after SetupRFirstLast, which already stands on that sequence. The flags list
  // the values marked as in use.
  int kind;
  Seq setupR, setupRFlags, firstLast, firstLastFlags;
};

// Start states are deliberately not valid sequences. For kind 0, {1, 1} becomes {1, 2} on the
// first step; for kind 2, {3, 5} becomes {3, 4}. In kind 3 the last entry 5 is N + 1 and carries
// no flag, so just 4 is flagged.
TEST(ComboSetUp, PlacesEveryKindsStatesForTwoOfFour) {
  const PlacedState cases[] = {
      {0, {1, 1}, {}, {1, 2}, {}},
      {1, {0, 4}, {0, 4}, {1, 2}, {1, 2}},
      {2, {3, 5}, {}, {3, 4}, {}},
      {3, {4, 5}, {4}, {4, 3}, {3, 4}},
      {4, {0, 1}, {}, {1, 2}, {}},
      {5, {1, 5}, {}, {3, 4}, {}},
      {6, {1, 0}, {}, {1, 1}, {}},
      {7, {1, 0}, {}, {1, 1}, {}},
      {8, {4, 5}, {}, {4, 4}, {}},
      {9, {1, 0}, {}, {1, 1}, {}},
      {10, {1, 0}, {}, {1, 1}, {}},
      {11, {4, 5}, {}, {4, 4}, {}},
      {12, {1, 1}, {}, {1, 2}, {}},  // an unknown kind is placed like Combinations
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind));
    TComboSet set;
    set.SetupR(2, 4, Kind(c.kind));
    EXPECT_EQ(Current(set), c.setupR);
    EXPECT_EQ(Flags(set), c.setupRFlags);
    // Sequences occupy positions 1 to R; position 0 and the one after R must remain zero here.
    EXPECT_EQ(set.Selected[0], 0);
    EXPECT_EQ(set.Selected[3], 0);
    EXPECT_EQ(set.GetCtype(), Kind(c.kind));
    // The same object is set up again without a reset, so leftovers from the first placement would
    // show up in the flags.
    set.SetupRFirstLast(2, 4, Kind(c.kind));
    EXPECT_EQ(Current(set), c.firstLast);
    EXPECT_EQ(Flags(set), c.firstLastFlags);
  }
}

TEST(ComboSetUp, SingleValueStartStatesKeepOnlyTheLastEntry) {
  for (int k = 0; k < 12; ++k) {
    TComboSet set;
    set.SetupR(1, 5, Kind(k));
    // These are the descending kinds. Their single entry starts at N + 1 = 6 and steps down, while
    // the ascending ones start at 0 and step up.
    const bool down = k == 2 || k == 3 || k == 5 || k == 8 || k == 11;
    EXPECT_EQ(Current(set), Seq{down ? 6 : 0}) << k;
    // Kind 1 flags its placeholder 0. Kind 3 has none, since its entry 6 lies above N.
    EXPECT_EQ(Flags(set), k == 1 ? Seq{0} : Seq{}) << k;
  }
}

struct ClampCase {
  const char* what;
  // Chooses SetupRFirstLast when true and SetupR when false; the two limit N differently for
  // combinations.
  bool firstLast;
  int r, n, kind;
  // R and N as the object reports them after clamping, which is what the state and the count must
  // be based on.
  int wantR, wantN;
  Seq state;
  int64_t count;
};

// Zeros rise to 1, and R is cut to N unless values may repeat, so R = 5, N = 3 keeps its R for
// kind 6 and counts 3^5 = 243. SetupR holds N to 600 for permutations but accepts 65535 for
// combinations, where the start entry reaches 65536 and so needs more than 16 bits.
// SetupRFirstLast cuts N to 600 for combinations too, giving 600 * 599 / 2 = 179700.
TEST(ComboSetUp, ClampsNAndRSilently) {
  const ClampCase cases[] = {
      {"zero N and R", false, 0, 0, 0, 1, 1, {0}, 1},
      {"R above N", false, 5, 3, 0, 3, 3, {1, 2, 2}, 1},
      {"R above N with repetition", false, 5, 3, 6, 5, 3, {1, 1, 1, 1, 0}, 243},
      {"multisets", false, 3, 5, 9, 3, 5, {1, 1, 0}, 35},
      {"large N for combinations", false, 2, 1000, 0, 2, 1000, {1, 1}, 499500},
      {"large N for permutations", false, 2, 1000, 1, 2, 600, {0, 600}, 359400},
      {"large N, first sequence", true, 2, 1000, 0, 2, 600, {1, 2}, 179700},
      {"largest N for combinations", false, 1, 65535, 5, 1, 65535, {65536}, 65535},
      {"R above N, unknown kind", false, 9, 4, 200, 4, 4, {1, 2, 3, 3}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TComboSet set;
    if (c.firstLast) {
      set.SetupRFirstLast(static_cast<uint16_t>(c.r), static_cast<uint16_t>(c.n), Kind(c.kind));
    } else {
      set.SetupR(static_cast<uint16_t>(c.r), static_cast<uint16_t>(c.n), Kind(c.kind));
    }
    EXPECT_EQ(set.GetR(), c.wantR);
    EXPECT_EQ(set.GetN(), c.wantN);
    EXPECT_EQ(Current(set), c.state);
    EXPECT_EQ(set.GetCount(), c.count);
  }
  TComboSet set;
  set.SetupR(2, 1000, T::Permutations);
  // The flagged value is the clamped N, not the 1000 that was asked for.
  EXPECT_EQ(Flags(set), (Seq{0, 600}));
}

TEST(ComboSetUp, NewObjectIsAllZero) {
  const TComboSet set;
  EXPECT_EQ(set.GetN(), 0);
  EXPECT_EQ(set.GetR(), 0);
  EXPECT_EQ(set.GetCount(), 0);
  EXPECT_EQ(set.GetCtype(), T::Combinations);
  EXPECT_EQ(set.RandomRank, 0);
  EXPECT_EQ(set.Selected, ByteArray{});
  EXPECT_EQ(Access::Loops(set), ByteArray{});
}

TEST(ComboSetUp, RAbove600ShowsTheLimitNoticeAndLeavesNoSequence) {
  for (const auto& [r, n, kind] : {std::tuple{601, 5, 6}, {700, 1000, 0}, {65535, 65535, 11}}) {
    // A recorder per round means the size check below counts the notice of this one case.
    NoticeRecorder notices;
    TComboSet set;
    // A non-zero value set beforehand shows that the refused set-up leaves RandomRank alone while
    // N, R and the count are cleared.
    set.RandomRank = 7;
    set.SetupR(static_cast<uint16_t>(r), static_cast<uint16_t>(n), Kind(kind));
    ASSERT_EQ(notices.seen.size(), 1U);
    EXPECT_EQ(notices.seen[0], "Values for N, R, and selected type exceed max values");
    EXPECT_EQ(set.GetN(), 0);
    EXPECT_EQ(set.GetR(), 0);
    EXPECT_EQ(set.GetCount(), 0);
    // The requested kind is stored even though the set-up was refused.
    EXPECT_EQ(set.GetCtype(), Kind(kind));
    EXPECT_EQ(set.RandomRank, 7);
    EXPECT_EQ(set.Selected, ByteArray{});
    // An object without a sequence does nothing, and reads nothing past R.
    EXPECT_FALSE(set.Getnext());
    EXPECT_FALSE(set.NextLexRPermute());
    EXPECT_FALSE(set.PrevLexRPermute());
    EXPECT_FALSE(set.IsValidRSequence());
    EXPECT_EQ(set.RankR(), 0);
    EXPECT_FALSE(set.UnRankR(1));
    // Turning succeeds without a sequence, because it depends on the kind having a twin and not on
    // R.
    EXPECT_TRUE(set.ChangeRDirection());
    EXPECT_EQ(set.GetR(), 0);
    EXPECT_EQ(set.Selected, ByteArray{});
  }
  TComboSet fine;
  NoticeRecorder notices;
  // 600 is the largest R accepted, so this set-up must pass without a notice.
  fine.SetupR(600, 600, T::PermutationsRepeat);
  EXPECT_TRUE(notices.seen.empty());
  EXPECT_EQ(fine.GetR(), 600);
}

TEST(ComboSetUp, CountPastTheRangeIsZeroButTheWalkWorks) {
  TComboSet set;
  set.SetupR(50, 100, T::Combinations);
  // C(100, 50) does not fit in 64 bits. Zero here means the count is unavailable, not that there
  // is nothing to walk.
  EXPECT_EQ(set.GetCount(), 0);
  ASSERT_TRUE(set.Getnext());
  EXPECT_EQ(set.Selected[1], 1);
  EXPECT_EQ(set.Selected[50], 50);
  ASSERT_TRUE(set.Getnext());
  EXPECT_EQ(set.Selected[50], 51);
  // Ranks and unranks of this walk would need a count it cannot hold.
  EXPECT_THROW(set.RankR(), std::overflow_error);
  EXPECT_THROW(set.UnRankR(1), std::overflow_error);
  EXPECT_EQ(set.Selected[50], 51);  // nothing changed by the failed unrank
  // Ranking, unranking and drawing need the numeric count and therefore throw, whereas stepping
  // works on the values alone.
  EXPECT_THROW(set.RandomR(50, 100, T::Combinations), std::overflow_error);

  set.SetupR(30, 30, T::Permutations);
  EXPECT_EQ(set.GetCount(), 0);
  ASSERT_TRUE(set.Getnext());
  EXPECT_THROW(set.RankR(), std::overflow_error);
}

TEST(ComboSetUp, StartUpResetsTheSharedObjectAndSeedsTheGenerator) {
  // Leaves a sequence in the shared object and a zero seed, so the checks after start-up can tell
  // a real reset and seeding from values that were already there.
  SharedComboSet.SetupR(3, 5, T::Permutations);
  RandSeed64 = 0;
  UcomboV2Startup();
  EXPECT_NE(RandSeed64, 0U);
  EXPECT_EQ(SharedComboSet.GetN(), 0);
  EXPECT_EQ(SharedComboSet.Selected, ByteArray{});
  UcomboV2Shutdown();

  TComboSet set;
  RandSeed64 = 0;
  // Setup seeds the generator and then leaves the same start state as SetupR, here {1, 1}.
  set.Setup(2, 4, T::Combinations);
  EXPECT_NE(RandSeed64, 0U);
  EXPECT_EQ(Current(set), (Seq{1, 1}));
}

// ---- Stepping ----

TEST(ComboStepping, WorkedWalksForTwoOfFour) {
  // Each string is the full walk from the start state. Kinds 4 and 5 differ from 0 and 2 in the
  // order of 14 and 23: colexicographic order compares the last value first, so 23 comes before
  // 14.
  const char* expected[12] = {
      "12 13 14 23 24 34",
      "12 13 14 21 23 24 31 32 34 41 42 43",
      "34 24 23 14 13 12",
      "43 42 41 34 32 31 24 23 21 14 13 12",
      "12 13 23 14 24 34",
      "34 24 14 23 13 12",
      "11 12 13 14 21 22 23 24 31 32 33 34 41 42 43 44",
      "11 12 13 14 21 22 23 24 31 32 33 34 41 42 43 44",
      "44 43 42 41 34 33 32 31 24 23 22 21 14 13 12 11",
      "11 12 13 14 22 23 24 33 34 44",
      "11 12 13 14 22 23 24 33 34 44",
      "44 34 33 24 23 22 14 13 12 11",
  };
  for (int k = 0; k < 12; ++k) {
    TComboSet set;
    set.SetupR(2, 4, Kind(k));
    EXPECT_EQ(Joined(Walk(set)), expected[k]) << k;
    // Once the walk has ended, a further step must also report false and not start over.
    EXPECT_FALSE(set.Getnext()) << "stays at the end, kind " << k;
  }
}

TEST(ComboStepping, FurtherWorkedWalks) {
  // R above N is fine where values repeat, as in the two walks with R = 3 and N = 2. With R equal
  // to N there is a single combination, the same in both directions.
  const struct {
    int r, n, kind;
    const char* walk;
  } cases[] = {
      {3, 3, 1, "123 132 213 231 312 321"},
      {3, 3, 3, "321 312 231 213 132 123"},
      {3, 2, 9, "111 112 122 222"},
      {3, 2, 6, "111 112 121 122 211 212 221 222"},
      {3, 3, 0, "123"},
      {3, 3, 2, "123"},
      {1, 3, 0, "1 2 3"},
      {1, 3, 3, "3 2 1"},
  };
  for (const auto& c : cases) {
    TComboSet set;
    set.SetupR(static_cast<uint16_t>(c.r), static_cast<uint16_t>(c.n), Kind(c.kind));
    EXPECT_EQ(Joined(Walk(set)), c.walk) << c.kind;
  }
}

TEST(ComboStepping, WrongDirectionRulesReturnFalseAndChangeNothing) {
  for (int k = 0; k < 13; ++k) {
    TComboSet set;
    set.SetupRFirstLast(2, 4, Kind(k));
    // Each known kind has at least six sequences here, so rank 3 has neighbours on both sides. A
    // false result below then comes from the direction rule and not from reaching an end. Kind 12
    // cannot be unranked and stays on its first state.
    set.UnRankR(3);
    const ByteArray before = set.Selected;
    const ByteArray flags = Access::Loops(set);
    const bool down = k == 2 || k == 3 || k == 5 || k == 8 || k == 11;
    if (down || k == 12) {
      EXPECT_FALSE(set.NextR()) << k;
    }
    if (!down) {
      EXPECT_FALSE(set.PrevR()) << k;
    }
    if (k == 12) {
      // Getnext is tried just for the unknown kind, since for the others it would succeed and
      // change the state being compared.
      EXPECT_FALSE(set.Getnext());
    }
    EXPECT_EQ(set.Selected, before) << k;
    EXPECT_EQ(Access::Loops(set), flags) << k;
  }
}

// The largest objects put flags and sentinels at the ends of the arrays.
TEST(ComboStepping, LargestObjectsStepAtTheEndsOfTheArrays) {
  TComboSet set;
  set.SetupR(2, 600, T::PermutationsDown);  // 600, 601 with the flag of 600
  ASSERT_TRUE(set.Getnext());
  EXPECT_EQ(Current(set), (Seq{600, 599}));
  ASSERT_TRUE(set.Getnext());
  EXPECT_EQ(Current(set), (Seq{600, 598}));
  // Stepping from 599 to 598 must release the flag of 599, or a later step would skip that value.
  EXPECT_EQ(Flags(set), (Seq{598, 600}));

  set.SetupR(600, 600, T::Permutations);
  ASSERT_TRUE(set.Getnext());
  EXPECT_EQ(set.Selected[1], 1);
  EXPECT_EQ(set.Selected[600], 600);
  ASSERT_TRUE(set.Getnext());
  EXPECT_EQ(set.Selected[599], 600);
  EXPECT_EQ(set.Selected[600], 599);
  // The walk stands on its second sequence, with the last two values swapped. Turning and stepping
  // once returns to 1..600, and nothing lies before that.
  EXPECT_TRUE(set.ChangeRDirection());
  ASSERT_TRUE(set.Getnext());
  EXPECT_EQ(set.Selected[600], 600);
  EXPECT_FALSE(set.Getnext());

  set.SetupR(600, 600, T::CombinationsCoLex);  // reads position 601
  ASSERT_TRUE(set.Getnext());
  EXPECT_EQ(set.Selected[600], 600);
  EXPECT_FALSE(set.Getnext());
  set.SetupR(600, 2, T::PermutationsRepeatDown);
  ASSERT_TRUE(set.Getnext());
  // The start state ends in N + 1 = 3, so the first step gives all twos and the second lowers the
  // last position to 1.
  EXPECT_EQ(set.Selected[600], 2);
  ASSERT_TRUE(set.Getnext());
  EXPECT_EQ(set.Selected[600], 1);
  EXPECT_EQ(set.Selected[599], 2);
}

TEST(ComboStepping, ShortcutsApplyTheirRuleWhateverTheKind) {
  TComboSet set;
  set.SetupRFirstLast(2, 4, T::Permutations);
  // The object is a permutation kind standing on 1, 2, yet the combination rule is what moves it
  // to 1, 3.
  ASSERT_TRUE(set.GetNextCombo());
  EXPECT_EQ(Current(set), (Seq{1, 3}));
  set.SetupRFirstLast(2, 4, T::Combinations);
  ASSERT_TRUE(set.Getnext());
  EXPECT_EQ(Current(set), (Seq{1, 3}));  // the first call yields the second
  ASSERT_TRUE(set.GetNextPermuteWithRep());
  EXPECT_EQ(Current(set), (Seq{1, 4}));
  ASSERT_TRUE(set.GetNextPermuteWithRep());
  // 2, 1 is not ascending, so the repetition rule has run on a combination object without regard
  // to its kind.
  EXPECT_EQ(Current(set), (Seq{2, 1}));
  set.SetupRFirstLast(2, 4, T::CombinationsDown);  // 3, 4
  ASSERT_TRUE(set.GetNextComboWithRep());
  // Non-decreasing order allows 4, 4 after 3, 4, and it is the last multiset for N = 4.
  EXPECT_EQ(Current(set), (Seq{4, 4}));
  EXPECT_FALSE(set.GetNextComboWithRep());
  set.SetupRFirstLast(2, 4, T::Permutations);
  ASSERT_TRUE(set.GetNextPermute());
  EXPECT_EQ(Current(set), (Seq{1, 3}));
  EXPECT_EQ(Flags(set), (Seq{1, 3}));
}

// The end of a permutation walk keeps its flags, so stepping again is still
// an answer about that sequence rather than a value repeated.
TEST(ComboStepping, PermutationWalkEndsOnItsLastSequenceWithItsFlags) {
  TComboSet set;
  set.SetupR(3, 3, T::Permutations);
  Walk(set);
  EXPECT_EQ(Current(set), (Seq{3, 2, 1}));
  EXPECT_EQ(Flags(set), (Seq{1, 2, 3}));
  EXPECT_FALSE(set.NextLexRPermute());
  EXPECT_FALSE(set.Getnext());
  EXPECT_EQ(Current(set), (Seq{3, 2, 1}));
  EXPECT_TRUE(set.IsValidRSequence());
  EXPECT_EQ(Flags(set), (Seq{1, 2, 3}));

  set.SetupR(2, 4, T::PermutationsDown);
  Walk(set);
  EXPECT_EQ(Current(set), (Seq{1, 2}));
  EXPECT_EQ(Flags(set), (Seq{1, 2}));
  EXPECT_FALSE(set.PrevLexRPermute());
  EXPECT_EQ(Current(set), (Seq{1, 2}));
}

TEST(ComboDirection, ChangesInMidWalkAndFromStartStates) {
  TComboSet set;
  set.SetupR(2, 4, T::Combinations);
  // The steps give 12, 13, 14 and 23, so the turn happens inside the walk and the downward part
  // begins with 14, without repeating 23.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(set.Getnext());
  EXPECT_EQ(Current(set), (Seq{2, 3}));
  EXPECT_TRUE(set.ChangeRDirection());
  EXPECT_EQ(set.GetCtype(), T::CombinationsDown);
  EXPECT_EQ(Joined(Walk(set)), "14 13 12");

  set.SetupR(2, 4, T::Combinations);
  EXPECT_TRUE(set.ChangeRDirection());
  // Turning from a start state gives the start state of the opposite direction, so the whole
  // downward walk follows, including its first sequence.
  EXPECT_EQ(Current(set), (Seq{3, 5}));
  EXPECT_EQ(Joined(Walk(set)), "34 24 23 14 13 12");

  set.SetupR(3, 3, T::Permutations);
  Walk(set);
  EXPECT_TRUE(set.ChangeRDirection());
  EXPECT_EQ(set.GetCtype(), T::PermutationsDown);
  EXPECT_EQ(Current(set), (Seq{3, 2, 1}));
  EXPECT_EQ(Flags(set), (Seq{1, 2, 3}));
  // The turn is made on 321 itself, so that sequence is not produced again and the walk resumes
  // with 312.
  EXPECT_EQ(Joined(Walk(set)), "312 231 213 132 123");

  set.SetupR(2, 3, T::PermutationsWithRep);
  set.RandomRank = 5;
  EXPECT_TRUE(set.ChangeRDirection());
  EXPECT_EQ(set.GetCtype(), T::PermutationsRepeatDown);
  // N is 3, so the descending start state ends in 4. The count and RandomRank are unaffected by
  // the turn.
  EXPECT_EQ(Current(set), (Seq{3, 4}));
  EXPECT_EQ(set.GetCount(), 9);
  EXPECT_EQ(set.RandomRank, 5);

  // The twins, and an unknown kind that stays.
  const int twin[12] = {2, 3, 0, 1, 5, 4, 8, 8, 6, 11, 11, 10};
  // The mapping is not symmetric: 7 turns into 8, but 8 turns into 6, and 9 turns into 11, which
  // goes back to 10. Turning twice therefore need not restore the original kind, although the
  // order of the walk is the same.
  for (int k = 0; k < 12; ++k) {
    set.SetupRFirstLast(2, 4, Kind(k));
    EXPECT_TRUE(set.ChangeRDirection());
    EXPECT_EQ(set.GetCtype(), Kind(twin[k])) << k;
  }
  set.SetupR(2, 4, Kind(12));
  EXPECT_FALSE(set.ChangeRDirection());
  EXPECT_EQ(set.GetCtype(), Kind(12));
}

TEST(ComboValidity, SequencesOfEachGroup) {
  // Plain combinations must ascend strictly, multisets may repeat but not fall, permutations need
  // distinct values, and kinds 6 and 8 accept any values in range. The unknown kind 12 is checked
  // like a permutation: 3, 1 passes and 1, 1 fails.
  const struct {
    int kind;
    Seq seq;
    bool valid;
  } cases[] = {
      {0, {1, 3}, true},  {0, {3, 1}, false}, {1, {3, 1}, true},  {9, {2, 2}, true},
      {6, {2, 2}, true},  {1, {2, 2}, false}, {0, {2, 2}, false}, {11, {3, 2}, false},
      {8, {3, 2}, true},  {12, {3, 1}, true}, {12, {1, 1}, false}, {4, {2, 4}, true},
  };
  for (const auto& c : cases) {
    TComboSet set;
    set.SetupR(2, 4, Kind(c.kind));
    set.Selected[1] = c.seq[0];
    set.Selected[2] = c.seq[1];
    EXPECT_EQ(set.IsValidRSequence(), c.valid) << c.kind << ": " << c.seq[0] << c.seq[1];
  }
  for (int k = 0; k < 13; ++k) {
    // Zero and N + 1 = 5 are the nearest values outside the range, and both are rejected for each
    // kind, even where repetition is allowed.
    for (const Seq& bad : {Seq{0, 1}, Seq{1, 5}}) {
      TComboSet set;
      set.SetupR(2, 4, Kind(k));
      set.Selected[1] = bad[0];
      set.Selected[2] = bad[1];
      const ByteArray flags = Access::Loops(set);
      EXPECT_FALSE(set.IsValidRSequence()) << k;
      EXPECT_EQ(Access::Loops(set), flags) << "flags kept on failure, kind " << k;
    }
  }
  // Flags are rebuilt from the caller's values only for the permutation kinds.
  TComboSet set;
  set.SetupR(3, 5, T::Permutations);
  set.Selected[1] = 5;
  set.Selected[2] = 1;
  set.Selected[3] = 3;
  EXPECT_TRUE(set.IsValidRSequence());
  EXPECT_EQ(Flags(set), (Seq{1, 3, 5}));
  ASSERT_TRUE(set.Getnext());
  // The step relies on the rebuilt flags: above 3, the value 4 is free, so just the last position
  // changes.
  EXPECT_EQ(Current(set), (Seq{5, 1, 4}));
  EXPECT_EQ(Flags(set), (Seq{1, 4, 5}));
}

// Sixty-three values fit a word of flags, sixty-four do not: both sides of
// that line validate, rebuild the flags and rank alike.
TEST(ComboValidity, PermutationsEitherSideOfTheWordOfFlags) {
  for (const int n : {62, 63, 64, 65}) {
    TComboSet set;
    set.SetupR(3, static_cast<uint16_t>(n), T::Permutations);
    set.Selected[1] = n;
    set.Selected[2] = 1;
    set.Selected[3] = n - 1;
    ASSERT_TRUE(set.IsValidRSequence()) << n;
    EXPECT_EQ(Flags(set), (Seq{1, n - 1, n})) << n;
    // Lexicographic: n-1 values before 1 at position 1, none at 2, then
    // n-3 free values below n-1 at position 3.
    const int64_t rank = int64_t{n - 1} * (n - 1) * (n - 2) + (n - 3) + 1;
    // For N = 64 the rank is 63 * 63 * 62 + 61 + 1 = 246140.
    EXPECT_EQ(set.RankR(), rank) << n;
    TComboSet other;
    other.SetupR(3, static_cast<uint16_t>(n), T::Permutations);
    ASSERT_TRUE(other.UnRankR(rank));
    EXPECT_EQ(Current(other), (Seq{n, 1, n - 1})) << n;
    EXPECT_EQ(Flags(other), (Seq{1, n - 1, n})) << n;
    // N now stands at positions 1 and 3. The duplicate must be detected without overwriting the
    // flags of the last valid sequence.
    set.Selected[3] = n;
    EXPECT_FALSE(set.IsValidRSequence()) << n;
    EXPECT_EQ(Flags(set), (Seq{1, n - 1, n})) << "kept on failure, " << n;
    set.Selected[3] = n + 1;
    EXPECT_FALSE(set.IsValidRSequence()) << n;
  }
}

// ---- Ranking ----

TEST(ComboRanking, WorkedRanksForTwoOfFour) {
  // For a sequence valid in both directions, the two ranks add up to the count plus one: 3, 1 has
  // ranks 9 and 8 among 16 for kinds 6 and 8, and 7 and 6 among 12 for kinds 1 and 3. Rank 0 marks
  // an invalid sequence or an unknown kind.
  const struct {
    int kind;
    Seq seq;
    int64_t rank;
  } cases[] = {
      {0, {2, 4}, 5}, {2, {2, 4}, 2}, {4, {2, 4}, 5}, {5, {2, 4}, 2},  {1, {3, 1}, 7},
      {3, {3, 1}, 6}, {6, {3, 1}, 9}, {7, {3, 1}, 9}, {8, {3, 1}, 8},  {9, {2, 3}, 6},
      {10, {2, 3}, 6}, {11, {2, 3}, 5}, {1, {3, 3}, 0}, {12, {1, 2}, 0},
  };
  for (const auto& c : cases) {
    TComboSet set;
    set.SetupR(2, 4, Kind(c.kind));
    // A start state is not a valid sequence, so its rank is 0, just below the first real rank of
    // 1.
    EXPECT_EQ(set.RankR(), 0) << "start state, kind " << c.kind;
    set.Selected[1] = c.seq[0];
    set.Selected[2] = c.seq[1];
    EXPECT_EQ(set.RankR(), c.rank) << c.kind;
    EXPECT_EQ(set.Selected[0], 0);
  }
}

TEST(ComboRanking, SingleValueRanks) {
  for (int k = 0; k < 12; ++k) {
    const bool down = k == 2 || k == 3 || k == 5 || k == 8 || k == 11;
    TComboSet set;
    set.SetupR(1, 6, Kind(k));
    for (int64_t v = 1; v <= 6; ++v) {
      set.Selected[1] = v;
      EXPECT_EQ(set.RankR(), down ? 7 - v : v) << k;
    }
  }
}

TEST(ComboRanking, FamilyMethodsUseTheirFormulaWhateverTheKind) {
  TComboSet set;
  set.SetupR(2, 4, T::Permutations);
  set.Selected[1] = 2;
  set.Selected[2] = 4;
  // The combination formula on a permutation object, without a Down turn.
  EXPECT_EQ(set.RankLexRCombo(), 5);
  // The colexicographic rank of 2, 4 is C(1, 1) + C(3, 2) + 1 = 5, which happens to equal its
  // lexicographic rank.
  EXPECT_EQ(set.RankCoLexRCombo(), 5);
  // Validity is the object's kind's: 2, 2 is no permutation.
  set.Selected[2] = 2;
  EXPECT_EQ(set.RankLexRCombo(), 0);

  // The permutation formula on repetition objects: a value held twice
  // earlier is one value in use, on either side of 64 values.
  const Seq held[] = {{2, 2, 3}, {5, 1, 5, 3}, {70, 70, 70, 71}, {1, 600, 600, 599}};
  for (const int64_t n : {63, 64, 65, 600}) {
    for (const Seq& seq : held) {
      // Sequences holding a value above N are skipped: 70 and 71 need N = 600, as does 599.
      if (*std::max_element(seq.begin(), seq.end()) > n) continue;
      const auto r = static_cast<int64_t>(seq.size());
      set.SetupR(static_cast<uint16_t>(r), static_cast<uint16_t>(n), T::PermutationsRepeat);
      std::copy(seq.begin(), seq.end(), set.Selected.begin() + 1);
      int64_t want = 1;
      for (int64_t i = 0; i < r; ++i) {
        int64_t free = 0;
        for (int64_t v = 1; v < seq[i]; ++v) {
          // Counts the values below the current one that do not occur earlier. The search treats a
          // value held twice as one value in use, which is the behaviour being pinned down.
          free += std::find(seq.begin(), seq.begin() + i, v) == seq.begin() + i ? 1 : 0;
        }
        int64_t weight = 1;  // (N-1-i)! / (N-R)!
        for (int64_t f = n - 1 - i; f > n - r; --f) weight *= f;
        // For 2, 2, 3 with N = 63 the terms are 1 * 62 * 61, 1 * 61 and 1 * 1, and with the
        // initial 1 the rank is 3845.
        want += free * weight;
      }
      EXPECT_EQ(set.RankLexRPermute(), want) << "N " << n << ", " << testing::PrintToString(seq);
    }
  }
}

TEST(ComboUnranking, EdgeRanksAndFailureStates) {
  TComboSet set;
  set.SetupR(2, 4, T::CombinationsDown);
  ASSERT_TRUE(set.UnRankR(1));
  EXPECT_EQ(Current(set), (Seq{3, 4}));

  set.SetupR(2, 4, T::PermutationsRepeatDown);
  ASSERT_TRUE(set.UnRankR(16));
  EXPECT_EQ(Current(set), (Seq{1, 1}));

  set.SetupR(2, 4, T::PermutationsDown);
  ASSERT_TRUE(set.UnRankR(1));
  EXPECT_EQ(Current(set), (Seq{4, 3}));
  EXPECT_EQ(Flags(set), (Seq{3, 4}));
  // Stepping on from an unranked permutation works because UnRankR sets the flags along with the
  // values.
  ASSERT_TRUE(set.Getnext());
  EXPECT_EQ(Current(set), (Seq{4, 2}));

  // Out of range: combinations are left all zero, permutations untouched.
  for (const int64_t bad : {int64_t{0}, int64_t{7}, int64_t{-1}, std::numeric_limits<int64_t>::max(),
                            std::numeric_limits<int64_t>::min()}) {
    set.SetupR(2, 4, T::Combinations);
    EXPECT_FALSE(set.UnRankR(bad));
    EXPECT_EQ(set.Selected, ByteArray{});
    set.SetupR(2, 4, T::Permutations);
    // 7 is out of range for the 6 combinations but a proper rank among the 12 permutations, so 13
    // takes its place here.
    EXPECT_FALSE(set.UnRankR(bad == 7 ? 13 : bad));
    EXPECT_EQ(Current(set), (Seq{0, 4}));
    EXPECT_EQ(Flags(set), (Seq{0, 4}));
  }
  set.SetupR(2, 4, T::CombinationsWithrep);
  EXPECT_FALSE(set.UnRankR(11));
  EXPECT_EQ(set.Selected, ByteArray{});
  set.SetupR(2, 4, T::PermutationsRepeat);
  EXPECT_FALSE(set.UnRankR(17));
  // Like the permutations without repetition, this kind keeps its start state on a bad rank, while
  // multisets are zeroed like combinations.
  EXPECT_EQ(Current(set), (Seq{1, 0}));

  // A family method refuses a kind outside its family and changes nothing.
  set.SetupR(2, 4, T::Permutations);
  EXPECT_FALSE(set.UnRankLexRCombo(1));
  EXPECT_FALSE(set.UnRankCoLexRCombo(1));
  EXPECT_FALSE(set.UnRankLexRepRCombo(1));
  EXPECT_FALSE(set.UnRankLexRepRPermute(1));
  EXPECT_EQ(Current(set), (Seq{0, 4}));
  set.SetupR(2, 4, T::Combinations);
  EXPECT_FALSE(set.UnRankLexRPermute(1));
  EXPECT_EQ(Current(set), (Seq{1, 1}));
  set.SetupR(2, 4, Kind(12));
  EXPECT_FALSE(set.UnRankR(1));
  EXPECT_EQ(Current(set), (Seq{1, 1}));
}

TEST(ComboUnranking, CombinationsOverTheWholeWordRange) {
  TComboSet set;
  set.SetupR(2, 65535, T::CombinationsDown);
  ASSERT_TRUE(set.Getnext());
  EXPECT_EQ(Current(set), (Seq{65534, 65535}));
  EXPECT_EQ(set.RankR(), 1);
  const int64_t count = set.GetCount();
  // The first factor is widened because 65535 * 65534 exceeds a 32-bit int before the division.
  EXPECT_EQ(count, int64_t{65535} * 65534 / 2);
  ASSERT_TRUE(set.UnRankR(count));
  EXPECT_EQ(Current(set), (Seq{1, 2}));
  // Going down, the sequences beginning with 1 come last, from 1, 65535 to 1, 2. There are 65534
  // of them, so the first lies 65533 ranks before the end.
  ASSERT_TRUE(set.UnRankR(count - 65533));
  EXPECT_EQ(Current(set), (Seq{1, 65535}));
  EXPECT_EQ(set.RankR(), count - 65533);

  set.SetupR(3, 65535, T::CombinationsCoLex);
  ASSERT_TRUE(set.UnRankR(set.GetCount()));
  EXPECT_EQ(Current(set), (Seq{65533, 65534, 65535}));
  EXPECT_EQ(set.RankR(), set.GetCount());
  EXPECT_FALSE(set.Getnext());
  // The permutation shortcuts on such an object stay inside their flags.
  set.GetNextPermute();
  set.GetNextPermute();
  EXPECT_EQ(set.GetN(), 65535);
}

// ---- Random selection ----

TEST(ComboRandom, DrawsFromTheArgumentsRangeAndSetsTheRankEvenOnFailure) {
  TComboSet set;
  set.SetupR(2, 4, T::Permutations);
  RandSeed64 = 12345;
  for (int i = 0; i < 50; ++i) {
    // The draw uses C(4, 2) = 6 from the arguments, but the unranker for combinations refuses the
    // permutation object. RandomRank is set before that refusal, so callers must check the result
    // before relying on the sequence.
    EXPECT_FALSE(set.RandomR(2, 4, T::Combinations));
    EXPECT_GE(set.RandomRank, 1);
    EXPECT_LE(set.RandomRank, 6);
  }
  EXPECT_EQ(Current(set), (Seq{0, 4}));

  // A wider range than the object's: ranks above its count fail, and the
  // combination unranker leaves zeros.
  set.SetupR(2, 4, T::Combinations);
  int failures = 0;
  for (int i = 0; i < 200; ++i) {
    const bool ok = set.RandomR(2, 10, T::Combinations);
    // The draw covers C(10, 2) = 45 ranks while the object has 6 sequences, so success depends on
    // the drawn rank alone.
    EXPECT_EQ(ok, set.RandomRank <= 6);
    if (!ok) {
      ++failures;
      EXPECT_EQ(set.Selected, ByteArray{});
    }
  }
  // About 39 of 45 draws should fail, some 173 in 200, which leaves a wide margin above 100.
  EXPECT_GT(failures, 100);

  EXPECT_FALSE(set.RandomR(2, 4, Kind(12)));
  set.RandomRank = 0;
  // Saving the seed makes a hidden draw visible, since the generator's state would have moved on.
  const uint64_t seed = RandSeed64;
  EXPECT_FALSE(set.RandomR(2, 4, Kind(99)));
  EXPECT_EQ(set.RandomRank, 0);
  EXPECT_EQ(RandSeed64, seed);  // no draw for an unknown kind

  // Each family method draws with the family's own count.
  const uint64_t before = RandSeed64;
  set.SetupR(3, 5, T::PermutationsRepeat);
  ASSERT_TRUE(set.RandomLexRepRPermute(3, 5));
  // Restoring the seed replays the same draw. 5^3 = 125 is the family's count, and RandomInt64
  // counts from zero, hence the added 1. This also relies on SetupR leaving the seed alone.
  RandSeed64 = before;
  EXPECT_EQ(RandomInt64(125) + 1, set.RandomRank);
}

}  // namespace
}  // namespace vorlane
