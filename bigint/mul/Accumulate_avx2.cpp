// The column sums of the limb schoolbook with AVX2's 32x32->64-bit vector
// multiplies, four rows at a time; x86-64 only.
#include "cpu/Cpu.h"
#include "mul/LimbProducts.h"

#if VORLANE_X86_64

#include <immintrin.h>

#include <algorithm>

namespace vorlane::bigint_detail {


__attribute__((target("avx2"))) void AccumulateSignedAvx2(int64_t* __restrict acc,
                                                          const int64_t* __restrict a, size_t na,
                                                          const int64_t* __restrict b, size_t nb) {
  // b framed by zeros, so that the ragged ends of a four-row block's columns
  // take the same vector steps as the middle.
  constexpr size_t kMaxFramed = 256;
  if (nb > kMaxFramed || na < 4) {
    AccumulateSignedDefault(acc, a, na, b, nb);
    return;
  }
  alignas(32) int64_t frame[kMaxFramed + 16];
  std::fill(frame, frame + 4, 0);
  int64_t* bp = frame + 4;
  std::copy(b, b + nb, bp);
  std::fill(bp + nb, bp + nb + 8, 0);
  size_t i = 0;
  for (; i + 4 <= na; i += 4) {
    int64_t* r = acc + i;
    const __m256i a0 = _mm256_set1_epi64x(a[i]);
    const __m256i a1 = _mm256_set1_epi64x(a[i + 1]);
    const __m256i a2 = _mm256_set1_epi64x(a[i + 2]);
    const __m256i a3 = _mm256_set1_epi64x(a[i + 3]);
    size_t k = 0;
    for (; k + 4 <= nb + 3; k += 4) {
      __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r + k));
      const __m256i b0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bp + k));
      const __m256i b1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bp + k - 1));
      const __m256i b2 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bp + k - 2));
      const __m256i b3 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bp + k - 3));
      s = _mm256_add_epi64(s, _mm256_add_epi64(_mm256_mul_epi32(a0, b0), _mm256_mul_epi32(a1, b1)));
      s = _mm256_add_epi64(s, _mm256_add_epi64(_mm256_mul_epi32(a2, b2), _mm256_mul_epi32(a3, b3)));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(r + k), s);
    }
    for (; k < nb + 3; ++k)
      r[k] += a[i] * bp[k] + a[i + 1] * bp[k - 1] + a[i + 2] * bp[k - 2] + a[i + 3] * bp[k - 3];
  }
  // The last rows one at a time.
  for (; i < na; ++i) {
    int64_t* r = acc + i;
    const __m256i ai = _mm256_set1_epi64x(a[i]);
    size_t k = 0;
    for (; k + 4 <= nb; k += 4) {
      const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r + k));
      const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bp + k));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(r + k), _mm256_add_epi64(x, _mm256_mul_epi32(ai, y)));
    }
    for (; k < nb; ++k) r[k] += a[i] * bp[k];
  }
}

}  // namespace vorlane::bigint_detail

#endif  // VORLANE_X86_64
