#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "Arith64.h"
#include "vorlane/MathsLib.h"
#include "vorlane/Platform.h"

namespace vorlane {

namespace {

void RejectNegative(const char* query, int64_t n) {
  if (n < 0) {
    throw std::domain_error(std::string(query) + ": " + std::to_string(n) +
                            " is negative; only numbers >= 0 can be factored");
  }
}

// Makes room for entries up to lastIndex the way storing them one by one
// would: the list grows by FactorArrayStep entries whenever an index reaches
// its length. Growing is the only step of a query that can fail (no memory),
// so each query makes its room before it writes anything; a failure then
// leaves the object as it was.
template <typename T>
void MakeRoom(std::vector<T>& list, int32_t lastIndex) {
  std::size_t size = list.size();
  while (static_cast<std::size_t>(lastIndex) >= size) size += FactorArrayStep;
  if (size != list.size()) list.resize(size);
}

// x^e by repeated multiplication, wrapping modulo 2^64; 1 for e <= 0.
int64_t PowerInt64(int64_t x, int32_t e) {
  uint64_t result = 1;
  for (int32_t i = 0; i < e; ++i) result *= static_cast<uint64_t>(x);
  return static_cast<int64_t>(result);
}

// The factor list of n >= 0 that both factor queries build on: the prime
// factors in ascending order, then whatever cofactor is left. For n = 0 and
// n = 1 nothing divides and the cofactor is n itself.
int FactorList(int64_t n, std::array<uint64_t, 64>& out) {
  if (n < 2) {
    out[0] = static_cast<uint64_t>(n);
    return 1;
  }
  return arith64::PrimeFactors(static_cast<uint64_t>(n), out);
}

// The canonical pairs of n >= 0, built from its factor list: each factor
// raises the exponent of the last pair when it is that pair's prime and
// starts a new pair otherwise; the last cofactor too (so 0 and 1 form the
// pairs (0, 1) and (1, 1)). Returns the number of pairs.
int CanonicalPairs(int64_t n, std::array<TPoint64, 64>& pairs) {
  std::array<uint64_t, 64> factors{};
  const int count = FactorList(n, factors);
  int k = 0;
  for (int i = 0; i < count; ++i) {
    const auto p = static_cast<int64_t>(factors[static_cast<std::size_t>(i)]);
    if (k > 0 && pairs[static_cast<std::size_t>(k - 1)].x == p) {
      ++pairs[static_cast<std::size_t>(k - 1)].y;
    } else {
      pairs[static_cast<std::size_t>(k++)] = TPoint64{p, 1};
    }
  }
  return k;
}

}  // namespace

void TPrimes::GetFactors(int64_t n) {
  if (n < 0) {
    nbrfactors = 0;
    RejectNegative("GetFactors", n);
  }
  std::array<uint64_t, 64> factors{};
  int count = FactorList(n, factors);
  // The first search limit is one above the square root, so 2 is tried
  // against itself and divided out, which leaves the cofactor 1 in the list.
  if (n == 2) factors[count++] = 1;
  MakeRoom(Factors, count);
  for (int i = 0; i < count; ++i) {
    Factors[static_cast<std::size_t>(i) + 1] = static_cast<int64_t>(factors[static_cast<std::size_t>(i)]);
  }
  nbrfactors = count;
}

void TPrimes::GetCanonicalFactors(int64_t n) {
  RejectNegative("GetCanonicalFactors", n);
  std::array<TPoint64, 64> pairs{};
  const int k = CanonicalPairs(n, pairs);
  MakeRoom(CanonicalFactors, k);
  std::copy_n(pairs.begin(), k, CanonicalFactors.begin() + 1);
  nbrcanonicalfactors = k;
}

int64_t TPrimes::radical(int64_t n) {
  GetCanonicalFactors(n);
  auto product = static_cast<uint64_t>(CanonicalFactors[1].x);
  for (int32_t j = 2; j <= nbrcanonicalfactors; ++j) {
    product *= static_cast<uint64_t>(CanonicalFactors[static_cast<std::size_t>(j)].x);
  }
  return static_cast<int64_t>(product);
}

namespace {

// The product of (exponent + 1) over the pairs, in wrapping 32-bit
// arithmetic on the low 32 bits of each exponent.
int32_t DivisorCount(const TPoint64* pairs, int k) {
  uint32_t product = 1;
  for (int j = 0; j < k; ++j) product *= static_cast<uint32_t>(pairs[j].y) + 1U;
  return static_cast<int32_t>(product);
}

}  // namespace

int32_t TPrimes::Getnbrdivisors(int64_t n) {
  GetCanonicalFactors(n);
  nbrdivisors = DivisorCount(CanonicalFactors.data() + 1, nbrcanonicalfactors);
  return nbrdivisors;
}

void TPrimes::GetDivisors(int64_t n) {
  RejectNegative("GetDivisors", n);
  std::array<TPoint64, 64> pairs{};
  const int k = CanonicalPairs(n, pairs);
  const int32_t expected = DivisorCount(pairs.data(), k);

  // The new list is built apart and only then put in place, after the room
  // for the pairs has been made: a query that runs out of memory changes
  // nothing. It has exactly expected + 1 entries; entry 0 keeps what it held.
  std::vector<int64_t> list(static_cast<std::size_t>(std::max(expected, 0)) + 1);
  if (!Divisors.empty()) list[0] = Divisors[0];

  // Every combination of exponents, the first pair's varying slowest.
  int64_t generated = 0;
  auto generate = [&](auto& self, int j, int64_t product) -> void {
    const TPoint64 pair = pairs[static_cast<std::size_t>(j)];
    for (int32_t e = 0; e <= static_cast<int32_t>(pair.y); ++e) {
      const auto v = static_cast<int64_t>(static_cast<uint64_t>(product) *
                                          static_cast<uint64_t>(PowerInt64(pair.x, e)));
      if (j + 1 < k) {
        self(self, j + 1, v);
      } else {
        ++generated;
        // A count that disagrees is reported below; it must not write past
        // the list.
        if (static_cast<std::size_t>(generated) < list.size()) list[static_cast<std::size_t>(generated)] = v;
      }
    }
  };
  generate(generate, 0, 1);
  const auto last = std::min(static_cast<std::size_t>(std::max(expected, 0)), list.size() - 1);
  std::sort(list.begin() + 1, list.begin() + 1 + static_cast<std::ptrdiff_t>(last));

  MakeRoom(CanonicalFactors, k);
  std::copy_n(pairs.begin(), k, CanonicalFactors.begin() + 1);
  nbrcanonicalfactors = k;
  nbrdivisors = expected;
  Divisors.swap(list);
  // The notice comes last, so that a hook which throws finds the results
  // complete.
  if (generated != expected) ShowNotice("Divisors calc error");
}

}  // namespace vorlane
