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
/// out := floor(sqrt(x)) in \p base, for x < 2^126 held in \p limbs limbs,
/// with the pending-messages calls LargeSquareRoot makes at that length.
void WordSquareRoot(u128 x, size_t limbs, int32_t base, TInteger& out);

}  // namespace vorlane::bigint_detail::roots
