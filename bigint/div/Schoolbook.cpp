// The schoolbook long division on limbs (and its hand-over to the wide
// kernel on coefficients for divisors of three coefficients or more).
#include "cpu/Kernels.h"
#include "div/DivEngine.h"

#include "vorlane/Platform.h"

#include <algorithm>

namespace vorlane::bigint_detail {

namespace {

// Splits r[from .. to) into limbs with floor division by the base (div),
// carrying into r[to]. The floor quotients here and below are spelled out
// rather than taken from limbs/Carry.h's FloorDiv: through it g++ 12
// schedules this file's loops differently, and a 40-digit division ran 5 %
// slower.
void SplitLimbs(int64_t* r, size_t from, size_t to, int64_t base, const Divider& div) {
  for (size_t i = from; i < to; ++i) {
    const int64_t v = r[i];
    const int64_t hi = v >= 0 ? static_cast<int64_t>(div.Div(static_cast<uint64_t>(v)))
                              : -static_cast<int64_t>(div.Div(static_cast<uint64_t>(-(v + 1)))) - 1;
    r[i] = v - hi * base;
    r[i + 1] += hi;
  }
}

// The rows through the kernels chosen for this processor (cpu/Kernels.h).
inline void SubMulRow(int64_t* r, const int64_t* w, size_t n, int64_t q) {
  Kernels().subMulRow(r, w, n, q);
}

inline void SubMulRow2(int64_t* r, const int64_t* w, size_t n, int64_t lo, int64_t hi) {
  Kernels().subMulRow2(r, w, n, lo, hi);
}

// Floor quotient of a signed window by the two-limb divisor.
int64_t TrialDigit(int64_t num, const Divider& denDiv) {
  return num >= 0 ? static_cast<int64_t>(denDiv.Div(static_cast<uint64_t>(num)))
                  : -static_cast<int64_t>(denDiv.Div(static_cast<uint64_t>(-(num + 1)))) - 1;
}

// Steps between carry passes of the long division; each step adds less
// than B^2 to a limb, so limbs stay far below 2^63. A pass carries only the
// window the rows have reached since the last one (from the current step's
// lowest limb to the window's top): the limbs below are still the
// dividend's own, in normal form, and every limb above has been folded
// down. Carrying the whole dividend instead made a short divisor's division
// quadratic in the dividend.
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
  if (SchoolbookPath(n, base) == TDivision::kWideSchoolbook && WideDivide(u, m, w, n, base, q, rem))
    return;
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
      if (steps % kSplitInterval == 0) SplitLimbs(r.data(), j, k - 1, base, div);
      continue;
    }
    SubMulRow(r.data() + j, w, n, qhat);
    if (++steps % kSplitInterval == 0) SplitLimbs(r.data(), j, k, base, div);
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

}  // namespace vorlane::bigint_detail
