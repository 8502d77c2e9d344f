// The row lanes with AVX2 and FMA: four vectors of four lanes in double
// precision (the bounds are in div/RowLanes.h); x86-64 only.
#include "div/RowLanes.h"

#include "div/LaneShuffles.h"

#if VORLANE_X86_64

#include <immintrin.h>

namespace vorlane::bigint_detail::rowlanes {

#define VORLANE_AVX2 __attribute__((target("avx2,fma")))

namespace {

constexpr size_t kVectors = kAvx2Lanes / 4;

using lanes::ToDouble;
using lanes::ToInt;
using lanes::Transpose4;

// Lane 4v + i divides the piece at u + (4v + i) L; each block of four
// steps reads four coefficients of every lane, turned so that one vector
// holds one step of four lanes, and writes the digits back the same way.
template <bool kQuotient>
VORLANE_AVX2 void LanesAvx2T(const int64_t* u, int64_t* q, size_t L, const double* enter,
                             double* leave, int64_t* spill, const Constants& k) {
  constexpr size_t P = kAvx2Lanes;
  const size_t n = k.n;
  const __m256d C = _mm256_set1_pd(k.C), f = _mm256_set1_pd(k.f);
  const __m256d k2 = _mm256_set1_pd(k.k2), k1 = _mm256_set1_pd(k.k1), k0 = _mm256_set1_pd(k.k0);
  const __m256d top = _mm256_set1_pd(k.C - 1), zero = _mm256_setzero_pd();
  const double* w = k.w;
  const auto Ci = static_cast<int64_t>(k.C);
  __m256d R[kMaxCoefficients][kVectors];
  __m256d x[kVectors];
  for (size_t i = 0; i < n; ++i)
    for (size_t v = 0; v < kVectors; ++v) R[i][v] = _mm256_loadu_pd(enter + i * P + 4 * v);
  for (size_t v = 0; v < kVectors; ++v)
    x[v] = _mm256_fmadd_pd(R[n - 1][v], k2,
                           _mm256_fmadd_pd(R[n - 2][v], k1, _mm256_mul_pd(R[n - 3][v], k0)));
  alignas(32) double scaled[kVectors][4][4];
  alignas(32) double digits[kVectors][4][4];
  for (size_t j = L; j > 0; j -= 4) {
    const size_t at = j - 4;
    for (size_t v = 0; v < kVectors; ++v) {
      __m256d c[4];
      for (size_t i = 0; i < 4; ++i)
        c[i] = ToDouble(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(u + (4 * v + i) * L + at)));
      Transpose4(c);
      for (size_t s = 0; s < 4; ++s) _mm256_store_pd(scaled[v][s], _mm256_mul_pd(c[s], f));
    }
    __m256d bad[kVectors];
    for (size_t v = 0; v < kVectors; ++v) bad[v] = zero;
    for (size_t s = 4; s-- > 0;) {
      __m256d d[kVectors], in[kVectors];
      // The digit and the next estimate; the rows below it after.
      for (size_t v = 0; v < kVectors; ++v) {
        in[v] = _mm256_load_pd(scaled[v][s]);
        d[v] = _mm256_round_pd(x[v], _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
        const __m256d T = _mm256_fmadd_pd(R[n - 1][v], C, R[n - 2][v]);
        const __m256d low = n > 3 ? R[n - 4][v] : in[v];
        const __m256d A = _mm256_fmadd_pd(T, k2, _mm256_fmadd_pd(R[n - 3][v], k1, _mm256_mul_pd(low, k0)));
        x[v] = _mm256_fnmadd_pd(d[v], C, A);
        R[n - 1][v] = _mm256_fnmadd_pd(d[v], _mm256_set1_pd(w[n - 1]), T);
      }
      for (size_t i = n - 2; i > 0; --i) {
        const __m256d wi = _mm256_set1_pd(w[i]);
        for (size_t v = 0; v < kVectors; ++v) R[i][v] = _mm256_fnmadd_pd(d[v], wi, R[i - 1][v]);
      }
      const __m256d w0 = _mm256_set1_pd(w[0]);
      for (size_t v = 0; v < kVectors; ++v) R[0][v] = _mm256_fnmadd_pd(d[v], w0, in[v]);
      if constexpr (kQuotient) {
        for (size_t v = 0; v < kVectors; ++v) {
          bad[v] = _mm256_or_pd(bad[v], _mm256_or_pd(_mm256_cmp_pd(d[v], zero, _CMP_LT_OQ),
                                                     _mm256_cmp_pd(d[v], top, _CMP_GT_OQ)));
          _mm256_store_pd(digits[v][s], d[v]);
        }
      }
    }
    if constexpr (kQuotient) {
      for (size_t v = 0; v < kVectors; ++v) {
        __m256d c[4];
        for (size_t s = 0; s < 4; ++s) c[s] = _mm256_load_pd(digits[v][s]);
        Transpose4(c);
        for (size_t i = 0; i < 4; ++i)
          _mm256_storeu_si256(reinterpret_cast<__m256i*>(q + (4 * v + i) * L + at), ToInt(c[i]));
        // A digit outside [0, C), rare, carried into the digits above it.
        for (unsigned mask = static_cast<unsigned>(_mm256_movemask_pd(bad[v])); mask != 0; mask &= mask - 1) {
          const size_t lane = 4 * v + static_cast<size_t>(__builtin_ctz(mask));
          int64_t* piece = q + lane * L;
          for (size_t s = at + 4; s-- > at;)
            if (static_cast<uint64_t>(piece[s]) >= static_cast<uint64_t>(Ci))
              spill[lane] += SettleDigit(piece, s, L, Ci);
        }
      }
    }
  }
  for (size_t i = 0; i < n; ++i)
    for (size_t v = 0; v < kVectors; ++v) _mm256_storeu_pd(leave + i * P + 4 * v, R[i][v]);
}

}  // namespace

VORLANE_AVX2 void LanesAvx2(const int64_t* u, int64_t* q, size_t L, const double* enter,
                            double* leave, int64_t* spill, const Constants& k) {
  if (q == nullptr) return LanesAvx2T<false>(u, q, L, enter, leave, spill, k);
  LanesAvx2T<true>(u, q, L, enter, leave, spill, k);
}

}  // namespace vorlane::bigint_detail::rowlanes

#endif  // VORLANE_X86_64
