// The word divisor's lanes with AVX2 and FMA: four vectors of four lanes in
// double precision (the bounds are in div/WordDivisor.h); x86-64 only.
#include "div/WordDivisor.h"

#include "div/LaneShuffles.h"

#if VORLANE_X86_64

#include <immintrin.h>

namespace vorlane::bigint_detail::word {

#define VORLANE_AVX2 __attribute__((target("avx2,fma")))

namespace {

constexpr size_t kVectors = kAvx2Lanes / 4;

using lanes::ToDouble;
using lanes::ToInt;
using lanes::Transpose4;

// Lane 4v + i divides the piece at u + (4v + i) L; each block of four steps
// reads four limbs of every lane, turned so that one vector holds one step
// of four lanes, and writes the digits back the same way.
template <bool kQuotient>
VORLANE_AVX2 bool LanesAvx2T(const int64_t* u, int64_t* q, size_t L, const int64_t* enter,
                             int64_t* leave, const Constants& k) {
  const __m256d Bover = _mm256_set1_pd(k.Bover), inv = _mm256_set1_pd(k.inv);
  const __m256d Bd = _mm256_set1_pd(k.Bd), dd = _mm256_set1_pd(k.dd);
  const __m256d top = _mm256_set1_pd(k.Bd - 1), zero = _mm256_setzero_pd();
  __m256d r[kVectors];
  for (size_t v = 0; v < kVectors; ++v)
    r[v] = ToDouble(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(enter + 4 * v)));
  __m256d bad = _mm256_setzero_pd();
  alignas(32) double limbs[kVectors][4][4];
  alignas(32) double scaled[kVectors][4][4];
  alignas(32) double digits[kVectors][4][4];
  for (size_t j = L; j > 0; j -= 4) {
    const size_t at = j - 4;
    for (size_t v = 0; v < kVectors; ++v) {
      __m256d x[4];
      for (size_t i = 0; i < 4; ++i)
        x[i] = ToDouble(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(u + (4 * v + i) * L + at)));
      Transpose4(x);
      for (size_t s = 0; s < 4; ++s) {
        _mm256_store_pd(limbs[v][s], x[s]);
        _mm256_store_pd(scaled[v][s], _mm256_mul_pd(x[s], inv));
      }
    }
    for (size_t s = 4; s-- > 0;) {
      for (size_t v = 0; v < kVectors; ++v) {
        const __m256d l = _mm256_load_pd(limbs[v][s]);
        const __m256d x = _mm256_fmadd_pd(r[v], Bover, _mm256_load_pd(scaled[v][s]));
        const __m256d digit = _mm256_round_pd(x, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
        const __m256d hi = _mm256_mul_pd(r[v], Bd);
        const __m256d lo = _mm256_fmsub_pd(r[v], Bd, hi);
        r[v] = _mm256_add_pd(_mm256_fnmadd_pd(digit, dd, hi), _mm256_add_pd(lo, l));
        if constexpr (kQuotient) {
          bad = _mm256_or_pd(bad, _mm256_or_pd(_mm256_cmp_pd(digit, zero, _CMP_LT_OQ),
                                               _mm256_cmp_pd(digit, top, _CMP_GT_OQ)));
          _mm256_store_pd(digits[v][s], digit);
        }
      }
    }
    if constexpr (kQuotient) {
      for (size_t v = 0; v < kVectors; ++v) {
        __m256d x[4];
        for (size_t s = 0; s < 4; ++s) x[s] = _mm256_load_pd(digits[v][s]);
        Transpose4(x);
        for (size_t i = 0; i < 4; ++i)
          _mm256_storeu_si256(reinterpret_cast<__m256i*>(q + (4 * v + i) * L + at), ToInt(x[i]));
      }
    }
  }
  for (size_t v = 0; v < kVectors; ++v)
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(leave + 4 * v), ToInt(r[v]));
  return _mm256_movemask_pd(bad) != 0;
}

}  // namespace

VORLANE_AVX2 bool LanesAvx2(const int64_t* u, int64_t* q, size_t L, const int64_t* enter,
                            int64_t* leave, const Constants& k) {
  if (q == nullptr) return LanesAvx2T<false>(u, q, L, enter, leave, k);
  return LanesAvx2T<true>(u, q, L, enter, leave, k);
}

}  // namespace vorlane::bigint_detail::word

#endif  // VORLANE_X86_64
