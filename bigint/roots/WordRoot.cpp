// The square root's pieces on machine words and its per-base contexts.
#include "roots/SqrtCommon.h"

#include "vorlane/Platform.h"

#include <cmath>
#include <iterator>

namespace vorlane::bigint_detail::roots {

// The context of a base, made once per base (every base is a power of ten
// from 10 to 10^6).
const SqrtContext& ContextFor(int64_t base) {
  static const SqrtContext contexts[] = {SqrtContext(10),     SqrtContext(100),
                                         SqrtContext(1000),   SqrtContext(10000),
                                         SqrtContext(100000), SqrtContext(1000000)};
  size_t i = 0;
  for (int64_t b = 10; b < base && i + 1 < std::size(contexts); b *= 10) ++i;
  return contexts[i];
}

// out[0 .. n) := the limbs of x < B^n: 128-bit divisions by B^wordLimbs
// while x needs more than 64 bits, then word arithmetic.
void PutLimbs(u128 x, int64_t* out, size_t n, const SqrtContext& c) {
  const auto ub = static_cast<uint64_t>(c.base);
  const size_t j = c.wordLimbs;
  size_t i = 0;
  while ((x >> 64) != 0) {
    const u128 hi = x / c.power[j];
    auto lo = static_cast<uint64_t>(x - hi * c.power[j]);
    for (size_t e = i + j; i < e; ++i) {
      const uint64_t qd = c.byBase.Div(lo);
      out[i] = static_cast<int64_t>(lo - qd * ub);
      lo = qd;
    }
    x = hi;
  }
  auto y = static_cast<uint64_t>(x);
  for (; i < n; ++i) {
    const uint64_t qd = c.byBase.Div(y);
    out[i] = static_cast<int64_t>(y - qd * ub);
    y = qd;
  }
}

// floor(sqrt(n)) for n below 2^126.
uint64_t WordSqrt(u128 n) {
  auto x = static_cast<uint64_t>(std::sqrt(static_cast<long double>(n)));
  // The long double estimate is within a unit or two; settle it exactly.
  while (x > 0 && static_cast<u128>(x) * x > n) --x;
  // Never runs with a correctly rounded sqrt of a 64-bit mantissa: n and its
  // root each round by at most half a unit in the last place, which keeps
  // the estimate at or above the floor of the root; kept as a guard.
  while (static_cast<u128>(x + 1) * (x + 1) <= n) ++x;
  return x;
}

// Levels of the recursion on limbs from len limbs down to its 4-limb
// bottom.
int64_t LevelsAbove4(size_t len) {
  int64_t levels = 0;
  for (; len > 4; len -= 2 * (len / 4)) ++levels;
  return levels;
}

thread_local int64_t messagesLeft = 0;

void LetMessagesRun() {
  if (messagesLeft <= 0) return;
  --messagesLeft;
  ProcessPendingMessages();
}

// The pending-messages calls of the levels from len limbs down to 4: the
// base cases below make as many as the levels they stand for.
void LetMessagesRunAsTheLevels(size_t len) {
  for (int64_t i = LevelsAbove4(len); i > 0; --i) LetMessagesRun();
}

// floor(sqrt(n)) for 0 < n < 2^252: n shifted left by 2c bits lies in
// [2^250, 2^252), and one step of the recursion with b = 2^63 (top 126
// bits H >= b^2 / 4, so s' is at least b / 2) gives its root S; the root of
// n is S >> c. Every term fits 128 bits: s' < 2^63, r' <= 2 s', q <= b,
// u < 2 s', S < 2^126 + b.
u128 RootOfWide(const Wide& n) {
  const int shift = (252 - BitLength(n)) / 2 * 2;
  Wide m = n;
  if (shift > 0) {
    const int words = shift / 64, bits = shift % 64;
    for (int i = 3; i >= 0; --i) {
      const int from = i - words;
      uint64_t v = from >= 0 ? m.w[from] << bits : 0;
      if (bits != 0 && from - 1 >= 0) v |= m.w[from - 1] >> (64 - bits);
      m.w[i] = v;
    }
  }
  constexpr uint64_t kLow63 = (uint64_t{1} << 63) - 1;
  const uint64_t a0 = m.w[0] & kLow63;
  const uint64_t a1 = ((m.w[0] >> 63) | (m.w[1] << 1)) & kLow63;
  const u128 H = (static_cast<u128>(m.w[3]) << 66) | (static_cast<u128>(m.w[2]) << 2) | (m.w[1] >> 62);
  const uint64_t s1 = WordSqrt(H);
  const u128 r1 = H - static_cast<u128>(s1) * s1;
  const u128 num = (r1 << 63) | a1;
  const u128 d = 2 * static_cast<u128>(s1);
  const u128 q = num / d;
  const u128 u = num - q * d;
  u128 root = (static_cast<u128>(s1) << 63) + q;
  u128 x = (u << 63) | a0;
  const u128 y = q * q;
  while (x < y) {
    --root;
    x += 2 * root + 1;
  }
  root >>= shift / 2;
  return root;
}

// n - root^2 for root = floor(sqrt(n)): at most 2 root < 2^127, so only the
// low two words of the square matter.
u128 RemainderOfWide(const Wide& n, u128 root) {
  const auto lo = static_cast<uint64_t>(root), hi = static_cast<uint64_t>(root >> 64);
  const u128 ll = static_cast<u128>(lo) * lo;
  const u128 cross = static_cast<u128>(lo) * hi;
  const u128 square = ll + (cross << 65);
  const u128 low = (static_cast<u128>(n.w[1]) << 64) | n.w[0];
  return low - square;
}

}  // namespace vorlane::bigint_detail::roots
