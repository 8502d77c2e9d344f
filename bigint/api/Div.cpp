// Division and remainders: the public forms over the division engines.
#include "div/DivEngine.h"
#include "limbs/AddSub.h"

#include "vorlane/Platform.h"

#include <utility>

namespace vorlane {

using namespace bigint_detail;

namespace {

// v := the limbs src[0 .. n) trimmed, with sign (0 for zero), into storage
// already long enough.
void StoreTrimmed(TInteger& v, const int64_t* src, size_t n, int32_t sign, int32_t base) {
  while (n > 1 && src[n - 1] == 0) --n;
  v.Base = base;
  SetLimbs(v, src, n);
  v.Sign = n == 1 && src[0] == 0 ? 0 : sign;
}

// The truncated quotient into self and, when remain is given, the remainder
// with the dividend's sign into it. Without remain, the long division skips
// the remainder where its engines can. The divisor is read where it is (it
// may be self or remain): both are written only once the division is done.
void DivideWithRemainder(TInteger& self, const TInteger& I2, TInteger* remain) {
  Prepare(self);
  if (remain != nullptr) Prepare(*remain);
  TInteger holder;
  const TInteger& d = InBase(I2, self.Base, holder);
  const int32_t qs = self.Sign == d.Sign ? 1 : -1;
  const int32_t rs = self.Sign;
  if (d.IsZero()) {
    if (remain != nullptr) remain->AssignZero();
    return;
  }
  const size_t m = self.fDigits.size(), n = d.fDigits.size();
  // Short dividends on the stack. The storage of both results is made
  // first, so that a failed allocation leaves both as they were.
  if (m <= kStackDivideLimbs && n >= 2 && MagnitudeCompare(self, d) >= 0) {
    int64_t q[kStackDivideLimbs], r[kStackDivideLimbs];
    StackDivide(self.fDigits.data(), m, d.fDigits.data(), n, self.Base, q, r);
    const int32_t base = self.Base;
    if (remain != nullptr) remain->fDigits.reserve(n);
    if (remain != &self) StoreTrimmed(self, q, m - n + 1, qs, base);
    if (remain != nullptr) StoreTrimmed(*remain, r, n, rs, base);
    return;
  }
  TDigits q, r;
  if (MagnitudeCompare(self, d) < 0) {
    q.assign(1, 0);
    if (remain != nullptr) r = self.fDigits;
  } else if (d.fDigits.size() == 1) {
    const int64_t y = d.fDigits[0];
    if (y <= 0) {
      // Only a divisor outside normal form gets here; nothing is divided.
      ShowNotice("Division Overflow");
      self.Sign = qs;
      if (remain != nullptr) remain->Sign = rs;
      return;
    }
    q = self.fDigits;
    const uint64_t rem = ShortDivide(q, static_cast<uint64_t>(y), static_cast<uint64_t>(self.Base));
    r.assign(1, static_cast<int64_t>(rem));
  } else if (remain != nullptr) {
    // This value's own limbs: a temporary would be written in the unit base,
    // which this value need not be in.
    LongDivide(self.fDigits, d.fDigits, self.Base, q, r);
  } else {
    LongDivideQuotient(self.fDigits, d.fDigits, self.Base, q);
  }
  const int32_t base = self.Base;
  // When remain is this value, the remainder is written last and wins.
  self.fDigits.swap(q);
  self.Sign = qs;
  self.Normalize();
  if (remain == nullptr) return;
  remain->Base = base;
  remain->fDigits.swap(r);
  remain->Sign = rs;
  remain->Normalize();
}

}  // namespace

void TInteger::DivideRem(const TInteger& I2, TInteger& remain) { DivideWithRemainder(*this, I2, &remain); }

void TInteger::DivideRemTrunc(const TInteger& I2, TInteger& remain) { DivideRem(I2, remain); }

// The Floor and Euclidean forms adjust the truncating results in copies and
// take them only once both are complete, so that running out of memory in
// an adjustment leaves this value and remain as they were. When remain is
// this value, the remainder wins, as in DivideRem.
namespace {

void TakeResults(TInteger& self, TInteger& remain, TInteger& q, TInteger& r) {
  if (&remain == &self) {
    self = std::move(r);
  } else {
    self = std::move(q);
    remain = std::move(r);
  }
}

}  // namespace

void TInteger::DivideRemFloor(const TInteger& I2, TInteger& remain) {
  Scratch d(I2);  // I2 may be this value or remain
  TInteger q = *this, r;
  q.DivideRem(*d, r);
  if (!r.IsZero() && r.Sign != d->Sign) {
    q.Subtract(1);
    r.Add(*d);
  }
  TakeResults(*this, remain, q, r);
}

void TInteger::DivideRemEuclidean(const TInteger& I2, TInteger& remain) {
  Scratch d(I2);
  TInteger q = *this, r;
  q.DivideRem(*d, r);
  if (r.IsNegative()) {
    if (d->IsNegative()) {
      q.Add(1);
      r.Subtract(*d);
    } else {
      q.Subtract(1);
      r.Add(*d);
    }
  }
  TakeResults(*this, remain, q, r);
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
  // The remainder is not wanted, so the long division can skip it.
  DivideWithRemainder(*this, d, nullptr);
}

void TInteger::Divide(int64_t I2) {
  Prepare(*this);
  if (I2 == 0) return;
  if (Magnitude(I2) < static_cast<uint64_t>(Base)) {
    int64_t rem = 0;
    DivideRemInt64(*this, I2, rem);
    return;
  }
  // Two limbs or more: on the stack, the divisor split in this value's base.
  int64_t limbs[kInt64Limbs];
  const size_t n = SplitMagnitude(Magnitude(I2), Base, limbs);
  const size_t m = fDigits.size();
  if (m <= kStackDivideLimbs) {
    if (CompareMagnitudes(fDigits.data(), m, limbs, n) < 0) {
      AssignZero();
      return;
    }
    int64_t q[kStackDivideLimbs], r[kStackDivideLimbs];
    StackDivide(fDigits.data(), m, limbs, n, Base, q, r);
    StoreTrimmed(*this, q, m - n + 1, I2 < 0 ? -Sign : Sign, Base);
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
    // The remainder alone: no quotient is written. A divisor of 0 or 1
    // leaves 0.
    const auto md = static_cast<uint64_t>(d.fDigits[0]);
    const auto r =
        md <= 1 ? 0 : static_cast<int64_t>(ShortRemainder(fDigits, md, static_cast<uint64_t>(Base)));
    AssignSmall(Sign < 0 ? -r : r);
    return;
  }
  // Zero is a single limb, so d is not; a shorter magnitude is its own
  // remainder. Without a quotient some engines cost half.
  if (d.IsZero() || MagnitudeCompare(*this, d) < 0) return;
  const size_t m = fDigits.size(), n = d.fDigits.size();
  if (m <= kStackDivideLimbs) {
    int64_t r[kStackDivideLimbs];
    StackDivide(fDigits.data(), m, d.fDigits.data(), n, Base, nullptr, r);
    StoreTrimmed(*this, r, n, Sign, Base);
    return;
  }
  TDigits r;
  LongRemainder(fDigits, d.fDigits, Base, r);
  fDigits.swap(r);
  Normalize();
}

void TInteger::Modulo(int64_t N) {
  Prepare(*this);
  int64_t limbs[kInt64Limbs];
  const size_t n = SplitMagnitude(Magnitude(N), Base, limbs);
  const size_t m = fDigits.size();
  if (n == 1) {
    // As Modulo(const TInteger&): the remainder alone, 0 by 0 or 1.
    const auto md = static_cast<uint64_t>(limbs[0]);
    const auto r =
        md <= 1 ? 0 : static_cast<int64_t>(ShortRemainder(fDigits, md, static_cast<uint64_t>(Base)));
    AssignSmall(Sign < 0 ? -r : r);
    return;
  }
  if (m <= kStackDivideLimbs) {
    // A shorter magnitude is its own remainder.
    if (CompareMagnitudes(fDigits.data(), m, limbs, n) < 0) return;
    int64_t r[kStackDivideLimbs];
    StackDivide(fDigits.data(), m, limbs, n, Base, nullptr, r);
    StoreTrimmed(*this, r, n, Sign, Base);
    return;
  }
  Scratch t(N);
  Modulo(*t);
}

}  // namespace vorlane
