// The digits of pi by Chudnovsky's series with binary splitting, the whole
// computation of vorlane_pi_digits on TInteger against the same algorithm on
// GMP: the same split, the same number of terms, the same guard digits and
// the same order of products. Counters give each phase's seconds per run
// (series, squareRoot, product, division, text); the run without the text
// is the total less the text.
#include <benchmark/benchmark.h>
#include <gmpxx.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "PiDigits.h"

namespace {

using vorlane::examples::ChudnovskyTerms;
using vorlane::examples::kPiGuardDigits;
using vorlane::examples::PiDigits;
using vorlane::examples::TPiTimes;

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void ReportPhases(benchmark::State& st, const TPiTimes& sum) {
  const auto avg = benchmark::Counter::kAvgIterations;
  st.counters["series"] = benchmark::Counter(sum.series, avg);
  st.counters["squareRoot"] = benchmark::Counter(sum.squareRoot, avg);
  st.counters["product"] = benchmark::Counter(sum.product, avg);
  st.counters["division"] = benchmark::Counter(sum.division, avg);
  st.counters["text"] = benchmark::Counter(sum.text, avg);
}

void Add(TPiTimes& sum, const TPiTimes& t) {
  sum.series += t.series;
  sum.squareRoot += t.squareRoot;
  sum.product += t.product;
  sum.division += t.division;
  sum.text += t.text;
}

// One computation a run, its phases summed over the runs.
template <std::string (*Compute)(int64_t, TPiTimes&)>
void RunPi(benchmark::State& st) {
  const int64_t decimals = st.range(0);
  TPiTimes sum;
  for (auto _ : st) {
    TPiTimes t;
    std::string digits = Compute(decimals, t);
    benchmark::DoNotOptimize(digits);
    Add(sum, t);
  }
  ReportPhases(st, sum);
}

// ---- The same computation on GMP ----

constexpr long kA = 13591409;
constexpr long kB = 545140134;
constexpr long kQFactor = 10939058860032000;

struct GmpSplit {
  mpz_class P, Q, T;
};

void SplitGmp(long a, long b, GmpSplit& s, bool wantP) {
  if (b - a == 1) {
    if (a == 0) {
      s.P = 1;
      s.Q = 1;
      s.T = kA;
      return;
    }
    mpz_set_si(s.P.get_mpz_t(), -(6 * a - 5));
    mpz_mul_si(s.P.get_mpz_t(), s.P.get_mpz_t(), 2 * a - 1);
    mpz_mul_si(s.P.get_mpz_t(), s.P.get_mpz_t(), 6 * a - 1);
    mpz_set_si(s.Q.get_mpz_t(), kQFactor);
    for (int i = 0; i < 3; ++i) mpz_mul_si(s.Q.get_mpz_t(), s.Q.get_mpz_t(), a);
    mpz_set_si(s.T.get_mpz_t(), kB);
    mpz_mul_si(s.T.get_mpz_t(), s.T.get_mpz_t(), a);
    mpz_add_ui(s.T.get_mpz_t(), s.T.get_mpz_t(), kA);
    mpz_mul(s.T.get_mpz_t(), s.T.get_mpz_t(), s.P.get_mpz_t());
    return;
  }
  const long m = a + (b - a) / 2;
  GmpSplit right;
  SplitGmp(a, m, s, true);
  SplitGmp(m, b, right, wantP);
  mpz_mul(s.T.get_mpz_t(), s.T.get_mpz_t(), right.Q.get_mpz_t());
  mpz_mul(right.T.get_mpz_t(), right.T.get_mpz_t(), s.P.get_mpz_t());
  mpz_add(s.T.get_mpz_t(), s.T.get_mpz_t(), right.T.get_mpz_t());
  mpz_mul(s.Q.get_mpz_t(), s.Q.get_mpz_t(), right.Q.get_mpz_t());
  if (wantP) mpz_mul(s.P.get_mpz_t(), s.P.get_mpz_t(), right.P.get_mpz_t());
}

std::string PiDigitsGmp(int64_t decimals, TPiTimes& times) {
  const int64_t digits = decimals + kPiGuardDigits;
  times.terms = ChudnovskyTerms(digits);

  auto start = Clock::now();
  GmpSplit whole;
  SplitGmp(0, static_cast<long>(times.terms), whole, false);
  whole.P = 0;
  times.series = SecondsSince(start);

  start = Clock::now();
  mpz_class pi;
  mpz_ui_pow_ui(pi.get_mpz_t(), 10, static_cast<unsigned long>(2 * digits));
  mpz_mul_ui(pi.get_mpz_t(), pi.get_mpz_t(), 10005);
  mpz_sqrt(pi.get_mpz_t(), pi.get_mpz_t());
  times.squareRoot = SecondsSince(start);

  start = Clock::now();
  mpz_mul_ui(pi.get_mpz_t(), pi.get_mpz_t(), 426880);
  mpz_mul(pi.get_mpz_t(), pi.get_mpz_t(), whole.Q.get_mpz_t());
  whole.Q = 0;
  times.product = SecondsSince(start);

  start = Clock::now();
  mpz_tdiv_q(pi.get_mpz_t(), pi.get_mpz_t(), whole.T.get_mpz_t());
  times.division = SecondsSince(start);

  start = Clock::now();
  std::string text = pi.get_str();
  text.resize(static_cast<size_t>(decimals + 1));
  times.text = SecondsSince(start);
  return text;
}

void BM_Pi_Ours(benchmark::State& st) { RunPi<PiDigits>(st); }
void BM_Pi_Gmp(benchmark::State& st) { RunPi<PiDigitsGmp>(st); }

// Both peers give the same digits: checked once, before any timing, at a
// length where every engine of the division and the root takes part.
const bool kSameDigits = [] {
  TPiTimes t;
  if (PiDigits(100000, t) != PiDigitsGmp(100000, t)) {
    std::fprintf(stderr, "bench_bigint_pi: the two computations disagree\n");
    std::abort();
  }
  return true;
}();

BENCHMARK(BM_Pi_Ours)->Arg(100000)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pi_Gmp)->Arg(100000)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

}  // namespace
