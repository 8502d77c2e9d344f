// The row lanes with AVX-512 (F, DQ and FMA): four vectors of eight lanes
// in double precision (the bounds are in div/RowLanes.h); x86-64 only.
#include "div/RowLanes.h"

#include "div/LaneShuffles.h"

#if VORLANE_X86_64

#include <immintrin.h>

namespace vorlane::bigint_detail::rowlanes {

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
// steps reads eight coefficients of every lane, turned so that one vector
// holds one step of eight lanes, and writes the digits back the same way.
template <bool kQuotient>
VORLANE_AVX512 void LanesAvx512T(const int64_t* u, int64_t* q, size_t L, const double* enter,
                                 double* leave, int64_t* spill, const Constants& k) {
  constexpr size_t P = kAvx512Lanes;
  const size_t n = k.n;
  const __m512d C = _mm512_set1_pd(k.C), f = _mm512_set1_pd(k.f);
  const __m512d k2 = _mm512_set1_pd(k.k2), k1 = _mm512_set1_pd(k.k1), k0 = _mm512_set1_pd(k.k0);
  const __m512d top = _mm512_set1_pd(k.C - 1), zero = _mm512_setzero_pd();
  const double* w = k.w;
  const auto Ci = static_cast<int64_t>(k.C);
  __m512d R[kMaxCoefficients][kVectors];
  __m512d x[kVectors];
  for (size_t i = 0; i < n; ++i)
    for (size_t v = 0; v < kVectors; ++v) R[i][v] = _mm512_loadu_pd(enter + i * P + 8 * v);
  for (size_t v = 0; v < kVectors; ++v)
    x[v] = _mm512_fmadd_pd(R[n - 1][v], k2,
                           _mm512_fmadd_pd(R[n - 2][v], k1, _mm512_mul_pd(R[n - 3][v], k0)));
  alignas(64) double scaled[kVectors][8][8];
  alignas(64) double digits[kVectors][8][8];
  for (size_t j = L; j > 0; j -= 8) {
    const size_t at = j - 8;
    for (size_t v = 0; v < kVectors; ++v) {
      __m512i c[8];
      for (size_t i = 0; i < 8; ++i) c[i] = _mm512_loadu_si512(u + (8 * v + i) * L + at);
      Transpose8(c);
      for (size_t s = 0; s < 8; ++s)
        _mm512_store_pd(scaled[v][s], _mm512_mul_pd(_mm512_cvtepi64_pd(c[s]), f));
    }
    __mmask8 bad[kVectors] = {};
    for (size_t s = 8; s-- > 0;) {
      __m512d d[kVectors], in[kVectors];
      // The digit and the next estimate; the rows below it after.
      for (size_t v = 0; v < kVectors; ++v) {
        in[v] = _mm512_load_pd(scaled[v][s]);
        d[v] = _mm512_roundscale_pd(x[v], _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
        const __m512d T = _mm512_fmadd_pd(R[n - 1][v], C, R[n - 2][v]);
        const __m512d low = n > 3 ? R[n - 4][v] : in[v];
        const __m512d A = _mm512_fmadd_pd(T, k2, _mm512_fmadd_pd(R[n - 3][v], k1, _mm512_mul_pd(low, k0)));
        x[v] = _mm512_fnmadd_pd(d[v], C, A);
        R[n - 1][v] = _mm512_fnmadd_pd(d[v], _mm512_set1_pd(w[n - 1]), T);
      }
      for (size_t i = n - 2; i > 0; --i) {
        const __m512d wi = _mm512_set1_pd(w[i]);
        for (size_t v = 0; v < kVectors; ++v) R[i][v] = _mm512_fnmadd_pd(d[v], wi, R[i - 1][v]);
      }
      const __m512d w0 = _mm512_set1_pd(w[0]);
      for (size_t v = 0; v < kVectors; ++v) R[0][v] = _mm512_fnmadd_pd(d[v], w0, in[v]);
      if constexpr (kQuotient) {
        for (size_t v = 0; v < kVectors; ++v) {
          bad[v] |= _mm512_cmp_pd_mask(d[v], zero, _CMP_LT_OQ) | _mm512_cmp_pd_mask(d[v], top, _CMP_GT_OQ);
          _mm512_store_pd(digits[v][s], d[v]);
        }
      }
    }
    if constexpr (kQuotient) {
      for (size_t v = 0; v < kVectors; ++v) {
        __m512i c[8];
        for (size_t s = 0; s < 8; ++s) c[s] = _mm512_cvtpd_epi64(_mm512_load_pd(digits[v][s]));
        Transpose8(c);
        for (size_t i = 0; i < 8; ++i) _mm512_storeu_si512(q + (8 * v + i) * L + at, c[i]);
        // A digit outside [0, C), rare, carried into the digits above it.
        for (unsigned mask = bad[v]; mask != 0; mask &= mask - 1) {
          const size_t lane = 8 * v + static_cast<size_t>(__builtin_ctz(mask));
          int64_t* piece = q + lane * L;
          for (size_t s = at + 8; s-- > at;)
            if (static_cast<uint64_t>(piece[s]) >= static_cast<uint64_t>(Ci))
              spill[lane] += SettleDigit(piece, s, L, Ci);
        }
      }
    }
  }
  for (size_t i = 0; i < n; ++i)
    for (size_t v = 0; v < kVectors; ++v) _mm512_storeu_pd(leave + i * P + 8 * v, R[i][v]);
}

}  // namespace

VORLANE_AVX512 void LanesAvx512(const int64_t* u, int64_t* q, size_t L, const double* enter,
                                double* leave, int64_t* spill, const Constants& k) {
  if (q == nullptr) return LanesAvx512T<false>(u, q, L, enter, leave, spill, k);
  LanesAvx512T<true>(u, q, L, enter, leave, spill, k);
}

#pragma GCC diagnostic pop

}  // namespace vorlane::bigint_detail::rowlanes

#endif  // VORLANE_X86_64
