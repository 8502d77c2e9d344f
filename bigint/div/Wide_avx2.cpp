// The rows of the division on wide coefficients with AVX2 and FMA, four
// coefficients to a vector, and the division with them; x86-64 only. The
// products' split and their bounds are those of the AVX-512 rows
// (div/WideDigits.h); without AVX-512's conversions, h is rounded to an
// integer by a fused multiply-add with M = 1.5 * 2^52 (doubles of unit
// spacing there, so the exact q d/C + M rounds to M + h), and h and l
// (|l| < 0.7 C, |h| <= |q| + 1, both below 2^51) become integers as the
// bits of M + v less M's bits.
#include "div/WideDigits.h"

#if VORLANE_X86_64

#include <immintrin.h>

namespace vorlane::bigint_detail::wide {

#define VORLANE_AVX2 __attribute__((target("avx2,fma")))

namespace {

constexpr double kM = 6755399441055744.0;  // 1.5 * 2^52

// From the top down, as the AVX-512 rows: lane s of block b updates r[4b +
// 1 + s] with h of product 4b + s and l of product 4b + s + 1, whose lane 3
// comes from the block above. d is padded with zeros to blocks of eight.
VORLANE_AVX2 void RowAvx2(int64_t* r, const double* d, const double* dc, size_t n, double q,
                          double cd) {
  const __m256d qv = _mm256_set1_pd(q), cv = _mm256_set1_pd(cd), m = _mm256_set1_pd(kM);
  const __m256i mb = _mm256_castpd_si256(m);
  __m256i above = _mm256_setzero_si256();
  for (size_t b = (n + 3) / 4; b-- > 0;) {
    const __m256d dv = _mm256_loadu_pd(d + 4 * b);
    const __m256d p = _mm256_mul_pd(qv, dv);
    const __m256d e = _mm256_fmsub_pd(qv, dv, p);
    const __m256d th = _mm256_fmadd_pd(qv, _mm256_loadu_pd(dc + 4 * b), m);
    const __m256d l = _mm256_add_pd(_mm256_fnmadd_pd(_mm256_sub_pd(th, m), cv, p), e);
    const __m256i li = _mm256_sub_epi64(_mm256_castpd_si256(_mm256_add_pd(l, m)), mb);
    const __m256i hi = _mm256_sub_epi64(_mm256_castpd_si256(th), mb);
    // l of products 4b + 1 .. 4b + 4: lanes 1 to 3 of this block, then lane
    // 0 of the block above.
    const __m256i up = _mm256_permute4x64_epi64(li, _MM_SHUFFLE(0, 3, 2, 1));
    const __m256i shifted = _mm256_blend_epi32(up, _mm256_permute4x64_epi64(above, 0), 0xC0);
    __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r + 4 * b + 1));
    t = _mm256_sub_epi64(_mm256_sub_epi64(t, hi), shifted);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(r + 4 * b + 1), t);
    above = li;
  }
  r[0] -= _mm256_extract_epi64(above, 0);
}

// The AVX2 kind of row for DivideCoefficientsT; internal, so that the digit
// loop inlines it.
struct Avx2Rows {
  static constexpr bool kVector = true;
  VORLANE_AVX2 static void Row(int64_t* r, const double* d, const double* dc, size_t n, double q,
                               double cd) {
    RowAvx2(r, d, dc, n, q, cd);
  }
  VORLANE_AVX2 static void QuickTop(int64_t* R, size_t qc, const int64_t* W, const double* wdc,
                                    const double* wdv, const double* wdcv, size_t nc, int64_t* Q,
                                    const Coefficients& k, double k3h, double k3l, double k2d,
                                    double k1d, double k0d, size_t& rows) {
    QuickDigitsTopInRegisters<Avx2Rows>(R, qc, W, wdc, wdv, wdcv, nc, Q, k, k3h, k3l, k2d, k1d,
                                        k0d, rows);
  }
};

}  // namespace

VORLANE_AVX2 void LaneDigitsAvx2(Lane* lanes, size_t count, size_t steps, const int64_t* W,
                                 const double* wd, const double* wdc, size_t nc,
                                 const Coefficients& k, const QuickEstimate& e) {
  LaneDigitsT<Avx2Rows>(lanes, count, steps, W, wd, wdc, nc, k, e);
}

VORLANE_AVX2 bool DivideAvx2(int64_t* R, size_t mc, const int64_t* W, const double* wd,
                             const double* wdc, const double* wdv, const double* wdcv, size_t nc,
                             int64_t* Q, Coefficients k) {
  return DivideCoefficientsT<Avx2Rows>(R, mc, W, wd, wdc, nc, Q, k, wdv, wdcv);
}

}  // namespace vorlane::bigint_detail::wide

#endif  // VORLANE_X86_64
