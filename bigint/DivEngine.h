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

/// Divisor and quotient length (limbs) from which a division goes to the
/// recursive engine. Measured with bench_division (DivideRem_Ours, base
/// 10^5, Karatsuba products): at 1000 digits (200 limbs) the schoolbook
/// division took 11 us against 15-20 us recursive, and from 2000 limbs on
/// the recursive one wins at any entry length; 250 sits between. Re-measure
/// (rebuild with other values, run bench_division) when MulLimbs changes.
inline constexpr size_t RecursiveDivideEntry = 250;
/// Block length below which the recursive engine divides by schoolbook.
/// Measured the same way at 10^4 and 10^5 digits: 32 to 180 limbs all gave
/// 330-460 us and 10.9-13.9 ms (noise on a shared machine about 15%); 80
/// sits in the flat middle.
inline constexpr size_t RecursiveDivideLeaf = 80;

/// Recursive division, same contract as SchoolbookDivide but with every
/// long product done by MulLimbs: O(M(n) log n) instead of O(n^2).
/// Short quotients (fewer limbs than the divisor) divide the top limbs by the
/// top of the divisor and correct with one product; long ones go block by
/// block, each block a recursive 2n-by-n division.
void RecursiveDivide(const int64_t* u, size_t m, const int64_t* w, size_t n, int64_t base,
                     int64_t* q, int64_t* rem);

/// Division through Newton's reciprocal, same contract as SchoolbookDivide,
/// for quotients of at least n - 1 limbs (m >= 2n - 2).
void NewtonDivide(const int64_t* u, size_t m, const int64_t* w, size_t n, int64_t base,
                  int64_t* q, int64_t* rem);
/// Divisor length (limbs) from which long quotients go to NewtonDivide
/// rather than block by block through the recursive division. Measured with
/// bench_division against the Karatsuba MulLimbs: Newton took 2.3-2.8x the
/// recursive division's time at 10^4, 10^5 and 10^6 digits (1.04 ms against
/// 0.46 ms, 40 ms against 16 ms, 1.39 s against 0.50 s), since with products
/// of cost n^1.58 the recursive division costs about two products and
/// Newton four to five. With a quasi-linear product the recursive division
/// costs about log2(n / 80) products and Newton still four to five, so it
/// should win from a few thousand limbs: re-measure (rebuild with candidate
/// values, run bench_division) when MulLimbs changes. Until then it is off.
inline constexpr size_t NewtonDivideEntry = SIZE_MAX;
/// Reciprocal length from which Newton's iteration takes over from one
/// exact division.
inline constexpr size_t NewtonReciprocalLeaf = 100;

/// Quotient and remainder of the magnitudes u / v in base \p base; v has at
/// least two limbs and a nonzero top limb. Scales the divisor, then takes
/// the schoolbook or the recursive engine by length.
void LongDivide(const TDigits& u, const TDigits& v, int64_t base, TDigits& q, TDigits& rem);

}  // namespace vorlane::bigint_detail
