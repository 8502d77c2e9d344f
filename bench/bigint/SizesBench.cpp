// TInteger against GMP and cpp_int across sizes, for the log-log chart of
// scripts/bench --plot: decimal text in and out, sums, products, squares,
// long division, square roots, gcds and modular powers, each family over the
// same operand lengths (decimal digits, the benchmark argument) for all
// three, from 20 digits up to where one run of that library takes about a
// second. Operands are made before timing from fixed seeds.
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

// ---- Sums of two n-digit numbers, in place for all three ----

void BM_Add_Ours(benchmark::State& st) {
  TInteger x = Ours(Digits(st.range(0), 11));
  const TInteger b = Ours(Digits(st.range(0), 12));
  for (auto _ : st) {
    x.Add(b);
    benchmark::DoNotOptimize(x);
  }
}
void BM_Add_Gmp(benchmark::State& st) {
  mpz_class x(Digits(st.range(0), 11));
  const mpz_class b(Digits(st.range(0), 12));
  for (auto _ : st) {
    mpz_add(x.get_mpz_t(), x.get_mpz_t(), b.get_mpz_t());
    benchmark::DoNotOptimize(x);
  }
}
void BM_Add_CppInt(benchmark::State& st) {
  cpp_int x(Digits(st.range(0), 11));
  const cpp_int b(Digits(st.range(0), 12));
  for (auto _ : st) {
    x += b;
    benchmark::DoNotOptimize(x);
  }
}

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

// ---- Squares of an n-digit number ----

void BM_Square_Ours(benchmark::State& st) {
  const TInteger a = Ours(Digits(st.range(0), 3));
  for (auto _ : st) {
    TInteger x = a;
    x.Square();
    benchmark::DoNotOptimize(x);
  }
}
void BM_Square_Gmp(benchmark::State& st) {
  const mpz_class a(Digits(st.range(0), 3));
  mpz_class x;
  for (auto _ : st) {
    mpz_mul(x.get_mpz_t(), a.get_mpz_t(), a.get_mpz_t());
    benchmark::DoNotOptimize(x);
  }
}
void BM_Square_CppInt(benchmark::State& st) {
  const cpp_int a(Digits(st.range(0), 3));
  for (auto _ : st) {
    cpp_int x = a * a;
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

// ---- Greatest common divisor of two n-digit numbers ----

void BM_Gcd_Ours(benchmark::State& st) {
  const TInteger a = Ours(Digits(st.range(0), 13));
  const TInteger b = Ours(Digits(st.range(0), 14));
  for (auto _ : st) {
    TInteger x = a;
    x.Gcd(b);
    benchmark::DoNotOptimize(x);
  }
}
void BM_Gcd_Gmp(benchmark::State& st) {
  const mpz_class a(Digits(st.range(0), 13));
  const mpz_class b(Digits(st.range(0), 14));
  mpz_class x;
  for (auto _ : st) {
    mpz_gcd(x.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
    benchmark::DoNotOptimize(x);
  }
}
void BM_Gcd_CppInt(benchmark::State& st) {
  const cpp_int a(Digits(st.range(0), 13));
  const cpp_int b(Digits(st.range(0), 14));
  for (auto _ : st) {
    cpp_int x = boost::multiprecision::gcd(a, b);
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

// Lengths by factors of about 3 from 20 to 10^7 digits, each family and
// library up to the largest at which one run takes about a second on the
// development machine (the quadratic peers stop first).
constexpr int64_t kLengths[] = {20,     100,    300,     1000,    3000,     10000,
                                30000,  100000, 300000,  1000000, 3000000,  10000000};

template <int64_t Max>
void Upto(benchmark::internal::Benchmark* b) {
  for (int64_t n : kLengths) {
    if (n <= Max) b->Arg(n);
  }
}

#define VORLANE_SIZES(family, ours, gmp, cppint)                                                 \
  BENCHMARK(BM_##family##_Ours)->Apply(Upto<ours>)->Unit(benchmark::kMicrosecond);     \
  BENCHMARK(BM_##family##_Gmp)->Apply(Upto<gmp>)->Unit(benchmark::kMicrosecond);       \
  BENCHMARK(BM_##family##_CppInt)->Apply(Upto<cppint>)->Unit(benchmark::kMicrosecond)

VORLANE_SIZES(Parse, 10000000, 10000000, 1000000);
VORLANE_SIZES(Print, 10000000, 10000000, 300000);
VORLANE_SIZES(Add, 10000000, 10000000, 10000000);
VORLANE_SIZES(Mult, 10000000, 10000000, 1000000);
VORLANE_SIZES(Square, 10000000, 10000000, 1000000);
VORLANE_SIZES(DivideRem, 10000000, 10000000, 100000);
VORLANE_SIZES(Sqroot, 10000000, 10000000, 30000);
VORLANE_SIZES(Gcd, 1000000, 1000000, 100000);
VORLANE_SIZES(ModPow, 3000, 3000, 1000);

}  // namespace
