/// \file
/// Limbs grouped into coefficients of a larger base: the decimal digits of
/// a limb base, and the largest power of the base a coefficient holds.
/// Unit-internal.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorlane::bigint_detail {

/// Decimal digits of a limb base 10^k (k).
inline size_t DigitsOfBase(uint64_t base) {
  size_t d = 0;
  for (uint64_t b = base; b > 1; b /= 10) ++d;
  return d;
}

/// The largest power C = base^g with C <= limit, and g into \p per.
inline uint64_t CoefficientBase(uint64_t base, uint64_t limit, size_t& per) {
  uint64_t C = 1;
  per = 0;
  while (C <= limit / base) {
    C *= base;
    ++per;
  }
  return C;
}

}  // namespace vorlane::bigint_detail
