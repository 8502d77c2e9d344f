// The product engine of TInteger against GMP and cpp_int: long products,
// squares, unbalanced shapes, the factorial, powers, the decimal text of a
// large Mersenne number, and the crossover between the limb-array kernels.
// Every family takes the same decimal operands for all peers, made before
// timing.
#include <benchmark/benchmark.h>
#include <gmpxx.h>

#include <boost/multiprecision/cpp_int.hpp>

#include <random>
#include <string>
#include <vector>

#include "UBigIntsV4Internal.h"
#include "tuning/Thresholds.h"
#include "BenchOperands.h"
#include "vorlane/UBigIntsV4.h"

namespace {

using vorlane::bench::Digits;
using vorlane::bench::Ours;

using boost::multiprecision::cpp_int;
using vorlane::TInteger;

// ---- Products of two operands of range(0) and range(1) digits ----

template <typename Op>
void OursPair(benchmark::State& st, Op op) {
  // The second argument of Digits, 3 for a and 4 for b, has to stay the same in the GMP and
  // cpp_int versions below, or the peers would multiply different numbers.
  const TInteger a = Ours(Digits(static_cast<size_t>(st.range(0)), 3));
  const TInteger b = Ours(Digits(static_cast<size_t>(st.range(1)), 4));
  for (auto _ : st) {
    // The operations work in place, so each iteration needs a fresh copy of a. The time reported
    // here therefore includes that copy, which the GMP version does without by writing to a
    // separate result.
    TInteger c = a;
    op(c, b);
    benchmark::DoNotOptimize(c);
  }
}

void BM_ProdMult_Ours(benchmark::State& st) {
  OursPair(st, [](TInteger& c, const TInteger& b) { c.Mult(b); });
}
void BM_ProdFastMult_Ours(benchmark::State& st) {
  OursPair(st, [](TInteger& c, const TInteger& b) { c.FastMult(b); });
}
void BM_ProdFastSquare_Ours(benchmark::State& st) {
  OursPair(st, [](TInteger& c, const TInteger&) { c.FastSquare(); });
}
void BM_ProdSquare_Ours(benchmark::State& st) {
  OursPair(st, [](TInteger& c, const TInteger&) { c.Square(); });
}
void BM_ProdMult_Gmp(benchmark::State& st) {
  const mpz_class a(Digits(static_cast<size_t>(st.range(0)), 3));
  const mpz_class b(Digits(static_cast<size_t>(st.range(1)), 4));
  mpz_class c;
  for (auto _ : st) {
    mpz_mul(c.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
    benchmark::DoNotOptimize(c);
  }
}
void BM_ProdSquare_Gmp(benchmark::State& st) {
  const mpz_class a(Digits(static_cast<size_t>(st.range(0)), 3));
  mpz_class c;
  for (auto _ : st) {
    mpz_mul(c.get_mpz_t(), a.get_mpz_t(), a.get_mpz_t());
    benchmark::DoNotOptimize(c);
  }
}
void BM_ProdMult_CppInt(benchmark::State& st) {
  const cpp_int a(Digits(static_cast<size_t>(st.range(0)), 3));
  const cpp_int b(Digits(static_cast<size_t>(st.range(1)), 4));
  for (auto _ : st) {
    cpp_int c = a * b;
    benchmark::DoNotOptimize(c);
  }
}
void BM_ProdSquare_CppInt(benchmark::State& st) {
  const cpp_int a(Digits(static_cast<size_t>(st.range(0)), 3));
  for (auto _ : st) {
    cpp_int c = a * a;
    benchmark::DoNotOptimize(c);
  }
}

// Balanced products at 10^3 .. 10^7 digits and the 10^6 x 10^4 shape.
void Balanced(benchmark::internal::Benchmark* b, int64_t top) {
  for (int64_t n = 1000; n <= top; n *= 10) b->Args({n, n});
}
// Mult beside FastMult at every balanced length, so that their ratio comes
// from one run.
BENCHMARK(BM_ProdMult_Ours)->Apply([](auto* b) { Balanced(b, 10000000); })->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProdFastMult_Ours)
    ->Apply([](auto* b) { Balanced(b, 10000000); })
    ->Args({1000000, 10000})
    ->Args({1000000, 1000})
    ->Args({1000000, 2000})
    ->Args({1000000, 4000})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProdFastSquare_Ours)->Args({10000, 0})->Args({100000, 0})->Args({1000000, 0})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProdSquare_Ours)->Args({10000, 0})->Args({100000, 0})->Args({1000000, 0})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProdMult_Gmp)
    ->Apply([](auto* b) { Balanced(b, 10000000); })
    ->Args({1000000, 10000})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProdSquare_Gmp)->Args({1000000, 0})->Unit(benchmark::kMicrosecond);
// cpp_int's Karatsuba takes seconds beyond 10^5 digits.
BENCHMARK(BM_ProdMult_CppInt)
    ->Apply([](auto* b) { Balanced(b, 100000); })
    ->Args({1000000, 10000})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProdSquare_CppInt)->Args({100000, 0})->Unit(benchmark::kMicrosecond);

// ---- Crossover: the limb-array kernels on their own, by decimal digits ----

// range(0) digits per operand in the unit base; range(1) = 0 takes the
// Karatsuba path of MulLimbs, 1 the transform, 2 the wide schoolbook.
void BM_ProdKernel(benchmark::State& st) {
  using namespace vorlane::bigint_detail;
  const TInteger a = Ours(Digits(static_cast<size_t>(st.range(0)), 5));
  const TInteger b = Ours(Digits(static_cast<size_t>(st.range(0)), 6));
  std::vector<int64_t> r(a.fDigits.size() + b.fDigits.size());
  TTuningOverride tuning;
  tuning->transformFromDigits = static_cast<size_t>(-1);
  tuning->wideSchool = st.range(1) == 2;
  for (auto _ : st) {
    if (st.range(1) != 1) {
      MulLimbs(a.fDigits.data(), a.fDigits.size(), b.fDigits.data(), b.fDigits.size(), r.data(),
               a.Base);
    } else {
      TransformMulLimbs(a.fDigits.data(), a.fDigits.size(), b.fDigits.data(), b.fDigits.size(),
                        r.data(), a.Base);
    }
    benchmark::DoNotOptimize(r.data());
  }
}
BENCHMARK(BM_ProdKernel)
    ->ArgsProduct({{160, 320, 500, 1000, 2000, 3000, 4000, 5000, 6000, 8000, 12000, 16000, 24000}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond);

// ---- Factorial and powers ----

void BM_ProdFactorial_Ours(benchmark::State& st) {
  for (auto _ : st) {
    // Factorial replaces x by its result, so the argument has to be created again in each
    // iteration.
    TInteger x = TInteger::Create(st.range(0));
    x.Factorial();
    benchmark::DoNotOptimize(x);
  }
}
void BM_ProdFactorial_Gmp(benchmark::State& st) {
  mpz_class x;
  for (auto _ : st) {
    mpz_fac_ui(x.get_mpz_t(), static_cast<unsigned long>(st.range(0)));
    benchmark::DoNotOptimize(x);
  }
}
void BM_ProdFactorial_CppInt(benchmark::State& st) {
  for (auto _ : st) {
    cpp_int x = 1;
    // Multiplies by one small factor at a time, n - 1 steps on an ever longer number, which is why
    // this peer is registered for 10000 only.
    for (int64_t i = 2; i <= st.range(0); ++i) x *= i;
    benchmark::DoNotOptimize(x);
  }
}
BENCHMARK(BM_ProdFactorial_Ours)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProdFactorial_Gmp)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProdFactorial_CppInt)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ProdPow3_Ours(benchmark::State& st) {
  for (auto _ : st) {
    TInteger x = TInteger::Create(3);
    // The result, 3^200000, has 95,425 decimal digits.
    x.Pow(200000);
    benchmark::DoNotOptimize(x);
  }
}
void BM_ProdPow3_Gmp(benchmark::State& st) {
  mpz_class x;
  for (auto _ : st) {
    mpz_ui_pow_ui(x.get_mpz_t(), 3, 200000);
    benchmark::DoNotOptimize(x);
  }
}
void BM_ProdPow3_CppInt(benchmark::State& st) {
  for (auto _ : st) {
    cpp_int x = boost::multiprecision::pow(cpp_int(3), 200000);
    benchmark::DoNotOptimize(x);
  }
}
BENCHMARK(BM_ProdPow3_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProdPow3_Gmp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProdPow3_CppInt)->Unit(benchmark::kMillisecond);

// ---- The decimal text of 2^82589933 - 1, from the number 2 on ----
// Run each alone (--benchmark_filter) under /usr/bin/time -v for its peak
// resident memory.

constexpr int64_t kMersenneExponent = 82589933;

void BM_ProdMersenneText_Ours(benchmark::State& st) {
  for (auto _ : st) {
    TInteger x = TInteger::Create(0);
    x.Assign(2);
    x.Pow(kMersenneExponent);
    x.Subtract(1);
    std::string s = x.ConvertToDecimalString(false);
    benchmark::DoNotOptimize(s);
    // 2^82589933 - 1 has 24,862,048 decimal digits, which is the value to expect here as long as
    // the text holds digits alone.
    st.counters["digits"] = static_cast<double>(s.size());
  }
}
void BM_ProdMersenneText_Gmp(benchmark::State& st) {
  for (auto _ : st) {
    mpz_t x;
    // A raw mpz_t has no destructor, so each iteration pairs mpz_init with mpz_clear, and both
    // count towards the time.
    mpz_init(x);
    mpz_ui_pow_ui(x, 2, kMersenneExponent);
    mpz_sub_ui(x, x, 1);
    // mpz_sizeinbase is exact or one too large for base 10, and mpz_get_str wants two more bytes
    // for a sign and the terminator. The string keeps its unused zero bytes, so its size is not
    // the digit count.
    std::string s(mpz_sizeinbase(x, 10) + 2, '\0');
    mpz_get_str(s.data(), 10, x);
    benchmark::DoNotOptimize(s);
    mpz_clear(x);
  }
}
// One fixed iteration stops the library from repeating such a long run to reach its minimum time.
BENCHMARK(BM_ProdMersenneText_Ours)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProdMersenneText_Gmp)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
