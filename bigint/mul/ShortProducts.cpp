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
#include "limbs/Dividers.h"

#include <algorithm>

namespace vorlane::bigint_detail {

namespace {

// The carries into a block's limbs from its masks (see limbs/AddSub.cpp).
inline uint64_t CarriesIn(uint64_t g, uint64_t p, size_t len, uint64_t& carry) {
  const uint64_t x = g | p;
  uint64_t t = 0;
  const bool o1 = __builtin_add_overflow(x, g, &t);
  const bool o2 = __builtin_add_overflow(t, carry, &t);
  const uint64_t in = t ^ x ^ g;
  carry = len == 64 ? static_cast<uint64_t>(o1 || o2) : (in >> len) & 1;
  return in;
}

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
