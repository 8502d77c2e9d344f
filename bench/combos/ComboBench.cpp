// TComboSet against plain loops that do one job each: a tight successor per
// family, std::next_permutation, and ranking through exact tables.
//
// Walks: every kind of one family on one size, the peer on the same size.
// Every step feeds one value into a sum so that neither side can skip work.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <numeric>
#include <vector>

#include "vorlane/UcomboV2.h"

namespace {

using vorlane::TComboSet;
using vorlane::TCombotype;

// r is the length of a sequence and n the largest value in it, with values counted from 1; both
// are handed on in this order.
struct WalkSize {
  int r, n;
};
constexpr WalkSize kComboWalk{12, 25};     // 5,200,300 combinations
constexpr WalkSize kPermuteWalk{10, 10};   // 3,628,800 permutations
// With repetition each of the 8 places takes any of 8 values, hence 8^8.
constexpr WalkSize kRepPermuteWalk{8, 8};  // 16,777,216 sequences
// Multisets of 10 out of 12 values number C(12 + 10 - 1, 10) = C(21, 10).
constexpr WalkSize kRepComboWalk{10, 12};  // 352,716 multisets

void WalkKind(benchmark::State& state, TCombotype kind, WalkSize size) {
  TComboSet set;
  int64_t steps = 0;
  for (auto _ : state) {
    // A walk runs until Getnext returns false, so each iteration has to set up the set again. The
    // casts narrow to 16 bits, which the sizes above fit easily.
    set.SetupR(static_cast<uint16_t>(size.r), static_cast<uint16_t>(size.n), kind);
    int64_t sum = 0;
    // Reset for each walk, so that after the timing loop steps holds the length of one walk and
    // not the total of all iterations.
    steps = 0;
    while (set.Getnext()) {
      // Selected counts from 1, so this is the first element of the sequence; the peers add a[0]
      // for the same purpose.
      sum += set.Selected[1];
      ++steps;
    }
    benchmark::DoNotOptimize(sum);
  }
  // Can be checked against the counts noted at the sizes, for example 5,200,300 for the
  // combination walks.
  state.counters["sequences"] = static_cast<double>(steps);
  state.SetItemsProcessed(state.iterations() * steps);
}

// The kind is used both as the enumerator and as part of the benchmark's name. The last line has
// no semicolon, so each use supplies it.
#define WALK(kind, size)                                                                 \
  void BM_Getnext_##kind(benchmark::State& state) { WalkKind(state, TCombotype::kind, size); } \
  BENCHMARK(BM_Getnext_##kind)->Unit(benchmark::kMillisecond)

WALK(Combinations, kComboWalk);
WALK(CombinationsDown, kComboWalk);
WALK(CombinationsCoLex, kComboWalk);
WALK(CombinationsCoLexDown, kComboWalk);
WALK(Permutations, kPermuteWalk);
WALK(PermutationsDown, kPermuteWalk);
WALK(PermutationsRepeat, kRepPermuteWalk);
WALK(PermutationsWithRep, kRepPermuteWalk);
WALK(PermutationsRepeatDown, kRepPermuteWalk);
WALK(CombinationsWithrep, kRepComboWalk);
WALK(CombinationsRepeat, kRepComboWalk);
WALK(CombinationsRepeatDown, kRepComboWalk);

// ---- Peers for the walks ----

// The peers take their sizes at run time, as the library does.

// The textbook successor of a combination: bump the rightmost value that can
// move and lay the tail out after it.
void BM_Peer_TightCombinations(benchmark::State& state) {
  const auto r = static_cast<int>(state.range(0));
  const auto n = static_cast<int>(state.range(1));
  for (auto _ : state) {
    std::array<int, 32> a{};
    std::iota(a.begin(), a.begin() + r, 1);
    // The first combination is counted here, because the loop adds a value only after it has made
    // a successor.
    int64_t sum = a[0];
    for (;;) {
      // Position i can hold at most n - r + 1 + i, since larger values must still fit to its
      // right. For r = 3, n = 5 the limits are 3, 4, 5, so from {1, 4, 5} the scan stops at the 1
      // and the successor is {2, 3, 4}.
      int i = r - 1;
      while (i >= 0 && a[i] == n - r + 1 + i) --i;
      // No position can move, so the last combination has been counted.
      if (i < 0) break;
      ++a[i];
      for (int k = i + 1; k < r; ++k) a[k] = a[k - 1] + 1;
      sum += a[0];
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_Peer_TightCombinations)
    ->Args({kComboWalk.r, kComboWalk.n})
    ->Unit(benchmark::kMillisecond);

void BM_Peer_StdNextPermutation(benchmark::State& state) {
  const auto n = static_cast<size_t>(state.range(0));
  for (auto _ : state) {
    std::array<int, 16> a{};
    std::iota(a.begin(), a.begin() + n, 1);
    int64_t sum = 0;
    // The sorted start must be counted before the first call. next_permutation returns false when
    // it wraps round to sorted order, so the body runs exactly n! times.
    do {
      sum += a[0];
    } while (std::next_permutation(a.begin(), a.begin() + n));
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_Peer_StdNextPermutation)->Arg(kPermuteWalk.n)->Unit(benchmark::kMillisecond);

void BM_Peer_Odometer(benchmark::State& state) {
  const auto r = static_cast<int>(state.range(0));
  const auto n = static_cast<int>(state.range(1));
  for (auto _ : state) {
    std::array<int, 16> a{};
    std::fill(a.begin(), a.begin() + r, 1);
    int64_t sum = a[0];
    for (;;) {
      // Works like a counter with digits 1 to n: full places on the right go back to 1 and the
      // next one is raised. With n = 8, {1, 8, 8} becomes {2, 1, 1}; when every place is full, i
      // ends at -1 and the walk is over.
      int i = r - 1;
      while (i >= 0 && a[i] == n) a[i--] = 1;
      if (i < 0) break;
      ++a[i];
      sum += a[0];
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_Peer_Odometer)
    ->Args({kRepPermuteWalk.r, kRepPermuteWalk.n})
    ->Unit(benchmark::kMillisecond);

void BM_Peer_TightMultisets(benchmark::State& state) {
  const auto r = static_cast<int>(state.range(0));
  const auto n = static_cast<int>(state.range(1));
  for (auto _ : state) {
    std::array<int, 16> a{};
    std::fill(a.begin(), a.begin() + r, 1);
    int64_t sum = a[0];
    for (;;) {
      int i = r - 1;
      while (i >= 0 && a[i] == n) --i;
      if (i < 0) break;
      // The sequences never decrease, so the raised value is also the smallest one allowed in the
      // places after it: with n = 12, {2, 12, 12} becomes {3, 3, 3}. It is computed before the
      // loop because the loop starts by overwriting a[i].
      const int v = a[i] + 1;
      for (int k = i; k < r; ++k) a[k] = v;
      sum += a[0];
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_Peer_TightMultisets)
    ->Args({kRepComboWalk.r, kRepComboWalk.n})
    ->Unit(benchmark::kMillisecond);

// ---- Ranking and unranking batches ----

constexpr int kBatch = 100000;
// C(50, 20) is 47,129,212,243,960, and even the largest entry of row 50 fits in int64_t, so the
// tables are exact. Check this again before raising kComboN.
constexpr int kComboN = 50;
constexpr int kComboR = 20;
constexpr int kPermN = 12;

// Returns kBatch pseudo-random ranks from 1 to count, which must be positive. The start value is
// fixed, so equal counts give equal batches, and a library run and its peer can work on the same
// ranks.
std::vector<int64_t> Ranks(int64_t count) {
  std::vector<int64_t> out(kBatch);
  // The state must not be zero, because the shifts and xors below would then keep it at zero.
  uint64_t x = 0x9E3779B97F4A7C15ULL;
  for (auto& rank : out) {
    x ^= x << 13U;
    x ^= x >> 7U;
    x ^= x << 17U;
    rank = static_cast<int64_t>(x % static_cast<uint64_t>(count)) + 1;
  }
  return out;
}

// Exact Pascal table, C[n][k].
struct Pascal {
  // The zero fill matters: the entry for b = a adds c[a - 1][a], which lies outside the triangle
  // and must be 0. So c[3][3] = c[2][2] + c[2][3] = 1 + 0.
  std::array<std::array<int64_t, kComboN + 1>, kComboN + 1> c{};
  Pascal() {
    for (int a = 0; a <= kComboN; ++a) {
      c[a][0] = 1;
      for (int b = 1; b <= a; ++b) c[a][b] = c[a - 1][b - 1] + c[a - 1][b];
    }
  }
};

void BM_UnRankR_Combinations(benchmark::State& state) {
  TComboSet set;
  set.SetupR(kComboR, kComboN, TCombotype::Combinations);
  // GetCount is asked only after SetupR, since the count depends on the sizes and the kind.
  const auto ranks = Ranks(set.GetCount());
  for (auto _ : state) {
    for (const int64_t rank : ranks) {
      set.UnRankR(rank);
      benchmark::DoNotOptimize(set.Selected[kComboR]);
    }
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_UnRankR_Combinations)->Unit(benchmark::kMillisecond);

void BM_Peer_UnrankCombinationsExactTable(benchmark::State& state) {
  const Pascal pascal;
  const auto ranks = Ranks(pascal.c[kComboN][kComboR]);
  std::array<int, kComboR + 1> out{};
  for (auto _ : state) {
    for (const int64_t rank : ranks) {
      // Ranks start at 1, while left is the number of combinations that still have to be skipped.
      int64_t left = rank - 1;
      int v = 0;
      for (int i = 1; i <= kComboR; ++i) {
        // Each place starts just above the previous value. With v in place i, C(50 - v, 20 - i)
        // combinations follow, and the whole block is skipped while left reaches past it. C(49,
        // 19) = 18,851,684,897,584 combinations start with 1, so the next rank is the first to
        // give out[1] = 2. A rank above C(50, 20) would drive v beyond the table.
        for (++v;; ++v) {
          const int64_t block = pascal.c[kComboN - v][kComboR - i];
          if (left < block) break;
          left -= block;
        }
        out[i] = v;
      }
      benchmark::DoNotOptimize(out[kComboR]);
    }
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_Peer_UnrankCombinationsExactTable)->Unit(benchmark::kMillisecond);

// The sequences of the batch's ranks, made before timing so that only RankR
// is measured.
template <size_t K>
std::vector<std::array<int64_t, K>> SequencesOfRanks(TComboSet& set) {
  // K must equal the r the set was set up with, because elements 1 to K of Selected are copied.
  // The set is left on the last sequence of the batch.
  std::vector<std::array<int64_t, K>> seqs;
  for (const int64_t rank : Ranks(set.GetCount())) {
    set.UnRankR(rank);
    seqs.emplace_back();
    std::copy(set.Selected.begin() + 1, set.Selected.begin() + 1 + K, seqs.back().begin());
  }
  return seqs;
}

void BM_RankR_Combinations(benchmark::State& state) {
  TComboSet set;
  set.SetupR(kComboR, kComboN, TCombotype::Combinations);
  const auto seqs = SequencesOfRanks<kComboR>(set);
  for (auto _ : state) {
    for (const auto& s : seqs) {
      // RankR takes its input from Selected, so each sequence is written there first; this copy is
      // part of the measured time.
      std::copy(s.begin(), s.end(), set.Selected.begin() + 1);
      benchmark::DoNotOptimize(set.RankR());
    }
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_RankR_Combinations)->Unit(benchmark::kMillisecond);

void BM_Peer_RankCombinationsExactTable(benchmark::State& state) {
  const Pascal pascal;
  TComboSet set;
  set.SetupR(kComboR, kComboN, TCombotype::Combinations);
  std::vector<std::array<int, kComboR + 1>> seqs;
  for (const int64_t rank : Ranks(set.GetCount())) {
    set.UnRankR(rank);
    seqs.emplace_back();
    // Index 0 stays unused, so that places count from 1 as in the table formula.
    for (int i = 1; i <= kComboR; ++i) seqs.back()[i] = static_cast<int>(set.Selected[i]);
  }
  for (auto _ : state) {
    for (const auto& s : seqs) {
      int64_t rank = 1;
      // The reverse of the unranking: every value passed over between prev and s[i] adds the block
      // it would have started. For {1, ..., 19, 21} only v = 20 in the last place is passed,
      // adding C(30, 0) = 1 for rank 2. The loop header stores s[i] in prev before it steps i.
      for (int i = 1, prev = 0; i <= kComboR; prev = s[i++]) {
        for (int v = prev + 1; v < s[i]; ++v) rank += pascal.c[kComboN - v][kComboR - i];
      }
      benchmark::DoNotOptimize(rank);
    }
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_Peer_RankCombinationsExactTable)->Unit(benchmark::kMillisecond);

void BM_RankR_Permutations(benchmark::State& state) {
  TComboSet set;
  set.SetupR(kPermN, kPermN, TCombotype::Permutations);
  const auto seqs = SequencesOfRanks<kPermN>(set);
  for (auto _ : state) {
    for (const auto& s : seqs) {
      std::copy(s.begin(), s.end(), set.Selected.begin() + 1);
      benchmark::DoNotOptimize(set.RankR());
    }
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_RankR_Permutations)->Unit(benchmark::kMillisecond);

// The Lehmer code with a bit set of used values.
void BM_Peer_RankPermutationsLehmer(benchmark::State& state) {
  std::vector<std::array<int, kPermN>> seqs;
  uint64_t x = 0x9E3779B97F4A7C15ULL;
  for (int i = 0; i < kBatch; ++i) {
    std::array<int, kPermN> p{};
    std::iota(p.begin(), p.end(), 1);
    // A Fisher-Yates shuffle, with k going down and the partner taken from 0 to k. These
    // permutations don't come from Ranks, so the batch differs from that of BM_RankR_Permutations.
    for (int k = kPermN - 1; k > 0; --k) {
      x ^= x << 13U;
      x ^= x >> 7U;
      x ^= x << 17U;
      std::swap(p[k], p[x % static_cast<uint64_t>(k + 1)]);
    }
    seqs.push_back(p);
  }
  std::array<int64_t, kPermN> weight{};
  weight[kPermN - 1] = 1;
  // weight[i] is (11 - i)!, the number of ways to fill the places after i: 1 for the last two
  // places, 2 before them, and 11! = 39,916,800 for the first.
  for (int i = kPermN - 2; i >= 0; --i) weight[i] = weight[i + 1] * (kPermN - 1 - i);
  for (auto _ : state) {
    for (const auto& p : seqs) {
      uint32_t used = 0;
      int64_t rank = 1;
      for (int i = 0; i < kPermN; ++i) {
        // Value v sits on bit v, so this mask covers the values smaller than p[i]. Subtracting the
        // used ones from p[i] - 1 leaves the smaller values still free, each worth weight[i]
        // ranks. A leading 3 thus adds 2 * 11!.
        const uint32_t below = (1U << p[i]) - 1;
        rank += (p[i] - 1 - std::popcount(used & below)) * weight[i];
        used |= 1U << p[i];
      }
      benchmark::DoNotOptimize(rank);
    }
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_Peer_RankPermutationsLehmer)->Unit(benchmark::kMillisecond);

void BM_UnRankR_Permutations(benchmark::State& state) {
  TComboSet set;
  set.SetupR(kPermN, kPermN, TCombotype::Permutations);
  const auto ranks = Ranks(set.GetCount());
  for (auto _ : state) {
    for (const int64_t rank : ranks) {
      set.UnRankR(rank);
      benchmark::DoNotOptimize(set.Selected[kPermN]);
    }
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_UnRankR_Permutations)->Unit(benchmark::kMillisecond);


// Factorial digits, each picking the q-th unused value from a bit set.
void BM_Peer_UnrankPermutationsFactorial(benchmark::State& state) {
  // 479001600 is 12!, the number of permutations for kPermN, and has to change together with it.
  const auto ranks = Ranks(479001600);
  std::array<int64_t, kPermN> weight{};
  weight[kPermN - 1] = 1;
  for (int i = kPermN - 2; i >= 0; --i) weight[i] = weight[i + 1] * (kPermN - 1 - i);
  std::array<int, kPermN> out{};
  for (auto _ : state) {
    for (const int64_t rank : ranks) {
      int64_t x = rank - 1;
      // Sets bits 1 to 12, one for each value, and leaves bit 0 clear.
      uint32_t unused = ((1U << kPermN) - 1) << 1U;
      for (int i = 0; i < kPermN; ++i) {
        // q is the number of free values to pass over. Rank 79,833,601 gives x = 2 * 11! and q =
        // 2, so the two lowest bits are cleared and countr_zero finds 3. For ranks up to 12!, q
        // stays below the number of free values, so a bit is left to find.
        auto q = static_cast<int>(x / weight[i]);
        x %= weight[i];
        uint32_t bits = unused;
        while (q-- > 0) bits &= bits - 1;
        const int v = std::countr_zero(bits);
        out[i] = v;
        unused &= ~(1U << v);
      }
      benchmark::DoNotOptimize(out[kPermN - 1]);
    }
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_Peer_UnrankPermutationsFactorial)->Unit(benchmark::kMillisecond);

}  // namespace
