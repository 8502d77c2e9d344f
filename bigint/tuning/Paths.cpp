// The engines' choice functions.
#include "tuning/Paths.h"

#include "limbs/Coefficients.h"
#include "mul/LimbProducts.h"

#include <algorithm>

namespace vorlane::bigint_detail {

TLimbProduct LimbProductPath(size_t na, size_t nb, int64_t base, bool square, const TKernels& k,
                             const TThresholds& t) {
  const size_t lo = std::min(na, nb), hi = std::max(na, nb);
  const size_t shorter = lo * DigitsOfBase(static_cast<uint64_t>(base));
  if (shorter >= t.transformFromDigits ||
      (!square && hi >= 8 * lo && shorter >= t.transformUnbalancedFromDigits))
    return TLimbProduct::kTransform;
  if (hi <= kPairLimbs && base <= 100000) return TLimbProduct::kPair;
  const size_t shortMax = k.profile >= TCpuProfile::kAvx512 ? kShortVectorMaxLimbs : kShortProductMaxLimbs;
  if (hi <= shortMax && lo <= t.shortProductUpToLimbs) return TLimbProduct::kShort;
  if (t.wideSchool && k.fusedMultiplyAdd52) {
    size_t per = 0;
    CoefficientBase(static_cast<uint64_t>(base), kWideSchoolCoefficientLimit, per);
    if ((lo + per - 1) / per <= kWideSchoolMaxRows) return TLimbProduct::kWideSchoolbook;
  }
  // A square longer than the schoolbook's row limit goes through the
  // general product, which is Karatsuba at any such length.
  return lo <= t.karatsubaLeafLimbs ? TLimbProduct::kSchoolbook : TLimbProduct::kKaratsuba;
}

TWordProduct WordProductPath(size_t na, size_t nb, bool square, const TKernels& k,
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

TDivision SchoolbookPath(size_t n, int64_t base, const TKernels& k, const TThresholds& th) {
  if (!k.vectorDivideRows || n < th.wideDivideFromLimbs) return TDivision::kSchoolbook;
  // The kernel wants three coefficients of C = B^g <= 10^15.
  size_t g = 0;
  CoefficientBase(static_cast<uint64_t>(base), 1000000000000000ULL, g);
  return (n + g - 1) / g >= 3 ? TDivision::kWideSchoolbook : TDivision::kSchoolbook;
}

TDivision DivisionPath(size_t n, size_t t, int64_t base, TDivisionRule rule, const TKernels& k,
                       const TThresholds& th) {
  const bool whole = rule != TDivisionRule::kInside;
  // Divisors that fit one 128-bit number with room for two more limbs go
  // two limbs a step at any length; those that fit with room for one, one
  // limb a step while the quotient is short.
  const size_t digits = DigitsOfBase(static_cast<uint64_t>(base));
  if (whole && n >= 2 && (n + 2) * digits <= kSmallDivisorPairDigits) return TDivision::kSmallDivisor;
  if (whole && n >= 2 && n * digits <= kSmallDivisorDigits && t <= th.smallDivisorSinglesUpToQuotientLimbs)
    return TDivision::kSmallDivisor;
  if (whole && n <= th.interleavedDivideUpToLimbs) {
    if (SchoolbookPath(n, base, k, th) != TDivision::kWideSchoolbook) {
      if (t >= th.interleavedDivideFromQuotientLimbs) return TDivision::kInterleaved;
    } else if (rule == TDivisionRule::kRemainder && t >= th.interleavedOverWideFromQuotientLimbs) {
      return TDivision::kInterleaved;
    }
  }
  const size_t entry = th.recursiveDivideFromLimbs;
  const bool balanced = whole && k.vectorDivideRows &&
                        n < th.balancedSchoolbookBelowLimbs && t <= n + 1;
  if (n < entry || t < entry || balanced) return SchoolbookPath(n, base, k, th);
  if (t + 1 < n) return TDivision::kShortQuotient;
  // Below the recursive entry no divisor gets here where the vector rows
  // run, so there every quotient of at least n - 1 limbs takes Newton's
  // engine.
  return n >= th.newtonDivideFromLimbs ? TDivision::kNewton : TDivision::kBlocks;
}

}  // namespace vorlane::bigint_detail
