// Products and squares of short limb arrays, for the lengths where the set-up
// of the longer engines (packing into coefficients, work areas, recursion)
// would cost more than the limb products themselves.
//
// The column sums are formed in 64-bit words without any carry: a product
// of two limbs is below 2^40 and a column of these lengths holds at most a
// few hundred of them. The columns are then split into limbs without a
// serial chain through them: each column c splits on its own into three
// digits, c = d0 + d1 B + d2 B^2, and the digits that land on one limb add
// up to s < 3B (d2 is below the number of terms, at most B); s splits into
// its limb and a carry of 0, 1 or 2 into the next limb, which leaves each
// limb at most B + 1; the last carries of 0 or 1 are settled a block of 64
// limbs at a time by the masks of limbs/AddSub.cpp.
#include "mul/LimbProducts.h"

#include "cpu/Kernels.h"
#include "limbs/AddSub.h"
#include "limbs/Dividers.h"

#include <algorithm>

namespace vorlane::bigint_detail {

namespace {


// The split for one base, known when compiling so that every division by B
// and B^2 is a multiplication by a constant.
template <uint64_t B>
void CarryColumnsIn(const int64_t* col, size_t m, int64_t* r) {
  uint64_t d1prev = 0, d2prev = 0, d2prev2 = 0, eprev = 0, carry = 0;
  for (size_t i = 0; i < m; i += 64) {
    const size_t len = std::min<size_t>(64, m - i);
    uint64_t g = 0, p = 0;
    for (size_t k = 0; k < len; ++k) {
      const auto c = static_cast<uint64_t>(col[i + k]);
      const uint64_t q = c / B;
      const uint64_t d2 = c / (B * B);
      const uint64_t d1 = q - d2 * B;
      const uint64_t s = (c - q * B) + d1prev + d2prev2;
      const uint64_t e = static_cast<uint64_t>(s >= B) + static_cast<uint64_t>(s >= 2 * B);
      const uint64_t t = s - e * B + eprev;
      g |= static_cast<uint64_t>(t >= B) << k;
      p |= static_cast<uint64_t>(t == B - 1) << k;
      r[i + k] = static_cast<int64_t>(t);
      d2prev2 = d2prev;
      d2prev = d2;
      d1prev = d1;
      eprev = e;
    }
    const uint64_t in = CarriesIn(g, p, len, carry);
    for (size_t k = 0; k < len; ++k) {
      const auto v = static_cast<uint64_t>(r[i + k]) + ((in >> k) & 1);
      r[i + k] = static_cast<int64_t>(v >= B ? v - B : v);
    }
  }
}

}  // namespace

void CarryColumnsToLimbs(const int64_t* col, size_t m, size_t terms, int64_t* r, int64_t base) {
  if (terms <= static_cast<size_t>(base)) {
    switch (base) {
      case 100000: return CarryColumnsIn<100000>(col, m, r);
      case 10: return CarryColumnsIn<10>(col, m, r);
      case 100: return CarryColumnsIn<100>(col, m, r);
      case 1000: return CarryColumnsIn<1000>(col, m, r);
      case 10000: return CarryColumnsIn<10000>(col, m, r);
      case 1000000: return CarryColumnsIn<1000000>(col, m, r);
      default: break;
    }
  }
  // Small bases with many terms, or another base: one limb after another.
  const auto B = static_cast<uint64_t>(base);
  const Divider byB = BaseDivider(B);
  uint64_t carry = 0;
  for (size_t k = 0; k < m; ++k) {
    const uint64_t t = static_cast<uint64_t>(col[k]) + carry;
    carry = byB.Div(t);
    r[k] = static_cast<int64_t>(t - carry * B);
  }
}

namespace {

// The product of operands of up to four limbs, each taken as two double
// limbs of base X = B^2 (A = A0 + A1 X): four word products whose columns
// split by X on their own, then a carry of at most three along four digits,
// and each digit back into two limbs. For bases up to 10^5 (a column, below
// 2 X^2, then fits 2^69 and drops the factor 2^k of X to fit a word; for
// smaller bases it fits a word outright).
template <uint64_t B>
void PairMulIn(const int64_t* a, size_t na, const int64_t* b, size_t nb, int64_t* r) {
  constexpr uint64_t X = B * B;
  auto pair = [](const int64_t* v, size_t n, size_t at) -> uint64_t {
    const uint64_t lo = at < n ? static_cast<uint64_t>(v[at]) : 0;
    const uint64_t hi = at + 1 < n ? static_cast<uint64_t>(v[at + 1]) : 0;
    return lo + hi * B;
  };
  const uint64_t a0 = pair(a, na, 0), a1 = pair(a, na, 2);
  const uint64_t b0 = pair(b, nb, 0), b1 = pair(b, nb, 2);
  const u128 p[3] = {static_cast<u128>(a0) * b0,
                     static_cast<u128>(a0) * b1 + static_cast<u128>(a1) * b0,
                     static_cast<u128>(a1) * b1};
  uint64_t q[3], rem[3];
  for (int k = 0; k < 3; ++k) {
    if constexpr (B == 100000) {
      // X = 2^10 * 5^10: the column without its factor 2^10 fits a word.
      q[k] = static_cast<uint64_t>(p[k] >> 10) / 9765625;
    } else {
      q[k] = static_cast<uint64_t>(p[k]) / X;
    }
    rem[k] = static_cast<uint64_t>(p[k]) - q[k] * X;
  }
  uint64_t d[4] = {rem[0], rem[1] + q[0], rem[2] + q[1], q[2]};
  // d[1] < 2X, d[2] < 3X + 1: carries of at most one and three.
  const uint64_t c1 = d[1] >= X ? 1 : 0;
  d[1] -= c1 * X;
  d[2] += c1;
  const uint64_t c2 = static_cast<uint64_t>(d[2] >= X) + static_cast<uint64_t>(d[2] >= 2 * X) +
                      static_cast<uint64_t>(d[2] >= 3 * X);
  d[2] -= c2 * X;
  d[3] += c2;
  const size_t n = na + nb;
  for (size_t k = 0; 2 * k < n; ++k) {
    const uint64_t h = d[k] / B;
    r[2 * k] = static_cast<int64_t>(d[k] - h * B);
    if (2 * k + 1 < n) r[2 * k + 1] = static_cast<int64_t>(h);
  }
}

}  // namespace

bool PairMulLimbs(const int64_t* a, size_t na, const int64_t* b, size_t nb, int64_t* r,
                  int64_t base) {
  switch (base) {
    case 100000: PairMulIn<100000>(a, na, b, nb, r); return true;
    case 10000: PairMulIn<10000>(a, na, b, nb, r); return true;
    case 1000: PairMulIn<1000>(a, na, b, nb, r); return true;
    case 100: PairMulIn<100>(a, na, b, nb, r); return true;
    case 10: PairMulIn<10>(a, na, b, nb, r); return true;
    default: return false;
  }
}

void ShortMulLimbs(const int64_t* a, size_t na, const int64_t* b, size_t nb, int64_t* r,
                   int64_t base) {
  if (na < nb) {  // rows from the longer operand, columns from the shorter
    std::swap(a, b);
    std::swap(na, nb);
  }
  int64_t col[2 * kShortProductMaxLimbs];
  std::fill(col, col + na + nb, 0);
  if (nb <= 2) {
    for (size_t j = 0; j < nb; ++j)
      for (size_t i = 0; i < na; ++i) col[i + j] += a[i] * b[j];
  } else {
    Kernels().accumulateSigned(col, a, na, b, nb);
  }
  CarryColumnsToLimbs(col, na + nb, nb, r, base);
}

}  // namespace vorlane::bigint_detail
