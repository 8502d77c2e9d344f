/*
 * Marks composites in a sieve and collects the primes left into an ascending list. The segmented
 * sieve and trial division take such a list from the caller and rely on its order to stop early.
 * The FLINT wrappers use none of this.
 */
#include "Oracles.h"

#include <flint/ulong_extras.h>

#include <algorithm>
#include <cstddef>

namespace vorlane::test {

std::vector<bool> PlainSieve(int64_t limit) {
  std::vector<bool> isPrime(static_cast<std::size_t>(limit) + 1, true);
  isPrime[0] = false;
  // With limit 0 the vector has no element 1.
  if (limit >= 1) isPrime[1] = false;
  for (int64_t p = 2; p <= limit; ++p) {
    if (!isPrime[static_cast<std::size_t>(p)]) continue;
    for (int64_t m = 2 * p; m <= limit; m += p) isPrime[static_cast<std::size_t>(m)] = false;
  }
  return isPrime;
}

std::vector<int64_t> PrimesUpTo(int64_t limit) {
  const std::vector<bool> isPrime = PlainSieve(limit);
  std::vector<int64_t> primes;
  for (int64_t n = 2; n <= limit; ++n) {
    if (isPrime[static_cast<std::size_t>(n)]) primes.push_back(n);
  }
  return primes;
}

std::vector<bool> SegmentSieve(int64_t lo, int64_t hi, const std::vector<int64_t>& primes) {
  std::vector<bool> isPrime(static_cast<std::size_t>(hi - lo), true);
  for (const int64_t p : primes) {
    if (p * p >= hi) break;
    // First multiple of p at or above lo, but at least p * p so that p itself stays prime: lo =
    // 100, p = 7 gives 106 / 7 * 7 = 105.
    int64_t m = std::max(p * p, (lo + p - 1) / p * p);
    for (; m < hi; m += p) isPrime[static_cast<std::size_t>(m - lo)] = false;
  }
  return isPrime;
}

std::vector<int64_t> TrialFactors(int64_t n, const std::vector<int64_t>& primes) {
  std::vector<int64_t> factors;
  for (const int64_t p : primes) {
    if (p * p > n) break;
    while (n % p == 0) {
      factors.push_back(p);
      n /= p;
    }
  }
  // What remains has no prime factor up to its root, so it is prime: 28 gives 2, 2, then 7.
  if (n > 1) factors.push_back(n);
  return factors;
}

bool FlintIsPrime(uint64_t n) { return n_is_prime(n) != 0; }

std::vector<int64_t> FlintFactors(uint64_t n) {
  n_factor_t f;
  n_factor_init(&f);
  n_factor(&f, n, 1);
  std::vector<int64_t> factors;
  for (int i = 0; i < f.num; ++i) {
    for (int e = 0; e < f.exp[i]; ++e) factors.push_back(static_cast<int64_t>(f.p[i]));
  }
  std::sort(factors.begin(), factors.end());
  return factors;
}

}  // namespace vorlane::test
