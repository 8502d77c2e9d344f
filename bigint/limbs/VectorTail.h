/// \file
/// The last, partial vector of a limb array, read and written without
/// touching memory past the array. A masked load still looks at its
/// masked-off lanes: when they fall on a page that is not mapped (or never
/// touched) it costs a microcode assist of about 130 ns, and when they
/// overlap a store still in flight (the heap neighbour of a limb array is
/// often the result just written) it waits for that store to leave the
/// core. A masked store also keeps a later read of those limbs waiting.
/// So a tail is read as the array's last whole vector shifted into place,
/// or limb by limb into a register when the array is shorter than a
/// vector, and written limb by limb. For the AVX-512 kernels only (x86-64).
/// Unit-internal.
#pragma once

#include "cpu/Cpu.h"

#if VORLANE_X86_64

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace vorlane::bigint_detail {

// g++ 12 flags the deliberately undefined registers inside its own
// intrinsics.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

/// Lanes 0 .. left-1 from p[0 .. left), zeros above, for p inside an array
/// that starts at begin; 0 < left.
VORLANE_TARGET("avx512f") inline __m512i LoadTail(const int64_t* p, size_t left,
                                                  const int64_t* begin) {
  if (left >= 8) return _mm512_loadu_si512(p);
  if (p + left >= begin + 8) {
    // The whole vector that ends where the array does, moved down.
    alignas(64) static const int64_t kDown[8][8] = {
        {0, 1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 6, 7, 0}, {2, 3, 4, 5, 6, 7, 0, 0},
        {3, 4, 5, 6, 7, 0, 0, 0}, {4, 5, 6, 7, 0, 0, 0, 0}, {5, 6, 7, 0, 0, 0, 0, 0},
        {6, 7, 0, 0, 0, 0, 0, 0}, {7, 0, 0, 0, 0, 0, 0, 0}};
    const __m512i whole = _mm512_loadu_si512(p + left - 8);
    return _mm512_maskz_permutexvar_epi64(static_cast<__mmask8>((1U << left) - 1),
                                          _mm512_load_si512(kDown[8 - left]), whole);
  }
  __m128i q[4] = {_mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128(),
                  _mm_setzero_si128()};
  for (size_t j = 0; j < left; ++j) {
    if (j % 2 == 0)
      q[j / 2] = _mm_cvtsi64_si128(p[j]);
    else
      q[j / 2] = _mm_insert_epi64(q[j / 2], p[j], 1);
  }
  const __m256i lo = _mm256_inserti128_si256(_mm256_castsi128_si256(q[0]), q[1], 1);
  const __m256i hi = _mm256_inserti128_si256(_mm256_castsi128_si256(q[2]), q[3], 1);
  return _mm512_inserti64x4(_mm512_castsi256_si512(lo), hi, 1);
}

/// p[0 .. left) := lanes 0 .. left-1 of v; 0 < left.
VORLANE_TARGET("avx512f") inline void StoreTail(int64_t* p, __m512i v, size_t left) {
  if (left >= 8) {
    _mm512_storeu_si512(p, v);
    return;
  }
  alignas(64) int64_t t[8];
  _mm512_store_si512(t, v);
  for (size_t j = 0; j < left; ++j) p[j] = t[j];
}

#pragma GCC diagnostic pop

}  // namespace vorlane::bigint_detail

#endif  // VORLANE_X86_64
