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

#include <immintrin.h>

#include <algorithm>
#include <vector>

namespace vorlane::bigint_detail {

namespace {

// Longest shorter operand, in coefficients, that the column bounds allow.
constexpr size_t kMaxRows = size_t{1} << 11;

#define VORLANE_IFMA __attribute__((target("avx512f,avx512ifma")))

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

#pragma GCC diagnostic pop

bool Available() {
  static const bool available = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512ifma");
  }();
  return available;
}

}  // namespace

bool WideMulAvailable() { return Available(); }

bool WideSchoolMul(const int64_t* a, size_t na, const int64_t* b, size_t nb, int64_t* r,
                   int64_t base) {
  if (!Available()) return false;
  const auto B = static_cast<uint64_t>(base);
  int per = 0;
  uint64_t C = 1;
  while (C <= 1000000000000000ULL / B) {
    C *= B;
    ++per;
  }
  const auto P = static_cast<size_t>(per);
  const size_t ca = (na + P - 1) / P, cb = (nb + P - 1) / P;
  if (std::min(ca, cb) > kMaxRows) return false;
  // Rows from the shorter operand, columns framed by zeros.
  // A buffer kept for short products (the common case, where allocating
  // costs as much as multiplying), a fresh one for long ones.
  thread_local std::vector<uint64_t> kept;
  std::vector<uint64_t> fresh;
  const size_t rows = std::min(ca, cb), cols = std::max(ca, cb);
  const size_t outLen = ca + cb + 16;
  const size_t need = rows + cols + 32 + 2 * outLen;
  std::vector<uint64_t>& buf = need <= (size_t{1} << 15) ? kept : fresh;
  buf.assign(need, 0);
  uint64_t* x = buf.data();
  uint64_t* y = x + rows + 7;  // seven zeros before
  uint64_t* lo = x + rows + cols + 32;
  uint64_t* hi = lo + outLen;
  auto pack = [&](const int64_t* s, size_t n, uint64_t* out) {
    for (size_t i = 0, c = 0; i < n; i += P, ++c) {
      uint64_t v = 0;
      for (size_t t = std::min(n, i + P); t-- > i;) v = v * B + static_cast<uint64_t>(s[t]);
      out[c] = v;
    }
  };
  if (ca <= cb) {
    pack(a, na, x);
    pack(b, nb, y);
  } else {
    pack(b, nb, x);
    pack(a, na, y);
  }
  Columns(x, rows, y, cols, lo, hi);
  // Carry the columns in base C and split each digit into limbs.
  const WordDivider dv(C);
  const Divider byBase(B);
  const size_t n = na + nb;
  uint64_t carry = 0;
  size_t o = 0;
  for (size_t k = 0; k < ca + cb && o < n; ++k) {
    const u128 t = static_cast<u128>(lo[k]) + (static_cast<u128>(hi[k]) << 52) + carry;
    uint64_t digit = 0;
    carry = dv.Div(static_cast<uint64_t>(t >> 64), static_cast<uint64_t>(t), digit);
    for (int s = 0; s < per && o < n; ++s) {
      const uint64_t q = byBase.Div(digit);
      r[o++] = static_cast<int64_t>(digit - q * B);
      digit = q;
    }
  }
  std::fill(r + o, r + n, 0);
  return true;
}

}  // namespace vorlane::bigint_detail
