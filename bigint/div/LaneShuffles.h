/// \file
/// The vector moves the lanes' kernels share (div/WordDivisor_avx2.cpp,
/// WordDivisor_avx512.cpp, RowLanes_avx2.cpp, RowLanes_avx512.cpp): blocks
/// of limbs turned so that one vector holds one step of several lanes, and
/// with AVX2 the 64-bit integers to and from doubles. x86-64 only.
/// Unit-internal.
#pragma once

#include "cpu/Cpu.h"

#if VORLANE_X86_64

#include <immintrin.h>

namespace vorlane::bigint_detail::lanes {

// g++ 12 flags the deliberately undefined registers inside its own
// broadcast and conversion intrinsics.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

// AVX2 has no conversions between 64-bit integers and doubles. Integers of
// magnitude below 2^51 are moved through the double 1.5 * 2^52, whose low
// mantissa bits then hold them in two's complement.
constexpr double kMagic = 6755399441055744.0;

VORLANE_TARGET("avx2,fma") inline __m256d ToDouble(__m256i x) {
  const __m256d m = _mm256_set1_pd(kMagic);
  return _mm256_sub_pd(_mm256_castsi256_pd(_mm256_add_epi64(x, _mm256_castpd_si256(m))), m);
}

VORLANE_TARGET("avx2,fma") inline __m256i ToInt(__m256d x) {
  const __m256d m = _mm256_set1_pd(kMagic);
  return _mm256_sub_epi64(_mm256_castpd_si256(_mm256_add_pd(x, m)), _mm256_castpd_si256(m));
}

// Four rows of four doubles into four columns (its own inverse).
VORLANE_TARGET("avx2,fma") inline void Transpose4(__m256d* x) {
  const __m256d t0 = _mm256_unpacklo_pd(x[0], x[1]), t1 = _mm256_unpackhi_pd(x[0], x[1]);
  const __m256d t2 = _mm256_unpacklo_pd(x[2], x[3]), t3 = _mm256_unpackhi_pd(x[2], x[3]);
  x[0] = _mm256_permute2f128_pd(t0, t2, 0x20);
  x[1] = _mm256_permute2f128_pd(t1, t3, 0x20);
  x[2] = _mm256_permute2f128_pd(t0, t2, 0x31);
  x[3] = _mm256_permute2f128_pd(t1, t3, 0x31);
}

// Eight rows of eight 64-bit entries into eight columns (its own inverse).
VORLANE_TARGET("avx512f,avx512dq,fma") inline void Transpose8(__m512i* x) {
  __m512i t[8], s[8];
  for (int i = 0; i < 4; ++i) {
    t[2 * i] = _mm512_unpacklo_epi64(x[2 * i], x[2 * i + 1]);
    t[2 * i + 1] = _mm512_unpackhi_epi64(x[2 * i], x[2 * i + 1]);
  }
  // s[0 .. 3] hold rows 0-3, s[4 .. 7] rows 4-7, each as 128-bit pairs of
  // columns 0 and 4, 2 and 6, 1 and 5, 3 and 7.
  for (int h = 0; h < 2; ++h)
    for (int e = 0; e < 2; ++e) {
      const __m512i* i = t + 4 * h + e;
      s[4 * h + 2 * e] = _mm512_shuffle_i64x2(i[0], i[2], 0x88);
      s[4 * h + 2 * e + 1] = _mm512_shuffle_i64x2(i[0], i[2], 0xdd);
    }
  constexpr int kColumn[4] = {0, 2, 1, 3};
  for (int c = 0; c < 4; ++c) {
    x[kColumn[c]] = _mm512_shuffle_i64x2(s[c], s[c + 4], 0x88);
    x[kColumn[c] + 4] = _mm512_shuffle_i64x2(s[c], s[c + 4], 0xdd);
  }
}

#pragma GCC diagnostic pop

}  // namespace vorlane::bigint_detail::lanes

#endif  // VORLANE_X86_64
