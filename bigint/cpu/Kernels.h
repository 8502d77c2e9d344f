/// \file
/// The kernels chosen for this process's processor profile (cpu/Cpu.h): one
/// table, built once, that every engine reads instead of asking the
/// processor itself. Unit-internal.
#pragma once

#include "cpu/Cpu.h"

#include <cstddef>
#include <cstdint>

namespace vorlane::bigint_detail {

namespace word {
struct Constants;
}
namespace rowlanes {
struct Constants;
}

/// The transform's kernels (ntt/Kernel.cpp), each a superset of the
/// instruction sets of the one before.
enum class TTransformKernel {
  kPortable,    ///< 64-bit products (ntt/Transform.cpp)
  kAvx2,        ///< four lanes of double precision with FMA (ntt/Transform_avx2.cpp)
  kAvx512Ifma,  ///< eight lanes of 52-bit multiply-adds (ntt/Transform_avx512ifma.cpp)
};

/// The column sums of the limb schoolbook on wide coefficients (mul/).
enum class TWideColumns {
  kPortable,    ///< 64-bit products with a double-precision split (mul/WideSchool.cpp)
  kAvx2,        ///< four lanes of double precision with FMA (mul/WideSchool_avx2.cpp)
  kAvx512Ifma,  ///< eight lanes of 52-bit multiply-adds (mul/WideSchool_avx512ifma.cpp)
};

/// The rows of the division on wide coefficients (div/Wide*.cpp).
enum class TDivideRows {
  kScalar,  ///< 64-bit products with a double-precision split (div/Wide.cpp)
  kAvx2,    ///< four lanes of double precision with FMA (div/Wide_avx2.cpp)
  kAvx512,  ///< eight lanes with AVX-512 F and DQ (div/Wide_avx512.cpp)
};

/// The kernels of one profile. Entries that only some profiles have are
/// null (or false) where the profile lacks them.
struct TKernels {
  TCpuProfile profile = TCpuProfile::kPortable;

  /// \name Binary words (binary/WordRows.h)
  /// @{
  /// r[0..n) += a[0..n) * b; the carry word out.
  uint64_t (*addMul1)(uint64_t* r, const uint64_t* a, size_t n, uint64_t b) = nullptr;
  /// r[0..n) := a[0..n) * b + c; the carry word out.
  uint64_t (*mulAdd1)(uint64_t* r, const uint64_t* a, size_t n, uint64_t b, uint64_t c) = nullptr;
  /// @}

  /// \name Limb sums and differences (limbs/AddSub.h)
  /// @{
  /// r[0 .. n) := a + b + carry; the carry out.
  uint64_t (*addLimbs)(int64_t* r, const int64_t* a, const int64_t* b, size_t n, int64_t base,
                       uint64_t carry) = nullptr;
  /// r[0 .. n) := a - b - borrow; the borrow out.
  uint64_t (*subLimbs)(int64_t* r, const int64_t* a, const int64_t* b, size_t n, int64_t base,
                       uint64_t borrow) = nullptr;
  /// @}

  /// \name Limb products (mul/)
  /// @{
  /// r[0 .. na+nb) := a * b for short operands (mul/LimbProducts.h).
  void (*shortMul)(const int64_t* a, size_t na, const int64_t* b, size_t nb, int64_t* r,
                   int64_t base) = nullptr;
  /// acc[i + j] += a[i] * b[j] for limbs below 2^31 in 64-bit words.
  void (*accumulateSigned)(int64_t* acc, const int64_t* a, size_t na, const int64_t* b,
                           size_t nb) = nullptr;
  /// The schoolbook on wide coefficients.
  TWideColumns wideColumns = TWideColumns::kPortable;
  /// @}

  /// \name Division rows (div/)
  /// @{
  /// r[0 .. n) -= q * w[0 .. n), no carries.
  void (*subMulRow)(int64_t* r, const int64_t* w, size_t n, int64_t q) = nullptr;
  /// r[0 .. n] -= lo * w + hi * w * B, no carries.
  void (*subMulRow2)(int64_t* r, const int64_t* w, size_t n, int64_t lo, int64_t hi) = nullptr;
  /// The rows of the division on coefficients.
  TDivideRows divideRows = TDivideRows::kScalar;
  /// The lanes of the division by a word divisor (div/WordDivisor.h), and
  /// how many of them one call runs.
  bool (*wordDivide)(const int64_t* u, int64_t* q, size_t L, const int64_t* enter, int64_t* leave,
                     const word::Constants& k) = nullptr;
  size_t wordDivisorLanes = 0;
  /// The lanes of the division by a divisor of several limbs
  /// (div/RowLanes.h), and how many of them one call runs.
  void (*rowDivide)(const int64_t* u, int64_t* q, size_t L, const double* enter, double* leave,
                    int64_t* spill, const rowlanes::Constants& k) = nullptr;
  size_t rowLanes = 0;
  /// @}

  /// \name The transform (ntt/)
  /// @{
  TTransformKernel transform = TTransformKernel::kPortable;
  /// @}

  /// \name The 52-bit multiply-adds (AVX-512 IFMA only)
  /// The wide limb schoolbook, the word schoolbook on 52-bit fields, the
  /// conversions' vector steps (the transform's kernel is chosen above).
  /// @{
  bool fusedMultiplyAdd52 = false;
  /// @}
};

/// The kernels a profile would choose on this processor (entries the
/// processor lacks stay on their portable forms); for the tests that
/// compare them.
TKernels KernelsFor(TCpuProfile profile);

/// The kernels of the profile this process runs (Cpu().profile), built on
/// first use (a build-once static, safe for threads), so that a product
/// made during another unit's static initialisation finds them set.
inline const TKernels& Kernels() {
  static const TKernels kernels = KernelsFor(Cpu().profile);
  return kernels;
}

}  // namespace vorlane::bigint_detail
