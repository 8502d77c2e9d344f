// The limb product engine's entries: the transform, the wide schoolbook or
// the limb Karatsuba, by length.
#include "UBigIntsV4Internal.h"
#include "limbs/Coefficients.h"

#include <algorithm>

namespace vorlane::bigint_detail {

bool UseWideSchool = true;
// Decimal digits of the shorter operand from which the transform runs, as
// measured with bench_bigint_product (BM_ProdKernel, base 10^5, medians of
// three): against the wide schoolbook, 33 against 54 us at 8000 digits, 67
// against 64 to 72 at 12000 and 112 against 109 to 129 at 16000, so level
// from about 12000; against Karatsuba on 17-bit limbs (no wide multiply-adds),
// level at 6000 digits (51 and 53 us) and 148 against 111 us at 12000.
size_t TransformThresholdDigits = WideMulAvailable() ? 12000 : 6000;
// With the longer operand at least 8 times the shorter, the transform cut
// into pieces wins much earlier (BM_ProdFastMult_Ours, 10^6 digits times
// 1000, 2000, 4000: 4.7, 4.2, 3.9 ms against 5.0, 5.6, 6.9 ms schoolbook).
size_t TransformUnbalancedDigits = WideMulAvailable() ? 1000 : 6000;

void MulLimbs(const int64_t* a, size_t na, const int64_t* b, size_t nb, int64_t* r,
              int64_t base) {
  const size_t shorter = std::min(na, nb) * DigitsOfBase(base);
  if (shorter >= TransformThresholdDigits ||
      (std::max(na, nb) >= 8 * std::min(na, nb) && shorter >= TransformUnbalancedDigits)) {
    TransformMulLimbs(a, na, b, nb, r, base);
    return;
  }
  if (UseWideSchool && WideSchoolMul(a, na, b, nb, r, base)) return;
  KaratsubaMulLimbs(a, na, b, nb, r, base);
}

void SquareLimbs(const int64_t* a, size_t n, int64_t* r, int64_t base) {
  if (n * DigitsOfBase(base) >= TransformThresholdDigits) {
    TransformSquareLimbs(a, n, r, base);
    return;
  }
  if (UseWideSchool && WideSchoolMul(a, n, a, n, r, base)) return;
  KaratsubaSquareLimbs(a, n, r, base);
}

}  // namespace vorlane::bigint_detail
