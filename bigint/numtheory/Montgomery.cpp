// Montgomery products for one odd modulus.
#include "binary/WordOps.h"
#include "tuning/Thresholds.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace vorlane::bigint_detail {

Montgomery::Montgomery(const TWords& modulus) : m_(modulus), n_(modulus.size()) {
  // Newton's iteration doubles the correct low bits of 1/m0 each step,
  // starting from m0 itself (right to 3 bits for any odd m0).
  const uint64_t m0 = m_[0];
  uint64_t x = m0;
  for (int i = 0; i < 5; ++i) x *= 2 - m0 * x;
  inv_ = uint64_t{0} - x;
  fixed_ = FixedFor(n_);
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

namespace {

// a b / R mod m for moduli of N words, one word of a at a time with the
// product and the reduction interleaved (each step adds a[i] b and then a
// multiple of m that clears the low word), so that the N + 2 words of the
// running sum stay in registers and no row is a call. For the moduli of
// everyday sizes, up to 1024 bits, where the separate product and
// reduction through the row kernels cost twice as much; longer moduli
// keep those, whose mulx rows run faster than these word steps.
template <size_t N>
void MulFixed(const uint64_t* a, const uint64_t* b, uint64_t* r, const uint64_t* m, uint64_t inv) {
  uint64_t t[N + 2] = {};
  for (size_t i = 0; i < N; ++i) {
    uint64_t c = 0;
    for (size_t j = 0; j < N; ++j) {
      const u128 p = static_cast<u128>(a[i]) * b[j] + t[j] + c;
      t[j] = Lo(p);
      c = Hi(p);
    }
    const u128 s = static_cast<u128>(t[N]) + c;
    t[N] = Lo(s);
    t[N + 1] = Hi(s);
    const uint64_t u = t[0] * inv;
    u128 p = static_cast<u128>(u) * m[0] + t[0];
    c = Hi(p);
    for (size_t j = 1; j < N; ++j) {
      p = static_cast<u128>(u) * m[j] + t[j] + c;
      t[j - 1] = Lo(p);
      c = Hi(p);
    }
    const u128 top = static_cast<u128>(t[N]) + c;
    t[N - 1] = Lo(top);
    t[N] = t[N + 1] + Hi(top);
  }
  // The sum is below 2m: subtract m once when it is not below it.
  bool subtract = t[N] != 0;
  if (!subtract) {
    subtract = true;
    for (size_t j = N; j-- > 0;) {
      if (t[j] != m[j]) {
        subtract = t[j] > m[j];
        break;
      }
    }
  }
  if (subtract) {
    uint64_t borrow = 0;
    for (size_t j = 0; j < N; ++j) {
      const u128 d = static_cast<u128>(t[j]) - m[j] - borrow;
      r[j] = Lo(d);
      borrow = Hi(d) != 0 ? 1 : 0;
    }
  } else {
    for (size_t j = 0; j < N; ++j) r[j] = t[j];
  }
}

using FixedMul = Montgomery::FixedMul;

template <size_t... I>
constexpr std::array<FixedMul, sizeof...(I)> FixedTable(std::index_sequence<I...>) {
  return {&MulFixed<I + 1>...};
}

// Moduli of 1 to 16 words; tuning/ says up to which length they run.
constexpr auto kFixed = FixedTable(std::make_index_sequence<16>{});

}  // namespace

Montgomery::FixedMul Montgomery::FixedFor(size_t n) {
  return n <= std::min(kFixed.size(), Tuning().montgomeryStepsUpToWords) ? kFixed[n - 1] : nullptr;
}

void Montgomery::Mul(const uint64_t* a, const uint64_t* b, uint64_t* r) const {
  if (fixed_ != nullptr) {
    fixed_(a, b, r, m_.data(), inv_);
    return;
  }
  uint64_t* t = t_.data();
  MulWords(a, n_, b, n_, t);
  Redc(t, r);
}

void Montgomery::Sqr(const uint64_t* a, uint64_t* r) const {
  if (fixed_ != nullptr) {
    fixed_(a, a, r, m_.data(), inv_);
    return;
  }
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
