/// \file
/// Sums and differences of limb arrays with their carries: limb after limb
/// in portable C++, and in AVX-512 vectors without a serial carry chain
/// (the per-limb sums are formed apart, each limb's carry behaviour is
/// collected as a bit mask, and one binary addition of the masks settles
/// every carry at once). cpu/Kernels.h holds the one this processor runs.
/// Unit-internal.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorlane::bigint_detail {

/// \name Equal-length passes (r may be a or b)
/// @{
/// r[0 .. n) := a + b + carry (0 or 1) in base \p base; the carry out.
uint64_t AddLimbsPlain(int64_t* r, const int64_t* a, const int64_t* b, size_t n, int64_t base,
                       uint64_t carry);
uint64_t AddLimbsAvx512(int64_t* r, const int64_t* a, const int64_t* b, size_t n, int64_t base,
                        uint64_t carry);
/// r[0 .. n) := a - b - borrow (0 or 1); the borrow out.
uint64_t SubLimbsPlain(int64_t* r, const int64_t* a, const int64_t* b, size_t n, int64_t base,
                       uint64_t borrow);
uint64_t SubLimbsAvx512(int64_t* r, const int64_t* a, const int64_t* b, size_t n, int64_t base,
                        uint64_t borrow);
/// @}

/// The carries into each limb of a block of len <= 64 limbs (bit i for limb
/// i), from the masks of the limbs that make a carry whatever comes in (g)
/// and of those that pass one on (p), and the carry into the block; the
/// carry out of it is left in \p carry. A carry into limb i is bit i of
/// (g | p) + g + carry read against its operands, as in a binary adder
/// whose inputs are g | p and g.
inline uint64_t CarriesIn(uint64_t g, uint64_t p, size_t len, uint64_t& carry) {
  const uint64_t x = g | p;
  uint64_t t = 0;
  const bool o1 = __builtin_add_overflow(x, g, &t);
  const bool o2 = __builtin_add_overflow(t, carry, &t);
  const uint64_t in = t ^ x ^ g;
  carry = len == 64 ? static_cast<uint64_t>(o1 || o2) : (in >> len) & 1;
  return in;
}

/// \name Magnitudes of different lengths (normalised limbs)
/// @{
/// r[0 .. na] := a + b for na >= nb; returns the length of the sum (na or
/// na + 1, r[na] is written either way). r may be a, or b when it has room;
/// when r is a, the limbs above the last carry are not touched.
size_t AddMagnitudes(int64_t* r, const int64_t* a, size_t na, const int64_t* b, size_t nb,
                     int64_t base);
/// r[0 .. na) := a - b for a >= b (na >= nb); returns the borrow left over
/// (0 for a >= b). r may be a, or b when it has room; when r is a, the limbs
/// above the last borrow are not touched. The result is not trimmed.
uint64_t SubMagnitudes(int64_t* r, const int64_t* a, size_t na, const int64_t* b, size_t nb,
                       int64_t base);
/// -1, 0 or 1 as a[0 .. na) is below, equal to or above b[0 .. nb), both
/// without leading zero limbs.
int CompareMagnitudes(const int64_t* a, size_t na, const int64_t* b, size_t nb);
/// @}

}  // namespace vorlane::bigint_detail
