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

// Stores value at index, first growing the list by FactorArrayStep entries
// when the index is at or past its end.
template <typename T>
void StoreAt(std::vector<T>& list, int32_t index, const T& value) {
  const auto i = static_cast<std::size_t>(index);
  if (i >= list.size()) list.resize(list.size() + FactorArrayStep);
  list[i] = value;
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

}  // namespace

void TPrimes::GetFactors(int64_t n) {
  nbrfactors = 0;
  RejectNegative("GetFactors", n);
  std::array<uint64_t, 64> factors{};
  int count = FactorList(n, factors);
  // The first search limit is one above the square root, so 2 is tried
  // against itself and divided out, which leaves the cofactor 1 in the list.
  if (n == 2) factors[count++] = 1;
  for (int i = 0; i < count; ++i) {
    StoreAt(Factors, ++nbrfactors, static_cast<int64_t>(factors[static_cast<std::size_t>(i)]));
  }
}

void TPrimes::MergeCanonical(int32_t& k, int64_t p) {
  if (k > 0 && CanonicalFactors[static_cast<std::size_t>(k)].x == p) {
    ++CanonicalFactors[static_cast<std::size_t>(k)].y;
    return;
  }
  StoreAt(CanonicalFactors, ++k, TPoint64{p, 1});
}

void TPrimes::GetCanonicalFactors(int64_t n) {
  RejectNegative("GetCanonicalFactors", n);
  std::array<uint64_t, 64> factors{};
  const int count = FactorList(n, factors);
  int32_t k = 0;
  for (int i = 0; i < count; ++i) MergeCanonical(k, static_cast<int64_t>(factors[static_cast<std::size_t>(i)]));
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

int32_t TPrimes::Getnbrdivisors(int64_t n) {
  GetCanonicalFactors(n);
  uint32_t product = 1;
  for (int32_t j = 1; j <= nbrcanonicalfactors; ++j) {
    product *= static_cast<uint32_t>(CanonicalFactors[static_cast<std::size_t>(j)].y) + 1U;
  }
  nbrdivisors = static_cast<int32_t>(product);
  return nbrdivisors;
}

void TPrimes::GetDivisors(int64_t n) {
  const int32_t expected = Getnbrdivisors(n);
  Divisors.resize(static_cast<std::size_t>(std::max(expected, 0)) + 1);

  // Every combination of exponents, the first pair's varying slowest.
  int64_t generated = 0;
  auto generate = [&](auto& self, int32_t j, int64_t product) -> void {
    const TPoint64 pair = CanonicalFactors[static_cast<std::size_t>(j)];
    for (int32_t e = 0; e <= static_cast<int32_t>(pair.y); ++e) {
      const auto v = static_cast<int64_t>(static_cast<uint64_t>(product) *
                                          static_cast<uint64_t>(PowerInt64(pair.x, e)));
      if (j < nbrcanonicalfactors) {
        self(self, j + 1, v);
      } else {
        ++generated;
        // A count that disagrees is reported below; it must not write past
        // the list.
        if (static_cast<std::size_t>(generated) < Divisors.size()) {
          Divisors[static_cast<std::size_t>(generated)] = v;
        }
      }
    }
  };
  generate(generate, 1, 1);

  if (generated != nbrdivisors) ShowNotice("Divisors calc error");
  const auto last = std::min(static_cast<std::size_t>(std::max(nbrdivisors, 0)), Divisors.size() - 1);
  std::sort(Divisors.begin() + 1, Divisors.begin() + 1 + static_cast<std::ptrdiff_t>(last));
}

}  // namespace vorlane
