// Integer roots: a floating-point root for 64-bit values, a recursive
// square root for longer ones, and Newton's iteration for other degrees.
#include "div/DivEngine.h"
#include "UBigIntsV4Internal.h"

#include "vorlane/Platform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

namespace vorlane {
namespace bigint_detail {

bool UseCoefficientSqrt = true;

namespace {

// r^k compared with n, exactly, for small r >= 0 (saturates above 2^64).
int CompareSmallPower(uint64_t r, int64_t k, uint64_t n) {
  u128 p = 1;
  for (int64_t i = 0; i < k; ++i) {
    p *= r;
    if (p > n) return 1;
    if (r <= 1) break;
  }
  return p < n ? -1 : (p == n ? 0 : 1);
}

// Floor of the Root-th root of n >= 1. The extended-precision estimate is
// within one of the root (with a 53-bit mantissa it still is for every
// n < 2^63), and the exact corrections settle it either way.
uint64_t SmallRoot(uint64_t n, int64_t Root) {
  if (Root >= 64) return 1;
  auto r = static_cast<uint64_t>(std::pow(static_cast<long double>(n),
                                          1.0L / static_cast<long double>(Root)));
  while (r > 1 && CompareSmallPower(r, Root, n) > 0) --r;
  while (CompareSmallPower(r + 1, Root, n) <= 0) ++r;
  return r;
}

// x^k for a value and a small exponent, through Pow (which lets pending
// messages run at each squaring).
TInteger PowerOf(const TInteger& x, int64_t k) {
  TInteger p = x;
  p.Pow(k);
  return p;
}

// The value of x with its low `drop` limbs cut off (zero when none stay).
TInteger DropLimbs(const TInteger& x, size_t drop) {
  TInteger t;
  t.Base = x.Base;
  if (drop >= x.fDigits.size()) {
    t.AssignZero();
    return t;
  }
  t.fDigits.assign(x.fDigits.begin() + static_cast<ptrdiff_t>(drop), x.fDigits.end());
  t.Sign = 1;
  t.Normalize();
  return t;
}

// x * B^count for x > 0 (count zero limbs put under it).
void PutZeroLimbsUnder(TInteger& x, size_t count) {
  x.fDigits.insert(x.fDigits.begin(), count, 0);
}

// floor(n / d) for n, d > 0 when the quotient has at most four limbs;
// otherwise a lower bound on it that is at most 2 below: the division is
// then taken on the top limbs only, the divisor rounded up, so that the
// quotient never exceeds the true one, with two guard limbs beyond the
// quotient's length.
TInteger QuotientFromAbove(const TInteger& n, const TInteger& d, bool& exact) {
  const size_t ln = n.fDigits.size(), ld = d.fDigits.size();
  exact = true;
  if (ln < ld) return TInteger::Create(0);
  const size_t keep = ln - ld + 3;
  const size_t drop = ln - ld + 1 <= 4 || ld <= keep ? 0 : ld - keep;
  if (drop == 0) {
    TInteger q = n;
    q.Divide(d);
    return q;
  }
  exact = false;
  TInteger num = DropLimbs(n, drop);
  TInteger den = DropLimbs(d, drop);
  den.Add(1);
  num.Divide(den);
  return num;
}

// Floor of the Root-th root of v > 2^63, v written in base B:
// the root of v with its low Root*s limbs dropped gives the top half of the
// root's limbs, and x = (that root + 1) * B^s lies above the root. From
// above, Newton's step x - d, d = (x^Root - v) / (Root x^(Root-1)), stays at
// or above the root (the power is convex), and so does any smaller step:
// the step is taken with a lower bound on d from the top limbs (at least 1)
// until x^Root <= v. Once d is below 1, x - 1 lies under the root and is
// its floor. Each step costs one power and one short division, where the
// plain form divides v by x^(Root-1) at full length.
TInteger LargeRoot(const TInteger& v, int64_t Root) {
  const auto L = static_cast<int64_t>(v.fDigits.size());
  const int64_t s = L / (2 * Root);
  TInteger x;
  x.Base = v.Base;
  if (s == 0) {
    // The root is below B^2: estimate it from the leading limbs (in the
    // log domain, since B^L may exceed any floating type), then correct.
    const size_t top = v.fDigits.size();
    const size_t low = top > 4 ? top - 4 : 0;
    long double lead = 0;
    for (size_t i = top; i-- > low;)
      lead = lead * static_cast<long double>(v.Base) + static_cast<long double>(v.fDigits[i]);
    const long double lg =
        std::log(lead) + static_cast<long double>(low) * std::log(static_cast<long double>(v.Base));
    const long double est = std::exp(lg / static_cast<long double>(Root));
    x.Assign(static_cast<int64_t>(std::min(est, 1e12L)) + 2);
    while (PowerOf(x, Root).Compare(v) <= 0) x.Mult(2);
    for (;;) {
      TInteger y = v;
      y.Divide(PowerOf(x, Root - 1));
      TInteger t = x;
      t.Mult(Root - 1);
      y.Add(t);
      y.Divide(Root);
      if (y.Compare(x) >= 0) return x;
      x = std::move(y);
      // Every iterate stays at or above the floor of the root, so one whose
      // power does not exceed v is that floor.
      if (PowerOf(x, Root).Compare(v) <= 0) return x;
    }
  }
  TInteger high = DropLimbs(v, static_cast<size_t>(Root * s));
  high.NRoot(Root);
  high.Add(1);
  // A root that fits 64 bits comes back in the unit base; the limbs are
  // placed in v's base.
  TInteger holder;
  x.Assign(InBase(high, v.Base, holder));
  // The first powers come from the short top: x = t B^s.
  TInteger lower = PowerOf(x, Root - 1);
  PutZeroLimbsUnder(lower, static_cast<size_t>((Root - 1) * s));
  PutZeroLimbsUnder(x, static_cast<size_t>(s));
  for (;;) {
    TInteger power = lower;
    power.Mult(x);
    if (power.Compare(v) <= 0) return x;
    power.Subtract(v);
    lower.Mult(Root);
    bool exact = false;
    TInteger step = QuotientFromAbove(power, lower, exact);
    if (!step.IsZero()) {
      x.Subtract(step);
      lower = PowerOf(x, Root - 1);
      continue;
    }
    // x^Root - v < Root x^(Root-1) = d. For x > Root the binomial terms of
    // (x-1)^Root fall, so (x-1)^Root - v <= (x^Root - v) - d +
    // C(Root,2) x^(Root-2), and x^(Root-2) < B^(len(d) - len(x) + 1): when
    // d exceeds x^Root - v by that much, x - 1 is the floor without its power.
    x.Subtract(1);
    if (exact && x.Compare(Root) > 0) {
      TInteger gap = lower;
      gap.Subtract(power);
      TInteger bound = TInteger::Create(Root * (Root - 1) / 2);
      TInteger held;
      bound.Assign(InBase(bound, v.Base, held));
      const size_t e = lower.fDigits.size() + 1 - std::min(lower.fDigits.size(), x.fDigits.size());
      PutZeroLimbsUnder(bound, e);
      if (gap.Compare(bound) >= 0) return x;
    }
    lower = PowerOf(x, Root - 1);
  }
}

// ---- Square roots of long values, on limb arrays in one base ----
//
// The recursive square root: with N = H * b^2 + a1 * b + a0 (b = B^k, a1 and
// a0 below b) and H at least B^len(H) / 4, the root s' and remainder r' of H
// give the root of N as s' * b + q, with (q, u) = divmod(r' * b + a1, 2 s')
// and the remainder u * b + a0 - q^2; when that is negative the root is one
// less (s' is at least b / 2, which bounds q and the error).
//
// Every length below is fixed by len alone: for len limbs (even, value at
// least B^len / 4) the root has exactly len / 2 limbs, its top limb at least
// B/2, and the remainder, at most twice the root, fits len / 2 + 1 limbs. So
// all the working arrays of every level are laid out in one buffer before
// the recursion starts, and nothing is trimmed or grown on the way.

// Lengths done on machine words: up to 4 limbs directly on a 128-bit word,
// up to 8 through one step of the recursion on 128-bit words (B^4 fits 128
// bits up to B = 10^6, and so does every term of that step), and values
// below 2^252 beyond that by one step on binary words (WideSqrtRem). The
// split (len / 4 limbs off the bottom twice) ends on 4 limbs in every
// recursion that starts from 4 or more; pending messages run once per level
// above those 4, levels done on words included.
constexpr size_t kBaseCaseLimbs = 8;

// Limbs of scratch a level of len limbs and all the levels under it use;
// lengths up to wideLimbs need none.
size_t SqrtWork(size_t len, size_t wideLimbs) {
  size_t total = 0;
  while (len > wideLimbs) {
    const size_t k = len / 4, h1 = (len - 2 * k) / 2, h = len / 2;
    // s' and r', the halved dividend, q, u, 2u + odd, the remainder, q^2.
    total += (h1 + 1) + (h1 + 1) + h + (k + 1) + h1 + (h1 + 1) + (h + 2) + 2 * k;
    len -= 2 * k;
  }
  return total;
}

// A value of up to four 64-bit words, least significant first.
struct Wide {
  uint64_t w[4] = {0, 0, 0, 0};
};

// n := n * m + add for m, add below 2^64; the caller keeps n below 2^256.
void MulAdd(Wide& n, uint64_t m, uint64_t add) {
  u128 carry = add;
  for (auto& word : n.w) {
    const u128 t = static_cast<u128>(word) * m + carry;
    word = static_cast<uint64_t>(t);
    carry = t >> 64;
  }
}

// Bit length of n (0 for zero).
int BitLength(const Wide& n) {
  for (int i = 3; i >= 0; --i)
    if (n.w[i] != 0) return 64 * i + 64 - __builtin_clzll(n.w[i]);
  return 0;
}

// The coefficient base of the wide division for limbs of base b: the
// largest power C = b^g up to 10^15, with g into *g.
uint64_t WideBaseOf(uint64_t b, size_t* g) {
  uint64_t C = 1;
  size_t n = 0;
  while (C <= 1000000000000000ULL / b) {
    C *= b;
    ++n;
  }
  if (g != nullptr) *g = n;
  return C;
}

struct SqrtContext {
  int64_t base;
  Divider byBase;
  // Coefficients of g limbs, C = B^g (C < 2^50), as the wide division packs
  // them: pw[t] = B^t, byPow[t] divides by B^t (t <= g), and the dividers
  // of C for one and two words.
  size_t g = 0;
  int64_t C = 0;
  uint64_t pw[16] = {};
  Divider byPow[16];
  Divider byC;
  WordDivider wordC;
  // power[i] = B^i while at most 2^62; wordLimbs is the last such i.
  uint64_t power[20];
  size_t wordLimbs;
  // Largest even length whose values stay below 2^252, the range of the
  // root on two words.
  size_t wideLimbs;
  explicit SqrtContext(int64_t b)
      : base(b),
        byBase(static_cast<uint64_t>(b)),
        byC(WideBaseOf(static_cast<uint64_t>(b), nullptr)),
        wordC(WideBaseOf(static_cast<uint64_t>(b), nullptr)) {
    C = static_cast<int64_t>(WideBaseOf(static_cast<uint64_t>(b), &g));
    pw[0] = 1;
    for (size_t t = 1; t <= g; ++t) {
      pw[t] = pw[t - 1] * static_cast<uint64_t>(b);
      byPow[t] = Divider(pw[t]);
    }
    power[0] = 1;
    wordLimbs = 0;
    const auto ub = static_cast<uint64_t>(b);
    while (wordLimbs + 1 < 20 && power[wordLimbs] <= (uint64_t{1} << 62) / ub) {
      power[wordLimbs + 1] = power[wordLimbs] * ub;
      ++wordLimbs;
    }
    Wide p;
    p.w[0] = 1;
    size_t n = 0;
    for (;;) {
      Wide next = p;
      MulAdd(next, ub, 0);
      if (BitLength(next) > 252) break;
      p = next;
      ++n;
    }
    wideLimbs = std::max<size_t>(n - n % 2, kBaseCaseLimbs);
  }
};

// The context of a base, made once per base (every base is a power of ten
// from 10 to 10^6).
const SqrtContext& ContextFor(int64_t base) {
  static const SqrtContext contexts[] = {SqrtContext(10),     SqrtContext(100),
                                         SqrtContext(1000),   SqrtContext(10000),
                                         SqrtContext(100000), SqrtContext(1000000)};
  size_t i = 0;
  for (int64_t b = 10; b < base && i + 1 < std::size(contexts); b *= 10) ++i;
  return contexts[i];
}

// The value of a[0 .. n), below 2^128.
u128 WordOf(const int64_t* a, size_t n, int64_t B) {
  u128 v = 0;
  for (size_t i = n; i-- > 0;) v = v * static_cast<u128>(B) + static_cast<u128>(a[i]);
  return v;
}

// out[0 .. n) := the limbs of x < B^n: 128-bit divisions by B^wordLimbs
// while x needs more than 64 bits, then word arithmetic.
void PutLimbs(u128 x, int64_t* out, size_t n, const SqrtContext& c) {
  const auto ub = static_cast<uint64_t>(c.base);
  const size_t j = c.wordLimbs;
  size_t i = 0;
  while ((x >> 64) != 0) {
    const u128 hi = x / c.power[j];
    auto lo = static_cast<uint64_t>(x - hi * c.power[j]);
    for (size_t e = i + j; i < e; ++i) {
      const uint64_t qd = c.byBase.Div(lo);
      out[i] = static_cast<int64_t>(lo - qd * ub);
      lo = qd;
    }
    x = hi;
  }
  auto y = static_cast<uint64_t>(x);
  for (; i < n; ++i) {
    const uint64_t qd = c.byBase.Div(y);
    out[i] = static_cast<int64_t>(y - qd * ub);
    y = qd;
  }
}

// floor(sqrt(n)) for n below 2^126.
uint64_t WordSqrt(u128 n) {
  auto x = static_cast<uint64_t>(std::sqrt(static_cast<long double>(n)));
  // The long double estimate is within a unit or two; settle it exactly.
  while (x > 0 && static_cast<u128>(x) * x > n) --x;
  while (static_cast<u128>(x + 1) * (x + 1) <= n) ++x;
  return x;
}

// Levels of the recursion on limbs from len limbs down to its 4-limb
// bottom.
int64_t LevelsAbove4(size_t len) {
  int64_t levels = 0;
  for (; len > 4; len -= 2 * (len / 4)) ++levels;
  return levels;
}

// A square root of len limbs lets pending messages run once per level of
// the recursion on limbs, LevelsAbove4(len) times, whichever way its levels
// are computed (the recursion on coefficients has fewer, coarser levels).
// Each root sets this count, every level spends one while any are left,
// and the root spends the rest when it is done. The count is taken before
// the messages run, so that a root taken from a message (which keeps its
// own count and puts this one back) leaves it right.
thread_local int64_t messagesLeft = 0;

void LetMessagesRun() {
  if (messagesLeft <= 0) return;
  --messagesLeft;
  ProcessPendingMessages();
}

// The pending-messages calls of the levels from len limbs down to 4: the
// base cases below make as many as the levels they stand for.
void LetMessagesRunAsTheLevels(size_t len) {
  for (int64_t i = LevelsAbove4(len); i > 0; --i) LetMessagesRun();
}

// floor(sqrt(n)) for 0 < n < 2^252: n shifted left by 2c bits lies in
// [2^250, 2^252), and one step of the recursion with b = 2^63 (top 126
// bits H >= b^2 / 4, so s' is at least b / 2) gives its root S; the root of
// n is S >> c. Every term fits 128 bits: s' < 2^63, r' <= 2 s', q <= b,
// u < 2 s', S < 2^126 + b.
u128 RootOfWide(const Wide& n) {
  const int shift = (252 - BitLength(n)) / 2 * 2;
  Wide m = n;
  if (shift > 0) {
    const int words = shift / 64, bits = shift % 64;
    for (int i = 3; i >= 0; --i) {
      const int from = i - words;
      uint64_t v = from >= 0 ? m.w[from] << bits : 0;
      if (bits != 0 && from - 1 >= 0) v |= m.w[from - 1] >> (64 - bits);
      m.w[i] = v;
    }
  }
  constexpr uint64_t kLow63 = (uint64_t{1} << 63) - 1;
  const uint64_t a0 = m.w[0] & kLow63;
  const uint64_t a1 = ((m.w[0] >> 63) | (m.w[1] << 1)) & kLow63;
  const u128 H = (static_cast<u128>(m.w[3]) << 66) | (static_cast<u128>(m.w[2]) << 2) | (m.w[1] >> 62);
  const uint64_t s1 = WordSqrt(H);
  const u128 r1 = H - static_cast<u128>(s1) * s1;
  const u128 num = (r1 << 63) | a1;
  const u128 d = 2 * static_cast<u128>(s1);
  const u128 q = num / d;
  const u128 u = num - q * d;
  u128 root = (static_cast<u128>(s1) << 63) + q;
  u128 x = (u << 63) | a0;
  const u128 y = q * q;
  while (x < y) {
    --root;
    x += 2 * root + 1;
  }
  root >>= shift / 2;
  return root;
}

// n - root^2 for root = floor(sqrt(n)): at most 2 root < 2^127, so only the
// low two words of the square matter.
u128 RemainderOfWide(const Wide& n, u128 root) {
  const auto lo = static_cast<uint64_t>(root), hi = static_cast<uint64_t>(root >> 64);
  const u128 ll = static_cast<u128>(lo) * lo;
  const u128 cross = static_cast<u128>(lo) * hi;
  const u128 square = ll + (cross << 65);
  const u128 low = (static_cast<u128>(n.w[1]) << 64) | n.w[0];
  return low - square;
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

// v[0 .. n) -= 1 for v >= 1.
void DecrementLimbs(int64_t* v, size_t n, int64_t B) {
  for (size_t i = 0; i < n; ++i) {
    if (v[i] != 0) {
      --v[i];
      return;
    }
    v[i] = B - 1;
  }
}

// out[i] := the limb i of (x[0 .. n] halved), i < n, for an even base:
// each limb halved, plus half a base when the limb above is odd.
void HalveInto(int64_t* __restrict out, const int64_t* __restrict x, size_t n, int64_t halfB) {
  for (size_t i = 0; i < n; ++i) out[i] = (x[i] >> 1) + (-(x[i + 1] & 1) & halfB);
}

// out[0 .. n] := 2 u[0 .. n) + odd (odd 0 or 1). A limb of 2u + 1 reaches
// B exactly when the limb of u reaches B/2, so each carry is known from
// the limb below without a chain.
void DoubleInto(int64_t* __restrict out, const int64_t* __restrict u, size_t n, int64_t odd,
                int64_t B) {
  const int64_t halfB = B / 2;
  out[0] = 2 * u[0] + odd - (u[0] >= halfB ? B : 0);
  for (size_t i = 1; i < n; ++i)
    out[i] = 2 * u[i] + (u[i - 1] >= halfB ? 1 : 0) - (u[i] >= halfB ? B : 0);
  out[n] = u[n - 1] >= halfB ? 1 : 0;
}

// Quotients up to this many limbs square on word columns in SqrtRem rather
// than through SquareLimbs, whose set-up costs more than the whole square
// at these lengths (a 4-limb square took about a twentieth of a 10^3-digit
// root there).
constexpr size_t kShortSquareLimbs = 16;

// out[0 .. 2n) := x[0 .. n)^2 for n <= kShortSquareLimbs: each column sum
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

// The last step of a level, in any base B (limbs, or the coefficients of
// the wide division): with s = s' b + q (b = B^k) in s[0 .. h], u2 = 2u +
// odd (h1 + 1 digits) and a0 = a[0 .. k), t := u2 b + a0 - q^2 over h + 1
// digits and t[h + 1] (room h + 2), corrected by one less root while
// negative; the remainder then goes into r when it is given. square(q, n,
// out) writes the 2n digits of q[0 .. n)^2 into out (room 2k).
// s := s' b + q in radix R (s' of h1 entries, q of k + 1, s of h + 1),
// where q <= b: q's top entry is 1 only for q = b exactly, and then adds
// one to s'.
void JoinRoot(int64_t* s, const int64_t* s1, size_t h1, const int64_t* q, size_t k, size_t h,
              int64_t R) {
  std::copy(q, q + k, s);
  std::copy(s1, s1 + h1, s + k);
  s[h] = 0;
  if (q[k] != 0) {
    for (size_t i = k; i <= h; ++i) {
      if (++s[i] < R) break;
      s[i] = 0;
    }
  }
}

// The outermost level, where only the root is wanted: true when the root
// s is settled without forming q^2. With q <= b, u2 >= q makes u2 b at least
// q^2, so the root stands (u2 has h1 + 1 >= k + 1 entries); otherwise the
// top entries of u2 and q nearly always settle the sign of u2 b + a0 - q^2
// (\p sign: 1, -1, or 0 for a close call that needs q^2), and a negative
// one takes one off the root.
template <class Sign>
bool SettledFromTheTop(const int64_t* u2, size_t h1, const int64_t* q, size_t k, int64_t* s, size_t h,
                       int64_t R, Sign sign) {
  for (size_t i = h1 + 1; i-- > 0;) {
    const int64_t qi = i <= k ? q[i] : 0;
    if (u2[i] != qi) {
      if (u2[i] > qi) return true;
      break;
    }
    if (i == 0) return true;  // u2 == q
  }
  const int sg = sign();
  if (sg > 0) return true;
  if (sg < 0) {
    DecrementLimbs(s, h + 1, R);
    return true;
  }
  return false;
}

template <class Square>
void SettleRemainder(const int64_t* a, const int64_t* u2, const int64_t* q, int64_t* q2,
                     int64_t* s, int64_t* t, int64_t* r, size_t k, size_t h, size_t h1,
                     int64_t B, Square&& square) {
  // t := u2 b + a0 - q^2 over h + 1 limbs, with t[h + 1] holding the sign.
  std::copy(a, a + k, t);
  std::copy(u2, u2 + h1 + 1, t + k);
  t[h + 1] = 0;
  int64_t borrow = 0;
  if (q[k] != 0) {
    // q = b: q^2 = B^2k.
    borrow = 1;
    for (size_t i = 2 * k; i <= h && borrow != 0; ++i) {
      const int64_t v = t[i] - borrow;
      borrow = v < 0 ? 1 : 0;
      t[i] = v + borrow * B;
    }
  } else {
    size_t kq = k;
    while (kq > 0 && q[kq - 1] == 0) --kq;
    if (kq > 0) {
      square(q, kq, q2);
      size_t i = 0;
      for (; i < 2 * kq; ++i) {
        const int64_t v = t[i] - q2[i] - borrow;
        borrow = v < 0 ? 1 : 0;
        t[i] = v + borrow * B;
      }
      for (; i <= h && borrow != 0; ++i) {
        const int64_t v = t[i] - borrow;
        borrow = v < 0 ? 1 : 0;
        t[i] = v + borrow * B;
      }
    }
  }
  t[h + 1] = -borrow;
  // One less root adds 2s - 1 to the remainder; once is enough after the
  // normalisation, the loop only guards it.
  auto addRoot = [&] {
    int64_t cy = 0;
    for (size_t i = 0; i <= h; ++i) {
      const int64_t v = t[i] + s[i] + cy;
      cy = v >= B ? 1 : 0;
      t[i] = v - cy * B;
    }
    t[h + 1] += cy;
  };
  while (t[h + 1] < 0) {
    addRoot();
    DecrementLimbs(s, h + 1, B);
    addRoot();
  }
  if (r != nullptr) std::copy(t, t + h + 1, r);
}

// a[0 .. len) with len even and a >= B^len / 4: s[0 .. h) := floor(sqrt(a))
// (h = len / 2; s[h] is room for a carry and comes back 0), and, when r is
// given, r[0 .. h] := a - s^2. The outermost call asks for the root alone.
void SqrtRem(const int64_t* a, size_t len, int64_t* s, int64_t* r, int64_t* work,
             const SqrtContext& c) {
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
  int64_t* below = q2 + 2 * k;
  SqrtRem(a + 2 * k, hl, s1, r1, below, c);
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
  if (h1 >= RecursiveDivideEntry && k + 1 >= RecursiveDivideEntry)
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
    } else if (n <= kShortSquareLimbs) {
      ShortSquare(x, n, out, c);
    } else {
      SquareLimbs(x, n, out, B);
    }
  });
}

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
constexpr size_t kCoefBottom = 8;

__extension__ using i128 = __int128;

// Quotients up to this many coefficients square on 128-bit columns; longer
// ones are unpacked for the limb products. Measured with bench_division
// (Sqroot_Ours, base 10^5, one core, 15 runs each, a shared machine): 16,
// 24 and 48 gave minima of 1.65, 1.64 and 1.62 us at 10^3 digits, 5.05,
// 5.27 and 4.97 us at 3000 and 20.3, 19.7 and 19.7 us at 10^4, all within
// the noise; 24 sits between.
constexpr size_t kCoefSquareColumns = 24;

// out[0 .. count) := the coefficients of the limbs s[0 .. g count), with
// the group length G fixed for the compiler where it is known (0: c.g).
template <size_t G>
void PackLimbsG(const int64_t* s, size_t count, int64_t* out, const SqrtContext& c) {
  const size_t g = G != 0 ? G : c.g;
  for (size_t i = 0; i < count; ++i) {
    uint64_t v = 0;
    for (size_t t = 0; t < g; ++t) v += static_cast<uint64_t>(s[i * g + t]) * c.pw[t];
    out[i] = static_cast<int64_t>(v);
  }
}

// out[0 .. g count) := the limbs of the coefficients x[0 .. count), each
// limb from its own division of the coefficient (no chain within one).
template <size_t G>
void UnpackCoefficientsG(const int64_t* x, size_t count, int64_t* out, const SqrtContext& c) {
  const size_t g = G != 0 ? G : c.g;
  const auto B = static_cast<uint64_t>(c.base);
  for (size_t i = 0; i < count; ++i) {
    const auto v = static_cast<uint64_t>(x[i]);
    uint64_t below = v;  // v div B^t
    for (size_t t = 0; t < g; ++t) {
      const uint64_t above = t + 1 < g ? c.byPow[t + 1].Div(v) : 0;
      out[i * g + t] = static_cast<int64_t>(below - above * B);
      below = above;
    }
  }
}

// Groups of 3 limbs (bases 10^4 and 10^5) and 2 (10^6) are the common ones.
void PackLimbs(const int64_t* s, size_t count, int64_t* out, const SqrtContext& c) {
  if (c.g == 3) return PackLimbsG<3>(s, count, out, c);
  if (c.g == 2) return PackLimbsG<2>(s, count, out, c);
  PackLimbsG<0>(s, count, out, c);
}

void UnpackCoefficients(const int64_t* x, size_t count, int64_t* out, const SqrtContext& c) {
  if (c.g == 3) return UnpackCoefficientsG<3>(x, count, out, c);
  if (c.g == 2) return UnpackCoefficientsG<2>(x, count, out, c);
  UnpackCoefficientsG<0>(x, count, out, c);
}

// out[0 .. 2n) := x[0 .. n)^2 in base C, x[n - 1] nonzero.
void CoefSquare(const int64_t* x, size_t n, int64_t* out, const SqrtContext& c) {
  const auto C = static_cast<uint64_t>(c.C);
  if (n > kCoefSquareColumns) {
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

// Coefficients of scratch a level of len coefficients and all under it use.
size_t CoefWork(size_t len) {
  size_t total = 0;
  while (len > 4) {
    const size_t k = len / 4, h1 = (len - 2 * k) / 2, h = len / 2;
    // s' and r', the dividend with the kernel's room, q, 2u + odd, the
    // remainder, q^2.
    total += (h1 + 1) + (h1 + 1) + (h + 16) + (k + 1) + (h1 + 1) + (h + 2) + 2 * k;
    len -= 2 * k;
  }
  return total;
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
  int64_t* below = q2 + 2 * k;
  CoefSqrtRem(a + 2 * k, hl, s1, r1, below, c);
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

// a := a * f in place for 1 <= f < B, with the carry into a[n]. Each limb's
// product splits on its own (its high part is below f), and only a carry
// of 0 or 1 runs through the limbs, rather than a chain of divisions.
void ScaleBy(int64_t* a, size_t n, uint64_t f, uint64_t base, const Divider& div) {
  uint64_t prevHigh = 0, carry = 0;
  for (size_t i = 0; i < n; ++i) {
    const uint64_t p = static_cast<uint64_t>(a[i]) * f;
    const uint64_t high = div.Div(p);
    const uint64_t t = p - high * base + prevHigh + carry;
    carry = t >= base ? 1 : 0;
    a[i] = static_cast<int64_t>(t - carry * base);
    prevHigh = high;
  }
  a[n] = static_cast<int64_t>(prevHigh + carry);
}

// floor(s / f) in place for 2 <= f < B, two limbs per division, which halves
// the chain of dependent divisions (rem B^2 + two limbs < B^3 <= 10^18).
void DivideBy(int64_t* s, size_t n, uint64_t f, uint64_t base, const Divider& byBase) {
  const Divider div(f);
  const uint64_t B2 = base * base;
  uint64_t rem = 0;
  size_t i = n;
  if (i % 2 != 0) {
    --i;
    const uint64_t cur = static_cast<uint64_t>(s[i]);
    const uint64_t qd = div.Div(cur);
    rem = cur - qd * f;
    s[i] = static_cast<int64_t>(qd);
  }
  for (; i >= 2; i -= 2) {
    const uint64_t cur =
        rem * B2 + static_cast<uint64_t>(s[i - 1]) * base + static_cast<uint64_t>(s[i - 2]);
    const uint64_t qd = div.Div(cur);
    rem = cur - qd * f;
    const uint64_t hiLimb = byBase.Div(qd);
    s[i - 1] = static_cast<int64_t>(hiLimb);
    s[i - 2] = static_cast<int64_t>(qd - hiLimb * base);
  }
}

// Marks the kept scratch of the square root as in use while a root runs on
// it, so that a root taken from a pending message in the middle of it works
// on a buffer of its own.
class ScratchClaim {
 public:
  ScratchClaim(bool& busy, bool claim) : busy_(busy), claimed_(claim && !busy) {
    if (claimed_) busy_ = true;
  }
  ~ScratchClaim() {
    if (claimed_) busy_ = false;
  }
  ScratchClaim(const ScratchClaim&) = delete;
  ScratchClaim& operator=(const ScratchClaim&) = delete;

 private:
  bool& busy_;
  bool claimed_;
};

// Whether a root of len limbs (even) goes through the recursion on
// coefficients: where the wide kernel's vector rows run, from a length with
// a level above the bottom and whose recursion on limbs has two levels
// above its root on binary words, and up to the lengths whose top division
// the recursion on limbs would hand to the recursive engine (there the
// division dominates and the recursion on limbs keeps it). One level on
// limbs over the binary root beat the coefficients (base 10^5, timed on
// one core, minima of 6 runs: 0.43-0.44 us against 0.50 at 125 and 135
// digits, 26 and 28 limbs), two did not (0.51 us against 0.38 at 150
// digits).
bool OnCoefficients(size_t len, size_t lenc, const SqrtContext& c) {
  if (!UseCoefficientSqrt || lenc <= kCoefBottom || !WideDivideRowsVectorised()) return false;
  const size_t k = len / 4, h1 = (len - 2 * k) / 2;
  if (len - 2 * k <= c.wideLimbs) return false;
  return !(h1 >= RecursiveDivideEntry && k + 1 >= RecursiveDivideEntry);
}

// floor(sqrt(v)) for v >= 2^63 in base B, into out (same base). The value
// is scaled by f^2 (and, for an odd limb count, read with one more zero limb
// on top) so that it is at least B^len / 4; the root of the scaled value
// divided by f, floored, is the root of v. On coefficients, the scaled
// value also gets an even number 2p of zero limbs below it, to fill whole
// coefficients: its root is the root above times B^p plus less than B^p,
// so the root's low p limbs are dropped.
void LargeSquareRoot(const TInteger& v, TInteger& out) {
  const int64_t base = v.Base;
  const auto ub = static_cast<uint64_t>(base);
  const size_t L = v.fDigits.size();
  const size_t len = L + L % 2, h = len / 2;
  const SqrtContext& context = ContextFor(base);
  const size_t g = context.g;
  size_t lenc = (len + g - 1) / g;
  lenc += lenc % 2;
  const bool coefficients = OnCoefficients(len, lenc, context);
  // g lenc - len is even: lenc is even, and so is len.
  const size_t pad = coefficients ? g * lenc - len : 0;
  const size_t hc = lenc / 2;
  // The padded, scaled value (pad + len + 1 limbs for the scaling's carry),
  // the root (h + 1 limbs, or hc + 1 coefficients after the value's lenc),
  // then the levels' scratch. A buffer is kept for short roots, where
  // allocating costs a visible part of the call; long ones (whose scratch
  // would stay held) take a fresh one.
  const size_t need = coefficients ? (pad + len + 1) + lenc + (hc + 1) + CoefWork(lenc)
                                   : (len + 1) + (h + 1) + SqrtWork(len, context.wideLimbs);
  constexpr size_t kKeptLimbs = size_t{1} << 16;
  thread_local TDigits kept;
  thread_local bool keptBusy = false;
  TDigits own;
  TDigits& buf = keptBusy || need > kKeptLimbs ? own : kept;
  const ScratchClaim claim(keptBusy, &buf == &kept);
  if (buf.size() < need) buf.resize(need);
  // This root's pending-messages calls; a root taken from one of them puts
  // the count back when it returns.
  const int64_t outerMessages = messagesLeft;
  messagesLeft = LevelsAbove4(len);
  int64_t* a = buf.data() + pad;
  std::fill(buf.data(), a, 0);
  std::copy(v.fDigits.begin(), v.fDigits.end(), a);
  if (L % 2 != 0) a[len - 1] = 0;
  // Smallest f with 4 f^2 T >= B^2 for the top two limbs T; the scaled
  // value then stays below B^len, since f^2 (T + 1) <= B^2 for that f.
  const uint64_t T = static_cast<uint64_t>(a[len - 1]) * ub + static_cast<uint64_t>(a[len - 2]);
  const u128 B2 = static_cast<u128>(ub) * ub;
  uint64_t f = 1;
  if (4 * static_cast<u128>(T) < B2) {
    f = static_cast<uint64_t>(std::ceil(static_cast<long double>(ub) /
                                        (2 * std::sqrt(static_cast<long double>(T)))));
    while (f > 1 && 4 * static_cast<u128>(f - 1) * (f - 1) * T >= B2) --f;
    while (4 * static_cast<u128>(f) * f * T < B2) ++f;
    ScaleBy(a, len, f, ub, context.byBase);
    ScaleBy(a, len, f, ub, context.byBase);
  }
  int64_t* s = nullptr;
  if (coefficients) {
    int64_t* ac = a + len + 1;
    int64_t* sc = ac + lenc;
    PackLimbs(buf.data(), lenc, ac, context);
    CoefSqrtRem(ac, lenc, sc, nullptr, sc + hc + 1, context);
    // The root's g hc = pad / 2 + h limbs over the value's, no longer needed.
    UnpackCoefficients(sc, hc, buf.data(), context);
    s = buf.data() + pad / 2;
  } else {
    s = a + len + 1;
    SqrtRem(a, len, s, nullptr, s + h + 1, context);
  }
  while (messagesLeft > 0) LetMessagesRun();
  messagesLeft = outerMessages;
  if (f > 1) DivideBy(s, h, f, ub, context.byBase);
  out.Base = v.Base;
  out.fDigits.assign(s, s + h);
  out.Sign = 1;
  out.Normalize();
}

}  // namespace
}  // namespace bigint_detail

using namespace bigint_detail;

void TInteger::NRoot(int64_t Root) {
  Prepare(*this);
  if (Root < 2 || Sign != 1) {
    AssignZero();
    return;
  }
  int64_t N = 0;
  // 20 limbs or more under a nonzero top one hold at least 10^19, beyond
  // 64 bits in every base.
  const bool tooLong = fDigits.size() >= 20 && fDigits.back() != 0;
  if (!tooLong && ConvertToInt64(N)) {
    Assign(static_cast<int64_t>(SmallRoot(static_cast<uint64_t>(N), Root)));
    return;
  }
  // The value is at least 2^63, so its square root is above 1.
  if (Root == 2) {
    LargeSquareRoot(*this, *this);
    return;
  }
  // It is below 2^Root exactly when its root is
  // 1; decimal digits decide that without forming 2^Root unless the value
  // lies within one digit of it.
  const long double log2Upper = static_cast<long double>(DigitCount()) * std::log2(10.0L);
  const long double log2Lower = log2Upper - std::log2(10.0L);
  if (log2Upper <= static_cast<long double>(Root)) {
    AssignOne();
    return;
  }
  if (log2Lower < static_cast<long double>(Root) + 1) {
    TInteger two = TInteger::Create(2);
    two.Pow(Root);
    if (Compare(two) < 0) {
      AssignOne();
      return;
    }
  }
  const TInteger v = *this;
  Assign(LargeRoot(v, Root));
}

void TInteger::Sqroot() { NRoot(2); }

}  // namespace vorlane
