// Sums and differences of limb arrays in portable C++, and the magnitude
// forms every caller uses.
//
// In plain C++ one limb after another is the fastest form: the compiler
// turns the carry into a compare and a conditional move, two or three
// cycles a limb. The vector kernels (limbs/AddSub_avx512.cpp) settle a
// block's carries at once instead: each block of up to 64 limbs first
// forms its limb sums s = a + b apart (0 <= s <= 2B - 2) and two masks: g,
// the limbs that make a carry whatever comes in (s >= B), and p, those that
// pass an incoming carry on (s = B - 1). The carry into limb i is then bit
// i of (g | p) + g + carry_in, read against its operands, exactly as in a
// binary adder whose inputs are g | p and g: one word addition settles the
// whole block. Differences work the same way with g the limbs that borrow
// (d < 0) and p those that pass a borrow on (d = 0).
#include "limbs/AddSub.h"

#include "cpu/Kernels.h"

#include <cstring>

namespace vorlane::bigint_detail {

namespace {

// Below this, the vector kernels' set-up costs more than they save.
constexpr size_t kVectorFromLimbs = 16;

}  // namespace

uint64_t AddLimbsPlain(int64_t* r, const int64_t* a, const int64_t* b, size_t n, int64_t base,
                       uint64_t carry) {
  for (size_t i = 0; i < n; ++i) {
    const int64_t v = a[i] + b[i] + static_cast<int64_t>(carry);
    carry = v >= base ? 1 : 0;
    r[i] = v - static_cast<int64_t>(carry) * base;
  }
  return carry;
}

uint64_t SubLimbsPlain(int64_t* r, const int64_t* a, const int64_t* b, size_t n, int64_t base,
                       uint64_t borrow) {
  for (size_t i = 0; i < n; ++i) {
    const int64_t v = a[i] - b[i] - static_cast<int64_t>(borrow);
    borrow = v < 0 ? 1 : 0;
    r[i] = v + static_cast<int64_t>(borrow) * base;
  }
  return borrow;
}

size_t AddMagnitudes(int64_t* r, const int64_t* a, size_t na, const int64_t* b, size_t nb,
                     int64_t base) {
  uint64_t carry = nb < kVectorFromLimbs ? AddLimbsPlain(r, a, b, nb, base, 0)
                                       : Kernels().addLimbs(r, a, b, nb, base, 0);
  size_t i = nb;
  for (; carry != 0 && i < na; ++i) {
    const int64_t v = a[i] + 1;
    carry = v == base ? 1 : 0;
    r[i] = carry != 0 ? 0 : v;
  }
  if (r != a && i < na) std::memcpy(r + i, a + i, (na - i) * sizeof(int64_t));
  r[na] = static_cast<int64_t>(carry);
  return na + carry;
}

uint64_t SubMagnitudes(int64_t* r, const int64_t* a, size_t na, const int64_t* b, size_t nb,
                       int64_t base) {
  uint64_t borrow = nb < kVectorFromLimbs ? SubLimbsPlain(r, a, b, nb, base, 0)
                                        : Kernels().subLimbs(r, a, b, nb, base, 0);
  size_t i = nb;
  for (; borrow != 0 && i < na; ++i) {
    const int64_t v = a[i] - 1;
    borrow = v < 0 ? 1 : 0;
    r[i] = borrow != 0 ? base - 1 : v;
  }
  if (r != a && i < na) std::memcpy(r + i, a + i, (na - i) * sizeof(int64_t));
  return borrow;
}

int CompareMagnitudes(const int64_t* a, size_t na, const int64_t* b, size_t nb) {
  if (na != nb) return na < nb ? -1 : 1;
  for (size_t i = na; i-- > 0;)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

}  // namespace vorlane::bigint_detail
