// The transform's portable kernel: plain residues in 64-bit words, each
// product by a root through a precomputed quotient (Shoup's method), two
// stages a pass.
//
// Products by a root. Beside each root w (in [0, p)) the table keeps w' =
// floor(w 2^64 / p). For any 64-bit x, q = floor(x w' / 2^64) is
// floor(x w / p) or one less (x w' / 2^64 falls short of x w / p by less
// than x / 2^64 < 1), so r = x w - q p lies in [0, 2p); it is below 2^51, so
// the two products may wrap in 64-bit arithmetic and their difference is
// still r. One high product and two low ones, with no shifts: what a 64-bit
// processor does in three multiply instructions (on arm64 umulh and two mul
// or msub, from the __int128 product below; on x86-64 one mul and two imul).
//
// Bounds, with p < 2^50 and so 2^64 > 16000 p: the forward passes take
// entries below 4p and leave them below 4p. Of the four results of a pass,
// three come out of products (below 2p) or are the sum of two such, and the
// first is a sum of four inputs (below 16p), brought back below 4p by two
// conditional subtractions. A difference x - y is taken as x - y + 4p (or the
// bound of y), never negative, before its product. The pointwise products
// reduce their inputs below 2p and use Montgomery's form as the other
// kernels do, and give entries below 2p. The inverse passes (decimation in
// time) take entries below 8p: the first entry is brought below 4p and
// every other result adds or subtracts two products (below 2p each), so the
// results stay below 8p. The end brings every entry below 2p.
//
// The inverse runs with the forward roots, which leaves n a[-j mod n] at
// place j; the end reads the places in that order, so one table per prime
// serves both directions.
#include "ntt/Ntt.h"

#include <algorithm>
#include <bit>

namespace vorlane::bigint_detail::ntt {

namespace {

// Entry e of a table (w_2h^j at e = h + j) is t[2e] = w, t[2e + 1] = w'.
inline uint64_t MulRoot(uint64_t x, const uint64_t* r, uint64_t p) {
  return MulShoup(x, r[0], r[1], p);
}
inline uint64_t MulRoot(uint64_t x, const uint64_t* t, size_t e, uint64_t p) {
  return MulRoot(x, t + 2 * e, p);
}

// x - m when x >= m: a conditional select, not a branch, on both x86-64
// and arm64.
inline uint64_t SubIf(uint64_t x, uint64_t m) { return x >= m ? x - m : x; }

// The stage of blocks of m (half h) over one block.
void Dif2(uint64_t* a, size_t m, const uint64_t* t, uint64_t p) {
  const size_t h = m / 2;
  const uint64_t p4 = 4 * p;
  for (size_t j = 0; j < h; ++j) {
    const uint64_t x = a[j], y = a[h + j];
    a[j] = SubIf(x + y, p4);
    a[h + j] = MulRoot(x - y + p4, t, h + j, p);
  }
}

// The stages of blocks of m and m/2 (quarter q = m/4 >= 1) over one block
// in one pass, so that each entry is loaded and stored once for both.
void Dif4(uint64_t* a, size_t m, const uint64_t* t, uint64_t p) {
  const size_t q = m / 4;
  const uint64_t p2 = 2 * p, p4 = 4 * p, p8 = 8 * p;
  uint64_t* __restrict a0p = a;
  uint64_t* __restrict a1p = a + q;
  uint64_t* __restrict a2p = a + 2 * q;
  uint64_t* __restrict a3p = a + 3 * q;
  const uint64_t* w1 = t + 2 * (2 * q);
  const uint64_t* w2 = t + 2 * (3 * q);
  const uint64_t* w3 = t + 2 * q;
  for (size_t j = 0; j < q; ++j) {
    const uint64_t x0 = a0p[j], x1 = a1p[j], x2 = a2p[j], x3 = a3p[j];
    const uint64_t s0 = x0 + x2, s1 = x1 + x3;
    const uint64_t d0 = MulRoot(x0 - x2 + p4, w1 + 2 * j, p);
    const uint64_t d1 = MulRoot(x1 - x3 + p4, w2 + 2 * j, p);
    a0p[j] = SubIf(SubIf(s0 + s1, p8), p4);
    a1p[j] = MulRoot(s0 - s1 + p8, w3 + 2 * j, p);
    a2p[j] = d0 + d1;
    a3p[j] = MulRoot(d0 - d1 + p2, w3 + 2 * j, p);
  }
}

// Dif4 on every block of 4 of a[0 .. n): the roots are 1, 1 and w_4, so
// only one product is left, and the sums and differences it saves are
// brought below 4p by conditional subtractions instead (the products are
// what bounds the speed).
void Dif4Last(uint64_t* a, size_t n, const uint64_t* t, uint64_t p) {
  const uint64_t p2 = 2 * p, p4 = 4 * p, p8 = 8 * p;
  const uint64_t* w4 = t + 2 * 3;
  auto below4p = [&](uint64_t x) { return SubIf(SubIf(x, p8), p4); };  // x < 16p
  for (size_t s = 0; s < n; s += 4) {
    const uint64_t x0 = a[s], x1 = a[s + 1], x2 = a[s + 2], x3 = a[s + 3];
    const uint64_t s0 = x0 + x2, s1 = x1 + x3, d0 = x0 - x2 + p4;
    const uint64_t d1 = MulRoot(x1 - x3 + p4, w4, p);
    a[s] = below4p(s0 + s1);
    a[s + 1] = below4p(s0 - s1 + p8);
    a[s + 2] = below4p(d0 + d1);
    a[s + 3] = below4p(d0 - d1 + p2);
  }
}

// Stages from blocks of n down to pairs: one of two first when their number
// is odd, then two a pass.
void StagesForward(uint64_t* a, size_t n, const uint64_t* t, uint64_t p) {
  size_t m = n;
  if ((std::countr_zero(n) & 1) != 0) {
    Dif2(a, n, t, p);
    m = n / 2;
  }
  for (; m > 4; m /= 4)
    for (size_t s = 0; s < n; s += m) Dif4(a + s, m, t, p);
  if (m == 4) Dif4Last(a, n, t, p);
}

void ForwardShoup(uint64_t* a, size_t n, const uint64_t* t, uint64_t p) {
  if (n <= kLeafEven) {
    StagesForward(a, n, t, p);
    return;
  }
  // Depth-first above the leaf, so that every stage below runs in cache.
  if (SplitsByHalves(n)) {
    Dif2(a, n, t, p);
    ForwardShoup(a, n / 2, t, p);
    ForwardShoup(a + n / 2, n / 2, t, p);
    return;
  }
  Dif4(a, n, t, p);
  for (size_t s = 0; s < n; s += n / 4) ForwardShoup(a + s, n / 4, t, p);
}

// ---- Inverse: decimation in time, with the forward roots ----

void Dit2(uint64_t* a, size_t m, const uint64_t* t, uint64_t p) {
  const size_t h = m / 2;
  const uint64_t p2 = 2 * p, p4 = 4 * p;
  for (size_t j = 0; j < h; ++j) {
    const uint64_t x = SubIf(a[j], p4);
    const uint64_t v = MulRoot(a[h + j], t, h + j, p);
    a[j] = x + v;
    a[h + j] = x - v + p2;
  }
}

void Dit4(uint64_t* a, size_t m, const uint64_t* t, uint64_t p) {
  const size_t q = m / 4;
  const uint64_t p2 = 2 * p, p4 = 4 * p;
  uint64_t* __restrict a0p = a;
  uint64_t* __restrict a1p = a + q;
  uint64_t* __restrict a2p = a + 2 * q;
  uint64_t* __restrict a3p = a + 3 * q;
  const uint64_t* w1 = t + 2 * (2 * q);
  const uint64_t* w2 = t + 2 * (3 * q);
  const uint64_t* w3 = t + 2 * q;
  for (size_t j = 0; j < q; ++j) {
    const uint64_t x0 = SubIf(a0p[j], p4);
    const uint64_t v1 = MulRoot(a1p[j], w3 + 2 * j, p);
    const uint64_t v3 = MulRoot(a3p[j], w3 + 2 * j, p);
    const uint64_t s0 = x0 + v1, s1 = x0 - v1 + p2;
    const uint64_t x2 = a2p[j];
    const uint64_t u2 = MulRoot(x2 + v3, w1 + 2 * j, p);
    const uint64_t u3 = MulRoot(x2 - v3 + p2, w2 + 2 * j, p);
    a0p[j] = s0 + u2;
    a2p[j] = s0 - u2 + p2;
    a1p[j] = s1 + u3;
    a3p[j] = s1 - u3 + p2;
  }
}

// Dit4 on every block of 4 with its roots 1, 1 and w_4 (see Dif4Last);
// entries below 2p in, below 8p out.
void Dit4First(uint64_t* a, size_t n, const uint64_t* t, uint64_t p) {
  const uint64_t p2 = 2 * p, p4 = 4 * p;
  const uint64_t* w4 = t + 2 * 3;
  for (size_t s = 0; s < n; s += 4) {
    const uint64_t x0 = a[s], x1 = a[s + 1], x2 = a[s + 2], x3 = a[s + 3];
    const uint64_t s0 = x0 + x1, s1 = x0 - x1 + p2, s2 = x2 + x3;
    const uint64_t v = MulRoot(x2 - x3 + p2, w4, p);
    a[s] = s0 + s2;
    a[s + 2] = s0 - s2 + p4;
    a[s + 1] = s1 + v;
    a[s + 3] = s1 - v + p2;
  }
}

void StagesInverse(uint64_t* a, size_t n, const uint64_t* t, uint64_t p) {
  const size_t top = (std::countr_zero(n) & 1) != 0 ? n / 2 : n;
  if (top >= 4) Dit4First(a, n, t, p);
  for (size_t m = 16; m <= top; m *= 4)
    for (size_t s = 0; s < n; s += m) Dit4(a + s, m, t, p);
  if (top != n) Dit2(a, n, t, p);
}

void InverseShoup(uint64_t* a, size_t n, const uint64_t* t, uint64_t p) {
  if (n <= kLeafEven) {
    StagesInverse(a, n, t, p);
    return;
  }
  if (SplitsByHalves(n)) {
    InverseShoup(a, n / 2, t, p);
    InverseShoup(a + n / 2, n / 2, t, p);
    Dit2(a, n, t, p);
    return;
  }
  for (size_t s = 0; s < n; s += n / 4) InverseShoup(a + s, n / 4, t, p);
  Dit4(a, n, t, p);
}

// ---- Root tables ----

// Entries [from, n) of a table (2n words), those below from already there.
void FillTable(uint64_t* t, size_t from, size_t n, const Field& f, uint64_t g) {
  const WordDivider byP(f.p);
  auto put = [&](size_t e, uint64_t w) {
    uint64_t rem = 0;
    t[2 * e] = w;
    t[2 * e + 1] = byP.Div(w, 0, rem);  // floor(w 2^64 / p), w < p
  };
  FillRootTable(from, n, f, g, put, [&](size_t e) { return t[2 * e]; });
}

}  // namespace

Roots RootsPortable(int k, size_t n, uint64_t* holder) {
  return TwoWordRoots<FillTable>(k, n, holder);
}

void Forward(uint64_t* a, size_t n, const uint64_t* t, uint64_t p, uint64_t) {
  ForwardShoup(a, n, t, p);
}

void Inverse(uint64_t* a, size_t n, const uint64_t* t, uint64_t p, uint64_t) {
  InverseShoup(a, n, t, p);
  // Below 2p, and place j := place (n - j) mod n.
  const uint64_t p2 = 2 * p, p4 = 4 * p;
  auto finish = [&](uint64_t x) { return SubIf(SubIf(x, p4), p2); };
  a[0] = finish(a[0]);
  for (size_t j = 1, k = n - 1; j < k; ++j, --k) {
    const uint64_t x = finish(a[j]);
    a[j] = finish(a[k]);
    a[k] = x;
  }
  if (n >= 2) a[n / 2] = finish(a[n / 2]);
}

// x y mod p for x, y < 2p without a high product: q, from the product in
// double precision, is within 2.6 of x y / p (x y / p < 4p < 2^52, and the
// three roundings of x y / p move it by less than 3.1 2^-53 of that, 1.6),
// so x y - q p lies in (-2.6p, 2.6p), exact in wrapping 64-bit arithmetic,
// and with 3p added in (0, 5.6p).
inline uint64_t MulThreeP(uint64_t x, uint64_t y, uint64_t p, double pinv) {
  const double xy = static_cast<double>(static_cast<int64_t>(x)) * static_cast<double>(static_cast<int64_t>(y));
  const auto q = static_cast<uint64_t>(static_cast<int64_t>(xy * pinv));
  return x * y - q * p + 3 * p;
}

void Pointwise(uint64_t* x, const uint64_t* y, size_t n, uint64_t scale, uint64_t p,
               uint64_t pinv) {
  // The scale in Montgomery form is R^2 / n; two products by 1 give 1/n.
  const ShoupConstant s(Reduce2p(MulLazy(Reduce2p(MulLazy(scale, 1, p, pinv), p), 1, p, pinv), p), p);
  const uint64_t p2 = 2 * p;
  const double pd = 1.0 / static_cast<double>(p);
  for (size_t i = 0; i < n; ++i) x[i] = s.Mul(MulThreeP(SubIf(x[i], p2), SubIf(y[i], p2), p, pd), p);
}

}  // namespace vorlane::bigint_detail::ntt
