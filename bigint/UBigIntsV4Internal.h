/// \file
/// Unit-internal state and routines of UBigIntsV4, shared by the unit's
/// source files and reachable by its own tests; not installed.
#pragma once

#include "vorlane/UBigIntsV4.h"

#include "limbs/Carry.h"
#include "limbs/Dividers.h"
#include "mul/LimbProducts.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vorlane::bigint_detail {

/// \name Unit state
/// The base is one for the process; the pool, its count and the release mode
/// belong to each thread (a thread's first use builds its pool of 20).
/// @{
extern int32_t LimbBase;     ///< Base of every value made from a number from now on.
extern int32_t LimbDigits;   ///< LimbBase = 10^LimbDigits.
extern thread_local std::vector<TInteger> ScratchPool;  ///< This thread's temporaries stack.
extern thread_local int32_t ScratchInUse;  ///< Entries this thread has taken (the depth).
extern thread_local bool FreeOnRelease;    ///< Release gives up the value's storage, count unchanged.
/// @}

/// Sets the base once for the process on the first use of any thread, and
/// builds the calling thread's pool on its own first use.
void EnsureStarted();

/// Sets the unit base from \p Request (clamped to 10..1000000 and rounded to
/// a power of ten at 11 x 10^k) and rebuilds the calling thread's pool of 20
/// temporaries. Not allowed while other threads use the unit.
void SetLimbBase(int32_t Request);

/// \name Temporaries: strictly nested takes and releases
/// @{
void TakeScratchCopy(const TInteger& Source, TInteger& Dest);
void TakeScratchInt(TInteger& Dest, int64_t Value);
void TakeScratchZero(TInteger& Dest);
void ReleaseScratch(TInteger& Value);

/// A temporary taken for the lifetime of a scope, so that every return path
/// gives it back in the right order.
class Scratch {
 public:
  explicit Scratch(const TInteger& source) { TakeScratchCopy(source, v); }
  explicit Scratch(int64_t value) { TakeScratchInt(v, value); }
  Scratch() { TakeScratchZero(v); }
  ~Scratch() { ReleaseScratch(v); }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  TInteger& operator*() { return v; }
  TInteger* operator->() { return &v; }

 private:
  TInteger v;
};
/// @}

int32_t LimbCount(const TInteger& Value);

/// The base a value's limbs are written in (the unit base for a value that
/// never had one).
inline int32_t EffectiveBase(const TInteger& v) { return v.Base != 0 ? v.Base : LimbBase; }

/// Gives a never-assigned or freed value a base and the limbs of zero, so
/// that every operation can read fDigits[0].
void PrepareSlow(TInteger& v);
inline void Prepare(TInteger& v) {
  if (v.Base == 0 || v.fDigits.empty()) PrepareSlow(v);
}

/// \p v itself when it is written in \p base and has limbs, otherwise a
/// copy converted into \p base held in \p holder.
const TInteger& InBaseSlow(const TInteger& v, int32_t base, TInteger& holder);
inline const TInteger& InBase(const TInteger& v, int32_t base, TInteger& holder) {
  if (v.Base == base && !v.fDigits.empty()) return v;
  return InBaseSlow(v, base, holder);
}

/// Limbs of a 64-bit magnitude in the smallest base (10): 2^64 has 20 digits.
constexpr size_t kInt64Limbs = 20;

/// The limbs of a 64-bit magnitude in \p base into out (at least one, so 0
/// gives [0]); returns their count.
inline size_t SplitMagnitude(uint64_t m, int64_t base, int64_t* out) {
  const auto b = static_cast<uint64_t>(base);
  if (m < b) {
    out[0] = static_cast<int64_t>(m);
    return 1;
  }
  if (b == 100000) {
    // At most four limbs; the quotients by each power apart, so that they do
    // not wait on one another.
    const uint64_t q1 = m / 100000, q2 = m / 10000000000ULL, q3 = m / 1000000000000000ULL;
    out[0] = static_cast<int64_t>(m - q1 * 100000);
    out[1] = static_cast<int64_t>(q1 - q2 * 100000);
    out[2] = static_cast<int64_t>(q2 - q3 * 100000);
    out[3] = static_cast<int64_t>(q3);
    return q3 != 0 ? 4 : (q2 != 0 ? 3 : 2);
  }
  const Divider div = BaseDivider(b);
  size_t n = 0;
  while (m != 0) {
    const uint64_t q = div.Div(m);
    out[n++] = static_cast<int64_t>(m - q * b);
    m = q;
  }
  return n;
}

/// v.fDigits := src[0 .. n), growing the storage only when it is too short;
/// short copies go limb by limb, which costs less than a call to memmove.
inline void SetLimbs(TInteger& v, const int64_t* src, size_t n) {
  if (n > 16 || v.fDigits.capacity() < n) {
    v.fDigits.assign(src, src + n);
    return;
  }
  v.fDigits.resize(n);
  int64_t* d = v.fDigits.data();
  for (size_t i = 0; i < n; ++i) d[i] = src[i];
}

/// Normalize, with the common case (already normal) decided inline.
inline void NormalizeLimbs(TInteger& v) {
  const size_t n = v.fDigits.size();
  if (n > 1 && v.fDigits[n - 1] != 0) return;
  v.Normalize();
}

/// A count as the int32_t that DigitCount and BitCount return;
/// std::range_error naming \p what when it is above INT32_MAX (values of
/// more than 2^31 - 1 digits or bits).
int32_t CountAsInt32(int64_t count, const char* what);

/// Magnitude of an int64_t, without overflow for the most negative one.
inline uint64_t Magnitude(int64_t v) {
  return v < 0 ? uint64_t{0} - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
}

/// \name Magnitude routines
/// @{
int32_t MagnitudeCompare(const TInteger& a, const TInteger& b);
/// self := the larger-magnitude operand minus the smaller, with its sign.
void MagnitudeSubtract(TInteger& self, const TInteger& I2);
/// @}

/// \name Division engines
/// @{
/// Divides in place, truncating; returns the remainder (dividend's sign) in
/// \p rem. d = 0 or 1 leaves the value unchanged with rem 0.
void DivideRemInt64(TInteger& self, int64_t d, int64_t& rem);
/// Halves the magnitude in place, truncating.
void DivideBy2(TInteger& self);
/// limbs := limbs / d from the top down (d below 2^31); returns the
/// remainder. Each partial remainder times the base plus a limb stays below
/// 2^31 * 10^6. Long dividends go to the word divisor's lanes.
uint64_t ShortDivide(TDigits& limbs, uint64_t d, uint64_t base);
/// The remainder of ShortDivide alone, the limbs unchanged.
uint64_t ShortRemainder(const TDigits& limbs, uint64_t d, uint64_t base);
/// @}

/// Reduces values modulo one fixed nonzero modulus with the truncating
/// remainder (the dividend's sign), as Modulo does, with the divisor scaled
/// once for all reductions. Values must be in the modulus's base.
class ModReducer {
 public:
  explicit ModReducer(const TInteger& m);
  void Reduce(TInteger& x) const;

 private:
  TInteger modulus_;
  TDigits w_;
  uint64_t f_ = 1;
  int64_t den_ = 0;
  int32_t base_ = 0;
};

}  // namespace vorlane::bigint_detail
