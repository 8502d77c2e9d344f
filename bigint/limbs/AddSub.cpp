// Sums and differences of limb arrays in portable C++, and the magnitude
// forms every caller uses.
//
// A carry chain through the limbs costs a compare and an add per limb, one
// after the other. Instead, each block of up to 64 limbs first forms its
// limb sums s = a + b apart (0 <= s <= 2B - 2) and two masks: g, the limbs
// that make a carry whatever comes in (s >= B), and p, those that pass an
// incoming carry on (s = B - 1). The carry into limb i is then bit i of
// (g | p) + g + carry_in, read against its operands, exactly as in a binary
// adder whose inputs are g | p and g: one word addition settles the whole
// block. Differences work the same way with g the limbs that borrow
// (d < 0) and p those that pass a borrow on (d = 0).
#include "limbs/AddSub.h"

#include "cpu/Kernels.h"

#include <cstring>

namespace vorlane::bigint_detail {

namespace {

// Below this, one limb after another is as fast as the masks.
constexpr size_t kMaskFromLimbs = 16;

// The carries into each limb of a block (bit i for limb i) for the masks g
// and p of its len limbs; the carry out of the block in \p carry.
inline uint64_t CarriesIn(uint64_t g, uint64_t p, size_t len, uint64_t& carry) {
  const uint64_t x = g | p;
  uint64_t t = 0;
  const bool o1 = __builtin_add_overflow(x, g, &t);
  const bool o2 = __builtin_add_overflow(t, carry, &t);
  const uint64_t in = t ^ x ^ g;
  carry = len == 64 ? static_cast<uint64_t>(o1 || o2) : (in >> len) & 1;
  return in;
}

}  // namespace

uint64_t AddLimbsPlain(int64_t* r, const int64_t* a, const int64_t* b, size_t n, int64_t base,
                       uint64_t carry) {
  size_t i = 0;
  if (n >= kMaskFromLimbs) {
    for (; i < n; i += 64) {
      const size_t len = n - i < 64 ? n - i : 64;
      int64_t s[64];
      uint64_t g = 0, p = 0;
      for (size_t k = 0; k < len; ++k) {
        const int64_t v = a[i + k] + b[i + k];
        s[k] = v;
        g |= static_cast<uint64_t>(v >= base) << k;
        p |= static_cast<uint64_t>(v == base - 1) << k;
      }
      const uint64_t in = CarriesIn(g, p, len, carry);
      for (size_t k = 0; k < len; ++k) {
        const int64_t v = s[k] + static_cast<int64_t>((in >> k) & 1);
        r[i + k] = v >= base ? v - base : v;
      }
    }
    return carry;
  }
  for (; i < n; ++i) {
    const int64_t v = a[i] + b[i] + static_cast<int64_t>(carry);
    carry = v >= base ? 1 : 0;
    r[i] = v - static_cast<int64_t>(carry) * base;
  }
  return carry;
}

uint64_t SubLimbsPlain(int64_t* r, const int64_t* a, const int64_t* b, size_t n, int64_t base,
                       uint64_t borrow) {
  size_t i = 0;
  if (n >= kMaskFromLimbs) {
    for (; i < n; i += 64) {
      const size_t len = n - i < 64 ? n - i : 64;
      int64_t d[64];
      uint64_t g = 0, p = 0;
      for (size_t k = 0; k < len; ++k) {
        const int64_t v = a[i + k] - b[i + k];
        d[k] = v;
        g |= static_cast<uint64_t>(v < 0) << k;
        p |= static_cast<uint64_t>(v == 0) << k;
      }
      const uint64_t in = CarriesIn(g, p, len, borrow);
      for (size_t k = 0; k < len; ++k) {
        const int64_t v = d[k] - static_cast<int64_t>((in >> k) & 1);
        r[i + k] = v < 0 ? v + base : v;
      }
    }
    return borrow;
  }
  for (; i < n; ++i) {
    const int64_t v = a[i] - b[i] - static_cast<int64_t>(borrow);
    borrow = v < 0 ? 1 : 0;
    r[i] = v + static_cast<int64_t>(borrow) * base;
  }
  return borrow;
}

size_t AddMagnitudes(int64_t* r, const int64_t* a, size_t na, const int64_t* b, size_t nb,
                     int64_t base) {
  uint64_t carry = nb < kMaskFromLimbs ? AddLimbsPlain(r, a, b, nb, base, 0)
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
  uint64_t borrow = nb < kMaskFromLimbs ? SubLimbsPlain(r, a, b, nb, base, 0)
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
