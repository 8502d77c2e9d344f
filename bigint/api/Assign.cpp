// Construction and assignment, sign and size.
#include "UBigIntsV4Internal.h"

#include <utility>

namespace vorlane {

using namespace bigint_detail;

// EnsureStarted must run first, because it sets the LimbBase that is read on the next line.
TInteger::TInteger(int64_t initialValue) {
  EnsureStarted();
  Base = LimbBase;
  Assign(initialValue);
}

TInteger TInteger::Create(int64_t initialValue) { return TInteger(initialValue); }

// The implicit moves would leave the source's Sign beside an empty limb
// array: a value that IsZero calls nonzero while every limb reader finds
// nothing to read.
TInteger::TInteger(TInteger&& other) noexcept
    : Sign(other.Sign), fDigits(std::move(other.fDigits)), Base(other.Base) {
  other.Sign = 0;
  other.fDigits.clear();
}

TInteger& TInteger::operator=(TInteger&& other) noexcept {
  if (this != &other) {
    Sign = other.Sign;
    fDigits = std::move(other.fDigits);
    Base = other.Base;
    other.Sign = 0;
    // A moved-from vector has no guaranteed contents, so it is cleared explicitly; Base stays, and
    // Prepare supplies a zero limb on the next use.
    other.fDigits.clear();
  }
  return *this;
}

void TInteger::Free() {
  // Swapping with an empty temporary gives up the capacity, which clear() would keep.
  TDigits().swap(fDigits);
  Sign = 0;
}

void TInteger::AssignZero() {
  fDigits.assign(1, 0);
  Sign = 0;
}

void TInteger::AssignOne() {
  fDigits.assign(1, 1);
  Sign = 1;
}

void TInteger::SetSign(int32_t s) { Sign = s > 0 ? 1 : (s < 0 ? -1 : 0); }

// Moves the value to the current unit base, whatever base it had before, unlike the TInteger
// overload, which keeps an existing base.
void TInteger::Assign(int64_t I2) {
  EnsureStarted();
  Base = LimbBase;
  uint64_t m = Magnitude(I2);
  if (m < static_cast<uint64_t>(Base)) {
    AssignSmall(I2);
    return;
  }
  // Split on the stack and copied once, so that the storage grows only
  // when it is too short.
  int64_t limbs[kInt64Limbs];
  // In base 100000, 12345678901 becomes the limbs 78901, 23456, 1, lowest first.
  SetLimbs(*this, limbs, SplitMagnitude(m, Base, limbs));
  Sign = I2 < 0 ? -1 : 1;
}

// Keeps the value's own base while the magnitude fits one limb. Assign calls back only after
// setting Base to LimbBase and checking the fit, so the two cannot recurse endlessly.
void TInteger::AssignSmall(int64_t Value) {
  if (Base == 0) {
    EnsureStarted();
    Base = LimbBase;
  }
  const uint64_t m = Magnitude(Value);
  if (m >= static_cast<uint64_t>(Base)) {
    Assign(Value);
  } else if (Value == 0) {
    AssignZero();
  } else {
    Sign = Value < 0 ? -1 : 1;
    fDigits.assign(1, static_cast<int64_t>(m));
  }
}

void TInteger::Assign(const TInteger& I2) {
  if (this == &I2) {
    Prepare(*this);
    return;
  }
  const int32_t sourceBase = EffectiveBase(I2);
  if (Base == 0) Base = sourceBase;
  if (Base == sourceBase) {
    SetLimbs(*this, I2.fDigits.data(), I2.fDigits.size());
    Sign = I2.Sign;
    NormalizeLimbs(*this);
    return;
  }
  // The bases differ, so the value passes through decimal text. A copy is used because the
  // conversion normalizes its object, and I2 is const.
  TInteger text = I2;
  text.Base = sourceBase;
  Assign(std::string_view(text.ConvertToDecimalString(false)));
}

void TInteger::Normalize() {
  if (fDigits.empty()) {
    AssignZero();
    return;
  }
  size_t top = fDigits.size() - 1;
  while (top > 0 && fDigits[top] == 0) --top;
  fDigits.resize(top + 1);
  // Zero must carry Sign 0, since comparisons look at Sign before the limbs.
  if (top == 0 && fDigits[0] == 0) Sign = 0;
}

int32_t TInteger::DigitsPerLimb() const {
  if (Base == LimbBase && LimbDigits != 0) return LimbDigits;
  int32_t digits = 0;
  for (int32_t b = Base; b > 1; b /= 10) ++digits;
  return digits;
}

namespace {

int32_t DecimalDigits(int64_t v) {
  int32_t d = 0;
  while (v > 0) {
    ++d;
    v /= 10;
  }
  return d;
}

}  // namespace

// Lower limbs count in full and only the top one is measured: limbs 345, 12 in base 1000 give 3 +
// 2 = 5. Zero gives 0.
int64_t TInteger::DigitCount64() const {
  if (fDigits.empty()) return 0;
  const int64_t top = fDigits.back();
  int64_t count = int64_t{DigitsPerLimb()} * static_cast<int64_t>(fDigits.size() - 1);
  if (top > 0) count += DecimalDigits(top);
  return count;
}

int32_t TInteger::DigitCount() const { return bigint_detail::CountAsInt32(DigitCount64(), "DigitCount"); }

}  // namespace vorlane
