// Word division: by one word through its reciprocal, and long division
// with a normalised divisor.
#include "binary/WordOps.h"

#include <bit>

namespace vorlane::bigint_detail {


// w := w / d in place (any nonzero d); returns the remainder.
uint64_t DivRem1(uint64_t* w, size_t n, uint64_t d) {
  const int shift = std::countl_zero(d);
  const WordDivider div(d << shift);
  uint64_t r = 0;
  if (shift == 0) {
    for (size_t i = n; i-- > 0;) w[i] = div.Div(r, w[i], r);
    return r;
  }
  // The dividend is shifted on the fly by the divisor's normalising shift.
  for (size_t i = n; i-- > 0;) {
    const uint64_t x = w[i];
    const uint64_t u1 = (r << shift) | (x >> (64 - shift));
    const uint64_t u0 = x << shift;
    uint64_t rn = 0;
    // q of (r:x) / d equals the quotient of the shifted pair by the shifted d.
    w[i] = div.Div(u1, u0, rn);
    r = rn >> shift;
  }
  return r;
}

uint64_t RemWord(const uint64_t* w, size_t n, uint64_t d) {
  const int shift = std::countl_zero(d);
  const WordDivider div(d << shift);
  uint64_t r = 0;
  for (size_t i = n; i-- > 0;) {
    const uint64_t x = w[i];
    if (shift == 0) {
      div.Div(r, x, r);
    } else {
      uint64_t rn = 0;
      div.Div((r << shift) | (x >> (64 - shift)), x << shift, rn);
      r = rn >> shift;
    }
  }
  return r;
}

void DivRemWords(const TWords& u, const TWords& v, TWords* q, TWords& r) {
  const size_t nu = u.size(), nv = v.size();
  if (CompareWords(u.data(), nu, v.data(), nv) < 0) {
    if (q != nullptr) q->clear();
    r = u;
    return;
  }
  if (nv == 1) {
    TWords w = u;
    const uint64_t rem = DivRem1(w.data(), nu, v[0]);
    Normalise(w);
    if (q != nullptr) *q = std::move(w);
    r.assign(1, rem);
    Normalise(r);
    return;
  }
  // Long division with the divisor shifted so its top bit is set: each
  // trial quotient word from the top two words is then at most two too
  // large, and one test against the next word leaves at most one.
  const int s = std::countl_zero(v.back());
  TWords vn(nv), un(nu + 1);
  if (s == 0) {
    std::copy(v.begin(), v.end(), vn.begin());
    std::copy(u.begin(), u.end(), un.begin());
    un[nu] = 0;
  } else {
    for (size_t i = nv; i-- > 1;) vn[i] = (v[i] << s) | (v[i - 1] >> (64 - s));
    vn[0] = v[0] << s;
    un[nu] = u[nu - 1] >> (64 - s);
    for (size_t i = nu; i-- > 1;) un[i] = (u[i] << s) | (u[i - 1] >> (64 - s));
    un[0] = u[0] << s;
  }
  const WordDivider div(vn[nv - 1]);
  const uint64_t vtop = vn[nv - 1], vnext = vn[nv - 2];
  const size_t m = nu - nv;
  if (q != nullptr) q->assign(m + 1, 0);
  for (size_t j = m + 1; j-- > 0;) {
    const uint64_t u2 = un[j + nv], u1 = un[j + nv - 1], u0 = un[j + nv - 2];
    uint64_t qhat = 0, rhat = 0;
    bool rhatOverflow = false;
    if (u2 >= vtop) {
      qhat = ~uint64_t{0};
      const u128 t = static_cast<u128>(u1) + vtop;
      rhat = Lo(t);
      rhatOverflow = Hi(t) != 0;
    } else {
      qhat = div.Div(u2, u1, rhat);
    }
    while (!rhatOverflow) {
      const u128 lhs = static_cast<u128>(qhat) * vnext;
      const u128 rhs = (static_cast<u128>(rhat) << 64) | u0;
      if (lhs <= rhs) break;
      --qhat;
      const u128 t = static_cast<u128>(rhat) + vtop;
      rhat = Lo(t);
      rhatOverflow = Hi(t) != 0;
    }
    const uint64_t borrow = SubMul1(un.data() + j, vn.data(), nv, qhat);
    const uint64_t top = un[j + nv];
    un[j + nv] = top - borrow;
    if (top < borrow) {
      // The trial quotient was one too large: add the divisor back.
      --qhat;
      const uint64_t c = AddN(un.data() + j, un.data() + j, vn.data(), nv);
      un[j + nv] += c;
    }
    if (q != nullptr) (*q)[j] = qhat;
  }
  r.assign(nv, 0);
  if (s == 0) {
    std::copy(un.begin(), un.begin() + static_cast<std::ptrdiff_t>(nv), r.begin());
  } else {
    for (size_t i = 0; i + 1 < nv; ++i) r[i] = (un[i] >> s) | (un[i + 1] << (64 - s));
    r[nv - 1] = (un[nv - 1] >> s) | (un[nv] << (64 - s));
  }
  Normalise(r);
  if (q != nullptr) Normalise(*q);
}

}  // namespace vorlane::bigint_detail
