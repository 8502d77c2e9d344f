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
#include "limbs/Coefficients.h"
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
