/// \file
/// Inline word primitives shared by the binary working form's files: the
/// halves of a 128-bit value, additions and subtractions over n words (one
/// adc chain on x86-64), the single-word rows through the chosen kernels,
/// trimming, and the limb groups and power caches of the conversions.
/// Unit-internal.
#pragma once

#include "binary/BinaryKernel.h"
#include "cpu/Kernels.h"

#include <cstddef>
#include <cstdint>

#if VORLANE_X86_64
#include <immintrin.h>
#endif

namespace vorlane::bigint_detail {

__extension__ using i128 = __int128;

inline uint64_t Lo(u128 v) { return static_cast<uint64_t>(v); }
inline uint64_t Hi(u128 v) { return static_cast<uint64_t>(v >> 64); }

/// r[0..n) += a[0..n) * b through the chosen kernel; returns the carry word.
inline uint64_t AddMul1(uint64_t* r, const uint64_t* a, size_t n, uint64_t b) {
  return Kernels().addMul1(r, a, n, b);
}

/// r[0..n) := a[0..n) * b + c through the chosen kernel; returns the carry
/// word (r may be a itself).
inline uint64_t MulAdd1(uint64_t* r, const uint64_t* a, size_t n, uint64_t b, uint64_t c) {
  return Kernels().mulAdd1(r, a, n, b, c);
}

// r[0..n) := a[0..n) * b; returns the carry word.
inline uint64_t Mul1(uint64_t* r, const uint64_t* a, size_t n, uint64_t b) {
  return MulAdd1(r, a, n, b, 0);
}

// r[0..n) := r[0..n) - a[0..n) * b; returns the borrow word.
inline uint64_t SubMul1(uint64_t* r, const uint64_t* a, size_t n, uint64_t b) {
  uint64_t borrow = 0;
  for (size_t i = 0; i < n; ++i) {
    const u128 t = static_cast<u128>(a[i]) * b + borrow;
    const uint64_t lo = Lo(t);
    borrow = Hi(t) + (r[i] < lo ? 1 : 0);
    r[i] -= lo;
  }
  return borrow;
}

#if VORLANE_X86_64
// r := a + b over n words (r may alias either); returns the carry. The
// carry intrinsics become one adc chain, where the portable form below
// rebuilds the carry from a comparison on every word.
inline uint64_t AddN(uint64_t* r, const uint64_t* a, const uint64_t* b, size_t n) {
  unsigned char c = 0;
  for (size_t i = 0; i < n; ++i) {
    unsigned long long t = 0;
    c = _addcarry_u64(c, a[i], b[i], &t);
    r[i] = t;
  }
  return c;
}

// r := a - b over n words (r may alias either); returns the borrow.
inline uint64_t SubN(uint64_t* r, const uint64_t* a, const uint64_t* b, size_t n) {
  unsigned char c = 0;
  for (size_t i = 0; i < n; ++i) {
    unsigned long long t = 0;
    c = _subborrow_u64(c, a[i], b[i], &t);
    r[i] = t;
  }
  return c;
}
#else
// r := a + b over n words (r may alias either); returns the carry.
inline uint64_t AddN(uint64_t* r, const uint64_t* a, const uint64_t* b, size_t n) {
  uint64_t carry = 0;
  for (size_t i = 0; i < n; ++i) {
    const u128 t = static_cast<u128>(a[i]) + b[i] + carry;
    r[i] = Lo(t);
    carry = Hi(t);
  }
  return carry;
}

// r := a - b over n words (r may alias either); returns the borrow.
inline uint64_t SubN(uint64_t* r, const uint64_t* a, const uint64_t* b, size_t n) {
  uint64_t borrow = 0;
  for (size_t i = 0; i < n; ++i) {
    const uint64_t x = a[i], y = b[i];
    const uint64_t d = x - y - borrow;
    borrow = (x < y || (x == y && borrow)) ? 1 : 0;
    r[i] = d;
  }
  return borrow;
}
#endif

/// w := w / d in place (any nonzero d); returns the remainder.
uint64_t DivRem1(uint64_t* w, size_t n, uint64_t d);

inline void Normalise(TWords& w) {
  while (!w.empty() && w.back() == 0) w.pop_back();
}

// Largest power of base that fits in a word, and its exponent.
inline void LimbGroup(int64_t base, uint64_t& power, size_t& count) {
  power = 1;
  count = 0;
  const auto b = static_cast<uint64_t>(base);
  while (power <= ~uint64_t{0} / b) {
    power *= b;
    ++count;
  }
}

// The list of cached powers kept for one limb base in a per-thread cache of
// (base, powers) pairs, added empty on the base's first use.
template <class Cache>
auto& PowersFor(Cache& cache, int64_t base) {
  for (auto& entry : cache)
    if (entry.first == base) return entry.second;
  cache.emplace_back(base, typename Cache::value_type::second_type{});
  return cache.back().second;
}


/// The width of a sliding window over an exponent of \p exponentBits bits.
/// The table costs 2^(k-1) products; a window of k bits saves about one
/// product in k+1 over the bits. These are the widths where the sum is
/// smallest.
inline size_t WindowBits(size_t exponentBits) {
  if (exponentBits <= 8) return 1;
  if (exponentBits <= 24) return 2;
  if (exponentBits <= 80) return 3;
  if (exponentBits <= 240) return 4;
  if (exponentBits <= 672) return 5;
  if (exponentBits <= 1792) return 6;
  return 7;
}

/// Left to right over the bits of e[0 .. ne) (at least one set) in windows
/// of at most k bits that end on a set bit: each window squares acc once a
/// bit and multiplies it by table[(w - 1) / 2] = x^w for the window's value
/// w; the first window starts acc at its table entry. T is the value's form
/// (words, or one word in Montgomery form).
template <typename T, typename Sqr, typename Mul>
void SlidingWindow(const uint64_t* e, size_t ne, size_t k, const T* table, T& acc, Sqr sqr, Mul mul) {
  auto bit = [e](size_t i) { return ((e[i / 64] >> (i % 64)) & 1) != 0; };
  while (ne > 0 && e[ne - 1] == 0) --ne;
  size_t i = ne == 0 ? 0 : 64 * ne - static_cast<size_t>(__builtin_clzll(e[ne - 1]));
  bool started = false;
  while (i > 0) {  // bits above i have been consumed
    const size_t top = i - 1;
    if (!bit(top)) {
      sqr(acc);
      i = top;
      continue;
    }
    size_t low = top + 1 >= k ? top + 1 - k : 0;
    while (!bit(low)) ++low;
    uint64_t val = 0;
    for (size_t b = top + 1; b-- > low;) val = (val << 1) | (bit(b) ? 1 : 0);
    if (!started) {
      acc = table[(val - 1) / 2];
      started = true;
    } else {
      for (size_t b = low; b <= top; ++b) sqr(acc);
      mul(acc, table[(val - 1) / 2]);
    }
    i = low;
  }
}

}  // namespace vorlane::bigint_detail
