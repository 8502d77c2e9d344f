// Signed addition, subtraction and comparison, reduced to magnitudes.
//
// Every form works on the limbs where they are: the operand is read in
// place when it is written in this value's base (an int64_t operand is
// split into limbs on the stack), and the result is written into this
// value's own storage, which grows only when it is too short. Nothing is
// taken from the pool: no step here lets pending messages run, so no
// temporary would ever be seen.
#include "UBigIntsV4Internal.h"

#include "limbs/AddSub.h"
#include "vorlane/Platform.h"

#include <algorithm>

namespace vorlane {
namespace bigint_detail {

int32_t MagnitudeCompare(const TInteger& a, const TInteger& b) {
  if (a.Sign == 0 && b.Sign == 0) return 0;
  return CompareMagnitudes(a.fDigits.data(), a.fDigits.size(), b.fDigits.data(), b.fDigits.size());
}

namespace {

// Drops leading zero limbs (keeping one) and gives a zero result Sign 0.
void Trim(TInteger& self) {
  TDigits& r = self.fDigits;
  size_t top = r.size();
  while (top > 1 && r[top - 1] == 0) --top;
  r.resize(top);
  if (top == 1 && r[0] == 0) self.Sign = 0;
}

// |self| += |b|, b[0 .. nb) in self's base; b may be self's own limbs.
void AddMagnitude(TInteger& self, const int64_t* b, size_t nb) {
  TDigits& r = self.fDigits;
  const bool aliased = b == r.data();
  const size_t na = r.size();
  r.resize(std::max(na, nb) + 1);  // may move the limbs, so pointers are read after
  if (aliased) b = r.data();
  const int64_t* a = r.data();
  const size_t n = na >= nb ? AddMagnitudes(r.data(), a, na, b, nb, self.Base)
                            : AddMagnitudes(r.data(), b, nb, a, na, self.Base);
  r.resize(n);
  Trim(self);  // an operand out of normal form may leave zero limbs on top
}

// self := the larger magnitude minus the smaller, with the sign of the
// larger: self's own, or bsign when |b| is larger. b is not self's limbs.
void SubtractMagnitude(TInteger& self, const int64_t* b, size_t nb, int32_t bsign) {
  TDigits& r = self.fDigits;
  const size_t na = r.size();
  uint64_t borrow = 0;
  if (CompareMagnitudes(r.data(), na, b, nb) >= 0) {
    borrow = SubMagnitudes(r.data(), r.data(), na, b, nb, self.Base);
  } else {
    r.resize(nb);
    borrow = SubMagnitudes(r.data(), b, nb, r.data(), na, self.Base);
    self.Sign = bsign;
  }
  // Only operands that are not in normal form can leave a borrow.
  if (borrow != 0) ShowNotice("Subtract error");
  Trim(self);
}

// self := self + bsign |b|, for b[0 .. nb) in self's base with no leading
// zero limbs; b may be self's own limbs only when bsign equals self's sign.
void AddSigned(TInteger& self, const int64_t* b, size_t nb, int32_t bsign) {
  if (bsign == 0) {
    self.Normalize();
  } else if (self.Sign == 0) {
    SetLimbs(self, b, nb);
    self.Sign = bsign;
    Trim(self);
  } else if (self.Sign == bsign) {
    // One limb that leaves no carry (the commonest count step) in place.
    TDigits& r = self.fDigits;
    if (nb == 1 && r[0] + b[0] < self.Base && (r.size() == 1 || r.back() != 0)) {
      r[0] += b[0];
      return;
    }
    AddMagnitude(self, b, nb);
  } else {
    SubtractMagnitude(self, b, nb, bsign);
  }
}

// self := self + sign |m| for a 64-bit magnitude.
void AddInt64(TInteger& self, uint64_t m, int32_t sign) {
  Prepare(self);
  int64_t limbs[kInt64Limbs];
  const size_t n = SplitMagnitude(m, self.Base, limbs);
  AddSigned(self, limbs, n, m == 0 ? 0 : sign);
}

}  // namespace

void MagnitudeSubtract(TInteger& self, const TInteger& I2) {
  if (&self == &I2) {
    self.AssignZero();
    return;
  }
  Prepare(self);
  SubtractMagnitude(self, I2.fDigits.data(), I2.fDigits.size(), I2.Sign);
}

}  // namespace bigint_detail

using namespace bigint_detail;

void TInteger::Add(const TInteger& I2) {
  Prepare(*this);
  TInteger holder;
  const TInteger& o = InBase(I2, Base, holder);
  AddSigned(*this, o.fDigits.data(), o.fDigits.size(), o.Sign);
}

void TInteger::Add(int64_t I2) { AddInt64(*this, Magnitude(I2), I2 < 0 ? -1 : 1); }

void TInteger::Subtract(const TInteger& I2) {
  Prepare(*this);
  if (&I2 == this) {
    AssignZero();
    return;
  }
  TInteger holder;
  const TInteger& o = InBase(I2, Base, holder);
  AddSigned(*this, o.fDigits.data(), o.fDigits.size(), -o.Sign);
}

// The magnitude of -9223372036854775808 is formed exactly, so its negation
// is too.
void TInteger::Subtract(int64_t I2) { AddInt64(*this, Magnitude(I2), I2 < 0 ? 1 : -1); }

int32_t TInteger::Compare(const TInteger& I2) const {
  const int32_t s1 = fDigits.empty() ? 0 : Sign;
  const int32_t s2 = I2.fDigits.empty() ? 0 : I2.Sign;
  if (s1 < s2) return -1;
  if (s1 > s2) return 1;
  if (s1 == 0) return 0;
  TInteger holder;
  const TInteger& o = InBase(I2, EffectiveBase(*this), holder);
  const int32_t r = MagnitudeCompare(*this, o);
  return s1 < 0 ? -r : r;
}

int32_t TInteger::Compare(int64_t I2) const {
  const int32_t s1 = fDigits.empty() ? 0 : Sign;
  const int32_t s2 = I2 < 0 ? -1 : (I2 > 0 ? 1 : 0);
  if (s1 != s2) return s1 < s2 ? -1 : 1;
  if (s1 == 0) return 0;
  int64_t limbs[kInt64Limbs];
  const size_t n = SplitMagnitude(Magnitude(I2), EffectiveBase(*this), limbs);
  const int r = CompareMagnitudes(fDigits.data(), fDigits.size(), limbs, n);
  return s1 < 0 ? -r : r;
}

}  // namespace vorlane
