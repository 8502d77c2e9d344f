/// \file
/// Unit-internal state and routines of UBigIntsV4, shared by the unit's
/// source files and reachable by its own tests; not installed.
#pragma once

#include "vorlane/UBigIntsV4.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vorlane::bigint_detail {

__extension__ using u128 = unsigned __int128;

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

void SetLimbCount(TInteger& Value, int32_t Count);
int32_t LimbCount(const TInteger& Value);

/// The base a value's limbs are written in (the unit base for a value that
/// never had one).
inline int32_t EffectiveBase(const TInteger& v) { return v.Base != 0 ? v.Base : LimbBase; }

/// Gives a never-assigned or freed value a base and the limbs of zero, so
/// that every operation can read fDigits[0].
void Prepare(TInteger& v);

/// \p v itself when it is written in \p base and normalised, otherwise a copy
/// converted into \p base held in \p holder.
const TInteger& InBase(const TInteger& v, int32_t base, TInteger& holder);

/// \name Magnitude routines
/// @{
int32_t MagnitudeCompare(const TInteger& a, const TInteger& b);
/// |self| := |self| + |I2|; the sign stays.
void MagnitudeAdd(TInteger& self, const TInteger& I2);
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
/// 2^31 * 10^6.
uint64_t ShortDivide(TDigits& limbs, uint64_t d, uint64_t base);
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

/// Normalises \p count limbs of \p r in base \p base with floor division, so
/// negative limbs borrow; a carry left after the top limb is folded into it
/// and reported with \p notice.
void DoCarry(int64_t* r, int64_t base, int64_t count, std::string_view notice);

/// Exact division by a fixed divisor d (1 <= d < 2^63) for 0 <= x < 2^63,
/// with one multiplication: with 2^k <= d < 2^(k+1) and m = floor(2^(64+k)/d)
/// + 1 (below 2^64 unless d is a power of two, which shifts instead), the
/// error of x*m / 2^(64+k) is below 1/d.
struct Divider {
  uint64_t d = 1;
  uint64_t m = 0;
  int k = 0;
  bool shift = true;
  Divider() = default;
  explicit Divider(uint64_t divisor) : d(divisor) {
    while ((uint64_t{2} << k) <= d) ++k;
    shift = (d & (d - 1)) == 0;
    if (!shift) m = static_cast<uint64_t>((static_cast<u128>(1) << (64 + k)) / d) + 1;
  }
  uint64_t Div(uint64_t x) const {
    if (shift) return x >> k;
    return static_cast<uint64_t>((static_cast<u128>(x) * m) >> 64) >> k;
  }
};

/// Division of two words by a fixed one-word divisor c (any nonzero c)
/// through its reciprocal (Moller and Granlund's 2-by-1 division): the
/// divisor is shifted to have its top bit set, v = floor((2^128 - 1) / d) -
/// 2^64, and the quotient estimate from v is at most one off either way, so
/// one product and two tests replace a hardware division.
struct WordDivider {
  uint64_t C = 1;  ///< the divisor as given
  uint64_t d = 0;  ///< C shifted left by s, top bit set
  uint64_t v = 0;
  int s = 0;
  explicit WordDivider(uint64_t c) : C(c) {
    s = __builtin_clzll(c);
    d = c << s;
    v = static_cast<uint64_t>(~static_cast<u128>(0) / d);  // drops the 2^64
  }
  /// (u1 u0) div C with u1 < C; the remainder in \p rem.
  uint64_t Div(uint64_t u1, uint64_t u0, uint64_t& rem) const {
    const uint64_t n1 = s == 0 ? u1 : (u1 << s) | (u0 >> (64 - s));
    const uint64_t n0 = u0 << s;
    const u128 qq = static_cast<u128>(v) * n1 + ((static_cast<u128>(n1) << 64) | n0);
    auto q1 = static_cast<uint64_t>(qq >> 64) + 1;
    const auto q0 = static_cast<uint64_t>(qq);
    uint64_t r = n0 - q1 * d;
    if (r > q0) {
      --q1;
      r += d;
    }
    if (r >= d) {
      ++q1;
      r -= d;
    }
    rem = r >> s;
    return q1;
  }
};

/// \name Limb-array products (normalised inputs and outputs)
/// @{
/// r[0 .. na+nb) := a * b, normalised, in base \p base; r must not overlap
/// a or b. Chooses schoolbook or divide-and-conquer by length.
void MulLimbs(const int64_t* a, size_t na, const int64_t* b, size_t nb, int64_t* r,
              int64_t base);
/// r[0 .. 2n) := a * a, normalised.
void SquareLimbs(const int64_t* a, size_t n, int64_t* r, int64_t base);
/// Shorter operand length from which MulLimbs leaves schoolbook.
extern size_t KaratsubaThreshold;
/// MulLimbs and SquareLimbs use WideSchoolMul below the transform
/// threshold where it runs (cleared to compare with the limb kernels).
extern bool UseWideSchool;
/// Decimal digits of the shorter operand from which MulLimbs and
/// SquareLimbs use the transform product.
extern size_t TransformThresholdDigits;
/// The same for a longer operand of at least 8 times the shorter's limbs.
extern size_t TransformUnbalancedDigits;
/// The transform product itself (three-prime number-theoretic transform),
/// for any lengths, same contract as MulLimbs; about n log n.
void TransformMulLimbs(const int64_t* a, size_t na, const int64_t* b, size_t nb, int64_t* r,
                       int64_t base);
void TransformSquareLimbs(const int64_t* a, size_t n, int64_t* r, int64_t base);
/// Schoolbook on coefficients of up to 15 digits with 52-bit vector
/// multiply-adds, where the processor has them; false (and nothing written)
/// where it does not or the shorter operand is too long for its columns.
bool WideSchoolMul(const int64_t* a, size_t na, const int64_t* b, size_t nb, int64_t* r,
                   int64_t base);
bool WideMulAvailable();
/// The column sums of the wide schoolbook kernel (AVX-512 IFMA; callers
/// check WideMulAvailable): lo[i + j] += the low 52 bits of a[i] b[j] and
/// hi[i + j] += the high ones, for 52-bit inputs, i < na, j < nb. b is
/// framed by zeros (b[-7 .. -1] and b[nb .. nb + 16)), and lo, hi have room
/// for na + nb + 16 columns; with at most 2^11 rows no column sum overflows.
void WideColumns(const uint64_t* a, size_t na, const uint64_t* b, size_t nb, uint64_t* lo,
                 uint64_t* hi);
/// When set, the transform product uses its portable kernel even where the
/// vector one could run (so that tests can compare the two).
extern bool TransformPortableOnly;
/// @}

/// Square roots take the recursion on the wide division's coefficients
/// where it runs (cleared to compare with the recursion on limbs).
extern bool UseCoefficientSqrt;

}  // namespace vorlane::bigint_detail
