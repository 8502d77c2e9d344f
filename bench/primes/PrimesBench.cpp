// The prime table, primality and factoring around 10^12, and the 64-bit
// generator, each beside its peers: a plain odd-only sieve and primesieve for
// the table, FLINT for primality, trial division by the table primes and
// FLINT for factoring.
#include <benchmark/benchmark.h>
#include <flint/ulong_extras.h>

#include <cstddef>
#include <cstdint>
#include <primesieve.hpp>
#include <vector>

#include "vorlane/MathsLib.h"

namespace {

// Sets the range of the two peer sieves only; TPrimes is constructed without a bound.
constexpr int64_t kTableTop = 1000003;
constexpr int64_t kFrom = 1000000000000;
constexpr int64_t kPrimalityCount = 100000;
constexpr int64_t kFactorCount = 10000;

// ---------------------------------------------------------------------------
// Building the table of primes up to 1000003.

void BM_Table_TPrimes(benchmark::State& state) {
  for (auto _ : state) {
    const vorlane::TPrimes t;
    benchmark::DoNotOptimize(t.Prime.data());
  }
}
BENCHMARK(BM_Table_TPrimes)->Unit(benchmark::kMillisecond);

// The plain odd-only sieve: one byte per odd number, crossing from p^2, the
// primes collected into a vector like the table's.
void BM_Table_PlainOddSieve(benchmark::State& state) {
  for (auto _ : state) {
    // Index i stands for the odd number 2i + 1, so the 500002 entries end at index 500001, which
    // is 1000003 itself.
    const std::size_t entries = kTableTop / 2 + 1;
    std::vector<char> composite(entries, 0);
    for (std::size_t p = 3; p * p <= kTableTop; p += 2) {
      if (composite[p / 2] != 0) continue;
      // For p = 3 this starts at index 4, the number 9. A step of p in the index is 2p in the
      // number, so it goes on to 15 and passes over the even multiples, which have no entry.
      for (std::size_t j = p * p / 2; j < entries; j += p) composite[j] = 1;
    }
    std::vector<int64_t> primes;
    // Exactly enough for the 78499 primes up to 1000003 and the leading -1, so the vector never
    // reallocates.
    primes.reserve(78500);
    // A filler for slot 0, so that the k-th prime sits at index k.
    primes.push_back(-1);
    primes.push_back(2);
    // Index 0 stands for 1, which is not a prime but is never crossed out, so the scan starts at
    // 1.
    for (std::size_t i = 1; i < entries; ++i) {
      if (composite[i] == 0) primes.push_back(static_cast<int64_t>(2 * i + 1));
    }
    benchmark::DoNotOptimize(primes.data());
  }
}
BENCHMARK(BM_Table_PlainOddSieve)->Unit(benchmark::kMillisecond);

void BM_Table_primesieve(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<int64_t> primes;
    primesieve::generate_primes(kTableTop, &primes);
    benchmark::DoNotOptimize(primes.data());
  }
}
BENCHMARK(BM_Table_primesieve)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------
// Primality of the 10^5 integers from 10^12.

void BM_IsPrime1e12_TPrimes(benchmark::State& state) {
  // Built outside the loop, so only the queries are timed.
  const vorlane::TPrimes t;
  for (auto _ : state) {
    int count = 0;
    for (int64_t n = kFrom; n < kFrom + kPrimalityCount; ++n) count += t.IsPrime(n) ? 1 : 0;
    benchmark::DoNotOptimize(count);
  }
}
BENCHMARK(BM_IsPrime1e12_TPrimes)->Unit(benchmark::kMillisecond);

void BM_IsPrime1e12_FlintNIsPrime(benchmark::State& state) {
  for (auto _ : state) {
    int count = 0;
    for (int64_t n = kFrom; n < kFrom + kPrimalityCount; ++n) count += n_is_prime(static_cast<ulong>(n));
    benchmark::DoNotOptimize(count);
  }
}
BENCHMARK(BM_IsPrime1e12_FlintNIsPrime)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------
// Factoring the 10^4 integers from 10^12.

void BM_Factor1e12_TPrimes(benchmark::State& state) {
  vorlane::TPrimes t;
  for (auto _ : state) {
    int64_t total = 0;
    for (int64_t n = kFrom; n < kFrom + kFactorCount; ++n) {
      t.GetFactors(n);
      // The count is read from the object straight after the call that sets it, which is why t is
      // not const here.
      total += t.nbrfactors;
    }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_Factor1e12_TPrimes)->Unit(benchmark::kMillisecond);

// Trial division by the primes to 10^6 up to the square root of what is left.
void BM_Factor1e12_TrialDivision(benchmark::State& state) {
  const vorlane::TPrimes t;
  // Slot 0 holds no prime and must be left out: with a -1 there, m % p would be 0 for good and the
  // inner loop would not end.
  const std::vector<int64_t> primes(t.Prime.begin() + 1, t.Prime.end());
  for (auto _ : state) {
    int64_t total = 0;
    for (int64_t n = kFrom; n < kFrom + kFactorCount; ++n) {
      int64_t m = n;
      for (const int64_t p : primes) {
        // Once p * p exceeds what is left, m is 1 or a prime. With 12, dividing by 2 twice leaves
        // 3, the loop stops at p = 3 since 9 > 3, and the leftover 3 makes the total 3.
        if (p * p > m) break;
        while (m % p == 0) {
          m /= p;
          ++total;
        }
      }
      if (m > 1) ++total;
    }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_Factor1e12_TrialDivision)->Unit(benchmark::kMillisecond);

void BM_Factor1e12_FlintNFactor(benchmark::State& state) {
  for (auto _ : state) {
    int64_t total = 0;
    for (int64_t n = kFrom; n < kFrom + kFactorCount; ++n) {
      n_factor_t f;
      // n_factor adds to the structure it is given, so it has to be emptied for each number.
      n_factor_init(&f);
      n_factor(&f, static_cast<ulong>(n), 0);
      // num counts distinct primes, while the trial division counts repeats: 10^12 = 2^12 * 5^12
      // adds 2 here and 24 there. The totals only keep the work from being optimised away.
      total += f.num;
    }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_Factor1e12_FlintNFactor)->Unit(benchmark::kMillisecond);

// The hardest numbers for factoring: products of two primes near 2^31.
std::vector<int64_t> LargeSemiprimes() {
  const vorlane::TPrimes t;
  std::vector<int64_t> numbers;
  int64_t p = t.GetNextPrime(int64_t{1} << 31);
  for (int i = 0; i < 16; ++i) {
    // The gap between the two factors grows from about 1000 to about 16000 over the 16 products.
    // These lie just above 2^62, so they fit in int64_t, and both factors are far beyond the
    // table's primes.
    const int64_t q = t.GetNextPrime(p + 1000 * (i + 1));
    numbers.push_back(p * q);
    p = t.GetNextPrime(q);
  }
  return numbers;
}

void BM_FactorSemiprime62_TPrimes(benchmark::State& state) {
  vorlane::TPrimes t;
  const std::vector<int64_t> numbers = LargeSemiprimes();
  for (auto _ : state) {
    for (const int64_t n : numbers) {
      t.GetFactors(n);
      benchmark::DoNotOptimize(t.Factors[1]);
    }
  }
  // An iteration factors the whole list, so the item count scales by its size.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(numbers.size()));
}
BENCHMARK(BM_FactorSemiprime62_TPrimes)->Unit(benchmark::kMillisecond);

void BM_FactorSemiprime62_FlintNFactor(benchmark::State& state) {
  const std::vector<int64_t> numbers = LargeSemiprimes();
  for (auto _ : state) {
    for (const int64_t n : numbers) {
      n_factor_t f;
      n_factor_init(&f);
      n_factor(&f, static_cast<ulong>(n), 0);
      benchmark::DoNotOptimize(f.p[0]);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(numbers.size()));
}
BENCHMARK(BM_FactorSemiprime62_FlintNFactor)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------
// The 64-bit generator, one call per iteration.

void BM_Random64(benchmark::State& state) {
  // A fixed seed makes every run start from the same generator state.
  vorlane::RandSeed64 = 1;
  for (auto _ : state) benchmark::DoNotOptimize(vorlane::Random64());
}
BENCHMARK(BM_Random64);

void BM_RandomInt64(benchmark::State& state) {
  vorlane::RandSeed64 = 1;
  for (auto _ : state) benchmark::DoNotOptimize(vorlane::RandomInt64(1000000007));
}
BENCHMARK(BM_RandomInt64);

}  // namespace
