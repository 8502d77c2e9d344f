// Walks split by rank: SplitRanks, WalkRanks and ParallelWalk against the
// single Getnext walk of every kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <vector>

#include "ComboTestSupport.h"
#include "vorlane/UcomboV2.h"

namespace vorlane {
namespace {

using combo_test::Current;
using combo_test::Kind;
using combo_test::Seq;

// Gives the reference the split walks are compared with. The casts narrow to SetupR's 16-bit
// parameters, so r and n must already lie in 0..65535.
std::vector<Seq> SingleWalk(TCombotype kind, int r, int n) {
  TComboSet set;
  set.SetupR(static_cast<uint16_t>(r), static_cast<uint16_t>(n), kind);
  return combo_test::Walk(set);
}

// Sizes as a caller would ask for them, so r may exceed n. The same pair goes to SetupR,
// WalkCount, WalkRanks and ParallelWalk, which must all treat it alike for the comparisons to
// hold.
struct Size {
  int r;
  int n;
};
// Full permutations, partial ones, one value, and repetition with R > N.
constexpr Size kSizes[] = {{1, 1}, {1, 5}, {2, 4}, {3, 6}, {4, 4}, {5, 7}, {4, 3}};

TEST(ComboWalks, SplitRanksCoversInOrderWithSizesWithinOne) {
  struct Case {
    int64_t count, parts;
    std::vector<std::pair<int64_t, int64_t>> ranges;
  };
  // Ranks start at 1 and both ends of a range are included. 10 in 3 leaves a remainder of 1, which
  // goes to the first range: 4, 3 and 3 ranks. Fewer ranks than parts gives fewer ranges, not
  // empty ones. In the last row, count times parts is 2^63, one more than int64_t holds.
  const Case cases[] = {
      {0, 3, {}},
      {1, 1, {{1, 1}}},
      {1, 5, {{1, 1}}},
      {2, 5, {{1, 1}, {2, 2}}},
      {10, 1, {{1, 10}}},
      {10, 3, {{1, 4}, {5, 7}, {8, 10}}},
      {9, 3, {{1, 3}, {4, 6}, {7, 9}}},
      {int64_t{1} << 62, 2, {{1, int64_t{1} << 61}, {(int64_t{1} << 61) + 1, int64_t{1} << 62}}},
  };
  for (const Case& c : cases) {
    // One comparison of pairs checks the number of ranges, their order and both bounds.
    std::vector<std::pair<int64_t, int64_t>> got;
    for (const TRankRange& range : SplitRanks(c.count, c.parts)) got.emplace_back(range.First, range.Last);
    EXPECT_EQ(got, c.ranges) << c.count << " in " << c.parts;
  }
  // A negative count is refused, while the count of 0 above is valid and gives no ranges.
  EXPECT_THROW(SplitRanks(-1, 2), std::invalid_argument);
  EXPECT_THROW(SplitRanks(5, 0), std::invalid_argument);
}

// Every kind and size: the ranges of SplitRanks walked one after another
// give the single walk itself, and ParallelWalk on 1, 2, 3 and 8 threads
// visits the same sequences, each once, with worker indices in range.
TEST(ComboWalks, EveryKindMatchesTheSingleWalk) {
  for (int k = 0; k < 12; ++k) {
    for (const Size& size : kSizes) {
      const TCombotype kind = Kind(k);
      const std::vector<Seq> single = SingleWalk(kind, size.r, size.n);
      const auto count = static_cast<int64_t>(single.size());
      TComboSet set;
      set.SetupR(static_cast<uint16_t>(size.r), static_cast<uint16_t>(size.n), kind);
      // Both counts are asserted because the ranges below are built from them; a mismatch ends the
      // whole test, with the remaining kinds and sizes.
      ASSERT_EQ(WalkCount(kind, size.r, size.n), set.GetCount());
      ASSERT_EQ(count, set.GetCount()) << k << " " << size.r << " of " << size.n;

      std::vector<Seq> joined;
      // The joined sequences are compared unsorted, so a range that starts at the wrong rank or
      // steps in another order fails here.
      for (const TRankRange& range : SplitRanks(count, 4)) {
        const int64_t n = WalkRanks(kind, size.r, size.n, range,
                                    [&](const TComboSet& s) { joined.push_back(Current(s)); });
        EXPECT_EQ(n, range.Last - range.First + 1);
      }
      EXPECT_EQ(joined, single) << "kind " << k << ", " << size.r << " of " << size.n;

      // Threads interleave, so the order across workers is not fixed and both sides are sorted.
      // Duplicates survive sorting, so a sequence visited twice or missed still shows.
      std::vector<Seq> sorted = single;
      std::sort(sorted.begin(), sorted.end());
      for (const int threads : {1, 2, 3, 8}) {
        // Each worker appends to its own vector, so the visitor needs no lock as long as no two
        // threads share an index.
        std::vector<std::vector<Seq>> perWorker(static_cast<size_t>(threads));
        std::atomic<bool> badWorker{false};
        const int64_t total = ParallelWalk(kind, size.r, size.n, threads, [&](const TComboSet& s, int w) {
          // Checked before the index is used, since an out-of-range one would write outside
          // perWorker. The flag is atomic because several workers may set it.
          if (w < 0 || w >= threads) {
            badWorker = true;
            return;
          }
          perWorker[static_cast<size_t>(w)].push_back(Current(s));
        });
        EXPECT_FALSE(badWorker);
        EXPECT_EQ(total, count);
        std::vector<Seq> seen;
        for (const auto& part : perWorker) seen.insert(seen.end(), part.begin(), part.end());
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(seen, sorted) << "kind " << k << ", " << size.r << " of " << size.n << ", "
                                << threads << " threads";
      }
    }
  }
}

// A piece of a walk on threads: the sub-range's sequences, no others.
TEST(ComboWalks, ParallelWalkOfARangeVisitsThatRangeOnly) {
  // 6 * 5 * 4 = 120 sequences, so ranks 17 to 95 leave some out at both ends.
  const std::vector<Seq> single = SingleWalk(TCombotype::PermutationsDown, 3, 6);
  std::vector<std::vector<Seq>> perWorker(3);
  const int64_t total = ParallelWalk(TCombotype::PermutationsDown, 3, 6, TRankRange{17, 95}, 3,
                                     [&](const TComboSet& s, int w) {
                                       perWorker[static_cast<size_t>(w)].push_back(Current(s));
                                     });
  EXPECT_EQ(total, 95 - 17 + 1);
  std::vector<Seq> seen;
  for (const auto& part : perWorker) seen.insert(seen.end(), part.begin(), part.end());
  std::sort(seen.begin(), seen.end());
  // Rank k sits at index k - 1, so rank 17 is at offset 16. The end iterator is exclusive, so
  // offset 95 makes rank 95 the last one taken: 79 sequences.
  std::vector<Seq> expected(single.begin() + 16, single.begin() + 95);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(seen, expected);
}

// A type of its own lets EXPECT_THROW tell the visitor's exception from one thrown by the walk,
// and fails if only the base class reaches the caller.
struct VisitorFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

TEST(ComboWalks, AVisitorThatThrowsStopsTheWalkAndReachesTheCaller) {
  const int64_t count = WalkCount(TCombotype::Combinations, 10, 20);  // 184756
  for (const int threads : {1, 4}) {
    // Atomic, since the visitor runs on several threads at once.
    std::atomic<int64_t> calls{0};
    EXPECT_THROW(ParallelWalk(TCombotype::Combinations, 10, 20, threads,
                              [&](const TComboSet& s, int) {
                                ++calls;
                                // One sequence well inside the walk.
                                if (s.Selected[1] == 1 && s.Selected[2] == 2 && s.Selected[3] == 3 &&
                                    s.Selected[4] == 4 && s.Selected[5] == 5 && s.Selected[6] == 7 &&
                                    s.Selected[7] == 10 && s.Selected[8] == 11 && s.Selected[9] == 12 &&
                                    s.Selected[10] == 19)
                                  throw VisitorFailure("stop");
                              }),
                 VisitorFailure);
    // Only an upper bound can be tested: with 4 threads, how many calls the other workers make
    // before they stop varies from run to run.
    EXPECT_LT(calls.load(), count) << threads;
  }
  // The same for a walk of one range without worker indices; here the first visit throws.
  EXPECT_THROW(WalkRanks(TCombotype::Combinations, 2, 4, TRankRange{1, 6},
                         [](const TComboSet&) { throw VisitorFailure("stop"); }),
               VisitorFailure);
}

TEST(ComboWalks, BadRangesThreadCountsAndCountsBeyond64Bits) {
  // WalkRanks passes its visitor only the set, ParallelWalk also a worker index, hence two empty
  // visitors.
  const auto none = [](const TComboSet&) {};
  const auto none2 = [](const TComboSet&, int) {};
  // 2 of 4 has 6 combinations, so ranks 0 and 7 both fall just outside.
  EXPECT_THROW(WalkRanks(TCombotype::Combinations, 2, 4, TRankRange{0, 3}, none), std::out_of_range);
  EXPECT_THROW(WalkRanks(TCombotype::Combinations, 2, 4, TRankRange{1, 7}, none), std::out_of_range);
  // Last one below First is an empty range, which returns 0 and does not throw.
  EXPECT_EQ(WalkRanks(TCombotype::Combinations, 2, 4, TRankRange{4, 3}, none), 0);
  EXPECT_THROW(ParallelWalk(TCombotype::Combinations, 2, 4, 0, none2), std::invalid_argument);
  // Counts that no 64-bit rank can reach.
  EXPECT_THROW(WalkCount(TCombotype::Combinations, 40, 200), std::overflow_error);
  // 100^100 is 10^200, so the count fails before any rank could be split among threads.
  EXPECT_THROW(ParallelWalk(TCombotype::PermutationsRepeatDown, 100, 100, 2, none2), std::overflow_error);
  EXPECT_THROW(WalkCount(TCombotype::Permutations, 25, 30), std::overflow_error);
  // Clamping as the set-up clamps; nothing for an unknown kind.
  EXPECT_EQ(WalkCount(TCombotype::Combinations, 0, 0), 1);
  // R is cut to N, giving 3! = 6.
  EXPECT_EQ(WalkCount(TCombotype::Permutations, 5, 3), 6);
  // N is raised to 1, and one value repeated 3 times is a single sequence.
  EXPECT_EQ(WalkCount(TCombotype::CombinationsRepeat, 3, -4), 1);
  // N is cut to 65535; wrapping to 16 bits would give 4464 instead. The LL suffix keeps the
  // product, 4294770690, from overflowing a 32-bit int.
  EXPECT_EQ(WalkCount(TCombotype::Combinations, 2, 70000), 65535LL * 65534 / 2);
  // 12 is the first value after the kinds 0 to 11 walked above.
  EXPECT_EQ(WalkCount(static_cast<TCombotype>(12), 2, 4), 0);
  EXPECT_EQ(ParallelWalk(static_cast<TCombotype>(12), 2, 4, 3, none2), 0);
}

}  // namespace
}  // namespace vorlane
