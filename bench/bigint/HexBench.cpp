// Hexadecimal text in and out: TInteger against GMP and cpp_int on the same
// values. Sizes are decimal digits of the value; the reader gets the upper-case
// hexadecimal text of that same value (about 0.83 hex digits per decimal one).
#include <benchmark/benchmark.h>
#include <gmpxx.h>

#include <boost/multiprecision/cpp_int.hpp>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>

#include "text/Hex.h"
#include "tuning/Thresholds.h"
#include "BenchOperands.h"
#include "vorlane/UBigIntsV4.h"

namespace {

using vorlane::bench::Digits;
using vorlane::bench::Ours;

using boost::multiprecision::cpp_int;
using vorlane::TInteger;

std::string HexOf(const std::string& decimal) {
  std::string hex = mpz_class(decimal).get_str(16);
  std::transform(hex.begin(), hex.end(), hex.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
  return hex;
}

void BM_HexOut_Ours(benchmark::State& st) {
  const TInteger v = Ours(Digits(static_cast<size_t>(st.range(0)), 3));
  for (auto _ : st) benchmark::DoNotOptimize(v.ConvertToHexString());
}
void BM_HexOut_Gmp(benchmark::State& st) {
  const mpz_class v(Digits(static_cast<size_t>(st.range(0)), 3));
  for (auto _ : st) benchmark::DoNotOptimize(v.get_str(16));
}
void BM_HexOut_CppInt(benchmark::State& st) {
  const cpp_int v(Digits(static_cast<size_t>(st.range(0)), 3));
  for (auto _ : st) benchmark::DoNotOptimize(v.str(0, std::ios_base::hex));
}

void BM_HexIn_Ours(benchmark::State& st) {
  const std::string hex = HexOf(Digits(static_cast<size_t>(st.range(0)), 4));
  for (auto _ : st) {
    TInteger v = TInteger::Create(0);
    benchmark::DoNotOptimize(v.AssignHex(hex));
    benchmark::DoNotOptimize(v);
  }
}
void BM_HexIn_Gmp(benchmark::State& st) {
  const std::string hex = HexOf(Digits(static_cast<size_t>(st.range(0)), 4));
  for (auto _ : st) {
    mpz_class v;
    benchmark::DoNotOptimize(v.set_str(hex, 16));
    benchmark::DoNotOptimize(v);
  }
}
void BM_HexIn_CppInt(benchmark::State& st) {
  const std::string hex = "0x" + HexOf(Digits(static_cast<size_t>(st.range(0)), 4));
  for (auto _ : st) {
    cpp_int v(hex);
    benchmark::DoNotOptimize(v);
  }
}

// The thresholds' sweeps: range(1) is the leaf length in hexadecimal digits,
// for the writer also the length above which it splits (a length above the
// value's own gives the leaf alone); the writer's range(2) is 1 to split by
// the long division instead of the product.
void BM_HexOutLeaf_Ours(benchmark::State& st) {
  const TInteger v = Ours(Digits(static_cast<size_t>(st.range(0)), 3));
  namespace d = vorlane::bigint_detail;
  d::TTuningOverride tuning;
  tuning->hexWriteLeafHexDigits = tuning->hexWriteSplitFromHexDigits = static_cast<size_t>(st.range(1));
  tuning->hexSplitByDivision = st.range(2) != 0;
  for (auto _ : st) benchmark::DoNotOptimize(v.ConvertToHexString());
}
void BM_HexInLeaf_Ours(benchmark::State& st) {
  const std::string hex = HexOf(Digits(static_cast<size_t>(st.range(0)), 4));
  vorlane::bigint_detail::TTuningOverride tuning;
  tuning->hexReadLeafHexDigits = static_cast<size_t>(st.range(1));
  for (auto _ : st) {
    TInteger v = TInteger::Create(0);
    benchmark::DoNotOptimize(v.AssignHex(hex));
    benchmark::DoNotOptimize(v);
  }
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_HexOut_Ours)->Apply(Sizes);
BENCHMARK(BM_HexOut_Gmp)->Apply(Sizes);
BENCHMARK(BM_HexOut_CppInt)->Apply(Sizes);
BENCHMARK(BM_HexIn_Ours)->Apply(Sizes);
BENCHMARK(BM_HexIn_Gmp)->Apply(Sizes);
BENCHMARK(BM_HexIn_CppInt)->Apply(Sizes);
BENCHMARK(BM_HexOutLeaf_Ours)
    ->ArgsProduct({{100000, 300000, 1000000, 2000000}, {16384, 65536, 131072, 262144, 1 << 30}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HexInLeaf_Ours)
    ->ArgsProduct({{1000, 10000, 100000, 1000000}, {512, 2048, 8192, 65536, 1 << 30}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
