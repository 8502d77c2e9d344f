// Recursive long division: a 2n-by-n division is two 3h-by-2h divisions
// (h = n/2), each a recursive h-limb division of the top limbs and one
// h-by-h product to correct it, so the cost follows the product's.
#include "div/DivEngine.h"
#include "limbs/LimbOps.h"
#include "limbs/Workspace.h"

#include <algorithm>
#include <vector>

namespace vorlane::bigint_detail {

namespace {

struct Ctx {
  int64_t base;
  size_t leaf;  // block lengths below this go to the schoolbook division
};

void Divide2By1(int64_t* a, const int64_t* w, size_t n, int64_t* q, const Ctx& c);

// a[0 .. 3h) / w[0 .. 2h) with a < w * B^h: the quotient (h limbs) into q,
// the remainder into a[0 .. 2h), a[2h .. 3h) left zero.
//
// The top 2h limbs of a over the top h of w give a trial quotient at most
// two too large (w's top limb is at least B/2); the low half of w times the
// trial quotient, subtracted, shows how much.
void Divide3By2(int64_t* a, const int64_t* w, size_t h, int64_t* q, const Ctx& c) {
  const int64_t base = c.base;
  const int64_t* w0 = w;
  const int64_t* w1 = w + h;
  if (CompareLimbs(a + 2 * h, w1, h) < 0) {
    Divide2By1(a + h, w1, h, q, c);
  } else {
    // The top h limbs equal w1 (a < w * B^h): the trial quotient is B^h - 1
    // and its remainder a[h .. 3h) - w1 * B^h + w1.
    std::fill(q, q + h, base - 1);
    std::fill(a + 2 * h, a + 3 * h, 0);
    a[2 * h] = AddLimbsInPlace(a + h, w1, h, base);
  }
  thread_local std::vector<int64_t> dBuf;
  // Each recursion level needs its own product, so take room above what the
  // caller's level holds.
  const size_t mark = dBuf.size();
  dBuf.resize(mark + 2 * h);
  {
    int64_t* d = dBuf.data() + mark;
    MulLimbs(q, h, w0, h, d, base);
    int64_t borrow = SubLimbsInPlace(a, d, 2 * h, base);
    borrow = -PropagateLimbs(a + 2 * h, h, -borrow, base);
    // A borrow out of the top means the trial quotient was too large; each
    // added divisor brings the remainder up by w, and the carry it throws
    // out of the top cancels the borrow.
    while (borrow != 0) {
      int64_t carry = AddLimbsInPlace(a, w, 2 * h, base);
      carry = PropagateLimbs(a + 2 * h, h, carry, base);
      if (carry != 0) borrow = 0;
      PropagateLimbs(q, h, -1, base);
    }
  }
  dBuf.resize(mark);
}

// a[0 .. 2n) / w[0 .. n) with a < w * B^n: the quotient (n limbs) into q,
// the remainder into a[0 .. n), a[n .. 2n) left zero.
void Divide2By1(int64_t* a, const int64_t* w, size_t n, int64_t* q, const Ctx& c) {
  if (n < c.leaf || n % 2 != 0) {
    thread_local std::vector<int64_t> quot, rem;
    quot.resize(n + 1);
    rem.resize(n);
    const int64_t den = w[n - 1] * c.base + w[n - 2];
    SchoolbookDivide(a, 2 * n, w, n, den, c.base, quot.data(), rem.data());
    // The top quotient limb is zero because a < w * B^n.
    std::copy(quot.begin(), quot.begin() + static_cast<ptrdiff_t>(n), q);
    std::copy(rem.begin(), rem.end(), a);
    std::fill(a + n, a + 2 * n, 0);
    return;
  }
  const size_t h = n / 2;
  Divide3By2(a + h, w, h, q + h, c);
  Divide3By2(a, w, h, q, c);
}

}  // namespace

namespace {

// Divides u (m >= n limbs) by w (n limbs), choosing the engine by length.
void DivideAny(const int64_t* u, size_t m, const int64_t* w, size_t n, int64_t base, int64_t* q,
               int64_t* rem);

// The divisor moved up by s low zero limbs to blk = j * 2^k limbs with
// j < 2 * leaf, so that every halving down to the schoolbook leaves is
// exact. Moving the dividend up by the same s limbs keeps the quotient and
// moves the remainder up by s limbs.
struct PaddedDivisor {
  std::vector<int64_t> w;
  size_t n = 0, s = 0, blk = 0;
  PaddedDivisor(const int64_t* v, size_t len) : n(len) {
    size_t k = 0;
    const size_t leaf = Tuning().recursiveLeafLimbs;
    while ((len >> k) >= 2 * leaf) ++k;
    const size_t j = (len + (size_t{1} << k) - 1) >> k;
    blk = j << k;
    s = blk - len;
    w.assign(blk, 0);
    std::copy(v, v + len, w.begin() + static_cast<ptrdiff_t>(s));
  }
};

// (hi * B^n + lo) / w for hi < w, each n limbs (hi may be rem): the quotient
// (below B^n) into q[0 .. qlen), qlen <= n, the remainder into rem.
void DivideStep(const PaddedDivisor& p, const int64_t* lo, const int64_t* hi, int64_t base,
                int64_t* q, size_t qlen, int64_t* rem) {
  const size_t n = p.n, s = p.s, blk = p.blk;
  TWorkspace aBuf(2 * blk, 0), qBuf(blk);
  int64_t* a = aBuf.limbs();
  std::copy(lo, lo + n, a + s);
  std::copy(hi, hi + n, a + s + n);
  Divide2By1(a, p.w.data(), blk, qBuf.limbs(), Ctx{base, Tuning().recursiveLeafLimbs});
  std::copy(qBuf.limbs(), qBuf.limbs() + qlen, q);
  std::copy(a + s, a + s + n, rem);
}

// A quotient much shorter than the divisor (t + 1 < n limbs): the top 2t
// limbs of u over the top t + 1 limbs of w give a trial quotient at most two
// too large, and the low limbs of w times it, subtracted, correct it.
void DivideShortQuotient(const int64_t* u, size_t m, const int64_t* w, size_t n, int64_t base,
                         int64_t* q, int64_t* rem) {
  const size_t t = m - n + 1;
  const size_t p = t + 1;
  const size_t low = n - p;
  TWorkspace rBuf(n + 1, 0);
  int64_t* r = rBuf.limbs();
  DivideAny(u + low, m - low, w + low, p, base, q, r + low);
  std::copy(u, u + low, r);
  const size_t dLen = t + low;
  {
    TWorkspace d(dLen);
    MulLimbs(q, t, w, low, d.limbs(), base);
    int64_t borrow = SubLimbsInPlace(r, d.limbs(), dLen, base);
    borrow = -PropagateLimbs(r + dLen, n + 1 - dLen, -borrow, base);
    while (borrow != 0) {
      int64_t carry = AddLimbsInPlace(r, w, n, base);
      carry = PropagateLimbs(r + n, 1, carry, base);
      if (carry != 0) borrow = 0;
      PropagateLimbs(q, t, -1, base);
    }
  }
  std::copy(r, r + n, rem);
}

// A quotient at least as long as the divisor less one: the dividend in
// n-limb blocks from the top, each step dividing (remainder, next block).
void DivideLongQuotient(const int64_t* u, size_t m, const int64_t* w, size_t n, int64_t base,
                        int64_t* q, int64_t* rem) {
  const size_t t = m - n + 1;
  const size_t c = (m - n) / n;
  const size_t L = c * n;  // the top part u[L .. m) has n to 2n - 1 limbs
  const PaddedDivisor p(w, n);
  TWorkspace rBuf(n, 0);
  int64_t* r = rBuf.limbs();
  const size_t topQuotient = t - L;
  if (topQuotient < n / 2) {
    DivideAny(u + L, m - L, w, n, base, q + L, r);
  } else {
    TWorkspace hi(n, 0);
    std::copy(u + L + n, u + m, hi.limbs());
    DivideStep(p, u + L, hi.limbs(), base, q + L, topQuotient, r);
  }
  for (size_t i = c; i-- > 0;) DivideStep(p, u + i * n, r, base, q + i * n, n, r);
  std::copy(r, r + n, rem);
}

void DivideAny(const int64_t* u, size_t m, const int64_t* w, size_t n, int64_t base, int64_t* q,
               int64_t* rem) {
  switch (DivisionPath(n, m - n + 1, base, TDivisionRule::kInside)) {
    case TDivision::kSchoolbook:
    case TDivision::kWideSchoolbook:
    case TDivision::kInterleaved:  // whole divisions only: not inside
    case TDivision::kWordDivisor:
    case TDivision::kRowLanes:
    case TDivision::kSmallDivisor:
      SchoolbookDivide(u, m, w, n, w[n - 1] * base + w[n - 2], base, q, rem);
      return;
    case TDivision::kShortQuotient:
      DivideShortQuotient(u, m, w, n, base, q, rem);
      return;
    case TDivision::kNewton:
      NewtonDivide(u, m, w, n, base, q, rem);
      return;
    case TDivision::kBlocks:
      DivideLongQuotient(u, m, w, n, base, q, rem);
      return;
  }
}

}  // namespace

void RecursiveDivide(const int64_t* u, size_t m, const int64_t* w, size_t n, int64_t base,
                     int64_t* q, int64_t* rem) {
  DivideAny(u, m, w, n, base, q, rem);
}

}  // namespace vorlane::bigint_detail
