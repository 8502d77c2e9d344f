/// \file
/// One choice function per engine: which path a product of limbs, a product
/// of words or a division takes for given lengths, from the kernels of a
/// profile (cpu/Kernels.h) and its crossovers (tuning/Thresholds.h). Every
/// caller asks these; the tests pin them for every profile. Unit-internal.
#pragma once

#include "cpu/Kernels.h"
#include "mul/LimbProducts.h"
#include "tuning/Thresholds.h"

#include <cstddef>
#include <cstdint>

namespace vorlane::bigint_detail {

/// \name Limb products (mul/)
/// @{
enum class TLimbProduct {
  kPair,            ///< operands of at most four limbs as two double limbs
  kShort,           ///< the short schoolbook, carried without a serial chain
  kSchoolbook,      ///< the limb schoolbook (vector rows where AVX2 runs)
  kKaratsuba,       ///< the limb Karatsuba over the schoolbook
  kWideSchoolbook,  ///< the schoolbook on 15-digit coefficients (IFMA)
  kTransform,       ///< the three-prime transform
};
/// The path of a product of na by nb limbs in base \p base (a square when
/// \p square, na = nb).
TLimbProduct LimbProductPath(size_t na, size_t nb, int64_t base, bool square, const TKernels& k,
                             const TThresholds& t);
inline TLimbProduct LimbProductPath(size_t na, size_t nb, int64_t base, bool square) {
  // The shortest products decide without the rest of the tables: four
  // limbs of a base up to 10^5 are at most 20 digits, below any transform.
  if (na <= kPairLimbs && nb <= kPairLimbs && base <= 100000 && Tuning().transformFromDigits > 20)
    return TLimbProduct::kPair;
  return LimbProductPath(na, nb, base, square, Kernels(), Tuning());
}
/// @}

/// \name Word products (binary/)
/// @{
enum class TWordProduct {
  kRows,            ///< one word row per word (mulx and adx where they run)
  kWideSchoolbook,  ///< the schoolbook on 52-bit fields (IFMA)
  kKaratsuba,       ///< Karatsuba over either schoolbook
  kTransform,       ///< the limb transform on 19-bit fields
};
/// The path of a product of na by nb words, nb the shorter (a square when
/// \p square, na = nb).
TWordProduct WordProductPath(size_t na, size_t nb, bool square, const TKernels& k,
                             const TThresholds& t);
inline TWordProduct WordProductPath(size_t na, size_t nb, bool square) {
  return WordProductPath(na, nb, square, Kernels(), Tuning());
}
/// @}

/// \name Division (div/)
/// @{
enum class TDivision {
  kSchoolbook,      ///< the limb schoolbook
  kWideSchoolbook,  ///< the schoolbook on coefficients with the vector rows
  kInterleaved,     ///< the schoolbook on coefficients in pieces side by side
  kSmallDivisor,    ///< a divisor below 10^30 as one number, two limbs a step
  kShortQuotient,   ///< recursive: the top limbs, corrected by one product
  kBlocks,          ///< recursive: 2n-by-n blocks from the top
  kNewton,          ///< Newton's reciprocal, then blocks of two products
};
/// The small-divisor division's reach (div/SmallDivisor.cpp): divisors of
/// up to kSmallDivisorDigits digits, two limbs a step when the divisor and
/// two limbs make at most kSmallDivisorPairDigits digits (below 2^127).
constexpr size_t kSmallDivisorDigits = 30;
constexpr size_t kSmallDivisorPairDigits = 38;
/// Where a division is decided. The two rules differ only for quotients no
/// longer than the divisor and a limb, under divisors between the
/// recursive entry and the balanced limit (2600 to 5000 limbs where the
/// vector rows run).
enum class TDivisionRule {
  /// A whole division (LongDivide, ModReducer): such shapes stay with the
  /// schoolbook on coefficients, as measured on whole 2n-by-n divisions
  /// against Newton's engine.
  kWhole,
  /// A whole division whose quotient is not wanted (LongRemainder,
  /// ModReducer): as kWhole, except that the pieces side by side also
  /// replace the schoolbook on coefficients, for half its time; with the
  /// quotient, whose lower pieces run twice, they do not.
  kRemainder,
  /// A division inside the recursive engine (the top part of a short
  /// quotient, whose divisor is the quotient's length and a limb) or inside
  /// the square root: there the limit was never measured against the
  /// recursion it would replace, so these keep the rule they had before it.
  kInside,
};
/// The path of a division by an n-limb divisor with a t-limb quotient in
/// base \p base.
TDivision DivisionPath(size_t n, size_t t, int64_t base, TDivisionRule rule, const TKernels& k,
                       const TThresholds& th);
inline TDivision DivisionPath(size_t n, size_t t, int64_t base, TDivisionRule rule) {
  return DivisionPath(n, t, base, rule, Kernels(), Tuning());
}
/// Whether a path is one of the recursive engines'.
inline bool IsRecursive(TDivision d) { return d >= TDivision::kShortQuotient; }
/// The schoolbook kernel for an n-limb divisor: on coefficients where the
/// vector rows run and the divisor has three of them, on limbs otherwise.
TDivision SchoolbookPath(size_t n, int64_t base, const TKernels& k, const TThresholds& th);
inline TDivision SchoolbookPath(size_t n, int64_t base) {
  return SchoolbookPath(n, base, Kernels(), Tuning());
}
/// @}

}  // namespace vorlane::bigint_detail
