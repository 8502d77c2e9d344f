// The final carry of the long products' column sums.
#include "limbs/Carry.h"

#include "vorlane/Platform.h"

namespace vorlane::bigint_detail {

void DoCarry(int64_t* r, int64_t base, int64_t count, std::string_view notice) {
  // The engines hand over carried limbs; checking that costs one compare a
  // limb (a negative limb reads as a huge unsigned one), against a chain of
  // divisions for the pass below.
  uint64_t outside = 0;
  for (int64_t i = 0; i < count; ++i)
    outside |= static_cast<uint64_t>(static_cast<uint64_t>(r[i]) >= static_cast<uint64_t>(base));
  if (outside == 0) return;
  // Floor division, so that a negative limb borrows from the next one.
  const Divider byBase = BaseDivider(static_cast<uint64_t>(base));
  int64_t carry = 0;
  for (int64_t i = 0; i < count; ++i) {
    const int64_t v = r[i] + carry;
    carry = FloorDiv(v, byBase);
    r[i] = v - carry * base;
  }
  if (carry != 0 && count > 0) {
    r[count - 1] += carry * base;
    ShowNotice(notice);
  }
}

}  // namespace vorlane::bigint_detail
