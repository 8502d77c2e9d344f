// The column sums of the schoolbook on wide coefficients with AVX2 and FMA,
// four columns to a vector, four rows at a time; x86-64 only. The split of
// each product into h C + l and the columns' bounds are in
// mul/WideSchool.cpp.
//
// Here h is a b / C rounded to nearest by a fused multiply-add with M = 1.5 *
// 2^52 (whose doubles have unit spacing, so the sum rounds to an integer and
// its low bits are M's plus h), and l is p - h C + e, where p + e = a b
// exactly (e from a second fused multiply-add): p - h C is an integer below
// 2^53, so the fused multiply-add returns it exactly, and so is the sum. With
// h within 0.75 of a b / C, |l| < 0.75 C. Both go into the integer columns
// as the bits of M + v, which are M's bits plus v for |v| < 2^51: four rows
// add four times M's bits, taken off once a block.
#include "cpu/Cpu.h"
#include "mul/LimbProducts.h"

#if VORLANE_X86_64

#include <immintrin.h>

namespace vorlane::bigint_detail {

namespace {

#define VORLANE_AVX2 __attribute__((target("avx2,fma")))

constexpr double kM = 6755399441055744.0;  // 1.5 * 2^52

struct Split {
  __m256i l, h;  // M + l and M + h, as bits
};

VORLANE_AVX2 inline Split Product(__m256d x, __m256d y, __m256d yq, __m256d c, __m256d m) {
  const __m256d p = _mm256_mul_pd(x, y);
  const __m256d e = _mm256_fmsub_pd(x, y, p);
  const __m256d th = _mm256_fmadd_pd(x, yq, m);
  const __m256d l = _mm256_add_pd(_mm256_fnmadd_pd(_mm256_sub_pd(th, m), c, p), e);
  return {_mm256_castpd_si256(_mm256_add_pd(l, m)), _mm256_castpd_si256(th)};
}

VORLANE_AVX2 inline __m256i LoadI(const int64_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
VORLANE_AVX2 inline void StoreI(int64_t* p, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

}  // namespace

VORLANE_AVX2 void WideColumnsAvx2(const double* a, size_t na, const double* b, const double* bq,
                                  size_t nb, int64_t* L, int64_t* H, double C) {
  const __m256d m = _mm256_set1_pd(kM), c = _mm256_set1_pd(C);
  const __m256i m1 = _mm256_castpd_si256(m);
  const __m256i m4 = _mm256_slli_epi64(m1, 2);
  size_t i = 0;
  for (; i + 4 <= na; i += 4) {
    const __m256d x0 = _mm256_set1_pd(a[i]), x1 = _mm256_set1_pd(a[i + 1]);
    const __m256d x2 = _mm256_set1_pd(a[i + 2]), x3 = _mm256_set1_pd(a[i + 3]);
    int64_t* l = L + i;
    int64_t* h = H + i;
    // Columns i + k .. i + k + 3 take b[k - t ..] of row i + t; the frame
    // supplies the zeros of the ragged ends.
    for (size_t k = 0; k < nb + 3; k += 4) {
      const Split s0 = Product(x0, _mm256_loadu_pd(b + k), _mm256_loadu_pd(bq + k), c, m);
      const Split s1 = Product(x1, _mm256_loadu_pd(b + k - 1), _mm256_loadu_pd(bq + k - 1), c, m);
      const Split s2 = Product(x2, _mm256_loadu_pd(b + k - 2), _mm256_loadu_pd(bq + k - 2), c, m);
      const Split s3 = Product(x3, _mm256_loadu_pd(b + k - 3), _mm256_loadu_pd(bq + k - 3), c, m);
      const __m256i sl = _mm256_add_epi64(_mm256_add_epi64(s0.l, s1.l), _mm256_add_epi64(s2.l, s3.l));
      const __m256i sh = _mm256_add_epi64(_mm256_add_epi64(s0.h, s1.h), _mm256_add_epi64(s2.h, s3.h));
      StoreI(l + k, _mm256_add_epi64(LoadI(l + k), _mm256_sub_epi64(sl, m4)));
      StoreI(h + k, _mm256_add_epi64(LoadI(h + k), _mm256_sub_epi64(sh, m4)));
    }
  }
  for (; i < na; ++i) {
    const __m256d x = _mm256_set1_pd(a[i]);
    for (size_t k = 0; k < nb; k += 4) {
      const Split s = Product(x, _mm256_loadu_pd(b + k), _mm256_loadu_pd(bq + k), c, m);
      StoreI(L + i + k, _mm256_add_epi64(LoadI(L + i + k), _mm256_sub_epi64(s.l, m1)));
      StoreI(H + i + k, _mm256_add_epi64(LoadI(H + i + k), _mm256_sub_epi64(s.h, m1)));
    }
  }
}

}  // namespace vorlane::bigint_detail

#endif  // VORLANE_X86_64
