// The limb product engine's entries: the transform, the wide schoolbook or
// the limb Karatsuba, by length.
#include "UBigIntsV4Internal.h"
#include "tuning/Paths.h"

namespace vorlane::bigint_detail {

void MulLimbs(const int64_t* a, size_t na, const int64_t* b, size_t nb, int64_t* r,
              int64_t base) {
  switch (LimbProductPath(na, nb, base, false)) {
    case TLimbProduct::kPair:
      if (PairMulLimbs(a, na, b, nb, r, base)) return;
      [[fallthrough]];
    case TLimbProduct::kShort:
      Kernels().shortMul(a, na, b, nb, r, base);
      return;
    case TLimbProduct::kTransform:
      TransformMulLimbs(a, na, b, nb, r, base);
      return;
    case TLimbProduct::kWideSchoolbook:
      if (WideSchoolMul(a, na, b, nb, r, base)) return;
      break;
    case TLimbProduct::kSchoolbook:
    case TLimbProduct::kKaratsuba:
      break;
  }
  KaratsubaMulLimbs(a, na, b, nb, r, base);
}

void SquareLimbs(const int64_t* a, size_t n, int64_t* r, int64_t base) {
  switch (LimbProductPath(n, n, base, true)) {
    case TLimbProduct::kPair:
      if (PairMulLimbs(a, n, a, n, r, base)) return;
      [[fallthrough]];
    case TLimbProduct::kShort:
      Kernels().shortMul(a, n, a, n, r, base);
      return;
    case TLimbProduct::kTransform:
      TransformSquareLimbs(a, n, r, base);
      return;
    case TLimbProduct::kWideSchoolbook:
      if (WideSchoolMul(a, n, a, n, r, base)) return;
      break;
    case TLimbProduct::kSchoolbook:
    case TLimbProduct::kKaratsuba:
      break;
  }
  KaratsubaSquareLimbs(a, n, r, base);
}

}  // namespace vorlane::bigint_detail
