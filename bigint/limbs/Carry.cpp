// The final carry of the long products' column sums.
#include "limbs/Carry.h"

#include "vorlane/Platform.h"

namespace vorlane::bigint_detail {

void DoCarry(int64_t* r, int64_t base, int64_t count, std::string_view notice) {
  // Floor division, so that a negative limb borrows from the next one.
  const Divider byBase(static_cast<uint64_t>(base));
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
