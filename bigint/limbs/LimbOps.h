/// \file
/// Carry and borrow primitives on normalised limb arrays in one base (or on
/// coefficients in theirs), shared by the engines; not installed.
#pragma once

#include "limbs/Dividers.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vorlane::bigint_detail {

/// a[0 .. n) += b[0 .. n); returns the carry out of the top limb.
inline int64_t AddLimbsInPlace(int64_t* a, const int64_t* b, size_t n, int64_t base) {
  int64_t carry = 0;
  for (size_t i = 0; i < n; ++i) {
    const int64_t t = a[i] + b[i] + carry;
    carry = t >= base ? 1 : 0;
    a[i] = t - carry * base;
  }
  return carry;
}

/// a[0 .. n) -= b[0 .. n); returns the borrow out of the top limb.
inline int64_t SubLimbsInPlace(int64_t* a, const int64_t* b, size_t n, int64_t base) {
  int64_t borrow = 0;
  for (size_t i = 0; i < n; ++i) {
    const int64_t t = a[i] - b[i] - borrow;
    borrow = t < 0 ? 1 : 0;
    a[i] = t + borrow * base;
  }
  return borrow;
}

/// Moves a carry (+1) or borrow (-1) up through a[0 .. n); returns what falls
/// out of the top.
inline int64_t PropagateLimbs(int64_t* a, size_t n, int64_t delta, int64_t base) {
  for (size_t i = 0; i < n && delta != 0; ++i) {
    const int64_t t = a[i] + delta;
    if (t >= base) {
      a[i] = t - base;
    } else if (t < 0) {
      a[i] = t + base;
    } else {
      a[i] = t;
      delta = 0;
    }
  }
  return delta;
}

/// to[0 .. n] := from[0 .. n) * f for 1 <= f < base, the top carry in
/// to[n]; to may be from (with room for the carry). Each limb's product
/// splits on its own (its high part is below f), and only a carry of 0 or 1
/// then runs through the limbs, instead of a chain of one division a limb.
inline void ScaleLimbs(const int64_t* from, size_t n, uint64_t f, uint64_t base, const Divider& div,
                       int64_t* to) {
  // A divisor whose top limb is already at least B/2 (half of all of them)
  // scales by 1: a copy, at a tenth of the pass's cost on long operands.
  if (f == 1) {
    if (to != from) std::memcpy(to, from, n * sizeof(int64_t));
    to[n] = 0;
    return;
  }
  uint64_t prevHigh = 0, carry = 0;
  for (size_t i = 0; i < n; ++i) {
    const uint64_t p = static_cast<uint64_t>(from[i]) * f;
    const uint64_t high = div.Div(p);
    const uint64_t t = p - high * base + prevHigh + carry;
    carry = t >= base ? 1 : 0;
    to[i] = static_cast<int64_t>(t - carry * base);
    prevHigh = high;
  }
  to[n] = static_cast<int64_t>(prevHigh + carry);
}

/// a[0 .. n) compared with b[0 .. n): -1, 0 or 1.
inline int CompareLimbs(const int64_t* a, const int64_t* b, size_t n) {
  for (size_t i = n; i-- > 0;)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

}  // namespace vorlane::bigint_detail
