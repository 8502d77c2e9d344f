/// \file
/// Hexadecimal text of decimal-limb magnitudes, in and out, by divide and
/// conquer over cached powers of 16; unit-internal, reachable by its tests.
#pragma once

#include "UBigIntsV4Internal.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace vorlane::bigint_detail {

/// Powers of 16 and 625 of at most this many limbs are kept across calls (per base,
/// per thread); longer ones are built for the call and dropped.
constexpr size_t kHexPowerCacheLimbs = size_t{1} << 18;

/// Appends the hexadecimal digits of the magnitude \p v (normalised, in its
/// own base): exactly \p width of them with leading zeros when width > 0,
/// otherwise without leading zeros ("0" for zero).
void AppendHexMagnitude(const TInteger& v, size_t width, std::string& out);

/// The value of \p hex (hexadecimal digits only, either case; "" is 0) in
/// base \p base, normalised and non-negative.
TInteger ReadHexMagnitude(std::string_view hex, int32_t base);

/// The leaf writer on raw limbs: digits of limbs[0 .. n) in \p base, most
/// significant first, without leading zeros ("0" for zero).
std::string HexLeafDigits(const int64_t* limbs, size_t n, uint64_t base);

/// Number of powers (16^(2^j) and 625^(2^j), j = 0, 1, ...) this thread
/// holds for \p base; for the tests of the cache bound.
size_t CachedHexPowers(int32_t base);

}  // namespace vorlane::bigint_detail
