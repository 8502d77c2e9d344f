// What the shared generators pay on one thread for taking each step
// atomically: Random64 and GeneralRandom beside the same steps on a plain
// variable, the way they were written for one thread only.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "vorlane/MathsLib.h"
#include "vorlane/Platform.h"

namespace {

// The plain 64-bit step and its exact conversion, as Random64 does it.
uint64_t plainSeed64 = 1;
[[gnu::noinline]] long double PlainRandom64() {
  plainSeed64 = plainSeed64 * 6364136223846793005ULL + 1;
  constexpr long double kCorrection[2] = {0.0L, 18446744073709551616.0L};
  return (static_cast<long double>(static_cast<int64_t>(plainSeed64)) + kCorrection[plainSeed64 >> 63U]) *
         (1.0L / 18446744073709551616.0L);
}

void BM_Random64_Atomic(benchmark::State& state) {
  vorlane::RandSeed64 = 1;
  for (auto _ : state) benchmark::DoNotOptimize(vorlane::Random64());
}
BENCHMARK(BM_Random64_Atomic);

void BM_Random64_PlainPeer(benchmark::State& state) {
  plainSeed64 = 1;
  for (auto _ : state) benchmark::DoNotOptimize(PlainRandom64());
}
BENCHMARK(BM_Random64_PlainPeer);

// The general generator's PCG32 step and bounded draw on a plain state.
uint64_t plainState = 0x853c49e6748fea9bULL;
uint32_t PlainNext() {
  const uint64_t old = plainState;
  plainState = old * 6364136223846793005ULL + 1442695040888963407ULL;
  const auto xorshifted = static_cast<uint32_t>(((old >> 18U) ^ old) >> 27U);
  const auto rot = static_cast<uint32_t>(old >> 59U);
  return (xorshifted >> rot) | (xorshifted << ((32U - rot) & 31U));
}
[[gnu::noinline]] int32_t PlainGeneralRandom(int32_t n) {
  const auto bound = static_cast<uint32_t>(n);
  uint64_t product = uint64_t{PlainNext()} * bound;
  auto low = static_cast<uint32_t>(product);
  if (low < bound) {
    const uint32_t threshold = (0U - bound) % bound;
    while (low < threshold) {
      product = uint64_t{PlainNext()} * bound;
      low = static_cast<uint32_t>(product);
    }
  }
  return static_cast<int32_t>(product >> 32U);
}

void BM_GeneralRandom_Atomic(benchmark::State& state) {
  vorlane::SetGeneralRandomSeed(1);
  for (auto _ : state) benchmark::DoNotOptimize(vorlane::GeneralRandom(999999));
}
BENCHMARK(BM_GeneralRandom_Atomic);

void BM_GeneralRandom_PlainPeer(benchmark::State& state) {
  plainState = (1442695040888963407ULL + 1) * 6364136223846793005ULL + 1442695040888963407ULL;
  for (auto _ : state) benchmark::DoNotOptimize(PlainGeneralRandom(999999));
}
BENCHMARK(BM_GeneralRandom_PlainPeer);

}  // namespace
