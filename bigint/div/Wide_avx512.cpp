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


VORLANE_AVX512 void QuickDigitsTopInRegisters(int64_t* R, size_t qc, const int64_t* W,
                                              const double* wdc, const double* wdv,
                                              const double* wdcv, size_t nc, int64_t* Q,
                                              const Coefficients& k, double k3h, double k3l,
                                              double k2d, double k1d, double k0d, size_t& rows) {
  constexpr size_t K = kTopInRegisters;
  const double cd = k.cd;
  const auto Cu = static_cast<uint64_t>(k.C);
  // Divisor coefficients of the top products, highest first.
  uint64_t du[K];
  double dct[K];
  for (size_t s = 0; s < K; ++s) {
    du[s] = static_cast<uint64_t>(W[nc - 1 - s]);
    dct[s] = wdc[nc - 1 - s];
  }
  // P[t] holds R[j + nc + 1 - t] for the digit j being found.
  int64_t P[K + 1];
  size_t j = qc - 1;
  for (size_t t = 0; t <= K; ++t) P[t] = R[j + nc + 1 - t];
  auto writeBack = [&](size_t at) {
    for (size_t t = 1; t <= K; ++t) R[at + nc + 1 - t] = P[t];
  };
  for (;;) {
    const int64_t a =
        static_cast<int64_t>(static_cast<uint64_t>(P[1]) + static_cast<uint64_t>(P[0]) * Cu);
    const double rest = (static_cast<double>(P[2]) * k2d + static_cast<double>(P[3]) * k1d) +
                        static_cast<double>(P[4]) * k0d;
    const auto ad = static_cast<double>(a);
    const double qd = std::floor(std::fma(ad, k3h, std::fma(ad, k3l, rest)));
    const auto qi = static_cast<int64_t>(qd);
    Q[j] = qi;
    RowAvx512(R + j, wdv, wdcv, nc - K, qd, cd);
    // Product nc - 1 - s: h into place nc - s (P[s + 1]), l into place
    // nc - 1 - s (P[s + 2], and R for the last).
    const auto qu = static_cast<uint64_t>(qi);
    int64_t h[K], l[K];
    for (size_t s = 0; s < K; ++s) {
      h[s] = static_cast<int64_t>(qd * dct[s]);
      l[s] = static_cast<int64_t>(qu * du[s] - static_cast<uint64_t>(h[s]) * Cu);
    }
    P[1] = a - h[0];
    for (size_t s = 1; s < K; ++s) P[s + 1] -= l[s - 1] + h[s];
    R[j + nc - K] -= l[K - 1];
    R[j + nc + 1] = 0;
    if (++rows % kCarryRows == 0) {
      writeBack(j);
      CarryCoefficients(R, j, j + nc, k);
      for (size_t t = 1; t <= K; ++t) P[t] = R[j + nc + 1 - t];
    }
    if (j == 0) break;
    // One place down: the top leaves, the place under the registers comes in.
    for (size_t t = 0; t < K; ++t) P[t] = P[t + 1];
    P[K] = R[j + nc - K];
    --j;
  }
  writeBack(0);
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
    QuickDigitsTopInRegisters(R, qc, W, wdc, wdv, wdcv, nc, Q, k, k3h, k3l, k2d, k1d, k0d, rows);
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
