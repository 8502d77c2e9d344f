// Exact ranks beyond 64 bits: UnRankRExact and RankRExact on 300 of 600
// combinations (about 1.35 x 10^179 of them) and on the permutations of 600
// (600!, 1,409 digits), at random ranks drawn before timing; the exact counts
// and a random draw beside them. The peer is a short GMP unranker and ranker
// in the same binary (the textbook block-skipping loop on mpz_bin_uiui, the
// factorial digits with mpz_fdiv_qr_ui). Python's math.comb on the same work
// is timed by exact_peer.py beside this file, run by hand.
#include <benchmark/benchmark.h>
#include <gmpxx.h>

#include <cstdint>
#include <string>
#include <vector>

#include "vorlane/UBigIntsV4.h"
#include "vorlane/UcomboV2.h"

namespace {

using vorlane::TComboSet;
using vorlane::TCombotype;
using vorlane::TInteger;

// Each timed iteration goes through all 64 ranks, so the reported time is for the batch;
// SetItemsProcessed turns it into a rate per rank.
constexpr int kRanks = 64;

// Both r and n are cast to uint16_t when handed to SetupR, so they have to stay below 65536.
struct Case {
  int r, n;
  TCombotype kind;
};
constexpr Case kCombos{300, 600, TCombotype::Combinations};
constexpr Case kCombosDown{300, 600, TCombotype::CombinationsDown};
constexpr Case kCoLex{300, 600, TCombotype::CombinationsCoLex};
constexpr Case kPerms{600, 600, TCombotype::Permutations};
constexpr Case kPermsDown{600, 600, TCombotype::PermutationsDown};
constexpr Case kRepPerms{600, 600, TCombotype::PermutationsRepeat};
constexpr Case kMultisets{300, 600, TCombotype::CombinationsWithrep};

// Ranks uniform in 1..count, from a fixed seed.
std::vector<TInteger> Ranks(const Case& c) {
  TComboSet set;
  set.SetupR(static_cast<uint16_t>(c.r), static_cast<uint16_t>(c.n), c.kind);
  // The seed is global state and is reset on every call, so two calls with the same Case give the
  // same ranks. That is how a GMP peer gets the very ranks its library counterpart works on.
  vorlane::RandSeed64 = 20261225;
  std::vector<TInteger> out;
  for (int i = 0; i < kRanks; ++i) {
    set.RandomRExact();
    // The draw leaves its rank in a member of the set, which the next draw replaces, so it is
    // copied out at once.
    out.push_back(set.RandomRankExact);
  }
  return out;
}

void UnRank(benchmark::State& state, Case c) {
  TComboSet set;
  set.SetupR(static_cast<uint16_t>(c.r), static_cast<uint16_t>(c.n), c.kind);
  // Setup and the drawing of ranks stay outside the timed loop, and one set is reused for every
  // rank.
  const auto ranks = Ranks(c);
  for (auto _ : state) {
    for (const TInteger& rank : ranks) {
      benchmark::DoNotOptimize(set.UnRankRExact(rank));
      benchmark::DoNotOptimize(set.Selected[1]);
    }
  }
  state.SetItemsProcessed(state.iterations() * kRanks);
}

void Rank(benchmark::State& state, Case c) {
  TComboSet set;
  set.SetupR(static_cast<uint16_t>(c.r), static_cast<uint16_t>(c.n), c.kind);
  std::vector<vorlane::ByteArray> seqs;
  for (const TInteger& rank : Ranks(c)) {
    // Unranking supplies valid sequences to rank. Selected is copied because the next unranking
    // writes over it.
    set.UnRankRExact(rank);
    seqs.push_back(set.Selected);
  }
  for (auto _ : state) {
    for (const auto& s : seqs) {
      // RankRExact takes its input from Selected, so this array copy is part of the measured time;
      // the GMP rankers read the stored sequences in place.
      set.Selected = s;
      benchmark::DoNotOptimize(set.RankRExact());
    }
  }
  state.SetItemsProcessed(state.iterations() * kRanks);
}

// Each use defines and registers an unranking and a ranking benchmark. The name is pasted into
// both function names, so it must be unique, and the last line omits its semicolon because the use
// supplies it.
#define EXACT(name, c)                                                             \
  void BM_UnRankRExact_##name(benchmark::State& state) { UnRank(state, c); }       \
  BENCHMARK(BM_UnRankRExact_##name)->Unit(benchmark::kMicrosecond);                \
  void BM_RankRExact_##name(benchmark::State& state) { Rank(state, c); }           \
  BENCHMARK(BM_RankRExact_##name)->Unit(benchmark::kMicrosecond)

EXACT(Combinations_300_of_600, kCombos);
EXACT(CombinationsDown_300_of_600, kCombosDown);
EXACT(CombinationsCoLex_300_of_600, kCoLex);
EXACT(Permutations_of_600, kPerms);
EXACT(PermutationsDown_of_600, kPermsDown);
EXACT(PermutationsRepeat_600_of_600, kRepPerms);
EXACT(CombinationsWithrep_300_of_600, kMultisets);

void BM_GetRComboExact_300_of_600(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(vorlane::GetRComboExact(300, 600));
}
BENCHMARK(BM_GetRComboExact_300_of_600)->Unit(benchmark::kMicrosecond);

void BM_RandomRExact_Permutations_of_600(benchmark::State& state) {
  TComboSet set;
  set.SetupR(600, 600, TCombotype::Permutations);
  // Seeded once before the loop, so the iterations run through successive draws instead of
  // repeating one.
  vorlane::RandSeed64 = 1;
  for (auto _ : state) benchmark::DoNotOptimize(set.RandomRExact());
}
BENCHMARK(BM_RandomRExact_Permutations_of_600)->Unit(benchmark::kMicrosecond);

// ---- GMP peers ----

mpz_class ToMpz(const TInteger& x) {
  TInteger copy = x;
  // The value crosses to GMP as decimal text. This is slow for long numbers, so the callers
  // convert before their timed loops.
  return mpz_class(copy.ConvertToDecimalString(false), 10);
}

mpz_class Binom(unsigned long n, unsigned long k) {
  mpz_class c;
  // Each coefficient is computed afresh, with nothing carried over from the neighbouring block.
  mpz_bin_uiui(c.get_mpz_t(), n, k);
  return c;
}

void BM_Peer_GmpUnrankCombinations_300_of_600(benchmark::State& state) {
  std::vector<mpz_class> ranks;
  for (const TInteger& rank : Ranks(kCombos)) ranks.push_back(ToMpz(rank));
  std::vector<int> out(kCombos.r + 1);
  const int n = kCombos.n;
  const int r = kCombos.r;
  for (auto _ : state) {
    for (const mpz_class& rank : ranks) {
      // Ranks count from 1, so left is the number of combinations still to skip. For 2 of 4 and
      // rank 5, left is 4: v = 1 skips C(3,1) = 3, v = 2 is kept since 1 < C(2,1) = 2, then v = 3
      // skips C(1,0) = 1 and v = 4 is kept, giving {2, 4}.
      mpz_class left = rank - 1;
      int v = 0;
      for (int i = 1; i <= r; ++i) {
        // The search starts one past the value chosen last, which keeps the combination strictly
        // increasing.
        for (++v;; ++v) {
          // The number of combinations that share the choices so far and have v at position i: the
          // other r - i values come from the n - v above v.
          const mpz_class block = Binom(static_cast<unsigned long>(n - v),
                                        static_cast<unsigned long>(r - i));
          if (left < block) break;
          left -= block;
        }
        out[static_cast<size_t>(i)] = v;
      }
      benchmark::DoNotOptimize(out[static_cast<size_t>(r)]);
    }
  }
  state.SetItemsProcessed(state.iterations() * kRanks);
}
BENCHMARK(BM_Peer_GmpUnrankCombinations_300_of_600)->Unit(benchmark::kMicrosecond);

void BM_Peer_GmpRankCombinations_300_of_600(benchmark::State& state) {
  TComboSet set;
  set.SetupR(300, 600, TCombotype::Combinations);
  std::vector<vorlane::ByteArray> seqs;
  for (const TInteger& rank : Ranks(kCombos)) {
    set.UnRankRExact(rank);
    seqs.push_back(set.Selected);
  }
  const int n = kCombos.n;
  const int r = kCombos.r;
  for (auto _ : state) {
    for (const auto& s : seqs) {
      mpz_class L = 1;
      for (int i = 1; i <= r; ++i) {
        // Every value skipped between two neighbours adds the block it heads. Slot 0 has to hold 0
        // so that the first gap starts at value 1. For {2, 4} of 4, L goes from 1 to 4 with
        // C(3,1), then to 5 with C(1,0).
        for (int64_t j = s[static_cast<size_t>(i - 1)] + 1; j < s[static_cast<size_t>(i)]; ++j) {
          L += Binom(static_cast<unsigned long>(n - j), static_cast<unsigned long>(r - i));
        }
      }
      benchmark::DoNotOptimize(L.get_mpz_t());
    }
  }
  state.SetItemsProcessed(state.iterations() * kRanks);
}
BENCHMARK(BM_Peer_GmpRankCombinations_300_of_600)->Unit(benchmark::kMicrosecond);

void BM_Peer_GmpUnrankPermutations_of_600(benchmark::State& state) {
  std::vector<mpz_class> ranks;
  for (const TInteger& rank : Ranks(kPerms)) ranks.push_back(ToMpz(rank));
  const int n = kPerms.n;
  std::vector<int> digits(static_cast<size_t>(n));
  std::vector<int> out(static_cast<size_t>(n));
  for (auto _ : state) {
    for (const mpz_class& rank : ranks) {
      mpz_class x = rank - 1;
      for (int i = n; i >= 1; --i) {
        // Digits come out from the last position to the first, with divisors 1, 2, up to n, and x
        // keeps the quotient. For n = 3 and rank 4, x = 3 gives the digits 1, 1, 0, which pick 2,
        // 3, 1.
        digits[static_cast<size_t>(i - 1)] = static_cast<int>(
            mpz_fdiv_q_ui(x.get_mpz_t(), x.get_mpz_t(), static_cast<unsigned long>(n - i + 1)));
      }
      // The digit of position i picks among the values still free.
      std::vector<int> pool(static_cast<size_t>(n));
      for (int v = 0; v < n; ++v) pool[static_cast<size_t>(v)] = v + 1;
      for (int i = 0; i < n; ++i) {
        const auto q = static_cast<size_t>(digits[static_cast<size_t>(i)]);
        out[static_cast<size_t>(i)] = pool[q];
        // Erasing keeps the pool in ascending order, so a digit q means the free value with q
        // smaller free ones. The digit at index i is below n - i, the pool's size at that step, so
        // the index stays in range.
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(q));
      }
      benchmark::DoNotOptimize(out[0]);
    }
  }
  state.SetItemsProcessed(state.iterations() * kRanks);
}
BENCHMARK(BM_Peer_GmpUnrankPermutations_of_600)->Unit(benchmark::kMicrosecond);

void BM_Peer_GmpRankPermutations_of_600(benchmark::State& state) {
  TComboSet set;
  set.SetupR(600, 600, TCombotype::Permutations);
  std::vector<vorlane::ByteArray> seqs;
  for (const TInteger& rank : Ranks(kPerms)) {
    set.UnRankRExact(rank);
    seqs.push_back(set.Selected);
  }
  const int n = kPerms.n;
  for (auto _ : state) {
    for (const auto& s : seqs) {
      // One extra slot lets the values 1 to n index the flags directly.
      std::vector<bool> used(static_cast<size_t>(n) + 1, false);
      mpz_class acc = 0;
      for (int i = 1; i <= n; ++i) {
        const auto v = static_cast<size_t>(s[static_cast<size_t>(i)]);
        int below = 0;
        for (size_t u = 1; u < v; ++u) below += used[u] ? 0 : 1;
        used[v] = true;
        // Horner's rule over the factorial digits: below counts the smaller values still free, and
        // n - i + 1 is the number of choices at position i. For 2, 3, 1 acc runs 1, 3, 3, so it
        // ends as the rank less one.
        acc = acc * (n - i + 1) + below;
      }
      benchmark::DoNotOptimize(acc.get_mpz_t());
    }
  }
  state.SetItemsProcessed(state.iterations() * kRanks);
}
BENCHMARK(BM_Peer_GmpRankPermutations_of_600)->Unit(benchmark::kMicrosecond);

}  // namespace
