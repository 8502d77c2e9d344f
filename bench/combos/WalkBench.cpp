// One exhaustive walk, Combinations R = 15 of N = 30 (155,117,520
// sequences), adding Selected[1] of every sequence into a sum: the plain
// single-thread Getnext loop against ParallelWalk on 1, 2, 4, 8 and all
// cores, each worker with a sum of its own.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "vorlane/UcomboV2.h"

namespace {

constexpr int kR = 15;
constexpr int kN = 30;
constexpr int64_t kCount = 155117520;
// Sum of Selected[1] over all 15-subsets of 30: sum over v of v * C(30 - v, 14).
int64_t ExpectedSum() {
  int64_t total = 0;
  for (int v = 1; v <= kN - kR + 1; ++v)
    total += v * vorlane::TComboSet::Binomial(kR - 1, kN - v);
  return total;
}

void BM_Walk_GetnextLoop(benchmark::State& state) {
  const int64_t expected = ExpectedSum();
  for (auto _ : state) {
    vorlane::TComboSet set;
    set.SetupR(kR, kN, vorlane::TCombotype::Combinations);
    int64_t sum = 0;
    int64_t count = 0;
    while (set.Getnext()) {
      sum += set.Selected[1];
      ++count;
    }
    if (sum != expected || count != kCount) state.SkipWithError("wrong walk");
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_Walk_GetnextLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

struct alignas(64) WorkerSum {
  int64_t sum = 0;
};

void BM_Walk_ParallelWalk(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  const int64_t expected = ExpectedSum();
  for (auto _ : state) {
    std::vector<WorkerSum> sums(static_cast<size_t>(threads));
    const int64_t count = vorlane::ParallelWalk(
        vorlane::TCombotype::Combinations, kR, kN, threads,
        [&sums](const vorlane::TComboSet& s, int worker) { sums[static_cast<size_t>(worker)].sum += s.Selected[1]; });
    int64_t sum = 0;
    for (const WorkerSum& w : sums) sum += w.sum;
    if (sum != expected || count != kCount) state.SkipWithError("wrong walk");
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void Threads(benchmark::internal::Benchmark* b) {
  const auto cores = static_cast<int>(std::thread::hardware_concurrency());
  for (const int t : {1, 2, 4, 8}) b->Arg(t);
  if (cores > 8) b->Arg(cores);
}
BENCHMARK(BM_Walk_ParallelWalk)->Apply(Threads)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
