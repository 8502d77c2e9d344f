// Sums and differences of limb arrays in 512-bit vectors: eight limbs per
// vector, the carry masks of a block of 64 limbs straight from the vector
// compares, settled by one word addition (limbs/AddSub.cpp says how);
// x86-64 only.
#include "cpu/Cpu.h"
#include "limbs/AddSub.h"
#include "limbs/VectorTail.h"

#if VORLANE_X86_64

#include <immintrin.h>

namespace vorlane::bigint_detail {

namespace {

#define VORLANE_AVX512 __attribute__((target("avx512f")))

// One block of up to 64 limbs from limb i; Sub selects the difference.
template <bool Sub>
VORLANE_AVX512 inline void Block(int64_t* r, const int64_t* a, const int64_t* b, size_t i,
                                 size_t n, __m512i vb, __m512i edge, uint64_t& carry) {
  const size_t len = n - i < 64 ? n - i : 64;
  const size_t vecs = (len + 7) / 8;
  __m512i s[8];
  uint64_t g = 0, p = 0;
  for (size_t v = 0; v < vecs; ++v) {
    const size_t off = i + 8 * v;
    const size_t left = n - off;
    const auto m = static_cast<__mmask8>(left >= 8 ? 0xFF : (1U << left) - 1);
    const __m512i x = LoadTail(a + off, left, a);
    const __m512i y = LoadTail(b + off, left, b);
    if constexpr (Sub) {
      s[v] = _mm512_sub_epi64(x, y);
      g |= static_cast<uint64_t>(_mm512_cmplt_epi64_mask(s[v], _mm512_setzero_si512())) << (8 * v);
    } else {
      s[v] = _mm512_add_epi64(x, y);
      g |= static_cast<uint64_t>(_mm512_cmpge_epi64_mask(s[v], vb)) << (8 * v);
    }
    // Lanes past the end hold zeros and are left out of p, so they pass
    // nothing on.
    p |= static_cast<uint64_t>(_mm512_mask_cmpeq_epi64_mask(m, s[v], edge)) << (8 * v);
  }
  const uint64_t in = CarriesIn(g, p, len, carry);
  const __m512i one = _mm512_set1_epi64(1);
  for (size_t v = 0; v < vecs; ++v) {
    const size_t off = i + 8 * v;
    const auto c = static_cast<__mmask8>(in >> (8 * v));
    __m512i t;
    if constexpr (Sub) {
      t = _mm512_mask_sub_epi64(s[v], c, s[v], one);
      t = _mm512_mask_add_epi64(t, _mm512_cmplt_epi64_mask(t, _mm512_setzero_si512()), t, vb);
    } else {
      t = _mm512_mask_add_epi64(s[v], c, s[v], one);
      t = _mm512_mask_sub_epi64(t, _mm512_cmpge_epi64_mask(t, vb), t, vb);
    }
    StoreTail(r + off, t, n - off);
  }
}

}  // namespace

VORLANE_AVX512 uint64_t AddLimbsAvx512(int64_t* r, const int64_t* a, const int64_t* b, size_t n,
                                       int64_t base, uint64_t carry) {
  const __m512i vb = _mm512_set1_epi64(base), edge = _mm512_set1_epi64(base - 1);
  for (size_t i = 0; i < n; i += 64) Block<false>(r, a, b, i, n, vb, edge, carry);
  return carry;
}

VORLANE_AVX512 uint64_t SubLimbsAvx512(int64_t* r, const int64_t* a, const int64_t* b, size_t n,
                                       int64_t base, uint64_t borrow) {
  const __m512i vb = _mm512_set1_epi64(base);
  for (size_t i = 0; i < n; i += 64) Block<true>(r, a, b, i, n, vb, _mm512_setzero_si512(), borrow);
  return borrow;
}

}  // namespace vorlane::bigint_detail

#endif  // VORLANE_X86_64
