// Walks split by rank: SplitRanks, WalkRanks and ParallelWalk against the
// single Getnext walk of every kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "ComboTestSupport.h"
#include "vorlane/UcomboV2.h"

namespace vorlane {
namespace {

using combo_test::Current;
using combo_test::Kind;
using combo_test::Seq;

// Checks that cutting a walk into ranges of ranks loses, repeats and reorders nothing. SingleWalk
// steps one TComboSet from end to end, and its list is the reference. SplitRanks turns a count
// into consecutive ranges starting at rank 1, WalkRanks visits one range in order, and
// ParallelWalk shares a range among workers. Joined WalkRanks output is compared as it stands, but
// threaded output is sorted first, because workers finish in no fixed order. Visitors that run on
// threads write either under a lock or to a vector owned by their worker. The last tests cover
// throwing visitors, rejected arguments and clamped sizes.
std::vector<Seq> SingleWalk(TCombotype kind, int r, int n) {
  TComboSet set;
  set.SetupR(static_cast<uint16_t>(r), static_cast<uint16_t>(n), kind);
  return combo_test::Walk(set);
}

struct Size {
  int r;
  int n;
};
// Full permutations, partial ones, one value, and repetition with R > N.
constexpr Size kSizes[] = {{1, 1}, {1, 5}, {2, 4}, {3, 6}, {4, 4}, {5, 7}, {4, 3}};

// When the count does not divide evenly, the first ranges take one extra rank each: 10 in 3 has
// size 3 and remainder 1, giving lengths 4, 3, 3. When there are more parts than ranks, the
// surplus parts are left out instead of coming back empty, so 2 in 5 gives two ranges and a count
// of 0 gives none.
TEST(ComboWalks, SplitRanksCoversInOrderWithSizesWithinOne) {
  struct Case {
    int64_t count, parts;
    std::vector<std::pair<int64_t, int64_t>> ranges;
  };
  const Case cases[] = {
      {0, 3, {}},
      {1, 1, {{1, 1}}},
      {1, 5, {{1, 1}}},
      {2, 5, {{1, 1}, {2, 2}}},
      {10, 1, {{1, 10}}},
      {10, 3, {{1, 4}, {5, 7}, {8, 10}}},
      {9, 3, {{1, 3}, {4, 6}, {7, 9}}},
      {int64_t{1} << 62, 2, {{1, int64_t{1} << 61}, {(int64_t{1} << 61) + 1, int64_t{1} << 62}}},
      // The top of the range: the last range ends at INT64_MAX itself.
      {INT64_MAX, 1, {{1, INT64_MAX}}},
      {INT64_MAX, 2, {{1, int64_t{1} << 62}, {(int64_t{1} << 62) + 1, INT64_MAX}}},
      {INT64_MAX, 7,  // 7 divides 2^63 - 1
       {{1, 1317624576693539401},
        {1317624576693539402, 2635249153387078802},
        {2635249153387078803, 3952873730080618203},
        {3952873730080618204, 5270498306774157604},
        {5270498306774157605, 6588122883467697005},
        {6588122883467697006, 7905747460161236406},
        {7905747460161236407, INT64_MAX}}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<int64_t, int64_t>> got;
    for (const TRankRange& range : SplitRanks(c.count, c.parts)) got.emplace_back(range.First, range.Last);
    EXPECT_EQ(got, c.ranges) << c.count << " in " << c.parts;
  }
  // A count of 0 is valid and yields an empty list, whereas a negative count or zero parts is an
  // argument error.
  EXPECT_THROW(SplitRanks(-1, 2), std::invalid_argument);
  EXPECT_THROW(SplitRanks(5, 0), std::invalid_argument);

  // Near 2^63 - 1 and with any number of parts: consecutive from 1 to the
  // count, the longer ranges first, sizes within one (run under UBSan in the
  // sanitizer build, where a sum past the top would be reported).
  for (const int64_t count : {INT64_MAX, INT64_MAX - 1, INT64_MAX - 6, INT64_MAX / 2 + 1}) {
    for (const int64_t parts : {int64_t{3}, int64_t{64}, int64_t{1000}, int64_t{4097}}) {
      const std::vector<TRankRange> ranges = SplitRanks(count, parts);
      // These counts exceed the number of parts, so no part is dropped. The check is an ASSERT
      // because front() and back() below need a non-empty vector.
      ASSERT_EQ(static_cast<int64_t>(ranges.size()), parts);
      const int64_t size = count / parts;
      EXPECT_EQ(ranges.front().First, 1);
      EXPECT_EQ(ranges.back().Last, count);
      for (size_t i = 0; i < ranges.size(); ++i) {
        // Subtracting before adding one keeps the arithmetic in range when Last is INT64_MAX.
        const int64_t length = ranges[i].Last - ranges[i].First + 1;
        // For INT64_MAX in 64 parts the remainder is 63, so the first 63 ranges hold 2^57 ranks
        // and the last one holds 2^57 - 1.
        EXPECT_EQ(length, size + (static_cast<int64_t>(i) < count % parts ? 1 : 0)) << count << " " << i;
        if (i > 0) {
          // Taking one from First, which is at least 1, avoids adding one to a Last that may sit
          // at the top of the type.
          EXPECT_EQ(ranges[i].First - 1, ranges[i - 1].Last) << count << " " << i;
        }
      }
    }
  }
}

// Counts within a few parts in 10^4 of 2^63 (7 of 515 values, 5 of 16175)
// and 2^62: the last ranks of the walk, one range at a time and on threads.
// The ranks visited are exactly the range's, in order, ending on the kind's
// last sequence; the Down kinds turn those ranks from the top of the count.
TEST(ComboWalks, RangesAtTheTopOfCountsNear2To63) {
  using K = TCombotype;
  // The products need more than 64 bits before they are divided: falling(16175, 5) is about 1.1 *
  // 10^21, though the count after dividing by 120 fits. __extension__ keeps pedantic builds from
  // warning about the non-standard type.
  __extension__ using I128 = __int128;
  const auto falling = [](int64_t n, int64_t r) {
    I128 p = 1;
    for (int64_t i = 0; i < r; ++i) p *= n - i;
    return p;
  };
  const I128 fact5 = 120;
  const struct {
    TCombotype kind;
    int r, n;
    I128 count;
    Seq last;  // the walk's last sequence
  } cases[] = {
      {K::Permutations, 7, 515, falling(515, 7), {515, 514, 513, 512, 511, 510, 509}},
      {K::PermutationsDown, 7, 515, falling(515, 7), {1, 2, 3, 4, 5, 6, 7}},
      {K::Combinations, 5, 16175, falling(16175, 5) / fact5, {16171, 16172, 16173, 16174, 16175}},
      {K::CombinationsDown, 5, 16175, falling(16175, 5) / fact5, {1, 2, 3, 4, 5}},
      {K::CombinationsCoLex, 5, 16175, falling(16175, 5) / fact5, {16171, 16172, 16173, 16174, 16175}},
      {K::CombinationsCoLexDown, 5, 16175, falling(16175, 5) / fact5, {1, 2, 3, 4, 5}},
      {K::CombinationsRepeatDown, 11, 255, falling(265, 11) / falling(11, 11), Seq(11, 1)},
      {K::PermutationsRepeat, 62, 2, I128{1} << 62, Seq(62, 2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(static_cast<int>(c.kind)) + ", " + std::to_string(c.r) +
                 " of " + std::to_string(c.n));
    // Must come before the cast below, which would silently change a count that does not fit.
    ASSERT_LT(c.count, I128{INT64_MAX});
    const auto count = static_cast<int64_t>(c.count);
    ASSERT_EQ(WalkCount(c.kind, c.r, c.n), count);
    // Both ends are included, so this range holds 3000 ranks.
    const TRankRange top{count - 2999, count};

    std::vector<Seq> walked;
    TComboSet ranker;
    ranker.SetupR(static_cast<uint16_t>(c.r), static_cast<uint16_t>(c.n), c.kind);
    int64_t expected = top.First;
    bool inOrder = true;
    EXPECT_EQ(WalkRanks(c.kind, c.r, c.n, top, [&](const TComboSet& s) {
                walked.push_back(Current(s));
                // The visited sequence is copied into a second set with the same shape and kind,
                // so its rank is worked out from the values alone and the walking set is left
                // untouched.
                ranker.Selected = s.Selected;
                // After the first mismatch the && skips the ranking, so inOrder stays false and
                // one check after the walk reports it.
                inOrder = inOrder && ranker.RankR() == expected++;
              }),
              3000);
    EXPECT_TRUE(inOrder);
    ASSERT_FALSE(walked.empty());
    EXPECT_EQ(walked.back(), c.last);

    std::vector<Seq> onThreads;
    std::mutex m;
    EXPECT_EQ(ParallelWalk(c.kind, c.r, c.n, top, 3,
                           [&](const TComboSet& s, int) {
                             // The three workers share this vector, and push_back from several
                             // threads at once would be a data race.
                             const std::lock_guard lock(m);
                             onThreads.push_back(Current(s));
                           }),
              3000);
    // Sorting removes the effect of thread timing but keeps duplicates, so a sequence visited
    // twice still makes the lists differ.
    std::sort(walked.begin(), walked.end());
    std::sort(onThreads.begin(), onThreads.end());
    EXPECT_EQ(onThreads, walked);
    // Ranges that reach past the count, up to INT64_MAX itself.
    EXPECT_THROW(WalkRanks(c.kind, c.r, c.n, TRankRange{count, count + 1}, [](const TComboSet&) {}),
                 std::out_of_range);
    // Here two ranks of the range exist and only its end lies outside, so the whole range is
    // refused because of Last.
    EXPECT_THROW(WalkRanks(c.kind, c.r, c.n, TRankRange{count - 1, INT64_MAX}, [](const TComboSet&) {}),
                 std::out_of_range);
  }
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
      // Both sides get the same raw sizes, so for {4, 3} this also shows that WalkCount clamps R
      // as SetupR does.
      ASSERT_EQ(WalkCount(kind, size.r, size.n), set.GetCount());
      ASSERT_EQ(count, set.GetCount()) << k << " " << size.r << " of " << size.n;

      std::vector<Seq> joined;
      // The smallest shapes have fewer than four sequences and so yield fewer than four ranges.
      // Their order is that of the walk, which is why joined needs no sorting.
      for (const TRankRange& range : SplitRanks(count, 4)) {
        const int64_t n = WalkRanks(kind, size.r, size.n, range,
                                    [&](const TComboSet& s) { joined.push_back(Current(s)); });
        EXPECT_EQ(n, range.Last - range.First + 1);
      }
      EXPECT_EQ(joined, single) << "kind " << k << ", " << size.r << " of " << size.n;

      std::vector<Seq> sorted = single;
      std::sort(sorted.begin(), sorted.end());
      // Eight threads outnumber the sequences of the small shapes; {1, 1} has just one to hand
      // out.
      for (const int threads : {1, 2, 3, 8}) {
        // Each worker appends to its own inner vector and the outer one is not resized during the
        // walk, so no lock is needed.
        std::vector<std::vector<Seq>> perWorker(static_cast<size_t>(threads));
        std::atomic<bool> badWorker{false};
        const int64_t total = ParallelWalk(kind, size.r, size.n, threads, [&](const TComboSet& s, int w) {
          // The index is tested before use, since a bad one would write outside perWorker. The
          // flag is atomic because several workers may set it, and it is checked once the walk has
          // returned.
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
  // This kind has 6 * 5 * 4 = 120 sequences, so ranks 17 to 95 leave some out at both ends.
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
  // Ranks count from 1 and vector positions from 0: begin() + 16 is rank 17, and begin() + 95 is
  // one past rank 95, which makes 79 sequences.
  std::vector<Seq> expected(single.begin() + 16, single.begin() + 95);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(seen, expected);
}

// A type of its own shows that the visitor's exception itself arrives; std::overflow_error is also
// a std::runtime_error and would otherwise pass for it.
struct VisitorFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

TEST(ComboWalks, AVisitorThatThrowsStopsTheWalkAndReachesTheCaller) {
  const int64_t count = WalkCount(TCombotype::Combinations, 10, 20);  // 184756
  for (const int threads : {1, 4}) {
    std::atomic<int64_t> calls{0};
    EXPECT_THROW(ParallelWalk(TCombotype::Combinations, 10, 20, threads,
                              [&](const TComboSet& s, int) {
                                // Counted before the test, so the call that throws is included.
                                ++calls;
                                // One sequence well inside the walk.
                                if (s.Selected[1] == 1 && s.Selected[2] == 2 && s.Selected[3] == 3 &&
                                    s.Selected[4] == 4 && s.Selected[5] == 5 && s.Selected[6] == 7 &&
                                    s.Selected[7] == 10 && s.Selected[8] == 11 && s.Selected[9] == 12 &&
                                    s.Selected[10] == 19)
                                  throw VisitorFailure("stop");
                              }),
                 VisitorFailure);
    // The chosen sequence has lexicographic rank 1001 + 220 + 165 + 7 = 1393. The ranks its worker
    // leaves unvisited keep the total below the count, however far the other workers get.
    EXPECT_LT(calls.load(), count) << threads;
  }
  EXPECT_THROW(WalkRanks(TCombotype::Combinations, 2, 4, TRankRange{1, 6},
                         [](const TComboSet&) { throw VisitorFailure("stop"); }),
               VisitorFailure);
}

TEST(ComboWalks, BadRangesThreadCountsAndCountsBeyond64Bits) {
  const auto none = [](const TComboSet&) {};
  const auto none2 = [](const TComboSet&, int) {};
  // Ranks start at 1, so 0 is out of range.
  EXPECT_THROW(WalkRanks(TCombotype::Combinations, 2, 4, TRankRange{0, 3}, none), std::out_of_range);
  // 2 of 4 has six combinations, so 7 is one past the end.
  EXPECT_THROW(WalkRanks(TCombotype::Combinations, 2, 4, TRankRange{1, 7}, none), std::out_of_range);
  // A First just above Last is an empty range: the answer is 0, not an exception.
  EXPECT_EQ(WalkRanks(TCombotype::Combinations, 2, 4, TRankRange{4, 3}, none), 0);
  EXPECT_THROW(ParallelWalk(TCombotype::Combinations, 2, 4, 0, none2), std::invalid_argument);
  // Counts that no 64-bit rank can reach.
  EXPECT_THROW(WalkCount(TCombotype::Combinations, 40, 200), std::overflow_error);
  EXPECT_THROW(ParallelWalk(TCombotype::PermutationsRepeatDown, 100, 100, 2, none2), std::overflow_error);
  EXPECT_THROW(WalkCount(TCombotype::Permutations, 25, 30), std::overflow_error);
  // Clamping as the set-up clamps; nothing for an unknown kind.
  EXPECT_EQ(WalkCount(TCombotype::Combinations, 0, 0), 1);
  // R is cut to N, giving 3! = 6.
  EXPECT_EQ(WalkCount(TCombotype::Permutations, 5, 3), 6);
  // A negative N is raised to 1, which leaves the single multiset 1,1,1.
  EXPECT_EQ(WalkCount(TCombotype::CombinationsRepeat, 3, -4), 1);
  // N is cut to 65535. The LL suffix makes the product 64-bit, as it would overflow a 32-bit int.
  EXPECT_EQ(WalkCount(TCombotype::Combinations, 2, 70000), 65535LL * 65534 / 2);
  // Kinds run from 0 to 11, so 12 is the first unknown value.
  EXPECT_EQ(WalkCount(static_cast<TCombotype>(12), 2, 4), 0);
  EXPECT_EQ(ParallelWalk(static_cast<TCombotype>(12), 2, 4, 3, none2), 0);
}

}  // namespace
}  // namespace vorlane
