// The rows of the division on wide coefficients with AVX-512 (F, DQ and
// FMA), and the division with them; x86-64 only.
#include "div/WideDigits.h"

#if VORLANE_X86_64

#include <immintrin.h>

namespace vorlane::bigint_detail::wide {

#define VORLANE_AVX512 __attribute__((target("avx512f,avx512dq,fma")))

// g++ 12 flags the deliberately undefined registers inside its own
// broadcast and conversion intrinsics.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

namespace {

// The same eight coefficients at a time, from the top down: the next digit
// reads only the window's top, so its estimate overlaps the rest of the row.
// d is padded with zeros to blocks of eight; r has room for the blocks (the
// padding subtracts zeros above the window).
VORLANE_AVX512 void RowAvx512(int64_t* r, const double* d, const double* dc, size_t n, double q,
                              double cd) {
  const __m512d qv = _mm512_set1_pd(q);
  const __m512d cv = _mm512_set1_pd(cd);
  // Lane s of block b updates r[8b + 1 + s]: h of product 8b + s and l of
  // product 8b + s + 1, whose lane 7 comes from the block above.
  __m512i above = _mm512_setzero_si512();
  for (size_t b = (n + 7) / 8; b-- > 0;) {
    const __m512d dv = _mm512_loadu_pd(d + 8 * b);
    const __m512d p = _mm512_mul_pd(qv, dv);
    const __m512d e = _mm512_fmsub_pd(qv, dv, p);
    const __m512d h = _mm512_roundscale_pd(_mm512_mul_pd(qv, _mm512_loadu_pd(dc + 8 * b)),
                                           _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    const __m512d l = _mm512_add_pd(_mm512_fnmadd_pd(h, cv, p), e);
    const __m512i li = _mm512_cvtpd_epi64(l);
    __m512i t = _mm512_loadu_si512(r + 8 * b + 1);
    t = _mm512_sub_epi64(t, _mm512_cvtpd_epi64(h));
    t = _mm512_sub_epi64(t, _mm512_alignr_epi64(above, li, 1));
    _mm512_storeu_si512(r + 8 * b + 1, t);
    above = li;
  }
  r[0] -= _mm_cvtsi128_si64(_mm512_castsi512_si128(above));
}


// The vector kind of row for DivideCoefficientsT; its functions keep
// internal linkage, so that the digit loop inlines them.
struct VectorRows {
  static constexpr bool kVector = true;
  VORLANE_AVX512 static void Row(int64_t* r, const double* d, const double* dc, size_t n, double q,
                                 double cd) {
    RowAvx512(r, d, dc, n, q, cd);
  }
  VORLANE_AVX512 static void QuickTop(int64_t* R, size_t qc, const int64_t* W, const double* wdc,
                                      const double* wdv, const double* wdcv, size_t nc, int64_t* Q,
                                      const Coefficients& k, double k3h, double k3l, double k2d,
                                      double k1d, double k0d, size_t& rows) {
    QuickDigitsTopInRegisters<VectorRows>(R, qc, W, wdc, wdv, wdcv, nc, Q, k, k3h, k3l, k2d, k1d,
                                          k0d, rows);
  }
};

// The same rows called, not inlined, for the pieces side by side, where
// the inlined row was slower: bench_division BM_ShortDivisorModulo at
// 2*10^6 digits by 4, 12 and 24 limbs 1.20-1.21 ms inlined against
// 1.15-1.17 called, and BM_ShortDivisorDivideRem by 4 limbs 2.11 against
// 2.00 ms (two runs each, pinned).
struct CalledRows {
  static constexpr bool kVector = true;
  VORLANE_AVX512 __attribute__((noinline)) static void Row(int64_t* r, const double* d,
                                                           const double* dc, size_t n, double q,
                                                           double cd) {
    RowAvx512(r, d, dc, n, q, cd);
  }
};

}  // namespace

VORLANE_AVX512 bool DivideVector(int64_t* R, size_t mc, const int64_t* W, const double* wd,
                                 const double* wdc, const double* wdv, const double* wdcv,
                                 size_t nc, int64_t* Q, Coefficients k) {
  return DivideCoefficientsT<VectorRows>(R, mc, W, wd, wdc, nc, Q, k, wdv, wdcv);
}

VORLANE_AVX512 void LaneDigitsVector(Lane* lanes, size_t count, size_t steps, const int64_t* W,
                                     const double* wd, const double* wdc, size_t nc,
                                     const Coefficients& k, const QuickEstimate& e) {
  LaneDigitsT<CalledRows>(lanes, count, steps, W, wd, wdc, nc, k, e);
}

#pragma GCC diagnostic pop

}  // namespace vorlane::bigint_detail::wide

#endif  // VORLANE_X86_64
