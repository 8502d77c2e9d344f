// The transform's vector kernel and the vector form of Garner's digits, on
// eight lanes of 52-bit fused multiply-adds (AVX-512 IFMA); x86-64 only.
#include "ntt/Ntt.h"

#if VORLANE_X86_64

#include <immintrin.h>

namespace vorlane::bigint_detail::ntt {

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

}  // namespace vorlane::bigint_detail::ntt

#endif  // VORLANE_X86_64
