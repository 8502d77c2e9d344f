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

// Prime gaps below 10^7 are all under 200, so sieving this far past the root
// limit always reaches the first prime above it.
constexpr int64_t kSieveBound = kTableRootLimit + 1000;

// The table: -1, then the primes up to kTableRootLimit and the first one above
// it. An odd-only sieve of Eratosthenes (entry i stands for 2i + 1); crossing
// starts at p^2 and stops at the square root, since every smaller multiple
// has a smaller prime factor that crossed it already.
std::vector<int64_t> SieveTable() {
  constexpr std::size_t kEntries = static_cast<std::size_t>(kSieveBound / 2) + 1;
  std::vector<unsigned char> composite(kEntries, 0);
  for (std::size_t i = 1;; ++i) {
    const std::size_t p = 2 * i + 1;
    if (p * p >= 2 * kEntries) break;
    if (composite[i] != 0) continue;
    for (std::size_t j = p * p / 2; j < kEntries; j += p) composite[j] = 1;
  }
  std::vector<int64_t> table;
  table.reserve(78500);
  table.push_back(-1);
  table.push_back(2);
  for (std::size_t i = 1; i < kEntries; ++i) {
    if (composite[i] != 0) continue;
    const auto p = static_cast<int64_t>(2 * i + 1);
    table.push_back(p);
    if (p > kTableRootLimit) break;
  }
  return table;
}

}  // namespace

TPrimes::TPrimes()
    : Prime(SieveTable()),
      nbrprimes(static_cast<int32_t>(Prime.size() - 1)),
      Factors(static_cast<std::size_t>(FactorArrayStep) + 1, 0) {
  static_assert(kTableRootLimit * kTableRootLimit == MaxNumberToFactor);
}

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
