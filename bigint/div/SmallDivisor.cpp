// Division by a divisor below 10^30 (two to six limbs of base 10^5): the
// divisor is one 128-bit number, so the division runs down the dividend as
// a short division does, one step per limb, or per two limbs while the
// step's numerator r X + two limbs (X = B^2, r below the divisor) still
// fits 128 bits. Each step's quotient digit comes from a double estimate
// of numerator over divisor (within one of the truth: the digit is below
// 2^40 and both operands carry 53 bits), settled by the sign of the exact
// remainder. Against the long division's trial digits from three limbs,
// its rows and its carry passes, this is one chain of a few products.
#include "div/DivEngine.h"


namespace vorlane::bigint_detail {

namespace {

__extension__ using i128 = __int128;

double ToDouble(u128 x) {
  return static_cast<double>(static_cast<uint64_t>(x >> 64)) * 18446744073709551616.0 +
         static_cast<double>(static_cast<uint64_t>(x));
}

// floor(t / d) and t mod d for t < 2^127 whose quotient is below 2^40.
inline uint64_t Step(u128 t, u128 d, double invd, u128& r) {
  auto q = static_cast<uint64_t>(ToDouble(t) * invd);
  i128 rem = static_cast<i128>(t) - static_cast<i128>(static_cast<u128>(q) * d);
  if (rem < 0) {
    --q;
    rem += static_cast<i128>(d);
  } else if (rem >= static_cast<i128>(d)) {
    ++q;
    rem -= static_cast<i128>(d);
  }
  r = static_cast<u128>(rem);
  return q;
}

}  // namespace

void SmallDivisorDivide(const int64_t* u, size_t m, const int64_t* v, size_t n, int64_t base,
                        int64_t* q, int64_t* rem) {
  const auto B = static_cast<uint64_t>(base);
  const u128 X = static_cast<u128>(B) * B;
  u128 d = 0;
  for (size_t i = n; i-- > 0;) d = d * B + static_cast<uint64_t>(v[i]);
  const double invd = 1.0 / ToDouble(d);
  // Pairs of limbs while r X + X fits: d X < 2^127.
  const bool pairs = d < (static_cast<u128>(1) << 127) / X;
  const size_t qn = m - n + 1;
  auto put = [q, qn](size_t i, uint64_t limb) {
    if (q != nullptr && i < qn) q[i] = static_cast<int64_t>(limb);
  };
  u128 r = 0;
  size_t i = m;
  if (pairs) {
    const Divider byBase = BaseDivider(B);
    if (i % 2 != 0) {
      --i;
      put(i, Step(r * B + static_cast<uint64_t>(u[i]), d, invd, r));
    }
    for (; i >= 2; i -= 2) {
      const uint64_t two = static_cast<uint64_t>(u[i - 1]) * B + static_cast<uint64_t>(u[i - 2]);
      const uint64_t digit = Step(r * X + two, d, invd, r);
      const uint64_t hi = byBase.Div(digit);
      put(i - 1, hi);
      put(i - 2, digit - hi * B);
    }
  } else {
    while (i-- > 0) put(i, Step(r * B + static_cast<uint64_t>(u[i]), d, invd, r));
  }
  SplitWide(r, B, rem, n);
}

}  // namespace vorlane::bigint_detail
