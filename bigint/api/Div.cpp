// Division and remainders: the public forms over the division engines.
#include "div/DivEngine.h"

#include "vorlane/Platform.h"

namespace vorlane {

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
    // This value's own limbs: a temporary would be written in the unit base,
    // which this value need not be in.
    LongDivide(fDigits, d.fDigits, Base, q, r);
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

// In the Floor and Euclidean forms, when remain is this value the quotient
// is gone once DivideRem has written the remainder over it, so only the
// remainder is adjusted: the remainder wins, as in DivideRem.
void TInteger::DivideRemFloor(const TInteger& I2, TInteger& remain) {
  Scratch d(I2);  // I2 may be this value or remain
  DivideRem(*d, remain);
  if (!remain.IsZero() && remain.Sign != d->Sign) {
    if (&remain != this) Subtract(1);
    remain.Add(*d);
  }
}

void TInteger::DivideRemEuclidean(const TInteger& I2, TInteger& remain) {
  Scratch d(I2);
  DivideRem(*d, remain);
  if (remain.IsNegative()) {
    const bool quotientKept = &remain != this;
    if (d->IsNegative()) {
      if (quotientKept) Add(1);
      remain.Subtract(*d);
    } else {
      if (quotientKept) Subtract(1);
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
