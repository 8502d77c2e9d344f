// TInteger against GMP and cpp_int at the lengths most callers hold (20, 100
// and 500 decimal digits, and word-sized values), where the fixed cost of a
// call weighs as much as the limbs. Every family runs the same operands for
// all three; bench/bigint/short_python.py runs CPython's int on the same
// digits (the generator below is repeated there).
//
// Two forms of each arithmetic family:
// - reused values (the `_Ours`, `_Gmp`, `_CppInt` rows): the result lands in
//   a value that already has storage, as in a loop. Ours includes the one
//   Assign a caller writes because the method works in place (c.Assign(a);
//   c.Mult(b)), against mpz_mul(c, a, b) and c = a * b.
// - fresh values (`Fresh` families): a new value per result (c = a * b into
//   a new variable), so that each call pays for its first storage.
#include <benchmark/benchmark.h>
#include <gmpxx.h>

#include <boost/multiprecision/cpp_int.hpp>

#include <cstdint>
#include <string>

#include "BenchOperands.h"
#include "vorlane/UBigIntsV4.h"

namespace {

using boost::multiprecision::cpp_int;
using vorlane::TInteger;

// The digits of the Python peer's generator (BenchOperands.h).
std::string Digits(int64_t n, uint64_t seed) {
  return vorlane::bench::LcgDigits(static_cast<size_t>(n), seed);
}

using vorlane::bench::Ours;

// Operands of a family: a and b of n digits (u of 2n digits for division).
struct Operands {
  std::string a, b, u;
  explicit Operands(int64_t n) : a(Digits(n, 1000 + n)), b(Digits(n, 2000 + n)), u(Digits(2 * n, 3000 + n)) {}
};

// ---- Add, Mult, Square: reused values ----

void BM_Add_Ours(benchmark::State& st) {
  const Operands o(st.range(0));
  const TInteger a = Ours(o.a), b = Ours(o.b);
  TInteger c = TInteger::Create(0);
  for (auto _ : st) {
    c.Assign(a);
    c.Add(b);
    benchmark::DoNotOptimize(c);
  }
}
void BM_Add_Gmp(benchmark::State& st) {
  const Operands o(st.range(0));
  const mpz_class a(o.a), b(o.b);
  mpz_class c;
  for (auto _ : st) {
    mpz_add(c.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
    benchmark::DoNotOptimize(c);
  }
}
void BM_Add_CppInt(benchmark::State& st) {
  const Operands o(st.range(0));
  const cpp_int a(o.a), b(o.b);
  cpp_int c;
  for (auto _ : st) {
    c = a + b;
    benchmark::DoNotOptimize(c);
  }
}

void BM_Subtract_Ours(benchmark::State& st) {
  const Operands o(st.range(0));
  const TInteger a = Ours(o.a), b = Ours(o.b);
  TInteger c = TInteger::Create(0);
  for (auto _ : st) {
    c.Assign(a);
    c.Subtract(b);
    benchmark::DoNotOptimize(c);
  }
}
void BM_Subtract_Gmp(benchmark::State& st) {
  const Operands o(st.range(0));
  const mpz_class a(o.a), b(o.b);
  mpz_class c;
  for (auto _ : st) {
    mpz_sub(c.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
    benchmark::DoNotOptimize(c);
  }
}
void BM_Subtract_CppInt(benchmark::State& st) {
  const Operands o(st.range(0));
  const cpp_int a(o.a), b(o.b);
  cpp_int c;
  for (auto _ : st) {
    c = a - b;
    benchmark::DoNotOptimize(c);
  }
}

void BM_Mult_Ours(benchmark::State& st) {
  const Operands o(st.range(0));
  const TInteger a = Ours(o.a), b = Ours(o.b);
  TInteger c = TInteger::Create(0);
  for (auto _ : st) {
    c.Assign(a);
    c.Mult(b);
    benchmark::DoNotOptimize(c);
  }
}
void BM_Mult_Gmp(benchmark::State& st) {
  const Operands o(st.range(0));
  const mpz_class a(o.a), b(o.b);
  mpz_class c;
  for (auto _ : st) {
    mpz_mul(c.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
    benchmark::DoNotOptimize(c);
  }
}
void BM_Mult_CppInt(benchmark::State& st) {
  const Operands o(st.range(0));
  const cpp_int a(o.a), b(o.b);
  cpp_int c;
  for (auto _ : st) {
    c = a * b;
    benchmark::DoNotOptimize(c);
  }
}

void BM_Square_Ours(benchmark::State& st) {
  const Operands o(st.range(0));
  const TInteger a = Ours(o.a);
  TInteger c = TInteger::Create(0);
  for (auto _ : st) {
    c.Assign(a);
    c.Square();
    benchmark::DoNotOptimize(c);
  }
}
void BM_FastSquare_Ours(benchmark::State& st) {
  const Operands o(st.range(0));
  const TInteger a = Ours(o.a);
  TInteger c = TInteger::Create(0);
  for (auto _ : st) {
    c.Assign(a);
    c.FastSquare();
    benchmark::DoNotOptimize(c);
  }
}
void BM_Square_Gmp(benchmark::State& st) {
  const Operands o(st.range(0));
  const mpz_class a(o.a);
  mpz_class c;
  for (auto _ : st) {
    mpz_mul(c.get_mpz_t(), a.get_mpz_t(), a.get_mpz_t());
    benchmark::DoNotOptimize(c);
  }
}
void BM_Square_CppInt(benchmark::State& st) {
  const Operands o(st.range(0));
  const cpp_int a(o.a);
  cpp_int c;
  for (auto _ : st) {
    c = a * a;
    benchmark::DoNotOptimize(c);
  }
}

// ---- DivideRem: 2n digits by n digits, quotient and remainder ----

void BM_DivideRem_Ours(benchmark::State& st) {
  const Operands o(st.range(0));
  const TInteger u = Ours(o.u), v = Ours(o.b);
  TInteger q = TInteger::Create(0), r = TInteger::Create(0);
  for (auto _ : st) {
    q.Assign(u);
    q.DivideRem(v, r);
    benchmark::DoNotOptimize(q);
    benchmark::DoNotOptimize(r);
  }
}
void BM_DivideRem_Gmp(benchmark::State& st) {
  const Operands o(st.range(0));
  const mpz_class u(o.u), v(o.b);
  mpz_class q, r;
  for (auto _ : st) {
    mpz_tdiv_qr(q.get_mpz_t(), r.get_mpz_t(), u.get_mpz_t(), v.get_mpz_t());
    benchmark::DoNotOptimize(q);
    benchmark::DoNotOptimize(r);
  }
}
void BM_DivideRem_CppInt(benchmark::State& st) {
  const Operands o(st.range(0));
  const cpp_int u(o.u), v(o.b);
  cpp_int q, r;
  for (auto _ : st) {
    boost::multiprecision::divide_qr(u, v, q, r);
    benchmark::DoNotOptimize(q);
    benchmark::DoNotOptimize(r);
  }
}

// ---- Gcd and Sqroot of n-digit values ----

void BM_Gcd_Ours(benchmark::State& st) {
  const Operands o(st.range(0));
  const TInteger a = Ours(o.a), b = Ours(o.b);
  TInteger c = TInteger::Create(0);
  for (auto _ : st) {
    c.Assign(a);
    c.Gcd(b);
    benchmark::DoNotOptimize(c);
  }
}
void BM_Gcd_Gmp(benchmark::State& st) {
  const Operands o(st.range(0));
  const mpz_class a(o.a), b(o.b);
  mpz_class c;
  for (auto _ : st) {
    mpz_gcd(c.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
    benchmark::DoNotOptimize(c);
  }
}
void BM_Gcd_CppInt(benchmark::State& st) {
  const Operands o(st.range(0));
  const cpp_int a(o.a), b(o.b);
  cpp_int c;
  for (auto _ : st) {
    c = boost::multiprecision::gcd(a, b);
    benchmark::DoNotOptimize(c);
  }
}

void BM_Sqroot_Ours(benchmark::State& st) {
  const Operands o(st.range(0));
  const TInteger a = Ours(o.a);
  TInteger c = TInteger::Create(0);
  for (auto _ : st) {
    c.Assign(a);
    c.Sqroot();
    benchmark::DoNotOptimize(c);
  }
}
void BM_Sqroot_Gmp(benchmark::State& st) {
  const Operands o(st.range(0));
  const mpz_class a(o.a);
  mpz_class c;
  for (auto _ : st) {
    mpz_sqrt(c.get_mpz_t(), a.get_mpz_t());
    benchmark::DoNotOptimize(c);
  }
}
void BM_Sqroot_CppInt(benchmark::State& st) {
  const Operands o(st.range(0));
  const cpp_int a(o.a);
  cpp_int c;
  for (auto _ : st) {
    c = boost::multiprecision::sqrt(a);
    benchmark::DoNotOptimize(c);
  }
}

// ---- ModPow: base, exponent and odd modulus of the same bit length ----

// The operands of a modular power of `bits` bits: a base and an exponent
// below the modulus, and an odd modulus with its top bit set, as decimal
// text from the digit generator (the Python script builds the same).
struct PowOperands {
  std::string b, e, m;
  explicit PowOperands(int64_t bits) {
    const mpz_class top = mpz_class(1) << static_cast<unsigned long>(bits - 1);
    const auto digits = static_cast<int64_t>(static_cast<double>(bits) * 0.30103) + 2;
    const mpz_class mod = top + mpz_class(Digits(digits, 4000 + bits)) % top;
    const mpz_class odd = mod % 2 == 0 ? mpz_class(mod + 1) : mod;
    m = odd.get_str();
    b = mpz_class(mpz_class(Digits(digits, 5000 + bits)) % odd).get_str();
    e = mpz_class(mpz_class(Digits(digits, 6000 + bits)) % odd).get_str();
  }
};

void BM_ModPowBits_Ours(benchmark::State& st) {
  const PowOperands o(st.range(0));
  const TInteger b = Ours(o.b), e = Ours(o.e), m = Ours(o.m);
  TInteger c = TInteger::Create(0);
  for (auto _ : st) {
    c.Assign(b);
    c.ModPow(e, m);
    benchmark::DoNotOptimize(c);
  }
}
void BM_ModPowBits_Gmp(benchmark::State& st) {
  const PowOperands o(st.range(0));
  const mpz_class b(o.b), e(o.e), m(o.m);
  mpz_class c;
  for (auto _ : st) {
    mpz_powm(c.get_mpz_t(), b.get_mpz_t(), e.get_mpz_t(), m.get_mpz_t());
    benchmark::DoNotOptimize(c);
  }
}
void BM_ModPowBits_CppInt(benchmark::State& st) {
  const PowOperands o(st.range(0));
  const cpp_int b(o.b), e(o.e), m(o.m);
  cpp_int c;
  for (auto _ : st) {
    c = boost::multiprecision::powm(b, e, m);
    benchmark::DoNotOptimize(c);
  }
}

// ---- Word-sized values ----

// Values that change every call, so that no peer can keep a result: the
// low bits of a counter under a fixed 60-bit value.
constexpr int64_t kWord = 1152921504606846976 - 123456789;

void BM_AssignInt64_Ours(benchmark::State& st) {
  TInteger c = TInteger::Create(0);
  int64_t i = 0;
  for (auto _ : st) {
    c.Assign(kWord - (++i & 1023));
    benchmark::DoNotOptimize(c);
  }
}
void BM_AssignInt64_Gmp(benchmark::State& st) {
  mpz_class c;
  int64_t i = 0;
  for (auto _ : st) {
    mpz_set_si(c.get_mpz_t(), kWord - (++i & 1023));
    benchmark::DoNotOptimize(c);
  }
}
void BM_AssignInt64_CppInt(benchmark::State& st) {
  cpp_int c;
  int64_t i = 0;
  for (auto _ : st) {
    c = kWord - (++i & 1023);
    benchmark::DoNotOptimize(c);
  }
}

// Adds 1 to a word-sized value that stays word-sized.
void BM_AddOne_Ours(benchmark::State& st) {
  TInteger c = TInteger::Create(kWord);
  for (auto _ : st) {
    c.Add(1);
    benchmark::DoNotOptimize(c);
  }
}
void BM_AddOne_Gmp(benchmark::State& st) {
  mpz_class c(std::to_string(kWord));
  for (auto _ : st) {
    mpz_add_ui(c.get_mpz_t(), c.get_mpz_t(), 1);
    benchmark::DoNotOptimize(c);
  }
}
void BM_AddOne_CppInt(benchmark::State& st) {
  cpp_int c(kWord);
  for (auto _ : st) {
    c += 1;
    benchmark::DoNotOptimize(c);
  }
}

void BM_ToInt64_Ours(benchmark::State& st) {
  const TInteger c = TInteger::Create(kWord);
  for (auto _ : st) {
    int64_t n = 0;
    benchmark::DoNotOptimize(c.ConvertToInt64(n));
    benchmark::DoNotOptimize(n);
  }
}
void BM_ToInt64_Gmp(benchmark::State& st) {
  const mpz_class c(std::to_string(kWord));
  for (auto _ : st) {
    // The same range check as ours, then the value.
    const bool fits = mpz_fits_slong_p(c.get_mpz_t()) != 0;
    benchmark::DoNotOptimize(fits);
    int64_t n = fits ? mpz_get_si(c.get_mpz_t()) : 0;
    benchmark::DoNotOptimize(n);
  }
}
void BM_ToInt64_CppInt(benchmark::State& st) {
  const cpp_int c(kWord);
  for (auto _ : st) {
    auto n = c.convert_to<int64_t>();
    benchmark::DoNotOptimize(n);
  }
}

// ---- Decimal text in and out ----

void BM_Parse_Ours(benchmark::State& st) {
  const std::string s = Digits(st.range(0), 7000 + st.range(0));
  TInteger c = TInteger::Create(0);
  for (auto _ : st) {
    c.Assign(std::string_view(s));
    benchmark::DoNotOptimize(c);
  }
}
void BM_Parse_Gmp(benchmark::State& st) {
  const std::string s = Digits(st.range(0), 7000 + st.range(0));
  mpz_class c;
  for (auto _ : st) {
    mpz_set_str(c.get_mpz_t(), s.c_str(), 10);
    benchmark::DoNotOptimize(c);
  }
}
void BM_Parse_CppInt(benchmark::State& st) {
  const std::string s = Digits(st.range(0), 7000 + st.range(0));
  cpp_int c;
  for (auto _ : st) {
    c.assign(s);
    benchmark::DoNotOptimize(c);
  }
}
void BM_Print_Ours(benchmark::State& st) {
  TInteger c = Ours(Digits(st.range(0), 8000 + st.range(0)));
  for (auto _ : st) benchmark::DoNotOptimize(c.ConvertToDecimalString(false));
}
void BM_Print_Gmp(benchmark::State& st) {
  const mpz_class c(Digits(st.range(0), 8000 + st.range(0)));
  for (auto _ : st) benchmark::DoNotOptimize(c.get_str());
}
// g++ 12 sees an impossible overlap in cpp_int's string assignment once it
// is inlined here; the peer's code is not ours to change.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
void BM_Print_CppInt(benchmark::State& st) {
  const cpp_int c(Digits(st.range(0), 8000 + st.range(0)));
  for (auto _ : st) benchmark::DoNotOptimize(c.str());
}
#pragma GCC diagnostic pop

// ---- Fresh values: a new variable per result ----

void BM_FreshAdd_Ours(benchmark::State& st) {
  const Operands o(st.range(0));
  const TInteger a = Ours(o.a), b = Ours(o.b);
  for (auto _ : st) {
    TInteger c = a + b;
    benchmark::DoNotOptimize(c);
  }
}
void BM_FreshAdd_Gmp(benchmark::State& st) {
  const Operands o(st.range(0));
  const mpz_class a(o.a), b(o.b);
  for (auto _ : st) {
    mpz_class c = a + b;
    benchmark::DoNotOptimize(c);
  }
}
void BM_FreshAdd_CppInt(benchmark::State& st) {
  const Operands o(st.range(0));
  const cpp_int a(o.a), b(o.b);
  for (auto _ : st) {
    cpp_int c = a + b;
    benchmark::DoNotOptimize(c);
  }
}
void BM_FreshMult_Ours(benchmark::State& st) {
  const Operands o(st.range(0));
  const TInteger a = Ours(o.a), b = Ours(o.b);
  for (auto _ : st) {
    TInteger c = a * b;
    benchmark::DoNotOptimize(c);
  }
}
void BM_FreshMult_Gmp(benchmark::State& st) {
  const Operands o(st.range(0));
  const mpz_class a(o.a), b(o.b);
  for (auto _ : st) {
    mpz_class c = a * b;
    benchmark::DoNotOptimize(c);
  }
}
void BM_FreshMult_CppInt(benchmark::State& st) {
  const Operands o(st.range(0));
  const cpp_int a(o.a), b(o.b);
  for (auto _ : st) {
    cpp_int c = a * b;
    benchmark::DoNotOptimize(c);
  }
}
void BM_FreshSquare_Ours(benchmark::State& st) {
  const Operands o(st.range(0));
  const TInteger a = Ours(o.a);
  for (auto _ : st) {
    TInteger c = a;
    c.Square();
    benchmark::DoNotOptimize(c);
  }
}
void BM_FreshSquare_Gmp(benchmark::State& st) {
  const Operands o(st.range(0));
  const mpz_class a(o.a);
  for (auto _ : st) {
    mpz_class c = a * a;
    benchmark::DoNotOptimize(c);
  }
}
void BM_FreshSquare_CppInt(benchmark::State& st) {
  const Operands o(st.range(0));
  const cpp_int a(o.a);
  for (auto _ : st) {
    cpp_int c = a * a;
    benchmark::DoNotOptimize(c);
  }
}
void BM_FreshDivideRem_Ours(benchmark::State& st) {
  const Operands o(st.range(0));
  const TInteger u = Ours(o.u), v = Ours(o.b);
  for (auto _ : st) {
    TInteger q = u, r;
    q.DivideRem(v, r);
    benchmark::DoNotOptimize(q);
    benchmark::DoNotOptimize(r);
  }
}
void BM_FreshDivideRem_Gmp(benchmark::State& st) {
  const Operands o(st.range(0));
  const mpz_class u(o.u), v(o.b);
  for (auto _ : st) {
    mpz_class q, r;
    mpz_tdiv_qr(q.get_mpz_t(), r.get_mpz_t(), u.get_mpz_t(), v.get_mpz_t());
    benchmark::DoNotOptimize(q);
    benchmark::DoNotOptimize(r);
  }
}
void BM_FreshDivideRem_CppInt(benchmark::State& st) {
  const Operands o(st.range(0));
  const cpp_int u(o.u), v(o.b);
  for (auto _ : st) {
    cpp_int q, r;
    boost::multiprecision::divide_qr(u, v, q, r);
    benchmark::DoNotOptimize(q);
    benchmark::DoNotOptimize(r);
  }
}

void Lengths(benchmark::internal::Benchmark* b) {
  for (int64_t n : {20, 100, 500}) b->Arg(n);
}
void Bits(benchmark::internal::Benchmark* b) {
  for (int64_t n : {64, 256, 1024}) b->Arg(n);
}

#define VORLANE_PEERS(family, args)                 \
  BENCHMARK(BM_##family##_Ours)->Apply(args);       \
  BENCHMARK(BM_##family##_Gmp)->Apply(args);        \
  BENCHMARK(BM_##family##_CppInt)->Apply(args)

VORLANE_PEERS(Add, Lengths);
VORLANE_PEERS(Subtract, Lengths);
VORLANE_PEERS(Mult, Lengths);
VORLANE_PEERS(Square, Lengths);
BENCHMARK(BM_FastSquare_Ours)->Apply(Lengths);
VORLANE_PEERS(DivideRem, Lengths);
VORLANE_PEERS(Gcd, Lengths);
VORLANE_PEERS(Sqroot, Lengths);
VORLANE_PEERS(ModPowBits, Bits);
VORLANE_PEERS(Parse, Lengths);
VORLANE_PEERS(Print, Lengths);
VORLANE_PEERS(FreshAdd, Lengths);
VORLANE_PEERS(FreshMult, Lengths);
VORLANE_PEERS(FreshSquare, Lengths);
VORLANE_PEERS(FreshDivideRem, Lengths);
BENCHMARK(BM_AssignInt64_Ours);
BENCHMARK(BM_AssignInt64_Gmp);
BENCHMARK(BM_AssignInt64_CppInt);
BENCHMARK(BM_AddOne_Ours);
BENCHMARK(BM_AddOne_Gmp);
BENCHMARK(BM_AddOne_CppInt);
BENCHMARK(BM_ToInt64_Ours);
BENCHMARK(BM_ToInt64_Gmp);
BENCHMARK(BM_ToInt64_CppInt);

}  // namespace
