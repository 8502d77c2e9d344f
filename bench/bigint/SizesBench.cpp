// TInteger against GMP and cpp_int across sizes, for the log-log charts of
// scripts/bench --plot: decimal text in and out, products, long division,
// square roots and modular powers, each family over the same operand lengths
// (decimal digits, the benchmark argument) for all three. Operands are made
// before timing from fixed seeds.
#include <benchmark/benchmark.h>
#include <gmpxx.h>

#include <boost/multiprecision/cpp_int.hpp>

#include <random>
#include <string>

#include "BenchOperands.h"
#include "vorlane/UBigIntsV4.h"

namespace {

using vorlane::bench::Ours;

using boost::multiprecision::cpp_int;
using vorlane::TInteger;

std::string Digits(int64_t n, uint64_t seed) {
  std::mt19937_64 rng(seed);
  std::string s(static_cast<std::size_t>(n < 1 ? 1 : n), '0');
  s[0] = static_cast<char>('1' + rng() % 9);
  for (std::size_t i = 1; i < s.size(); ++i) s[i] = static_cast<char>('0' + rng() % 10);
  return s;
}

// ---- Decimal text in and out ----

void BM_Parse_Ours(benchmark::State& st) {
  const std::string s = Digits(st.range(0), 1);
  for (auto _ : st) benchmark::DoNotOptimize(Ours(s));
}
void BM_Parse_Gmp(benchmark::State& st) {
  const std::string s = Digits(st.range(0), 1);
  for (auto _ : st) benchmark::DoNotOptimize(mpz_class(s));
}
void BM_Parse_CppInt(benchmark::State& st) {
  const std::string s = Digits(st.range(0), 1);
  for (auto _ : st) benchmark::DoNotOptimize(cpp_int(s));
}
void BM_Print_Ours(benchmark::State& st) {
  TInteger v = Ours(Digits(st.range(0), 2));
  for (auto _ : st) benchmark::DoNotOptimize(v.ConvertToDecimalString(false));
}
void BM_Print_Gmp(benchmark::State& st) {
  const mpz_class v(Digits(st.range(0), 2));
  for (auto _ : st) benchmark::DoNotOptimize(v.get_str());
}
// g++ 12 sees an impossible overlap in cpp_int's string assignment once it
// is inlined here; the peer's code is not ours to change.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
void BM_Print_CppInt(benchmark::State& st) {
  const cpp_int v(Digits(st.range(0), 2));
  for (auto _ : st) benchmark::DoNotOptimize(v.str());
}
#pragma GCC diagnostic pop

// ---- Products of two n-digit numbers ----

void BM_Mult_Ours(benchmark::State& st) {
  const TInteger a = Ours(Digits(st.range(0), 3));
  const TInteger b = Ours(Digits(st.range(0), 4));
  for (auto _ : st) {
    TInteger x = a;
    x.Mult(b);
    benchmark::DoNotOptimize(x);
  }
}
void BM_Mult_Gmp(benchmark::State& st) {
  const mpz_class a(Digits(st.range(0), 3));
  const mpz_class b(Digits(st.range(0), 4));
  mpz_class x;
  for (auto _ : st) {
    x = a * b;
    benchmark::DoNotOptimize(x);
  }
}
void BM_Mult_CppInt(benchmark::State& st) {
  const cpp_int a(Digits(st.range(0), 3));
  const cpp_int b(Digits(st.range(0), 4));
  for (auto _ : st) {
    cpp_int x = a * b;
    benchmark::DoNotOptimize(x);
  }
}

// ---- A 2n-digit number divided by an n-digit one, quotient and remainder ----

void BM_DivideRem_Ours(benchmark::State& st) {
  const TInteger a = Ours(Digits(2 * st.range(0), 5));
  const TInteger b = Ours(Digits(st.range(0), 6));
  for (auto _ : st) {
    TInteger q = a;
    TInteger r;
    q.DivideRem(b, r);
    benchmark::DoNotOptimize(q);
    benchmark::DoNotOptimize(r);
  }
}
void BM_DivideRem_Gmp(benchmark::State& st) {
  const mpz_class a(Digits(2 * st.range(0), 5));
  const mpz_class b(Digits(st.range(0), 6));
  mpz_class q;
  mpz_class r;
  for (auto _ : st) {
    mpz_tdiv_qr(q.get_mpz_t(), r.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
    benchmark::DoNotOptimize(q);
    benchmark::DoNotOptimize(r);
  }
}
void BM_DivideRem_CppInt(benchmark::State& st) {
  const cpp_int a(Digits(2 * st.range(0), 5));
  const cpp_int b(Digits(st.range(0), 6));
  cpp_int q;
  cpp_int r;
  for (auto _ : st) {
    boost::multiprecision::divide_qr(a, b, q, r);
    benchmark::DoNotOptimize(q);
    benchmark::DoNotOptimize(r);
  }
}

// ---- Floor of the square root of an n-digit number ----

void BM_Sqroot_Ours(benchmark::State& st) {
  const TInteger a = Ours(Digits(st.range(0), 7));
  for (auto _ : st) {
    TInteger x = a;
    x.Sqroot();
    benchmark::DoNotOptimize(x);
  }
}
void BM_Sqroot_Gmp(benchmark::State& st) {
  const mpz_class a(Digits(st.range(0), 7));
  mpz_class x;
  for (auto _ : st) {
    mpz_sqrt(x.get_mpz_t(), a.get_mpz_t());
    benchmark::DoNotOptimize(x);
  }
}
void BM_Sqroot_CppInt(benchmark::State& st) {
  const cpp_int a(Digits(st.range(0), 7));
  for (auto _ : st) {
    cpp_int x = boost::multiprecision::sqrt(a);
    benchmark::DoNotOptimize(x);
  }
}

// ---- b^e mod m with base, exponent and odd modulus of n digits each ----

std::string OddDigits(int64_t n, uint64_t seed) {
  std::string s = Digits(n - 1, seed);
  s.push_back('7');
  return s;
}
void BM_ModPow_Ours(benchmark::State& st) {
  const TInteger b = Ours(Digits(st.range(0), 8));
  const TInteger e = Ours(Digits(st.range(0), 9));
  const TInteger m = Ours(OddDigits(st.range(0), 10));
  for (auto _ : st) {
    TInteger x = b;
    x.ModPow(e, m);
    benchmark::DoNotOptimize(x);
  }
}
void BM_ModPow_Gmp(benchmark::State& st) {
  const mpz_class b(Digits(st.range(0), 8));
  const mpz_class e(Digits(st.range(0), 9));
  const mpz_class m(OddDigits(st.range(0), 10));
  mpz_class x;
  for (auto _ : st) {
    mpz_powm(x.get_mpz_t(), b.get_mpz_t(), e.get_mpz_t(), m.get_mpz_t());
    benchmark::DoNotOptimize(x);
  }
}
void BM_ModPow_CppInt(benchmark::State& st) {
  const cpp_int b(Digits(st.range(0), 8));
  const cpp_int e(Digits(st.range(0), 9));
  const cpp_int m(OddDigits(st.range(0), 10));
  for (auto _ : st) {
    cpp_int x = boost::multiprecision::powm(b, e, m);
    benchmark::DoNotOptimize(x);
  }
}

// Lengths by factors of about 3 from the 20 digits of a machine word or
// two; the slow peers stop where one run would take seconds.
void TextSizes(benchmark::internal::Benchmark* b) {
  for (int64_t n : {20, 50, 100, 300, 1000, 3000, 10000, 30000, 100000, 300000}) b->Arg(n);
}
void ProductSizes(benchmark::internal::Benchmark* b) {
  for (int64_t n : {20, 50, 100, 300, 1000, 3000, 10000, 30000, 100000}) b->Arg(n);
}
void RootSizes(benchmark::internal::Benchmark* b) {
  for (int64_t n : {20, 50, 100, 300, 1000, 3000, 10000, 30000}) b->Arg(n);
}
void ModPowSizes(benchmark::internal::Benchmark* b) {
  for (int64_t n : {20, 30, 100, 300, 1000}) b->Arg(n);
}

#define VORLANE_SIZES(family, sizes)                                                   \
  BENCHMARK(BM_##family##_Ours)->Apply(sizes)->Unit(benchmark::kMicrosecond);   \
  BENCHMARK(BM_##family##_Gmp)->Apply(sizes)->Unit(benchmark::kMicrosecond);    \
  BENCHMARK(BM_##family##_CppInt)->Apply(sizes)->Unit(benchmark::kMicrosecond)

VORLANE_SIZES(Parse, TextSizes);
VORLANE_SIZES(Print, TextSizes);
VORLANE_SIZES(Mult, ProductSizes);
VORLANE_SIZES(DivideRem, ProductSizes);
VORLANE_SIZES(Sqroot, RootSizes);
VORLANE_SIZES(ModPow, ModPowSizes);

}  // namespace
