// The long-division engine shared by Div.cpp and DivRecursive.cpp: magnitudes
// as limb arrays in one base, no temporaries from the pool, no notices
// (except the schoolbook core's guard on an impossible quotient carry).
#pragma once

#include "UBigIntsV4Internal.h"

#include <cstddef>
#include <cstdint>

namespace vorlane::bigint_detail {

/// Schoolbook division of \p u (m limbs, normalised) by \p w (n >= 2 limbs,
/// normalised, top limb at least base/2, den = its top two limbs as one
/// number). The quotient (m - n + 1 limbs, m >= n) goes into \p q when it is
/// given; the remainder (n limbs, below w) into \p rem.
void SchoolbookDivide(const int64_t* u, size_t m, const int64_t* w, size_t n, int64_t den,
                      int64_t base, int64_t* q, int64_t* rem);

/// Divisor and quotient lengths (in limbs) from which the recursive
/// division replaces the schoolbook one.
inline constexpr size_t RecursiveDivideThreshold = 60;

/// Recursive division, same contract as SchoolbookDivide but with every
/// long product done by MulLimbs: O(M(n) log n) instead of O(n^2).
void RecursiveDivide(const int64_t* u, size_t m, const int64_t* w, size_t n, int64_t den,
                     int64_t base, int64_t* q, int64_t* rem);

}  // namespace vorlane::bigint_detail
