/// \file
/// The digits of the division on wide coefficients, shared by its scalar
/// rows (div/Wide.cpp) and its AVX-512 rows (div/Wide_avx512.cpp): the
/// constants and bounds, and the loop over the quotient digits as a template
/// on the kind of row. Unit-internal.
#pragma once
//
// The schoolbook division's kernel on wide coefficients: g limbs make one
// coefficient of C = B^g <= 10^15 < 2^50, so each multiply of a row does
// the work of g^2 limb products (9 in base 10^5).
//
// Coefficients are grouped from limb 0, so the coefficient quotient and
// remainder split back into the limb quotient and remainder, with zeros
// above their limb lengths.
//
// Exactness of a row. For a quotient digit q (|q| <= 1.17 C + 2 < 2^50.1,
// the digits' bound below) and a divisor coefficient d (0 <= d < C), both
// exact doubles: p = q*d rounded and e = fma(q, d, -p) give q*d = p + e
// exactly (|e| <= 2^-53 |q*d| < 0.13 C). h = round(q * (d/C)), with d/C
// rounded once beforehand so that h does not wait for p, is some integer
// near q*d/C (the two roundings move it by less than 0.2), and l =
// fma(-h, C, p) + e is computed exactly: p - h*C is an integer of magnitude
// below 0.83 C and adding e keeps it below C < 2^53. So l + h*C = q*d
// whatever the rounding of h, with |l| < 0.7 C and |h| <= |q| + 1.
//
// The remainder is kept as int64 coefficients without carries: a row adds
// at most 0.7 C + |q| + 1 < 1.9 C to a coefficient (2.4 C where the short
// divisors truncate h instead, see QuickDigitsTopInRegisters), and a
// coefficient meets at most one row per divisor coefficient before it
// reaches the window's top (where the fold settles it), so only divisors of
// over kCarryRows coefficients need the full carry pass every kCarryRows
// rows that keeps every coefficient below 2.4 * 2^10 C + C < 2^12 C <= 2^62.
//
// The quotient digit. Before each digit the window's top coefficient is
// folded into the one below (exact), and the window's top four
// coefficients over the divisor's top three give the true quotient x of
// window by divisor to within eps: 0.17 in double precision for divisors
// of up to kQuickEstimate coefficients, 2^-8 in long double (64-bit
// mantissa) for longer ones (the bounds are at DivideCoefficientsT). Taking
// q with x - 1 - eps <= q <= x + eps leaves the window's remainder in
// [-eps W, (1 + eps) W]: slightly negative or slightly above the divisor,
// which the next digit absorbs, so digits lie in [-0.17 C - 2, 1.17 C + 2]
// and no step ever needs a correction. At the end the remainder is carried, moved into
// [0, W) by at most two additions or subtractions of the divisor (which

#include "cpu/Kernels.h"
#include "limbs/Dividers.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace vorlane::bigint_detail::wide {

// Rows between full carry passes over the remainder (see the bounds above).
constexpr size_t kCarryRows = 1024;
// Divisors of at most this many coefficients take the double-precision
// estimate (see DivideCoefficientsT); longer ones the long double one.
constexpr size_t kQuickEstimate = 24;
// Lazy coefficients stay within kBias C of zero in magnitude, so adding
// kBias C makes them non-negative for the unsigned divider (below 2^63).
constexpr int64_t kBias = int64_t{1} << 12;

// 1.5 * 2^52: adding and subtracting it rounds a double below 2^51 in
// magnitude to the nearest integer without a rounding instruction.
constexpr double kRound = 6755399441055744.0;

// Everything a row needs, made once per division.
struct Coefficients {
  int64_t C = 0;
  double cd = 0;
  Divider byC;
  int64_t biasC = 0;
  // Signed floor division by C of a lazy coefficient (|v| < kBias C).
  int64_t FloorDiv(int64_t v) const {
    return static_cast<int64_t>(byC.Div(static_cast<uint64_t>(v + biasC))) - kBias;
  }
};

// r[i] -= l_i and r[i + 1] -= h_i for i < n, where l_i + h_i C = q d[i];
// dc[i] is d[i] / C rounded, so h_i comes from q alone (see the top). The
// same h_i as the vector rows, and l_i = q d[i] - h_i C taken in 64-bit
// arithmetic, which wraps in the products but is exact in the difference
// (|l_i| < 1.1 C): the same pair without a fused multiply-add.
inline void RowScalar(int64_t* r, const int64_t* d, const double* dc, size_t n, int64_t q, double qd,
               int64_t C) {
  const auto qu = static_cast<uint64_t>(q), cu = static_cast<uint64_t>(C);
  for (size_t i = n; i-- > 0;) {
    const auto h = static_cast<int64_t>((qd * dc[i] + kRound) - kRound);
    const auto l = static_cast<int64_t>(qu * static_cast<uint64_t>(d[i]) -
                                        static_cast<uint64_t>(h) * cu);
    r[i + 1] -= h;
    r[i] -= l;
  }
}

// Carries r[from .. to) into [0, C), the last carry into r[to].
inline void CarryCoefficients(int64_t* r, size_t from, size_t to, const Coefficients& k) {
  for (size_t i = from; i < to; ++i) {
    const int64_t c = k.FloorDiv(r[i]);
    r[i] -= c * k.C;
    r[i + 1] += c;
  }
}

// The short divisors' digits with the window's top kTopInRegisters places
// kept in registers: the next digit's estimate then waits only for the
// scalar products of the row's top, not for the vector row's stores to come
// back through memory. The vector row does the products below (wdv and
// wdcv are wd and wdc with their top kTopInRegisters entries zeroed, so it
// subtracts nothing from the registers' places, whose copies in R are stale
// until written back). Here h is q*d/C truncated rather than rounded (one
// conversion less on the chain): |l| < 1.2 C then, and a row adds below
// 2.4 C to a coefficient, which keeps the bounds above (the estimate's
// inputs below C + 23 * 2.4 C < 2^56, the lazy coefficients below 2^12 C).
constexpr size_t kTopInRegisters = 6;

// The kinds of rows a division runs (cpu/Kernels.h).
using RowKind = TDivideRows;

// The digits of QuickDigitsTopInRegisters for a vector kind of row (Rows, as
// for DivideCoefficientsT below), inlined where Rows::Row is.
template <class Rows>
__attribute__((always_inline)) inline void QuickDigitsTopInRegisters(
    int64_t* R, size_t qc, const int64_t* W, const double* wdc, const double* wdv,
    const double* wdcv, size_t nc, int64_t* Q, const Coefficients& k, double k3h, double k3l,
    double k2d, double k1d, double k0d, size_t& rows) {
  constexpr size_t K = kTopInRegisters;
  const double cd = k.cd;
  const auto Cu = static_cast<uint64_t>(k.C);
  // Divisor coefficients of the top products, highest first.
  uint64_t du[K];
  double dct[K];
  for (size_t s = 0; s < K; ++s) {
    du[s] = static_cast<uint64_t>(W[nc - 1 - s]);
    dct[s] = wdc[nc - 1 - s];
  }
  // P[t] holds R[j + nc + 1 - t] for the digit j being found.
  int64_t P[K + 1];
  size_t j = qc - 1;
  for (size_t t = 0; t <= K; ++t) P[t] = R[j + nc + 1 - t];
  auto writeBack = [&](size_t at) {
    for (size_t t = 1; t <= K; ++t) R[at + nc + 1 - t] = P[t];
  };
  for (;;) {
    const int64_t a =
        static_cast<int64_t>(static_cast<uint64_t>(P[1]) + static_cast<uint64_t>(P[0]) * Cu);
    const double rest = (static_cast<double>(P[2]) * k2d + static_cast<double>(P[3]) * k1d) +
                        static_cast<double>(P[4]) * k0d;
    const auto ad = static_cast<double>(a);
    const double qd = std::floor(std::fma(ad, k3h, std::fma(ad, k3l, rest)));
    const auto qi = static_cast<int64_t>(qd);
    Q[j] = qi;
    Rows::Row(R + j, wdv, wdcv, nc - K, qd, cd);
    // Product nc - 1 - s: h into place nc - s (P[s + 1]), l into place
    // nc - 1 - s (P[s + 2], and R for the last).
    const auto qu = static_cast<uint64_t>(qi);
    int64_t h[K], l[K];
    for (size_t s = 0; s < K; ++s) {
      h[s] = static_cast<int64_t>(qd * dct[s]);
      l[s] = static_cast<int64_t>(qu * du[s] - static_cast<uint64_t>(h[s]) * Cu);
    }
    P[1] = a - h[0];
    for (size_t s = 1; s < K; ++s) P[s + 1] -= l[s - 1] + h[s];
    R[j + nc - K] -= l[K - 1];
    R[j + nc + 1] = 0;
    if (++rows % kCarryRows == 0) {
      writeBack(j);
      CarryCoefficients(R, j, j + nc, k);
      for (size_t t = 1; t <= K; ++t) P[t] = R[j + nc + 1 - t];
    }
    if (j == 0) break;
    // One place down: the top leaves, the place under the registers comes in.
    for (size_t t = 0; t < K; ++t) P[t] = P[t + 1];
    P[K] = R[j + nc - K];
    --j;
  }
  writeBack(0);
}

// The closing steps of a division on coefficients, once its digits are
// found: the remainder R[0 .. nc) carried and moved into [0, W) (it lies in
// [-eps W, (1 + eps) W], so at most a step or two), the count of those steps
// added to Q[0], and the qc digits carried into [0, C) when \p quotient.
// Returns false on a quotient or remainder that does not fit.
inline bool SettleCoefficients(int64_t* R, const int64_t* W, size_t nc, int64_t* Q, size_t qc,
                               const Coefficients& k, bool quotient) {
  CarryCoefficients(R, 0, nc, k);
  auto compare = [&] {
    if (R[nc] != 0) return R[nc] > 0 ? 1 : -1;
    for (size_t i = nc; i-- > 0;)
      if (R[i] != W[i]) return R[i] > W[i] ? 1 : -1;
    return 0;
  };
  int64_t q0 = 0;
  for (int guard = 0; R[nc] < 0 && guard < 4; ++guard) {
    for (size_t i = 0; i < nc; ++i) R[i] += W[i];
    CarryCoefficients(R, 0, nc, k);
    --q0;
  }
  for (int guard = 0; compare() >= 0 && guard < 4; ++guard) {
    for (size_t i = 0; i < nc; ++i) R[i] -= W[i];
    CarryCoefficients(R, 0, nc, k);
    ++q0;
  }
  if (!quotient) return R[nc] == 0 && compare() < 0;
  // Digits within [-2^42, C + 2^42] and carries of -1, 0 or 1 keep every
  // sum inside the divider's range.
  Q[0] += q0;
  int64_t carry = 0;
  for (size_t i = 0; i < qc; ++i) {
    const int64_t t = Q[i] + carry;
    carry = k.FloorDiv(t);
    Q[i] = t - carry * k.C;
  }
  return carry == 0 && R[nc] == 0 && compare() < 0;
}

// The division proper, on coefficients: R (mc + 16 entries, R[mc + 1 ..]
// zero; R[mc] zero too, or a further top coefficient of the dividend that
// the first digit's fold takes in, as long as the quotient still fits) by W
// (nc >= 3 coefficients, top one nonzero; wd the same as doubles padded to
// blocks of eight); the quotient digits into Q (mc - nc + 1), the remainder
// left in R[0 .. nc), normalised and below W. Returns false on a quotient
// that does not fit (impossible for callers inside the contract).
//
// The digit's estimate. With den the divisor's top three coefficients and
// a, b, c, d the window's top four, x is about (a C^3 + b C^2 + c C + d) /
// den, taken as four independent products by precomputed constants so that
// the chain from one row to the next digit stays short. Only the fold is
// exact integer work: the window's value is below (1 + eps) W C + C and its
// lazy coefficients under the top are below 2^12 C, so a = R[top + 1] C +
// R[top] is an integer of magnitude below 1.2 (W_top + 1) + 2^12 + 1 (the
// product may wrap in 64 bits; the sum is exact). With a top divisor
// coefficient W_top of at least 2^11 every term is then below 3 C in
// magnitude, and the rounding of four products and three sums in long
// double stays below 2^-8. A smaller W_top would let a C^3 and b C^2 cancel
// far above the result, so there the fold goes one coefficient further:
// R[top + 1] C^2 + R[top] C + R[top - 1], below 1.2 (W_top + 1) C + 2^13 <
// 2^62, is again exact in 64-bit arithmetic, and the remaining terms are
// below 2 C. The truncated divisor and window move x by less than 2^-30.
//
// The long double arithmetic is most of each digit's chain; short divisors
// (at most kQuickEstimate coefficients, W_top >= 2^11) take the estimate
// in double instead. There b, c and d have met at most nc - 1 rows since
// they were below C, so they are below C + 23 * 2.4 C < 2^56 in magnitude,
// and a is below 1.2 (W_top + 1) + 2^6 < 2^51, exact. With k2 <= 2^-11 (k1
// and k0 far smaller) the three low terms and their sum are below 2^45, and
// each conversion, constant, product and sum there is off by at most 2^-8;
// k3 is carried as the sum of two doubles, so a k3 is off by less than
// 2^-13; and the last fused multiply-add rounds once, by at most 2^-3 as
// |x| < 2^51. So x is within 0.17 of the true quotient, and its floor is
// the digit.
// Rows is the kind of row: Rows::kVector false for the scalar rows (in
// this header), true for a type whose static Row and QuickTop take the
// vector rows (div/Wide_avx512.cpp and div/Wide_avx2.cpp, where they stay
// inlinable).
template <class Rows>
__attribute__((always_inline)) inline bool DivideCoefficientsT(int64_t* R, size_t mc,
                                                               const int64_t* W, const double* wd,
                                                               const double* wdc, size_t nc,
                                                               int64_t* Q, const Coefficients& k,
                                                               const double* wdv = nullptr,
                                                               const double* wdcv = nullptr) {
  const size_t qc = mc - nc + 1;
  // Locals, so that the rows see no possible alias of the constants.
  const double cd = k.cd;
  const long double Cl = static_cast<long double>(k.C);
  const long double den =
      (static_cast<long double>(W[nc - 1]) * Cl + static_cast<long double>(W[nc - 2])) * Cl +
      static_cast<long double>(W[nc - 3]);
  const long double k0 = 1.0L / den, k1 = Cl / den, k2 = Cl * Cl / den, k3 = Cl * Cl * Cl / den;
  const bool narrow = W[nc - 1] < (int64_t{1} << 11);
  const auto Cu = static_cast<uint64_t>(k.C);
  // Adding 2^52 makes x positive, so truncation (what the conversion does)
  // is the floor; the sum is within 2^-12 of exact.
  constexpr long double kShift = 4503599627370496.0L;
  constexpr int64_t kShiftInt = int64_t{1} << 52;
  // The double-precision constants of the short divisors' estimate: k3 as
  // a sum of two doubles, the others rounded once.
  const auto k3h = static_cast<double>(k3);
  const auto k3l = static_cast<double>(k3 - static_cast<long double>(k3h));
  const auto k2d = static_cast<double>(k2), k1d = static_cast<double>(k1),
             k0d = static_cast<double>(k0);
  size_t rows = 0;
  auto digits = [&](auto quick) {
    for (size_t j = qc; j-- > 0;) {
      const size_t top = j + nc;
      int64_t qi;
      double qd;
      if (!narrow) {
        const int64_t a = static_cast<int64_t>(static_cast<uint64_t>(R[top]) +
                                               static_cast<uint64_t>(R[top + 1]) * Cu);
        R[top] = a;
        R[top + 1] = 0;
        if constexpr (decltype(quick)::value) {
          // floor(x), x within 0.17 of the true quotient (the bounds above).
          const double rest = (static_cast<double>(R[top - 1]) * k2d +
                               static_cast<double>(R[top - 2]) * k1d) +
                              static_cast<double>(R[top - 3]) * k0d;
          const auto ad = static_cast<double>(a);
          qd = std::floor(std::fma(ad, k3h, std::fma(ad, k3l, rest)));
          qi = static_cast<int64_t>(qd);
        } else {
          const long double x =
              (static_cast<long double>(a) * k3 + static_cast<long double>(R[top - 1]) * k2) +
              (static_cast<long double>(R[top - 2]) * k1 + static_cast<long double>(R[top - 3]) * k0);
          // floor(x) or one less (x within 2^-8 of the true quotient, |x| < 2^52).
          qi = static_cast<int64_t>(x + kShift) - kShiftInt;
          qd = static_cast<double>(qi);
        }
      } else {
        const int64_t b = static_cast<int64_t>(
            static_cast<uint64_t>(R[top - 1]) +
            (static_cast<uint64_t>(R[top]) + static_cast<uint64_t>(R[top + 1]) * Cu) * Cu);
        R[top - 1] = b;
        R[top] = R[top + 1] = 0;
        const long double x =
            static_cast<long double>(b) * k2 +
            (static_cast<long double>(R[top - 2]) * k1 + static_cast<long double>(R[top - 3]) * k0);
        qi = static_cast<int64_t>(x + kShift) - kShiftInt;
        qd = static_cast<double>(qi);
      }
      Q[j] = qi;
      if constexpr (Rows::kVector)
        Rows::Row(R + j, wd, wdc, nc, qd, cd);
      else
        RowScalar(R + j, W, wdc, nc, qi, qd, k.C);
      if (++rows % kCarryRows == 0) CarryCoefficients(R, j, top, k);
    }
  };
  if (!narrow && nc <= kQuickEstimate) {
    if constexpr (Rows::kVector) {
      if (wdv != nullptr)
        Rows::QuickTop(R, qc, W, wdc, wdv, wdcv, nc, Q, k, k3h, k3l, k2d, k1d, k0d,
                                  rows);
      else
        digits(std::true_type{});
    } else {
      digits(std::true_type{});
    }
  } else
    digits(std::false_type{});
  // Remainder: R[0 .. nc) carried into R[nc], which then holds -1, 0 or 1
  // (the remainder lies in [-eps W, (1 + eps) W]).
  return SettleCoefficients(R, W, nc, Q, qc, k, true);
}

// The constants of the double-precision estimate of DivideCoefficientsT for
// a divisor whose top coefficient is at least 2^11.
struct QuickEstimate {
  double k3h = 0, k3l = 0, k2d = 0, k1d = 0, k0d = 0;
  QuickEstimate(const int64_t* W, size_t nc, const Coefficients& k) {
    const long double Cl = static_cast<long double>(k.C);
    const long double den =
        (static_cast<long double>(W[nc - 1]) * Cl + static_cast<long double>(W[nc - 2])) * Cl +
        static_cast<long double>(W[nc - 3]);
    const long double k3 = Cl * Cl * Cl / den;
    k3h = static_cast<double>(k3);
    k3l = static_cast<double>(k3 - static_cast<long double>(k3h));
    k2d = static_cast<double>(Cl * Cl / den);
    k1d = static_cast<double>(Cl / den);
    k0d = static_cast<double>(1.0L / den);
  }
};

// One division of a set found side by side: its window R (as R of
// DivideCoefficientsT: the digits' dividend with R[len + nc - 1] the top
// coefficient, 16 zeros above), where its digits go, and the next digit.
struct Lane {
  int64_t* R = nullptr;
  int64_t* Q = nullptr;
  size_t next = 0;  // digits still to find; the next one is Q[next - 1]
};

// \p steps digits of each of \p count lanes, the lanes taken in turn at every
// step: each digit's estimate waits for its own lane's previous row only, so
// the processor overlaps the lanes' chains, which a single division leaves
// idle most of the time on a short divisor. The estimate is the quick one of
// DivideCoefficientsT (divisors of 3 to kQuickEstimate coefficients, top
// coefficient at least 2^11), whose bounds hold without carry passes: a
// coefficient meets at most nc rows before it reaches a window's top. Rows
// is the kind of row, as for DivideCoefficientsT.
template <class Rows>
__attribute__((always_inline)) inline void LaneDigitsT(Lane* lanes, size_t count, size_t steps,
                                                       const int64_t* W, const double* wd,
                                                       const double* wdc, size_t nc,
                                                       const Coefficients& k,
                                                       const QuickEstimate& e) {
  const double cd = k.cd;
  const auto Cu = static_cast<uint64_t>(k.C);
  const int64_t C = k.C;
  for (size_t t = 0; t < steps; ++t) {
    for (size_t i = 0; i < count; ++i) {
      Lane& lane = lanes[i];
      const size_t j = --lane.next;
      int64_t* R = lane.R;
      const size_t top = j + nc;
      const int64_t a = static_cast<int64_t>(static_cast<uint64_t>(R[top]) +
                                             static_cast<uint64_t>(R[top + 1]) * Cu);
      R[top] = a;
      R[top + 1] = 0;
      const double rest = (static_cast<double>(R[top - 1]) * e.k2d +
                           static_cast<double>(R[top - 2]) * e.k1d) +
                          static_cast<double>(R[top - 3]) * e.k0d;
      const auto ad = static_cast<double>(a);
      const double qd = std::floor(std::fma(ad, e.k3h, std::fma(ad, e.k3l, rest)));
      const auto qi = static_cast<int64_t>(qd);
      lane.Q[j] = qi;
      if constexpr (Rows::kVector)
        Rows::Row(R + j, wd, wdc, nc, qd, cd);
      else
        RowScalar(R + j, W, wdc, nc, qi, qd, C);
    }
  }
}

VORLANE_TARGET("avx512f,avx512dq,fma")
void LaneDigitsVector(Lane* lanes, size_t count, size_t steps, const int64_t* W, const double* wd,
                      const double* wdc, size_t nc, const Coefficients& k, const QuickEstimate& e);
VORLANE_TARGET("avx2,fma")
void LaneDigitsAvx2(Lane* lanes, size_t count, size_t steps, const int64_t* W, const double* wd,
                    const double* wdc, size_t nc, const Coefficients& k, const QuickEstimate& e);
void LaneDigitsScalar(Lane* lanes, size_t count, size_t steps, const int64_t* W, const double* wd,
                      const double* wdc, size_t nc, const Coefficients& k, const QuickEstimate& e);

/// The division on coefficients with AVX-512 rows and with AVX2 rows
/// (callers check the processor has them), and with scalar rows.
VORLANE_TARGET("avx512f,avx512dq,fma")
bool DivideVector(int64_t* R, size_t mc, const int64_t* W, const double* wd, const double* wdc,
                  const double* wdv, const double* wdcv, size_t nc, int64_t* Q, Coefficients k);
VORLANE_TARGET("avx2,fma")
bool DivideAvx2(int64_t* R, size_t mc, const int64_t* W, const double* wd, const double* wdc,
                const double* wdv, const double* wdcv, size_t nc, int64_t* Q, Coefficients k);
bool DivideScalar(int64_t* R, size_t mc, const int64_t* W, const double* wd, const double* wdc,
                  size_t nc, int64_t* Q, Coefficients k);

/// The scalar kind of row for DivideCoefficientsT.
struct ScalarRows {
  static constexpr bool kVector = false;
};

}  // namespace vorlane::bigint_detail::wide
