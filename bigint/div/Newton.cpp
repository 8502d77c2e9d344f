// Division through Newton's reciprocal: the divisor's reciprocal to n limbs
// by an iteration that doubles its length each step, then each n-limb block
// of the quotient from one product with it and one product to check it.
// With a quasi-linear product this costs a few products, where the
// recursive division costs about log2(n) of them.
#include "div/DivEngine.h"
#include "limbs/LimbOps.h"

#include <algorithm>
#include <vector>

namespace vorlane::bigint_detail {

namespace {

using Limbs = std::vector<int64_t>;

// a[0 .. na) >= b[0 .. nb) for na >= nb, the limbs of a above nb counted.
bool AtLeast(const int64_t* a, size_t na, const int64_t* b, size_t nb) {
  for (size_t i = na; i-- > nb;)
    if (a[i] != 0) return true;
  return CompareLimbs(a, b, nb) >= 0;
}

void Product(const int64_t* a, size_t na, const int64_t* b, size_t nb, int64_t* r,
             int64_t base) {
  if (na >= nb)
    MulLimbs(a, na, b, nb, r, base);
  else
    MulLimbs(b, nb, a, na, r, base);
}

// X (n + 1 limbs, B^n <= X <= 2 B^n) with A X < B^2n <= A (X + 2), for A of
// n limbs with its top limb at least B/2. Short ones come from one exact
// division of B^2n - 1. Longer ones: the reciprocal Xh of the top h limbs,
// T = B^(n+h) - A Xh (brought below A by lowering Xh), and the correction
// Xh * T, of which only the top limbs count.
void Reciprocal(const int64_t* A, size_t n, int64_t base, int64_t* X) {
  if (n <= Tuning().newtonReciprocalLeafLimbs) {
    const Limbs top(2 * n, base - 1);
    const Limbs a(A, A + n);
    Limbs q, r;
    LongDivide(top, a, base, q, r);
    q.resize(n + 1, 0);
    std::copy(q.begin(), q.end(), X);
    return;
  }
  const size_t l = (n - 1) / 2, h = n - l;
  Limbs xh(h + 1);
  Reciprocal(A + l, h, base, xh.data());
  // T = A * Xh, n + h + 1 limbs; lower Xh while T >= B^(n+h).
  Limbs t(n + h + 1);
  Product(A, n, xh.data(), h + 1, t.data(), base);
  while (t[n + h] != 0) {
    PropagateLimbs(xh.data(), h + 1, -1, base);
    const int64_t borrow = SubLimbsInPlace(t.data(), A, n, base);
    PropagateLimbs(t.data() + n, h + 1, -borrow, base);
  }
  // T := B^(n+h) - T, from 0 - T: the borrow out of the top is the B^(n+h).
  t.resize(n + h);
  {
    Limbs z(n + h, 0);
    SubLimbsInPlace(z.data(), t.data(), n + h, base);
    t.swap(z);
  }
  // Tm = floor(T / B^l); T < 2A leaves it about h + 1 limbs.
  size_t tmLen = n + h - l;
  const int64_t* tm = t.data() + l;
  while (tmLen > 1 && tm[tmLen - 1] == 0) --tmLen;
  Limbs u(tmLen + h + 1);
  Product(tm, tmLen, xh.data(), h + 1, u.data(), base);
  // X = Xh B^l + floor(U / B^(2h - l)).
  std::fill(X, X + n + 1, 0);
  std::copy(xh.begin(), xh.end(), X + l);
  const size_t shift = 2 * h - l;
  if (u.size() > shift) {
    Limbs add(n + 1, 0);
    const size_t len = std::min(u.size() - shift, n + 1);
    std::copy(u.begin() + static_cast<ptrdiff_t>(shift),
              u.begin() + static_cast<ptrdiff_t>(shift + len), add.begin());
    AddLimbsInPlace(X, add.data(), n + 1, base);
  }
}

// (hi B^n + lo) / W for hi < W, each n limbs: the quotient into q[0 .. qlen)
// (it is below B^n), the remainder into rem (which may be hi).
void NewtonStep(const int64_t* W, size_t n, const int64_t* X, const int64_t* lo,
                const int64_t* hi, int64_t base, int64_t* q, size_t qlen, int64_t* rem) {
  Limbs u(2 * n);
  std::copy(lo, lo + n, u.begin());
  std::copy(hi, hi + n, u.begin() + static_cast<ptrdiff_t>(n));
  // Q' = floor(floor(U / B^(n-1)) * X / B^(n+1)), at most the quotient and
  // a few units below it.
  Limbs p(2 * n + 2);
  Product(u.data() + n - 1, n + 1, X, n + 1, p.data(), base);
  Limbs qh(p.begin() + static_cast<ptrdiff_t>(n + 1), p.end());  // n + 1 limbs
  // R = U - Q' W; U >= Q' W.
  Limbs qw(2 * n + 1);
  Product(qh.data(), n + 1, W, n, qw.data(), base);
  Limbs r(2 * n + 1, 0);
  std::copy(u.begin(), u.end(), r.begin());
  // The estimate is never above the quotient when X meets its bound; the
  // loop below only guards that.
  int64_t borrow = SubLimbsInPlace(r.data(), qw.data(), 2 * n + 1, base);
  while (borrow != 0) {
    const int64_t carry = AddLimbsInPlace(r.data(), W, n, base);
    if (PropagateLimbs(r.data() + n, n + 1, carry, base) != 0) borrow = 0;
    PropagateLimbs(qh.data(), n + 1, -1, base);
  }
  while (AtLeast(r.data(), 2 * n + 1, W, n)) {
    const int64_t down = SubLimbsInPlace(r.data(), W, n, base);
    PropagateLimbs(r.data() + n, n + 1, -down, base);
    PropagateLimbs(qh.data(), n + 1, 1, base);
  }
  std::copy(qh.begin(), qh.begin() + static_cast<ptrdiff_t>(qlen), q);
  std::copy(r.begin(), r.begin() + static_cast<ptrdiff_t>(n), rem);
}

}  // namespace

void NewtonDivide(const int64_t* u, size_t m, const int64_t* w, size_t n, int64_t base,
                  int64_t* q, int64_t* rem) {
  const size_t t = m - n + 1;
  Limbs x(n + 1);
  Reciprocal(w, n, base, x.data());
  // The dividend in n-limb blocks from the top, as in the recursive engine.
  const size_t c = (m - n) / n;
  const size_t L = c * n;
  Limbs r(n, 0);
  const size_t topQuotient = t - L;
  if (topQuotient < n / 2) {
    // A top part only a little longer than the divisor (a 2n-by-n division
    // leaves one quotient limb there): a short-quotient division costs a
    // fraction of a full Newton step.
    RecursiveDivide(u + L, m - L, w, n, base, q + L, r.data());
  } else {
    Limbs hi(n, 0);
    std::copy(u + L + n, u + m, hi.begin());
    NewtonStep(w, n, x.data(), u + L, hi.data(), base, q + L, topQuotient, r.data());
  }
  for (size_t i = c; i-- > 0;)
    NewtonStep(w, n, x.data(), u + i * n, r.data(), base, q + i * n, n, r.data());
  std::copy(r.begin(), r.end(), rem);
}

}  // namespace vorlane::bigint_detail
