// The transform's kernel for processors with AVX2 and FMA but without the
// 52-bit multiply-adds: the same three primes, in double precision, four
// lanes to a 256-bit vector; x86-64 only.
//
// Form of the values. Between the forward transform and the end of the
// inverse every entry is a double holding an integer congruent to the
// residue, of either sign. The primes are below 2^50, so every integer below
// 2^53 > 7.9 p in magnitude is exact. A root w is held reduced into
// [-p/2, p/2] beside wp = w / p rounded once.
//
// A product by a root (MulRoot), for any |a| < 2^53: h = a w rounded and
// l = fma(a, w, -h) give a w = h + l exactly (the error of a rounded product
// of two integers is an integer and a double). q = a wp rounded, then
// rounded to an integer, is within 1.5 of a w / p: |a w / p| <= |a| / 2 <
// 2^52 and the two roundings (of wp and of the product) move it by less
// than 2^-52 of that, less than 1, before the rounding to an integer adds
// 0.5. So r = a w - q p has |r| < 1.5 p. fma(-q, p, h) = r - l is exact, an
// integer below 1.5 p + 2^49 < 2^53 (|l| is at most half the spacing of
// doubles near |a w| < 2^102, 2^49), and adding l gives r exactly.
//
// A reduction (Reduce), for |x| < 2^53: x - p round(x / p), with 1/p
// rounded once, is below p/2 + 2 in magnitude, and exact by the same
// argument. A product of two reduced values (MulReduced): x y = h + l as
// above, and q = round(h / p) is within 0.5 + 2^-49 of x y / p (below p/4 <
// 2^48), so |x y - q p| < p/2 + 1, again exact.
//
// Bounds through the transforms (in multiples of p, a few units aside):
// forward passes take entries below 1.5 and leave them below 1.5: sums of
// two are reduced wherever another sum will be added to them, and every
// difference goes through MulRoot, whose input stays below 6 < 7.9. Its last
// two stages reduce every entry (below 1/2). The pointwise products reduce
// their inputs and leave entries below 1/2. Inverse passes (decimation in
// time) take entries below 3.5: each reduces its first entry, to which the
// products by roots (each below 1.5) are added twice, so it leaves entries
// below 1/2 + 3 * 1.5... below 3.5, and MulRoot's inputs stay below 5. The
// end reduces each entry and adds p, which puts it in [0, 2p) as an integer.
//
// The inverse runs with the forward roots, which gives n a[-j mod n] at
// place j instead of n a[j]; the end reads the places in that order, so only
// one table per prime is kept.
#include "ntt/Ntt.h"

#if VORLANE_X86_64

#include <immintrin.h>

#include <algorithm>
#include <bit>

namespace vorlane::bigint_detail::ntt {

namespace {

#define VORLANE_AVX2 __attribute__((target("avx2,fma")))

// Tables: entry e (w_2h^j at e = h + j, as in the Montgomery tables) keeps
// w at Slot(e) and wp four places later, so that four consecutive entries
// are two aligned loads.
inline size_t Slot(size_t e) { return 8 * (e / 4) + e % 4; }

constexpr int kRoundNearest = _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC;

struct VField {
  __m256d p, pinv;
};

VORLANE_AVX2 inline __m256d MulRoot(__m256d a, __m256d w, __m256d wp, const VField& f) {
  const __m256d h = _mm256_mul_pd(a, w);
  const __m256d l = _mm256_fmsub_pd(a, w, h);
  const __m256d q = _mm256_round_pd(_mm256_mul_pd(a, wp), kRoundNearest);
  return _mm256_add_pd(_mm256_fnmadd_pd(q, f.p, h), l);
}

VORLANE_AVX2 inline __m256d Reduce(__m256d x, const VField& f) {
  const __m256d q = _mm256_round_pd(_mm256_mul_pd(x, f.pinv), kRoundNearest);
  return _mm256_fnmadd_pd(q, f.p, x);
}

VORLANE_AVX2 inline __m256d MulReduced(__m256d x, __m256d y, const VField& f) {
  const __m256d h = _mm256_mul_pd(x, y);
  const __m256d l = _mm256_fmsub_pd(x, y, h);
  const __m256d q = _mm256_round_pd(_mm256_mul_pd(h, f.pinv), kRoundNearest);
  return _mm256_add_pd(_mm256_fnmadd_pd(q, f.p, h), l);
}

VORLANE_AVX2 inline __m256d Load(const uint64_t* a) {
  return _mm256_loadu_pd(reinterpret_cast<const double*>(a));
}
VORLANE_AVX2 inline void Store(uint64_t* a, __m256d v) {
  _mm256_storeu_pd(reinterpret_cast<double*>(a), v);
}

// The roots of entries e .. e + 3 (e a multiple of 4).
struct Root4 {
  __m256d w, wp;
};
VORLANE_AVX2 inline Root4 Roots4(const uint64_t* t, size_t e) {
  return {Load(t + 2 * e), Load(t + 2 * e + 4)};
}
// One entry's root in every lane.
VORLANE_AVX2 inline Root4 Broadcast(const uint64_t* t, size_t e) {
  return {_mm256_set1_pd(std::bit_cast<double>(t[Slot(e)])),
          _mm256_set1_pd(std::bit_cast<double>(t[Slot(e) + 4]))};
}

// r[k] lane b := r[b] lane k.
VORLANE_AVX2 inline void Transpose4(__m256d r[4]) {
  const __m256d t0 = _mm256_unpacklo_pd(r[0], r[1]);
  const __m256d t1 = _mm256_unpackhi_pd(r[0], r[1]);
  const __m256d t2 = _mm256_unpacklo_pd(r[2], r[3]);
  const __m256d t3 = _mm256_unpackhi_pd(r[2], r[3]);
  r[0] = _mm256_permute2f128_pd(t0, t2, 0x20);
  r[1] = _mm256_permute2f128_pd(t1, t3, 0x20);
  r[2] = _mm256_permute2f128_pd(t0, t2, 0x31);
  r[3] = _mm256_permute2f128_pd(t1, t3, 0x31);
}

// ---- Forward: decimation in frequency ----

// The stage of blocks of m (half h = m/2 >= 4) over one block.
VORLANE_AVX2 void Dif2(uint64_t* a, size_t m, const uint64_t* t, const VField& f) {
  const size_t h = m / 2;
  for (size_t j = 0; j < h; j += 4) {
    const __m256d x = Load(a + j), y = Load(a + h + j);
    const Root4 w = Roots4(t, h + j);
    Store(a + j, Reduce(_mm256_add_pd(x, y), f));
    Store(a + h + j, MulRoot(_mm256_sub_pd(x, y), w.w, w.wp, f));
  }
}

// The stages of blocks of m and m/2 (quarter q = m/4 >= 4) over one block
// of m in one pass.
VORLANE_AVX2 void Dif4(uint64_t* a, size_t m, const uint64_t* t, const VField& f) {
  const size_t q = m / 4;
  for (size_t j = 0; j < q; j += 4) {
    const __m256d x0 = Load(a + j), x1 = Load(a + q + j);
    const __m256d x2 = Load(a + 2 * q + j), x3 = Load(a + 3 * q + j);
    const Root4 w1 = Roots4(t, 2 * q + j), w2 = Roots4(t, 3 * q + j), w3 = Roots4(t, q + j);
    const __m256d a0 = _mm256_add_pd(x0, x2), a1 = _mm256_add_pd(x1, x3);
    const __m256d a2 = MulRoot(_mm256_sub_pd(x0, x2), w1.w, w1.wp, f);
    const __m256d a3 = MulRoot(_mm256_sub_pd(x1, x3), w2.w, w2.wp, f);
    Store(a + j, Reduce(_mm256_add_pd(a0, a1), f));
    Store(a + q + j, MulRoot(_mm256_sub_pd(a0, a1), w3.w, w3.wp, f));
    Store(a + 2 * q + j, Reduce(_mm256_add_pd(a2, a3), f));
    Store(a + 3 * q + j, MulRoot(_mm256_sub_pd(a2, a3), w3.w, w3.wp, f));
  }
}

// The last two stages (blocks of 4 and 2) over 16 entries: four blocks of 4
// transposed so that each vector holds one place of all four, and left so.
VORLANE_AVX2 void Tail16Forward(uint64_t* a, const Root4& w4, const VField& f) {
  __m256d r[4] = {Load(a), Load(a + 4), Load(a + 8), Load(a + 12)};
  Transpose4(r);
  const __m256d a0 = _mm256_add_pd(r[0], r[2]), a2 = _mm256_sub_pd(r[0], r[2]);
  const __m256d a1 = _mm256_add_pd(r[1], r[3]);
  const __m256d a3 = MulRoot(_mm256_sub_pd(r[1], r[3]), w4.w, w4.wp, f);
  Store(a, Reduce(_mm256_add_pd(a0, a1), f));
  Store(a + 4, Reduce(_mm256_sub_pd(a0, a1), f));
  Store(a + 8, Reduce(_mm256_add_pd(a2, a3), f));
  Store(a + 12, Reduce(_mm256_sub_pd(a2, a3), f));
}

// The number of stages above the last two of a block of n (16 <= n).
size_t VectorStages(size_t n) { return static_cast<size_t>(std::countr_zero(n)) - 2; }

VORLANE_AVX2 void ForwardD(uint64_t* a, size_t n, const uint64_t* t, const VField& f) {
  if (n <= kLeafEven) {
    size_t m = n;
    if (VectorStages(n) % 2 == 1) {
      Dif2(a, n, t, f);
      m = n / 2;
    }
    for (; m >= 16; m /= 4)
      for (size_t s = 0; s < n; s += m) Dif4(a + s, m, t, f);
    const Root4 w4 = Broadcast(t, 3);
    for (size_t s = 0; s < n; s += 16) Tail16Forward(a + s, w4, f);
    return;
  }
  // Depth-first above the leaf, so that every stage below runs in cache.
  if (SplitsByHalves(n)) {
    Dif2(a, n, t, f);
    ForwardD(a, n / 2, t, f);
    ForwardD(a + n / 2, n / 2, t, f);
    return;
  }
  Dif4(a, n, t, f);
  for (size_t s = 0; s < n; s += n / 4) ForwardD(a + s, n / 4, t, f);
}

// ---- Inverse: decimation in time, with the forward roots ----

VORLANE_AVX2 void Dit2(uint64_t* a, size_t m, const uint64_t* t, const VField& f) {
  const size_t h = m / 2;
  for (size_t j = 0; j < h; j += 4) {
    const __m256d x = Reduce(Load(a + j), f);
    const Root4 w = Roots4(t, h + j);
    const __m256d v = MulRoot(Load(a + h + j), w.w, w.wp, f);
    Store(a + j, _mm256_add_pd(x, v));
    Store(a + h + j, _mm256_sub_pd(x, v));
  }
}

// The stages of blocks of m/2 and m in one pass (the inverse of Dif4).
VORLANE_AVX2 void Dit4(uint64_t* a, size_t m, const uint64_t* t, const VField& f) {
  const size_t q = m / 4;
  for (size_t j = 0; j < q; j += 4) {
    const __m256d x0 = Reduce(Load(a + j), f), x1 = Load(a + q + j);
    const __m256d x2 = Load(a + 2 * q + j), x3 = Load(a + 3 * q + j);
    const Root4 w1 = Roots4(t, 2 * q + j), w2 = Roots4(t, 3 * q + j), w3 = Roots4(t, q + j);
    const __m256d v1 = MulRoot(x1, w3.w, w3.wp, f), v3 = MulRoot(x3, w3.w, w3.wp, f);
    const __m256d a0 = _mm256_add_pd(x0, v1), a1 = _mm256_sub_pd(x0, v1);
    const __m256d a2 = _mm256_add_pd(x2, v3), a3 = _mm256_sub_pd(x2, v3);
    const __m256d u2 = MulRoot(a2, w1.w, w1.wp, f), u3 = MulRoot(a3, w2.w, w2.wp, f);
    Store(a + j, _mm256_add_pd(a0, u2));
    Store(a + 2 * q + j, _mm256_sub_pd(a0, u2));
    Store(a + q + j, _mm256_add_pd(a1, u3));
    Store(a + 3 * q + j, _mm256_sub_pd(a1, u3));
  }
}

// The first two stages (blocks of 2 and 4) on the layout Tail16Forward
// leaves, then transposed back.
VORLANE_AVX2 void Tail16Inverse(uint64_t* a, const Root4& w4, const VField& f) {
  __m256d r[4] = {Load(a), Load(a + 4), Load(a + 8), Load(a + 12)};
  const __m256d a0 = _mm256_add_pd(r[0], r[1]), a1 = _mm256_sub_pd(r[0], r[1]);
  const __m256d a2 = _mm256_add_pd(r[2], r[3]);
  const __m256d a3 = MulRoot(_mm256_sub_pd(r[2], r[3]), w4.w, w4.wp, f);
  r[0] = _mm256_add_pd(a0, a2);
  r[2] = _mm256_sub_pd(a0, a2);
  r[1] = _mm256_add_pd(a1, a3);
  r[3] = _mm256_sub_pd(a1, a3);
  Transpose4(r);
  Store(a, r[0]);
  Store(a + 4, r[1]);
  Store(a + 8, r[2]);
  Store(a + 12, r[3]);
}

VORLANE_AVX2 void InverseD(uint64_t* a, size_t n, const uint64_t* t, const VField& f) {
  if (n <= kLeafEven) {
    const Root4 w4 = Broadcast(t, 3);
    for (size_t s = 0; s < n; s += 16) Tail16Inverse(a + s, w4, f);
    const size_t top = VectorStages(n) % 2 == 1 ? n / 2 : n;
    for (size_t m = 16; m <= top; m *= 4)
      for (size_t s = 0; s < n; s += m) Dit4(a + s, m, t, f);
    if (top != n) Dit2(a, n, t, f);
    return;
  }
  if (SplitsByHalves(n)) {
    InverseD(a, n / 2, t, f);
    InverseD(a + n / 2, n / 2, t, f);
    Dit2(a, n, t, f);
    return;
  }
  for (size_t s = 0; s < n; s += n / 4) InverseD(a + s, n / 4, t, f);
  Dit4(a, n, t, f);
}

// ---- Into and out of the kernel's form ----

// 2^52 and its bit pattern: x | bits(2^52) is 2^52 + x for x < 2^52.
constexpr double kTwo52 = 4503599627370496.0;
constexpr uint64_t kTwo52Bits = 0x4330000000000000ULL;
constexpr uint64_t kMask52 = (uint64_t{1} << 52) - 1;

// Residues below p < 2^52 into doubles, in place.
VORLANE_AVX2 void ToDoubles(uint64_t* a, size_t n) {
  const __m256i bits = _mm256_set1_epi64x(static_cast<int64_t>(kTwo52Bits));
  const __m256d two52 = _mm256_set1_pd(kTwo52);
  for (size_t i = 0; i < n; i += 4) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
    Store(a + i, _mm256_sub_pd(_mm256_castsi256_pd(_mm256_or_si256(x, bits)), two52));
  }
}

// x (below 3.5 p in magnitude) reduced, moved into [0, 2p) and back to an
// integer.
VORLANE_AVX2 inline __m256i ToResidue(__m256d x, const VField& f) {
  const __m256d r = _mm256_add_pd(Reduce(x, f), f.p);
  const __m256d shifted = _mm256_add_pd(r, _mm256_set1_pd(kTwo52));
  return _mm256_and_si256(_mm256_castpd_si256(shifted), _mm256_set1_epi64x(static_cast<int64_t>(kMask52)));
}

VORLANE_AVX2 inline __m256d Reverse(__m256d v) { return _mm256_permute4x64_pd(v, 0x1b); }

// The same for the single entry a[j].
VORLANE_AVX2 inline uint64_t ToResidue(const uint64_t* a, size_t j, const VField& f) {
  const __m256i r = ToResidue(_mm256_set1_pd(std::bit_cast<double>(a[j])), f);
  return static_cast<uint64_t>(_mm256_extract_epi64(r, 0));
}

// Place j := place (n - j) mod n as a residue in [0, 2p), which undoes the
// forward roots' reversal (n >= 16).
VORLANE_AVX2 void ToResidues(uint64_t* a, size_t n, const VField& f) {
  // Places 1 + 4i .. 4 + 4i and their mirrors n - 4 - 4i .. n - 1 - 4i, in
  // blocks that stop short of the middle place n/2 (its own mirror).
  size_t lo = 1;
  for (; lo + 4 <= n / 2; lo += 4) {
    const size_t hi = n - lo - 3;
    const __m256d x = Load(a + lo), y = Load(a + hi);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(a + lo), ToResidue(Reverse(y), f));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(a + hi), ToResidue(Reverse(x), f));
  }
  // The rest, from lo to n - lo, and place 0, one at a time.
  for (size_t j = lo, k = n - lo; j < k; ++j, --k) {
    const uint64_t x = ToResidue(a, j, f), y = ToResidue(a, k, f);
    a[j] = y;
    a[k] = x;
  }
  a[n / 2] = ToResidue(a, n / 2, f);
  a[0] = ToResidue(a, 0, f);
}

VORLANE_AVX2 inline VField FieldOf(uint64_t p) {
  return {_mm256_set1_pd(static_cast<double>(p)), _mm256_set1_pd(1.0 / static_cast<double>(p))};
}

// ---- Root tables ----

// Entries [from, n) of a table (2n words), those below from already there.
void FillTable(uint64_t* tab, size_t from, size_t n, const Field& f, uint64_t g) {
  const double pd = static_cast<double>(f.p);
  auto put = [&](size_t e, uint64_t v) {
    const double w = v > f.p / 2 ? static_cast<double>(v) - pd : static_cast<double>(v);
    tab[Slot(e)] = std::bit_cast<uint64_t>(w);
    tab[Slot(e) + 4] = std::bit_cast<uint64_t>(w / pd);
  };
  auto plain = [&](size_t e) {
    const double w = std::bit_cast<double>(tab[Slot(e)]);
    return static_cast<uint64_t>(w < 0 ? w + pd : w);
  };
  FillRootTable(from, n, f, g, put, plain);
}

}  // namespace

Roots RootsAvx2(int k, size_t n, uint64_t* holder) {
  return TwoWordRoots<FillTable>(k, n, holder);
}

VORLANE_AVX2 void ForwardAvx2(uint64_t* a, size_t n, const uint64_t* t, uint64_t p, uint64_t) {
  const VField f = FieldOf(p);
  ToDoubles(a, n);
  ForwardD(a, n, t, f);
}

VORLANE_AVX2 void InverseAvx2(uint64_t* a, size_t n, const uint64_t* t, uint64_t p, uint64_t) {
  const VField f = FieldOf(p);
  InverseD(a, n, t, f);
  ToResidues(a, n, f);
}

// The scale comes in Montgomery form (R^2 / n); two reductions by R give
// the plain 1/n, held as a root is.
VORLANE_AVX2 void PointwiseAvx2(uint64_t* x, const uint64_t* y, size_t n, uint64_t scale,
                                uint64_t p, uint64_t pinv) {
  const VField f = FieldOf(p);
  const uint64_t s = Reduce2p(MulLazy(Reduce2p(MulLazy(scale, 1, p, pinv), p), 1, p, pinv), p);
  const double sd = s > p / 2 ? static_cast<double>(s) - static_cast<double>(p) : static_cast<double>(s);
  const __m256d sv = _mm256_set1_pd(sd), sp = _mm256_set1_pd(sd / static_cast<double>(p));
  for (size_t i = 0; i < n; i += 4) {
    const __m256d a = Reduce(Load(x + i), f);
    const __m256d b = Reduce(MulRoot(Load(y + i), sv, sp, f), f);
    Store(x + i, MulReduced(a, b, f));
  }
}

}  // namespace vorlane::bigint_detail::ntt

#endif  // VORLANE_X86_64
