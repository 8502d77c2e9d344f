// Limb-array products: a vectorised schoolbook kernel and a Karatsuba
// recursion whose intermediate results are kept normalised, so that it stays
// exact for every operand length.
//
// A limb is below 10^6 < 2^20, so it fits 32 bits and a product of two limbs
// is below 2^40: a column of up to 2^22 products is summed in 64 bits without
// any carry, and the 32x32-bit products map onto vector multiplies.
#include "UBigIntsV4Internal.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vorlane::bigint_detail {

size_t KaratsubaThreshold = 48;

namespace {

using Limb = uint32_t;

// Rows of a schoolbook product accumulated per call; keeps every column
// below 2^62.
constexpr size_t kMaxRows = size_t{1} << 22;

struct Ctx {
  Limb base;
  Divider div;
};

// acc[i + j] += a[i] * b[j] for i < na, j < nb, four rows at a time so that
// each column is loaded and stored once per four products.
template <bool Avx2>
inline void AccumulateImpl(uint64_t* __restrict acc, const Limb* __restrict a, size_t na,
                           const Limb* __restrict b, size_t nb) {
  size_t i = 0;
  if (nb >= 4) {
    for (; i + 4 <= na; i += 4) {
      const Limb a0 = a[i], a1 = a[i + 1], a2 = a[i + 2], a3 = a[i + 3];
      uint64_t* __restrict r = acc + i;
      r[0] += uint64_t{a0} * b[0];
      r[1] += uint64_t{a0} * b[1] + uint64_t{a1} * b[0];
      r[2] += uint64_t{a0} * b[2] + uint64_t{a1} * b[1] + uint64_t{a2} * b[0];
      for (size_t k = 3; k < nb; ++k)
        r[k] += uint64_t{a0} * b[k] + uint64_t{a1} * b[k - 1] + uint64_t{a2} * b[k - 2] +
                uint64_t{a3} * b[k - 3];
      r[nb] += uint64_t{a1} * b[nb - 1] + uint64_t{a2} * b[nb - 2] + uint64_t{a3} * b[nb - 3];
      r[nb + 1] += uint64_t{a2} * b[nb - 1] + uint64_t{a3} * b[nb - 2];
      r[nb + 2] += uint64_t{a3} * b[nb - 1];
    }
  }
  for (; i < na; ++i) {
    const Limb ai = a[i];
    uint64_t* __restrict r = acc + i;
    for (size_t j = 0; j < nb; ++j) r[j] += uint64_t{ai} * b[j];
  }
}

__attribute__((target("avx2"))) void AccumulateAvx2(uint64_t* acc, const Limb* a, size_t na,
                                                    const Limb* b, size_t nb) {
  AccumulateImpl<true>(acc, a, na, b, nb);
}

void AccumulateDefault(uint64_t* acc, const Limb* a, size_t na, const Limb* b, size_t nb) {
  AccumulateImpl<false>(acc, a, na, b, nb);
}

using AccumulateFn = void (*)(uint64_t*, const Limb*, size_t, const Limb*, size_t);

AccumulateFn ChooseAccumulate() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") ? AccumulateAvx2 : AccumulateDefault;
}

const AccumulateFn Accumulate = ChooseAccumulate();

// Splits n column sums (each below 2^63 minus a carry) into limbs; returns
// the carry out of the top.
uint64_t CarryColumns(const uint64_t* acc, size_t n, Limb* r, const Ctx& c) {
  uint64_t carry = 0;
  for (size_t k = 0; k < n; ++k) {
    const uint64_t t = acc[k] + carry;
    carry = c.div.Div(t);
    r[k] = static_cast<Limb>(t - carry * c.base);
  }
  return carry;
}

// Zeroed column sums; the short ones of the Karatsuba leaves stay on the stack.
class ColumnBuffer {
 public:
  explicit ColumnBuffer(size_t n) {
    if (n <= kLocal) {
      std::fill(local_, local_ + n, 0);
      data_ = local_;
    } else {
      heap_.assign(n, 0);
      data_ = heap_.data();
    }
  }
  uint64_t* data() { return data_; }
  uint64_t& operator[](size_t i) { return data_[i]; }

 private:
  static constexpr size_t kLocal = 512;
  uint64_t local_[kLocal];
  std::vector<uint64_t> heap_;
  uint64_t* data_;
};

// r[0 .. na+nb) := a * b by schoolbook, na <= kMaxRows.
void SchoolMul(const Limb* a, size_t na, const Limb* b, size_t nb, Limb* r, const Ctx& c) {
  if (na > nb) {
    std::swap(a, b);
    std::swap(na, nb);
  }
  ColumnBuffer acc(na + nb + 3);
  Accumulate(acc.data(), a, na, b, nb);
  CarryColumns(acc.data(), na + nb, r, c);
}

void SchoolSquare(const Limb* a, size_t n, Limb* r, const Ctx& c) {
  ColumnBuffer acc(2 * n + 3);
  // Cross products a[i] * a[j], i < j, in blocks of four rows: the triangle
  // inside the block by hand, the rectangle to its right by the kernel.
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    for (size_t s = i; s < i + 4; ++s)
      for (size_t t = s + 1; t < i + 4; ++t) acc[s + t] += uint64_t{a[s]} * a[t];
    if (i + 4 < n) Accumulate(acc.data() + 2 * i + 4, a + i, 4, a + i + 4, n - i - 4);
  }
  for (; i < n; ++i)
    for (size_t t = i + 1; t < n; ++t) acc[i + t] += uint64_t{a[i]} * a[t];
  for (size_t k = 0; k < 2 * n; ++k) acc[k] *= 2;
  for (size_t k = 0; k < n; ++k) acc[2 * k] += uint64_t{a[k]} * a[k];
  CarryColumns(acc.data(), 2 * n, r, c);
}

// r[0 .. n) += x[0 .. m), m <= n, carry rippling up to r[n-1]; returns the
// carry out of the top.
Limb AddInto(Limb* r, size_t n, const Limb* x, size_t m, Limb base) {
  Limb carry = 0;
  size_t i = 0;
  for (; i < m; ++i) {
    Limb s = r[i] + x[i] + carry;
    carry = s >= base ? 1 : 0;
    r[i] = s - carry * base;
  }
  for (; carry != 0 && i < n; ++i) {
    Limb s = r[i] + carry;
    carry = s >= base ? 1 : 0;
    r[i] = s - carry * base;
  }
  return carry;
}

// r[0 .. n) -= x[0 .. m), m <= n; the result is known not to be negative.
void SubFrom(Limb* r, size_t n, const Limb* x, size_t m, Limb base) {
  Limb borrow = 0;
  size_t i = 0;
  for (; i < m; ++i) {
    const Limb y = x[i] + borrow;
    borrow = r[i] < y ? 1 : 0;
    r[i] = r[i] + borrow * base - y;
  }
  for (; borrow != 0 && i < n; ++i) {
    borrow = r[i] == 0 ? 1 : 0;
    r[i] = r[i] + borrow * base - 1;
  }
}

// s[0 .. h) := lo[0 .. h) + hi[0 .. l), l <= h; returns the carry (0 or 1).
Limb SumHalves(const Limb* lo, size_t h, const Limb* hi, size_t l, Limb* s, Limb base) {
  std::memcpy(s, lo, h * sizeof(Limb));
  return AddInto(s, h, hi, l, base);
}

size_t WorkSize(size_t n) {
  size_t w = 0;
  while (n > KaratsubaThreshold) {
    const size_t h = (n + 1) / 2;
    w += 4 * h + 2;
    n = h;
  }
  return w + 8;
}

// Karatsuba on n-limb halves split as lo (h = ceil(n/2) limbs) and hi (l):
// with s = lo + hi of each operand, carried into h limbs and a bit c,
//   a*b = r0 + (m - r0 - r1) B^h + r1 B^2h,  r0 = lo*lo', r1 = hi*hi',
//   m = (sa + ca B^h)(sb + cb B^h).
// Every piece is a normalised number, so the limbs never outgrow 32 bits.
// Work area per level: m (2h+2 limbs), sa and sb (h each).
void KMul(const Limb* a, const Limb* b, size_t n, Limb* r, Limb* w, const Ctx& c) {
  if (n <= KaratsubaThreshold) {
    SchoolMul(a, n, b, n, r, c);
    return;
  }
  const size_t h = (n + 1) / 2, l = n - h;
  Limb* m = w;
  Limb* sa = w + 2 * h + 2;
  Limb* sb = sa + h;
  Limb* next = sb + h;
  const Limb ca = SumHalves(a, h, a + h, l, sa, c.base);
  const Limb cb = SumHalves(b, h, b + h, l, sb, c.base);
  KMul(a, b, h, r, next, c);
  KMul(a + h, b + h, l, r + 2 * h, next, c);
  KMul(sa, sb, h, m, next, c);
  m[2 * h] = 0;
  m[2 * h + 1] = 0;
  const Limb one = 1;
  if (ca != 0) AddInto(m + h, h + 2, sb, h, c.base);
  if (cb != 0) AddInto(m + h, h + 2, sa, h, c.base);
  if (ca != 0 && cb != 0) AddInto(m + 2 * h, 2, &one, 1, c.base);
  SubFrom(m, 2 * h + 2, r, 2 * h, c.base);
  SubFrom(m, 2 * h + 2, r + 2 * h, 2 * l, c.base);
  // The middle term is below 2 B^n, so n+1 limbs hold it.
  AddInto(r + h, 2 * n - h, m, std::min(2 * h + 2, n + 1), c.base);
}

void KSquare(const Limb* a, size_t n, Limb* r, Limb* w, const Ctx& c) {
  if (n <= KaratsubaThreshold) {
    SchoolSquare(a, n, r, c);
    return;
  }
  const size_t h = (n + 1) / 2, l = n - h;
  Limb* m = w;
  Limb* s = w + 2 * h + 2;
  Limb* next = s + 2 * h;
  const Limb cs = SumHalves(a, h, a + h, l, s, c.base);
  KSquare(a, h, r, next, c);
  KSquare(a + h, l, r + 2 * h, next, c);
  KSquare(s, h, m, next, c);
  m[2 * h] = 0;
  m[2 * h + 1] = 0;
  if (cs != 0) {
    const Limb one = 1;
    AddInto(m + h, h + 2, s, h, c.base);
    AddInto(m + h, h + 2, s, h, c.base);
    AddInto(m + 2 * h, 2, &one, 1, c.base);
  }
  SubFrom(m, 2 * h + 2, r, 2 * h, c.base);
  SubFrom(m, 2 * h + 2, r + 2 * h, 2 * l, c.base);
  AddInto(r + h, 2 * n - h, m, std::min(2 * h + 2, n + 1), c.base);
}

// r[0 .. na+nb) := a * b for any lengths; r is cleared here.
void MulAny(const Limb* a, size_t na, const Limb* b, size_t nb, Limb* r, const Ctx& c) {
  if (na < nb) {
    std::swap(a, b);
    std::swap(na, nb);
  }
  std::fill(r, r + na + nb, 0);
  if (nb == 0) return;
  if (nb <= KaratsubaThreshold) {
    // Schoolbook in slices of rows so that no column overflows.
    std::vector<Limb> piece(nb + std::min(na, kMaxRows));
    for (size_t off = 0; off < na; off += kMaxRows) {
      const size_t len = std::min(kMaxRows, na - off);
      SchoolMul(a + off, len, b, nb, piece.data(), c);
      AddInto(r + off, na + nb - off, piece.data(), len + nb, c.base);
    }
    return;
  }
  // Balanced pieces of nb limbs of the longer operand, each by Karatsuba.
  std::vector<Limb> work(WorkSize(nb));
  std::vector<Limb> piece(2 * nb);
  size_t off = 0;
  for (; off + nb <= na; off += nb) {
    KMul(a + off, b, nb, piece.data(), work.data(), c);
    AddInto(r + off, na + nb - off, piece.data(), 2 * nb, c.base);
  }
  if (off < na) {
    const size_t rest = na - off;
    std::vector<Limb> tail(rest + nb);
    MulAny(b, nb, a + off, rest, tail.data(), c);
    AddInto(r + off, na + nb - off, tail.data(), rest + nb, c.base);
  }
}

std::vector<Limb> ToLimbs(const int64_t* a, size_t n) { return std::vector<Limb>(a, a + n); }

}  // namespace

void MulLimbs(const int64_t* a, size_t na, const int64_t* b, size_t nb, int64_t* r,
              int64_t base) {
  const Ctx c{static_cast<Limb>(base), Divider(static_cast<uint64_t>(base))};
  const std::vector<Limb> x = ToLimbs(a, na);
  const std::vector<Limb> y = ToLimbs(b, nb);
  std::vector<Limb> p(na + nb);
  MulAny(x.data(), na, y.data(), nb, p.data(), c);
  std::copy(p.begin(), p.end(), r);
}

void SquareLimbs(const int64_t* a, size_t n, int64_t* r, int64_t base) {
  const Ctx c{static_cast<Limb>(base), Divider(static_cast<uint64_t>(base))};
  const std::vector<Limb> x = ToLimbs(a, n);
  std::vector<Limb> p(2 * n);
  if (n > kMaxRows) {
    MulAny(x.data(), n, x.data(), n, p.data(), c);
  } else if (n <= KaratsubaThreshold) {
    SchoolSquare(x.data(), n, p.data(), c);
  } else {
    std::vector<Limb> work(WorkSize(n) + 2 * n);
    KSquare(x.data(), n, p.data(), work.data(), c);
  }
  std::copy(p.begin(), p.end(), r);
}

}  // namespace vorlane::bigint_detail
