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

/// How the wide kernel subtracts its rows: kBest takes the vector rows
/// where the processor has AVX-512 and otherwise declines (the limb loop is
/// faster than the scalar rows); the other two force one kind (for tests
/// and benchmarks; kVector declines where the processor lacks AVX-512).
enum class WideDivideRows { kBest, kScalar, kVector };

/// The schoolbook division on coefficients of several limbs (C = base^g up
/// to 10^15), same contract as SchoolbookDivide except that the divisor's
/// top limb need only be nonzero. Returns false, having written nothing,
/// when the divisor has fewer than three coefficients or the rows asked for
/// cannot run here.
bool WideDivide(const int64_t* u, size_t m, const int64_t* w, size_t n, int64_t base, int64_t* q,
                int64_t* rem, WideDivideRows rows = WideDivideRows::kBest);
/// Whether kBest runs (with the vector rows) on this processor.
bool WideDivideRowsVectorised();
/// The vector kernel of WideDivide on coefficients the caller keeps packed
/// (base C = B^g <= 10^15, as WideDivide packs them): r[0 .. mc) by w[0 ..
/// nc), nc >= 3, every coefficient below C and w's top one nonzero; r needs
/// 16 more entries after r[mc - 1], zero but for r[mc], which may hold a
/// further top coefficient of the dividend as long as the quotient still
/// fits mc - nc + 1 coefficients (r[mc - nc + 1 .. mc] below w): the first
/// step folds it in. The quotient (mc - nc + 1 coefficients, normalised)
/// goes into q, the remainder (below w) is left in r[0 .. nc).
/// Returns false, having written nothing, when nc < 3, mc < nc or the
/// processor lacks the vector rows.
bool WideDivideCoefficients(int64_t* r, size_t mc, const int64_t* w, size_t nc, int64_t C,
                            int64_t* q);
/// Divisor length (limbs) from which SchoolbookDivide hands its work to
/// WideDivide. Measured with bench_division (DivideRem_Ours, base 10^5,
/// one core, medians of 3, two runs; the machine was shared and runs under
/// 10 us moved by up to 30%): entries of 8, 12, 30 and none gave 0.32,
/// 0.32, 0.31 and 0.31 us at 40 digits (8 limbs), 0.39, 0.38, 0.39-0.52 and
/// 0.39 us at 60, 0.54 us at 100 for all, and 1.05, 1.05, 1.07 and 1.15 us
/// at 250 digits: a tie up to 30 limbs, the wide kernel ahead from 50 (at
/// 1000 digits 4.1 us against 5.8). 12 is the shortest length with three
/// coefficients in base 10^5.
inline constexpr size_t WideDivideEntry = 12;

/// Divisor and quotient length (limbs) from which a division goes to the
/// recursive engine. Measured with bench_division (DivideRem_Ours, base
/// 10^5, Karatsuba products): at 1000 digits (200 limbs) the schoolbook
/// division took 11 us against 15-20 us recursive, and from 2000 limbs on
/// the recursive one wins at any entry length; 250 sat between. With the
/// wide kernel (bench_division on one core, medians of 3, two runs on a
/// shared machine that moved single rows by up to 40%): entries of 250,
/// 600, 2600 and 4000 gave 28, 10, 12 and 15 us at 2500 digits; 74, 75,
/// 32 and 40 us at 5000; 206, 203, 98-141 and 95-98 us at 10^4 (2000
/// limbs), where Newton's engine took the others; Sqroot at 10^4 digits
/// 50, 33, 35 and 43 us. Long quotients over 4000-limb divisors favour the
/// recursive engines (2*10^5 / 2*10^4 digits 2.85 ms with entry 2600
/// against 2.97-3.96 ms with 6000, 2*10^6 / 2*10^4 29 ms against 33-46),
/// while 2000-limb ones still favour schoolbook (6*10^4 / 10^4 digits 0.46
/// ms against 0.78 ms with entry 600). 2600 sits between. Without the
/// vector rows the wide kernel is no faster than the limb loop (scalar rows
/// took 6.4-11 us at 1000 digits against 5.9 us, 32-60 us at 2500 against
/// 27 us), so there it stays out and the entry keeps its limb-loop value.
struct EngineLength {
  size_t wide, limbs;
  operator size_t() const { return WideDivideRowsVectorised() ? wide : limbs; }
};
inline constexpr EngineLength RecursiveDivideEntry{2600, 250};
/// Divisor length (limbs) below which quotients no longer than the divisor
/// and a limb stay with the schoolbook division, whatever the entry above.
/// Measured the same way on 2n-by-n digit divisions: at 2*10^4 digits
/// (4000 limbs) schoolbook took 329-531 us against 623-655 us for Newton's
/// engine; at 2.9*10^4 (5800 limbs) 688-1115 us against 955-990, a tie in
/// the noise. 5000 sits between.
inline constexpr size_t BalancedSchoolbookLimit = 5000;
/// Whether LongDivide and ModReducer divide n-limb divisors with t-limb
/// quotients by schoolbook rather than through the recursive engines.
inline bool SchoolbookLengths(size_t n, size_t t) {
  const size_t entry = RecursiveDivideEntry;
  return n < entry || t < entry ||
         (WideDivideRowsVectorised() && n < BalancedSchoolbookLimit && t <= n + 1);
}
/// Block length below which the recursive engine divides by schoolbook.
/// Measured the same way at 10^4 and 10^5 digits: 32 to 180 limbs all gave
/// 330-460 us and 10.9-13.9 ms (noise on a shared machine about 15%); 80
/// sits in the flat middle. Re-measured on the transform MulLimbs: leaves
/// of 40, 80 and 160 gave 105, 77 and 83 us for DivideRem at 5000 digits,
/// 86, 78 and 65 us for Sqroot at 10^4 and 51, 48 and 41 ms for 1.5*10^6 /
/// 10^6 digits; 40 loses, 80 and 160 are within the noise, so 80 stays.
/// Re-measured with the wide kernel and the entry at 2600: leaves of 80,
/// 600 and 1200 gave 4.38-4.49, 4.38-4.47 and 4.37-4.41 ms at 10^5 digits,
/// 6.4-6.7 ms each for 3*10^5 / 10^5 and 28.7-29.8 ms each for 2*10^6 /
/// 2*10^4: flat, so 80 stays.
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
/// Divisor length (limbs) from which quotients of at least n - 1 limbs go to
/// NewtonDivide rather than block by block through the recursive division.
/// Measured with bench_division on the transform MulLimbs (base 10^5, one
/// core, medians of 3; the machine was shared and single runs moved by up
/// to 30%): with Newton on from 2000 limbs against off, 2n-by-n divisions
/// took 252-289 us against 244-274 us at 10^4 digits (a tie), 5.2-5.8 ms
/// against 4.6-5.5 ms at 10^5, 64-71 ms against 83-88 ms at 10^6; long
/// quotients gain most, since the reciprocal is paid once and each block
/// then costs two products: 3*10^4 / 10^4 digits 314-406 us against 511,
/// 3*10^5 / 10^5 5.4 ms against 11.8, 2*10^6 / 2*10^5 35-43 ms against
/// 100-106. Entry at 4000 limbs instead lost those shapes at 10^4-digit
/// divisors (505 and 829 us against 314 and 465); at 500 limbs 2n-by-n
/// lost at 10^4 and 10^5 digits (415 us, 9.4 ms; measured before the short
/// top part of NewtonDivide went to the recursive division). After that
/// change, entry at 1000 limbs against 2000 took 82-99 us against 106-111
/// us at 5000 digits, and 500 against 1000 gave 42-46 us against 40-41 us
/// at 2500 digits: 1000 is where Newton starts to pay. Since the wide
/// kernel, divisors below RecursiveDivideEntry never get this far, so every
/// quotient of at least n - 1 limbs that leaves the schoolbook division
/// takes Newton's engine.
inline constexpr size_t NewtonDivideEntry = 1000;
/// Reciprocal length from which Newton's iteration takes over from one
/// exact division. Measured with bench_division on the transform MulLimbs:
/// 50, 100, 200 and 400 gave 209, 272, 251 and 290 us for 2n-by-n at 10^4
/// digits, 5.5, 5.9, 4.4 and 6.8 ms at 10^5, 60, 58, 63 and 85 ms at 10^6,
/// 5.7, 5.7, 6.1 and 8.3 ms for 4*10^5 / 10^5: 400 loses (its exact
/// division is quadratic), 50 to 200 lie within the noise; 100 stays.
/// With the wide kernel, 300 against 100 gave 6.3 against 4.4 ms at 10^5
/// digits and 7.3 against 6.4-6.7 ms for 3*10^5 / 10^5: 100 stays.
inline constexpr size_t NewtonReciprocalLeaf = 100;

/// Quotient and remainder of the magnitudes u / v in base \p base; v has at
/// least two limbs and a nonzero top limb. Scales the divisor, then takes
/// the schoolbook or the recursive engine by length.
void LongDivide(const TDigits& u, const TDigits& v, int64_t base, TDigits& q, TDigits& rem);

}  // namespace vorlane::bigint_detail
