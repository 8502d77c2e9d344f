// Operators: thin wrappers whose results are new values in the unit base.
#include "UBigIntsV4Internal.h"

#include <stdexcept>

namespace vorlane {

namespace {

// A new value holding a copy of a, written in the unit base, whose storage
// is made once with room for the result of room limbs, so that neither the
// copy nor the operation allocates again.
TInteger CopyInUnitBase(const TInteger& a, size_t room) {
  TInteger r;
  bigint_detail::EnsureStarted();
  r.Base = bigint_detail::LimbBase;
  r.fDigits.reserve(room > a.fDigits.size() ? room : a.fDigits.size());
  r.Assign(a);
  return r;
}

size_t Longer(const TInteger& a, const TInteger& b) {
  return a.fDigits.size() > b.fDigits.size() ? a.fDigits.size() : b.fDigits.size();
}

}  // namespace

TInteger::operator std::string() const {
  TInteger copy = *this;  // printing normalises; the operand stays as it is
  return copy.ConvertToDecimalString(true);
}

TInteger::operator int64_t() const {
  int64_t n = 0;
  if (!ConvertToInt64(n)) throw std::range_error("TInteger value does not fit in int64_t");
  return n;
}

TInteger TInteger::operator-() const {
  TInteger r = CopyInUnitBase(*this, 1);
  r.ChangeSign();
  return r;
}

TInteger& TInteger::operator++() {
  Add(1);
  return *this;
}

TInteger TInteger::operator++(int) {
  TInteger old = *this;
  Add(1);
  return old;
}

TInteger& TInteger::operator--() {
  Subtract(1);
  return *this;
}

TInteger TInteger::operator--(int) {
  TInteger old = *this;
  Subtract(1);
  return old;
}

TInteger& TInteger::operator+=(const TInteger& b) {
  Add(b);
  return *this;
}

TInteger& TInteger::operator-=(const TInteger& b) {
  Subtract(b);
  return *this;
}

TInteger& TInteger::operator*=(const TInteger& b) {
  Mult(b);
  return *this;
}

TInteger& TInteger::operator/=(const TInteger& b) {
  Divide(b);
  return *this;
}

TInteger& TInteger::operator%=(const TInteger& b) {
  Modulo(b);
  return *this;
}

TInteger operator+(const TInteger& a, const TInteger& b) {
  TInteger r = CopyInUnitBase(a, Longer(a, b) + 1);
  r.Add(b);
  return r;
}

TInteger operator-(const TInteger& a, const TInteger& b) {
  TInteger r = CopyInUnitBase(a, Longer(a, b) + 1);
  r.Subtract(b);
  return r;
}

TInteger operator*(const TInteger& a, const TInteger& b) {
  TInteger r = CopyInUnitBase(a, a.fDigits.size() + b.fDigits.size());
  r.Mult(b);
  return r;
}

TInteger operator/(const TInteger& a, const TInteger& b) {
  TInteger r = CopyInUnitBase(a, 1);
  r.Divide(b);
  return r;
}

TInteger operator%(const TInteger& a, const TInteger& b) {
  TInteger r = CopyInUnitBase(a, 1);
  r.Modulo(b);
  return r;
}

}  // namespace vorlane
