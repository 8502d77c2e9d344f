/// \file
/// The integer roots' engines, for NRoot and Sqroot. Unit-internal.
#pragma once

#include "UBigIntsV4Internal.h"

#include <cstdint>

namespace vorlane::bigint_detail::roots {

/// Floor of the Root-th root of n >= 1.
uint64_t SmallRoot(uint64_t n, int64_t Root);
/// Floor of the Root-th root of v > 2^63 (Root >= 3), in v's base.
TInteger LargeRoot(const TInteger& v, int64_t Root);
/// floor(sqrt(v)) for v >= 2^63 in v's base, into out (same base).
void LargeSquareRoot(const TInteger& v, TInteger& out);

}  // namespace vorlane::bigint_detail::roots
