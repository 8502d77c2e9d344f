// The word divisor's lanes with AVX-512 (F, DQ and FMA): four vectors of
// eight lanes in double precision (the bounds are in div/WordDivisor.h);
// x86-64 only.
#include "div/WordDivisor.h"

#include "div/LaneShuffles.h"

#if VORLANE_X86_64

#include <immintrin.h>

namespace vorlane::bigint_detail::word {

#define VORLANE_AVX512 __attribute__((target("avx512f,avx512dq,fma")))

// g++ 12 flags the deliberately undefined registers inside its own
// broadcast and conversion intrinsics.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

namespace {

constexpr size_t kVectors = kAvx512Lanes / 8;

using lanes::Transpose8;

// Lane 8v + i divides the piece at u + (8v + i) L; each block of eight
// steps reads eight limbs of every lane, turned so that one vector holds one
// step of eight lanes, and writes the digits back the same way.
template <bool kQuotient>
VORLANE_AVX512 bool LanesAvx512T(const int64_t* u, int64_t* q, size_t L, const int64_t* enter,
                                 int64_t* leave, const Constants& k) {
  const __m512d Bover = _mm512_set1_pd(k.Bover), inv = _mm512_set1_pd(k.inv);
  const __m512d Bd = _mm512_set1_pd(k.Bd), dd = _mm512_set1_pd(k.dd);
  const __m512d top = _mm512_set1_pd(k.Bd - 1), zero = _mm512_setzero_pd();
  __m512d r[kVectors];
  for (size_t v = 0; v < kVectors; ++v) r[v] = _mm512_cvtepi64_pd(_mm512_loadu_si512(enter + 8 * v));
  __mmask8 bad = 0;
  alignas(64) double limbs[kVectors][8][8];
  alignas(64) double scaled[kVectors][8][8];
  alignas(64) int64_t digits[kVectors][8][8];
  for (size_t j = L; j > 0; j -= 8) {
    const size_t at = j - 8;
    for (size_t v = 0; v < kVectors; ++v) {
      __m512i x[8];
      for (size_t i = 0; i < 8; ++i) x[i] = _mm512_loadu_si512(u + (8 * v + i) * L + at);
      Transpose8(x);
      for (size_t s = 0; s < 8; ++s) {
        const __m512d l = _mm512_cvtepi64_pd(x[s]);
        _mm512_store_pd(limbs[v][s], l);
        _mm512_store_pd(scaled[v][s], _mm512_mul_pd(l, inv));
      }
    }
    for (size_t s = 8; s-- > 0;) {
      for (size_t v = 0; v < kVectors; ++v) {
        const __m512d l = _mm512_load_pd(limbs[v][s]);
        const __m512d x = _mm512_fmadd_pd(r[v], Bover, _mm512_load_pd(scaled[v][s]));
        const __m512d digit = _mm512_roundscale_pd(x, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
        const __m512d hi = _mm512_mul_pd(r[v], Bd);
        const __m512d lo = _mm512_fmsub_pd(r[v], Bd, hi);
        r[v] = _mm512_add_pd(_mm512_fnmadd_pd(digit, dd, hi), _mm512_add_pd(lo, l));
        if constexpr (kQuotient) {
          bad |= _mm512_cmp_pd_mask(digit, zero, _CMP_LT_OQ) |
                 _mm512_cmp_pd_mask(digit, top, _CMP_GT_OQ);
          _mm512_store_si512(digits[v][s], _mm512_cvtpd_epi64(digit));
        }
      }
    }
    if constexpr (kQuotient) {
      for (size_t v = 0; v < kVectors; ++v) {
        __m512i x[8];
        for (size_t s = 0; s < 8; ++s) x[s] = _mm512_load_si512(digits[v][s]);
        Transpose8(x);
        for (size_t i = 0; i < 8; ++i) _mm512_storeu_si512(q + (8 * v + i) * L + at, x[i]);
      }
    }
  }
  for (size_t v = 0; v < kVectors; ++v) _mm512_storeu_si512(leave + 8 * v, _mm512_cvtpd_epi64(r[v]));
  return bad != 0;
}

}  // namespace

VORLANE_AVX512 bool LanesAvx512(const int64_t* u, int64_t* q, size_t L, const int64_t* enter,
                                int64_t* leave, const Constants& k) {
  if (q == nullptr) return LanesAvx512T<false>(u, q, L, enter, leave, k);
  return LanesAvx512T<true>(u, q, L, enter, leave, k);
}

#pragma GCC diagnostic pop

}  // namespace vorlane::bigint_detail::word

#endif  // VORLANE_X86_64
