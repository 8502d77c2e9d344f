// Schoolbook products of mid-length operands on wide coefficients, with the
// 52-bit fused multiply-adds of processors that have them.
//
// Limbs are packed into coefficients of C = Base^k <= 10^15 < 2^50, so one
// multiply-add takes the product of two coefficients (below 2^100) as its
// low and high 52 bits. Each column keeps the two sums apart: with at most
// 2^11 terms per column the low sum stays below 2^63 and the high one below
// 2^59. The column's value lo + hi 2^52 is below 2^11 C^2 < 2^111, so with
// the carry from below it divides by C in one two-by-one word division.
// Against the 17-bit limbs of the portable kernels this is about nine times
// the bits per multiply.
#include "UBigIntsV4Internal.h"
#include "cpu/Kernels.h"
#include "limbs/AddSub.h"
#include "limbs/Coefficients.h"
#include "limbs/VectorTail.h"
#include "tuning/Thresholds.h"

#if VORLANE_X86_64

#include <immintrin.h>

#include <algorithm>
#include <vector>

namespace vorlane::bigint_detail {

namespace {

// Longest shorter operand, in coefficients, that the column bounds allow.
constexpr size_t kMaxRows = size_t{1} << 11;

#define VORLANE_IFMA __attribute__((target("avx512f,avx512ifma")))
#define VORLANE_IFMA_DQ __attribute__((target("avx512f,avx512dq,avx512ifma")))

// g++ 12 flags the deliberately undefined registers inside its own
// broadcast intrinsics.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

// lo[i + j] += low 52 bits of a[i] b[j], hi[i + j] += the high bits, for
// i < na, j < nb. b is framed: b[-7 .. -1] and b[nb .. nb + 16) are zero.
VORLANE_IFMA void Columns(const uint64_t* a, size_t na, const uint64_t* b, size_t nb,
                          uint64_t* lo, uint64_t* hi) {
  size_t i = 0;
  // Eight rows at a time: each column block is loaded and stored once per
  // sixteen multiply-adds, in two independent chains.
  for (; i + 8 <= na; i += 8) {
    __m512i ar[8];
    for (int t = 0; t < 8; ++t) ar[t] = _mm512_set1_epi64(static_cast<int64_t>(a[i + t]));
    uint64_t* l = lo + i;
    uint64_t* h = hi + i;
    for (size_t k = 0; k < nb + 7; k += 8) {
      __m512i sl = _mm512_loadu_si512(l + k), sh = _mm512_loadu_si512(h + k);
      __m512i tl = _mm512_setzero_si512(), th = _mm512_setzero_si512();
      for (int t = 0; t < 8; t += 2) {
        const __m512i b0 = _mm512_loadu_si512(b + k - t);
        const __m512i b1 = _mm512_loadu_si512(b + k - t - 1);
        sl = _mm512_madd52lo_epu64(sl, ar[t], b0);
        sh = _mm512_madd52hi_epu64(sh, ar[t], b0);
        tl = _mm512_madd52lo_epu64(tl, ar[t + 1], b1);
        th = _mm512_madd52hi_epu64(th, ar[t + 1], b1);
      }
      _mm512_storeu_si512(l + k, _mm512_add_epi64(sl, tl));
      _mm512_storeu_si512(h + k, _mm512_add_epi64(sh, th));
    }
  }
  for (; i + 4 <= na; i += 4) {
    const __m512i a0 = _mm512_set1_epi64(static_cast<int64_t>(a[i]));
    const __m512i a1 = _mm512_set1_epi64(static_cast<int64_t>(a[i + 1]));
    const __m512i a2 = _mm512_set1_epi64(static_cast<int64_t>(a[i + 2]));
    const __m512i a3 = _mm512_set1_epi64(static_cast<int64_t>(a[i + 3]));
    uint64_t* l = lo + i;
    uint64_t* h = hi + i;
    for (size_t k = 0; k < nb + 3; k += 8) {
      const __m512i b0 = _mm512_loadu_si512(b + k);
      const __m512i b1 = _mm512_loadu_si512(b + k - 1);
      const __m512i b2 = _mm512_loadu_si512(b + k - 2);
      const __m512i b3 = _mm512_loadu_si512(b + k - 3);
      __m512i sl = _mm512_loadu_si512(l + k);
      __m512i sh = _mm512_loadu_si512(h + k);
      sl = _mm512_madd52lo_epu64(sl, a0, b0);
      sh = _mm512_madd52hi_epu64(sh, a0, b0);
      sl = _mm512_madd52lo_epu64(sl, a1, b1);
      sh = _mm512_madd52hi_epu64(sh, a1, b1);
      sl = _mm512_madd52lo_epu64(sl, a2, b2);
      sh = _mm512_madd52hi_epu64(sh, a2, b2);
      sl = _mm512_madd52lo_epu64(sl, a3, b3);
      sh = _mm512_madd52hi_epu64(sh, a3, b3);
      _mm512_storeu_si512(l + k, sl);
      _mm512_storeu_si512(h + k, sh);
    }
  }
  for (; i < na; ++i) {
    const __m512i ai = _mm512_set1_epi64(static_cast<int64_t>(a[i]));
    uint64_t* l = lo + i;
    uint64_t* h = hi + i;
    for (size_t k = 0; k < nb; k += 8) {
      const __m512i bk = _mm512_loadu_si512(b + k);
      _mm512_storeu_si512(l + k, _mm512_madd52lo_epu64(_mm512_loadu_si512(l + k), ai, bk));
      _mm512_storeu_si512(h + k, _mm512_madd52hi_epu64(_mm512_loadu_si512(h + k), ai, bk));
    }
  }
}

// t = q C + r with 0 <= r < C, for a t whose quotient is below 2^61, given
// as a double estimate and as its value mod 2^64. The estimate of t / C is
// off by at most 2^10 (relative error under 2^-51), so t - q C is below 2^61
// in magnitude and exact in wrapping 64-bit arithmetic; a second estimate
// from that remainder is off by at most one, and two masked steps settle it.
VORLANE_IFMA_DQ inline __m512i DivideByC(__m512d estimate, __m512i t, __m512d invC, __m512i c,
                                         __m512i& q) {
  const __m512i one = _mm512_set1_epi64(1);
  q = _mm512_cvttpd_epu64(_mm512_mul_pd(estimate, invC));
  __m512i r = _mm512_sub_epi64(t, _mm512_mullo_epi64(q, c));
  const __m512d fix = _mm512_roundscale_pd(_mm512_mul_pd(_mm512_cvtepi64_pd(r), invC),
                                           _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
  const __m512i f = _mm512_cvtpd_epi64(fix);
  q = _mm512_add_epi64(q, f);
  r = _mm512_sub_epi64(r, _mm512_mullo_epi64(f, c));
  const __mmask8 neg = _mm512_cmplt_epi64_mask(r, _mm512_setzero_si512());
  r = _mm512_mask_add_epi64(r, neg, r, c);
  q = _mm512_mask_sub_epi64(q, neg, q, one);
  const __mmask8 big = _mm512_cmpge_epi64_mask(r, c);
  r = _mm512_mask_sub_epi64(r, big, r, c);
  q = _mm512_mask_add_epi64(q, big, q, one);
  return r;
}

// Column k of the product, t = lo[k] + hi[k] 2^52 < 2^11 C^2, becomes
// t = (s C + u) C + r with r, u < C and s < 2^11: r goes to lo[k], u to
// hi[k], s to s[k]. Eight columns a pass; the arrays run to a multiple of
// eight.
VORLANE_IFMA_DQ void DivideColumns(uint64_t* lo, uint64_t* hi, uint64_t* s, size_t count,
                                   uint64_t C) {
  const __m512d invC = _mm512_set1_pd(1.0 / static_cast<double>(C));
  const __m512d two52 = _mm512_set1_pd(4503599627370496.0);
  const __m512i c = _mm512_set1_epi64(static_cast<int64_t>(C));
  for (size_t k = 0; k < count; k += 8) {
    const __m512i l = _mm512_loadu_si512(lo + k), h = _mm512_loadu_si512(hi + k);
    const __m512d td = _mm512_fmadd_pd(_mm512_cvtepu64_pd(h), two52, _mm512_cvtepu64_pd(l));
    __m512i q, sk;
    const __m512i r = DivideByC(td, _mm512_add_epi64(l, _mm512_slli_epi64(h, 52)), invC, c, q);
    const __m512i u = DivideByC(_mm512_cvtepu64_pd(q), q, invC, c, sk);
    _mm512_storeu_si512(lo + k, r);
    _mm512_storeu_si512(hi + k, u);
    _mm512_storeu_si512(s + k, sk);
  }
}

#pragma GCC diagnostic pop

// lo, hi (as Columns) += the column sums of x * x for n coefficients. Above
// split coefficients (Tuning().wideSquareSplitCoefficients), x = A C^h + B
// gives B^2 + A^2 C^(2h) + (2A) B C^h: the cross product once, with doubled rows (2a < 2^51 still fits the multiply-add),
// so about half the multiply-adds of the full product; the column sums are
// those of the full product, so its bounds hold. scratch takes the framed
// copies, and is free again before each recursive call.
void SquareColumns(const uint64_t* x, size_t n, uint64_t* lo, uint64_t* hi,
                   std::vector<uint64_t>& scratch, size_t split) {
  if (n <= split) {
    scratch.assign(n + 32, 0);
    std::copy(x, x + n, scratch.data() + 7);
    Columns(x, n, scratch.data() + 7, n, lo, hi);
    return;
  }
  const size_t h = n / 2;
  scratch.assign((n - h) + h + 32, 0);
  uint64_t* twice = scratch.data();
  uint64_t* low = twice + (n - h) + 7;
  for (size_t i = h; i < n; ++i) twice[i - h] = 2 * x[i];
  std::copy(x, x + h, low);
  Columns(twice, n - h, low, h, lo + h, hi + h);
  SquareColumns(x, h, lo, hi, scratch, split);
  SquareColumns(x + h, n - h, lo + 2 * h, hi + 2 * h, scratch, split);
}

bool Available() { return Kernels().fusedMultiplyAdd52; }

// ---- Short operands: everything in vector registers ----
//
// For operands of up to 64 coefficients of three limbs (bases 10^4 and
// 10^5, the unit base among them), the whole product runs in registers, so
// that its cost follows its multiply-adds rather than the set-up of the
// general path (work areas, a pass of carries limb after limb):
// - packing: three vectors of limbs become one of coefficients
//   l0 + l1 B + l2 B^2 through two permutes per vector and two multiply-adds;
// - columns: output block K (coefficient columns 8K .. 8K+7) gathers
//   x[i] y[8K - i + j] over the rows i, the window of y taken from two of
//   its vectors with one permute, as in mul/ShortProducts_avx512.cpp;
// - carries: each column t = lo + hi 2^52 splits as (s C + u) C + r
//   (DivideByC above); a digit r_k + u_(k-1) + s_(k-2) is below 3C, gives
//   a carry of 0 to 2 to the next lane, and the last carries of 0 or 1 are
//   settled a block of 64 digits at a time by the masks of limbs/AddSub.cpp;
// - unpacking: each digit below C = B^3 splits into its three limbs by
//   reciprocals taken with the 52-bit multiply-adds (the estimate is at most
//   one too large, corrected by the sign of the remainder), and three
//   permutes per pair interleave them back into limb order.

constexpr size_t kShortWideCoefficients = 64;

// Limbs 3j + c of the 24 held in (v0, v1, v2), for c = 0, 1, 2: the first
// permute takes those below 16 from (v0, v1), the second the rest from v2.
alignas(64) constexpr int64_t kPackFirst[3][8] = {
    {0, 3, 6, 9, 12, 15, 0, 0}, {1, 4, 7, 10, 13, 0, 0, 0}, {2, 5, 8, 11, 14, 0, 0, 0}};
alignas(64) constexpr int64_t kPackSecond[3][8] = {
    {0, 1, 2, 3, 4, 5, 10, 13}, {0, 1, 2, 3, 4, 8, 11, 14}, {0, 1, 2, 3, 4, 9, 12, 15}};
// The inverse: output vector o of the 24 limbs from (L0, L1), then L2.
alignas(64) constexpr int64_t kUnpackFirst[3][8] = {
    {0, 8, 0, 1, 9, 0, 2, 10}, {0, 3, 11, 0, 4, 12, 0, 5}, {13, 0, 6, 14, 0, 7, 15, 0}};
alignas(64) constexpr int64_t kUnpackSecond[3][8] = {
    {0, 1, 8, 3, 4, 9, 6, 7}, {10, 1, 2, 11, 4, 5, 12, 7}, {0, 13, 2, 3, 14, 5, 6, 15}};
// idx[t] picks lanes 8 - t .. 15 - t of the pair (lower, upper).
alignas(64) constexpr int64_t kWindow[8][8] = {
    {8, 9, 10, 11, 12, 13, 14, 15}, {7, 8, 9, 10, 11, 12, 13, 14}, {6, 7, 8, 9, 10, 11, 12, 13},
    {5, 6, 7, 8, 9, 10, 11, 12},    {4, 5, 6, 7, 8, 9, 10, 11},    {3, 4, 5, 6, 7, 8, 9, 10},
    {2, 3, 4, 5, 6, 7, 8, 9},       {1, 2, 3, 4, 5, 6, 7, 8}};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

// The coefficients of limbs s[0 .. n) (three a coefficient) into v[0 ..
// count), zeros above. Every vector is written, so that no loop of zero
// stores becomes a string store, whose start-up costs as much as packing.
VORLANE_IFMA_DQ inline void PackShort(const int64_t* s, size_t n, __m512i* v, size_t count,
                                      __m512i B, __m512i B2) {
  const __m512i zero = _mm512_setzero_si512();
  for (size_t k = 0; k < count; ++k) {
    const size_t at = 24 * k;
    if (at >= n) {
      v[k] = zero;
      continue;
    }
    const __m512i l0 = LoadTail(s + at, n - at, s);
    const __m512i l1 = n > at + 8 ? LoadTail(s + at + 8, n - at - 8, s) : zero;
    const __m512i l2 = n > at + 16 ? LoadTail(s + at + 16, n - at - 16, s) : zero;
    __m512i c[3];
    for (int j = 0; j < 3; ++j) {
      const __m512i t = _mm512_permutex2var_epi64(l0, _mm512_load_si512(kPackFirst[j]), l1);
      c[j] = _mm512_permutex2var_epi64(t, _mm512_load_si512(kPackSecond[j]), l2);
    }
    v[k] = _mm512_madd52lo_epu64(_mm512_madd52lo_epu64(c[0], c[1], B), c[2], B2);
  }
}

// floor(x / d) for x < 2^50 and d < 2^50, with m = floor(2^52 / d) + 1: the
// estimate is at most one too large; the remainder in rem.
VORLANE_IFMA_DQ inline __m512i Quotient52(__m512i x, __m512i d, __m512i m, __m512i& rem) {
  __m512i q = _mm512_madd52hi_epu64(_mm512_setzero_si512(), x, m);
  __m512i r = _mm512_sub_epi64(x, _mm512_madd52lo_epu64(_mm512_setzero_si512(), q, d));
  const __mmask8 over = _mm512_cmplt_epi64_mask(r, _mm512_setzero_si512());
  q = _mm512_mask_sub_epi64(q, over, q, _mm512_set1_epi64(1));
  rem = _mm512_mask_add_epi64(r, over, r, d);
  return q;
}

// The vector x moved up by S lanes, its bottom S lanes the top of below.
template <int S>
VORLANE_IFMA_DQ inline __m512i UpLanes(__m512i x, __m512i below) {
  return _mm512_alignr_epi64(x, below, 8 - S);
}

// r[0 .. na+nb) := a * b for ceil(na/3), ceil(nb/3) <= kShortWideCoefficients,
// in a base B with B^3 <= 10^15.
VORLANE_IFMA_DQ void ShortWideMul(const int64_t* a, size_t na, const int64_t* b, size_t nb,
                                  int64_t* r, uint64_t base) {
  size_t ca = (na + 2) / 3, cb = (nb + 2) / 3;
  if (ca < cb) {  // rows from the longer operand
    std::swap(a, b);
    std::swap(na, nb);
    std::swap(ca, cb);
  }
  const __m512i B = _mm512_set1_epi64(static_cast<int64_t>(base));
  const __m512i B2 = _mm512_set1_epi64(static_cast<int64_t>(base * base));
  const uint64_t C = base * base * base;
  const __m512i zero = _mm512_setzero_si512();
  // x by vectors (for the row broadcasts) and y in registers, with a zero
  // vector before and after.
  alignas(64) int64_t x[kShortWideCoefficients];
  __m512i xv[kShortWideCoefficients / 8];
  const size_t xvecs = (ca + 7) / 8;
  PackShort(a, na, xv, xvecs, B, B2);
  for (size_t k = 0; k < xvecs; ++k) _mm512_store_si512(x + 8 * k, xv[k]);
  __m512i yv[kShortWideCoefficients / 8 + 2];
  yv[0] = zero;
  PackShort(b, nb, yv + 1, kShortWideCoefficients / 8, B, B2);
  yv[kShortWideCoefficients / 8 + 1] = zero;

  const size_t cols = ca + cb, nk = (cols + 7) / 8;
  const __m512d invC = _mm512_set1_pd(1.0 / static_cast<double>(C));
  const __m512d two52 = _mm512_set1_pd(4503599627370496.0);
  const __m512i c = _mm512_set1_epi64(static_cast<int64_t>(C));
  const __m512i cm1 = _mm512_set1_epi64(static_cast<int64_t>(C - 1));
  const __m512i twoC = _mm512_set1_epi64(static_cast<int64_t>(2 * C));
  const __m512i one = _mm512_set1_epi64(1);
  // In phases, each over every block of columns: the column sums, their
  // division by C, the digits. Within a phase the blocks do not wait on one
  // another, so the long chain of a division overlaps the next block's
  // instead of holding up the column sums behind it.
  __m512i lo[2 * kShortWideCoefficients / 8], hi[2 * kShortWideCoefficients / 8];
  const size_t yvecs = (cb + 7) / 8;
  if (ca > 8) {
    // Windows from a table of y shifted by each row's offset within its
    // group of eight: ys[sh][u] holds y[8u - sh .. 8u - sh + 8).
    __m512i ys[8][kShortWideCoefficients / 8 + 1];
    for (size_t u = 0; u <= yvecs; ++u) {
      ys[0][u] = yv[u + 1];
      for (int sh = 1; sh < 8; ++sh)
        ys[sh][u] = _mm512_permutex2var_epi64(yv[u], _mm512_load_si512(kWindow[sh]), yv[u + 1]);
    }
    for (size_t i = ca; i < 8 * xvecs; ++i) x[i] = 0;
    for (size_t K = 0; K < nk; ++K) {
      __m512i l0 = zero, h0 = zero, l1 = zero, h1 = zero;
      // Groups g whose rows reach y: 0 <= K - g <= yvecs.
      const size_t g0 = K > yvecs ? K - yvecs : 0, g1 = std::min(xvecs, K + 1);
      for (size_t grp = g0; grp < g1; ++grp) {
        const size_t u = K - grp;
        const int64_t* row = x + 8 * grp;
        for (int sh = 0; sh < 8; sh += 2) {
          const __m512i x0 = _mm512_set1_epi64(row[sh]), x1 = _mm512_set1_epi64(row[sh + 1]);
          l0 = _mm512_madd52lo_epu64(l0, x0, ys[sh][u]);
          h0 = _mm512_madd52hi_epu64(h0, x0, ys[sh][u]);
          l1 = _mm512_madd52lo_epu64(l1, x1, ys[sh + 1][u]);
          h1 = _mm512_madd52hi_epu64(h1, x1, ys[sh + 1][u]);
        }
      }
      lo[K] = _mm512_add_epi64(l0, l1);
      hi[K] = _mm512_add_epi64(h0, h1);
    }
  } else {
    for (size_t K = 0; K < nk; ++K) {
      // Rows whose window reaches y: 8K - i + 7 >= 0 and 8K - i < cb.
      const size_t first = 8 * K + 1 > cb ? 8 * K + 1 - cb : 0;
      const size_t last = std::min(ca, 8 * K + 8);
      __m512i l0 = zero, h0 = zero;
      for (size_t i = first; i < last; ++i) {
        const size_t v0 = K - i / 8;
        const __m512i w = _mm512_permutex2var_epi64(yv[v0], _mm512_load_si512(kWindow[i % 8]), yv[v0 + 1]);
        const __m512i xi = _mm512_set1_epi64(x[i]);
        l0 = _mm512_madd52lo_epu64(l0, xi, w);
        h0 = _mm512_madd52hi_epu64(h0, xi, w);
      }
      lo[K] = l0;
      hi[K] = h0;
    }
  }
  // Each column lo + hi 2^52 (below 2^6 C^2) as (s C + u) C + rr: rr over
  // lo, u over hi, s kept apart.
  __m512i sk[2 * kShortWideCoefficients / 8];
  for (size_t K = 0; K < nk; ++K) {
    const __m512d td = _mm512_fmadd_pd(_mm512_cvtepu64_pd(hi[K]), two52, _mm512_cvtepu64_pd(lo[K]));
    __m512i q;
    lo[K] = DivideByC(td, _mm512_add_epi64(lo[K], _mm512_slli_epi64(hi[K], 52)), invC, c, q);
    hi[K] = DivideByC(_mm512_cvtepu64_pd(q), q, invC, c, sk[K]);
  }
  __m512i t[2 * kShortWideCoefficients / 8];
  __m512i uprev = zero, sprev = zero, eprev = zero;
  uint64_t g[2] = {0, 0}, p[2] = {0, 0};
  for (size_t K = 0; K < nk; ++K) {
    const __m512i u = hi[K], s = sk[K];
    __m512i d = _mm512_add_epi64(lo[K], _mm512_add_epi64(UpLanes<1>(u, uprev), UpLanes<2>(s, sprev)));
    const __mmask8 m1 = _mm512_cmpge_epu64_mask(d, c), m2 = _mm512_cmpge_epu64_mask(d, twoC);
    d = _mm512_mask_sub_epi64(d, m1, d, c);
    d = _mm512_mask_sub_epi64(d, m2, d, c);
    const __m512i e = _mm512_mask_add_epi64(_mm512_maskz_mov_epi64(m1, one), m2, _mm512_maskz_mov_epi64(m1, one), one);
    d = _mm512_add_epi64(d, UpLanes<1>(e, eprev));
    g[K / 8] |= static_cast<uint64_t>(_mm512_cmpge_epu64_mask(d, c)) << (8 * (K % 8));
    p[K / 8] |= static_cast<uint64_t>(_mm512_cmpeq_epu64_mask(d, cm1)) << (8 * (K % 8));
    t[K] = d;
    uprev = u;
    sprev = s;
    eprev = e;
  }
  // The carry into each digit, a block of 64 at a time; the product fits
  // its columns, so none leaves the top.
  uint64_t in[2];
  uint64_t carry = 0;
  for (int w = 0; w < 2; ++w) in[w] = CarriesIn(g[w], p[w], 64, carry);
  const __m512i m1 = _mm512_set1_epi64(static_cast<int64_t>((uint64_t{1} << 52) / base + 1));
  const __m512i m2 = _mm512_set1_epi64(static_cast<int64_t>((uint64_t{1} << 52) / (base * base) + 1));
  const size_t n = na + nb;
  for (size_t K = 0; K < nk && 24 * K < n; ++K) {
    __m512i d = _mm512_mask_add_epi64(t[K], static_cast<__mmask8>(in[K / 8] >> (8 * (K % 8))), t[K], one);
    d = _mm512_mask_sub_epi64(d, _mm512_cmpge_epu64_mask(d, c), d, c);
    __m512i low, mid;
    const __m512i q1 = Quotient52(d, B, m1, low);
    const __m512i top = Quotient52(d, B2, m2, mid);
    mid = _mm512_sub_epi64(q1, _mm512_madd52lo_epu64(zero, top, B));
    for (int o = 0; o < 3; ++o) {
      const size_t at = 24 * K + 8 * static_cast<size_t>(o);
      if (at >= n) break;
      const __m512i f = _mm512_permutex2var_epi64(low, _mm512_load_si512(kUnpackFirst[o]), mid);
      StoreTail(r + at, _mm512_permutex2var_epi64(f, _mm512_load_si512(kUnpackSecond[o]), top), n - at);
    }
  }
}

#pragma GCC diagnostic pop

}  // namespace

void WideColumns(const uint64_t* a, size_t na, const uint64_t* b, size_t nb, uint64_t* lo,
                 uint64_t* hi) {
  Columns(a, na, b, nb, lo, hi);
}

bool WideSchoolMulIfma(const int64_t* a, size_t na, const int64_t* b, size_t nb, int64_t* r,
                   int64_t base) {
  if (!Available()) return false;
  const TCoefficientPacking& packing = PackingFor(static_cast<uint64_t>(base), kWideSchoolCoefficientLimit);
  const uint64_t C = packing.C;
  const size_t P = packing.g;
  const size_t ca = (na + P - 1) / P, cb = (nb + P - 1) / P;
  if (P == 3 && std::max(ca, cb) <= kShortWideCoefficients) {
    ShortWideMul(a, na, b, nb, r, static_cast<uint64_t>(base));
    return true;
  }
  if (std::min(ca, cb) > kMaxRows) return false;
  // Rows from the shorter operand, columns framed by zeros.
  // A buffer kept for short products (the common case, where allocating
  // costs as much as multiplying), a fresh one for long ones.
  thread_local std::vector<uint64_t> kept;
  std::vector<uint64_t> fresh;
  const size_t rows = std::min(ca, cb), cols = std::max(ca, cb);
  const size_t outLen = ca + cb + 16;
  const size_t need = rows + cols + 32 + 3 * outLen;
  std::vector<uint64_t>& buf = need <= (size_t{1} << 15) ? kept : fresh;
  buf.assign(need, 0);
  uint64_t* x = buf.data();
  uint64_t* y = x + rows + 7;  // seven zeros before
  uint64_t* lo = x + rows + cols + 32;
  uint64_t* hi = lo + outLen;
  uint64_t* sk = hi + outLen;
  auto pack = [&packing](const int64_t* s, size_t n, uint64_t* out) { packing.Pack(s, n, out); };
  if (a == b && na == nb) {
    thread_local std::vector<uint64_t> squareScratch;
    pack(a, na, x);
    SquareColumns(x, ca, lo, hi, squareScratch, Tuning().wideSquareSplitCoefficients);
  } else {
    if (ca <= cb) {
      pack(a, na, x);
      pack(b, nb, y);
    } else {
      pack(b, nb, x);
      pack(a, na, y);
    }
    Columns(x, rows, y, cols, lo, hi);
  }
  // Carry the columns in base C and split each digit into limbs. With the
  // columns divided apart, digit k = r_k + u_(k-1) + s_(k-2) + carry is below
  // 3C + 2, so the carry into the next column is 0, 1 or 2.
  DivideColumns(lo, hi, sk, ca + cb, C);
  // The digits go back into lo (each read before it is written), then
  // split into limbs in one pass.
  const size_t n = na + nb;
  const size_t digits = std::min(ca + cb, (n + P - 1) / P);
  uint64_t carry = 0;
  for (size_t k = 0; k < digits; ++k) {
    uint64_t digit = lo[k] + carry + (k >= 1 ? hi[k - 1] : 0) + (k >= 2 ? sk[k - 2] : 0);
    carry = 0;
    while (digit >= C) {
      digit -= C;
      ++carry;
    }
    lo[k] = digit;
  }
  packing.SplitFirst(lo, digits, r, n);
  return true;
}

}  // namespace vorlane::bigint_detail

#else  // not x86-64: no 52-bit multiply-adds, so the schoolbook always declines

namespace vorlane::bigint_detail {

bool WideSchoolMulIfma(const int64_t*, size_t, const int64_t*, size_t, int64_t*, int64_t) {
  return false;
}

}  // namespace vorlane::bigint_detail

#endif  // VORLANE_X86_64
