// Products of short limb arrays in 512-bit vectors, for results of up to 64
// limbs: the column sums and their carries never leave the vector
// registers but for one word of carry masks; x86-64 only.
//
// Columns. Output block K (columns 8K .. 8K+7) gathers a[i] b[8K - i + j]
// over the rows i; the window of b it needs is two neighbouring vectors of
// b's limbs shifted by i mod 8 lanes, taken with one two-source permute (for
// longer operands from a table of the eight shifts, made once), so b is
// never written out and read back at another offset. Limbs are below 2^20,
// so the 32x32-bit vector multiply forms each product exactly, and a column
// of at most 32 products stays below 2^45.
//
// Carries, in double precision (every quantity is an integer below 2^53,
// so each step is exact): each column splits on its own into three digits
// of base B (a quotient from the reciprocal, corrected by its remainder);
// the digits that land on one limb, moved up one or two lanes, add to less
// than 3B, which leaves a limb and a carry of 0 to 2 for the next lane; the
// limbs are then at most B + 1, and their last carries of 0 or 1 are
// settled for all 64 limbs at once by one word addition of the masks of
// the limbs that make a carry and of those that pass one on (as in
// limbs/AddSub.cpp).
#include "cpu/Cpu.h"
#include "limbs/AddSub.h"
#include "limbs/VectorTail.h"
#include "mul/LimbProducts.h"

#if VORLANE_X86_64

#include <immintrin.h>

#include <algorithm>

namespace vorlane::bigint_detail {

namespace {

// The longest operand: results of up to 64 limbs, one word of carry masks.
constexpr size_t kShortRows = kShortVectorMaxLimbs;

#define VORLANE_AVX512DQ __attribute__((target("avx512f,avx512dq")))

// g++ 12 flags the deliberately undefined registers inside its own
// broadcast intrinsics.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

// floor(x / B) and x mod B for integers x below 2^53 held as doubles.
VORLANE_AVX512DQ inline __m512d DivMod(__m512d x, __m512d B, __m512d invB, __m512d& rem) {
  __m512d q = _mm512_roundscale_pd(_mm512_mul_pd(x, invB), _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
  __m512d r = _mm512_fnmadd_pd(q, B, x);
  const __m512d one = _mm512_set1_pd(1.0);
  const __mmask8 low = _mm512_cmp_pd_mask(r, _mm512_setzero_pd(), _CMP_LT_OQ);
  q = _mm512_mask_sub_pd(q, low, q, one);
  r = _mm512_mask_add_pd(r, low, r, B);
  const __mmask8 high = _mm512_cmp_pd_mask(r, B, _CMP_GE_OQ);
  q = _mm512_mask_add_pd(q, high, q, one);
  r = _mm512_mask_sub_pd(r, high, r, B);
  rem = r;
  return q;
}

// The vector x moved up by s lanes, its top s lanes taken from the top of
// below (s = 1 or 2).
template <int S>
VORLANE_AVX512DQ inline __m512d Up(__m512d x, __m512d below) {
  return _mm512_castsi512_pd(
      _mm512_alignr_epi64(_mm512_castpd_si512(x), _mm512_castpd_si512(below), 8 - S));
}

}  // namespace

VORLANE_AVX512DQ void ShortMulAvx512(const int64_t* a, size_t na, const int64_t* b, size_t nb,
                                     int64_t* r, int64_t base) {
  const size_t m = na + nb;
  if (m > 2 * kShortRows || na == 0 || nb == 0 || static_cast<int64_t>(std::min(na, nb)) > base) {
    ShortMulLimbs(a, na, b, nb, r, base);
    return;
  }
  if (na < nb) {  // rows from the longer operand
    std::swap(a, b);
    std::swap(na, nb);
  }
  const size_t nv = (m + 7) / 8;
  // b's limbs by vectors, with a zero vector before and after (no loop:
  // one here becomes a string store whose start-up costs more than the
  // product).
  const __m512i zero = _mm512_setzero_si512();
  const __m512i bv[6] = {zero,
                         LoadTail(b, nb, b),
                         nb > 8 ? LoadTail(b + 8, nb - 8, b) : zero,
                         nb > 16 ? LoadTail(b + 16, nb - 16, b) : zero,
                         nb > 24 ? LoadTail(b + 24, nb - 24, b) : zero,
                         zero};
  // idx[t] picks lanes 8 - t .. 15 - t of the pair (lower, upper).
  alignas(64) static const int64_t kShift[8][8] = {
      {8, 9, 10, 11, 12, 13, 14, 15}, {7, 8, 9, 10, 11, 12, 13, 14}, {6, 7, 8, 9, 10, 11, 12, 13},
      {5, 6, 7, 8, 9, 10, 11, 12},    {4, 5, 6, 7, 8, 9, 10, 11},    {3, 4, 5, 6, 7, 8, 9, 10},
      {2, 3, 4, 5, 6, 7, 8, 9},       {1, 2, 3, 4, 5, 6, 7, 8}};

  // The base's constants without a division on the way to the first step.
  const double b1 = static_cast<double>(base);
  double inv1 = 0.1;
  for (int64_t v = 10; v < base; v *= 10) inv1 *= 0.1;
  const __m512d B = _mm512_set1_pd(b1);
  const __m512d invB = _mm512_set1_pd(inv1);
  const __m512d B2 = _mm512_set1_pd(b1 * b1);
  const __m512d invB2 = _mm512_set1_pd(inv1 * inv1);
  const __m512d Bm1 = _mm512_set1_pd(b1 - 1);
  const __m512d twoB = _mm512_set1_pd(2 * b1);
  const __m512d one = _mm512_set1_pd(1.0);
  __m512d t[8];
  __m512d d1prev = _mm512_setzero_pd(), d2prev = _mm512_setzero_pd(), eprev = _mm512_setzero_pd();
  uint64_t g = 0, p = 0;
  // Longer operands take their windows from a table of b shifted by each
  // row's offset within its group of eight: ys[sh][u] holds b[8u - sh ..
  // 8u - sh + 8), so that a row costs a load and a multiply-add per block.
  const size_t bvecs = (nb + 7) / 8;
  const bool table = na > 12;
  __m512i ys[8][5];
  alignas(64) int64_t ap[kShortRows + 8];
  if (table) {
    for (size_t u = 0; u <= bvecs; ++u) {
      ys[0][u] = bv[u + 1];
      for (int sh = 1; sh < 8; ++sh)
        ys[sh][u] = _mm512_permutex2var_epi64(bv[u], _mm512_load_si512(kShift[sh]), bv[u + 1]);
    }
    for (size_t i = 0; i < na; ++i) ap[i] = a[i];
    for (size_t i = na; i < (na + 7) / 8 * 8; ++i) ap[i] = 0;
  }
  const size_t groups = (na + 7) / 8;
  // In phases over every block: the column sums, their split into digits,
  // the digits' carries; within a phase the blocks do not wait on one
  // another, so the splits' chains overlap.
  __m512d cd[8], d1s[8], d2s[8];
  for (size_t K = 0; K < nv; ++K) {
    __m512i acc0 = _mm512_setzero_si512(), acc1 = _mm512_setzero_si512();
    if (table) {
      // Groups g whose rows reach b: 0 <= K - g <= bvecs.
      const size_t g0 = K > bvecs ? K - bvecs : 0, g1 = std::min(groups, K + 1);
      for (size_t grp = g0; grp < g1; ++grp) {
        const size_t u = K - grp;
        const int64_t* row = ap + 8 * grp;
        for (int sh = 0; sh < 8; sh += 2) {
          acc0 = _mm512_add_epi64(acc0, _mm512_mul_epu32(_mm512_set1_epi64(row[sh]), ys[sh][u]));
          acc1 = _mm512_add_epi64(acc1, _mm512_mul_epu32(_mm512_set1_epi64(row[sh + 1]), ys[sh + 1][u]));
        }
      }
    } else {
      // Rows whose window reaches b: 8K - i + 7 >= 0 and 8K - i < nb.
      const size_t lo = 8 * K + 1 > nb ? 8 * K + 1 - nb : 0;
      const size_t hi = std::min(na, 8 * K + 8);
      for (size_t i = lo; i < hi; ++i) {
        // The window of row i starts at 8K - i: vector K - i/8 of b shifted
        // down by i mod 8 lanes (bv is offset by one vector).
        const size_t v0 = K - i / 8;
        const __m512i w = _mm512_permutex2var_epi64(bv[v0], _mm512_load_si512(kShift[i % 8]), bv[v0 + 1]);
        acc0 = _mm512_add_epi64(acc0, _mm512_mul_epu32(_mm512_set1_epi64(a[i]), w));
      }
    }
    cd[K] = _mm512_cvtepi64_pd(_mm512_add_epi64(acc0, acc1));
  }
  for (size_t K = 0; K < nv; ++K) {
    // c / B and c / B^2 side by side, so that neither waits on the other.
    __m512d d0, rest;
    const __m512d q = DivMod(cd[K], B, invB, d0);
    d2s[K] = DivMod(cd[K], B2, invB2, rest);
    d1s[K] = _mm512_fnmadd_pd(d2s[K], B, q);
    cd[K] = d0;
  }
  for (size_t K = 0; K < nv; ++K) {
    const __m512d d1 = d1s[K], d2 = d2s[K];
    __m512d s = _mm512_add_pd(cd[K], _mm512_add_pd(Up<1>(d1, d1prev), Up<2>(d2, d2prev)));
    const __mmask8 m1 = _mm512_cmp_pd_mask(s, B, _CMP_GE_OQ);
    const __mmask8 m2 = _mm512_cmp_pd_mask(s, twoB, _CMP_GE_OQ);
    s = _mm512_mask_sub_pd(s, m1, s, B);
    s = _mm512_mask_sub_pd(s, m2, s, B);
    __m512d e = _mm512_maskz_mov_pd(m1, one);
    e = _mm512_mask_add_pd(e, m2, e, one);
    s = _mm512_add_pd(s, Up<1>(e, eprev));
    g |= static_cast<uint64_t>(_mm512_cmp_pd_mask(s, B, _CMP_GE_OQ)) << (8 * K);
    p |= static_cast<uint64_t>(_mm512_cmp_pd_mask(s, Bm1, _CMP_EQ_OQ)) << (8 * K);
    t[K] = s;
    d1prev = d1;
    d2prev = d2;
    eprev = e;
  }
  // The carry into each limb; the product fits its m limbs, so none leaves.
  uint64_t carry = 0;
  const uint64_t in = CarriesIn(g, p, 64, carry);
  // Whole vectors only: a caller reading limbs just written by a masked
  // store waits until the store has left the core, which costs more than
  // this whole product at these lengths.
  alignas(64) int64_t tail[8];
  for (size_t K = 0; K < nv; ++K) {
    const auto cin = static_cast<__mmask8>(in >> (8 * K));
    __m512d s = _mm512_mask_add_pd(t[K], cin, t[K], one);
    s = _mm512_mask_sub_pd(s, _mm512_cmp_pd_mask(s, B, _CMP_GE_OQ), s, B);
    const __m512i limbs = _mm512_cvttpd_epi64(s);
    if (8 * K + 8 <= m) {
      _mm512_storeu_si512(r + 8 * K, limbs);
    } else {
      _mm512_store_si512(tail, limbs);
      for (size_t j = 0; 8 * K + j < m; ++j) r[8 * K + j] = tail[j];
    }
  }
}

#pragma GCC diagnostic pop

}  // namespace vorlane::bigint_detail

#endif  // VORLANE_X86_64
