// Division by one limb or a machine word, and halving.
#include "UBigIntsV4Internal.h"
#include "div/DivEngine.h"

namespace vorlane::bigint_detail {

namespace {

// Whether a dividend of n limbs goes to the word divisor's lanes.
bool ByWordLanes(size_t n, int64_t base) {
  return DivisionPath(1, n, base, TDivisionRule::kWhole) == TDivision::kWordDivisor;
}

}  // namespace

// Divides in place from the top limb down and returns the remainder. As rem stays below d, cur is
// below d * base, which must fit 64 bits, and each quotient limb stays below base. In base 10^5,
// limbs {5, 1} by 7 give 0 carrying 1, then 100005 / 7 = 14286, remainder 3. Zero limbs on top are
// left for the caller to strip.
uint64_t ShortDivide(TDigits& limbs, uint64_t d, uint64_t base) {
  uint64_t lanes = 0;
  if (ByWordLanes(limbs.size(), static_cast<int64_t>(base)) &&
      WordDivisorDivide(limbs.data(), limbs.size(), d, static_cast<int64_t>(base), limbs.data(),
                        lanes))
    return lanes;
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

uint64_t ShortRemainder(const TDigits& limbs, uint64_t d, uint64_t base) {
  uint64_t lanes = 0;
  if (ByWordLanes(limbs.size(), static_cast<int64_t>(base)) &&
      WordDivisorDivide(limbs.data(), limbs.size(), d, static_cast<int64_t>(base), nullptr, lanes))
    return lanes;
  const Divider div(d);
  uint64_t rem = 0;
  for (size_t i = limbs.size(); i-- > 0;) {
    const uint64_t cur = rem * base + static_cast<uint64_t>(limbs[i]);
    rem = cur - div.Div(cur) * d;
  }
  return rem;
}

// Halves the magnitude, dropping an odd unit, so the value truncates toward zero.
void DivideBy2(TInteger& self) {
  Prepare(self);
  TDigits& d = self.fDigits;
  const int64_t base = self.Base;
  for (size_t i = d.size(); i-- > 1;) {
    // Going down, an odd limb hands base to the one below before that is halved: in base 10^5, {4,
    // 3} becomes {100004, 1}, then {50002, 1}.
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
    // Must follow the parity read, since halving overwrites the lowest limb.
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
  // The remainder takes the dividend's sign, so it is set before Sign may flip: -7 by -3 gives 2,
  // remainder -1.
  rem = self.Sign < 0 ? -static_cast<int64_t>(r) : static_cast<int64_t>(r);
  if (d < 0) self.Sign = -self.Sign;
  self.Normalize();
}


}  // namespace vorlane::bigint_detail
