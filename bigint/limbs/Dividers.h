/// \file
/// Division by a fixed divisor through a precomputed reciprocal: one word
/// by a word below 2^63 (Divider) and two words by one (WordDivider), used
/// wherever limbs, coefficients or words are split by a constant.
/// Unit-internal.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorlane::bigint_detail {

__extension__ using u128 = unsigned __int128;

/// Exact division by a fixed divisor d (1 <= d < 2^63) for 0 <= x < 2^63,
/// with one multiplication: with 2^k <= d < 2^(k+1) and m = floor(2^(64+k)/d)
/// + 1 (below 2^64 unless d is a power of two, which shifts instead), the
/// error of x*m / 2^(64+k) is below 1/d.
struct Divider {
  uint64_t d = 1;
  uint64_t m = 0;
  int k = 0;
  bool shift = true;
  constexpr Divider() = default;
  constexpr explicit Divider(uint64_t divisor) : d(divisor) {
    while ((uint64_t{2} << k) <= d) ++k;
    shift = (d & (d - 1)) == 0;
    if (!shift) m = static_cast<uint64_t>((static_cast<u128>(1) << (64 + k)) / d) + 1;
  }
  constexpr uint64_t Div(uint64_t x) const {
    if (shift) return x >> k;
    return static_cast<uint64_t>((static_cast<u128>(x) * m) >> 64) >> k;
  }
};

/// Dividers of the powers of ten 10^0 .. 10^18, built at compile time, so
/// that splitting by a limb base or a power of it costs no set-up.
inline constexpr struct TTenPowerDividers {
  Divider by[19];
  constexpr TTenPowerDividers() {
    uint64_t p = 1;
    for (int i = 0; i < 19; ++i, p *= 10) by[i] = Divider(p);
  }
} kTenPowers;

/// The divider of a limb base: from the table for the powers of ten a
/// value's base can be, built on the spot for any other.
inline Divider BaseDivider(uint64_t base) {
  switch (base) {
    case 100000: return kTenPowers.by[5];
    case 10: return kTenPowers.by[1];
    case 100: return kTenPowers.by[2];
    case 1000: return kTenPowers.by[3];
    case 10000: return kTenPowers.by[4];
    case 1000000: return kTenPowers.by[6];
    default: return Divider(base);
  }
}

/// Division of two words by a fixed one-word divisor c (any nonzero c)
/// through its reciprocal (Moller and Granlund's 2-by-1 division): the
/// divisor is shifted to have its top bit set, v = floor((2^128 - 1) / d) -
/// 2^64, and the quotient estimate from v is at most one off either way, so
/// one product and two tests replace a hardware division.
struct WordDivider {
  uint64_t C = 1;  ///< the divisor as given
  uint64_t d = 0;  ///< C shifted left by s, top bit set
  uint64_t v = 0;
  int s = 0;
  explicit WordDivider(uint64_t c) : C(c) {
    s = __builtin_clzll(c);
    d = c << s;
    v = static_cast<uint64_t>(~static_cast<u128>(0) / d);  // drops the 2^64
  }
  /// (u1 u0) div C with u1 < C; the remainder in \p rem.
  uint64_t Div(uint64_t u1, uint64_t u0, uint64_t& rem) const {
    const uint64_t n1 = s == 0 ? u1 : (u1 << s) | (u0 >> (64 - s));
    const uint64_t n0 = u0 << s;
    const u128 qq = static_cast<u128>(v) * n1 + ((static_cast<u128>(n1) << 64) | n0);
    auto q1 = static_cast<uint64_t>(qq >> 64) + 1;
    const auto q0 = static_cast<uint64_t>(qq);
    uint64_t r = n0 - q1 * d;
    if (r > q0) {
      --q1;
      r += d;
    }
    if (r >= d) {
      ++q1;
      r -= d;
    }
    rem = r >> s;
    return q1;
  }
};

/// The two-by-one divider of a limb base, built once for the powers of ten
/// (each takes a 128-bit division to set up), on the spot for any other.
inline WordDivider BaseWordDivider(uint64_t base) {
  static const WordDivider kDividers[] = {WordDivider(10),     WordDivider(100),
                                          WordDivider(1000),   WordDivider(10000),
                                          WordDivider(100000), WordDivider(1000000)};
  for (const WordDivider& d : kDividers)
    if (d.C == base) return d;
  return WordDivider(base);
}

/// The limbs of x in \p base into out (n of them, x below base^n); the
/// high word goes down by two-word divisions until x fits one word.
inline void SplitWide(u128 x, uint64_t base, int64_t* out, size_t n) {
  const WordDivider div = BaseWordDivider(base);
  const Divider byBase = BaseDivider(base);
  auto hi = static_cast<uint64_t>(x >> 64);
  auto lo = static_cast<uint64_t>(x);
  size_t i = 0;
  for (; hi != 0 && i < n; ++i) {
    const uint64_t qh = byBase.Div(hi);
    uint64_t r = 0;
    lo = div.Div(hi - qh * base, lo, r);
    hi = qh;
    out[i] = static_cast<int64_t>(r);
  }
  for (; i < n; ++i) {
    const uint64_t q = byBase.Div(lo);
    out[i] = static_cast<int64_t>(lo - q * base);
    lo = q;
  }
}

}  // namespace vorlane::bigint_detail
