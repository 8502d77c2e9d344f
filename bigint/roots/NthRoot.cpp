// Roots of other degrees: a floating-point root for 64-bit values, and
// Newton's steps from above, with quotients from the top limbs, beyond.
#include "roots/Roots.h"

#include <algorithm>
#include <cmath>

namespace vorlane::bigint_detail::roots {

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
}  // namespace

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

namespace {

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
}  // namespace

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
    // est is less than one below the root (the top four limbs fix v to a
    // part in B^3, and the root is below B^2), so x lies above it: this
    // doubling and the return on y >= x below never run; they guard it.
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

}  // namespace vorlane::bigint_detail::roots
