// Root tables of the transform: the short ones kept for the process, longer
// ones made for the call.
#include "ntt/Ntt.h"

#include <algorithm>

namespace vorlane::bigint_detail::ntt {

// t[h + j] := w_2h^j in Montgomery form for every power of two h < n and
// j < h, w_2h a primitive 2h-th root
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

const Field* TheFields() {
  static const Field* const fields = [] {
    static Field f[3];
    for (int k = 0; k < 3; ++k) f[k] = MakeField(kPrimes[k]);
    return f;
  }();
  return fields;
}

const Cache& TheCache() {
  static const Cache cache(kCachedLength);
  return cache;
}
const Cache& TheLongCache() {
  static const Cache cache(kCachedLong, &TheCache());
  return cache;
}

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

}  // namespace vorlane::bigint_detail::ntt
