// Integer roots: a floating-point root for 64-bit values, a recursive
// square root for longer ones, and Newton's iteration for other degrees.
#include "DivEngine.h"
#include "UBigIntsV4Internal.h"

#include "vorlane/Platform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vorlane {
namespace bigint_detail {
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

// Floor of the Root-th root of v > 2^63, v written in base B:
// the root of v with its low Root*s limbs dropped gives the top half of the
// root's limbs; (that root + 1) * B^s lies above the root, and Newton's
// iteration x' = ((Root-1) x + v div x^(Root-1)) div Root falls from there
// to the floor of the root, where it stops falling.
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
  } else {
    TInteger high;
    high.Base = v.Base;
    high.fDigits.assign(v.fDigits.begin() + static_cast<ptrdiff_t>(Root * s), v.fDigits.end());
    high.Sign = 1;
    high.Normalize();
    high.NRoot(Root);
    high.Add(1);
    // A root that fits 64 bits comes back in the unit base; the limbs are
    // placed in v's base.
    TInteger holder;
    const TInteger& top = InBase(high, v.Base, holder);
    x.fDigits.assign(static_cast<size_t>(s), 0);
    x.fDigits.insert(x.fDigits.end(), top.fDigits.begin(), top.fDigits.end());
    x.Sign = 1;
    x.Normalize();
  }
  // Make sure the estimate lies above the root. The start from the leading
  // limbs already does: v < (high + 1) B^(Root s) <= x^Root.
  if (s == 0)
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
    // power does not exceed v is that floor: a power settles it where the
    // next step would cost a power and a division.
    if (PowerOf(x, Root).Compare(v) <= 0) return x;
  }
}

// ---- Square roots of long values, on limb arrays in one base ----
//
// The recursive square root: with N = H * b^2 + a1 * b + a0 (b = B^k, a1 and
// a0 below b) and H at least B^len(H) / 4, the root s' and remainder r' of H
// give the root of N as s' * b + q, with (q, u) = divmod(r' * b + a1, 2 s')
// and the remainder u * b + a0 - q^2; when that is negative the root is one
// less (s' is at least b / 2, which bounds q and the error).

using Limbs = std::vector<int64_t>;

void Trim(Limbs& v) {
  while (v.size() > 1 && v.back() == 0) v.pop_back();
  if (v.empty()) v.push_back(0);
}

int CompareMag(const Limbs& a, const Limbs& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (size_t i = a.size(); i-- > 0;)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

// a += b (both trimmed); a stays trimmed.
void AddMag(Limbs& a, const Limbs& b, int64_t base) {
  if (a.size() < b.size()) a.resize(b.size(), 0);
  int64_t carry = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const int64_t t = a[i] + (i < b.size() ? b[i] : 0) + carry;
    carry = t >= base ? 1 : 0;
    a[i] = t - carry * base;
    if (carry == 0 && i >= b.size()) break;
  }
  if (carry != 0) a.push_back(1);
}

// a -= b for a >= b (both trimmed); a stays trimmed.
void SubMag(Limbs& a, const Limbs& b, int64_t base) {
  int64_t borrow = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const int64_t t = a[i] - (i < b.size() ? b[i] : 0) - borrow;
    borrow = t < 0 ? 1 : 0;
    a[i] = t + borrow * base;
    if (borrow == 0 && i >= b.size()) break;
  }
  Trim(a);
}

// a -= 1 for a >= 1; a stays trimmed.
void Decrement(Limbs& a, int64_t base) {
  for (auto& limb : a) {
    if (limb != 0) {
      --limb;
      break;
    }
    limb = base - 1;
  }
  Trim(a);
}

// Root and remainder of a value below B^4 (u128 holds B^4 up to B = 10^6).
void SqrtRemSmall(const int64_t* a, size_t len, int64_t base, Limbs& s, Limbs& r) {
  u128 n = 0;
  for (size_t i = len; i-- > 0;) n = n * static_cast<u128>(base) + static_cast<u128>(a[i]);
  auto x = static_cast<uint64_t>(std::sqrt(static_cast<long double>(n)));
  // The long double estimate is within a few units; settle it exactly.
  while (x > 0 && static_cast<u128>(x) * x > n) --x;
  while (static_cast<u128>(x + 1) * (x + 1) <= n) ++x;
  u128 rem = n - static_cast<u128>(x) * x;
  s.clear();
  for (uint64_t t = x; t != 0; t /= static_cast<uint64_t>(base))
    s.push_back(static_cast<int64_t>(t % static_cast<uint64_t>(base)));
  r.clear();
  for (; rem != 0; rem /= static_cast<u128>(base))
    r.push_back(static_cast<int64_t>(rem % static_cast<u128>(base)));
  Trim(s);
  Trim(r);
}

// a[0 .. len), len even, a >= B^len / 4: s = floor(sqrt(a)), r = a - s^2
// (r only when wanted: the outermost call needs the root alone).
void SqrtRem(const int64_t* a, size_t len, int64_t base, Limbs& s, Limbs& r,
             bool wantRemainder = true) {
  if (len <= 4) {
    SqrtRemSmall(a, len, base, s, r);
    return;
  }
  const size_t k = len / 4;
  Limbs s1, r1;
  SqrtRem(a + 2 * k, len - 2 * k, base, s1, r1);
  // Once per level, as the Newton iteration did through its squarings.
  ProcessPendingMessages();
  // Dividend r' * b + a1, divisor 2 s'.
  Limbs num(k + r1.size());
  std::copy(a + k, a + 2 * k, num.begin());
  std::copy(r1.begin(), r1.end(), num.begin() + static_cast<ptrdiff_t>(k));
  Trim(num);
  // divmod(num, 2 s') through num / 2 over s': s' (top limb at least B/2)
  // needs no scaling, where 2 s' would gain a limb of 1.
  int64_t odd = 0;
  for (size_t i = num.size(); i-- > 0;) {
    const int64_t cur = odd * base + num[i];
    num[i] = cur >> 1;
    odd = cur & 1;
  }
  Trim(num);
  Limbs q, u;
  const size_t n = s1.size();
  if (num.size() < n) {
    q.assign(1, 0);
    u = num;
  } else {
    // s' has its top limb at least B/2 already, as the engines want.
    q.resize(num.size() - n + 1);
    u.resize(n);
    if (n >= RecursiveDivideEntry && q.size() >= RecursiveDivideEntry)
      RecursiveDivide(num.data(), num.size(), s1.data(), n, base, q.data(), u.data());
    else
      SchoolbookDivide(num.data(), num.size(), s1.data(), n, s1[n - 1] * base + s1[n - 2], base,
                       q.data(), u.data());
  }
  Trim(q);
  Trim(u);
  // u := 2 u + odd, in place.
  int64_t carry = odd;
  for (auto& limb : u) {
    const int64_t t = 2 * limb + carry;
    carry = t >= base ? 1 : 0;
    limb = t - carry * base;
  }
  if (carry != 0) u.push_back(carry);
  Trim(u);
  // s = s' * b + q (q may reach b, so add rather than place).
  s.assign(k, 0);
  s.insert(s.end(), s1.begin(), s1.end());
  AddMag(s, q, base);
  // r = u * b + a0 - q^2. With q <= b, u >= q makes u * b at least q^2, so the
  // root stands without forming q^2.
  if (!wantRemainder && CompareMag(u, q) >= 0) return;
  Limbs x(k);
  std::copy(a, a + k, x.begin());
  x.insert(x.end(), u.begin(), u.end());
  Trim(x);
  Limbs q2(2 * q.size());
  SquareLimbs(q.data(), q.size(), q2.data(), base);
  Trim(q2);
  while (CompareMag(x, q2) < 0) {
    // One less root adds 2s - 1 to the remainder.
    AddMag(x, s, base);
    Decrement(s, base);
    AddMag(x, s, base);
  }
  SubMag(x, q2, base);
  r.swap(x);
}

// floor(sqrt(v)) for v >= 2^63 in base B. The value is scaled by f^2 (and,
// for an odd limb count, read with one more zero limb on top) so that it is
// at least B^len / 4; the root of the scaled value divided by f, floored, is
// the root of v.
TInteger LargeSquareRoot(const TInteger& v) {
  const int64_t base = v.Base;
  Limbs a = v.fDigits;
  size_t len = a.size();
  if (len % 2 != 0) {
    a.push_back(0);
    ++len;
  }
  // The top two limbs over B^2 give the value over B^len to well within the
  // margin that the corrections below absorb.
  const long double B = static_cast<long double>(base);
  const long double top =
      (static_cast<long double>(a[len - 1]) * B + static_cast<long double>(a[len - 2])) / (B * B);
  uint64_t f = 1;
  if (top < 0.25L) f = static_cast<uint64_t>(std::ceil(std::sqrt(0.25L / top)));
  auto scaled = [&](uint64_t factor) {
    Limbs t = a;
    const auto ub = static_cast<uint64_t>(base);
    const Divider div(ub);
    for (int pass = 0; pass < 2; ++pass) {
      uint64_t carry = 0;
      for (auto& limb : t) {
        const uint64_t p = static_cast<uint64_t>(limb) * factor + carry;
        carry = div.Div(p);
        limb = static_cast<int64_t>(p - carry * ub);
      }
      t.push_back(static_cast<int64_t>(carry));
    }
    return t;
  };
  // Settle f exactly: the scaled value must fit len limbs and reach B^len / 4.
  auto fits = [&](const Limbs& t) {
    for (size_t i = len; i < t.size(); ++i)
      if (t[i] != 0) return 1;  // too large
    // B^2 divides by 4, so the top two limbs decide it exactly.
    return 4 * (t[len - 1] * base + t[len - 2]) < base * base ? -1 : 0;
  };
  Limbs t = f == 1 ? a : scaled(f);
  for (int guard = 0; fits(t) != 0 && guard < 64; ++guard) {
    f = fits(t) > 0 ? f - 1 : f + 1;
    t = scaled(f);
  }
  t.resize(len);
  Limbs s, r;
  SqrtRem(t.data(), len, base, s, r, false);
  if (f > 1) {
    ShortDivide(s, f, static_cast<uint64_t>(base));
    Trim(s);
  }
  TInteger result;
  result.Base = v.Base;
  result.fDigits.swap(s);
  result.Sign = 1;
  result.Normalize();
  return result;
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
  if (ConvertToInt64(N)) {
    Assign(static_cast<int64_t>(SmallRoot(static_cast<uint64_t>(N), Root)));
    return;
  }
  // The value is at least 2^63. It is below 2^Root exactly when its root is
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
  Assign(Root == 2 ? LargeSquareRoot(v) : LargeRoot(v, Root));
}

void TInteger::Sqroot() { NRoot(2); }

}  // namespace vorlane
