// The recursive square root on limbs: one division and one square per
// halving, every level's arrays laid out in one buffer.
#include "div/DivEngine.h"
#include "roots/SqrtCommon.h"

#include <algorithm>

namespace vorlane::bigint_detail::roots {

// Limbs of scratch a level of len limbs and all the levels under it use;
// lengths up to wideLimbs need none. A level keeps s' and r' below the
// level under it; the rest of its arrays are written only once that level
// has returned, so that level's scratch lies over them.
size_t SqrtWork(size_t len, size_t wideLimbs) {
  if (len <= wideLimbs) return 0;
  const size_t k = len / 4, h1 = (len - 2 * k) / 2, h = len / 2;
  // The halved dividend, q, u, 2u + odd, the remainder, q^2.
  const size_t rest = h + (k + 1) + h1 + (h1 + 1) + (h + 2) + 2 * k;
  return (h1 + 1) + (h1 + 1) + std::max(rest, SqrtWork(len - 2 * k, wideLimbs));
}

// Root and remainder of a value below 2^252 (len limbs), on binary words.
void WideSqrtRem(const int64_t* a, size_t len, int64_t* s, int64_t* r, const SqrtContext& c) {
  const size_t h = len / 2;
  Wide n;
  {
    // Limbs into words a word's worth of limbs at a time.
    const size_t g = c.wordLimbs;
    size_t i = len;
    const size_t top = len % g == 0 ? g : len % g;
    uint64_t group = 0;
    for (size_t e = i - top; i > e;) group = group * static_cast<uint64_t>(c.base) + static_cast<uint64_t>(a[--i]);
    n.w[0] = group;
    while (i > 0) {
      group = 0;
      for (size_t e = i - g; i > e;) group = group * static_cast<uint64_t>(c.base) + static_cast<uint64_t>(a[--i]);
      MulAdd(n, c.power[g], group);
    }
  }
  const u128 root = RootOfWide(n);
  LetMessagesRunAsTheLevels(len);
  if (r != nullptr) PutLimbs(RemainderOfWide(n, root), r, h + 1, c);
  PutLimbs(root, s, h, c);
  s[h] = 0;
}

// v[0 .. n) lies in [top, top + 1) * B^exp, top taken from the leading
// limbs (below 2^62); top is 0 only for a zero value.
struct Leading {
  uint64_t top = 0;
  int64_t exp = 0;
};

Leading LeadingOf(const int64_t* v, size_t n, const SqrtContext& c) {
  while (n > 0 && v[n - 1] == 0) --n;
  const size_t take = std::min(n, c.wordLimbs);
  Leading l;
  for (size_t i = n; i-- > n - take;) l.top = l.top * static_cast<uint64_t>(c.base) + static_cast<uint64_t>(v[i]);
  l.exp = static_cast<int64_t>(n - take);
  return l;
}

// The sign of X - Y for X = u2 b + a0 (b = B^k, a0 < b) and Y = q^2, from
// bounds on both: X in [U, U + 1) B^(eu + k), Y in [Q^2, (Q + 1)^2) B^(2 eq).
// +1 or -1 when the bounds part by more than a relative 10^-9 (far above
// the rounding of a few long double products); 0 when they are too close
// to tell.
int RemainderSign(const int64_t* u2, size_t nu, const int64_t* q, size_t nq, size_t k,
                  const SqrtContext& c) {
  const Leading U = LeadingOf(u2, nu, c), Q = LeadingOf(q, nq, c);
  if (Q.top == 0) return 1;
  // X / B^(2 eq) lies in [U, U + 1) B^d; U, Q < 2^62, so (Q + 1)^2 < 2^124
  // < 10^38, and B^d with |d| >= 40 settles it alone.
  const int64_t d = U.exp + static_cast<int64_t>(k) - 2 * Q.exp;
  if (d >= 40) return U.top > 0 ? 1 : 0;
  if (d <= -40) return -1;
  long double scale = 1;
  long double p = static_cast<long double>(c.base);
  for (int64_t e = d < 0 ? -d : d; e != 0; e >>= 1, p *= p)
    if ((e & 1) != 0) scale *= p;
  if (d < 0) scale = 1 / scale;
  constexpr long double kMargin = 1e-9L;
  const auto u = static_cast<long double>(U.top);
  const auto qt = static_cast<long double>(Q.top);
  if (U.top > 0 && u * scale > (qt + 1) * (qt + 1) * (1 + kMargin)) return 1;
  if ((u + 1) * scale * (1 + kMargin) < qt * qt) return -1;
  return 0;
}

// out[0 .. 2n) := x[0 .. n)^2 for short quotients (tuning/: at most 16
// limbs, which the bound needs): each column sum
// is below n B^2 <= 16 * 10^12, and the carry runs through one divider per
// column.
void ShortSquare(const int64_t* x, size_t n, int64_t* out, const SqrtContext& c) {
  const auto B = static_cast<uint64_t>(c.base);
  uint64_t carry = 0;
  for (size_t col = 0; col < 2 * n; ++col) {
    uint64_t sum = 0;
    const size_t lo = col < n ? 0 : col - n + 1;
    for (size_t i = lo, j = col - lo; i < j; ++i, --j)
      sum += static_cast<uint64_t>(x[i]) * static_cast<uint64_t>(x[j]);
    sum <<= 1;
    if (col % 2 == 0 && col / 2 < n) sum += static_cast<uint64_t>(x[col / 2]) * static_cast<uint64_t>(x[col / 2]);
    sum += carry;
    carry = c.byBase.Div(sum);
    out[col] = static_cast<int64_t>(sum - carry * B);
  }
}


// Whether a root alone of len limbs pays for two more zero limbs below it:
// its top level then takes the quotient alone (NewtonQuotient), without
// the remainder's product, where the division with remainder would be
// recursive and Newton's reciprocal pays. Balanced divisions of 2n by n
// limbs, the top level's shape (one core, minima of 7): 0.49 against 0.68
// ms at n = 8000 and 10.0 against 14.7 ms at n = 10^5 on the avx512ifma
// profile, 0.27 against 0.37 ms at n = 1000 on the portable one, but 98
// against 57 us at n = 500 there.
bool RootFromQuotientPays(size_t len, const SqrtContext& c) {
  if (len <= c.wideLimbs) return false;
  const size_t k = len / 4, h1 = (len - 2 * k) / 2;
  return IsRecursive(DivisionPath(h1, k + 1, c.base, TDivisionRule::kInside)) &&
         h1 >= Tuning().newtonDivideFromLimbs;
}

// a[0 .. len) with len even and a >= B^len / 4: s[0 .. h) := floor(sqrt(a))
// (h = len / 2; s[h] is room for a carry and comes back 0), and, when r is
// given, r[0 .. h] := a - s^2. The outermost call asks for the root alone.
void SqrtRem(const int64_t* a, size_t len, int64_t* s, int64_t* r, int64_t* work,
             const SqrtContext& c, bool spareLowLimb) {
  const int64_t B = c.base;
  const size_t h = len / 2;
  if (len <= 4) {
    const u128 n = WordOf(a, len, B);
    const uint64_t x = WordSqrt(n);
    if (r != nullptr) PutLimbs(n - static_cast<u128>(x) * x, r, h + 1, c);
    PutLimbs(x, s, h, c);
    s[h] = 0;
    return;
  }
  if (len > kBaseCaseLimbs && len <= c.wideLimbs) {
    WideSqrtRem(a, len, s, r, c);
    return;
  }
  if (len <= kBaseCaseLimbs) {
    // The step below on words: the top 4 limbs give s' (below B^2 <= 10^12)
    // and r', and every other term stays below 4 B^4 <= 4 * 10^24.
    const size_t k = len / 4;
    const u128 H = WordOf(a + 2 * k, 4, B);
    const uint64_t s1 = WordSqrt(H);
    const u128 r1 = H - static_cast<u128>(s1) * s1;
    LetMessagesRun();
    const uint64_t b = c.power[k];
    const u128 num = r1 * b + WordOf(a + k, k, B);
    const u128 q = num / (2 * static_cast<u128>(s1));
    const u128 u = num - q * (2 * static_cast<u128>(s1));
    u128 root = static_cast<u128>(s1) * b + q;
    u128 x = u * b + WordOf(a, k, B);
    const u128 y = q * q;
    while (x < y) {
      --root;
      x += 2 * root + 1;
    }
    if (r != nullptr) PutLimbs(x - y, r, h + 1, c);
    PutLimbs(root, s, h, c);
    s[h] = 0;
    return;
  }
  const size_t k = len / 4, hl = len - 2 * k, h1 = hl / 2;
  int64_t* s1 = work;
  int64_t* r1 = s1 + h1 + 1;
  int64_t* num = r1 + h1 + 1;  // h limbs
  int64_t* q = num + h;        // k + 1 limbs
  int64_t* u = q + k + 1;      // h1 limbs
  int64_t* u2 = u + h1;        // h1 + 1 limbs
  int64_t* t = u2 + h1 + 1;    // h + 2 limbs
  int64_t* q2 = t + h + 2;     // 2k limbs
  // The level under this one works where this one's arrays after r' go.
  SqrtRem(a + 2 * k, hl, s1, r1, num, c);
  // Once per level, as the Newton iteration did through its squarings.
  LetMessagesRun();
  // The dividend r' * b + a1 (h + 1 limbs, top limb 0 or 1) halved: since
  // r' <= 2 s', the half is below (s' + 1) b and fits h limbs. Dividing the
  // half by s' rather than the whole by 2 s' keeps the divisor's top limb
  // at least B/2, as the engines want, where 2 s' would gain a limb.
  // B is even, so each limb of the half is its own limb halved plus half a
  // base when the limb above is odd: no chain from limb to limb.
  const int64_t halfB = B / 2;
  const int64_t* a1 = a + k;
  HalveInto(num, a1, k - 1, halfB);
  num[k - 1] = (a1[k - 1] >> 1) + (-(r1[0] & 1) & halfB);
  HalveInto(num + k, r1, h1, halfB);
  const int64_t odd = a1[0] & 1;
  if (spareLowLimb && r == nullptr && NewtonQuotient(num, h, s1, h1, B, q)) {
    // With the exact quotient, s' b + q is the root or one above it (the
    // remainder would settle which). Unless its lowest limb is 0, both
    // have the same limbs above it, which are all the caller keeps.
    JoinRoot(s, s1, h1, q, k, h, B);
    if (s[0] != 0) return;
  }
  if (IsRecursive(DivisionPath(h1, k + 1, B, TDivisionRule::kInside)))
    RecursiveDivide(num, h, s1, h1, B, q, u);
  else
    SchoolbookDivide(num, h, s1, h1, s1[h1 - 1] * B + s1[h1 - 2], B, q, u);
  // u2 := 2 u + odd, below 2 s'.
  DoubleInto(u2, u, h1, odd, B);
  JoinRoot(s, s1, h1, q, k, h, B);
  if (r == nullptr &&
      SettledFromTheTop(u2, h1, q, k, s, h, B, [&] { return RemainderSign(u2, h1 + 1, q, k + 1, k, c); }))
    return;
  SettleRemainder(a, u2, q, q2, s, t, r, k, h, h1, B, [&](const int64_t* x, size_t n, int64_t* out) {
    if (n <= c.wordLimbs) {
      // A q of one word squares in one 128-bit product.
      const auto w = static_cast<uint64_t>(WordOf(x, n, B));
      PutLimbs(static_cast<u128>(w) * w, out, 2 * n, c);
    } else if (n <= Tuning().shortSquareUpToLimbs) {
      ShortSquare(x, n, out, c);
    } else {
      SquareLimbs(x, n, out, B);
    }
  });
}

}  // namespace vorlane::bigint_detail::roots
