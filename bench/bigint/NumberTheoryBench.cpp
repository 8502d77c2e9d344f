// Modular powers, primality, gcd and inverses: TInteger against GMP and
// cpp_int on the same decimal operands, made before timing. The operands
// come from a small generator that bench/bigint/numtheory_python.py repeats
// exactly, so CPython's int runs the same work.
#include <benchmark/benchmark.h>
#include <gmpxx.h>

#include <boost/integer/mod_inverse.hpp>
#include <boost/multiprecision/cpp_int.hpp>
#include <boost/multiprecision/miller_rabin.hpp>

#include <random>
#include <string>

#include "binary/BinaryKernel.h"
#include "numtheory/HalfGcd.h"
#include "tuning/Thresholds.h"
#include "BenchOperands.h"
#include "vorlane/UBigIntsV4.h"

namespace {

using vorlane::bench::Ours;

using boost::multiprecision::cpp_int;
using vorlane::TInteger;

std::string Digits(size_t n, uint64_t seed) { return vorlane::bench::LcgDigits(n, seed); }

// ---- ModPow: base, exponent and odd modulus of the same length ----

std::string OddModulus(size_t digits) {
  std::string m = Digits(digits, 300 + digits);
  if ((m.back() - '0') % 2 == 0) m.back() = static_cast<char>(m.back() + 1);
  return m;
}

void BM_ModPow_Ours(benchmark::State& st) {
  const auto n = static_cast<size_t>(st.range(0));
  const TInteger a = Ours(Digits(n, 100 + n)), e = Ours(Digits(n, 200 + n)), m = Ours(OddModulus(n));
  for (auto _ : st) {
    TInteger x = a;
    x.ModPow(e, m);
    benchmark::DoNotOptimize(x);
  }
}
void BM_ModPow_Gmp(benchmark::State& st) {
  const auto n = static_cast<size_t>(st.range(0));
  const mpz_class a(Digits(n, 100 + n)), e(Digits(n, 200 + n)), m(OddModulus(n));
  mpz_class x;
  for (auto _ : st) {
    mpz_powm(x.get_mpz_t(), a.get_mpz_t(), e.get_mpz_t(), m.get_mpz_t());
    benchmark::DoNotOptimize(x);
  }
}
void BM_ModPow_CppInt(benchmark::State& st) {
  const auto n = static_cast<size_t>(st.range(0));
  const cpp_int a(Digits(n, 100 + n)), e(Digits(n, 200 + n)), m(OddModulus(n));
  for (auto _ : st) {
    cpp_int x = boost::multiprecision::powm(a, e, m);
    benchmark::DoNotOptimize(x);
  }
}
// 600, 2048 and 3000 bits.
BENCHMARK(BM_ModPow_Ours)->Arg(183)->Arg(617)->Arg(904)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModPow_Gmp)->Arg(183)->Arg(617)->Arg(904)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModPow_CppInt)->Arg(183)->Arg(617)->Arg(904)->Unit(benchmark::kMicrosecond);

// ModPow with an even modulus (the division-based reduction).
void BM_ModPowEven_Ours(benchmark::State& st) {
  const TInteger a = Ours(Digits(617, 717)), e = Ours(Digits(617, 817));
  TInteger m = Ours(OddModulus(617));
  m.Add(1);
  for (auto _ : st) {
    TInteger x = a;
    x.ModPow(e, m);
    benchmark::DoNotOptimize(x);
  }
}
void BM_ModPowEven_Gmp(benchmark::State& st) {
  const mpz_class a(Digits(617, 717)), e(Digits(617, 817)), m = mpz_class(OddModulus(617)) + 1;
  mpz_class x;
  for (auto _ : st) {
    mpz_powm(x.get_mpz_t(), a.get_mpz_t(), e.get_mpz_t(), m.get_mpz_t());
    benchmark::DoNotOptimize(x);
  }
}
BENCHMARK(BM_ModPowEven_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModPowEven_Gmp)->Unit(benchmark::kMicrosecond);

// ---- Primality of 2^p - 1 ----

mpz_class MersenneMpz(unsigned long p) {
  mpz_class m = 1;
  m <<= p;
  return m - 1;
}

void BM_IsProbablyPrime_Ours(benchmark::State& st) {
  TInteger p = TInteger::Create(2);
  p.Pow(st.range(0));
  p.Subtract(1);
  for (auto _ : st) benchmark::DoNotOptimize(p.IsProbablyPrime());
}
// Ten strong-probable-prime rounds on mpz_powm with fixed bases: the same
// work as ours (the bases are drawn differently, which costs nothing).
bool GmpStrongRound(const mpz_class& n, const mpz_class& d, unsigned long s, unsigned long a) {
  const mpz_class nm1 = n - 1;
  mpz_class x;
  mpz_powm(x.get_mpz_t(), mpz_class(a).get_mpz_t(), d.get_mpz_t(), n.get_mpz_t());
  if (x == 1 || x == nm1) return true;
  for (unsigned long r = 1; r < s; ++r) {
    x = x * x % n;
    if (x == nm1) return true;
    if (x == 1) return false;
  }
  return false;
}
void BM_IsProbablyPrime_GmpPowm(benchmark::State& st) {
  const mpz_class n = MersenneMpz(static_cast<unsigned long>(st.range(0)));
  mpz_class d = n - 1;
  unsigned long s = 0;
  while (mpz_even_p(d.get_mpz_t())) {
    d >>= 1;
    ++s;
  }
  for (auto _ : st) {
    bool ok = true;
    for (unsigned long i = 0; i < 10 && ok; ++i) ok = GmpStrongRound(n, d, s, 2 + 97 * i);
    benchmark::DoNotOptimize(ok);
  }
}
void BM_IsProbablyPrime_GmpProbabPrime(benchmark::State& st) {
  const mpz_class n = MersenneMpz(static_cast<unsigned long>(st.range(0)));
  for (auto _ : st) benchmark::DoNotOptimize(mpz_probab_prime_p(n.get_mpz_t(), 10));
}
void BM_IsProbablyPrime_CppInt(benchmark::State& st) {
  cpp_int p = 1;
  p <<= static_cast<unsigned>(st.range(0));
  p -= 1;
  std::mt19937 gen(1);
  for (auto _ : st) benchmark::DoNotOptimize(boost::multiprecision::miller_rabin_test(p, 10, gen));
}
BENCHMARK(BM_IsProbablyPrime_Ours)->Arg(607)->Arg(1279)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IsProbablyPrime_GmpPowm)->Arg(607)->Arg(1279)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IsProbablyPrime_GmpProbabPrime)->Arg(607)->Arg(1279)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IsProbablyPrime_CppInt)->Arg(607)->Arg(1279)->Unit(benchmark::kMicrosecond);

// One strong-probable-prime round with base 3 on 2^607 - 1, conversion of
// the value into words included.
void BM_StrongRound607_Ours(benchmark::State& st) {
  using namespace vorlane::bigint_detail;
  TInteger p = TInteger::Create(2);
  p.Pow(607);
  p.Subtract(1);
  for (auto _ : st) {
    const TWords n = MagnitudeWords(p);
    TWords d = n;
    d[0] -= 1;
    d[0] = (d[0] >> 1) | (d[1] << 63);
    for (size_t i = 1; i + 1 < d.size(); ++i) d[i] = (d[i] >> 1) | (d[i + 1] << 63);
    d.back() >>= 1;
    TrimWords(d);
    const Montgomery mont(n);
    benchmark::DoNotOptimize(StrongProbablePrimeRound(mont, d, 1, 3));
  }
}
void BM_StrongRound607_Gmp(benchmark::State& st) {
  const mpz_class n = MersenneMpz(607);
  const mpz_class d = (n - 1) / 2;
  for (auto _ : st) benchmark::DoNotOptimize(GmpStrongRound(n, d, 1, 3));
}
BENCHMARK(BM_StrongRound607_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StrongRound607_Gmp)->Unit(benchmark::kMicrosecond);

// ---- Gcd of two values of the same length ----

void BM_Gcd_Ours(benchmark::State& st) {
  const auto n = static_cast<size_t>(st.range(0));
  const TInteger a = Ours(Digits(n, 1000 + n)), b = Ours(Digits(n, 2000 + n));
  for (auto _ : st) {
    TInteger x = a;
    x.Gcd(b);
    benchmark::DoNotOptimize(x);
  }
}
void BM_Gcd_Gmp(benchmark::State& st) {
  const auto n = static_cast<size_t>(st.range(0));
  const mpz_class a(Digits(n, 1000 + n)), b(Digits(n, 2000 + n));
  mpz_class x;
  for (auto _ : st) {
    mpz_gcd(x.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
    benchmark::DoNotOptimize(x);
  }
}
void BM_Gcd_CppInt(benchmark::State& st) {
  const auto n = static_cast<size_t>(st.range(0));
  const cpp_int a(Digits(n, 1000 + n)), b(Digits(n, 2000 + n));
  for (auto _ : st) {
    cpp_int x = boost::multiprecision::gcd(a, b);
    benchmark::DoNotOptimize(x);
  }
}
BENCHMARK(BM_Gcd_Ours)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gcd_Gmp)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gcd_CppInt)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
// Where the half-gcd takes most of the work (cpp_int's quadratic gcd would
// take minutes here).
BENCHMARK(BM_Gcd_Ours)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gcd_Gmp)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The half-gcd's switch point: the public Gcd and InvMod with the gcd and
// inverse thresholds set to range(1) words (the base case as it is), so
// that both sides of a switch run in one binary and one run.
void BM_GcdSwitch(benchmark::State& st) {
  namespace d = vorlane::bigint_detail;
  const auto n = static_cast<size_t>(st.range(0));
  const TInteger a = Ours(Digits(n, 1000 + n)), b = Ours(Digits(n, 2000 + n));
  d::TTuningOverride tuning;
  tuning->halfGcdFromWords = static_cast<size_t>(st.range(1));
  for (auto _ : st) {
    TInteger x = a;
    x.Gcd(b);
    benchmark::DoNotOptimize(x);
  }
}
BENCHMARK(BM_GcdSwitch)
    ->ArgsProduct({{10000, 30000, 100000}, {400, 700, 1000, 1500, 2000, 4000, 6000, 1 << 30}})
    ->Unit(benchmark::kMillisecond);

// ---- InvMod: a 617-digit value modulo a 617-digit odd modulus ----

// The value to invert at n digits, raised by one until it is prime to the
// modulus, so that every row converts a full-length inverse back (at 10^5
// digits the generated pair shares the factor 11; the shorter pairs are
// coprime as generated and so stay as the Python script makes them).
std::string InvertibleValue(size_t n) {
  mpz_class a(Digits(n, 3000 + n));
  const mpz_class m(OddModulus(n));
  mpz_class g;
  for (;;) {
    mpz_gcd(g.get_mpz_t(), a.get_mpz_t(), m.get_mpz_t());
    if (g == 1) return a.get_str(10);
    ++a;
  }
}

void BM_InvMod_Ours(benchmark::State& st) {
  const auto n = static_cast<size_t>(st.range(0));
  const TInteger a = Ours(InvertibleValue(n)), m = Ours(OddModulus(n));
  for (auto _ : st) {
    TInteger x = a;
    x.InvMod(m);
    benchmark::DoNotOptimize(x);
  }
}
void BM_InvMod_Gmp(benchmark::State& st) {
  const auto n = static_cast<size_t>(st.range(0));
  const mpz_class a(InvertibleValue(n)), m(OddModulus(n));
  mpz_class x;
  for (auto _ : st) {
    benchmark::DoNotOptimize(mpz_invert(x.get_mpz_t(), a.get_mpz_t(), m.get_mpz_t()));
    benchmark::DoNotOptimize(x);
  }
}
void BM_InvMod_CppInt(benchmark::State& st) {
  const auto n = static_cast<size_t>(st.range(0));
  const cpp_int a(InvertibleValue(n)), m(OddModulus(n));
  for (auto _ : st) {
    cpp_int x = boost::integer::mod_inverse(a, m);
    benchmark::DoNotOptimize(x);
  }
}
BENCHMARK(BM_InvMod_Ours)->Arg(617)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InvMod_Gmp)->Arg(617)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InvMod_CppInt)->Arg(617)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InvMod_Ours)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InvMod_Gmp)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// The blocked Lehmer passes: the public Gcd (kind 0) and InvMod (kind 1)
// at n digits with the passes on the leading `block` words from `blockFrom`
// words on (a blockFrom above the operands' length turns them off).
void BM_GcdBlock(benchmark::State& st) {
  namespace d = vorlane::bigint_detail;
  const auto n = static_cast<size_t>(st.range(0));
  const bool inverse = st.range(1) == 1;
  const TInteger a = Ours(inverse ? InvertibleValue(n) : Digits(n, 1000 + n));
  const TInteger b = Ours(inverse ? OddModulus(n) : Digits(n, 2000 + n));
  d::TTuningOverride tuning;
  tuning->lehmerBlocksFromWords = static_cast<size_t>(st.range(2));
  tuning->lehmerBlockWords = static_cast<size_t>(st.range(3));
  for (auto _ : st) {
    TInteger x = a;
    if (inverse)
      x.InvMod(b);
    else
      x.Gcd(b);
    benchmark::DoNotOptimize(x);
  }
}
// The inverse's switch to the half-gcd, as BM_GcdSwitch for the gcd.
void BM_InvModSwitch(benchmark::State& st) {
  namespace d = vorlane::bigint_detail;
  const auto n = static_cast<size_t>(st.range(0));
  const TInteger a = Ours(InvertibleValue(n)), m = Ours(OddModulus(n));
  d::TTuningOverride tuning;
  tuning->halfGcdInverseFromWords = static_cast<size_t>(st.range(1));
  for (auto _ : st) {
    TInteger x = a;
    x.InvMod(m);
    benchmark::DoNotOptimize(x);
  }
}
BENCHMARK(BM_InvModSwitch)
    ->ArgsProduct({{30000, 100000}, {1000, 2000, 3000, 4000, 1 << 30}})
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_GcdBlock)
    ->ArgsProduct({{1000, 10000}, {0, 1}, {96, 128, 192, 1 << 30}, {48, 64, 80, 96, 128}})
    ->Unit(benchmark::kMicrosecond);

// ---- The conversion into and out of words, which every call above pays ----

void BM_ToWords(benchmark::State& st) {
  const TInteger a = Ours(Digits(static_cast<size_t>(st.range(0)), 5));
  for (auto _ : st) benchmark::DoNotOptimize(vorlane::bigint_detail::MagnitudeWords(a));
}
void BM_FromWords(benchmark::State& st) {
  const auto w = vorlane::bigint_detail::MagnitudeWords(Ours(Digits(static_cast<size_t>(st.range(0)), 5)));
  TInteger x = TInteger::Create(0);
  for (auto _ : st) {
    vorlane::bigint_detail::AssignWords(x, w, 1);
    benchmark::DoNotOptimize(x);
  }
}
// The same value written back in decimal by GMP, the peer of BM_FromWords.
void BM_FromWords_Gmp(benchmark::State& st) {
  const mpz_class a(Digits(static_cast<size_t>(st.range(0)), 5));
  std::string s;
  for (auto _ : st) {
    s = a.get_str(10);
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_ToWords)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FromWords)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FromWords_Gmp)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond);

// Word products of two n-word operands, for the thresholds of the binary
// kernel: range(1) 0 is MulWords as chosen, 1 the transform product alone,
// 2 MulWords with the transform switched off, 3 with Karatsuba switched off
// too (schoolbook alone), 4 SqrWords as chosen; GMP's mpn_mul_n is the
// peer.
void BM_MulWords(benchmark::State& st) {
  namespace d = vorlane::bigint_detail;
  const auto n = static_cast<size_t>(st.range(0));
  std::mt19937_64 rng(5);
  d::TWords a(n), b(n), r(2 * n);
  for (size_t i = 0; i < n; ++i) {
    a[i] = rng();
    b[i] = rng();
  }
  d::TTuningOverride tuning;
  if (st.range(1) >= 2) tuning->wordTransformFromWords = ~size_t{0};
  if (st.range(1) == 3) tuning->karatsubaFromWords = ~size_t{0};
  for (auto _ : st) {
    if (st.range(1) == 1)
      d::MulWordsTransform(a.data(), n, b.data(), n, r.data());
    else if (st.range(1) == 4)
      d::SqrWords(a.data(), n, r.data());
    else
      d::MulWords(a.data(), n, b.data(), n, r.data());
    benchmark::DoNotOptimize(r.data());
  }
}
void BM_MulWords_Gmp(benchmark::State& st) {
  const auto n = static_cast<size_t>(st.range(0));
  std::mt19937_64 rng(5);
  std::vector<mp_limb_t> a(n), b(n), r(2 * n);
  for (size_t i = 0; i < n; ++i) {
    a[i] = rng();
    b[i] = rng();
  }
  for (auto _ : st) {
    mpn_mul_n(r.data(), a.data(), b.data(), static_cast<mp_size_t>(n));
    benchmark::DoNotOptimize(r.data());
  }
}
BENCHMARK(BM_MulWords)
    ->ArgsProduct({{4, 8, 16, 32, 64, 128, 256, 384, 512, 768, 1024, 1536, 2048, 4096, 16384}, {0, 1, 2, 3, 4}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MulWords_Gmp)->RangeMultiplier(2)->Range(4, 16384)->Unit(benchmark::kMicrosecond);

}  // namespace
