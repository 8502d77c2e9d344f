// The limb division's rows with AVX2's 32x32->64-bit vector multiplies,
// from the top down; x86-64 only.
#include "cpu/Cpu.h"
#include "div/Rows.h"

#if VORLANE_X86_64

#include <immintrin.h>

namespace vorlane::bigint_detail {

__attribute__((target("avx2"))) void SubMulRowAvx2(int64_t* __restrict r,
                                                   const int64_t* __restrict w, size_t n,
                                                   int64_t q) {
  const __m256i qv = _mm256_set1_epi64x(q);
  // From the top down: the next step's trial digit reads only the top limbs,
  // so its carries and estimate can overlap the rest of this row.
  size_t i = n;
  for (; i >= 4; i -= 4) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r + i - 4));
    const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w + i - 4));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(r + i - 4),
                        _mm256_sub_epi64(x, _mm256_mul_epi32(qv, y)));
  }
  for (; i > 0; --i) r[i - 1] -= q * w[i - 1];
}

__attribute__((target("avx2"))) void SubMulRow2Avx2(int64_t* __restrict r,
                                                    const int64_t* __restrict w, size_t n,
                                                    int64_t lo, int64_t hi) {
  const __m256i lov = _mm256_set1_epi64x(lo);
  const __m256i hiv = _mm256_set1_epi64x(hi);
  // Top down, as in SubMulRowAvx2: the next trial digit waits on the top only.
  r[n] -= hi * w[n - 1];
  size_t i = n;  // limbs [1, i) remain
  for (; i >= 5; i -= 4) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r + i - 4));
    const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w + i - 4));
    const __m256i z = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w + i - 5));
    const __m256i p = _mm256_add_epi64(_mm256_mul_epi32(lov, y), _mm256_mul_epi32(hiv, z));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(r + i - 4), _mm256_sub_epi64(x, p));
  }
  for (; i > 1; --i) r[i - 1] -= lo * w[i - 1] + hi * w[i - 2];
  r[0] -= lo * w[0];
}

}  // namespace vorlane::bigint_detail

#endif  // VORLANE_X86_64
