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

}  // namespace
}  // namespace bigint_detail

using namespace bigint_detail;

void TInteger::Mult(const TInteger& I2) {
  Prepare(*this);
  TInteger holder;
  const TInteger& o = InBase(I2, Base, holder);
  Scratch p;
  SetLimbCount(*p, LimbCount(*this) + LimbCount(o));
  MulLimbs(fDigits.data(), fDigits.size(), o.fDigits.data(), o.fDigits.size(),
           p->fDigits.data(), Base);
  StoreProduct(*this, p->fDigits, Sign * o.Sign);
}

void TInteger::Mult(int64_t I2) {
  Prepare(*this);
  const uint64_t m = Magnitude(I2);
  if (m > 2147483647U) {
    Scratch t(I2);
    Mult(*t);
    return;
  }
  // In place: a limb times m plus the carry stays below 2^52.
  const auto base = static_cast<uint64_t>(Base);
  const Divider div(base);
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
  Scratch q(1);
  SetLimbCount(*q, 2 * LimbCount(*this));
  SquareLimbs(fDigits.data(), fDigits.size(), q->fDigits.data(), Base);
  StoreProduct(*this, q->fDigits, Sign != 0 ? 1 : 0);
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

void TInteger::FastSquare() {
  Prepare(*this);
  TDigits w(2 * fDigits.size());
  const int64_t spill = SquareLimbs(fDigits.data(), fDigits.size(), w.data(), Base);
  FoldSpill(w, spill, Base, "Error in FastSquare DoCarry");
  StoreProduct(*this, w, Sign != 0 ? 1 : 0);
}

}  // namespace vorlane
