/// \file
/// Limbs grouped into coefficients of a larger base: the decimal digits of
/// a limb base, and the largest power of the base a coefficient holds.
/// Unit-internal.
#pragma once

#include "limbs/Dividers.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace vorlane::bigint_detail {

/// Decimal digits of a limb base 10^k (k).
inline size_t DigitsOfBase(uint64_t base) {
  size_t d = 0;
  for (uint64_t b = base; b > 1; b /= 10) ++d;
  return d;
}

/// The largest power C = base^g with C <= limit, and g into \p per.
inline uint64_t CoefficientBase(uint64_t base, uint64_t limit, size_t& per) {
  uint64_t C = 1;
  per = 0;
  while (C <= limit / base) {
    C *= base;
    ++per;
  }
  return C;
}

/// Limbs of base B grouped g at a time, least significant first, into
/// coefficients of C = B^g (the largest such power up to a limit). Each limb
/// meets its own power of the base or its own divider, so a coefficient is
/// a sum of independent products and its limbs independent quotients,
/// where a chain of multiply-adds or divisions per coefficient would make
/// every step wait for the one before (such chains cost a fifth of a
/// 2*10^3 / 10^3-digit division).
struct TCoefficientPacking {
  uint64_t B = 10;
  size_t g = 1;
  uint64_t C = 10;
  uint64_t pw[20] = {};  ///< pw[t] = B^t, t <= g
  Divider by[20];        ///< by[t] divides by B^t, 1 <= t <= g

  TCoefficientPacking() = default;
  TCoefficientPacking(uint64_t base, uint64_t limit) : B(base) {
    C = CoefficientBase(base, limit, g);
    pw[0] = 1;
    for (size_t t = 1; t <= g; ++t) {
      pw[t] = pw[t - 1] * B;
      by[t] = Divider(pw[t]);
    }
  }

  /// The coefficient of the limbs s[0 .. len), len <= g.
  uint64_t Value(const int64_t* s, size_t len) const {
    uint64_t v = 0;
    for (size_t t = 0; t < len; ++t) v += static_cast<uint64_t>(s[t]) * pw[t];
    return v;
  }

  /// out[0 .. ceil(len / g)) := the coefficients of s[0 .. len), the last
  /// one from the limbs left over.
  template <class T>
  void Pack(const int64_t* s, size_t len, T* out) const {
    const size_t full = len / g;
    for (size_t c = 0; c < full; ++c) out[c] = static_cast<T>(Value(s + c * g, g));
    if (full * g < len) out[full] = static_cast<T>(Value(s + full * g, len - full * g));
  }

  /// The same for whole coefficients only, with the group length G fixed
  /// for the compiler where the caller knows it (0: g).
  template <size_t G>
  void PackWhole(const int64_t* s, size_t count, int64_t* out) const {
    const size_t n = G != 0 ? G : g;
    for (size_t i = 0; i < count; ++i) {
      uint64_t v = 0;
      for (size_t t = 0; t < n; ++t) v += static_cast<uint64_t>(s[i * n + t]) * pw[t];
      out[i] = static_cast<int64_t>(v);
    }
  }

  /// out[0 .. count) := the lowest count <= g limbs of v < C.
  void Split(uint64_t v, int64_t* out, size_t count) const {
    uint64_t below = v;  // v div B^t, t = 0 first
    for (size_t t = 0; t < count; ++t) {
      const uint64_t above = t + 1 < g ? by[t + 1].Div(v) : 0;
      out[t] = static_cast<int64_t>(below - above * B);
      below = above;
    }
  }

  /// out[0 .. g count) := the limbs of the coefficients x[0 .. count), with
  /// G as for PackWhole.
  template <size_t G>
  void SplitWhole(const int64_t* x, size_t count, int64_t* out) const {
    const size_t n = G != 0 ? G : g;
    for (size_t i = 0; i < count; ++i) {
      const auto v = static_cast<uint64_t>(x[i]);
      uint64_t below = v;
      for (size_t t = 0; t < n; ++t) {
        const uint64_t above = t + 1 < n ? by[t + 1].Div(v) : 0;
        out[i * n + t] = static_cast<int64_t>(below - above * B);
        below = above;
      }
    }
  }

  /// The coefficients coef[0 .. count) (each below C) into len limbs;
  /// false when a limb beyond len is nonzero.
  bool SplitInto(const int64_t* coef, size_t count, int64_t* out, size_t len) const {
    const size_t full = std::min(count, len / g);
    for (size_t c = 0; c < full; ++c) Split(static_cast<uint64_t>(coef[c]), out + c * g, g);
    bool clean = true;
    for (size_t c = full; c < count; ++c) {
      auto v = static_cast<uint64_t>(coef[c]);
      for (size_t t = 0, o = c * g; t < g; ++t, ++o) {
        const uint64_t hi = by[1].Div(v);
        const auto limb = static_cast<int64_t>(v - hi * B);
        if (o < len)
          out[o] = limb;
        else
          clean = clean && limb == 0;
        v = hi;
      }
    }
    return clean;
  }
};

/// The packing of a base up to a limit, kept per thread for the last few
/// pairs asked for (building one costs a 128-bit division per divider, and
/// the transform's and the wide schoolbook's packings alternate).
inline const TCoefficientPacking& PackingFor(uint64_t base, uint64_t limit) {
  struct Entry {
    uint64_t limit = 0;
    TCoefficientPacking packing;
  };
  thread_local Entry kept[4];
  thread_local size_t next = 0;
  for (Entry& e : kept)
    if (e.limit == limit && e.packing.B == base) return e.packing;
  Entry& e = kept[next];
  next = (next + 1) % 4;
  e.limit = limit;
  e.packing = TCoefficientPacking(base, limit);
  return e.packing;
}

}  // namespace vorlane::bigint_detail
