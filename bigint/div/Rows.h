/// \file
/// The product rows of the limb schoolbook division: a quotient digit (or
/// two) times the divisor subtracted from the window without carries, in
/// portable C++ and with AVX2; cpu/Kernels.h holds the ones chosen.
/// Unit-internal.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorlane::bigint_detail {

/// r[0 .. n) -= q * w[0 .. n), no carries; |q| and the limbs of w fit 32 bits.
void SubMulRowDefault(int64_t* r, const int64_t* w, size_t n, int64_t q);
void SubMulRowAvx2(int64_t* r, const int64_t* w, size_t n, int64_t q);
/// Two quotient digits in one pass: r[0 .. n] -= lo * w + hi * w * B, no
/// carries (limb i takes lo * w[i] + hi * w[i-1]).
void SubMulRow2Default(int64_t* r, const int64_t* w, size_t n, int64_t lo, int64_t hi);
void SubMulRow2Avx2(int64_t* r, const int64_t* w, size_t n, int64_t lo, int64_t hi);

}  // namespace vorlane::bigint_detail
