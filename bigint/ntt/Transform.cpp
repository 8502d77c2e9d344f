// The transform's portable kernel: decimation in frequency forward,
// in time backward, depth-first above a cache-sized block.
#include "ntt/Ntt.h"

namespace vorlane::bigint_detail::ntt {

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

void Pointwise(uint64_t* x, const uint64_t* y, size_t n, uint64_t scale, uint64_t p,
               uint64_t pinv) {
  for (size_t i = 0; i < n; ++i) x[i] = MulLazy(MulLazy(x[i], y[i], p, pinv), scale, p, pinv);
}

}  // namespace vorlane::bigint_detail::ntt
