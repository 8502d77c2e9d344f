// The limb product engine's entries: the double-limb and short products, the
// transform, the wide schoolbook or the limb Karatsuba, by length.
#include "UBigIntsV4Internal.h"
#include "tuning/Paths.h"

namespace vorlane::bigint_detail {

// The schoolbook kernels bound their column sums so that they stay exact
// and split every column into a limb and a carry; their last carry lands in
// the product's top limb, so they leave nothing past it. The transform
// reports what its digits hold beyond the product's limbs.
int64_t MulLimbs(const int64_t* a, size_t na, const int64_t* b, size_t nb, int64_t* r,
                 int64_t base) {
  switch (LimbProductPath(na, nb, base, false)) {
    case TLimbProduct::kPair:
      if (PairMulLimbs(a, na, b, nb, r, base)) return 0;
      [[fallthrough]];
    case TLimbProduct::kShort:
      Kernels().shortMul(a, na, b, nb, r, base);
      return 0;
    case TLimbProduct::kTransform:
      return TransformMulLimbs(a, na, b, nb, r, base);
    case TLimbProduct::kWideSchoolbook:
      if (WideSchoolMul(a, na, b, nb, r, base)) return 0;
      break;
    case TLimbProduct::kSchoolbook:
    case TLimbProduct::kKaratsuba:
      break;
  }
  KaratsubaMulLimbs(a, na, b, nb, r, base);
  return 0;
}

int64_t SquareLimbs(const int64_t* a, size_t n, int64_t* r, int64_t base) {
  switch (LimbProductPath(n, n, base, true)) {
    case TLimbProduct::kPair:
      if (PairMulLimbs(a, n, a, n, r, base)) return 0;
      [[fallthrough]];
    case TLimbProduct::kShort:
      Kernels().shortMul(a, n, a, n, r, base);
      return 0;
    case TLimbProduct::kTransform:
      return TransformSquareLimbs(a, n, r, base);
    case TLimbProduct::kWideSchoolbook:
      if (WideSchoolMul(a, n, a, n, r, base)) return 0;
      break;
    case TLimbProduct::kSchoolbook:
    case TLimbProduct::kKaratsuba:
      break;
  }
  KaratsubaSquareLimbs(a, n, r, base);
  return 0;
}

size_t CyclicProductLimbs(size_t na, size_t nb, size_t n, int64_t base) {
  // Below the transform the product engines have no cheaper cyclic form.
  if (LimbProductPath(na, nb, base, false) != TLimbProduct::kTransform) return 0;
  return TransformCyclicLimbs(na, nb, n, base);
}

}  // namespace vorlane::bigint_detail
