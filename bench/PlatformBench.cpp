/*
 * Times GeneralRandom with the bound 999999, seeding it with 1 before the timed loop starts.
 */
#include <benchmark/benchmark.h>

#include "vorlane/MathsLib.h"
#include "vorlane/Platform.h"

namespace {

void BM_GeneralRandom(benchmark::State& state) {
  vorlane::SetGeneralRandomSeed(1);
  for (auto _ : state) benchmark::DoNotOptimize(vorlane::GeneralRandom(999999));
}
BENCHMARK(BM_GeneralRandom);

}  // namespace
