// Division: short division by a machine word, halving, and long division of
// magnitudes with a scaled divisor.
#include "div/DivEngine.h"
#include "UBigIntsV4Internal.h"

#include "vorlane/Platform.h"

#include <immintrin.h>

#include <algorithm>

namespace vorlane {
namespace bigint_detail {

namespace {

uint64_t Magnitude(int64_t v) {
  return v < 0 ? uint64_t{0} - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
}

}  // namespace

uint64_t ShortDivide(TDigits& limbs, uint64_t d, uint64_t base) {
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

namespace {

// r := r * f in place over all its limbs (the caller leaves room on top).
// Each limb's product splits on its own (f < B, so the high part is below
// f), and only a carry of 0 or 1 then runs through the limbs: the chain of
// one division per limb that a plain carry loop has would cost a fifth of a
// 200-limb division.
void ScaleLimbs(TDigits& r, uint64_t f, uint64_t base, const Divider& div) {
  if (f == 1) return;
  uint64_t prevHigh = 0, carry = 0;
  for (auto& limb : r) {
    const uint64_t p = static_cast<uint64_t>(limb) * f;
    const uint64_t high = div.Div(p);
    const uint64_t t = p - high * base + prevHigh + carry;
    carry = t >= base ? 1 : 0;
    limb = static_cast<int64_t>(t - carry * base);
    prevHigh = high;
  }
}

// Splits r[from .. to) into limbs with floor division by the base (div),
// carrying into r[to].
void SplitLimbs(int64_t* r, size_t from, size_t to, int64_t base, const Divider& div) {
  for (size_t i = from; i < to; ++i) {
    const int64_t v = r[i];
    const int64_t hi = v >= 0 ? static_cast<int64_t>(div.Div(static_cast<uint64_t>(v)))
                              : -static_cast<int64_t>(div.Div(static_cast<uint64_t>(-(v + 1)))) - 1;
    r[i] = v - hi * base;
    r[i + 1] += hi;
  }
}

// r[0 .. n) -= q * w[0 .. n), no carries; |q| and the limbs of w fit 32 bits.
void SubMulRowDefault(int64_t* __restrict r, const int64_t* __restrict w, size_t n, int64_t q) {
  for (size_t i = 0; i < n; ++i) r[i] -= q * w[i];
}

__attribute__((target("avx2"))) void SubMulRowAvx2(int64_t* __restrict r,
                                                   const int64_t* __restrict w, size_t n,
                                                   int64_t q) {
  const __m256i qv = _mm256_set1_epi64x(q);
  // From the top down: the next step's trial digit reads only the top limbs,
  // so its carries and estimate can overlap the rest of this row.
  size_t i = n;
  for (; i >= 4; i -= 4) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r + i - 4));
    const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w + i - 4));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(r + i - 4),
                        _mm256_sub_epi64(x, _mm256_mul_epi32(qv, y)));
  }
  for (; i > 0; --i) r[i - 1] -= q * w[i - 1];
}

// Two quotient digits in one pass: r[0 .. n] -= lo * w + hi * w * B, no
// carries (limb i takes lo * w[i] + hi * w[i-1]). One load and store of each
// limb serves both digits, which halves the memory traffic of the rows.
void SubMulRow2Default(int64_t* __restrict r, const int64_t* __restrict w, size_t n, int64_t lo,
                       int64_t hi) {
  r[n] -= hi * w[n - 1];
  for (size_t i = n - 1; i >= 1; --i) r[i] -= lo * w[i] + hi * w[i - 1];
  r[0] -= lo * w[0];
}

__attribute__((target("avx2"))) void SubMulRow2Avx2(int64_t* __restrict r,
                                                    const int64_t* __restrict w, size_t n,
                                                    int64_t lo, int64_t hi) {
  const __m256i lov = _mm256_set1_epi64x(lo);
  const __m256i hiv = _mm256_set1_epi64x(hi);
  // Top down, as in SubMulRowAvx2: the next trial digit waits on the top only.
  r[n] -= hi * w[n - 1];
  size_t i = n;  // limbs [1, i) remain
  for (; i >= 5; i -= 4) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r + i - 4));
    const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w + i - 4));
    const __m256i z = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w + i - 5));
    const __m256i p = _mm256_add_epi64(_mm256_mul_epi32(lov, y), _mm256_mul_epi32(hiv, z));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(r + i - 4), _mm256_sub_epi64(x, p));
  }
  for (; i > 1; --i) r[i - 1] -= lo * w[i - 1] + hi * w[i - 2];
  r[0] -= lo * w[0];
}

using SubMulRowFn = void (*)(int64_t*, const int64_t*, size_t, int64_t);
using SubMulRow2Fn = void (*)(int64_t*, const int64_t*, size_t, int64_t, int64_t);

bool HasAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

// Chosen on first use (see AccumulateSigned).
void SubMulRow(int64_t* r, const int64_t* w, size_t n, int64_t q) {
  static const SubMulRowFn chosen = HasAvx2() ? SubMulRowAvx2 : SubMulRowDefault;
  chosen(r, w, n, q);
}

void SubMulRow2(int64_t* r, const int64_t* w, size_t n, int64_t lo, int64_t hi) {
  static const SubMulRow2Fn chosen = HasAvx2() ? SubMulRow2Avx2 : SubMulRow2Default;
  chosen(r, w, n, lo, hi);
}

// Floor quotient of a signed window by the two-limb divisor.
int64_t TrialDigit(int64_t num, const Divider& denDiv) {
  return num >= 0 ? static_cast<int64_t>(denDiv.Div(static_cast<uint64_t>(num)))
                  : -static_cast<int64_t>(denDiv.Div(static_cast<uint64_t>(-(num + 1)))) - 1;
}

// Steps between full carry passes of the long division; each step adds less
// than B^2 to a limb, so limbs stay far below 2^63.
constexpr size_t kSplitInterval = 256;

}  // namespace

// Schoolbook long division of u (m limbs) by w (n >= 2 limbs, top limb at
// least B/2; den is its top two limbs).
//
// The trial digit of each step comes from three limbs of the window over two
// of the divisor. The window is not carried after each step: a product row is
// subtracted without carries (a vector operation), and only the few limbs
// under the window's top are carried before the next trial digit, since the
// limbs further down move the three-limb estimate by far less than one.
// The estimate is floor(window / divisor) or one off either way, so the
// remainder after a step lies within a fraction of the divisor below zero or
// above it, and quotient digits may come out as -2 .. B+1; a final carry of
// the quotient and at most a step or two of the divisor on the remainder put
// both into normal form.
void SchoolbookDivide(const int64_t* u, size_t m, const int64_t* w, size_t n, int64_t den,
                      int64_t base, int64_t* q, int64_t* rem) {
  if (n >= WideDivideEntry && WideDivide(u, m, w, n, base, q, rem)) return;
  const auto B = static_cast<uint64_t>(base);
  const Divider div(B);
  // Two zero limbs on top: the first step folds r[m + 1] into r[m].
  thread_local TDigits r;
  r.assign(u, u + m);
  r.push_back(0);
  r.push_back(0);
  const size_t qn = m - n + 1;
  if (q != nullptr) std::fill(q, q + qn, 0);
  const Divider denDiv(static_cast<uint64_t>(den));
  // The limbs left uncarried under the window hold less than 256 B^2 each
  // (see kSplitInterval), which moves the estimate by at most 512 / B of a
  // unit when the carries reach two limbs below the top: from base 10^4 on
  // that is well inside the one-off margin the steps absorb. Smaller bases
  // carry five limbs, which makes it 512 / B^4.
  const size_t depth = base >= 10000 ? 2 : 5;
  int64_t q0 = 0;
  size_t steps = 0;
  for (size_t j = qn; j-- > 0;) {
    const size_t k = j + n;
    r[k] += r[k + 1] * base;
    r[k + 1] = 0;
    SplitLimbs(r.data(), k >= depth ? k - depth : 0, k, base, div);
    const int64_t qhat = TrialDigit((r[k] * base + r[k - 1]) * base + r[k - 2], denDiv);
    if (q != nullptr) q[j] = qhat;
    // From base 10^4 on, the next digit is taken at once (unless a full
    // carry pass falls between the two): its window is this step's top
    // limbs less this row's top three products, carried on the side just
    // as the next step would carry them in place, so the digit is the one
    // that step would find. One combined row then subtracts both.
    if (depth == 2 && n >= 3 && j > 0 && (steps + 1) % kSplitInterval != 0) {
      const Divider& d = div;
      int64_t t1 = r[k - 1] + r[k] * base - qhat * w[n - 1];
      int64_t t2 = r[k - 2] - qhat * w[n - 2];
      int64_t t3 = r[k - 3] - qhat * w[n - 3];
      auto carry = [&](int64_t& low, int64_t& high) {
        const int64_t hi = low >= 0 ? static_cast<int64_t>(d.Div(static_cast<uint64_t>(low)))
                                    : -static_cast<int64_t>(d.Div(static_cast<uint64_t>(-(low + 1)))) - 1;
        low -= hi * base;
        high += hi;
      };
      carry(t3, t2);
      carry(t2, t1);
      const int64_t qnext = TrialDigit((t1 * base + t2) * base + t3, denDiv);
      if (q != nullptr) q[j - 1] = qnext;
      r[k - 1] += r[k] * base;
      r[k] = 0;
      SubMulRow2(r.data() + j - 1, w, n, qnext, qhat);
      --j;
      steps += 2;
      if (steps % kSplitInterval == 0) SplitLimbs(r.data(), 0, k - 1, base, div);
      continue;
    }
    SubMulRow(r.data() + j, w, n, qhat);
    if (++steps % kSplitInterval == 0) SplitLimbs(r.data(), 0, k, base, div);
  }
  // Remainder into normal form: limbs 0 .. n-1 and an overflow in r[n]
  // (every limb above it has been folded down by the steps).
  SplitLimbs(r.data(), 0, n, base, div);
  auto compareWithDivisor = [&] {
    if (r[n] != 0) return r[n] > 0 ? 1 : -1;
    for (size_t i = n; i-- > 0;)
      if (r[i] != w[i]) return r[i] > w[i] ? 1 : -1;
    return 0;
  };
  while (r[n] < 0) {
    for (size_t i = 0; i < n; ++i) r[i] += w[i];
    SplitLimbs(r.data(), 0, n, base, div);
    --q0;
  }
  while (compareWithDivisor() >= 0) {
    for (size_t i = 0; i < n; ++i) r[i] -= w[i];
    SplitLimbs(r.data(), 0, n, base, div);
    ++q0;
  }
  if (q != nullptr) {
    // Quotient digits into normal form; the quotient is not negative and fits.
    // Digits lie in -2 .. B+1 (q[0] a few further), so with the carry each
    // is within one base of the range and one compare settles it (a
    // hardware division here cost a fifth of the whole division at 200 limbs).
    q[0] += q0;
    int64_t carry = 0;
    for (size_t i = 0; i < qn; ++i) {
      const int64_t t = q[i] + carry;
      carry = static_cast<int64_t>(t >= base) - static_cast<int64_t>(t < 0);
      q[i] = t - carry * base;
    }
    if (carry != 0) ShowNotice("Difference Overflow");
  }
  std::copy(r.begin(), r.begin() + static_cast<ptrdiff_t>(n), rem);
}

namespace {

// Division of magnitudes u / w, where w (n >= 2 limbs) is the divisor
// already scaled by f so that its top limb is at least B/2, and den its top
// two limbs; u has m limbs. The remainder goes into rem, the quotient into q
// when q is given. Long divisors with long quotients go to the recursive
// division, the rest to the schoolbook one.
void ScaledDivide(const TDigits& u, const TDigits& w, uint64_t f, int64_t den, int64_t base,
                  TDigits* q, TDigits& rem) {
  const size_t n = w.size(), m = u.size();
  if (m < n) {
    // A shorter dividend is its own remainder.
    if (q != nullptr) q->assign(1, 0);
    rem = u;
    return;
  }
  const auto B = static_cast<uint64_t>(base);
  TDigits r = u;
  r.push_back(0);
  ScaleLimbs(r, f, B, Divider(B));
  if (r.back() == 0) r.pop_back();
  TDigits quotient;
  TDigits scaledRem(n);
  if (r.size() < n) {
    quotient.assign(1, 0);
    scaledRem.assign(r.begin(), r.end());
    scaledRem.resize(n, 0);
  } else {
    quotient.resize(r.size() - n + 1);
    if (!SchoolbookLengths(n, r.size() - n + 1))
      RecursiveDivide(r.data(), r.size(), w.data(), n, base, quotient.data(), scaledRem.data());
    else
      SchoolbookDivide(r.data(), r.size(), w.data(), n, den, base,
                       q != nullptr ? quotient.data() : nullptr, scaledRem.data());
  }
  if (q != nullptr) q->swap(quotient);
  // The scaled remainder divides exactly by f.
  if (f != 1) ShortDivide(scaledRem, f, B);
  rem.swap(scaledRem);
}

// Scales v so that its top limb is at least B/2.
void ScaleDivisor(const TDigits& v, int64_t base, TDigits& w, uint64_t& f, int64_t& den) {
  const auto B = static_cast<uint64_t>(base);
  f = B / (static_cast<uint64_t>(v.back()) + 1);
  w = v;
  ScaleLimbs(w, f, B, Divider(B));
  den = w[w.size() - 1] * base + w[w.size() - 2];
}

}  // namespace

namespace {

// The wide kernel needs only a nonzero top limb, so where the division goes
// to it (schoolbook lengths) the scaling of both operands and the short
// division of the remainder afterwards are saved: at 2*10^3 / 10^3 digits
// those came to a fifth of the time.
bool DivideUnscaled(const TDigits& u, const TDigits& v, int64_t base, TDigits* q, TDigits& rem) {
  const size_t m = u.size(), n = v.size();
  if (m < n || n < WideDivideEntry) return false;
  // Scaling may add a limb on top; any length that could reach the
  // recursive engine keeps the scaled path.
  if (!SchoolbookLengths(n, m - n + 1) || !SchoolbookLengths(n, m - n + 2)) return false;
  // rem may be u itself (ModReducer), so the remainder is written aside.
  TDigits remainder(n);
  if (q != nullptr) q->resize(m - n + 1);
  if (!WideDivide(u.data(), m, v.data(), n, base, q != nullptr ? q->data() : nullptr,
                  remainder.data()))
    return false;
  rem.swap(remainder);
  return true;
}

}  // namespace

void LongDivide(const TDigits& u, const TDigits& v, int64_t base, TDigits& q, TDigits& rem) {
  if (DivideUnscaled(u, v, base, &q, rem)) return;
  TDigits w;
  uint64_t f = 1;
  int64_t den = 0;
  ScaleDivisor(v, base, w, f, den);
  ScaledDivide(u, w, f, den, base, &q, rem);
}

ModReducer::ModReducer(const TInteger& m) {
  base_ = EffectiveBase(m);
  modulus_.Base = base_;
  modulus_.Assign(m);
  modulus_.AbsoluteValue();
  if (modulus_.fDigits.size() >= 2) ScaleDivisor(modulus_.fDigits, base_, w_, f_, den_);
}

void ModReducer::Reduce(TInteger& x) const {
  if (x.IsZero() || MagnitudeCompare(x, modulus_) < 0) return;
  if (modulus_.fDigits.size() == 1) {
    TDigits limbs = x.fDigits;
    const uint64_t r = ShortDivide(limbs, static_cast<uint64_t>(modulus_.fDigits[0]),
                                   static_cast<uint64_t>(x.Base));
    x.fDigits.assign(1, static_cast<int64_t>(r));
  } else {
    TDigits rem;
    if (!DivideUnscaled(x.fDigits, modulus_.fDigits, base_, nullptr, rem))
      ScaledDivide(x.fDigits, w_, f_, den_, base_, nullptr, rem);
    x.fDigits.swap(rem);
  }
  x.Normalize();
}

void DivideBy2(TInteger& self) {
  Prepare(self);
  TDigits& d = self.fDigits;
  const int64_t base = self.Base;
  for (size_t i = d.size(); i-- > 1;) {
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
  rem = self.Sign < 0 ? -static_cast<int64_t>(r) : static_cast<int64_t>(r);
  if (d < 0) self.Sign = -self.Sign;
  self.Normalize();
}

}  // namespace bigint_detail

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
