/// \file
/// Division of a long limb array by a divisor of several limbs (at least
/// three coefficients, at most kMaxCoefficients), with the dividend cut into
/// pieces whose digit chains run side by side, each lane holding its
/// remainder as a row of coefficients in doubles: the lanes of
/// div/RowLanes.cpp (portable), div/RowLanes_avx2.cpp and
/// div/RowLanes_avx512.cpp, chosen in cpu/Kernels.cpp. Unit-internal.
#pragma once
//
// Coefficients. The lanes work in base C = B^g, the largest power of the
// limb base up to 10^6 (the limbs themselves from base 10^4 up), so that
// every product of a digit and a divisor coefficient, and every sum of a
// few dozen of them, is an integer below 2^53 and exact in a double: no
// product has to be split into high and low parts, and one multiply-add
// (or a multiply and an add, which are exact too) does a coefficient's
// step. The divisor W (n coefficients) is scaled by f = floor(C / (W_top +
// 1)) so that its top coefficient is at least C/2; the dividend is scaled
// by the same f as its coefficients enter the lanes (s = f u < C^2 / 2),
// which leaves every quotient digit as it was and the remainders f times
// theirs.
//
// One step of a lane takes the remainder R (coefficients R[0 .. n), lazy:
// not carried, each an integer below 2^53) and the next scaled coefficient
// s to the window V = R C + s (V[i + 1] = R[i], V[0] = s), finds a digit q
// and leaves R' = V - q W, whose top V[n] is folded into R'[n - 1]:
//   T = R[n - 1] C + R[n - 2],   R'[n - 1] = T - q W[n - 1],
//   R'[i] = R[i - 1] - q W[i] (0 < i < n - 1),   R'[0] = s - q W[0].
// Every one of these is exact.
//
// The digit. With Wd = W[n - 1] C + W[n - 2] + W[n - 3] / C (in [C^2/2,
// C^2)), the quotient V / W is estimated from the window's top three
// places: x = (V[n] C^2 + V[n - 1] C + V[n - 2]) / Wd. The next step's
// estimate needs no more than this step's window and digit:
//   x' = (R'[n - 1] C^2 + R'[n - 2] C + R'[n - 3]) / Wd = A - q C,
//   A  = T (C^2 / Wd) + V[n - 2] (C / Wd) + V[n - 3] (1 / Wd),
// since the digit's terms add up to q C Wd / Wd. So A is found while q is
// (V[n - 3] is s itself when n = 3), and the chain from one digit to the
// next is a floor and one multiply-add.
//
// Bounds. Say the remainder entering a step lies in [-eps W, (1 + eps) W]
// and its lazy coefficients below the top are below K C^2 in magnitude.
// The window's places below V[n - 2] then add at most 1.0001 K C^(n - 1)
// to V, and W >= C^n / 2, so leaving them out moves x by less than 2.01 K
// / C. T C^(n - 2) is R less those places, so |T| < 1.02 C^2, |A| < 2.1
// C^2 < 2^41, and the rounding of the constants, of A and of q C Wd / Wd
// moves x by less than 2^-10 in all. So x is within delta = 2.01 K / C +
// 2^-10 of V / W, a digit q with x - 1 <= q <= x leaves R' in [-delta W,
// (1 + delta) W], and eps = delta holds from step to step. The digits lie
// in [-eps C - 2, (1 + eps) C + 2] and each product q W[i] is below 1.02
// C^2. A coefficient enters as s < C^2 / 2 or as a coefficient of an
// entering remainder (< C) and meets one product at each of its places
// below the top, so K = 1.02 n. For n <= kMaxCoefficients = 40 and C >=
// 10^4 that gives delta < 0.0083 + 2^-10 < 0.01; the coefficients stay
// below 41 C^2, the top one below 42 C, and T's product R[n - 1] C below
// 42 C^2 <= 2^45.3, all exact.
//
// No step needs a correction: a digit may come out as -1 or C (or a little
// beyond, in base 10^4), and the lanes carry such a digit at once into the
// digits above it in their own piece; what leaves a piece's top goes to
// the caller. A lane's remainder ends within delta W of [0, W), so it is
// the true one, W more or W less.

#include "cpu/Cpu.h"

#include <cstddef>
#include <cstdint>

namespace vorlane::bigint_detail::rowlanes {

/// The coefficient base is the largest power of the limb base up to this.
constexpr uint64_t kCoefficientLimit = 1000000;
/// The longest and shortest divisors, in coefficients, the bounds above
/// cover and the estimate's three places need.
constexpr size_t kMaxCoefficients = 40;
constexpr size_t kMinCoefficients = 3;

/// The constants of one divisor in one coefficient base, made once per
/// division.
struct Constants {
  size_t n = 0;               ///< coefficients of the divisor
  double C = 0;               ///< the coefficient base
  double f = 1;               ///< the scale of divisor and dividend
  double k2 = 0, k1 = 0, k0 = 0;  ///< C^2 / Wd, C / Wd, 1 / Wd
  alignas(64) double w[kMaxCoefficients] = {};  ///< the scaled divisor, carried
};

/// A set of lanes at one time: lane i divides its piece, the coefficients
/// u + i L (L a multiple of 8, except for a single lane, which takes any
/// length), from its top down, starting from the scaled remainder in
/// enter[j * lanes + i] (coefficient j, carried and below f W), writes its
/// digits to q + i L when q is not null (each in [0, C), what left the
/// piece's top added to spill[i]), and leaves its lazy remainder in
/// leave[j * lanes + i]. Every kernel runs a fixed number of lanes
/// (Kernels().rowLanes).
using LanesKernel = void (*)(const int64_t* u, int64_t* q, size_t L, const double* enter,
                             double* leave, int64_t* spill, const Constants& k);

/// Portable: eight scalar lanes (loops over the lanes that compilers may
/// turn into vectors of their own).
constexpr size_t kPortableLanes = 8;
void LanesPortable(const int64_t* u, int64_t* q, size_t L, const double* enter, double* leave,
                   int64_t* spill, const Constants& k);
/// The same with a single lane, for short dividends and the joins.
void LanePortable(const int64_t* u, int64_t* q, size_t L, const double* enter, double* leave,
                  int64_t* spill, const Constants& k);

/// AVX2 with FMA: four vectors of four lanes (x86-64 only).
constexpr size_t kAvx2Lanes = 16;
VORLANE_TARGET("avx2,fma")
void LanesAvx2(const int64_t* u, int64_t* q, size_t L, const double* enter, double* leave,
               int64_t* spill, const Constants& k);

/// AVX-512 (F, DQ): four vectors of eight lanes (x86-64 only).
constexpr size_t kAvx512Lanes = 32;
VORLANE_TARGET("avx512f,avx512dq,fma")
void LanesAvx512(const int64_t* u, int64_t* q, size_t L, const double* enter, double* leave,
                 int64_t* spill, const Constants& k);

/// Carries q[at], which lies in [-C, 2C), into [0, C) and on up through
/// q[at + 1 .. len); returns what falls out of the top. For the kernels'
/// rare digits outside [0, C).
int64_t SettleDigit(int64_t* q, size_t at, size_t len, int64_t C);

}  // namespace vorlane::bigint_detail::rowlanes
