// Division: short division by a machine word, halving, and long division of
// magnitudes with a scaled divisor.
#include "UBigIntsV4Internal.h"

#include "vorlane/Platform.h"

#include <algorithm>

namespace vorlane {
namespace bigint_detail {

namespace {

uint64_t Magnitude(int64_t v) {
  return v < 0 ? uint64_t{0} - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
}

// limbs := limbs / d from the top down; returns the remainder. Each partial
// remainder times the base plus a limb stays below base^2 <= 10^12.
uint64_t ShortDivide(TDigits& limbs, uint64_t d, uint64_t base) {
  const Divider div(d);
  uint64_t rem = 0;
  for (size_t i = limbs.size(); i-- > 0;) {
    const uint64_t cur = rem * base + static_cast<uint64_t>(limbs[i]);
    const uint64_t q = div.Div(cur);
    rem = cur - q * d;
    limbs[i] = static_cast<int64_t>(q);
  }
  return rem;
}

// r := r * f in place over all its limbs (the caller leaves room on top).
void ScaleLimbs(TDigits& r, uint64_t f, uint64_t base, const Divider& div) {
  uint64_t carry = 0;
  for (auto& limb : r) {
    const uint64_t t = static_cast<uint64_t>(limb) * f + carry;
    carry = div.Div(t);
    limb = static_cast<int64_t>(t - carry * base);
  }
}

// Long division of magnitudes u / v (v has n >= 2 limbs, u has m >= n):
// quotient limbs into q, remainder limbs into rem.
void LongDivide(const TDigits& u, const TDigits& v, int64_t base, TDigits& q, TDigits& rem) {
  const size_t n = v.size(), m = u.size();
  const auto B = static_cast<uint64_t>(base);
  const Divider div(B);
  // Scaling makes the divisor's top limb at least B/2, so the trial digit
  // below is either right or one too large.
  const uint64_t f = B / (static_cast<uint64_t>(v[n - 1]) + 1);
  TDigits r = u;
  r.push_back(0);
  ScaleLimbs(r, f, B, div);
  TDigits w = v;
  ScaleLimbs(w, f, B, div);
  q.assign(m - n + 1, 0);
  const int64_t den = w[n - 1] * base + w[n - 2];
  for (size_t j = m - n + 1; j-- > 0;) {
    const size_t k = j + n;
    // Trial digit from three limbs of the window over two of the divisor.
    const int64_t num = (r[k] * base + r[k - 1]) * base + r[k - 2];
    int64_t qhat = std::min<int64_t>(num / den, base - 1);
    // Window r[j .. k] -= qhat * w, one pass with a combined carry/borrow.
    int64_t* win = r.data() + j;
    uint64_t carry = 0;
    int64_t borrow = 0;
    for (size_t i = 0; i < n; ++i) {
      const uint64_t p = static_cast<uint64_t>(qhat) * static_cast<uint64_t>(w[i]) + carry;
      carry = div.Div(p);
      int64_t t = win[i] - static_cast<int64_t>(p - carry * B) - borrow;
      borrow = t < 0 ? 1 : 0;
      win[i] = t + borrow * base;
    }
    int64_t top = win[n] - static_cast<int64_t>(carry) - borrow;
    if (top < 0) {
      // The trial digit was one too large: add the divisor back once.
      --qhat;
      int64_t c = 0;
      for (size_t i = 0; i < n; ++i) {
        int64_t s = win[i] + w[i] + c;
        c = s >= base ? 1 : 0;
        win[i] = s - c * base;
      }
      top += c;
      if (top < 0) {
        ShowNotice("Difference Overflow");
        top += base;
      }
    }
    win[n] = top;
    q[j] = qhat;
  }
  // The scaled remainder divides exactly by f.
  r.resize(n);
  ShortDivide(r, f, B);
  rem.swap(r);
}

}  // namespace

void DivideBy2(TInteger& self) {
  Prepare(self);
  TDigits& d = self.fDigits;
  const int64_t base = self.Base;
  for (size_t i = d.size(); i-- > 1;) {
    if ((d[i] & 1) != 0) d[i - 1] += base;
    d[i] >>= 1;
  }
  d[0] >>= 1;
  self.Normalize();
}

void DivideRemInt64(TInteger& self, int64_t d, int64_t& rem) {
  Prepare(self);
  if (d == 0 || d == 1) {
    rem = 0;
    return;
  }
  if (d == 2) {
    // The base is even, so the lowest limb's parity is the value's.
    rem = self.fDigits[0] & 1;
    if (self.Sign < 0) rem = -rem;
    DivideBy2(self);
    return;
  }
  const uint64_t md = Magnitude(d);
  if (md >= static_cast<uint64_t>(self.Base)) {
    Scratch dv(d);
    Scratch rr;
    TInteger holder;
    self.DivideRem(InBase(*dv, self.Base, holder), *rr);
    // |remainder| < |d|, so it fits.
    int64_t r = 0;
    rr->ConvertToInt64(r);
    rem = r;
    return;
  }
  const uint64_t r = ShortDivide(self.fDigits, md, static_cast<uint64_t>(self.Base));
  rem = self.Sign < 0 ? -static_cast<int64_t>(r) : static_cast<int64_t>(r);
  if (d < 0) self.Sign = -self.Sign;
  self.Normalize();
}

}  // namespace bigint_detail

using namespace bigint_detail;

void TInteger::DivideRem(const TInteger& I2, TInteger& remain) {
  Prepare(*this);
  Prepare(remain);
  Scratch dcopy(I2);
  TInteger holder;
  const TInteger& d = InBase(*dcopy, Base, holder);
  const int32_t qs = Sign == d.Sign ? 1 : -1;
  const int32_t rs = Sign;
  if (d.IsZero()) {
    remain.AssignZero();
    return;
  }
  TDigits q, r;
  if (MagnitudeCompare(*this, d) < 0) {
    q.assign(1, 0);
    r = fDigits;
  } else if (d.fDigits.size() == 1) {
    const int64_t y = d.fDigits[0];
    if (y <= 0) {
      // Only a divisor outside normal form gets here; nothing is divided.
      ShowNotice("Division Overflow");
      Sign = qs;
      remain.Sign = rs;
      return;
    }
    q = fDigits;
    const uint64_t rem = ShortDivide(q, static_cast<uint64_t>(y), static_cast<uint64_t>(Base));
    r.assign(1, static_cast<int64_t>(rem));
  } else {
    Scratch u(*this);
    LongDivide(u->fDigits, d.fDigits, Base, q, r);
  }
  const int32_t base = Base;
  // When remain is this value, the remainder is written last and wins.
  fDigits.swap(q);
  Sign = qs;
  Normalize();
  remain.Base = base;
  remain.fDigits.swap(r);
  remain.Sign = rs;
  remain.Normalize();
}

void TInteger::DivideRemTrunc(const TInteger& I2, TInteger& remain) { DivideRem(I2, remain); }

void TInteger::DivideRemFloor(const TInteger& I2, TInteger& remain) {
  Scratch d(I2);  // I2 may be this value or remain
  DivideRem(*d, remain);
  if (!remain.IsZero() && remain.Sign != d->Sign) {
    Subtract(1);
    remain.Add(*d);
  }
}

void TInteger::DivideRemEuclidean(const TInteger& I2, TInteger& remain) {
  Scratch d(I2);
  DivideRem(*d, remain);
  if (remain.IsNegative()) {
    if (d->IsNegative()) {
      Add(1);
      remain.Subtract(*d);
    } else {
      Subtract(1);
      remain.Add(*d);
    }
  }
}

void TInteger::Divide(const TInteger& I2) {
  Prepare(*this);
  TInteger holder;
  const TInteger& d = InBase(I2, Base, holder);
  if (d.fDigits.size() == 1) {
    int64_t rem = 0;
    DivideRemInt64(*this, d.Sign * d.fDigits[0], rem);
    return;
  }
  Scratch rem;
  DivideRem(d, *rem);
}

void TInteger::Divide(int64_t I2) {
  Prepare(*this);
  if (I2 == 0) return;
  if (Magnitude(I2) < static_cast<uint64_t>(Base)) {
    int64_t rem = 0;
    DivideRemInt64(*this, I2, rem);
    return;
  }
  Scratch t(I2);
  Divide(*t);
}

void TInteger::Modulo(const TInteger& I2) {
  Prepare(*this);
  TInteger holder;
  const TInteger& d = InBase(I2, Base, holder);
  if (d.fDigits.size() == 1) {
    const int64_t dv = d.Sign * d.fDigits[0];
    int64_t rem = 0;
    DivideRemInt64(*this, dv, rem);
    AssignSmall(rem);
    return;
  }
  Scratch rem;
  DivideRem(d, *rem);
  Assign(*rem);
}

void TInteger::Modulo(int64_t N) {
  Scratch t(N);
  Modulo(*t);
}

}  // namespace vorlane
