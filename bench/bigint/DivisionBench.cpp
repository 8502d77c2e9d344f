// Long division and roots of TInteger against GMP and cpp_int, on the same
// decimal operands, made before timing. Arguments are decimal digits: the
// division rows divide a 2n-digit value by an n-digit one, the root rows take
// the root of an n-digit value.
#include <benchmark/benchmark.h>
#include <gmpxx.h>

#include <boost/multiprecision/cpp_int.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <vector>
#include <string>

#include "BenchOperands.h"
#include "UBigIntsV4Internal.h"
#include "tuning/Thresholds.h"
#include "vorlane/UBigIntsV4.h"

namespace {

using vorlane::bench::Digits;
using vorlane::bench::Ours;

using boost::multiprecision::cpp_int;
using vorlane::TInteger;

void BM_DivideRem_Ours(benchmark::State& st) {
  const auto n = static_cast<size_t>(st.range(0));
  const TInteger u = Ours(Digits(2 * n, 5)), v = Ours(Digits(n, 6));
  for (auto _ : st) {
    TInteger q = u, r;
    q.DivideRem(v, r);
    benchmark::DoNotOptimize(q);
  }
}
void BM_DivideRem_Gmp(benchmark::State& st) {
  const auto n = static_cast<size_t>(st.range(0));
  const mpz_class u(Digits(2 * n, 5)), v(Digits(n, 6));
  mpz_class q, r;
  for (auto _ : st) {
    mpz_tdiv_qr(q.get_mpz_t(), r.get_mpz_t(), u.get_mpz_t(), v.get_mpz_t());
    benchmark::DoNotOptimize(q);
  }
}
void BM_DivideRem_CppInt(benchmark::State& st) {
  const auto n = static_cast<size_t>(st.range(0));
  const cpp_int u(Digits(2 * n, 5)), v(Digits(n, 6));
  for (auto _ : st) {
    cpp_int q, r;
    boost::multiprecision::divide_qr(u, v, q, r);
    benchmark::DoNotOptimize(q);
  }
}
// cpp_int's division is quadratic: 10^6 digits would take minutes.
BENCHMARK(BM_DivideRem_Ours)->Arg(40)->Arg(60)->Arg(100)->Arg(250)->Arg(1000)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DivideRem_Gmp)->Arg(40)->Arg(60)->Arg(100)->Arg(250)->Arg(1000)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DivideRem_CppInt)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Unbalanced shapes: a dividend of range(0) digits by a divisor of range(1)
// digits, where the quotient is many divisor lengths long (block by block)
// or shorter than the divisor.
void BM_DivideRemShape_Ours(benchmark::State& st) {
  const auto m = static_cast<size_t>(st.range(0)), n = static_cast<size_t>(st.range(1));
  const TInteger u = Ours(Digits(m, 7)), v = Ours(Digits(n, 8));
  for (auto _ : st) {
    TInteger q = u, r;
    q.DivideRem(v, r);
    benchmark::DoNotOptimize(q);
  }
}
void BM_DivideRemShape_Gmp(benchmark::State& st) {
  const auto m = static_cast<size_t>(st.range(0)), n = static_cast<size_t>(st.range(1));
  const mpz_class u(Digits(m, 7)), v(Digits(n, 8));
  mpz_class q, r;
  for (auto _ : st) {
    mpz_tdiv_qr(q.get_mpz_t(), r.get_mpz_t(), u.get_mpz_t(), v.get_mpz_t());
    benchmark::DoNotOptimize(q);
  }
}
#define VORLANE_DIV_SHAPES \
  Args({30000, 10000})->Args({40000, 10000})->Args({60000, 10000})->Args({300000, 100000})      \
      ->Args({400000, 100000})->Args({600000, 100000})->Args({200000, 20000})                  \
      ->Args({2000000, 20000})->Args({2000000, 200000})->Args({1500000, 1000000})             \
      ->Args({200000, 150000})->Args({3300000, 2300000})
BENCHMARK(BM_DivideRemShape_Ours)->VORLANE_DIV_SHAPES->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DivideRemShape_Gmp)->VORLANE_DIV_SHAPES->Unit(benchmark::kMicrosecond);

// Short divisors under long dividends: range(0) decimal digits divided by a
// divisor of range(1) limbs (5 digits each), so every length class of the
// division's engines below the wide kernel and just into it shows, and the
// two dividend lengths show whether the time is linear in the dividend.
// Divide, Modulo and DivideRem by a TInteger, and Modulo by the int64_t
// 10^10 + 7 (three limbs), against GMP's mpz_tdiv_qr on the same operands.
void BM_ShortDivisorDivideRem_Ours(benchmark::State& st) {
  const TInteger u = Ours(Digits(static_cast<size_t>(st.range(0)), 12));
  const TInteger v = Ours(Digits(5 * static_cast<size_t>(st.range(1)), 13));
  for (auto _ : st) {
    TInteger q = u, r;
    q.DivideRem(v, r);
    benchmark::DoNotOptimize(q);
  }
}
void BM_ShortDivisorModulo_Ours(benchmark::State& st) {
  const TInteger u = Ours(Digits(static_cast<size_t>(st.range(0)), 12));
  const TInteger v = Ours(Digits(5 * static_cast<size_t>(st.range(1)), 13));
  for (auto _ : st) {
    TInteger r = u;
    r.Modulo(v);
    benchmark::DoNotOptimize(r);
  }
}
void BM_ShortDivisor_Gmp(benchmark::State& st) {
  const mpz_class u(Digits(static_cast<size_t>(st.range(0)), 12));
  const mpz_class v(Digits(5 * static_cast<size_t>(st.range(1)), 13));
  mpz_class q, r;
  for (auto _ : st) {
    mpz_tdiv_qr(q.get_mpz_t(), r.get_mpz_t(), u.get_mpz_t(), v.get_mpz_t());
    benchmark::DoNotOptimize(q);
  }
}
void BM_ModuloInt64_Ours(benchmark::State& st) {
  const TInteger u = Ours(Digits(static_cast<size_t>(st.range(0)), 12));
  for (auto _ : st) {
    TInteger r = u;
    r.Modulo(int64_t{10000000007});
    benchmark::DoNotOptimize(r);
  }
}
void BM_ModuloInt64_Gmp(benchmark::State& st) {
  const mpz_class u(Digits(static_cast<size_t>(st.range(0)), 12));
  const mpz_class v(std::string("10000000007"));
  mpz_class q, r;
  for (auto _ : st) {
    mpz_tdiv_qr(q.get_mpz_t(), r.get_mpz_t(), u.get_mpz_t(), v.get_mpz_t());
    benchmark::DoNotOptimize(q);
  }
}
// The int64_t forms by range(1) = 0: 10^10 + 7 (one word, three limbs) or
// 1: 4611686018427387847 (four limbs, above the word divisors), Divide
// (range(2) = 0) or Modulo (1), against mpz_tdiv_qr by the same value.
const int64_t kInt64Divisors[] = {10000000007, 4611686018427387847};
void BM_Int64Divisor_Ours(benchmark::State& st) {
  const TInteger u = Ours(Digits(static_cast<size_t>(st.range(0)), 12));
  const int64_t d = kInt64Divisors[st.range(1)];
  for (auto _ : st) {
    TInteger r = u;
    if (st.range(2) == 0)
      r.Divide(d);
    else
      r.Modulo(d);
    benchmark::DoNotOptimize(r);
  }
}
void BM_Int64Divisor_Gmp(benchmark::State& st) {
  const mpz_class u(Digits(static_cast<size_t>(st.range(0)), 12));
  const mpz_class v(std::to_string(kInt64Divisors[st.range(1)]));
  mpz_class q, r;
  for (auto _ : st) {
    mpz_tdiv_qr(q.get_mpz_t(), r.get_mpz_t(), u.get_mpz_t(), v.get_mpz_t());
    benchmark::DoNotOptimize(q);
  }
}
BENCHMARK(BM_Int64Divisor_Ours)->ArgsProduct({{1000000, 2000000}, {0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Int64Divisor_Gmp)->ArgsProduct({{1000000, 2000000}, {0, 1}, {0}})->Unit(benchmark::kMicrosecond);

void ShortDivisorShapes(benchmark::internal::Benchmark* b) {
  for (int64_t digits : {1000000, 2000000})
    for (int64_t limbs : {1, 2, 3, 4, 6, 8, 11, 12, 13, 16, 18, 19, 24, 30, 40}) b->Args({digits, limbs});
}
BENCHMARK(BM_ShortDivisorDivideRem_Ours)->Apply(ShortDivisorShapes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShortDivisorModulo_Ours)->Apply(ShortDivisorShapes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShortDivisor_Gmp)->Apply(ShortDivisorShapes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModuloInt64_Ours)->Arg(1000000)->Arg(2000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModuloInt64_Gmp)->Arg(1000000)->Arg(2000000)->Unit(benchmark::kMicrosecond);

// The word divisor's crossover: a dividend of range(0) limbs by a divisor
// of range(1) limbs (one word), with the lanes (range(2) = 1) or with the
// path below them; DivideRem and Modulo.
// DivideRem (kQuotient) or Modulo of u by v, the timed loop of both switches.
template <bool kQuotient>
void DivideOrReduce(benchmark::State& st, const TInteger& u, const TInteger& v) {
  for (auto _ : st) {
    TInteger q = u, r;
    if (kQuotient)
      q.DivideRem(v, r);
    else
      q.Modulo(v);
    benchmark::DoNotOptimize(q);
  }
}
template <bool kQuotient>
void BM_WordDivisorSwitch(benchmark::State& st) {
  const auto m = static_cast<size_t>(st.range(0)), n = static_cast<size_t>(st.range(1));
  const TInteger u = Ours(Digits(5 * m, 14)), v = Ours(Digits(5 * n, 15));
  vorlane::bigint_detail::TTuningOverride tuning;
  tuning->wordDivisorFromQuotientLimbs = st.range(2) != 0 ? 0 : SIZE_MAX;
  DivideOrReduce<kQuotient>(st, u, v);
}
void WordDivisorSwitchShapes(benchmark::internal::Benchmark* b) {
  for (int64_t m : {300, 500, 1000, 2000, 4000})
    for (int64_t n : {1, 3})
      for (int64_t lanes : {0, 1}) b->Args({m, n, lanes});
}
BENCHMARK_TEMPLATE(BM_WordDivisorSwitch, true)->Apply(WordDivisorSwitchShapes)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_WordDivisorSwitch, false)->Apply(WordDivisorSwitchShapes)->Unit(benchmark::kMicrosecond);

// The row lanes for every divisor they can take at every quotient (on), or
// for none (off).
void RowLanesAlways(vorlane::bigint_detail::TTuningOverride& tuning, bool on) {
  tuning->rowLanesFromQuotientLimbs = on ? 0 : SIZE_MAX;
  tuning->rowLanesQuotientPerCoefficient = 0;
  tuning->rowLanesQuotientPerSquare = 0;
  tuning->rowLanesWithQuotientUpToLimbs = tuning->rowLanesUpToLimbs;
  tuning->rowLanesOverSmallDivisorFromQuotientLimbs = 0;
}
// The row lanes' crossover: a dividend of range(0) limbs by a divisor of
// range(1) limbs (several coefficients), with the lanes (range(2) = 1) or
// with the path below them; DivideRem and Modulo.
template <bool kQuotient>
void BM_RowLanesSwitch(benchmark::State& st) {
  const auto m = static_cast<size_t>(st.range(0)), n = static_cast<size_t>(st.range(1));
  const TInteger u = Ours(Digits(5 * m, 16)), v = Ours(Digits(5 * n, 17));
  vorlane::bigint_detail::TTuningOverride tuning;
  RowLanesAlways(tuning, st.range(2) != 0);
  DivideOrReduce<kQuotient>(st, u, v);
}
void RowLanesSwitchShapes(benchmark::internal::Benchmark* b) {
  for (int64_t m : {500, 2000, 5000, 10000, 20000, 50000, 100000, 400000})
    for (int64_t n : {4, 8, 12, 19, 24, 30, 40})
      for (int64_t lanes : {0, 1}) b->Args({m + n, n, lanes});
}
BENCHMARK_TEMPLATE(BM_RowLanesSwitch, true)->Apply(RowLanesSwitchShapes)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_RowLanesSwitch, false)->Apply(RowLanesSwitchShapes)->Unit(benchmark::kMicrosecond);

// Divisors both the row lanes and the small divisor two limbs a step can
// take: a quotient of range(0) limbs by a divisor of range(1) limbs in base
// 10^range(2), with the lanes (range(3) = 1) or the small divisor; DivideRem
// only, since a long remainder alone goes to the pieces past both.
void BM_SmallDivisorOrLanes(benchmark::State& st) {
  const auto t = static_cast<size_t>(st.range(0)), n = static_cast<size_t>(st.range(1));
  const auto k = static_cast<size_t>(st.range(2));
  int32_t base = 1;
  for (size_t i = 0; i < k; ++i) base *= 10;
  vorlane::bigint_detail::SetLimbBase(base);
  {
    const TInteger u = Ours(Digits(k * (t + n), 18)), v = Ours(Digits(k * n, 19));
    vorlane::bigint_detail::TTuningOverride tuning;
    RowLanesAlways(tuning, st.range(3) != 0);
    DivideOrReduce<true>(st, u, v);
  }
  vorlane::bigint_detail::SetLimbBase(100000);
}
void SmallDivisorOrLanesShapes(benchmark::internal::Benchmark* b) {
  for (int64_t t : {2000, 20000, 400000})
    for (int64_t lanes : {0, 1}) {
      for (int64_t n : {3, 4, 5}) b->Args({t, n, 5, lanes});
      for (int64_t n : {3, 4}) b->Args({t * 5 / 6, n, 6, lanes});
    }
}
BENCHMARK(BM_SmallDivisorOrLanes)->Apply(SmallDivisorOrLanesShapes)->Unit(benchmark::kMicrosecond);

// The quotient alone (Divide against mpz_tdiv_q), on the same shapes.
void BM_DivideShape_Ours(benchmark::State& st) {
  const auto m = static_cast<size_t>(st.range(0)), n = static_cast<size_t>(st.range(1));
  const TInteger u = Ours(Digits(m, 7)), v = Ours(Digits(n, 8));
  for (auto _ : st) {
    TInteger q = u;
    q.Divide(v);
    benchmark::DoNotOptimize(q);
  }
}
void BM_DivideShape_Gmp(benchmark::State& st) {
  const auto m = static_cast<size_t>(st.range(0)), n = static_cast<size_t>(st.range(1));
  const mpz_class u(Digits(m, 7)), v(Digits(n, 8));
  mpz_class q;
  for (auto _ : st) {
    mpz_tdiv_q(q.get_mpz_t(), u.get_mpz_t(), v.get_mpz_t());
    benchmark::DoNotOptimize(q);
  }
}
BENCHMARK(BM_DivideShape_Ours)->VORLANE_DIV_SHAPES->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DivideShape_Gmp)->VORLANE_DIV_SHAPES->Unit(benchmark::kMicrosecond);

// Square roots of one value of range(0) digits, one a run, timed call by
// call from the first in the process: run this family alone in a fresh
// process (--benchmark_filter=BM_SqrootRepeated) so that "first" is the
// call that meets every buffer and table for the first time; "later" is the
// median of the calls after it.
void BM_SqrootRepeated_Ours(benchmark::State& st) {
  static std::vector<double> seconds;
  const TInteger a = Ours(Digits(static_cast<size_t>(st.range(0)), 10));
  for (auto _ : st) {
    TInteger x = a;
    const auto start = std::chrono::steady_clock::now();
    x.Sqroot();
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    benchmark::DoNotOptimize(x);
  }
  if (seconds.size() >= 2) {
    std::vector<double> later(seconds.begin() + 1, seconds.end());
    std::nth_element(later.begin(), later.begin() + static_cast<ptrdiff_t>(later.size() / 2), later.end());
    st.counters["first"] = seconds.front();
    st.counters["later"] = later[later.size() / 2];
  }
}
BENCHMARK(BM_SqrootRepeated_Ours)->Arg(2000000)->Iterations(8)->Unit(benchmark::kMillisecond);

// The recursive engines' entry: a dividend of range(0) digits by a divisor
// of range(1) digits with the entry at range(2) limbs and quotients up to
// the divisor and a limb kept on the schoolbook below range(3) limbs, so
// that both sides of each crossover run in one binary.
void BM_DivideRemEntry(benchmark::State& st) {
  const auto m = static_cast<size_t>(st.range(0)), n = static_cast<size_t>(st.range(1));
  const TInteger u = Ours(Digits(m, 7)), v = Ours(Digits(n, 8));
  vorlane::bigint_detail::TTuningOverride tuning;
  tuning->recursiveDivideFromLimbs = static_cast<size_t>(st.range(2));
  tuning->balancedSchoolbookBelowLimbs = static_cast<size_t>(st.range(3));
  for (auto _ : st) {
    TInteger q = u, r;
    q.DivideRem(v, r);
    benchmark::DoNotOptimize(q);
  }
}
BENCHMARK(BM_DivideRemEntry)
    ->Apply([](auto* b) {
      const int64_t shapes[][2] = {{20000, 10000}, {30000, 15000}, {35000, 17500}, {38000, 19000},
                                   {100000, 15000}};
      for (const auto& s : shapes)
        for (int64_t entry : {1000, 2600, 4000})
          for (int64_t balanced : {0, 5000}) b->Args({s[0], s[1], entry, balanced});
    })
    ->Unit(benchmark::kMicrosecond);

void BM_Sqroot_Ours(benchmark::State& st) {
  const TInteger a = Ours(Digits(static_cast<size_t>(st.range(0)), 10));
  for (auto _ : st) {
    TInteger x = a;
    x.Sqroot();
    benchmark::DoNotOptimize(x);
  }
}
void BM_Sqroot_Gmp(benchmark::State& st) {
  const mpz_class a(Digits(static_cast<size_t>(st.range(0)), 10));
  mpz_class x;
  for (auto _ : st) {
    mpz_sqrt(x.get_mpz_t(), a.get_mpz_t());
    benchmark::DoNotOptimize(x);
  }
}
void BM_Sqroot_CppInt(benchmark::State& st) {
  const cpp_int a(Digits(static_cast<size_t>(st.range(0)), 10));
  for (auto _ : st) {
    cpp_int x = boost::multiprecision::sqrt(a);
    benchmark::DoNotOptimize(x);
  }
}
BENCHMARK(BM_Sqroot_Ours)->Arg(1000)->Arg(10000)->Arg(2000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sqroot_Gmp)->Arg(1000)->Arg(10000)->Arg(2000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sqroot_CppInt)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
// Roots of 100 and 3000 digits, either side of the 10^3 row.
BENCHMARK(BM_Sqroot_Ours)->Arg(100)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sqroot_Gmp)->Arg(100)->Arg(3000)->Unit(benchmark::kMicrosecond);
// Either side of the recursion on coefficients, which starts above 8
// coefficients (120 digits in base 10^5), and its first levels.
BENCHMARK(BM_Sqroot_Ours)->Arg(120)->Arg(150)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sqroot_Gmp)->Arg(120)->Arg(150)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sqroot_CppInt)->Arg(100)->Arg(3000)->Unit(benchmark::kMicrosecond);

// A cube root, to show NRoot beyond the square root.
void BM_NRoot3_Ours(benchmark::State& st) {
  const TInteger a = Ours(Digits(static_cast<size_t>(st.range(0)), 11));
  for (auto _ : st) {
    TInteger x = a;
    x.NRoot(3);
    benchmark::DoNotOptimize(x);
  }
}
void BM_NRoot3_Gmp(benchmark::State& st) {
  const mpz_class a(Digits(static_cast<size_t>(st.range(0)), 11));
  mpz_class x;
  for (auto _ : st) {
    mpz_root(x.get_mpz_t(), a.get_mpz_t(), 3);
    benchmark::DoNotOptimize(x);
  }
}
BENCHMARK(BM_NRoot3_Ours)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NRoot3_Gmp)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
