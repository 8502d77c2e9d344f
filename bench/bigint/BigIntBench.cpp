// TInteger against GMP and cpp_int. Every family takes the same decimal
// operands for all three, made before timing.
#include <benchmark/benchmark.h>
#include <gmpxx.h>

#include <boost/multiprecision/cpp_int.hpp>
#include <boost/multiprecision/miller_rabin.hpp>

#include <random>
#include <string>

#include "BenchOperands.h"
#include "vorlane/UBigIntsV4.h"

namespace {

using vorlane::bench::Digits;
using vorlane::bench::Ours;

using boost::multiprecision::cpp_int;
using vorlane::TInteger;

// ---- Decimal text in and out ----

void BM_Parse_Ours(benchmark::State& st) {
  const std::string s = Digits(static_cast<size_t>(st.range(0)), 1);
  for (auto _ : st) {
    // The value is built anew in every pass, so its construction and destruction count in the
    // time, as they do for the two peers, whose constructors read the text themselves.
    TInteger v = TInteger::Create(0);
    v.Assign(std::string_view(s));
    benchmark::DoNotOptimize(v);
  }
}
void BM_Parse_Gmp(benchmark::State& st) {
  const std::string s = Digits(static_cast<size_t>(st.range(0)), 1);
  for (auto _ : st) {
    // No base is given, so GMP picks it from the prefix, and a leading 0 would mean octal. Digits
    // starts with a nonzero digit, which keeps the text decimal here and for cpp_int, which
    // follows the same rule.
    mpz_class v(s);
    benchmark::DoNotOptimize(v);
  }
}
void BM_Parse_CppInt(benchmark::State& st) {
  const std::string s = Digits(static_cast<size_t>(st.range(0)), 1);
  for (auto _ : st) {
    cpp_int v(s);
    benchmark::DoNotOptimize(v);
  }
}
void BM_Print_Ours(benchmark::State& st) {
  TInteger v = Ours(Digits(static_cast<size_t>(st.range(0)), 2));
  // The returned text is a temporary of each pass, so making and freeing it is part of the time.
  for (auto _ : st) benchmark::DoNotOptimize(v.ConvertToDecimalString(false));
}
void BM_Print_Gmp(benchmark::State& st) {
  const mpz_class v(Digits(static_cast<size_t>(st.range(0)), 2));
  for (auto _ : st) benchmark::DoNotOptimize(v.get_str());
}
void BM_Print_CppInt(benchmark::State& st) {
  const cpp_int v(Digits(static_cast<size_t>(st.range(0)), 2));
  for (auto _ : st) benchmark::DoNotOptimize(v.str());
}
BENCHMARK(BM_Parse_Ours)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse_Gmp)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse_CppInt)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Print_Ours)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Print_Gmp)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Print_CppInt)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// ---- Products (digits of each operand) ----

template <typename Op>
void OursBinary(benchmark::State& st, Op op) {
  // Seeds 3 and 4 give two different operands of the same length; one seed for both would turn the
  // product rows into squarings.
  const TInteger a = Ours(Digits(static_cast<size_t>(st.range(0)), 3));
  const TInteger b = Ours(Digits(static_cast<size_t>(st.range(0)), 4));
  for (auto _ : st) {
    // The operations work in place on c, so each pass needs a fresh copy of a; without it the
    // value would grow from pass to pass. The copy is timed too, a cost the GMP rows avoid by
    // writing to a separate result.
    TInteger c = a;
    op(c, b);
    benchmark::DoNotOptimize(c);
  }
}
void BM_Mult_Ours(benchmark::State& st) { OursBinary(st, [](TInteger& c, const TInteger& b) { c.Mult(b); }); }
void BM_FastMult_Ours(benchmark::State& st) {
  OursBinary(st, [](TInteger& c, const TInteger& b) { c.FastMult(b); });
}
// The second operand goes unused, yet OursBinary still builds it, before the loop and so outside
// the time.
void BM_Square_Ours(benchmark::State& st) { OursBinary(st, [](TInteger& c, const TInteger&) { c.Square(); }); }
void BM_FastSquare_Ours(benchmark::State& st) {
  OursBinary(st, [](TInteger& c, const TInteger&) { c.FastSquare(); });
}
void BM_Mult_Gmp(benchmark::State& st) {
  const mpz_class a(Digits(static_cast<size_t>(st.range(0)), 3)), b(Digits(static_cast<size_t>(st.range(0)), 4));
  // Declared outside the loop, c keeps its storage between passes, so growing it is paid for in
  // the first pass only.
  mpz_class c;
  for (auto _ : st) {
    mpz_mul(c.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
    benchmark::DoNotOptimize(c);
  }
}
void BM_Square_Gmp(benchmark::State& st) {
  const mpz_class a(Digits(static_cast<size_t>(st.range(0)), 3));
  mpz_class c;
  for (auto _ : st) {
    // Passing the same operand twice lets GMP take its squaring path, which makes this the peer of
    // Square rather than of Mult.
    mpz_mul(c.get_mpz_t(), a.get_mpz_t(), a.get_mpz_t());
    benchmark::DoNotOptimize(c);
  }
}
void BM_Mult_CppInt(benchmark::State& st) {
  const cpp_int a(Digits(static_cast<size_t>(st.range(0)), 3)), b(Digits(static_cast<size_t>(st.range(0)), 4));
  for (auto _ : st) {
    // The declared type matters: with auto, c could hold an unevaluated expression of a and b, and
    // the loop would time no product.
    cpp_int c = a * b;
    benchmark::DoNotOptimize(c);
  }
}
void BM_Square_CppInt(benchmark::State& st) {
  const cpp_int a(Digits(static_cast<size_t>(st.range(0)), 3));
  for (auto _ : st) {
    cpp_int c = a * a;
    benchmark::DoNotOptimize(c);
  }
}
// Mult and Square stop at 10000 digits. At 100000 digits FastMult and FastSquare, registered last
// in this group, stand against the same GMP and cpp_int rows.
BENCHMARK(BM_Mult_Ours)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Square_Ours)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Mult_Gmp)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Square_Gmp)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Mult_CppInt)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Square_CppInt)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FastMult_Ours)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FastSquare_Ours)->Arg(100000)->Unit(benchmark::kMicrosecond);

// ---- Division: 2n digits by n digits ----

void BM_DivideRem_Ours(benchmark::State& st) {
  const auto n = static_cast<size_t>(st.range(0));
  // A dividend twice as long as the divisor gives a quotient about as long as the divisor: for n =
  // 10000, 20000 digits by 10000 leave 10000 or 10001.
  const TInteger u = Ours(Digits(2 * n, 5)), v = Ours(Digits(n, 6));
  for (auto _ : st) {
    // DivideRem is called on the dividend itself, so q starts as a copy of u in each pass, and r
    // starts new.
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
    // GMP needs q and r to be two different variables. Rounding is toward zero, which for these
    // positive operands is the same as rounding down.
    mpz_tdiv_qr(q.get_mpz_t(), r.get_mpz_t(), u.get_mpz_t(), v.get_mpz_t());
    benchmark::DoNotOptimize(q);
  }
}
void BM_DivideRem_CppInt(benchmark::State& st) {
  const auto n = static_cast<size_t>(st.range(0));
  const cpp_int u(Digits(2 * n, 5)), v(Digits(n, 6));
  for (auto _ : st) {
    cpp_int q, r;
    // The operands come first and the results last here, the reverse of the order in mpz_tdiv_qr.
    boost::multiprecision::divide_qr(u, v, q, r);
    benchmark::DoNotOptimize(q);
  }
}
BENCHMARK(BM_DivideRem_Ours)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DivideRem_Gmp)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DivideRem_CppInt)->Arg(10000)->Unit(benchmark::kMillisecond);

// ---- Powers, roots, factorial, number theory ----

void BM_ModPow_Ours(benchmark::State& st) {
  // 617 decimal digits are 2047 to 2050 bits. The modulus is used as generated, so another seed
  // than 9 may change whether it is odd or even, two cases that NumberTheoryBench times
  // separately.
  const TInteger a = Ours(Digits(617, 7)), e = Ours(Digits(617, 8)), m = Ours(Digits(617, 9));
  for (auto _ : st) {
    TInteger x = a;
    x.ModPow(e, m);
    benchmark::DoNotOptimize(x);
  }
}
void BM_ModPow_Gmp(benchmark::State& st) {
  const mpz_class a(Digits(617, 7)), e(Digits(617, 8)), m(Digits(617, 9));
  mpz_class x;
  for (auto _ : st) {
    mpz_powm(x.get_mpz_t(), a.get_mpz_t(), e.get_mpz_t(), m.get_mpz_t());
    benchmark::DoNotOptimize(x);
  }
}
void BM_ModPow_CppInt(benchmark::State& st) {
  const cpp_int a(Digits(617, 7)), e(Digits(617, 8)), m(Digits(617, 9));
  for (auto _ : st) {
    cpp_int x = boost::multiprecision::powm(a, e, m);
    benchmark::DoNotOptimize(x);
  }
}
BENCHMARK(BM_ModPow_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModPow_Gmp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModPow_CppInt)->Unit(benchmark::kMillisecond);

void BM_MillerRabinM1279_Ours(benchmark::State& st) {
  // Builds 2^1279 - 1, a known prime of 386 digits. A prime must pass every round, whereas a
  // composite could end the test at the first failing one and make the time meaningless.
  TInteger p = TInteger::Create(2);
  p.Pow(1279);
  p.Subtract(1);
  for (auto _ : st) benchmark::DoNotOptimize(p.IsProbablyPrime());
}
void BM_MillerRabinM1279_Gmp(benchmark::State& st) {
  mpz_class p = 1;
  p <<= 1279;
  p -= 1;
  for (auto _ : st) benchmark::DoNotOptimize(mpz_probab_prime_p(p.get_mpz_t(), 10));
}
void BM_MillerRabinM1279_CppInt(benchmark::State& st) {
  cpp_int p = 1;
  p <<= 1279;
  p -= 1;
  // The fixed seed repeats the same bases from run to run. The generator lives outside the loop,
  // so successive passes go on drawing new bases instead of testing the same ones.
  std::mt19937 gen(1);
  for (auto _ : st) benchmark::DoNotOptimize(boost::multiprecision::miller_rabin_test(p, 10, gen));
}
BENCHMARK(BM_MillerRabinM1279_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MillerRabinM1279_Gmp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MillerRabinM1279_CppInt)->Unit(benchmark::kMillisecond);

void BM_Pow3To200000_Ours(benchmark::State& st) {
  for (auto _ : st) {
    // Pow replaces the base by the power, so x must start again from 3 in every pass. The result,
    // 3^200000, has 95425 digits.
    TInteger x = TInteger::Create(3);
    x.Pow(200000);
    benchmark::DoNotOptimize(x);
  }
}
void BM_Pow3To200000_Gmp(benchmark::State& st) {
  mpz_class x;
  for (auto _ : st) {
    mpz_ui_pow_ui(x.get_mpz_t(), 3, 200000);
    benchmark::DoNotOptimize(x);
  }
}
void BM_Pow3To200000_CppInt(benchmark::State& st) {
  for (auto _ : st) {
    // The base is wrapped in cpp_int so that the power is computed in multiprecision, not on
    // built-in numbers.
    cpp_int x = boost::multiprecision::pow(cpp_int(3), 200000);
    benchmark::DoNotOptimize(x);
  }
}
BENCHMARK(BM_Pow3To200000_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pow3To200000_Gmp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pow3To200000_CppInt)->Unit(benchmark::kMillisecond);

void BM_Sqroot_Ours(benchmark::State& st) {
  // A value of 10000 digits has an integer root of 5000 digits. The root replaces the value, hence
  // the copy in each pass.
  const TInteger a = Ours(Digits(10000, 10));
  for (auto _ : st) {
    TInteger x = a;
    x.Sqroot();
    benchmark::DoNotOptimize(x);
  }
}
void BM_Sqroot_Gmp(benchmark::State& st) {
  const mpz_class a(Digits(10000, 10));
  mpz_class x;
  for (auto _ : st) {
    mpz_sqrt(x.get_mpz_t(), a.get_mpz_t());
    benchmark::DoNotOptimize(x);
  }
}
void BM_Sqroot_CppInt(benchmark::State& st) {
  const cpp_int a(Digits(10000, 10));
  for (auto _ : st) {
    cpp_int x = boost::multiprecision::sqrt(a);
    benchmark::DoNotOptimize(x);
  }
}
BENCHMARK(BM_Sqroot_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sqroot_Gmp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sqroot_CppInt)->Unit(benchmark::kMillisecond);

void BM_Gcd_Ours(benchmark::State& st) {
  // The operands come from separate seeds, so a common factor is there by chance only, and the
  // time goes into reducing two full-length values.
  const TInteger a = Ours(Digits(10000, 11)), b = Ours(Digits(10000, 12));
  for (auto _ : st) {
    TInteger x = a;
    x.Gcd(b);
    benchmark::DoNotOptimize(x);
  }
}
void BM_Gcd_Gmp(benchmark::State& st) {
  const mpz_class a(Digits(10000, 11)), b(Digits(10000, 12));
  mpz_class x;
  for (auto _ : st) {
    mpz_gcd(x.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
    benchmark::DoNotOptimize(x);
  }
}
void BM_Gcd_CppInt(benchmark::State& st) {
  const cpp_int a(Digits(10000, 11)), b(Digits(10000, 12));
  for (auto _ : st) {
    cpp_int x = boost::multiprecision::gcd(a, b);
    benchmark::DoNotOptimize(x);
  }
}
BENCHMARK(BM_Gcd_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gcd_Gmp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gcd_CppInt)->Unit(benchmark::kMillisecond);

void BM_Factorial10000_Ours(benchmark::State& st) {
  for (auto _ : st) {
    // Factorial takes its argument from x and leaves the result there, so x is set to 10000 again
    // in each pass; a second call on the same x would start from a number of 35660 digits.
    TInteger x = TInteger::Create(10000);
    x.Factorial();
    benchmark::DoNotOptimize(x);
  }
}
void BM_Factorial10000_Gmp(benchmark::State& st) {
  mpz_class x;
  for (auto _ : st) {
    mpz_fac_ui(x.get_mpz_t(), 10000);
    benchmark::DoNotOptimize(x);
  }
}
// GMP is the only peer for the factorial; there is no cpp_int row to compare with.
BENCHMARK(BM_Factorial10000_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Factorial10000_Gmp)->Unit(benchmark::kMillisecond);

}  // namespace
