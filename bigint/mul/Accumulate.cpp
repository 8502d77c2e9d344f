// The column sums of the limb schoolbook in portable C++.
#include "mul/LimbProducts.h"

namespace vorlane::bigint_detail {

// acc[i + j] += a[i] * b[j] for i < na, j < nb, limbs of magnitude below
// 2^31 held in 64-bit words, which is what the signed 32x32->64-bit vector
// multiply reads. Normalised limbs and the signed limbs of the lazy
// recursion below both qualify.
void AccumulateSignedDefault(int64_t* __restrict acc, const int64_t* __restrict a, size_t na,
                             const int64_t* __restrict b, size_t nb) {
  for (size_t i = 0; i < na; ++i) {
    const int64_t ai = a[i];
    int64_t* __restrict r = acc + i;
    for (size_t j = 0; j < nb; ++j) r[j] += ai * b[j];
  }
}

}  // namespace vorlane::bigint_detail
