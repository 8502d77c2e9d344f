// Independent answers for the prime-table and factoring tests: plain sieves
// and trial division written as simply as possible, and FLINT for numbers
// too large for them.
#pragma once

#include <cstdint>
#include <vector>

namespace vorlane::test {

// Debug and sanitizer builds run 10-20 times slower; the big sweeps shrink by
// this factor there so that the suite stays within a few minutes.
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
inline constexpr int64_t kSweepDivisor = 1;
#else
inline constexpr int64_t kSweepDivisor = 10;
#endif

// isPrime[n] for 0 <= n <= limit, by a sieve that crosses every multiple 2p,
// 3p, ... of every prime p (no odd-only or square-root shortcuts).
std::vector<bool> PlainSieve(int64_t limit);

// The primes up to limit, ascending.
std::vector<int64_t> PrimesUpTo(int64_t limit);

// isPrime[n - lo] for lo <= n < hi, lo >= 2, crossing multiples of every
// prime in `primes` (which must reach sqrt(hi)).
std::vector<bool> SegmentSieve(int64_t lo, int64_t hi, const std::vector<int64_t>& primes);

// The prime factors of n >= 2 in ascending order with repetition, by
// trial division with `primes` (which must reach sqrt(n)).
std::vector<int64_t> TrialFactors(int64_t n, const std::vector<int64_t>& primes);

// FLINT's answers.
bool FlintIsPrime(uint64_t n);
std::vector<int64_t> FlintFactors(uint64_t n);

}  // namespace vorlane::test
