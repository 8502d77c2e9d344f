// The long-division engines shared by the files of div/ and roots/: magnitudes
// as limb arrays in one base, no temporaries from the pool, no notices
// (except the schoolbook core's guard on an impossible quotient carry).
#pragma once

#include "UBigIntsV4Internal.h"
#include "tuning/Paths.h"

#include <cstddef>
#include <cstdint>

namespace vorlane::bigint_detail {

/// Schoolbook division of \p u (m limbs, normalised) by \p w (n >= 2 limbs,
/// normalised, top limb at least base/2, den = its top two limbs as one
/// number). The quotient (m - n + 1 limbs, m >= n) goes into \p q when it is
/// given; the remainder (n limbs, below w) into \p rem.
void SchoolbookDivide(const int64_t* u, size_t m, const int64_t* w, size_t n, int64_t den,
                      int64_t base, int64_t* q, int64_t* rem);

/// How the wide kernel subtracts its rows: kBest takes those of this
/// process's profile (AVX-512, AVX2 with FMA, or the scalar ones); the others
/// force one kind for tests and benchmarks, and decline where the processor
/// lacks it (whatever VORLANE_CPU says).
enum class WideDivideRows { kBest, kScalar, kAvx2, kAvx512 };

/// The schoolbook division on coefficients of several limbs (C = base^g up
/// to 10^15), same contract as SchoolbookDivide except that the divisor's
/// top limb need only be nonzero. Returns false, having written nothing,
/// when the divisor has fewer than three coefficients or the rows asked for
/// cannot run here.
bool WideDivide(const int64_t* u, size_t m, const int64_t* w, size_t n, int64_t base, int64_t* q,
                int64_t* rem, WideDivideRows rows = WideDivideRows::kBest);
/// Whether those rows run here.
bool WideDivideRowsRun(WideDivideRows rows);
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
/// The division on wide coefficients for a divisor of at most 24 of them
/// under a quotient of many: the quotient cut into pieces whose digits are
/// found side by side, each piece starting from the remainder the pieces
/// above it leave (found apart first), so that the short digit chains of
/// the pieces overlap. Same contract as WideDivide, with either rows;
/// returns false, having written nothing, when the divisor is longer or the
/// quotient too short for the pieces.
bool InterleavedDivide(const int64_t* u, size_t m, const int64_t* w, size_t n, int64_t base,
                       int64_t* q, int64_t* rem);
/// Division of u (m limbs in base \p base) by the word d, 3 <= d < 2^50,
/// in pieces side by side (div/WordDivisor.h): the quotient (m limbs, in
/// range, zeros on top) into q when it is given (q may be u), the remainder
/// into \p rem. Returns false, having written nothing, when d is outside
/// that range or the dividend too short for the lanes.
bool WordDivisorDivide(const int64_t* u, size_t m, uint64_t d, int64_t base, int64_t* q,
                       uint64_t& rem);
/// Division of u (m limbs in base \p base) by v (n limbs, top limb nonzero)
/// in pieces side by side, each lane's remainder a row of coefficients
/// (div/RowLanes.h): the quotient (m limbs, in range, zeros on top) into q
/// when it is given (not u), the remainder (n limbs) into \p rem. Returns
/// false, having written nothing, when the divisor has fewer or more
/// coefficients than the lanes take or the dividend is too short for them.
bool RowLanesDivide(const int64_t* u, size_t m, const int64_t* v, size_t n, int64_t base,
                    int64_t* q, int64_t* rem);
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
/// The quotient alone of u (m limbs) by w (n >= 2 limbs, top limb at least
/// base/2) for a quotient of t = m - n + 1 limbs, from the reciprocal of the
/// divisor's top t + 2 limbs and one product: written into q[0 .. t) with
/// true, or false (q not meaningful) for the few quotients whose estimate
/// lies too near a limb boundary to settle them without the remainder.
bool NewtonQuotient(const int64_t* u, size_t m, const int64_t* w, size_t n, int64_t base,
                    int64_t* q);
/// Quotient and remainder of the magnitudes u / v in base \p base; v has at
/// least two limbs and a nonzero top limb. Scales the divisor, then takes
/// the schoolbook or the recursive engine by length; a quotient no longer
/// than the divisor and a limb comes from the divisor's top limbs alone,
/// and the remainder from one product of it with the whole divisor, so the
/// cost follows the quotient's length.
void LongDivide(const TDigits& u, const TDigits& v, int64_t base, TDigits& q, TDigits& rem);
/// The remainder of LongDivide alone, which some engines find for less.
void LongRemainder(const TDigits& u, const TDigits& v, int64_t base, TDigits& rem);
/// The quotient alone, on the same paths (without the remainder's product
/// where the quotient comes from the divisor's top limbs).
void LongDivideQuotient(const TDigits& u, const TDigits& v, int64_t base, TDigits& q);
/// Division by a divisor of n >= 2 limbs below 10^kSmallDivisorDigits (one
/// 128-bit number) as a short division, two limbs a step while the divisor
/// leaves room for them (below 10^(kSmallDivisorPairDigits - 2 digits a
/// limb)), one otherwise; same contract as SchoolbookDivide but for the
/// divisor's scaling (none).
void SmallDivisorDivide(const int64_t* u, size_t m, const int64_t* v, size_t n, int64_t base,
                        int64_t* q, int64_t* rem);
/// LongDivide for dividends of at most kStackDivideLimbs limbs, with nothing
/// allocated: u (m limbs) by v (n >= 2 limbs, nonzero top limb), m >= n;
/// the quotient's m - n + 1 limbs into q (when given) and the remainder's n
/// limbs into rem, neither trimmed.
constexpr size_t kStackDivideLimbs = 256;
void StackDivide(const int64_t* u, size_t m, const int64_t* v, size_t n, int64_t base, int64_t* q,
                 int64_t* rem);

}  // namespace vorlane::bigint_detail
