// Limb-array products: a vectorised schoolbook kernel, Karatsuba blocks of a
// few levels that never carry inside, and normalised Karatsuba levels that
// join the blocks of longer operands, so that products stay exact for every
// length.
//
// A limb is below 10^6 < 2^20, so it fits 32 bits and a product of two limbs
// is below 2^40: a column of up to 2^22 products is summed in 64 bits without
// any carry, and the 32x32-bit products map onto vector multiplies.
#include "cpu/Kernels.h"
#include "limbs/Carry.h"
#include "mul/LimbProducts.h"
#include "tuning/Thresholds.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vorlane::bigint_detail {

namespace {

using Limb = uint32_t;

// Rows of a schoolbook product accumulated per call; keeps every column
// below 2^62.
constexpr size_t kMaxRows = size_t{1} << 22;

struct Ctx {
  Limb base;
  Divider div;
  int lazyLevels;
  size_t leaf;  // the schoolbook's longest operand (tuning/)
};

// Levels of the lazy recursion for a base (see LazyMul): operand limbs stay
// below 2^31 and result limbs below 2^62.
int LazyLevels(uint64_t base, size_t leaf) {
  int levels = 0;
  const long double limit = 4611686018427387904.0L;  // 2^62
  while (levels < 12) {
    const long double grow = static_cast<long double>(uint64_t{1} << (3 * (levels + 1)));
    const long double sum = grow * static_cast<long double>(leaf) * static_cast<long double>(base) *
                            static_cast<long double>(base);
    if (sum >= limit || (base << (levels + 1)) >= (uint64_t{1} << 31)) break;
    ++levels;
  }
  return levels;
}

// The context of the last base and leaf size asked for, kept because every
// product needs one and almost all use the same base.
const Ctx& MakeCtx(int64_t base) {
  thread_local Ctx cached{0, Divider(), 0, 0};
  thread_local size_t cachedLeaf = 0;
  const size_t leaf = Tuning().karatsubaLeafLimbs;
  if (cached.base != static_cast<Limb>(base) || cachedLeaf != leaf) {
    const auto b = static_cast<uint64_t>(base);
    cached = Ctx{static_cast<Limb>(base), Divider(b), LazyLevels(b, leaf), leaf};
    cachedLeaf = leaf;
  }
  return cached;
}

// Through the kernel chosen for this processor (cpu/Kernels.h).
inline void AccumulateSigned(int64_t* acc, const int64_t* a, size_t na, const int64_t* b,
                             size_t nb) {
  Kernels().accumulateSigned(acc, a, na, b, nb);
}

// Splits n column sums (each below 2^63 minus a carry) into limbs; returns
// the carry out of the top.
uint64_t CarryColumns(const int64_t* acc, size_t n, Limb* r, const Ctx& c) {
  uint64_t carry = 0;
  for (size_t k = 0; k < n; ++k) {
    const uint64_t t = static_cast<uint64_t>(acc[k]) + carry;
    carry = c.div.Div(t);
    r[k] = static_cast<Limb>(t - carry * c.base);
  }
  return carry;
}

// The same for sums known to be below B^3 (short columns): each sum splits
// into three digits on its own, and only a carry of 0..3 runs along.
void CarryShortColumns(const int64_t* acc, size_t n, Limb* r, const Ctx& c) {
  const uint64_t B = c.base;
  uint64_t d1prev = 0, d2prev = 0, d2prev2 = 0, carry = 0;
  for (size_t k = 0; k < n; ++k) {
    const auto v = static_cast<uint64_t>(acc[k]);
    const uint64_t q = c.div.Div(v);
    const uint64_t d0 = v - q * B;
    const uint64_t q2 = c.div.Div(q);
    const uint64_t d1 = q - q2 * B;
    uint64_t t = d0 + d1prev + d2prev2 + carry;
    carry = 0;
    while (t >= B) {
      t -= B;
      ++carry;
    }
    r[k] = static_cast<Limb>(t);
    d2prev2 = d2prev;
    d2prev = q2;
    d1prev = d1;
  }
}

// Zeroed column sums; the short ones of the Karatsuba leaves stay on the stack.
class ColumnBuffer {
 public:
  explicit ColumnBuffer(size_t n, bool zero = true) {
    if (n <= kLocal) {
      if (zero) std::fill(local_, local_ + n, 0);
      data_ = local_;
    } else {
      heap_.assign(n, 0);
      data_ = heap_.data();
    }
  }
  int64_t* data() { return data_; }
  int64_t& operator[](size_t i) { return data_[i]; }

 private:
  static constexpr size_t kLocal = 512;
  int64_t local_[kLocal];
  std::vector<int64_t> heap_;
  int64_t* data_;
};

// Columns of at most `terms` products each.
void Carry(const int64_t* acc, size_t n, size_t terms, Limb* r, const Ctx& c) {
  const uint64_t B = c.base, top = (B - 1) * (B - 1);
  if (terms < B && terms * top < B * B * B - B) {
    CarryShortColumns(acc, n, r, c);
  } else {
    CarryColumns(acc, n, r, c);
  }
}

// r[0 .. na+nb) := a * b by schoolbook, na <= kMaxRows.
void SchoolMul(const Limb* a, size_t na, const Limb* b, size_t nb, Limb* r, const Ctx& c) {
  if (nb > na) {  // rows from the longer operand, columns from the shorter
    std::swap(a, b);
    std::swap(na, nb);
  }
  ColumnBuffer acc(na + nb + 3);
  ColumnBuffer x(na, false), y(nb, false);
  std::copy(a, a + na, x.data());
  std::copy(b, b + nb, y.data());
  AccumulateSigned(acc.data(), x.data(), na, y.data(), nb);
  Carry(acc.data(), na + nb, std::min(na, nb), r, c);
}

void SchoolSquare(const Limb* a, size_t n, Limb* r, const Ctx& c) {
  ColumnBuffer acc(2 * n + 3);
  ColumnBuffer x(n, false);
  std::copy(a, a + n, x.data());
  // Cross products a[i] * a[j], i < j, in blocks of four rows: the triangle
  // inside the block by hand, the rectangle to its right by the kernel.
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    for (size_t s = i; s < i + 4; ++s)
      for (size_t t = s + 1; t < i + 4; ++t) acc[s + t] += int64_t{a[s]} * a[t];
    if (i + 4 < n)
      AccumulateSigned(acc.data() + 2 * i + 4, x.data() + i, 4, x.data() + i + 4, n - i - 4);
  }
  for (; i < n; ++i)
    for (size_t t = i + 1; t < n; ++t) acc[i + t] += int64_t{a[i]} * a[t];
  for (size_t k = 0; k < 2 * n; ++k) acc[k] *= 2;
  for (size_t k = 0; k < n; ++k) acc[2 * k] += int64_t{a[k]} * a[k];
  Carry(acc.data(), 2 * n, n, r, c);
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

// m[0 .. mn) -= x[0 .. nx) + y[0 .. ny), nx >= ny, in one pass; the result is
// known not to be negative.
void SubTwoFrom(Limb* m, size_t mn, const Limb* x, size_t nx, const Limb* y, size_t ny,
                Limb base) {
  int64_t borrow = 0;
  const auto B = static_cast<int64_t>(base);
  size_t i = 0;
  for (; i < nx; ++i) {
    int64_t t = int64_t{m[i]} - x[i] - (i < ny ? y[i] : 0) - borrow;
    const int64_t b1 = t < 0 ? 1 : 0;
    t += b1 * B;
    const int64_t b2 = t < 0 ? 1 : 0;
    t += b2 * B;
    borrow = b1 + b2;
    m[i] = static_cast<Limb>(t);
  }
  for (; borrow != 0 && i < mn; ++i) {
    int64_t t = int64_t{m[i]} - borrow;
    borrow = t < 0 ? 1 : 0;
    m[i] = static_cast<Limb>(t + borrow * B);
  }
}

// s[0 .. h) := lo[0 .. h) + hi[0 .. l), l <= h; returns the carry (0 or 1).
Limb SumHalves(const Limb* lo, size_t h, const Limb* hi, size_t l, Limb* s, Limb base) {
  std::memcpy(s, lo, h * sizeof(Limb));
  return AddInto(s, h, hi, l, base);
}

// Lazy Karatsuba for blocks of at most c.lazyLevels levels above the
// leaves: limbs are signed and never carried inside the block. With the
// differences d = lo - hi of each operand,
//   a*b = r0 + (r0 + r1 - da*db) B^h + r1 B^2h.
// An operand limb at most doubles per level, and a result limb is at most
// eight times the bound of the level below (four sub-results of the same
// operands and one of doubled ones), starting from the leaves' column sums;
// LazyLevels keeps the first below 2^31 and the second below 2^62. The
// block's result is carried once, at the end.
size_t LazyLimit(const Ctx& c) { return c.leaf << c.lazyLevels; }

size_t WorkSize(size_t n, const Ctx& c) {
  size_t w = 0;
  while (n > LazyLimit(c)) {
    const size_t h = (n + 1) / 2;
    w += 4 * h + 2;
    n = h;
  }
  return w + 8;
}

// With r0 = r[0 .. 2h), r1 = r[2h .. 2h+2l) and the product of the
// differences in m[0 .. 2h): r += (r0 + r1 - m) B^h.
void JoinLazy(int64_t* r, int64_t* m, size_t h, size_t l) {
  for (size_t i = 0; i < 2 * l; ++i) m[i] = r[i] + r[2 * h + i] - m[i];
  for (size_t i = 2 * l; i < 2 * h; ++i) m[i] = r[i] - m[i];
  for (size_t i = 0; i < 2 * h; ++i) r[h + i] += m[i];
}

void LazyMul(const int64_t* a, const int64_t* b, size_t n, int64_t* r, int64_t* w, size_t leaf) {
  if (n <= leaf) {
    std::fill(r, r + 2 * n, 0);
    AccumulateSigned(r, a, n, b, n);
    return;
  }
  const size_t h = (n + 1) / 2, l = n - h;
  int64_t* da = w;
  int64_t* db = w + h;
  int64_t* m = w + 2 * h;
  int64_t* next = w + 4 * h;
  for (size_t i = 0; i < h; ++i) {
    da[i] = a[i] - (i < l ? a[h + i] : 0);
    db[i] = b[i] - (i < l ? b[h + i] : 0);
  }
  LazyMul(a, b, h, r, next, leaf);
  LazyMul(a + h, b + h, l, r + 2 * h, next, leaf);
  LazyMul(da, db, h, m, next, leaf);
  JoinLazy(r, m, h, l);
}

void LazySquare(const int64_t* a, size_t n, int64_t* r, int64_t* w, size_t leaf) {
  if (n <= leaf) {
    // At leaf size the full product runs faster than the triangle of cross
    // products, whose short rows do not fill the vector unit.
    std::fill(r, r + 2 * n, 0);
    AccumulateSigned(r, a, n, a, n);
    return;
  }
  const size_t h = (n + 1) / 2, l = n - h;
  int64_t* d = w;
  int64_t* m = w + 2 * h;
  int64_t* next = w + 4 * h;
  for (size_t i = 0; i < h; ++i) d[i] = a[i] - (i < l ? a[h + i] : 0);
  LazySquare(a, h, r, next, leaf);
  LazySquare(a + h, l, r + 2 * h, next, leaf);
  LazySquare(d, h, m, next, leaf);
  JoinLazy(r, m, h, l);
}

// Carries a lazy block's 2n signed limbs with floor division into r.
void CarryLazy(const int64_t* acc, size_t count, Limb* r, const Ctx& c) {
  const auto B = static_cast<int64_t>(c.base);
  int64_t carry = 0;
  for (size_t k = 0; k < count; ++k) {
    const int64_t v = acc[k] + carry;
    carry = FloorDiv(v, c.div);
    r[k] = static_cast<Limb>(v - carry * B);
  }
}

// r[0 .. 2n) := a * b (or a * a) for n <= LazyLimit(), normalised.
void LazyProduct(const Limb* a, const Limb* b, size_t n, Limb* r, const Ctx& c) {
  // One buffer for every call: allocating this much afresh each time costs
  // more than the products at a few thousand limbs. The block routines call
  // nothing that could re-enter here.
  thread_local std::vector<int64_t> buf;
  const size_t need = 2 * n + 2 * n + 8 * n + 64;
  if (buf.size() < need) buf.resize(need);
  int64_t* x = buf.data();
  int64_t* y = x + n;
  int64_t* acc = y + n;
  int64_t* w = acc + 2 * n;
  std::copy(a, a + n, x);
  if (a == b) {
    LazySquare(x, n, acc, w, c.leaf);
  } else {
    std::copy(b, b + n, y);
    LazyMul(x, y, n, acc, w, c.leaf);
  }
  CarryLazy(acc, 2 * n, r, c);
}

// Karatsuba on n-limb halves split as lo (h = ceil(n/2) limbs) and hi (l):
// with s = lo + hi of each operand, carried into h limbs and a bit c,
//   a*b = r0 + (m - r0 - r1) B^h + r1 B^2h,  r0 = lo*lo', r1 = hi*hi',
//   m = (sa + ca B^h)(sb + cb B^h).
// Every piece is a normalised number, so the limbs never outgrow 32 bits.
// Work area per level: m (2h+2 limbs), sa and sb (h each).
void KMul(const Limb* a, const Limb* b, size_t n, Limb* r, Limb* w, const Ctx& c) {
  if (n <= LazyLimit(c)) {
    LazyProduct(a, b, n, r, c);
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
  SubTwoFrom(m, 2 * h + 2, r, 2 * h, r + 2 * h, 2 * l, c.base);
  // The middle term is below 2 B^n, so n+1 limbs hold it.
  AddInto(r + h, 2 * n - h, m, std::min(2 * h + 2, n + 1), c.base);
}

void KSquare(const Limb* a, size_t n, Limb* r, Limb* w, const Ctx& c) {
  if (n <= LazyLimit(c)) {
    LazyProduct(a, a, n, r, c);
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
  SubTwoFrom(m, 2 * h + 2, r, 2 * h, r + 2 * h, 2 * l, c.base);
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
  if (nb <= c.leaf) {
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
  std::vector<Limb> work(WorkSize(nb, c));
  if (na == nb) {
    KMul(a, b, nb, r, work.data(), c);
    return;
  }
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
}  // namespace

void KaratsubaMulLimbs(const int64_t* a, size_t na, const int64_t* b, size_t nb, int64_t* r,
                       int64_t base) {
  const Ctx c = MakeCtx(base);  // a copy: the products below may ask again
  // Reused buffers: the products below call nothing that comes back here.
  thread_local std::vector<Limb> x, y, p;
  x.assign(a, a + na);
  y.assign(b, b + nb);
  p.resize(na + nb);
  MulAny(x.data(), na, y.data(), nb, p.data(), c);
  std::copy(p.begin(), p.begin() + static_cast<ptrdiff_t>(na + nb), r);
}

void KaratsubaSquareLimbs(const int64_t* a, size_t n, int64_t* r, int64_t base) {
  const Ctx c = MakeCtx(base);  // a copy: the products below may ask again
  thread_local std::vector<Limb> x, p;
  x.assign(a, a + n);
  p.resize(2 * n);
  if (n > kMaxRows) {
    MulAny(x.data(), n, x.data(), n, p.data(), c);
  } else if (n <= c.leaf) {
    SchoolSquare(x.data(), n, p.data(), c);
  } else {
    std::vector<Limb> work(WorkSize(n, c) + 2 * n);
    KSquare(x.data(), n, p.data(), work.data(), c);
  }
  std::copy(p.begin(), p.begin() + static_cast<ptrdiff_t>(2 * n), r);
}

}  // namespace vorlane::bigint_detail
