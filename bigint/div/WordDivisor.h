/// \file
/// Division of a long limb array by a divisor of one machine word (below
/// 2^50: every divisor of up to 10^15), with the dividend cut into pieces
/// whose digit chains run side by side: the lanes of div/WordDivisor.cpp
/// (portable), div/WordDivisor_avx2.cpp and div/WordDivisor_avx512.cpp,
/// chosen in cpu/Kernels.cpp. Unit-internal.
#pragma once
//
// One step of a lane turns the remainder r and the next limb u into
// r B + u = q d + r'. The digit comes from a floating-point estimate
//   x = r (B/d) + u (1/d),
// which is within 2^-30 of the true quotient: |r| < 1.1 d keeps r B/d below
// 1.1 B < 2^21, so the rounding of B/d and 1/d and of the product and the
// fused sum each move x by at most 2^-32. So q = floor(x) leaves r' in
// [-2^-30 d, (1 + 2^-30) d]: slightly negative or slightly above d, never
// further, and the next step absorbs it. (The portable lanes take two limbs
// a step, with a wider margin: see div/WordDivisor.cpp.) No step needs a correction; a
// digit may come out as -1, or above B - 1 after a remainder of about d,
// and one carry pass at the end puts the digits right when that happened.
//
// r' itself is exact: in 64-bit integers r B + u - q d is taken modulo 2^64
// (the products wrap, the difference is below 2^51 in magnitude); in double
// precision with fused multiply-adds, hi = r B rounded and lo = fma(r, B,
// -hi) give r B = hi + lo exactly (|lo| <= 2^17, as |r B| < 2^71), and
// fma(-q, d, hi) is exact too, since hi - q d = r' - u - lo is an integer
// below 2^51 in magnitude; r' = that + (lo + u), each sum exact.

#include "cpu/Cpu.h"

#include <cstddef>
#include <cstdint>

namespace vorlane::bigint_detail::word {

/// Lanes run on divisors below this: 10^15 and 2^50 both fit.
constexpr uint64_t kDivisorLimit = uint64_t{1} << 50;

/// The constants of one divisor in one base, made once per division.
struct Constants {
  uint64_t d = 0, B = 0;
  double dd = 0, Bd = 0;  ///< d and B as doubles
  double Bover = 0;       ///< B / d rounded
  double inv = 0;         ///< 1 / d rounded
  Constants(uint64_t divisor, uint64_t base)
      : d(divisor),
        B(base),
        dd(static_cast<double>(divisor)),
        Bd(static_cast<double>(base)),
        Bover(static_cast<double>(base) / static_cast<double>(divisor)),
        inv(1.0 / static_cast<double>(divisor)) {}
};

/// A set of lanes at one time: lane i divides its piece u + i L (L limbs,
/// a multiple of 8) from its top limb down, starting from the remainder
/// enter[i] (in [0, d)), writes its digits to q + i L when q is not null
/// (q may be u), and leaves its remainder (in [-2^-10 d, (1 + 2^-10) d]) in
/// leave[i]. Returns true when some digit came out below 0 or above B - 1.
/// Every kernel runs a fixed number of lanes (Kernels().wordDivisorLanes).
using LanesKernel = bool (*)(const int64_t* u, int64_t* q, size_t L, const int64_t* enter,
                             int64_t* leave, const Constants& k);

/// Portable: eight scalar lanes in 64-bit integers, two limbs a step, no
/// fused multiply-add.
constexpr size_t kPortableLanes = 8;
bool LanesPortable(const int64_t* u, int64_t* q, size_t L, const int64_t* enter, int64_t* leave,
                   const Constants& k);

/// AVX2 with FMA: four vectors of four lanes (x86-64 only).
constexpr size_t kAvx2Lanes = 16;
VORLANE_TARGET("avx2,fma")
bool LanesAvx2(const int64_t* u, int64_t* q, size_t L, const int64_t* enter, int64_t* leave,
               const Constants& k);

/// AVX-512 (F, DQ): four vectors of eight lanes (x86-64 only).
constexpr size_t kAvx512Lanes = 32;
VORLANE_TARGET("avx512f,avx512dq,fma")
bool LanesAvx512(const int64_t* u, int64_t* q, size_t L, const int64_t* enter, int64_t* leave,
                 const Constants& k);

}  // namespace vorlane::bigint_detail::word
