// Root tables of the transform: the short ones kept for the process and
// filled as far as the longest transform so far, longer ones made for the
// call.
#include "ntt/Ntt.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>

namespace vorlane::bigint_detail::ntt {

// Fills t[from .. n): t[h + j] = w_2h^j in Montgomery form for every power
// of two h < n and j < h, w_2h a primitive 2h-th root of unity. The table
// of length n holds those of every shorter length as its prefix.
void FillRoots(uint64_t* t, size_t from, size_t n, const Field& f, uint64_t g) {
  if (from < 2) {
    t[0] = 0;
    t[1] = f.one;
    from = 2;
  }
  const uint64_t gm = ToMont(g, f);
  for (size_t h = from; h < n; h *= 2) {
    // w_2h = g^((p-1)/2h).
    const uint64_t w = PowMont(gm, (f.p - 1) / (2 * h), f);
    for (size_t i = 0; i < h / 2; ++i) {
      // w_2h^(2i) is w_h^i, already in the table.
      t[h + 2 * i] = t[h / 2 + i];
      t[h + 2 * i + 1] = Mul(t[h / 2 + i], w, f);
    }
  }
}

// w_2h^(2h - j) = -w_2h^(h - j), and every entry is reduced below p, so the
// negation is p less the entry.
void FillInverseRoots(uint64_t* inv, const uint64_t* fwd, size_t from, size_t n, uint64_t p) {
  if (from < 2) {
    inv[0] = 0;
    inv[1] = fwd[1];
    from = 2;
  }
  for (size_t h = from; h < n; h *= 2) {
    inv[h] = fwd[h];
    for (size_t j = 1; j < h; ++j) inv[h + j] = p - fwd[2 * h - j];
  }
}

const Cache& TheCache() {
  static const Cache cache = [] {
    Cache c;
    for (int k = 0; k < 3; ++k) c.fields[k] = MakeField(kPrimes[k]);
    return c;
  }();
  return cache;
}

namespace {

// The kept tables of the three primes, reserved for kCachedLong entries
// and filled as far as `filled`. Entries below `filled` are never written
// again, so readers that saw `filled` (acquire) read them without the lock.
struct KeptRoots {
  std::unique_ptr<uint64_t[]> fwd[3], inv[3];
  std::atomic<size_t> filled{0};
  std::mutex grow;
  KeptRoots() {
    for (int k = 0; k < 3; ++k) {
      fwd[k].reset(new uint64_t[kCachedLong]);
      inv[k].reset(new uint64_t[kCachedLong]);
    }
  }
};

KeptRoots& TheKeptRoots() {
  static KeptRoots kept;
  return kept;
}

}  // namespace

Roots RootsFor(int k, size_t n, uint64_t* holder) {
  const Cache& cache = TheCache();
  KeptRoots& kept = TheKeptRoots();
  const size_t want = std::min(n, kCachedLong);
  if (kept.filled.load(std::memory_order_acquire) < want) {
    const std::lock_guard lock(kept.grow);
    const size_t from = kept.filled.load(std::memory_order_relaxed);
    if (from < want) {
      for (int q = 0; q < 3; ++q) {
        FillRoots(kept.fwd[q].get(), from, want, cache.fields[q], kGenerators[q]);
        FillInverseRoots(kept.inv[q].get(), kept.fwd[q].get(), from, want, cache.fields[q].p);
      }
      kept.filled.store(want, std::memory_order_release);
    }
  }
  if (n <= kCachedLong) return {kept.fwd[k].get(), kept.inv[k].get()};
  uint64_t* fwd = holder;
  uint64_t* inv = holder + n;
  std::copy(kept.fwd[k].get(), kept.fwd[k].get() + kCachedLong, fwd);
  FillRoots(fwd, kCachedLong, n, cache.fields[k], kGenerators[k]);
  std::copy(kept.inv[k].get(), kept.inv[k].get() + kCachedLong, inv);
  FillInverseRoots(inv, fwd, kCachedLong, n, cache.fields[k].p);
  return {fwd, inv};
}


}  // namespace vorlane::bigint_detail::ntt
