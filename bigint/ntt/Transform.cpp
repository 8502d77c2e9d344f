// Products of long operands by number-theoretic transforms over three primes
// below 2^50, recombined exactly by Chinese remaindering.
//
// Limbs are packed into coefficients of C = Base^k <= 10^18 (k limbs each).
// A coefficient of the convolution of two such sequences is a sum of at
// most m products of two coefficients, m the length of the shorter operand
// in coefficients, so it is below m * 10^36. The three primes multiply to
// 1.43 * 10^45 (2^149.9997), so every coefficient is recovered exactly while
// m <= 2^30 (2^30 * 10^36 = 1.07 * 10^45). All three primes have 2^32
// dividing p - 1, so one transform reaches 2^32 coefficients: products whose
// shorter operand has up to 2^30 coefficients (1.6 * 10^10 decimal digits
// at 15 digits a coefficient, 1.9 * 10^10 at 18) are formed directly, the longer one cut into pieces where needed. Longer
// shorter operands are split into halves whose products are added (the limb
// counts of TInteger never come near that).
//
// Arithmetic is Montgomery's with R = 2^52, so that the same tables serve
// the portable kernel (64-bit multiplies) and the vector kernel (52-bit
// fused multiply-adds of eight lanes). With p < 2^50, the reduction of a
// product below p * R lands in (0, 2p), so the butterflies keep their values
// in [0, 2p) with one conditional subtraction each, every input stays below
// 4p < 2^52, and only the final result is reduced to [0, p).
#include "UBigIntsV4Internal.h"

#include <immintrin.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace vorlane::bigint_detail {

bool TransformPortableOnly = false;

namespace {

constexpr uint64_t kPrimes[3] = {0x3fff300000001ULL, 0x3ffed00000001ULL, 0x3ffeb00000001ULL};
// A generator of the multiplicative group of each prime.
constexpr uint64_t kGenerators[3] = {5, 7, 3};
// 2^kMaxLog divides p - 1 for all three primes.
constexpr int kMaxLog = 32;
// Longest shorter operand, in coefficients, whose products stay exact.
constexpr size_t kDirectCoefficients = size_t{1} << 30;
// Root tables up to this length are kept for the process (3 MB, made on the
// first transform); up to kCachedLong (12 MB, made on the first transform
// that long) likewise. Longer transforms build theirs for the call and free
// them after: at those lengths the tables cost a few percent of the call.
constexpr size_t kCachedLength = size_t{1} << 16;
constexpr size_t kCachedLong = size_t{1} << 18;
// Transform blocks up to this length (16 KB) are done stage by stage; longer
// ones split depth-first, so that every stage below runs inside the cache.
constexpr size_t kLeaf = size_t{1} << 11;
constexpr uint64_t kMask52 = (uint64_t{1} << 52) - 1;

struct Field {
  uint64_t p = 0;
  uint64_t pinv = 0;  // p^-1 mod 2^52
  uint64_t one = 0;   // R mod p
  uint64_t r2 = 0;    // R^2 mod p
};

// (a * b) / R mod p, in (0, 2p), for a * b < p * R.
inline uint64_t MulLazy(uint64_t a, uint64_t b, uint64_t p, uint64_t pinv) {
  const u128 t = static_cast<u128>(a) * b;
  const uint64_t lo = static_cast<uint64_t>(t) & kMask52;
  const auto hi = static_cast<uint64_t>(t >> 52);
  const uint64_t q = (lo * pinv) & kMask52;
  const auto h = static_cast<uint64_t>((static_cast<u128>(q) * p) >> 52);
  // t - q p is divisible by R, and its low 52 bits cancel exactly.
  return hi - h + p;
}

inline uint64_t Reduce2p(uint64_t x, uint64_t p) { return x >= p ? x - p : x; }

// x mod m for x < 2m, m < 2^63, without a branch: data-dependent branches
// here mispredict half the time.
inline uint64_t SubIfAbove(uint64_t x, uint64_t m) {
  const uint64_t t = x - m;
  return t + (m & static_cast<uint64_t>(static_cast<int64_t>(t) >> 63));
}

inline uint64_t Mul(uint64_t a, uint64_t b, const Field& f) {
  return Reduce2p(MulLazy(a, b, f.p, f.pinv), f.p);
}

Field MakeField(uint64_t p) {
  Field f;
  f.p = p;
  uint64_t x = p;  // p * p = 1 mod 8; each step doubles the correct bits
  for (int i = 0; i < 5; ++i) x *= 2 - p * x;
  f.pinv = x & kMask52;
  f.one = static_cast<uint64_t>((static_cast<u128>(1) << 52) % p);
  f.r2 = static_cast<uint64_t>((static_cast<u128>(f.one) << 52) % p);
  return f;
}

// Into and out of Montgomery form.
inline uint64_t ToMont(uint64_t x, const Field& f) { return Mul(x, f.r2, f); }

// x^e with x in Montgomery form.
uint64_t PowMont(uint64_t x, uint64_t e, const Field& f) {
  uint64_t r = f.one;
  while (e != 0) {
    if ((e & 1) != 0) r = Mul(r, x, f);
    x = Mul(x, x, f);
    e >>= 1;
  }
  return r;
}

// Root table of length n (a power of two): t[h + j] = w_2h^j in Montgomery
// form for every power of two h < n and j < h, w_2h a primitive 2h-th root
// of unity (its inverse for the inverse transform). The table of length n
// holds those of every shorter length as its prefix. Entries below `from`
// are already there.
void FillRoots(uint64_t* t, size_t from, size_t n, const Field& f, uint64_t g, bool inverse) {
  if (from < 2) {
    t[0] = 0;
    t[1] = f.one;
    from = 2;
  }
  const uint64_t gm = ToMont(g, f);
  for (size_t h = from; h < n; h *= 2) {
    // w_2h = g^((p-1)/2h), or its inverse g^((p-1) - (p-1)/2h).
    const uint64_t e = (f.p - 1) / (2 * h);
    const uint64_t w = PowMont(gm, inverse ? (f.p - 1) - e : e, f);
    for (size_t i = 0; i < h / 2; ++i) {
      // w_2h^(2i) is w_h^i, already in the table.
      t[h + 2 * i] = t[h / 2 + i];
      t[h + 2 * i + 1] = Mul(t[h / 2 + i], w, f);
    }
  }
}

struct Cache {
  Field fields[3];
  std::vector<uint64_t> fwd[3], inv[3];
  explicit Cache(size_t n, const Cache* prefix = nullptr) {
    for (int k = 0; k < 3; ++k) {
      fields[k] = MakeField(kPrimes[k]);
      fwd[k].resize(n);
      inv[k].resize(n);
      size_t from = 0;
      if (prefix != nullptr) {
        from = prefix->fwd[k].size();
        std::copy(prefix->fwd[k].begin(), prefix->fwd[k].end(), fwd[k].begin());
        std::copy(prefix->inv[k].begin(), prefix->inv[k].end(), inv[k].begin());
      }
      FillRoots(fwd[k].data(), from, n, fields[k], kGenerators[k], false);
      FillRoots(inv[k].data(), from, n, fields[k], kGenerators[k], true);
    }
  }
};

// Built once, on first use; read-only afterwards, so threads may share them.
const Cache& TheCache() {
  static const Cache cache(kCachedLength);
  return cache;
}
const Cache& TheLongCache() {
  static const Cache cache(kCachedLong, &TheCache());
  return cache;
}

// The root tables of prime k for a transform of length n: the cached ones,
// or tables made in the holders for this call.
struct Roots {
  const uint64_t* fwd;
  const uint64_t* inv;
};

Roots RootsFor(int k, size_t n, std::vector<uint64_t>& fh, std::vector<uint64_t>& ih) {
  if (n <= kCachedLength) return {TheCache().fwd[k].data(), TheCache().inv[k].data()};
  const Cache& c = TheLongCache();
  if (n <= kCachedLong) return {c.fwd[k].data(), c.inv[k].data()};
  fh.resize(n);
  ih.resize(n);
  std::copy(c.fwd[k].begin(), c.fwd[k].end(), fh.begin());
  std::copy(c.inv[k].begin(), c.inv[k].end(), ih.begin());
  FillRoots(fh.data(), kCachedLong, n, c.fields[k], kGenerators[k], false);
  FillRoots(ih.data(), kCachedLong, n, c.fields[k], kGenerators[k], true);
  return {fh.data(), ih.data()};
}

// One decimation-in-frequency stage over a block of n: (x, y) becomes
// (x + y, (x - y) w^j). Values in [0, 2p) stay there.
inline void DifStage(uint64_t* a, size_t n, const uint64_t* w, uint64_t p, uint64_t pinv) {
  const size_t half = n / 2;
  const uint64_t p2 = 2 * p;
  uint64_t* __restrict x = a;
  uint64_t* __restrict y = a + half;
  for (size_t j = 0; j < half; ++j) {
    const uint64_t u = x[j], v = y[j];
    x[j] = SubIfAbove(u + v, p2);
    y[j] = MulLazy(u - v + p2, w[j], p, pinv);
  }
}

// The last stage (n = 2, w = 1) over a whole block, without multiplies.
inline void DifPairs(uint64_t* a, size_t n, uint64_t p) {
  const uint64_t p2 = 2 * p;
  for (size_t j = 0; j < n; j += 2) {
    const uint64_t u = a[j], v = a[j + 1];
    a[j] = SubIfAbove(u + v, p2);
    a[j + 1] = SubIfAbove(u - v + p2, p2);
  }
}

// Forward transform, natural order in, bit-reversed order out.
void Forward(uint64_t* a, size_t n, const uint64_t* t, uint64_t p, uint64_t pinv) {
  if (n <= kLeaf) {
    for (size_t m = n; m > 2; m /= 2)
      for (size_t s = 0; s < n; s += m) DifStage(a + s, m, t + m / 2, p, pinv);
    if (n >= 2) DifPairs(a, n, p);
    return;
  }
  DifStage(a, n, t + n / 2, p, pinv);
  Forward(a, n / 2, t, p, pinv);
  Forward(a + n / 2, n / 2, t, p, pinv);
}

// One decimation-in-time stage: (x, y) becomes (x + y w^j, x - y w^j).
inline void DitStage(uint64_t* a, size_t n, const uint64_t* w, uint64_t p, uint64_t pinv) {
  const size_t half = n / 2;
  const uint64_t p2 = 2 * p;
  uint64_t* __restrict x = a;
  uint64_t* __restrict y = a + half;
  for (size_t j = 0; j < half; ++j) {
    const uint64_t u = x[j];
    const uint64_t v = MulLazy(y[j], w[j], p, pinv);
    x[j] = SubIfAbove(u + v, p2);
    y[j] = SubIfAbove(u - v + p2, p2);
  }
}

// Inverse transform (without the 1/n), bit-reversed order in, natural out.
void Inverse(uint64_t* a, size_t n, const uint64_t* t, uint64_t p, uint64_t pinv) {
  if (n <= kLeaf) {
    if (n >= 2) DifPairs(a, n, p);  // at n = 2 both stages are the same
    for (size_t m = 4; m <= n; m *= 2)
      for (size_t s = 0; s < n; s += m) DitStage(a + s, m, t + m / 2, p, pinv);
    return;
  }
  Inverse(a, n / 2, t, p, pinv);
  Inverse(a + n / 2, n / 2, t, p, pinv);
  DitStage(a, n, t + n / 2, p, pinv);
}

// ---- The vector kernel: eight lanes of 52-bit fused multiply-adds ----
//
// Stages of 16 and more run over eight consecutive butterflies at a time.
// The last three stages (8, 4, 2) work inside blocks of 8; eight such
// blocks are transposed so that each vector holds one position of all
// eight, and the three stages become butterflies between whole vectors.
// The forward transform leaves its blocks of 64 transposed and the inverse
// starts from that layout, so the pointwise products (which do not care
// about order) see the same permutation on both operands.

#define VORLANE_IFMA __attribute__((target("avx512f,avx512ifma")))

// g++ 12 flags the deliberately undefined registers inside its own
// broadcast and permute intrinsics.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

VORLANE_IFMA inline __m512i MulLazyV(__m512i a, __m512i b, __m512i p, __m512i pinv) {
  const __m512i z = _mm512_setzero_si512();
  const __m512i lo = _mm512_madd52lo_epu64(z, a, b);
  const __m512i hip = _mm512_madd52hi_epu64(p, a, b);  // high part plus p
  const __m512i q = _mm512_madd52lo_epu64(z, lo, pinv);
  const __m512i h = _mm512_madd52hi_epu64(z, q, p);
  return _mm512_sub_epi64(hip, h);
}

VORLANE_IFMA inline __m512i SubIfAboveV(__m512i x, __m512i m) {
  return _mm512_min_epu64(x, _mm512_sub_epi64(x, m));
}

struct VecField {
  __m512i p, p2, pinv;
};

// (x, y) := (x + y, (x - y) w)
VORLANE_IFMA inline void DifV(__m512i& x, __m512i& y, __m512i w, const VecField& f) {
  const __m512i u = x, v = y;
  x = SubIfAboveV(_mm512_add_epi64(u, v), f.p2);
  y = MulLazyV(_mm512_add_epi64(_mm512_sub_epi64(u, v), f.p2), w, f.p, f.pinv);
}

// (x, y) := (x + y, x - y)
VORLANE_IFMA inline void PairV(__m512i& x, __m512i& y, const VecField& f) {
  const __m512i u = x, v = y;
  x = SubIfAboveV(_mm512_add_epi64(u, v), f.p2);
  y = SubIfAboveV(_mm512_add_epi64(_mm512_sub_epi64(u, v), f.p2), f.p2);
}

// (x, y) := (x + y w, x - y w)
VORLANE_IFMA inline void DitV(__m512i& x, __m512i& y, __m512i w, const VecField& f) {
  const __m512i u = x, v = MulLazyV(y, w, f.p, f.pinv);
  x = SubIfAboveV(_mm512_add_epi64(u, v), f.p2);
  y = SubIfAboveV(_mm512_add_epi64(_mm512_sub_epi64(u, v), f.p2), f.p2);
}

// r[i] lane b := r[b] lane i.
VORLANE_IFMA inline void Transpose8(__m512i r[8]) {
  __m512i a[8], b[8];
  for (int k = 0; k < 8; k += 2) {
    a[k] = _mm512_unpacklo_epi64(r[k], r[k + 1]);      // columns 0, 2, 4, 6
    a[k + 1] = _mm512_unpackhi_epi64(r[k], r[k + 1]);  // columns 1, 3, 5, 7
  }
  const __m512i lo2 = _mm512_setr_epi64(0, 1, 8, 9, 4, 5, 12, 13);
  const __m512i hi2 = _mm512_setr_epi64(2, 3, 10, 11, 6, 7, 14, 15);
  for (int k = 0; k < 8; k += 4) {
    b[k] = _mm512_permutex2var_epi64(a[k], lo2, a[k + 2]);          // columns 0, 4
    b[k + 2] = _mm512_permutex2var_epi64(a[k], hi2, a[k + 2]);      // columns 2, 6
    b[k + 1] = _mm512_permutex2var_epi64(a[k + 1], lo2, a[k + 3]);  // columns 1, 5
    b[k + 3] = _mm512_permutex2var_epi64(a[k + 1], hi2, a[k + 3]);  // columns 3, 7
  }
  const __m512i lo4 = _mm512_setr_epi64(0, 1, 2, 3, 8, 9, 10, 11);
  const __m512i hi4 = _mm512_setr_epi64(4, 5, 6, 7, 12, 13, 14, 15);
  r[0] = _mm512_permutex2var_epi64(b[0], lo4, b[4]);
  r[4] = _mm512_permutex2var_epi64(b[0], hi4, b[4]);
  r[2] = _mm512_permutex2var_epi64(b[2], lo4, b[6]);
  r[6] = _mm512_permutex2var_epi64(b[2], hi4, b[6]);
  r[1] = _mm512_permutex2var_epi64(b[1], lo4, b[5]);
  r[5] = _mm512_permutex2var_epi64(b[1], hi4, b[5]);
  r[3] = _mm512_permutex2var_epi64(b[3], lo4, b[7]);
  r[7] = _mm512_permutex2var_epi64(b[3], hi4, b[7]);
}

VORLANE_IFMA void DifStageV(uint64_t* a, size_t n, const uint64_t* w, const VecField& f) {
  const size_t half = n / 2;
  for (size_t j = 0; j < half; j += 8) {
    __m512i x = _mm512_loadu_si512(a + j), y = _mm512_loadu_si512(a + half + j);
    DifV(x, y, _mm512_loadu_si512(w + j), f);
    _mm512_storeu_si512(a + j, x);
    _mm512_storeu_si512(a + half + j, y);
  }
}

VORLANE_IFMA void DitStageV(uint64_t* a, size_t n, const uint64_t* w, const VecField& f) {
  const size_t half = n / 2;
  for (size_t j = 0; j < half; j += 8) {
    __m512i x = _mm512_loadu_si512(a + j), y = _mm512_loadu_si512(a + half + j);
    DitV(x, y, _mm512_loadu_si512(w + j), f);
    _mm512_storeu_si512(a + j, x);
    _mm512_storeu_si512(a + half + j, y);
  }
}

// Stages 8, 4 and 2 of eight blocks of 8, left transposed.
VORLANE_IFMA void Tail64Forward(uint64_t* a, const uint64_t* t, const VecField& f) {
  __m512i r[8];
  for (int i = 0; i < 8; ++i) r[i] = _mm512_loadu_si512(a + 8 * i);
  Transpose8(r);
  for (int i = 0; i < 4; ++i) DifV(r[i], r[i + 4], _mm512_set1_epi64(static_cast<int64_t>(t[4 + i])), f);
  const __m512i w1 = _mm512_set1_epi64(static_cast<int64_t>(t[3]));
  const __m512i w0 = _mm512_set1_epi64(static_cast<int64_t>(t[2]));
  for (int s = 0; s < 8; s += 4) {
    DifV(r[s], r[s + 2], w0, f);
    DifV(r[s + 1], r[s + 3], w1, f);
  }
  for (int i = 0; i < 8; i += 2) PairV(r[i], r[i + 1], f);
  for (int i = 0; i < 8; ++i) _mm512_storeu_si512(a + 8 * i, r[i]);
}

// The inverse of Tail64Forward (up to the factor 8).
VORLANE_IFMA void Tail64Inverse(uint64_t* a, const uint64_t* t, const VecField& f) {
  __m512i r[8];
  for (int i = 0; i < 8; ++i) r[i] = _mm512_loadu_si512(a + 8 * i);
  for (int i = 0; i < 8; i += 2) PairV(r[i], r[i + 1], f);
  const __m512i w1 = _mm512_set1_epi64(static_cast<int64_t>(t[3]));
  const __m512i w0 = _mm512_set1_epi64(static_cast<int64_t>(t[2]));
  for (int s = 0; s < 8; s += 4) {
    DitV(r[s], r[s + 2], w0, f);
    DitV(r[s + 1], r[s + 3], w1, f);
  }
  for (int i = 0; i < 4; ++i) DitV(r[i], r[i + 4], _mm512_set1_epi64(static_cast<int64_t>(t[4 + i])), f);
  Transpose8(r);
  for (int i = 0; i < 8; ++i) _mm512_storeu_si512(a + 8 * i, r[i]);
}

// The stages of length n and n/2 over a block of n in one pass, so that
// long blocks, which no cache holds, are read and written half as often.
VORLANE_IFMA void DifStage2V(uint64_t* a, size_t n, const uint64_t* t, const VecField& f) {
  const size_t q = n / 4;
  const uint64_t* wn = t + n / 2;
  const uint64_t* wh = t + n / 4;
  for (size_t j = 0; j < q; j += 8) {
    __m512i x0 = _mm512_loadu_si512(a + j), x1 = _mm512_loadu_si512(a + q + j);
    __m512i x2 = _mm512_loadu_si512(a + 2 * q + j), x3 = _mm512_loadu_si512(a + 3 * q + j);
    DifV(x0, x2, _mm512_loadu_si512(wn + j), f);
    DifV(x1, x3, _mm512_loadu_si512(wn + q + j), f);
    const __m512i w = _mm512_loadu_si512(wh + j);
    DifV(x0, x1, w, f);
    DifV(x2, x3, w, f);
    _mm512_storeu_si512(a + j, x0);
    _mm512_storeu_si512(a + q + j, x1);
    _mm512_storeu_si512(a + 2 * q + j, x2);
    _mm512_storeu_si512(a + 3 * q + j, x3);
  }
}

VORLANE_IFMA void DitStage2V(uint64_t* a, size_t n, const uint64_t* t, const VecField& f) {
  const size_t q = n / 4;
  const uint64_t* wn = t + n / 2;
  const uint64_t* wh = t + n / 4;
  for (size_t j = 0; j < q; j += 8) {
    __m512i x0 = _mm512_loadu_si512(a + j), x1 = _mm512_loadu_si512(a + q + j);
    __m512i x2 = _mm512_loadu_si512(a + 2 * q + j), x3 = _mm512_loadu_si512(a + 3 * q + j);
    const __m512i w = _mm512_loadu_si512(wh + j);
    DitV(x0, x1, w, f);
    DitV(x2, x3, w, f);
    DitV(x0, x2, _mm512_loadu_si512(wn + j), f);
    DitV(x1, x3, _mm512_loadu_si512(wn + q + j), f);
    _mm512_storeu_si512(a + j, x0);
    _mm512_storeu_si512(a + q + j, x1);
    _mm512_storeu_si512(a + 2 * q + j, x2);
    _mm512_storeu_si512(a + 3 * q + j, x3);
  }
}

// n a power of two, at least 64.
VORLANE_IFMA void ForwardV(uint64_t* a, size_t n, const uint64_t* t, const VecField& f) {
  if (n <= kLeaf) {
    for (size_t m = n; m >= 16; m /= 2)
      for (size_t s = 0; s < n; s += m) DifStageV(a + s, m, t + m / 2, f);
    for (size_t s = 0; s < n; s += 64) Tail64Forward(a + s, t, f);
    return;
  }
  if (n >= 4 * kLeaf) {
    DifStage2V(a, n, t, f);
    for (size_t s = 0; s < n; s += n / 4) ForwardV(a + s, n / 4, t, f);
    return;
  }
  DifStageV(a, n, t + n / 2, f);
  ForwardV(a, n / 2, t, f);
  ForwardV(a + n / 2, n / 2, t, f);
}

VORLANE_IFMA void InverseV(uint64_t* a, size_t n, const uint64_t* t, const VecField& f) {
  if (n <= kLeaf) {
    for (size_t s = 0; s < n; s += 64) Tail64Inverse(a + s, t, f);
    for (size_t m = 16; m <= n; m *= 2)
      for (size_t s = 0; s < n; s += m) DitStageV(a + s, m, t + m / 2, f);
    return;
  }
  if (n >= 4 * kLeaf) {
    for (size_t s = 0; s < n; s += n / 4) InverseV(a + s, n / 4, t, f);
    DitStage2V(a, n, t, f);
    return;
  }
  InverseV(a, n / 2, t, f);
  InverseV(a + n / 2, n / 2, t, f);
  DitStageV(a, n, t + n / 2, f);
}

VORLANE_IFMA void ForwardVector(uint64_t* a, size_t n, const uint64_t* t, uint64_t p,
                                uint64_t pinv) {
  const VecField f{_mm512_set1_epi64(static_cast<int64_t>(p)),
                   _mm512_set1_epi64(static_cast<int64_t>(2 * p)),
                   _mm512_set1_epi64(static_cast<int64_t>(pinv))};
  ForwardV(a, n, t, f);
}

VORLANE_IFMA void InverseVector(uint64_t* a, size_t n, const uint64_t* t, uint64_t p,
                                uint64_t pinv) {
  const VecField f{_mm512_set1_epi64(static_cast<int64_t>(p)),
                   _mm512_set1_epi64(static_cast<int64_t>(2 * p)),
                   _mm512_set1_epi64(static_cast<int64_t>(pinv))};
  InverseV(a, n, t, f);
}

// x[i] := x[i] y[i] s / R^2 (y = x for a square).
VORLANE_IFMA void PointwiseVector(uint64_t* x, const uint64_t* y, size_t n, uint64_t scale,
                                  uint64_t p, uint64_t pinv) {
  const __m512i vp = _mm512_set1_epi64(static_cast<int64_t>(p));
  const __m512i vi = _mm512_set1_epi64(static_cast<int64_t>(pinv));
  const __m512i vs = _mm512_set1_epi64(static_cast<int64_t>(scale));
  for (size_t i = 0; i < n; i += 8) {
    const __m512i t = MulLazyV(_mm512_loadu_si512(x + i), _mm512_loadu_si512(y + i), vp, vi);
    _mm512_storeu_si512(x + i, MulLazyV(t, vs, vp, vi));
  }
}

#pragma GCC diagnostic pop

void Pointwise(uint64_t* x, const uint64_t* y, size_t n, uint64_t scale, uint64_t p,
               uint64_t pinv) {
  for (size_t i = 0; i < n; ++i) x[i] = MulLazy(MulLazy(x[i], y[i], p, pinv), scale, p, pinv);
}

bool VectorKernelAvailable() {
  static const bool available = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512ifma");
  }();
  return available;
}

// The transforms of one product: the vector kernel where the processor has
// it and the length fills its blocks, the portable one otherwise.
struct Kernel {
  void (*forward)(uint64_t*, size_t, const uint64_t*, uint64_t, uint64_t);
  void (*inverse)(uint64_t*, size_t, const uint64_t*, uint64_t, uint64_t);
  void (*pointwise)(uint64_t*, const uint64_t*, size_t, uint64_t, uint64_t, uint64_t);
};

Kernel ChooseKernel(size_t n) {
  if (n >= 64 && !TransformPortableOnly && VectorKernelAvailable())
    return {ForwardVector, InverseVector, PointwiseVector};
  return {Forward, Inverse, Pointwise};
}

// How limbs pack into coefficients.
struct Packing {
  uint64_t base = 0;   // limb base
  Divider div;         // by the limb base
  int per = 1;         // limbs per coefficient
  uint64_t C = 0;      // coefficient base, base^per <= 10^18
};

Packing MakePacking(int64_t base) {
  Packing k;
  k.base = static_cast<uint64_t>(base);
  k.div = Divider(k.base);
  k.per = 0;
  k.C = 1;
  while (k.C <= 1000000000000000000ULL / k.base) {
    k.C *= k.base;
    ++k.per;
  }
  return k;
}

size_t Coefficients(size_t limbs, const Packing& k) {
  return (limbs + static_cast<size_t>(k.per) - 1) / static_cast<size_t>(k.per);
}

// out[0 .. n) := the coefficients of a[0 .. na) modulo p, zero above them.
void Pack(const int64_t* a, size_t na, const Packing& k, uint64_t* out, size_t n,
          const Divider& byP, uint64_t p) {
  const auto per = static_cast<size_t>(k.per);
  const size_t full = na / per;
  // Coefficients of 10^16 and more exceed p and need reducing.
  const bool reduce = k.C > p;
  for (size_t i = 0; i < full; ++i) {
    const int64_t* s = a + i * per;
    uint64_t v = 0;
    for (size_t t = per; t-- > 0;) v = v * k.base + static_cast<uint64_t>(s[t]);
    out[i] = reduce ? v - byP.Div(v) * p : v;
  }
  size_t used = full;
  if (full * per < na) {
    uint64_t v = 0;
    for (size_t t = na; t-- > full * per;) v = v * k.base + static_cast<uint64_t>(a[t]);
    out[used++] = v - byP.Div(v) * p;
  }
  std::fill(out + used, out + n, 0);
}

// Constants of Garner's recombination, in Montgomery form.
struct Crt {
  Field f[3];
  uint64_t inv12;  // p1^-1 mod p2
  uint64_t inv13;  // p1^-1 mod p3
  uint64_t inv23;  // p2^-1 mod p3
  u128 p12;        // p1 * p2
};

uint64_t InverseMont(uint64_t x, const Field& f) {
  // x^(p-2), x given reduced and in normal form; the result in Montgomery form.
  return PowMont(ToMont(x % f.p, f), f.p - 2, f);
}

const Crt& TheCrt() {
  static const Crt crt = [] {
    Crt c;
    const Cache& cache = TheCache();
    for (int k = 0; k < 3; ++k) c.f[k] = cache.fields[k];
    c.inv12 = InverseMont(kPrimes[0], c.f[1]);
    c.inv13 = InverseMont(kPrimes[0], c.f[2]);
    c.inv23 = InverseMont(kPrimes[1], c.f[2]);
    c.p12 = static_cast<u128>(kPrimes[0]) * kPrimes[1];
    return c;
  }();
  return crt;
}

// A value of up to 192 bits.
struct Wide {
  uint64_t w0 = 0, w1 = 0, w2 = 0;
};

inline void AddTo(Wide& x, u128 v) {
  const u128 lo = static_cast<u128>(x.w0) + static_cast<uint64_t>(v);
  x.w0 = static_cast<uint64_t>(lo);
  const u128 mid = static_cast<u128>(x.w1) + static_cast<uint64_t>(v >> 64) + (lo >> 64);
  x.w1 = static_cast<uint64_t>(mid);
  x.w2 += static_cast<uint64_t>(mid >> 64);
}

// Garner's mixed-radix digits of the coefficient with residues r0, r1, r2
// (each below 2p): the coefficient is r0 + p0 v1 + p0 p1 t, with every
// digit below its prime. Written back over the residues.
void GarnerPortable(uint64_t* const res[3], size_t len, const Crt& c) {
  const Field& f0 = c.f[0];
  const Field& f1 = c.f[1];
  const Field& f2 = c.f[2];
  for (size_t i = 0; i < len; ++i) {
    const uint64_t r0 = Reduce2p(res[0][i], f0.p);
    const uint64_t r1 = Reduce2p(res[1][i], f1.p);
    const uint64_t r2 = Reduce2p(res[2][i], f2.p);
    // v1 = (r1 - r0) / p0 mod p1; r0 < p0 < 2 p1.
    const uint64_t a0 = Reduce2p(r0, f1.p);
    const uint64_t v1 = Mul(r1 >= a0 ? r1 - a0 : r1 + f1.p - a0, c.inv12, f1);
    // t = ((r2 - r0) / p0 - v1) / p1 mod p2.
    const uint64_t b0 = Reduce2p(r0, f2.p);
    uint64_t t = Mul(r2 >= b0 ? r2 - b0 : r2 + f2.p - b0, c.inv13, f2);
    const uint64_t b1 = Reduce2p(v1, f2.p);
    t = Mul(t >= b1 ? t - b1 : t + f2.p - b1, c.inv23, f2);
    res[0][i] = r0;
    res[1][i] = v1;
    res[2][i] = t;
  }
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

// The same, eight coefficients at a time; len rounded up to a multiple of
// 8 must lie within the arrays.
VORLANE_IFMA inline __m512i Broadcast(uint64_t v) {
  return _mm512_set1_epi64(static_cast<int64_t>(v));
}

// (x - y) mod m for x, y below m.
VORLANE_IFMA inline __m512i SubMod(__m512i x, __m512i y, __m512i m) {
  return SubIfAboveV(_mm512_add_epi64(_mm512_sub_epi64(x, y), m), m);
}

VORLANE_IFMA void GarnerVector(uint64_t* const res[3], size_t len, const Crt& c) {
  const __m512i p0 = Broadcast(c.f[0].p), p1 = Broadcast(c.f[1].p), p2 = Broadcast(c.f[2].p);
  const __m512i i1 = Broadcast(c.f[1].pinv), i2 = Broadcast(c.f[2].pinv);
  const __m512i inv12 = Broadcast(c.inv12), inv13 = Broadcast(c.inv13), inv23 = Broadcast(c.inv23);
  for (size_t i = 0; i < len; i += 8) {
    const __m512i r0 = SubIfAboveV(_mm512_loadu_si512(res[0] + i), p0);
    const __m512i r1 = SubIfAboveV(_mm512_loadu_si512(res[1] + i), p1);
    const __m512i r2 = SubIfAboveV(_mm512_loadu_si512(res[2] + i), p2);
    const __m512i v1 =
        SubIfAboveV(MulLazyV(SubMod(r1, SubIfAboveV(r0, p1), p1), inv12, p1, i1), p1);
    __m512i t = SubIfAboveV(MulLazyV(SubMod(r2, SubIfAboveV(r0, p2), p2), inv13, p2, i2), p2);
    t = SubIfAboveV(MulLazyV(SubMod(t, SubIfAboveV(v1, p2), p2), inv23, p2, i2), p2);
    _mm512_storeu_si512(res[0] + i, r0);
    _mm512_storeu_si512(res[1] + i, v1);
    _mm512_storeu_si512(res[2] + i, t);
  }
}

#pragma GCC diagnostic pop

// r0 + p0 v1 + p0 p1 t, below p0 p1 p2 < 2^150.
inline Wide Compose(uint64_t r0, uint64_t v1, uint64_t t, const Crt& c) {
  Wide x;
  const u128 lo = static_cast<u128>(static_cast<uint64_t>(c.p12)) * t;
  const u128 hi = static_cast<u128>(static_cast<uint64_t>(c.p12 >> 64)) * t;
  x.w0 = static_cast<uint64_t>(lo);
  const u128 mid = (lo >> 64) + static_cast<uint64_t>(hi);
  x.w1 = static_cast<uint64_t>(mid);
  x.w2 = static_cast<uint64_t>(hi >> 64) + static_cast<uint64_t>(mid >> 64);
  AddTo(x, static_cast<u128>(kPrimes[0]) * v1 + r0);
  return x;
}

// x := x div C, returning x mod C; x below 2^192.
inline uint64_t DivModC(Wide& x, const WordDivider& dv) {
  uint64_t r2 = 0, r1 = 0, r0 = 0;
  x.w2 = dv.Div(0, x.w2, r2);
  x.w1 = dv.Div(r2, x.w1, r1);
  x.w0 = dv.Div(r1, x.w0, r0);
  return r0;
}

// acc[off ..] += the convolution held as residues res[k][0 .. len), carried
// in base C. acc has room for every carry (the full product fits it).
void AddConvolution(uint64_t* const res[3], size_t len, uint64_t* acc, size_t accLen, size_t off,
                    uint64_t C, bool vector) {
  const Crt& c = TheCrt();
  const WordDivider dv(C);
  if (vector) {
    GarnerVector(res, len, c);
  } else {
    GarnerPortable(res, len, c);
  }
  // Each coefficient x < 2^150 is split apart as a C^2 + b C + c with
  // b, c < C and a below the 2^30 terms a coefficient sums (each below C^2):
  // those divisions wait on no carry, so they overlap from one coefficient
  // to the next. What is left serial is digit i = c_i + acc_i + b_(i-1) +
  // a_(i-2) + carry, below 4C + 2^31 < 2^64, with a carry of at most 3.
  // Blocks of coefficients keep the split parts in a small buffer.
  constexpr size_t kBlock = 1024;
  uint64_t sa[kBlock], sb[kBlock], sc[kBlock];
  uint64_t carry = 0, b1 = 0, a1 = 0, a2 = 0;  // b_(i-1), a_(i-1), a_(i-2)
  for (size_t start = 0; start < len; start += kBlock) {
    const size_t count = std::min(kBlock, len - start);
    for (size_t j = 0; j < count; ++j) {
      const size_t i = start + j;
      const Wide x = Compose(res[0][i], res[1][i], res[2][i], c);
      uint64_t r = 0;
      const uint64_t q1 = dv.Div(x.w2, x.w1, r);  // x.w2 < 2^22 < C
      const uint64_t q0 = dv.Div(r, x.w0, sc[j]);
      sa[j] = dv.Div(q1, q0, sb[j]);  // x div C < 2^101, so q1 < 2^37 < C
    }
    for (size_t j = 0; j < count; ++j) {
      const size_t i = start + j;
      uint64_t digit = sc[j] + acc[off + i] + carry + b1 + a2;
      carry = 0;
      while (digit >= C) {
        digit -= C;
        ++carry;
      }
      acc[off + i] = digit;
      a2 = a1;
      a1 = sa[j];
      b1 = sb[j];
    }
  }
  // What reaches past the convolution: carry + b_(len-1) + a_(len-2) at
  // digit len and a_(len-1) one higher.
  const u128 rest = static_cast<u128>(carry) + b1 + a2 + static_cast<u128>(a1) * C;
  Wide tail;
  tail.w0 = static_cast<uint64_t>(rest);
  tail.w1 = static_cast<uint64_t>(rest >> 64);
  for (size_t j = off + len; j < accLen && (tail.w0 | tail.w1 | tail.w2) != 0; ++j) {
    AddTo(tail, acc[j]);
    acc[j] = DivModC(tail, dv);
  }
}

// r[0 .. n) := the limbs of the base-C digits acc[0 ..).
void Unpack(const uint64_t* acc, size_t accLen, const Packing& k, int64_t* r, size_t n) {
  // Limb t of a digit is floor(v / base^t) mod base; the quotients by each
  // power are taken apart so that they do not wait on one another.
  Divider byPower[18];  // byPower[t] divides by base^(t+1); per is at most 18
  uint64_t power = 1;
  for (int t = 0; t + 1 < k.per; ++t) byPower[t] = Divider(power *= k.base);
  size_t o = 0;
  for (size_t i = 0; i < accLen && o < n; ++i) {
    const uint64_t v = acc[i];
    uint64_t below = v;
    for (int t = 0; t < k.per && o < n; ++t) {
      const uint64_t above = t + 1 < k.per ? byPower[t].Div(v) : 0;
      r[o++] = static_cast<int64_t>(below - above * k.base);
      below = above;
    }
  }
  std::fill(r + o, r + n, 0);
}

size_t Log2(size_t n) {
  size_t l = 0;
  while ((size_t{1} << l) < n) ++l;
  return l;
}

// Transform length and piece length for coefficient counts ca >= cb: the
// longer operand is cut into pieces of L coefficients, each multiplied by
// the whole shorter one in a transform of length N >= L + cb - 1, with the
// shorter operand transformed once. A single piece is the balanced case.
struct Plan {
  size_t N = 0;
  size_t L = 0;
};

// Relative cost of recombining one output coefficient, in butterflies.
constexpr double kRecombineCost = 12.0;

Plan ChoosePlan(size_t ca, size_t cb, bool square) {
  Plan best;
  best.N = size_t{1} << Log2(ca + cb - 1);
  best.L = ca;
  // Cost in butterflies: three transforms for one piece; for several, one
  // for the shorter operand and two per piece; plus the recombination of
  // every output coefficient (pieces overlap by the shorter length). Two
  // pieces in a transform of half the length often beat one padded to
  // nearly twice the product.
  // (A square needs two transforms, not three.)
  double bestCost = (square ? 1.0 : 1.5) * static_cast<double>(best.N) * static_cast<double>(Log2(best.N)) +
                    kRecombineCost * static_cast<double>(ca + cb);
  if (Log2(best.N) > static_cast<size_t>(kMaxLog)) bestCost = 1e300;  // beyond the primes' roots
  for (size_t N = size_t{1} << Log2(cb + cb / 4 + 1); N < best.N; N *= 2) {
    const size_t L = N - cb + 1;
    const size_t pieces = (ca + L - 1) / L;
    const double lg = static_cast<double>(Log2(N));
    const double cost = 0.5 * static_cast<double>(N) * lg * (1.0 + 2.0 * static_cast<double>(pieces)) +
                        kRecombineCost * static_cast<double>(pieces * (L + cb - 1));
    if (cost < bestCost) {
      bestCost = cost;
      best.N = N;
      best.L = L;
    }
  }
  return best;
}

// acc (base C, accLen digits, zero) := a * b for packed lengths within
// the direct range.
void Convolve(const int64_t* a, size_t na, const int64_t* b, size_t nb, bool square,
              const Packing& k, uint64_t* acc, size_t accLen) {
  const Cache& cache = TheCache();
  const size_t ca = Coefficients(na, k), cb = Coefficients(nb, k);
  const Plan plan = ChoosePlan(ca, cb, square);
  const size_t N = plan.N;
  const Kernel kernel = ChooseKernel(N);
  std::vector<uint64_t> fh, ih;
  // Three residue arrays for the product and the shorter operand's
  // transforms (one for a balanced product, three when it is reused).
  const bool pieces = plan.L < ca;
  if (pieces) square = false;  // each piece times the whole operand
  // Every word is written (packed and padded) before it is read.
  const std::unique_ptr<uint64_t[]> work(new uint64_t[N * (pieces ? 6 : (square ? 3 : 4))]);
  uint64_t* res[3] = {work.get(), work.get() + N, work.get() + 2 * N};
  uint64_t* bt[3] = {work.get() + 3 * N, work.get() + 3 * N, work.get() + 3 * N};
  if (pieces) {
    bt[1] = work.get() + 4 * N;
    bt[2] = work.get() + 5 * N;
  }
  const size_t perPiece = plan.L * static_cast<size_t>(k.per);
  for (size_t off = 0; off < ca; off += plan.L) {
    const size_t len = std::min(plan.L, ca - off);
    const size_t limbOff = off * static_cast<size_t>(k.per);
    const size_t pieceLimbs = std::min(perPiece, na - limbOff);
    for (int q = 0; q < 3; ++q) {
      const Field& f = cache.fields[q];
      // A table made for this call is made once per prime and call.
      const Roots roots = RootsFor(q, N, fh, ih);
      uint64_t* x = res[q];
      const Divider byP(f.p);
      Pack(a + limbOff, pieceLimbs, k, x, N, byP, f.p);
      kernel.forward(x, N, roots.fwd, f.p, f.pinv);
      uint64_t* y = x;
      if (!square) {
        y = bt[q];
        if (!pieces || off == 0) {
          Pack(b, nb, k, y, N, byP, f.p);
          kernel.forward(y, N, roots.fwd, f.p, f.pinv);
        }
      }
      // The products carry a factor 1/R; together with the 1/N of the
      // inverse transform it goes in one multiplication by R^2 / N.
      // (p - (p-1)/N) is 1/N mod p, since N divides p - 1.
      const uint64_t scale = ToMont(ToMont(f.p - (f.p - 1) / N, f), f);
      kernel.pointwise(x, y, N, scale, f.p, f.pinv);
      kernel.inverse(x, N, roots.inv, f.p, f.pinv);
    }
    const size_t outLen = std::min(len + cb - 1, N);
    AddConvolution(res, outLen, acc, accLen, off, k.C, kernel.forward == ForwardVector);
  }
}

// r[0 .. na+nb) := a * b, normalised, for any lengths.
void ProductAcc(const int64_t* a, size_t na, const int64_t* b, size_t nb, const Packing& k,
                int64_t* r) {
  if (na < nb) {
    std::swap(a, b);
    std::swap(na, nb);
  }
  const bool square = a == b && na == nb;
  if (Coefficients(nb, k) > kDirectCoefficients) {
    // a * b = a * b_lo + a * b_hi * base^h, each half within reach.
    const size_t h = nb / 2;
    std::vector<int64_t> hi(na + nb - h);
    ProductAcc(a, na, b, h, k, r);
    std::fill(r + na + h, r + na + nb, 0);
    ProductAcc(a, na, b + h, nb - h, k, hi.data());
    int64_t carry = 0;
    const auto B = static_cast<int64_t>(k.base);
    for (size_t i = 0; i < hi.size(); ++i) {
      int64_t s = r[h + i] + hi[i] + carry;
      carry = s >= B ? 1 : 0;
      r[h + i] = s - carry * B;
    }
    return;
  }
  const size_t accLen = Coefficients(na, k) + Coefficients(nb, k) + 1;
  std::vector<uint64_t> acc(accLen, 0);
  Convolve(a, na, b, nb, square, k, acc.data(), accLen);
  Unpack(acc.data(), accLen, k, r, na + nb);
}

}  // namespace

void TransformMulLimbs(const int64_t* a, size_t na, const int64_t* b, size_t nb, int64_t* r,
                       int64_t base) {
  ProductAcc(a, na, b, nb, MakePacking(base), r);
}

void TransformSquareLimbs(const int64_t* a, size_t n, int64_t* r, int64_t base) {
  ProductAcc(a, n, a, n, MakePacking(base), r);
}

}  // namespace vorlane::bigint_detail
