/// \file
/// One choice function per engine: which path a product of limbs, a product
/// of words or a division takes for given lengths, from the kernels of a
/// profile (cpu/Kernels.h) and its crossovers (tuning/Thresholds.h). Every
/// caller asks these; the tests pin them for every profile. Unit-internal.
#pragma once

#include "cpu/Kernels.h"
#include "limbs/Coefficients.h"
#include "mul/LimbProducts.h"
#include "tuning/Thresholds.h"

#include <algorithm>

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
  kWideSchoolbook,  ///< the schoolbook on 15-digit coefficients (every profile's kernel)
  kTransform,       ///< the three-prime transform
};
/// The path of a product of na by nb limbs in base \p base (a square when
/// \p square, na = nb).
inline TLimbProduct LimbProductPath(size_t na, size_t nb, int64_t base, bool square,
                                    const TKernels& k, const TThresholds& t) {
  const size_t lo = std::min(na, nb), hi = std::max(na, nb);
  const size_t shorter = lo * DigitsOfBase(static_cast<uint64_t>(base));
  if (shorter >= t.transformFromDigits ||
      (!square && hi >= 8 * lo && shorter >= t.transformUnbalancedFromDigits))
    return TLimbProduct::kTransform;
  if (hi <= kPairLimbs && base <= 100000) return TLimbProduct::kPair;
  const size_t shortMax = k.profile >= TCpuProfile::kAvx512 ? kShortVectorMaxLimbs : kShortProductMaxLimbs;
  if (hi <= shortMax && lo <= t.shortProductUpToLimbs) return TLimbProduct::kShort;
  // Past the short kernels every profile has a schoolbook on coefficients,
  // and each beats its limb kernels (see tuning/Thresholds.cpp).
  if (t.wideSchool) {
    static_assert(kWideSchoolCoefficientLimit == 1000000000000000ULL);
    const size_t per = LimbsPerWideCoefficient(static_cast<uint64_t>(base));
    if ((lo + per - 1) / per <= kWideSchoolMaxRows) return TLimbProduct::kWideSchoolbook;
  }
  // A square longer than the schoolbook's row limit goes through the
  // general product, which is Karatsuba at any such length.
  return lo <= t.karatsubaLeafLimbs ? TLimbProduct::kSchoolbook : TLimbProduct::kKaratsuba;
}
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
inline TWordProduct WordProductPath(size_t na, size_t nb, bool square, const TKernels& k,
                                    const TThresholds& t) {
  const size_t n = std::min(na, nb);
  if (n >= t.wordTransformFromWords) return TWordProduct::kTransform;
  if (n >= (square ? t.karatsubaSquareFromWords : t.karatsubaFromWords)) return TWordProduct::kKaratsuba;
  // The field schoolbook's column sums hold 2^11 rows of 52-bit fields.
  const size_t fields = (n * 64 + 51) / 52;
  if (k.fusedMultiplyAdd52 && n >= (square ? 2 : 1) * t.wideWordsFromWords && fields <= (size_t{1} << 11))
    return TWordProduct::kWideSchoolbook;
  return TWordProduct::kRows;
}
inline TWordProduct WordProductPath(size_t na, size_t nb, bool square) {
  return WordProductPath(na, nb, square, Kernels(), Tuning());
}
/// @}

/// \name Division (div/)
/// @{
enum class TDivision {
  kSchoolbook,      ///< the limb schoolbook
  kWideSchoolbook,  ///< the schoolbook on coefficients (the profile's rows)
  kInterleaved,     ///< the schoolbook on coefficients in pieces side by side
  kWordDivisor,     ///< a divisor of one word (up to 10^15) in lanes side by side
  kRowLanes,        ///< a divisor of several limbs in lanes side by side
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
/// vector rows run, none on the portable profile).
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
/// The schoolbook kernel for an n-limb divisor: on coefficients from the
/// profile's crossover where the divisor has three of them (every profile
/// has rows for them, cpu/Kernels.h), on limbs otherwise.
inline TDivision SchoolbookPath(size_t n, int64_t base, const TKernels&, const TThresholds& th) {
  if (n < th.wideDivideFromLimbs) return TDivision::kSchoolbook;
  // The kernel wants three coefficients of C = B^g <= 10^15.
  const size_t g = LimbsPerWideCoefficient(static_cast<uint64_t>(base));
  return n > 2 * g ? TDivision::kWideSchoolbook : TDivision::kSchoolbook;
}
inline TDivision SchoolbookPath(size_t n, int64_t base) {
  return SchoolbookPath(n, base, Kernels(), Tuning());
}

/// The path of a division by an n-limb divisor with a t-limb quotient in
/// base \p base.
inline TDivision DivisionPath(size_t n, size_t t, int64_t base, TDivisionRule rule,
                              const TKernels& k, const TThresholds& th) {
  const bool whole = rule != TDivisionRule::kInside;
  // Divisors of at most g limbs, B^g <= 10^15, are one word below 2^50.
  if (whole && t >= th.wordDivisorFromQuotientLimbs &&
      n <= LimbsPerWideCoefficient(static_cast<uint64_t>(base)))
    return TDivision::kWordDivisor;
  // Longer ones, of at least three coefficients of up to 10^6 (the row
  // lanes' base, 10^6 or a power of the base up to it). Joining the lanes'
  // remainders costs a few dozen products of two remainders, each of them
  // reduced by one lane, so the quotient that pays for them grows with the
  // divisor's coefficients and, where the path below is fast, with their
  // square.
  const size_t rowLanesUpTo =
      rule == TDivisionRule::kRemainder ? th.rowLanesUpToLimbs : th.rowLanesWithQuotientUpToLimbs;
  bool lanes = false;
  if (whole && n <= rowLanesUpTo && t >= th.rowLanesFromQuotientLimbs) {
    const size_t digits = DigitsOfBase(static_cast<uint64_t>(base));
    const size_t g = digits <= 3 ? 6 / digits : 1;  // limbs per coefficient
    const size_t nc = (n + g - 1) / g;
    const size_t needed = (th.rowLanesQuotientPerCoefficient + th.rowLanesQuotientPerSquare * nc) * nc;
    lanes = n > 2 * g && (t - th.rowLanesFromQuotientLimbs) / g >= needed;
  }
  const bool pieces =
      whole && n <= th.interleavedDivideUpToLimbs &&
      (SchoolbookPath(n, base, k, th) != TDivision::kWideSchoolbook
           ? t >= th.interleavedDivideFromQuotientLimbs
           : rule == TDivisionRule::kRemainder && t >= th.interleavedOverWideFromQuotientLimbs);
  // Divisors that fit one 128-bit number with room for two more limbs (the
  // word divisors too, under the lanes' quotients) go two limbs a step at
  // any length; those that fit with room for one, one
  // limb a step while the quotient is short. A remainder alone leaves them
  // to the pieces on long quotients: the pieces' chains run side by side
  // where the small divisor's one chain waits on every digit.
  bool small = false;
  if (whole && n >= 2 && n + 2 <= kSmallDivisorPairDigits) {
    const size_t digits = DigitsOfBase(static_cast<uint64_t>(base));
    const bool pairs = (n + 2) * digits <= kSmallDivisorPairDigits;
    const bool fits =
        pairs || (n * digits <= kSmallDivisorDigits && t <= th.smallDivisorSinglesUpToQuotientLimbs);
    const size_t remainders = pairs ? th.smallDivisorPairRemaindersUpToQuotientLimbs
                                    : th.smallDivisorSingleRemaindersUpToQuotientLimbs;
    small = fits && !(rule == TDivisionRule::kRemainder && pieces && t > remainders);
  }
  // The small divisor's one chain costs the same per limb at every length,
  // where the lanes' joins are a fixed price: the lanes overtake it later
  // than they overtake the pieces, but then by three to four times.
  if (lanes && (!small || t >= th.rowLanesOverSmallDivisorFromQuotientLimbs)) return TDivision::kRowLanes;
  if (small) return TDivision::kSmallDivisor;
  if (pieces) return TDivision::kInterleaved;
  const size_t entry = th.recursiveDivideFromLimbs;
  const bool balanced = whole && n < th.balancedSchoolbookBelowLimbs && t <= n + 1;
  if (n < entry || t < entry || balanced) return SchoolbookPath(n, base, k, th);
  if (t + 1 < n) return TDivision::kShortQuotient;
  // Where Newton's entry lies below the recursive one, every quotient of at
  // least n - 1 limbs takes Newton's engine.
  return n >= th.newtonDivideFromLimbs ? TDivision::kNewton : TDivision::kBlocks;
}
inline TDivision DivisionPath(size_t n, size_t t, int64_t base, TDivisionRule rule) {
  return DivisionPath(n, t, base, rule, Kernels(), Tuning());
}
/// Whether a path is one of the recursive engines'.
inline bool IsRecursive(TDivision d) { return d >= TDivision::kShortQuotient; }
/// @}

}  // namespace vorlane::bigint_detail
