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

/// Limbs per coefficient of at most 10^15 (the wide kernels' coefficients)
/// in base \p base; without a division for the unit's bases, since the
/// engines' choices ask it on every call.
inline size_t LimbsPerWideCoefficient(uint64_t base) {
  switch (base) {
    case 10: return 15;
    case 100: return 7;
    case 1000: return 5;
    case 10000:
    case 100000: return 3;
    case 1000000: return 2;
    default: break;
  }
  size_t per = 0;
  CoefficientBase(base, 1000000000000000ULL, per);
  return per;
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

  // The bulk forms below take their output as not aliasing the packing:
  // a store into it could otherwise change the powers and dividers for all
  // the compiler knows, and every step would load them again.

  /// out[0 .. ceil(len / g)) := the coefficients of s[0 .. len), the last
  /// one from the limbs left over.
  template <class T>
  void Pack(const int64_t* s, size_t len, T* __restrict out) const {
    // Groups of 3 limbs (bases 10^4 and 10^5) and 2 (10^6) are the common
    // ones, so those group lengths are fixed for the compiler.
    if (g == 3) return PackGroups<3>(s, len, out);
    if (g == 2) return PackGroups<2>(s, len, out);
    PackGroups<0>(s, len, out);
  }

  template <size_t G, class T>
  void PackGroups(const int64_t* s, size_t len, T* __restrict out) const {
    const size_t n = G != 0 ? G : g;
    const uint64_t* p = pw;
    const size_t full = len / n;
    for (size_t c = 0; c < full; ++c) {
      uint64_t v = 0;
      for (size_t t = 0; t < n; ++t) v += static_cast<uint64_t>(s[c * n + t]) * p[t];
      out[c] = static_cast<T>(v);
    }
    if (full * n < len) {
      uint64_t v = 0;
      for (size_t t = full * n; t < len; ++t) v += static_cast<uint64_t>(s[t]) * p[t - full * n];
      out[full] = static_cast<T>(v);
    }
  }

  /// The same for whole coefficients only, with the group length G fixed
  /// for the compiler where the caller knows it (0: g).
  template <size_t G>
  void PackWhole(const int64_t* s, size_t count, int64_t* __restrict out) const {
    const size_t n = G != 0 ? G : g;
    const uint64_t* p = pw;
    for (size_t i = 0; i < count; ++i) {
      uint64_t v = 0;
      for (size_t t = 0; t < n; ++t) v += static_cast<uint64_t>(s[i * n + t]) * p[t];
      out[i] = static_cast<int64_t>(v);
    }
  }

  /// out[0 .. count) := the lowest count <= g limbs of v < C (one call; the
  /// bulk forms below serve loops).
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
  template <size_t G, class T>
  void SplitWhole(const T* x, size_t count, int64_t* __restrict out) const {
    const size_t n = G != 0 ? G : g;
    const Divider* d = by;
    const uint64_t b = B;
    for (size_t i = 0; i < count; ++i) {
      const auto v = static_cast<uint64_t>(x[i]);
      uint64_t below = v;
      for (size_t t = 0; t < n; ++t) {
        const uint64_t above = t + 1 < n ? d[t + 1].Div(v) : 0;
        out[i * n + t] = static_cast<int64_t>(below - above * b);
        below = above;
      }
    }
  }

  /// SplitWhole with the common group lengths fixed (see Pack).
  template <class T>
  void SplitWholeGroups(const T* x, size_t count, int64_t* __restrict out) const {
    if (g == 3) return SplitWhole<3>(x, count, out);
    if (g == 2) return SplitWhole<2>(x, count, out);
    SplitWhole<0>(x, count, out);
  }

  /// out[0 .. len) := the limbs of the coefficients x[0 .. ), as many as len
  /// takes (the last one cut short), zero beyond them.
  template <class T>
  void SplitFirst(const T* x, size_t count, int64_t* __restrict out, size_t len) const {
    const size_t whole = std::min(count, len / g);
    SplitWholeGroups(x, whole, out);
    size_t o = whole * g;
    if (whole < count && o < len) {
      Split(static_cast<uint64_t>(x[whole]), out + o, len - o);
      o = len;
    }
    std::fill(out + o, out + len, 0);
  }

  /// The coefficients coef[0 .. count) (each below C) into len limbs;
  /// false when a limb beyond len is nonzero.
  bool SplitInto(const int64_t* coef, size_t count, int64_t* __restrict out, size_t len) const {
    const size_t full = std::min(count, len / g);
    SplitWholeGroups(coef, full, out);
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
