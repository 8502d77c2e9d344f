/// \file
/// The limb product engine: the entries every caller uses (MulLimbs,
/// SquareLimbs) and the engines behind them. Unit-internal.
#pragma once

#include "cpu/Kernels.h"

#include <cstddef>
#include <cstdint>

namespace vorlane::bigint_detail {

/// \name Limb-array products (normalised inputs and outputs)
/// @{
/// r[0 .. na+nb) := a * b, normalised, in base \p base; r must not overlap
/// a or b. Chooses schoolbook or divide-and-conquer by length. Returns the
/// carry that the product's own final carries left past its top limb: 0 for
/// every product (a < B^na and b < B^nb), nonzero only if an engine had
/// overflowed, which is what FastMult reports.
int64_t MulLimbs(const int64_t* a, size_t na, const int64_t* b, size_t nb, int64_t* r,
                 int64_t base);
/// r[0 .. 2n) := a * a, normalised; returns the carry past the top as
/// MulLimbs does.
int64_t SquareLimbs(const int64_t* a, size_t n, int64_t* r, int64_t base);
/// The short schoolbook (mul/ShortProducts.cpp): column sums without carries,
/// split into limbs without a serial chain; for operands of at most
/// kShortProductMaxLimbs limbs. Same contract as MulLimbs and SquareLimbs.
constexpr size_t kShortProductMaxLimbs = 128;
/// The AVX-512 form's limit (results of up to 64 limbs).
constexpr size_t kShortVectorMaxLimbs = 32;
/// A square is the full product: at these lengths the triangle of cross
/// products does not fill the vector rows. cpu/Kernels.h holds the one this
/// processor runs: portable, or AVX-512 (results of up to 64 limbs, the
/// portable one beyond).
void ShortMulLimbs(const int64_t* a, size_t na, const int64_t* b, size_t nb, int64_t* r,
                   int64_t base);
void ShortMulAvx512(const int64_t* a, size_t na, const int64_t* b, size_t nb, int64_t* r,
                    int64_t base);
/// r[0 .. na+nb) := a * b for operands of at most kPairLimbs limbs, as two
/// double limbs each, in bases up to 10^5 (false, nothing written, for
/// 10^6).
constexpr size_t kPairLimbs = 4;
bool PairMulLimbs(const int64_t* a, size_t na, const int64_t* b, size_t nb, int64_t* r,
                  int64_t base);
/// r[0 .. m) := the limbs of m column sums col (each below terms * B^2),
/// for a value that fits m limbs.
void CarryColumnsToLimbs(const int64_t* col, size_t m, size_t terms, int64_t* r, int64_t base);
/// The limb Karatsuba engine (schoolbook up to karatsubaLeafLimbs), same
/// contract as MulLimbs and SquareLimbs.
void KaratsubaMulLimbs(const int64_t* a, size_t na, const int64_t* b, size_t nb, int64_t* r,
                       int64_t base);
void KaratsubaSquareLimbs(const int64_t* a, size_t n, int64_t* r, int64_t base);
/// The column sums acc[i + j] += a[i] * b[j] (i < na, j < nb) of limbs of
/// magnitude below 2^31 in 64-bit words: portable and with AVX2 (which
/// hands rows longer than its frame to the portable one); cpu/Kernels.h
/// holds the one chosen.
void AccumulateSignedDefault(int64_t* acc, const int64_t* a, size_t na, const int64_t* b,
                             size_t nb);
void AccumulateSignedAvx2(int64_t* acc, const int64_t* a, size_t na, const int64_t* b, size_t nb);
/// The transform product itself (three-prime number-theoretic transform),
/// for any lengths, same contract as MulLimbs; about n log n.
int64_t TransformMulLimbs(const int64_t* a, size_t na, const int64_t* b, size_t nb, int64_t* r,
                          int64_t base);
int64_t TransformSquareLimbs(const int64_t* a, size_t n, int64_t* r, int64_t base);
/// A product needed only modulo B^L - 1 for some L >= n (a value known to
/// lie in a window narrower than that, as a remainder does): the L of the
/// transform's cyclic product where the product itself would take the
/// transform and the cyclic one costs less, 0 otherwise
/// (mul/MulLimbs.cpp).
size_t CyclicProductLimbs(size_t na, size_t nb, size_t n, int64_t base);
/// The same asked of the transform alone: L a power of two times the limbs
/// per coefficient, or 0 where the whole transform product costs no more.
size_t TransformCyclicLimbs(size_t na, size_t nb, size_t n, int64_t base);
/// r[0 .. L) := a * b modulo B^L - 1, the least residue, for L = g N with
/// N a power of two from 16 and na, nb <= L (as either of the two above
/// gives).
void TransformMulCyclicLimbs(const int64_t* a, size_t na, const int64_t* b, size_t nb, size_t L,
                             int64_t* r, int64_t base);
/// Schoolbook on coefficients of up to 15 digits with the column sums of
/// this process's profile (cpu/Kernels.h); false (and nothing written) where
/// the shorter operand is too long for its columns.
bool WideSchoolMul(const int64_t* a, size_t na, const int64_t* b, size_t nb, int64_t* r,
                   int64_t base);
/// The same with the 52-bit vector multiply-adds
/// (mul/WideSchool_avx512ifma.cpp); false where the processor lacks them.
bool WideSchoolMulIfma(const int64_t* a, size_t na, const int64_t* b, size_t nb, int64_t* r,
                       int64_t base);
/// The same on processors without them (mul/WideSchool.cpp): column sums
/// portable or with AVX2 and FMA as \p kind says; false when the shorter
/// operand is too long for the columns.
bool WideSchoolMulNoIfma(const int64_t* a, size_t na, const int64_t* b, size_t nb, int64_t* r,
                         int64_t base, TWideColumns kind);
/// Its vector column sums (AVX2 and FMA): for i < na, j < nb, with a[i]
/// b[j] = h C + l (h from bq[j] = b[j] / C), L[i + j] += l and H[i + j] +=
/// h. b and bq are framed by 16 zeros on each side; L and H have room for
/// na + nb + 16 columns.
VORLANE_TARGET("avx2,fma")
void WideColumnsAvx2(const double* a, size_t na, const double* b, const double* bq, size_t nb,
                     int64_t* L, int64_t* H, double C);
/// The wide schoolbook's coefficients are powers of the base up to this
/// (below 2^50, the multiply-adds' inputs), and its shorter operand has at
/// most kWideSchoolMaxRows of them (the column sums' bound).
constexpr uint64_t kWideSchoolCoefficientLimit = 1000000000000000ULL;
constexpr size_t kWideSchoolMaxRows = size_t{1} << 11;
/// The column sums of the wide schoolbook kernel (AVX-512 IFMA; callers
/// check Kernels().fusedMultiplyAdd52): lo[i + j] += the low 52 bits of a[i] b[j] and
/// hi[i + j] += the high ones, for 52-bit inputs, i < na, j < nb. b is
/// framed by zeros (b[-7 .. -1] and b[nb .. nb + 16)), and lo, hi have room
/// for na + nb + 16 columns; with at most 2^11 rows no column sum overflows.
void WideColumns(const uint64_t* a, size_t na, const uint64_t* b, size_t nb, uint64_t* lo,
                 uint64_t* hi);
/// @}

}  // namespace vorlane::bigint_detail
