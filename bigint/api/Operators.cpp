// Operators: thin wrappers whose results are new values in the unit base.
#include "UBigIntsV4Internal.h"

#include <stdexcept>

namespace vorlane {

namespace {

// A new value holding a copy of a, written in the unit base.
TInteger CopyInUnitBase(const TInteger& a) {
  TInteger r = TInteger::Create(0);
  r.Assign(a);
  return r;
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
  TInteger r = CopyInUnitBase(*this);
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
  TInteger r = CopyInUnitBase(a);
  r.Add(b);
  return r;
}

TInteger operator-(const TInteger& a, const TInteger& b) {
  TInteger r = CopyInUnitBase(a);
  r.Subtract(b);
  return r;
}

TInteger operator*(const TInteger& a, const TInteger& b) {
  TInteger r = CopyInUnitBase(a);
  r.Mult(b);
  return r;
}

TInteger operator/(const TInteger& a, const TInteger& b) {
  TInteger r = CopyInUnitBase(a);
  r.Divide(b);
  return r;
}

TInteger operator%(const TInteger& a, const TInteger& b) {
  TInteger r = CopyInUnitBase(a);
  r.Modulo(b);
  return r;
}

}  // namespace vorlane
