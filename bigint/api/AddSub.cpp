// Signed addition, subtraction and comparison, reduced to magnitudes.
#include "UBigIntsV4Internal.h"

#include "vorlane/Platform.h"

#include <algorithm>

namespace vorlane {
namespace bigint_detail {

int32_t MagnitudeCompare(const TInteger& a, const TInteger& b) {
  if (a.Sign == 0 && b.Sign == 0) return 0;
  const size_t na = a.fDigits.size();
  const size_t nb = b.fDigits.size();
  if (na != nb) return na > nb ? 1 : -1;
  for (size_t i = na; i-- > 0;) {
    if (a.fDigits[i] != b.fDigits[i]) return a.fDigits[i] > b.fDigits[i] ? 1 : -1;
  }
  return 0;
}

void MagnitudeAdd(TInteger& self, const TInteger& I2) {
  if (&self == &I2) {
    const TInteger copy = I2;
    MagnitudeAdd(self, copy);
    return;
  }
  Prepare(self);
  const int64_t base = self.Base;
  const TDigits& b = I2.fDigits;
  TDigits& r = self.fDigits;
  const size_t n = std::max(r.size(), b.size());
  r.resize(n + 1, 0);
  int64_t carry = 0;
  size_t i = 0;
  for (; i < b.size(); ++i) {
    int64_t s = r[i] + b[i] + carry;
    carry = s >= base ? 1 : 0;
    r[i] = s - carry * base;
  }
  for (; carry != 0 && i < n; ++i) {
    int64_t s = r[i] + carry;
    carry = s >= base ? 1 : 0;
    r[i] = s - carry * base;
  }
  if (carry != 0) r[n] += carry;
  self.Normalize();
}

void MagnitudeSubtract(TInteger& self, const TInteger& I2) {
  if (&self == &I2) {
    self.AssignZero();
    return;
  }
  Prepare(self);
  const int64_t base = self.Base;
  const int32_t c = MagnitudeCompare(self, I2);
  TDigits& r = self.fDigits;
  const TDigits& b = I2.fDigits;
  int64_t borrow = 0;
  if (c >= 0) {
    // |self| >= |I2|: subtract in place, self keeps its sign.
    size_t i = 0;
    for (; i < b.size() && i < r.size(); ++i) {
      int64_t t = r[i] - b[i] - borrow;
      borrow = t < 0 ? 1 : 0;
      r[i] = t + borrow * base;
    }
    for (; borrow != 0 && i < r.size(); ++i) {
      int64_t t = r[i] - borrow;
      borrow = t < 0 ? 1 : 0;
      r[i] = t + borrow * base;
    }
  } else {
    // |I2| > |self|: self becomes I2 - self and takes I2's sign.
    r.resize(b.size(), 0);
    for (size_t i = 0; i < b.size(); ++i) {
      int64_t t = b[i] - r[i] - borrow;
      borrow = t < 0 ? 1 : 0;
      r[i] = t + borrow * base;
    }
    self.Sign = I2.Sign;
  }
  // Only operands that are not in normal form can leave a borrow.
  if (borrow != 0) ShowNotice("Subtract error");
  self.Normalize();
}

namespace {

// self := self + (sign * |t|), where t is the caller's own temporary.
void AddSigned(TInteger& self, const TInteger& t) {
  TInteger holder;
  const TInteger& o = InBase(t, self.Base, holder);
  if (self.Sign == o.Sign)
    MagnitudeAdd(self, o);
  else
    MagnitudeSubtract(self, o);
}

}  // namespace

}  // namespace bigint_detail

using namespace bigint_detail;

void TInteger::Add(const TInteger& I2) {
  Prepare(*this);
  Scratch t(I2);
  AddSigned(*this, *t);
}

void TInteger::Add(int64_t I2) {
  Prepare(*this);
  Scratch t(I2);
  AddSigned(*this, *t);
}

void TInteger::Subtract(const TInteger& I2) {
  Prepare(*this);
  Scratch t(I2);  // a copy taken before self changes, so I2 may be self
  t->ChangeSign();
  AddSigned(*this, *t);
}

void TInteger::Subtract(int64_t I2) {
  Prepare(*this);
  Scratch t(I2);  // holds -9223372036854775808 exactly, so its negation is exact
  t->ChangeSign();
  AddSigned(*this, *t);
}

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
  Scratch t(I2);
  return Compare(*t);
}

}  // namespace vorlane
