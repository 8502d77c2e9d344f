#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Arith64.h"
#include "vorlane/MathsLib.h"

namespace vorlane {

namespace {

// The largest prime below 2^63; GetNextPrime has no answer at or above it.
constexpr int64_t kLargestPrime63 = 9223372036854775783;

// The whole part of the square root of MaxNumberToFactor: the table ends with
// the first prime above it.
constexpr int64_t kTableRootLimit = 1000000;
static_assert(kTableRootLimit * kTableRootLimit == MaxNumberToFactor);

// Prime gaps below 10^7 are all under 200, so sieving this far past the root
// limit always reaches the first prime above it.
constexpr int64_t kSieveBound = kTableRootLimit + 1000;

// The odd numbers 2i + 1 for i in [0, kEntries) cover 1 to kSieveBound.
constexpr std::size_t kEntries = static_cast<std::size_t>(kSieveBound / 2) + 1;

// The sieve runs in segments small enough to stay in the first-level cache.
constexpr std::size_t kSegment = 32768;

// The primes 3 to 13 are crossed once into a pattern of period 3 x 5 x 7 x 11
// x 13 entries, and every segment starts as a copy of it; that removes the
// densest half of the crossing work.
constexpr std::size_t kPatternPrimeCount = 5;
constexpr std::size_t kPatternPeriod = 3 * 5 * 7 * 11 * 13;

std::vector<unsigned char> MakePattern() {
  std::vector<unsigned char> pattern(kPatternPeriod + kSegment, 0);
  for (std::size_t k = 0; k < kPatternPrimeCount; ++k) {
    const std::size_t p = arith64::kSmallPrimes[k].p;
    // Entry i holds an odd multiple of p when i = p / 2 (mod p).
    for (std::size_t j = p / 2; j < pattern.size(); j += p) pattern[j] = 1;
  }
  return pattern;
}

// The table: -1, then the primes up to kTableRootLimit and the first one above
// it, from a segmented odd-only sieve of Eratosthenes. Crossing starts at p^2
// and stops at the square root, since every smaller multiple has a smaller
// prime factor that crossed it already.
std::vector<int64_t> SieveTable() {
  const std::vector<unsigned char> pattern = MakePattern();

  // The primes that cross the segments, 17 to the square root of the bound,
  // and the entry of each one's next odd multiple.
  std::vector<std::size_t> crossers;
  std::vector<std::size_t> next;
  for (std::size_t k = kPatternPrimeCount; k < arith64::kSmallPrimes.size(); ++k) {
    const std::size_t p = arith64::kSmallPrimes[k].p;
    if (p * p > static_cast<std::size_t>(kSieveBound)) break;
    crossers.push_back(p);
    next.push_back(p * p / 2);
  }

  // Room for every prime below the bound; the collection below writes each
  // entry's number and only advances past it when the entry is prime, which
  // avoids a branch that would be mispredicted for most primes.
  std::vector<int64_t> table(80000);
  table[0] = -1;
  table[1] = 2;
  std::size_t count = 2;
  std::vector<unsigned char> segment(kSegment);
  for (std::size_t lo = 0; lo < kEntries; lo += kSegment) {
    const std::size_t hi = std::min(lo + kSegment, kEntries);
    std::copy_n(pattern.begin() + static_cast<std::ptrdiff_t>(lo % kPatternPeriod), hi - lo, segment.begin());
    for (std::size_t k = 0; k < crossers.size(); ++k) {
      std::size_t j = next[k];
      for (; j < hi; j += crossers[k]) segment[j - lo] = 1;
      next[k] = j;
    }
    if (lo == 0) {
      segment[0] = 1;  // 1 is not prime
      for (std::size_t k = 0; k < kPatternPrimeCount; ++k) segment[arith64::kSmallPrimes[k].p / 2] = 0;
    }
    for (std::size_t i = lo; i < hi; ++i) {
      table[count] = static_cast<int64_t>(2 * i + 1);
      count += segment[i - lo] == 0 ? 1 : 0;
    }
  }

  // Keep the primes up to the root limit and the first one above it.
  const auto firstAbove = std::upper_bound(table.begin() + 1, table.begin() + static_cast<std::ptrdiff_t>(count),
                                           kTableRootLimit);
  table.resize(static_cast<std::size_t>(firstAbove - table.begin()) + 1);
  return table;
}

}  // namespace

TPrimes::TPrimes()
    : Prime(SieveTable()),
      nbrprimes(static_cast<int32_t>(Prime.size() - 1)),
      Factors(static_cast<std::size_t>(FactorArrayStep) + 1, 0) {}

TPrimes::IndexResult TPrimes::FindPrimeIndex(int64_t n) const {
  const auto first = Prime.begin() + 1;
  const auto last = first + nbrprimes;
  const auto it = std::lower_bound(first, last, n);
  const auto index = static_cast<int32_t>(it - Prime.begin());
  return {it != last && *it == n, index};
}

bool TPrimes::IsPrime(int64_t n) const {
  if (n <= Prime[static_cast<std::size_t>(nbrprimes)]) return FindPrimeIndex(n).found;
  return arith64::IsPrime64(static_cast<uint64_t>(n));
}

int64_t TPrimes::GetNextPrime(int64_t n) const {
  const int64_t top = Prime[static_cast<std::size_t>(nbrprimes)];
  if (n < top) {
    const IndexResult r = FindPrimeIndex(n);
    return Prime[static_cast<std::size_t>(r.found ? r.index + 1 : r.index)];
  }
  if (n >= kLargestPrime63) return -1;
  // The walk stops at kLargestPrime63 at the latest, so c never overflows.
  int64_t c = (n % 2 != 0) ? n + 2 : n + 1;
  while (!arith64::IsPrime64(static_cast<uint64_t>(c))) c += 2;
  return c;
}

int64_t TPrimes::GetPrevPrime(int64_t n) const {
  const int64_t top = Prime[static_cast<std::size_t>(nbrprimes)];
  if (n <= top) return Prime[static_cast<std::size_t>(FindPrimeIndex(n).index - 1)];
  // The walk stops at the table's top prime at the latest.
  int64_t c = (n % 2 != 0) ? n - 2 : n - 1;
  while (!IsPrime(c)) c -= 2;
  return c;
}

int64_t TPrimes::GetNthPrime(int32_t k) const {
  if (k < 1 || k > nbrprimes) return -1;
  return Prime[static_cast<std::size_t>(k)];
}

int64_t TPrimes::MaxPrimeInTable() const { return Prime.back(); }

}  // namespace vorlane
