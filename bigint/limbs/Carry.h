/// \file
/// Carries of signed limb sums by floor division, so that a negative limb
/// borrows from the one above. Unit-internal.
#pragma once

#include "limbs/Dividers.h"

#include <cstdint>
#include <string_view>

namespace vorlane::bigint_detail {

/// Normalises \p count limbs of \p r in base \p base with floor division, so
/// negative limbs borrow; a carry left after the top limb is folded into it
/// and reported with \p notice.
void DoCarry(int64_t* r, int64_t base, int64_t count, std::string_view notice);

/// floor(v / d) for any signed v, with the divider of d (the quotient of a
/// negative v through the unsigned divider of -(v + 1)).
inline int64_t FloorDiv(int64_t v, const Divider& d) {
  return v >= 0 ? static_cast<int64_t>(d.Div(static_cast<uint64_t>(v)))
                : -static_cast<int64_t>(d.Div(static_cast<uint64_t>(-(v + 1)))) - 1;
}

}  // namespace vorlane::bigint_detail
