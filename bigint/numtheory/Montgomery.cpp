// Montgomery products for one odd modulus.
#include "binary/WordOps.h"

#include <algorithm>
#include <vector>

namespace vorlane::bigint_detail {

Montgomery::Montgomery(const TWords& modulus) : m_(modulus), n_(modulus.size()) {
  // Newton's iteration doubles the correct low bits of 1/m0 each step,
  // starting from m0 itself (right to 3 bits for any odd m0).
  const uint64_t m0 = m_[0];
  uint64_t x = m0;
  for (int i = 0; i < 5; ++i) x *= 2 - m0 * x;
  inv_ = uint64_t{0} - x;
  t_.assign(2 * n_ + 2, 0);
  c_.assign(n_, 0);
  // R mod m and R^2 mod m by division.
  TWords r(n_ + 1, 0), rem;
  r[n_] = 1;
  DivRemWords(r, m_, nullptr, rem);
  one_ = rem;
  one_.resize(n_, 0);
  TWords r2(2 * n_ + 1, 0);
  r2[2 * n_] = 1;
  DivRemWords(r2, m_, nullptr, rem);
  r2_ = rem;
  r2_.resize(n_, 0);
}

void Montgomery::Redc(uint64_t* t, uint64_t* r) const {
  const size_t n = n_;
  const uint64_t* m = m_.data();
  // Each step clears the lowest word; the carries are kept apart and added
  // in one pass at the end.
  uint64_t* c = c_.data();
  for (size_t i = 0; i < n; ++i) {
    const uint64_t u = t[i] * inv_;
    c[i] = AddMul1(t + i, m, n, u);
  }
  const uint64_t carry = AddN(r, t + n, c, n);
  if (carry != 0 || CompareWords(r, n, m, n) >= 0) SubN(r, r, m, n);
}

void Montgomery::Mul(const uint64_t* a, const uint64_t* b, uint64_t* r) const {
  uint64_t* t = t_.data();
  MulWords(a, n_, b, n_, t);
  Redc(t, r);
}

void Montgomery::Sqr(const uint64_t* a, uint64_t* r) const {
  uint64_t* t = t_.data();
  SqrWords(a, n_, t);
  Redc(t, r);
}

void Montgomery::To(const TWords& x, uint64_t* r) const {
  TWords reduced;
  const TWords* src = &x;
  if (CompareWords(x.data(), x.size(), m_.data(), n_) >= 0) {
    DivRemWords(x, m_, nullptr, reduced);
    src = &reduced;
  }
  TWords padded(n_, 0);
  std::copy(src->begin(), src->end(), padded.begin());
  Mul(padded.data(), r2_.data(), r);
}

TWords Montgomery::From(const uint64_t* a) const {
  std::vector<uint64_t> t(2 * n_, 0);
  std::copy(a, a + n_, t.begin());
  TWords r(n_, 0);
  Redc(t.data(), r.data());
  Normalise(r);
  return r;
}

}  // namespace vorlane::bigint_detail
