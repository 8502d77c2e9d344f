// Long division of magnitudes: the divisor scaled (or not, where the wide
// kernel takes it as it is), then the schoolbook or the recursive engines
// by length; and the fixed-modulus reducer on the same path.
#include "div/DivEngine.h"
#include "limbs/LimbOps.h"
#include "limbs/Workspace.h"

#include <algorithm>

namespace vorlane::bigint_detail {

namespace {

// rem[0 .. n) := r - q w as below, from r - q w modulo B^L - 1 (L >= n):
// the remainder lies below w < B^L - 1, so it is that residue, and the
// cyclic product costs about half the whole one.
void CyclicRemainderOf(const int64_t* r, size_t rLen, const int64_t* w, size_t n, const TDigits& q,
                       size_t L, int64_t base, TDigits& rem) {
  TWorkspace pBuf(L), xBuf(L, 0);
  int64_t* p = pBuf.limbs();
  int64_t* x = xBuf.limbs();
  TransformMulCyclicLimbs(w, n, q.data(), q.size(), L, p, base);
  // x := r modulo B^L - 1: its pieces of L limbs summed, each carry out of
  // the top added back at the bottom (B^L is 1 there). A carry passes the
  // top again only after turning every limb to 0, so the second pass ends.
  for (size_t off = 0; off < rLen; off += L) {
    const size_t len = std::min(L, rLen - off);
    int64_t carry = AddLimbsInPlace(x, r + off, len, base);
    carry = PropagateLimbs(x + len, L - len, carry, base);
    while (carry != 0) carry = PropagateLimbs(x, L, carry, base);
  }
  // x - p, with B^L - 1 added back where it borrows; both are below
  // B^L - 1 but for x = B^L - 1 (every limb B - 1), which is 0 there.
  if (std::all_of(x, x + L, [base](int64_t l) { return l == base - 1; })) std::fill(x, x + L, 0);
  if (SubLimbsInPlace(x, p, L, base) != 0) PropagateLimbs(x, L, -1, base);
  rem.assign(x, x + n);
}

// rem[0 .. n) := r - q w for the exact quotient q (t limbs) of r by w (n
// limbs, r of t + n - 1): one product, of which the limbs above n cancel.
void RemainderOf(const int64_t* r, const int64_t* w, size_t n, const TDigits& q, int64_t base, TDigits& rem) {
  const size_t t = q.size();
  if (const size_t L = CyclicProductLimbs(n, t, n, base); L != 0)
    return CyclicRemainderOf(r, t + n - 1, w, n, q, L, base, rem);
  TWorkspace p(t + n);
  MulLimbs(w, n, q.data(), t, p.limbs(), base);
  rem.resize(n);
  int64_t borrow = 0;
  for (size_t i = 0; i < n; ++i) {
    const int64_t v = r[i] - p.limbs()[i] - borrow;
    borrow = v < 0 ? 1 : 0;
    rem[i] = v + borrow * base;
  }
}

// Division of magnitudes u / w, where w (n >= 2 limbs) is the divisor
// already scaled by f so that its top limb is at least B/2, and den its top
// two limbs; u has m limbs. The quotient goes into q when it is given, the
// remainder into rem when it is given. Long divisors with long quotients
// go to the recursive division, the rest to the schoolbook one; where the
// recursive engines would run and the quotient is no longer than the
// divisor and a limb (and long enough for Newton's engine), the quotient
// comes from the divisor's top limbs (NewtonQuotient) and the remainder
// from one product.
void ScaledDivide(const TDigits& u, const int64_t* w, size_t n, uint64_t f, int64_t den, int64_t base,
                  TDigits* q, TDigits* rem) {
  const size_t m = u.size();
  if (m < n) {
    // A shorter dividend is its own remainder.
    if (q != nullptr) q->assign(1, 0);
    if (rem != nullptr) *rem = u;
    return;
  }
  const auto B = static_cast<uint64_t>(base);
  // The scaled dividend is working memory; only the quotient and the
  // remainder are results.
  TWorkspace rBuf(m + 1);
  int64_t* r = rBuf.limbs();
  ScaleLimbs(u.data(), m, f, B, BaseDivider(B), r);
  const size_t len = r[m] == 0 ? m : m + 1;
  TDigits quotient;
  TDigits scaledRem(n);
  if (len < n) {
    quotient.assign(1, 0);
    std::copy(r, r + len, scaledRem.begin());
  } else {
    const size_t t = len - n + 1;
    quotient.resize(t);
    const TDivision path = DivisionPath(n, t, base, TDivisionRule::kWhole);
    // The estimate's reciprocal has t + 2 limbs: only where Newton's engine
    // would take a reciprocal that long, and never for the reciprocal's own
    // leaf division (a divisor within the leaf), which would come back here.
    const bool estimate = IsRecursive(path) && t <= n + 1 && t + 2 >= Tuning().newtonDivideFromLimbs &&
                          n > Tuning().newtonReciprocalLeafLimbs;
    if (estimate && NewtonQuotient(r, len, w, n, base, quotient.data())) {
      if (rem != nullptr) RemainderOf(r, w, n, quotient, base, scaledRem);
    } else if (IsRecursive(path)) {
      RecursiveDivide(r, len, w, n, base, quotient.data(), scaledRem.data());
    } else {
      SchoolbookDivide(r, len, w, n, den, base, q != nullptr ? quotient.data() : nullptr, scaledRem.data());
    }
  }
  if (q != nullptr) q->swap(quotient);
  if (rem == nullptr) return;
  // The scaled remainder divides exactly by f.
  if (f != 1) ShortDivide(scaledRem, f, B);
  rem->swap(scaledRem);
}

// w[0 .. n) := v scaled so that its top limb is at least B/2; w has room
// for n + 1 limbs, the scaling's carry above the top, which is 0.
void ScaleDivisor(const TDigits& v, int64_t base, int64_t* w, uint64_t& f, int64_t& den) {
  const auto B = static_cast<uint64_t>(base);
  const size_t n = v.size();
  f = B / (static_cast<uint64_t>(v.back()) + 1);
  ScaleLimbs(v.data(), n, f, B, BaseDivider(B), w);
  den = w[n - 1] * base + w[n - 2];
}

}  // namespace

namespace {

// An engine that takes the divisor as it is (u.size() >= v.size()), with q
// null for the remainder alone; false when the engine declined.
template <typename Engine>
bool Unscaled(Engine engine, const TDigits& u, const TDigits& v, int64_t base, TDigits* q,
              TDigits& rem) {
  const size_t m = u.size(), n = v.size();
  // rem may be u itself (ModReducer), so the remainder is written aside.
  TDigits remainder(n);
  if (q != nullptr) q->resize(m - n + 1);
  if (!engine(u.data(), m, v.data(), n, base, q != nullptr ? q->data() : nullptr, remainder.data()))
    return false;
  rem.swap(remainder);
  return true;
}

// The wide kernel needs only a nonzero top limb, so where the division goes
// to it (schoolbook lengths) the scaling of both operands and the short
// division of the remainder afterwards are saved: at 2*10^3 / 10^3 digits
// those came to a fifth of the time.
bool DivideUnscaled(const TDigits& u, const TDigits& v, int64_t base, TDigits* q, TDigits& rem) {
  const size_t m = u.size(), n = v.size();
  if (m < n) return false;
  // Scaling may add a limb on top; a length that could take any other path
  // keeps the scaled one. (The quotient one limb longer goes on
  // coefficients only where the quotient itself does.)
  if (DivisionPath(n, m - n + 2, base, TDivisionRule::kWhole) != TDivision::kWideSchoolbook)
    return false;
  return Unscaled([](auto... args) { return WideDivide(args...); }, u, v, base, q, rem);
}

}  // namespace

namespace {

// The pieces' engine where the shape is its own; q may be null.
bool DivideInterleaved(const TDigits& u, const TDigits& v, int64_t base, TDigits* q,
                       TDigits& rem) {
  const size_t m = u.size(), n = v.size();
  const TDivisionRule rule = q != nullptr ? TDivisionRule::kWhole : TDivisionRule::kRemainder;
  if (m < n || DivisionPath(n, m - n + 1, base, rule) != TDivision::kInterleaved) return false;
  return Unscaled(InterleavedDivide, u, v, base, q, rem);
}

// The small divisor's engine where the shape is its own; q may be null.
bool DivideSmall(const TDigits& u, const TDigits& v, int64_t base, TDigits* q, TDigits& rem) {
  const size_t m = u.size(), n = v.size();
  const TDivisionRule rule = q != nullptr ? TDivisionRule::kWhole : TDivisionRule::kRemainder;
  if (m < n || DivisionPath(n, m - n + 1, base, rule) != TDivision::kSmallDivisor) return false;
  return Unscaled(
      [](const int64_t* a, size_t ma, const int64_t* b, size_t nb, int64_t B, int64_t* qq, int64_t* r) {
        SmallDivisorDivide(a, ma, b, nb, B, qq, r);
        return true;
      },
      u, v, base, q, rem);
}

}  // namespace

namespace {

// A divisor whose limbs make one word below 2^50, where the lanes take the
// shape; q may be null.
bool DivideByWord(const TDigits& u, const TDigits& v, int64_t base, TDigits* q, TDigits& rem) {
  const size_t m = u.size(), n = v.size();
  if (m < n || DivisionPath(n, m - n + 1, base, TDivisionRule::kWhole) != TDivision::kWordDivisor)
    return false;
  const auto B = static_cast<uint64_t>(base);
  uint64_t d = 0;
  for (size_t i = n; i-- > 0;) d = d * B + static_cast<uint64_t>(v[i]);
  uint64_t r = 0;
  TDigits quotient(q != nullptr ? m : 0);
  if (!WordDivisorDivide(u.data(), m, d, base, q != nullptr ? quotient.data() : nullptr, r))
    return false;
  if (q != nullptr) q->swap(quotient);
  rem.assign(n, 0);
  for (size_t i = 0; i < n; ++i, r /= B) rem[i] = static_cast<int64_t>(r % B);
  return true;
}

// A divisor of several limbs, where the row lanes take the shape; q may be
// null.
bool DivideByRowLanes(const TDigits& u, const TDigits& v, int64_t base, TDigits* q, TDigits& rem) {
  const size_t m = u.size(), n = v.size();
  const TDivisionRule rule = q != nullptr ? TDivisionRule::kWhole : TDivisionRule::kRemainder;
  if (m < n || DivisionPath(n, m - n + 1, base, rule) != TDivision::kRowLanes) return false;
  TDigits quotient(q != nullptr ? m : 0), remainder(n);
  if (!RowLanesDivide(u.data(), m, v.data(), n, base, q != nullptr ? quotient.data() : nullptr,
                      remainder.data()))
    return false;
  if (q != nullptr) {
    quotient.resize(m - n + 1);
    q->swap(quotient);
  }
  rem.swap(remainder);
  return true;
}

// The quotient into q and the remainder into rem, each where it is given:
// the engines that take the divisor as it is first, else the scaled one.
void DivideMagnitudes(const TDigits& u, const TDigits& v, int64_t base, TDigits* q, TDigits* rem) {
  TDigits unused;
  TDigits& r = rem != nullptr ? *rem : unused;
  if (DivideByWord(u, v, base, q, r)) return;
  if (DivideByRowLanes(u, v, base, q, r)) return;
  if (DivideSmall(u, v, base, q, r)) return;
  if (DivideInterleaved(u, v, base, q, r)) return;
  if (DivideUnscaled(u, v, base, q, r)) return;
  TWorkspace w(v.size() + 1);
  uint64_t f = 1;
  int64_t den = 0;
  ScaleDivisor(v, base, w.limbs(), f, den);
  ScaledDivide(u, w.limbs(), v.size(), f, den, base, q, rem);
}

}  // namespace

void StackDivide(const int64_t* u, size_t m, const int64_t* v, size_t n, int64_t base, int64_t* q,
                 int64_t* rem) {
  // The same engines as LongDivide, by the same choice, with every working
  // array on the stack: at these lengths the copies and their allocations
  // cost more than the division.
  const TDivision path = DivisionPath(n, m - n + 1, base, TDivisionRule::kWhole);
  if (path == TDivision::kSmallDivisor) {
    SmallDivisorDivide(u, m, v, n, base, q, rem);
    return;
  }
  if (path == TDivision::kInterleaved && InterleavedDivide(u, m, v, n, base, q, rem)) return;
  if (path == TDivision::kWideSchoolbook &&
      DivisionPath(n, m - n + 2, base, TDivisionRule::kWhole) == TDivision::kWideSchoolbook &&
      WideDivide(u, m, v, n, base, q, rem))
    return;
  const auto B = static_cast<uint64_t>(base);
  const Divider byBase = BaseDivider(B);
  const uint64_t f = B / (static_cast<uint64_t>(v[n - 1]) + 1);
  int64_t w[kStackDivideLimbs + 1], r[kStackDivideLimbs + 1], qs[kStackDivideLimbs + 1];
  ScaleLimbs(v, n, f, B, byBase, w);  // its top limb comes out at least B/2, nothing above
  ScaleLimbs(u, m, f, B, byBase, r);
  const size_t ms = r[m] != 0 ? m + 1 : m;
  const int64_t den = w[n - 1] * base + w[n - 2];
  // A quotient one limb longer when the scaled dividend grew, its top 0.
  SchoolbookDivide(r, ms, w, n, den, base, qs, rem);
  if (q != nullptr) std::copy(qs, qs + (m - n + 1), q);
  // The scaled remainder divides exactly by f.
  if (f != 1) {
    const Divider byF(f);
    uint64_t carry = 0;
    for (size_t i = n; i-- > 0;) {
      const uint64_t cur = carry * B + static_cast<uint64_t>(rem[i]);
      const uint64_t qd = byF.Div(cur);
      carry = cur - qd * f;
      rem[i] = static_cast<int64_t>(qd);
    }
  }
}

void LongDivide(const TDigits& u, const TDigits& v, int64_t base, TDigits& q, TDigits& rem) {
  DivideMagnitudes(u, v, base, &q, &rem);
}

void LongDivideQuotient(const TDigits& u, const TDigits& v, int64_t base, TDigits& q) {
  DivideMagnitudes(u, v, base, &q, nullptr);
}

void LongRemainder(const TDigits& u, const TDigits& v, int64_t base, TDigits& rem) {
  DivideMagnitudes(u, v, base, nullptr, &rem);
}

ModReducer::ModReducer(const TInteger& m) {
  base_ = EffectiveBase(m);
  modulus_.Base = base_;
  modulus_.Assign(m);
  modulus_.AbsoluteValue();
  if (modulus_.fDigits.size() >= 2) {
    w_.resize(modulus_.fDigits.size() + 1);
    ScaleDivisor(modulus_.fDigits, base_, w_.data(), f_, den_);
    w_.pop_back();
  }
}

void ModReducer::Reduce(TInteger& x) const {
  if (x.IsZero() || MagnitudeCompare(x, modulus_) < 0) return;
  if (modulus_.fDigits.size() == 1) {
    const uint64_t r = ShortRemainder(x.fDigits, static_cast<uint64_t>(modulus_.fDigits[0]),
                                      static_cast<uint64_t>(x.Base));
    x.fDigits.assign(1, static_cast<int64_t>(r));
  } else {
    TDigits rem;
    if (!DivideByWord(x.fDigits, modulus_.fDigits, base_, nullptr, rem) &&
        !DivideByRowLanes(x.fDigits, modulus_.fDigits, base_, nullptr, rem) &&
        !DivideSmall(x.fDigits, modulus_.fDigits, base_, nullptr, rem) &&
        !DivideInterleaved(x.fDigits, modulus_.fDigits, base_, nullptr, rem) &&
        !DivideUnscaled(x.fDigits, modulus_.fDigits, base_, nullptr, rem))
      ScaledDivide(x.fDigits, w_.data(), w_.size(), f_, den_, base_, nullptr, &rem);
    x.fDigits.swap(rem);
  }
  x.Normalize();
}

}  // namespace vorlane::bigint_detail
