// Schoolbook products of binary words with the 52-bit fused multiply-adds of
// processors that have them.
//
// The words are cut into 52-bit fields (a linear pass), and each product of
// two fields goes in as its low and its high 52 bits into two sums per
// column, eight columns to a vector. With at most 2^11 fields in the shorter
// operand, each sum holds at most 2^11 terms below 2^52 and stays below
// 2^63. One pass then carries the columns (lo + hi 2^52 plus the carry from
// below) and puts the 52-bit digits back together as words. A multiply-add
// forms eight field products where the word kernel's mulx forms one word
// product.
#include "binary/BinaryKernel.h"
#include "cpu/Kernels.h"

#if VORLANE_X86_64

#include <immintrin.h>

#include <algorithm>
#include <vector>

namespace vorlane::bigint_detail {

namespace {

constexpr size_t kMaxRows = size_t{1} << 11;  // fields of the shorter operand
constexpr uint64_t kMask52 = (uint64_t{1} << 52) - 1;

#define VORLANE_WORD_IFMA __attribute__((target("avx512f,avx512ifma")))

bool Available() { return Kernels().fusedMultiplyAdd52; }

size_t FieldCount(size_t words) { return (words * 64 + 51) / 52; }

// Thirteen words hold sixteen fields exactly, so whole blocks go with fixed
// shifts that the compiler folds.
inline void BlockToFields(const uint64_t* s, uint64_t* out) {
#pragma GCC unroll 16
  for (unsigned t = 0; t < 16; ++t) {
    const unsigned bit = 52 * t, w = bit / 64, off = bit % 64;
    uint64_t v = s[w] >> off;
    if (off > 12) v |= s[w + 1] << (64 - off);
    out[t] = v & kMask52;
  }
}

// out[0 .. FieldCount(n)) := the 52-bit fields of a[0 .. n); out has room
// for a whole last block of sixteen.
void ToFields(const uint64_t* a, size_t n, uint64_t* out) {
  size_t i = 0, f = 0;
  for (; i + 13 <= n; i += 13, f += 16) BlockToFields(a + i, out + f);
  if (i < n) {
    uint64_t last[13] = {};
    std::copy(a + i, a + n, last);
    BlockToFields(last, out + f);
  }
}

// Sixteen 52-bit digits into thirteen words.
inline void FieldsToBlock(const uint64_t* d, uint64_t* out) {
  for (unsigned w = 0; w < 13; ++w) out[w] = 0;
#pragma GCC unroll 16
  for (unsigned t = 0; t < 16; ++t) {
    const unsigned bit = 52 * t, w = bit / 64, off = bit % 64;
    out[w] |= d[t] << off;
    if (off > 12) out[w + 1] |= d[t] >> (64 - off);
  }
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// One step W := W * P + g over the blocks [0, blocks) of the 52-bit limbs
// x with their carries c (W = sum (x_i + c_i) 2^(52 i)). With x_i < 2^52
// and P < 2^50, x_i P has a high part below 2^50, so each column
// lo(x_i P) + c_i P + hi(x_(i-1) P) (+ g in column 0) stays below 2^53:
// it leaves a limb and a carry of 0 or 1 into the next column, and no
// carry has to ripple within the step.
VORLANE_WORD_IFMA void HornerStep(uint64_t* x, uint64_t* c, size_t blocks, uint64_t p, uint64_t g) {
  const __m512i P = _mm512_set1_epi64(static_cast<int64_t>(p));
  const __m512i mask = _mm512_set1_epi64(static_cast<int64_t>(kMask52));
  const __m512i zero = _mm512_setzero_si512();
  __m512i prevH = zero, prevCarry = zero;
  __m512i add = _mm512_set_epi64(0, 0, 0, 0, 0, 0, 0, static_cast<int64_t>(g));
  for (size_t k = 0; k < blocks; ++k) {
    const __m512i xk = _mm512_loadu_si512(x + 8 * k);
    const __m512i ck = _mm512_loadu_si512(c + 8 * k);
    const __m512i h = _mm512_madd52hi_epu64(zero, xk, P);
    // Lanes [prevH[7], h[0] .. h[6]]: each column takes the high part of
    // the one below.
    __m512i y = _mm512_alignr_epi64(h, prevH, 7);
    y = _mm512_madd52lo_epu64(y, xk, P);
    y = _mm512_madd52lo_epu64(y, ck, P);
    y = _mm512_add_epi64(y, add);
    add = zero;
    const __m512i carry = _mm512_srli_epi64(y, 52);
    _mm512_storeu_si512(x + 8 * k, _mm512_and_si512(y, mask));
    _mm512_storeu_si512(c + 8 * k, _mm512_alignr_epi64(carry, prevCarry, 7));
    prevH = h;
    prevCarry = carry;
  }
}

#pragma GCC diagnostic pop

// The zeroed space of one column product of rows x cols entries. x: the
// rows (room for a whole last block); y: seven zeros, the columns, then at
// least sixteen zeros; lo, hi: the column sums, with room for the kernel's
// last blocks and for the digits' last block. The caller's kept buffer
// serves the common short products (where allocating costs about as much as
// multiplying); long ones take a fresh one, so that a thread does not hold
// the largest buffer it ever needed.
struct ColumnSpace {
  std::vector<uint64_t> fresh;
  uint64_t *x, *y, *lo, *hi;
  ColumnSpace(size_t rows, size_t cols, std::vector<uint64_t>& kept) {
    const size_t xLen = rows + 16, yLen = 7 + cols + 32, outLen = rows + cols + 32;
    const size_t need = xLen + yLen + 2 * outLen;
    std::vector<uint64_t>& buf = need <= (size_t{1} << 15) ? kept : fresh;
    buf.assign(need, 0);
    x = buf.data();
    y = x + xLen + 7;
    lo = x + xLen + yLen;
    hi = lo + outLen;
  }
};

// The columns lo[k] + hi[k] 2^52 (k < n, each sum below 2^63) as 52-bit
// digits in lo, without a carry chain through every column. Column k's
// three 52-bit parts go to digits k, k + 1 and k + 2, so digit k gathers
// s_k = (lo_k & M) + (lo_(k-1) >> 52) + (hi_(k-1) & M) + (hi_(k-2) >> 52)
// < 2^53 + 2^12, independently of the others; then (s_k & M) + (s_(k-1) >>
// 52) < 2^52 + 2 is the digit unless it reached 2^52, which random columns
// almost never do, and a rippling pass settles those. The product fits
// the n digits, so nothing carries out of the top.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
VORLANE_WORD_IFMA void CarryColumns(uint64_t* lo, uint64_t* hi, size_t n) {
  const __m512i mask = _mm512_set1_epi64(static_cast<int64_t>(kMask52));
  // s_k into hi[k], from the top down (each block reads its own and the
  // two lower high sums before it is stored).
  size_t k = n;
  for (; k >= 8 + 2 && k % 8 != 0; --k) {
    const size_t i = k - 1;
    hi[i] = (lo[i] & kMask52) + (lo[i - 1] >> 52) + (hi[i - 1] & kMask52) + (hi[i - 2] >> 52);
  }
  for (; k >= 8 + 2; k -= 8) {
    const size_t i = k - 8;
    const __m512i l0 = _mm512_loadu_si512(lo + i), l1 = _mm512_loadu_si512(lo + i - 1);
    const __m512i h1 = _mm512_loadu_si512(hi + i - 1), h2 = _mm512_loadu_si512(hi + i - 2);
    const __m512i t = _mm512_add_epi64(_mm512_add_epi64(_mm512_and_si512(l0, mask), _mm512_srli_epi64(l1, 52)),
                                       _mm512_add_epi64(_mm512_and_si512(h1, mask), _mm512_srli_epi64(h2, 52)));
    _mm512_storeu_si512(hi + i, t);
  }
  for (; k > 0; --k) {
    const size_t i = k - 1;
    hi[i] = (lo[i] & kMask52) + (i >= 1 ? lo[i - 1] >> 52 : 0) + (i >= 1 ? hi[i - 1] & kMask52 : 0) +
            (i >= 2 ? hi[i - 2] >> 52 : 0);
  }
  // The digits, and whether any reached 2^52.
  uint64_t over = 0;
  lo[0] = hi[0] & kMask52;
  over |= lo[0] >> 52;
  size_t i = 1;
  __m512i flags = _mm512_setzero_si512();
  for (; i + 8 <= n; i += 8) {
    const __m512i s0 = _mm512_loadu_si512(hi + i), s1 = _mm512_loadu_si512(hi + i - 1);
    const __m512i d = _mm512_add_epi64(_mm512_and_si512(s0, mask), _mm512_srli_epi64(s1, 52));
    flags = _mm512_or_si512(flags, d);
    _mm512_storeu_si512(lo + i, d);
  }
  for (; i < n; ++i) {
    lo[i] = (hi[i] & kMask52) + (hi[i - 1] >> 52);
    over |= lo[i];
  }
  over |= static_cast<uint64_t>(_mm512_reduce_or_epi64(flags));
  if ((over >> 52) == 0) return;
  uint64_t carry = 0;
  for (size_t j = 0; j < n; ++j) {
    const uint64_t t = lo[j] + carry;
    lo[j] = t & kMask52;
    carry = t >> 52;
  }
}
#pragma GCC diagnostic pop

}  // namespace

bool MulDigitsWide(const int64_t* a, size_t na, const int64_t* b, size_t nb, uint64_t radix, int64_t* r) {
  if (!Available() || radix >= (uint64_t{1} << 50)) return false;
  const size_t rows = std::min(na, nb), cols = std::max(na, nb);
  if (rows > kMaxRows) return false;
  thread_local std::vector<uint64_t> kept;
  ColumnSpace space(rows, cols, kept);
  uint64_t *x = space.x, *y = space.y, *lo = space.lo, *hi = space.hi;
  const int64_t* shorter = na <= nb ? a : b;
  const int64_t* longer = na <= nb ? b : a;
  for (size_t i = 0; i < rows; ++i) x[i] = static_cast<uint64_t>(shorter[i]);
  for (size_t i = 0; i < cols; ++i) y[i] = static_cast<uint64_t>(longer[i]);
  WideColumns(x, rows, y, cols, lo, hi);
  // Column k is t = lo + hi 2^52 < 2^11 radix^2 < 2^111. Carrying it
  // column by column would chain one long division per column on the one
  // before, so the columns are divided apart first: t = q radix + d with
  // q < 2^61, and d plus the q from below (< 2^62) once more, which leaves
  // carries below 2^13; the last pass, the only one that runs column after
  // column, adds those and carries at most one.
  const WordDivider div(radix);
  const size_t n = na + nb;
  uint64_t q = 0;
  for (size_t k = 0; k < n; ++k) {
    const u128 t = static_cast<u128>(lo[k]) + (static_cast<u128>(hi[k]) << 52);
    uint64_t d = 0;
    const uint64_t qk = div.Div(static_cast<uint64_t>(t >> 64), static_cast<uint64_t>(t), d);
    lo[k] = d + q;  // below radix + 2^61
    q = qk;
  }
  q = 0;
  for (size_t k = 0; k < n; ++k) {
    uint64_t d = 0;
    const uint64_t qk = div.Div(0, lo[k], d);
    lo[k] = d + q;  // below radix + 2^13
    q = qk;
  }
  const auto rad = static_cast<int64_t>(radix);
  int64_t carry = 0;
  for (size_t k = 0; k < n; ++k) {
    int64_t d = static_cast<int64_t>(lo[k]) + carry;
    carry = d >= rad ? 1 : 0;
    d -= carry * rad;
    r[k] = d;
  }
  return true;
}

bool HornerWide(const uint64_t* groups, size_t count, uint64_t power, TWords& out) {
  if (!Available() || power >= (uint64_t{1} << 50) || count == 0) return false;
  // W < 2^bits before each step and W * power + g < 2^(bits + 50) after it.
  // The limbs and their carries, each with room for the last whole block
  // of sixteen digits that the words are put together from.
  const size_t limbs = (count * 50 + 51) / 52 + 1;
  const size_t stride = (limbs + 15) / 16 * 16 + 16;
  thread_local std::vector<uint64_t> buf;
  buf.assign(2 * stride, 0);
  uint64_t* x = buf.data();
  uint64_t* c = x + stride;
  size_t bits = 0;
  for (size_t i = 0; i < count; ++i) {
    bits += 50;
    const size_t active = (bits + 51) / 52;
    HornerStep(x, c, (active + 7) / 8, power, groups[i]);
  }
  // Carry the limbs and their carries into 52-bit digits, then words.
  const size_t active = (bits + 51) / 52;
  const size_t digits = (active + 15) / 16 * 16;
  uint64_t carry = 0;
  for (size_t i = 0; i < digits; ++i) {
    const uint64_t t = x[i] + c[i] + carry;  // below 2^53
    x[i] = t & kMask52;
    carry = t >> 52;
  }
  out.assign(digits / 16 * 13, 0);
  for (size_t k = 0, w = 0; k < digits; k += 16, w += 13) FieldsToBlock(x + k, out.data() + w);
  while (!out.empty() && out.back() == 0) out.pop_back();
  return true;
}

bool MulWordsWide(const uint64_t* a, size_t na, const uint64_t* b, size_t nb, uint64_t* r) {
  if (!Available()) return false;
  const size_t fa = FieldCount(na), fb = FieldCount(nb);
  const size_t rows = std::min(fa, fb), cols = std::max(fa, fb);
  if (rows > kMaxRows) return false;
  thread_local std::vector<uint64_t> kept;
  ColumnSpace space(rows, cols, kept);
  uint64_t *x = space.x, *y = space.y, *lo = space.lo, *hi = space.hi;
  if (fa <= fb) {
    ToFields(a, na, x);
    ToFields(b, nb, y);
  } else {
    ToFields(b, nb, x);
    ToFields(a, na, y);
  }
  WideColumns(x, rows, y, cols, lo, hi);
  const size_t columns = fa + fb;
  CarryColumns(lo, hi, columns);
  // The product fits na + nb words: whole blocks of thirteen go straight
  // into r, the last one through a buffer (lo has room past the columns,
  // and its digits there are zero once cleared).
  const size_t nr = na + nb;
  std::fill(lo + columns, lo + columns + 16, 0);
  size_t w = 0, k = 0;
  for (; w + 13 <= nr; w += 13, k += 16) FieldsToBlock(lo + k, r + w);
  if (w < nr) {
    uint64_t last[13];
    FieldsToBlock(lo + k, last);
    std::copy(last, last + (nr - w), r + w);
  }
  return true;
}

}  // namespace vorlane::bigint_detail

#else  // not x86-64: no 52-bit multiply-adds, so every entry declines

namespace vorlane::bigint_detail {

bool MulDigitsWide(const int64_t*, size_t, const int64_t*, size_t, uint64_t, int64_t*) { return false; }
bool HornerWide(const uint64_t*, size_t, uint64_t, TWords&) { return false; }
bool MulWordsWide(const uint64_t*, size_t, const uint64_t*, size_t, uint64_t*) { return false; }

}  // namespace vorlane::bigint_detail

#endif  // VORLANE_X86_64
