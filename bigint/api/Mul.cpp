// Multiplication and squaring of TInteger values.
#include "UBigIntsV4Internal.h"

#include "vorlane/Platform.h"

#include <algorithm>
#include <string_view>

namespace vorlane {
namespace bigint_detail {

namespace {

// Shorter operand length from which FastMult leaves schoolbook, and the
// length ratio beyond which it does not pay.
constexpr int32_t kFastMultMinLimbs = 300;
constexpr int32_t kFastMultMaxRatio = 16;

// Moves a finished product into self: limbs, then sign (0 for zero).
void StoreProduct(TInteger& self, TDigits& limbs, int32_t sign) {
  self.fDigits.swap(limbs);
  self.Sign = sign;
  self.Normalize();
}

// The product engines leave every limb normalised by their own carries, so
// the only thing a separate carry pass over the product could still find is
// a carry past the top limb, which they report: folded into the top limb
// with the pass's notice, as that pass would have done.
void FoldSpill(TDigits& limbs, int64_t spill, int64_t base, std::string_view notice) {
  if (spill == 0 || limbs.empty()) return;
  limbs.back() += spill * base;
  ShowNotice(notice);
}

// Products up to this many limbs are formed on the stack and copied into
// the value, whose storage then grows only when it is too short.
constexpr size_t kStackProductLimbs = 256;

// self := the product of a[0 .. na) and b[0 .. nb) (a square when b is
// null), with sign; a and b may be self's own limbs.
void StoreProductOf(TInteger& self, const int64_t* a, size_t na, const int64_t* b, size_t nb,
                    int32_t sign, std::string_view notice = {}) {
  const size_t n = na + (b == nullptr ? na : nb);
  if (n <= kStackProductLimbs) {
    int64_t r[kStackProductLimbs];
    const int64_t spill = b == nullptr ? SquareLimbs(a, na, r, self.Base)
                                       : MulLimbs(a, na, b, nb, r, self.Base);
    if (spill != 0 && !notice.empty()) {
      r[n - 1] += spill * self.Base;
      ShowNotice(notice);
    }
    size_t top = n;
    while (top > 1 && r[top - 1] == 0) --top;
    SetLimbs(self, r, top);
    self.Sign = top == 1 && r[0] == 0 ? 0 : sign;
    return;
  }
  TDigits p(n);
  const int64_t spill = b == nullptr ? SquareLimbs(a, na, p.data(), self.Base)
                                     : MulLimbs(a, na, b, nb, p.data(), self.Base);
  if (!notice.empty()) FoldSpill(p, spill, self.Base, notice);
  StoreProduct(self, p, sign);
}

}  // namespace
}  // namespace bigint_detail

using namespace bigint_detail;

// Nothing here is taken from the pool: no step lets pending messages run,
// so a temporary would never be seen, and the product's limbs are the only
// storage a call needs.
void TInteger::Mult(const TInteger& I2) {
  Prepare(*this);
  TInteger holder;
  const TInteger& o = InBase(I2, Base, holder);
  StoreProductOf(*this, fDigits.data(), fDigits.size(), o.fDigits.data(), o.fDigits.size(),
                 Sign * o.Sign);
}

void TInteger::Mult(int64_t I2) {
  Prepare(*this);
  const uint64_t m = Magnitude(I2);
  if (m > 2147483647U) {
    int64_t limbs[kInt64Limbs];
    const size_t n = SplitMagnitude(m, Base, limbs);
    StoreProductOf(*this, fDigits.data(), fDigits.size(), limbs, n, Sign * (I2 < 0 ? -1 : 1));
    return;
  }
  // In place: a limb times m plus the carry stays below 2^52. The room for
  // the carry's limbs (at most ten, in base 10) is made first, so that a
  // failed allocation leaves the value as it was.
  fDigits.reserve(fDigits.size() + 10);
  const auto base = static_cast<uint64_t>(Base);
  const Divider div = BaseDivider(base);
  uint64_t carry = 0;
  for (auto& limb : fDigits) {
    const uint64_t t = static_cast<uint64_t>(limb) * m + carry;
    carry = div.Div(t);
    limb = static_cast<int64_t>(t - carry * base);
  }
  while (carry != 0) {
    const uint64_t q = div.Div(carry);
    fDigits.push_back(static_cast<int64_t>(carry - q * base));
    carry = q;
  }
  Normalize();
  SetSign(Sign * (I2 > 0 ? 1 : (I2 < 0 ? -1 : 0)));
}

void TInteger::Square() {
  Prepare(*this);
  StoreProductOf(*this, fDigits.data(), fDigits.size(), nullptr, 0, Sign != 0 ? 1 : 0);
}

void TInteger::FastMult(const TInteger& I2) {
  Prepare(*this);
  TInteger holder;
  const TInteger& o = InBase(I2, Base, holder);
  const int32_t L1 = LimbCount(*this), L2 = LimbCount(o);
  const int32_t mn = std::min(L1, L2), mx = std::max(L1, L2);
  if (mn < kFastMultMinLimbs || mx / kFastMultMaxRatio > mn) {
    Mult(o);
    return;
  }
  const int32_t sign = Sign * o.Sign;
  TDigits w(static_cast<size_t>(L1) + static_cast<size_t>(L2));
  const int64_t spill =
      MulLimbs(fDigits.data(), fDigits.size(), o.fDigits.data(), o.fDigits.size(), w.data(), Base);
  ProcessPendingMessages();
  FoldSpill(w, spill, Base, "Error in FastMath DoCarry");
  StoreProduct(*this, w, sign);
}

// The square's own path at every length, whose only carry left past the top
// limb (none, unless an engine had overflowed) is what the notice reports.
void TInteger::FastSquare() {
  Prepare(*this);
  StoreProductOf(*this, fDigits.data(), fDigits.size(), nullptr, 0, Sign != 0 ? 1 : 0,
                 "Error in FastSquare DoCarry");
}

}  // namespace vorlane
