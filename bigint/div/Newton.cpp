// Division through Newton's reciprocal: the divisor's reciprocal to n limbs
// by an iteration that doubles its length each step, then each n-limb block
// of the quotient from one product with it and one product to check it.
// With a quasi-linear product this costs a few products, where the
// recursive division costs about log2(n) of them.
#include "div/DivEngine.h"
#include "limbs/LimbOps.h"
#include "limbs/Workspace.h"

#include <algorithm>
#include <optional>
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

// t[0 .. n + h) := T = B^(n+h) - A Xh, with Xh (h + 1 limbs) lowered by
// one while T <= 0 and T taking A each time, as Reciprocal does below; from
// A Xh modulo B^L - 1 (L > n). Xh meets its bound for A's top h limbs Ah
// (Ah Xh < B^2h <= Ah (Xh + 2), Xh <= 2 B^h), so with A = Ah B^l + Al,
// A Xh < B^(n+h) + Al Xh < B^(n+h) + 2 B^n and A Xh >= (B^2h - 2 Ah) B^l
// >= B^(n+h) - 2A: T lies in (-2 B^n, 2 B^n), narrower than B^L - 1, so the
// residue D of T gives it: D < 2 B^n (and not 0) for T > 0, and for T <= 0
// D = B^L - 1 + T >= B^(n+1) - 1 - 2 B^n or D = 0. The product costs about
// half the whole one of n + h limbs where that doubles the transform.
void CyclicDefect(const int64_t* A, size_t n, int64_t* xh, size_t h, size_t L, int64_t base,
                  int64_t* t) {
  TWorkspace dBuf(L, 0), pBuf(L);
  int64_t* d = dBuf.limbs();
  int64_t* p = pBuf.limbs();
  TransformMulCyclicLimbs(A, n, xh, h + 1, L, p, base);
  // D = B^(n+h) - p, B^(n+h) being B^(n+h-L) there when n + h >= L; both
  // below B^L - 1, so adding B^L - 1 back on a borrow leaves the least
  // residue.
  d[n + h >= L ? n + h - L : n + h] = 1;
  if (SubLimbsInPlace(d, p, L, base) != 0) PropagateLimbs(d, L, -1, base);
  std::fill(t, t + n + h, 0);
  const bool zero = std::all_of(d, d + L, [](int64_t l) { return l == 0; });
  if (!zero && d[n] <= 1 && std::all_of(d + n + 1, d + L, [](int64_t l) { return l == 0; })) {
    std::copy(d, d + n + 1, t);
    return;
  }
  // T <= 0: d := -T = B^L - 1 - D (below 2 B^n, so n + 1 limbs), then A
  // added to T until it is positive, at most four times (2 B^n <= 4A).
  if (!zero)
    for (size_t i = 0; i < L; ++i) d[i] = base - 1 - d[i];
  for (;;) {
    PropagateLimbs(xh, h + 1, -1, base);
    if (d[n] == 0 && CompareLimbs(d, A, n) < 0) {
      std::copy(A, A + n, t);
      SubLimbsInPlace(t, d, n, base);
      return;
    }
    d[n] -= SubLimbsInPlace(d, A, n, base);
  }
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
  TWorkspace xhBuf(h + 1);
  int64_t* xh = xhBuf.limbs();
  Reciprocal(A + l, h, base, xh);
  TWorkspace tBuf(n + h + 1);
  int64_t* t = tBuf.limbs();
  if (const size_t L = CyclicProductLimbs(n, h + 1, n + 1, base); L != 0) {
    CyclicDefect(A, n, xh, h, L, base, t);
  } else {
    // T = A * Xh, n + h + 1 limbs; lower Xh while T >= B^(n+h).
    Product(A, n, xh, h + 1, t, base);
    while (t[n + h] != 0) {
      PropagateLimbs(xh, h + 1, -1, base);
      const int64_t borrow = SubLimbsInPlace(t, A, n, base);
      PropagateLimbs(t + n, h + 1, -borrow, base);
    }
    // T := B^(n+h) - T, from 0 - T: the borrow out of the top is the B^(n+h).
    TWorkspace z(n + h, 0);
    SubLimbsInPlace(z.limbs(), t, n + h, base);
    std::copy(z.limbs(), z.limbs() + n + h, t);
  }
  // Tm = floor(T / B^l); T < 2A leaves it about h + 1 limbs.
  size_t tmLen = n + h - l;
  const int64_t* tm = t + l;
  while (tmLen > 1 && tm[tmLen - 1] == 0) --tmLen;
  const size_t uLen = tmLen + h + 1;
  TWorkspace uBuf(uLen);
  const int64_t* u = uBuf.limbs();
  Product(tm, tmLen, xh, h + 1, uBuf.limbs(), base);
  // X = Xh B^l + floor(U / B^(2h - l)).
  std::fill(X, X + n + 1, 0);
  std::copy(xh, xh + h + 1, X + l);
  const size_t shift = 2 * h - l;
  if (uLen > shift) {
    TWorkspace add(n + 1, 0);
    const size_t len = std::min(uLen - shift, n + 1);
    std::copy(u + shift, u + shift + len, add.limbs());
    AddLimbsInPlace(X, add.limbs(), n + 1, base);
  }
}

// (hi B^n + lo) / W for hi < W, each n limbs: the quotient into q[0 .. qlen)
// (it is below B^n), the remainder into rem (which may be hi).
void NewtonStep(const int64_t* W, size_t n, const int64_t* X, const int64_t* lo,
                const int64_t* hi, int64_t base, int64_t* q, size_t qlen, int64_t* rem) {
  // r (2n + 1 limbs) starts as U = hi B^n + lo and ends as U - Q W.
  TWorkspace rBuf(2 * n + 1);
  int64_t* r = rBuf.limbs();
  std::copy(lo, lo + n, r);
  std::copy(hi, hi + n, r + n);
  r[2 * n] = 0;
  // Q' = floor(floor(U / B^(n-1)) * X / B^(n+1)), at most the quotient and
  // a few units below it: the top n + 1 limbs of the product.
  TWorkspace pBuf(2 * n + 2);
  int64_t* qh = pBuf.limbs() + n + 1;
  Product(r + n - 1, n + 1, X, n + 1, pBuf.limbs(), base);
  // R = U - Q' W; U >= Q' W.
  {
    TWorkspace qw(2 * n + 1);
    Product(qh, n + 1, W, n, qw.limbs(), base);
    // The estimate is never above the quotient when X meets its bound; the
    // loop below only guards that.
    int64_t borrow = SubLimbsInPlace(r, qw.limbs(), 2 * n + 1, base);
    while (borrow != 0) {
      const int64_t carry = AddLimbsInPlace(r, W, n, base);
      if (PropagateLimbs(r + n, n + 1, carry, base) != 0) borrow = 0;
      PropagateLimbs(qh, n + 1, -1, base);
    }
  }
  while (AtLeast(r, 2 * n + 1, W, n)) {
    const int64_t down = SubLimbsInPlace(r, W, n, base);
    PropagateLimbs(r + n, n + 1, -down, base);
    PropagateLimbs(qh, n + 1, 1, base);
  }
  std::copy(qh, qh + qlen, q);
  std::copy(r, r + n, rem);
}

}  // namespace

// With W the top k = t + 2 limbs of the divisor (the divisor moved up by
// zero limbs where it is shorter) and A the dividend cut to match, the
// quotient of A B^2 by W carries two limbs below floor(A / W). One Newton
// estimate of it, from the reciprocal of W and one product, lies within 3
// below it (X < B^2k / W <= X + 2); 64 leaves room. When those two low
// limbs, give or take 64, neither wrap nor fall below 2B, floor(A / W) is
// the quotient: it is never below it (A / W bounds the truncated division
// from above), and its remainder r' = A - floor(A / W) W is then above
// (2B / B^2) W - 1 >= B^t - 1, above floor(A / W), so the cut-off part of
// the divisor times the quotient cannot take the whole remainder below
// zero. About 2 in 10^5 quotients fail the test (the limb below the
// quotient's lowest is then below 2, or the two are within 64 of B^2:
// exact divisions and remainders near the divisor among them) and take the
// full division.
bool NewtonQuotient(const int64_t* u, size_t m, const int64_t* w, size_t n, int64_t base,
                    int64_t* q) {
  constexpr size_t kGuard = 2;
  constexpr int64_t kSlack = 64;
  const size_t t = m - n + 1, k = t + kGuard;
  // s > 0: the divisor's low s limbs are cut off; s < 0: both operands move
  // up by -s zero limbs. Dividend limb i is limb i + kGuard - s of A (2k - 1
  // limbs).
  const auto s = static_cast<ptrdiff_t>(n) - static_cast<ptrdiff_t>(k);
  // A's limb 2k - 1 is zero, so its top k limbs are below W (whose top limb
  // is at least B/2) and the estimate has k limbs. Where the divisor is cut
  // (s >= 2) both are views of the operands; otherwise copies moved up.
  std::optional<TWorkspace> wBuf, aBuf;
  const int64_t* W = w + std::max<ptrdiff_t>(s, 0);
  const int64_t* A = u + std::max<ptrdiff_t>(s - static_cast<ptrdiff_t>(kGuard), 0);
  if (s < 0) {
    wBuf.emplace(k, 0);
    std::copy(w, w + n, wBuf->limbs() - s);
    W = wBuf->limbs();
  }
  if (s < static_cast<ptrdiff_t>(kGuard)) {
    aBuf.emplace(2 * k - 1, 0);
    std::copy(u, u + m, aBuf->limbs() + (static_cast<ptrdiff_t>(kGuard) - s));
    A = aBuf->limbs();
  }
  TWorkspace xBuf(k + 1), pBuf(2 * k + 1);
  Reciprocal(W, k, base, xBuf.limbs());
  Product(A + k - 1, k, xBuf.limbs(), k + 1, pBuf.limbs(), base);
  const int64_t* e = pBuf.limbs() + k + 1;  // k limbs, the estimate
  const int64_t low = e[0] + e[1] * base;
  if (low < 2 * base + kSlack || low > base * base - 1 - kSlack) return false;
  std::copy(e + kGuard, e + kGuard + t, q);
  return true;
}

void NewtonDivide(const int64_t* u, size_t m, const int64_t* w, size_t n, int64_t base,
                  int64_t* q, int64_t* rem) {
  const size_t t = m - n + 1;
  TWorkspace xBuf(n + 1);
  const int64_t* x = xBuf.limbs();
  Reciprocal(w, n, base, xBuf.limbs());
  // The dividend in n-limb blocks from the top, as in the recursive engine.
  const size_t c = (m - n) / n;
  const size_t L = c * n;
  TWorkspace rBuf(n, 0);
  int64_t* r = rBuf.limbs();
  const size_t topQuotient = t - L;
  if (topQuotient < n / 2) {
    // A top part only a little longer than the divisor (a 2n-by-n division
    // leaves one quotient limb there): a short-quotient division costs a
    // fraction of a full Newton step.
    RecursiveDivide(u + L, m - L, w, n, base, q + L, r);
  } else {
    TWorkspace hi(n, 0);
    std::copy(u + L + n, u + m, hi.limbs());
    NewtonStep(w, n, x, u + L, hi.limbs(), base, q + L, topQuotient, r);
  }
  for (size_t i = c; i-- > 0;) NewtonStep(w, n, x, u + i * n, r, base, q + i * n, n, r);
  std::copy(r, r + n, rem);
}

}  // namespace vorlane::bigint_detail
