/// \file
/// The single-word rows of the binary working form, each in its portable
/// form and, on x86-64, with mulx (and adx); cpu/Kernels.cpp chooses.
/// Unit-internal.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorlane::bigint_detail {

/// r[0..n) += a[0..n) * b; returns the carry word.
uint64_t AddMul1Plain(uint64_t* r, const uint64_t* a, size_t n, uint64_t b);
/// r[0..n) := a[0..n) * b + c; returns the carry word (r may be a).
uint64_t MulAdd1Plain(uint64_t* r, const uint64_t* a, size_t n, uint64_t b, uint64_t c);
/// The same with mulx and adx, and with mulx alone (callers check the
/// processor has them).
uint64_t AddMul1Adx(uint64_t* r, const uint64_t* a, size_t n, uint64_t b);
uint64_t AddMul1Mulx(uint64_t* r, const uint64_t* a, size_t n, uint64_t b);
uint64_t MulAdd1Mulx(uint64_t* r, const uint64_t* a, size_t n, uint64_t b, uint64_t c);

}  // namespace vorlane::bigint_detail
