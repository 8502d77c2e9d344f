// Floating point with a 64-bit mantissa, the precision the counts of
// GetRCombo are accumulated in. x86-64's long double is that format; where
// long double is wider (aarch64's has 113 bits) a product of large factors
// keeps bits that x86-64 rounds away, and the counts above 2^61 that x86-64
// leaves one unit off would come out exact. SoftExtended rounds every
// operation to 64 significant bits, to nearest with ties to even, as the x87
// unit does, so that every platform gives x86-64's counts.
#pragma once

#include <cassert>
#include <cfloat>
#include <cmath>
#include <cstdint>

namespace vorlane::combo_detail {

// Non-negative finite values mant x 2^exp, with mant's top bit set (or
// mant = 0 for zero). The counts never leave that range: every factor is
// positive, and the accumulation stops near 2^64, far from any exponent
// limit, so there are no signs, infinities, NaNs or subnormals to model.
class SoftExtended {
 public:
  constexpr SoftExtended() = default;
  // Exact: any 64-bit integer fits in the mantissa.
  constexpr explicit SoftExtended(uint64_t v) {
    if (v != 0) {
      const int shift = __builtin_clzll(v);
      mant_ = v << static_cast<unsigned>(shift);
      exp_ = -shift;
    }
  }
  constexpr explicit SoftExtended(int64_t v) : SoftExtended(static_cast<uint64_t>(v)) {
    assert(v >= 0);
  }
  constexpr explicit SoftExtended(int v) : SoftExtended(static_cast<int64_t>(v)) {}

  // The value as a long double: exact wherever long double has at least a
  // 64-bit mantissa, as on x86-64 and aarch64.
  explicit operator long double() const {
    return mant_ == 0 ? 0.0L : std::ldexp(static_cast<long double>(mant_), exp_);
  }
  // Truncated toward zero; the value must be below 2^63.
  constexpr explicit operator int64_t() const {
    if (mant_ == 0 || exp_ <= -64) return 0;
    assert(exp_ < 0);
    return static_cast<int64_t>(mant_ >> static_cast<unsigned>(-exp_));
  }

  constexpr uint64_t Mantissa() const { return mant_; }
  constexpr int Exponent() const { return exp_; }

  friend constexpr SoftExtended operator*(SoftExtended a, SoftExtended b) {
    if (a.mant_ == 0 || b.mant_ == 0) return {};
    return Round(static_cast<U128>(a.mant_) * b.mant_, a.exp_ + b.exp_, false);
  }

  friend constexpr SoftExtended operator/(SoftExtended a, SoftExtended b) {
    assert(b.mant_ != 0);
    if (a.mant_ == 0) return {};
    // Both mantissas lie in [2^63, 2^64), so the quotient of a's mantissa
    // shifted by 64 has 64 or 65 bits; the remainder tells whether anything
    // lies below them.
    const U128 num = static_cast<U128>(a.mant_) << 64U;
    const U128 q = num / b.mant_;
    const U128 rem = num % b.mant_;
    // Two more places of the quotient (from the remainder), and a sticky bit
    // for the rest, give Round what it needs to see past the last place kept.
    const U128 rem4 = rem << 2U;
    const U128 next = rem4 / b.mant_;
    const bool sticky = rem4 % b.mant_ != 0;
    return Round((q << 2U) | next, a.exp_ - b.exp_ - 66, sticky);
  }

  friend constexpr SoftExtended operator+(SoftExtended a, SoftExtended b) {
    if (b > a) return b + a;
    if (b.mant_ == 0) return a;
    // a's mantissa at bits 63..126 leaves room for the carry; b is shifted
    // to the same scale, and what falls below bit 0 only matters as a
    // sticky bit (it is far below the rounding place).
    const int shift = a.exp_ - b.exp_;
    U128 sum = static_cast<U128>(a.mant_) << 63U;
    bool sticky = false;
    if (shift <= 63) {
      sum += static_cast<U128>(b.mant_) << static_cast<unsigned>(63 - shift);
    } else if (shift - 63 < 64) {
      const unsigned drop = static_cast<unsigned>(shift - 63);
      sum += b.mant_ >> drop;
      sticky = (b.mant_ << (64U - drop)) != 0;
    } else {
      sticky = true;
    }
    return Round(sum, a.exp_ - 63, sticky);
  }

  SoftExtended& operator*=(SoftExtended b) { return *this = *this * b; }
  SoftExtended& operator/=(SoftExtended b) { return *this = *this / b; }

  friend constexpr bool operator==(SoftExtended a, SoftExtended b) = default;
  friend constexpr bool operator<(SoftExtended a, SoftExtended b) {
    if (a.mant_ == 0 || b.mant_ == 0) return a.mant_ < b.mant_;
    return a.exp_ != b.exp_ ? a.exp_ < b.exp_ : a.mant_ < b.mant_;
  }
  friend constexpr bool operator>(SoftExtended a, SoftExtended b) { return b < a; }
  friend constexpr bool operator>=(SoftExtended a, SoftExtended b) { return !(a < b); }

 private:
  __extension__ using U128 = unsigned __int128;

  // x x 2^e, x > 0, rounded to 64 significant bits, to nearest, ties to
  // even; sticky says that something nonzero lies below x's last bit.
  static constexpr SoftExtended Round(U128 x, int e, bool sticky) {
    const auto hi = static_cast<uint64_t>(x >> 64U);
    const int lead = hi != 0 ? __builtin_clzll(hi) : 64 + __builtin_clzll(static_cast<uint64_t>(x));
    x <<= static_cast<unsigned>(lead);
    e -= lead;
    SoftExtended out;
    out.mant_ = static_cast<uint64_t>(x >> 64U);
    out.exp_ = e + 64;
    const auto below = static_cast<uint64_t>(x);
    constexpr uint64_t kHalf = uint64_t{1} << 63U;
    const bool up = below > kHalf || (below == kHalf && (sticky || (out.mant_ & 1U) != 0));
    if (up && ++out.mant_ == 0) {
      out.mant_ = kHalf;
      ++out.exp_;
    }
    return out;
  }

  uint64_t mant_ = 0;
  int exp_ = 0;
};

// The type the counts are accumulated in: long double itself where it has
// x86-64's 64-bit mantissa (the same results at the native speed), the
// emulation elsewhere.
#if LDBL_MANT_DIG == 64
using Extended = long double;
#else
using Extended = SoftExtended;
#endif

// C(n, r) for 0 < r <= n - r, factor by factor in Real: the running value is
// divided by i where i does not divide the next factor, and the factor is
// divided exactly where it does. -1 when the rounded value is 2^63 or more.
template <class Real>
int64_t AccumulateRCombo(int64_t r, int64_t n) {
  const Real one(1);
  const Real half = one / Real(2);
  const Real twoTo63(uint64_t{1} << 63U);
  const Real twoTo64 = twoTo63 * Real(2);
  Real f = one;
  for (int64_t i = 1; i <= r; ++i) {
    Real m(n);
    if (n % i == 0) {
      m = Real(n / i);
    } else {
      f /= Real(i);
    }
    f *= m;
    --n;
    // C(n0, i) grows with i up to r <= n0/2, so past 2^64 the result can only
    // overflow; stopping here also keeps huge arguments from looping long.
    if (f >= twoTo64) return -1;
  }
  const Real rounded = f + half;
  if (!(rounded < twoTo63)) return -1;
  return static_cast<int64_t>(rounded);
}

}  // namespace vorlane::combo_detail
