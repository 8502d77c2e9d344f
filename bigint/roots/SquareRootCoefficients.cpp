// The recursive square root on the wide division's coefficients.
#include "div/DivEngine.h"
#include "roots/SqrtCommon.h"

#include <algorithm>
#include <cstring>

namespace vorlane::bigint_detail::roots {

// ---- The same recursion on the coefficients of the wide division ----
//
// Each level's division goes to the wide kernel, which works on
// coefficients of g limbs (C = B^g, 10^15 in base 10^5). Taking the whole
// root in base C packs the value once and unpacks the root once, where
// each level on limbs packs its dividend and divisor and unpacks its
// quotient and remainder, and every pass of a level (halving, doubling,
// the remainder) runs over g times fewer digits. Lengths below are in
// coefficients. Levels above kCoefBottom coefficients divide on the
// kernel; the levels of 6 and 8, whose divisors have two coefficients
// (fewer than the kernel's three), divide on 128-bit words; and values of
// up to 4 coefficients (below 10^60 < 2^200) take their root on binary
// words. Only roots of more than kCoefBottom coefficients come here.

__extension__ using i128 = __int128;

// Groups of 3 limbs (bases 10^4 and 10^5) and 2 (10^6) are the common
// ones, so those group lengths are fixed for the compiler.
void PackLimbs(const int64_t* s, size_t count, int64_t* out, const SqrtContext& c) {
  if (c.g == 3) return c.packing.PackWhole<3>(s, count, out);
  if (c.g == 2) return c.packing.PackWhole<2>(s, count, out);
  c.packing.PackWhole<0>(s, count, out);
}

void UnpackCoefficients(const int64_t* x, size_t count, int64_t* out, const SqrtContext& c) {
  if (c.g == 3) return c.packing.SplitWhole<3>(x, count, out);
  if (c.g == 2) return c.packing.SplitWhole<2>(x, count, out);
  c.packing.SplitWhole<0>(x, count, out);
}

// out[0 .. 2n) := x[0 .. n)^2 in base C, x[n - 1] nonzero.
void CoefSquare(const int64_t* x, size_t n, int64_t* out, const SqrtContext& c) {
  const auto C = static_cast<uint64_t>(c.C);
  if (n > Tuning().coefSquareUpToCoefficients) {
    thread_local TDigits limbs;
    const size_t nl = c.g * n;
    limbs.resize(3 * nl);
    UnpackCoefficients(x, n, limbs.data(), c);
    size_t top = nl;
    while (limbs[top - 1] == 0) --top;
    int64_t* sq = limbs.data() + nl;
    SquareLimbs(limbs.data(), top, sq, c.base);
    std::fill(sq + 2 * top, sq + 2 * nl, 0);
    PackLimbs(sq, 2 * n, out, c);
    return;
  }
  // Column by column in a register: each column sum is at most n C^2 <
  // 2^105. Each is split on its own into three digits, col = (d2 C + d1)
  // C + d0 (the quotient by C is below n C < 2^64, so the high word is
  // below C as the divider wants, and d2 < n); then only a carry of 0 to 2
  // runs from column to column.
  uint64_t d1prev = 0, d2prev = 0, d2prev2 = 0, carry = 0;
  for (size_t col = 0; col < 2 * n; ++col) {
    u128 sum = 0;
    const size_t lo = col < n ? 0 : col - n + 1;
    for (size_t i = lo, j = col - lo; i < j; ++i, --j)
      sum += static_cast<u128>(static_cast<uint64_t>(x[i])) * static_cast<uint64_t>(x[j]);
    sum <<= 1;
    if (col % 2 == 0 && col / 2 < n) {
      const auto xi = static_cast<uint64_t>(x[col / 2]);
      sum += static_cast<u128>(xi) * xi;
    }
    uint64_t d0 = 0;
    const uint64_t quotient =
        c.wordC.Div(static_cast<uint64_t>(sum >> 64), static_cast<uint64_t>(sum), d0);
    const uint64_t d2 = c.byC.Div(quotient);
    const uint64_t d1 = quotient - d2 * C;
    uint64_t v = d0 + d1prev + d2prev2 + carry;
    carry = static_cast<uint64_t>(v >= C) + static_cast<uint64_t>(v >= 2 * C);
    out[col] = static_cast<int64_t>(v - carry * C);
    d2prev2 = d2prev;
    d2prev = d2;
    d1prev = d1;
  }
}

// The sign of X - Y for X = u2 b + a0 (b = C^k, a0 < b) and Y = q^2, as
// RemainderSign on limbs, from the top three coefficients of each (one
// coefficient can be as small as 1): X in [U, U + 1) C^(eu + k), Y in
// [Q^2, (Q + 1)^2) C^(2 eq). The long double values of U and Q are within
// a relative 2^-62 of the integers, far inside the 10^-9 margin.
int CoefRemainderSign(const int64_t* u2, size_t nu, const int64_t* q, size_t nq, size_t k,
                      const SqrtContext& c) {
  const auto Cl = static_cast<long double>(c.C);
  struct Lead {
    long double top = 0;
    int64_t exp = 0;
  };
  auto leading = [&](const int64_t* v, size_t n) {
    while (n > 0 && v[n - 1] == 0) --n;
    const size_t take = std::min<size_t>(n, 3);
    Lead l;
    for (size_t i = n; i-- > n - take;) l.top = l.top * Cl + static_cast<long double>(v[i]);
    l.exp = static_cast<int64_t>(n - take);
    return l;
  };
  const Lead U = leading(u2, nu), Q = leading(q, nq);
  if (Q.top == 0) return 1;
  // U < C^3 and 1 <= Q < C^3: from d = 7 on X exceeds (Q + 1)^2 C^(2 eq)
  // (when U >= 1), and from d = -4 down it is below C^(2 eq) <= Y.
  const int64_t d = U.exp + static_cast<int64_t>(k) - 2 * Q.exp;
  if (d >= 7) return U.top > 0 ? 1 : 0;
  if (d <= -4) return -1;
  long double scale = 1;
  for (int64_t e = d < 0 ? -d : d; e > 0; --e) scale *= Cl;
  if (d < 0) scale = 1 / scale;
  constexpr long double kMargin = 1e-9L;
  if (U.top > 0 && U.top * scale > (Q.top + 1) * (Q.top + 1) * (1 + kMargin)) return 1;
  if ((U.top + 1) * scale * (1 + kMargin) < Q.top * Q.top) return -1;
  return 0;
}

// Coefficients of scratch a level of len coefficients and all under it
// use; as on limbs, the level under one works over its arrays after r'.
size_t CoefWork(size_t len) {
  if (len <= 4) return 0;
  const size_t k = len / 4, h1 = (len - 2 * k) / 2, h = len / 2;
  // The dividend with the kernel's room, q, 2u + odd, the remainder, q^2.
  const size_t rest = (h + 16) + (k + 1) + (h1 + 1) + (h + 2) + 2 * k;
  return (h1 + 1) + (h1 + 1) + std::max(rest, CoefWork(len - 2 * k));
}

// x < 2^102 as coefficients: out[0], out[1] and, when three are given,
// out[2] (x < 2 C^2, so the quotient by C is below 2C and the divider's
// high word below C).
void PutCoefficients(u128 x, int64_t* out, size_t n, const SqrtContext& c) {
  uint64_t low = 0;
  const uint64_t above = c.wordC.Div(static_cast<uint64_t>(x >> 64), static_cast<uint64_t>(x), low);
  const uint64_t top = above >= static_cast<uint64_t>(c.C) ? 1 : 0;
  out[0] = static_cast<int64_t>(low);
  out[1] = static_cast<int64_t>(above - top * static_cast<uint64_t>(c.C));
  if (n > 2) out[2] = static_cast<int64_t>(top);
}

// The bottom: a[0 .. len), len <= 4 coefficients (a below C^4 < 2^200), on
// binary words; s[0 .. h) and s[h] = 0, r[0 .. h] when given.
void CoefWordSqrtRem(const int64_t* a, size_t len, int64_t* s, int64_t* r, const SqrtContext& c) {
  const size_t h = len / 2;
  Wide n;
  n.w[0] = static_cast<uint64_t>(a[len - 1]);
  for (size_t i = len - 1; i-- > 0;) MulAdd(n, static_cast<uint64_t>(c.C), static_cast<uint64_t>(a[i]));
  const u128 root = RootOfWide(n);
  // root < C^2, remainder <= 2 root < 2 C^2.
  int64_t rootDigits[3], remDigits[3];
  PutCoefficients(root, rootDigits, 3, c);
  std::copy(rootDigits, rootDigits + h, s);
  s[h] = 0;
  if (r != nullptr) {
    PutCoefficients(RemainderOfWide(n, root), remDigits, 3, c);
    std::copy(remDigits, remDigits + h + 1, r);
  }
}

// num[0 .. k + 2) by the two coefficients d = s'[0 .. 2) (top one at least
// C/2), for num < d C^k: the k quotient digits into q, the remainder
// (below d) into num[0 .. 2). Each digit comes from the window (below d C)
// over d in long double (five roundings of 2^-64, relative), within 2^-11
// of the true quotient (below C < 2^50), so it is the floor or one off;
// the window less digit times d, below 2 d < 2^101 in magnitude, is exact
// in wrapping 128-bit arithmetic and corrects it.
void DivideByTwoCoefficients(int64_t* num, size_t k, const int64_t* d, int64_t* q,
                             const SqrtContext& c) {
  const auto C = static_cast<uint64_t>(c.C);
  const auto Cl = static_cast<long double>(c.C);
  const u128 D = static_cast<u128>(static_cast<uint64_t>(d[1])) * C + static_cast<uint64_t>(d[0]);
  const long double inverse = 1.0L / (static_cast<long double>(d[1]) * Cl + static_cast<long double>(d[0]));
  constexpr int kSplit = 50;
  constexpr long double kTwo50 = 1125899906842624.0L;
  u128 rem = static_cast<u128>(static_cast<uint64_t>(num[k + 1])) * C + static_cast<uint64_t>(num[k]);
  for (size_t j = k; j-- > 0;) {
    const u128 window = rem * C + static_cast<uint64_t>(num[j]);  // wraps; only the difference counts
    const long double remL = static_cast<long double>(static_cast<uint64_t>(rem >> kSplit)) * kTwo50 +
                             static_cast<long double>(static_cast<uint64_t>(rem & ((u128{1} << kSplit) - 1)));
    const long double x = (remL * Cl + static_cast<long double>(num[j])) * inverse;
    auto digit = static_cast<uint64_t>(x > 0 ? x : 0);
    auto w = static_cast<i128>(window - static_cast<u128>(digit) * D);
    while (w < 0) {
      --digit;
      w += static_cast<i128>(D);
    }
    while (w >= static_cast<i128>(D)) {
      ++digit;
      w -= static_cast<i128>(D);
    }
    q[j] = static_cast<int64_t>(digit);
    rem = static_cast<u128>(w);
  }
  PutCoefficients(rem, num, 2, c);
}

// SqrtRem on coefficients: a[0 .. len) with len even and a >= C^len / 4
// (C^len / 4 = B^(g len) / 4), s[0 .. h) := floor(sqrt(a)) with s[h] = 0,
// and r[0 .. h] := a - s^2 when r is given. The wide kernel's vector rows
// must be there for lengths above kCoefBottom.
void CoefSqrtRem(const int64_t* a, size_t len, int64_t* s, int64_t* r, int64_t* work,
                 const SqrtContext& c) {
  const int64_t C = c.C;
  const size_t h = len / 2;
  if (len <= 4) {
    CoefWordSqrtRem(a, len, s, r, c);
    return;
  }
  const size_t k = len / 4, hl = len - 2 * k, h1 = hl / 2;
  int64_t* s1 = work;
  int64_t* r1 = s1 + h1 + 1;
  int64_t* num = r1 + h1 + 1;  // h coefficients and the kernel's 16
  int64_t* q = num + h + 16;   // k + 1
  int64_t* u2 = q + k + 1;     // h1 + 1
  int64_t* t = u2 + h1 + 1;    // h + 2
  int64_t* q2 = t + h + 2;     // 2k
  CoefSqrtRem(a + 2 * k, hl, s1, r1, num, c);
  LetMessagesRun();
  // The halved dividend, as on limbs (C is even too).
  const int64_t halfC = C / 2;
  const int64_t* a1 = a + k;
  HalveInto(num, a1, k - 1, halfC);
  num[k - 1] = (a1[k - 1] >> 1) + (-(r1[0] & 1) & halfC);
  HalveInto(num + k, r1, h1, halfC);
  // A copy of fixed length, where a loop becomes a slow string store.
  static constexpr int64_t kZeros[16] = {};
  std::memcpy(num + h, kZeros, sizeof kZeros);
  const int64_t odd = a1[0] & 1;
  // q <= b, and q = b exactly when the top h1 coefficients of the dividend
  // reach s' (then the dividend is at least s' b). Otherwise q has k
  // coefficients, not the k + 1 a division of h by h1 gives, and the
  // kernel takes the dividend as h - 1 coefficients with the top one above
  // them, which its first step folds in: one quotient step fewer per level.
  // s' has a top coefficient of at least C/2 (and from 10 coefficients up
  // the three the kernel needs); the remainder stays in num[0 .. h1).
  int cmp = 0;
  for (size_t i = h1; i-- > 0 && cmp == 0;)
    if (num[k + i] != s1[i]) cmp = num[k + i] > s1[i] ? 1 : -1;
  if (cmp >= 0) {
    // u = num - s' b < s', left in num[0 .. h1) (the limbs above cancel).
    int64_t borrow = 0;
    for (size_t i = 0; i < h1; ++i) {
      const int64_t v = num[k + i] - s1[i] - borrow;
      borrow = v < 0 ? 1 : 0;
      num[k + i] = v + borrow * C;
    }
    std::fill(q, q + k, 0);
    q[k] = 1;
  } else if (h1 >= 3) {
    WideDivideCoefficients(num, h - 1, s1, h1, C, q);
    q[k] = 0;
  } else {
    DivideByTwoCoefficients(num, k, s1, q, c);
    q[k] = 0;
  }
  DoubleInto(u2, num, h1, odd, C);
  JoinRoot(s, s1, h1, q, k, h, C);
  if (r == nullptr &&
      SettledFromTheTop(u2, h1, q, k, s, h, C, [&] { return CoefRemainderSign(u2, h1 + 1, q, k + 1, k, c); }))
    return;
  SettleRemainder(a, u2, q, q2, s, t, r, k, h, h1, C,
                  [&](const int64_t* x, size_t n, int64_t* out) { CoefSquare(x, n, out, c); });
}

}  // namespace vorlane::bigint_detail::roots
