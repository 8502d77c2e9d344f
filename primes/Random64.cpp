#include <atomic>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "Arith64.h"
#include "vorlane/MathsLib.h"

namespace vorlane {

uint64_t RandSeed64 = 0;

namespace {
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
constexpr uint64_t kIncrement = 1;
// 2^-64 is a power of two, so the product with any 64-bit state is exact in a
// type with a 64-bit mantissa.
constexpr long double kTwoToMinus64 = 1.0L / 18446744073709551616.0L;
constexpr uint64_t kTwoTo63 = uint64_t{1} << 63U;

// The hardware converts signed 64-bit integers only, so a state with its top
// bit set converts as state - 2^64, and adding 2^64 back is exact. The
// correction comes from a table rather than a branch: that bit is random, and
// a branch on it would be mispredicted on every other call.
constexpr long double kTopBitCorrection[2] = {0.0L, 18446744073709551616.0L};

long double StateToReal(uint64_t u) {
  return static_cast<long double>(static_cast<int64_t>(u)) + kTopBitCorrection[u >> 63U];
}

#if LDBL_MANT_DIG == 64
// trunc(p) for 0 <= p < 2^63, without switching the FPU to truncation (which
// costs more than the multiplication): round in the current mode, which lands
// at most one above trunc(p), and step back when it did.
int64_t Truncate(long double p) {
  auto k = static_cast<int64_t>(std::llrint(p));
  if (static_cast<long double>(k) > p) --k;
  return k;
}
#endif

static_assert(std::numeric_limits<long double>::digits >= 64,
              "Random64 needs a long double with a 64-bit mantissa to be exact");
}  // namespace

namespace arith64 {

uint64_t TruncatedDraw(uint64_t n, uint64_t state) {
  __extension__ using u128 = unsigned __int128;
  const u128 p = static_cast<u128>(n) * state;
  const auto hi = static_cast<uint64_t>(p >> 64U);
  if (hi == 0) return 0;  // below 2^64: exact in 64 bits, and below 1 after the scaling
  // p has 64 + extra significant bits; the extra low ones round away, to
  // nearest with ties to even, as a 64-bit mantissa rounds them.
  const unsigned extra = 64U - static_cast<unsigned>(__builtin_clzll(hi));
  const u128 unit = static_cast<u128>(1) << extra;
  const u128 below = p & (unit - 1);
  u128 kept = p - below;
  const u128 half = unit >> 1U;
  if (below > half || (below == half && ((kept >> extra) & 1U) != 0)) kept += unit;
  return static_cast<uint64_t>(kept >> 64U);
}

}  // namespace arith64

namespace {
// The state stays a plain public variable; the draws reach it atomically,
// so that threads drawing at once each take exactly one step.
static_assert(alignof(uint64_t) >= std::atomic_ref<uint64_t>::required_alignment);
std::atomic_ref<uint64_t> SharedState() { return std::atomic_ref<uint64_t>(RandSeed64); }
}  // namespace

void Randomize64() {
  SharedState().store(
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()),
      std::memory_order_relaxed);
}

long double Random64() {
  const std::atomic_ref<uint64_t> state = SharedState();
  uint64_t old = state.load(std::memory_order_relaxed);
  uint64_t next = 0;
  do {
    next = old * kMultiplier + kIncrement;
  } while (!state.compare_exchange_weak(old, next, std::memory_order_relaxed));
  return StateToReal(next) * kTwoToMinus64;
}

int64_t RandomInt64(uint64_t n) {
#if LDBL_MANT_DIG == 64
  const long double r = Random64();
  if (n >= kTwoTo63) throw std::domain_error("RandomInt64: bound must be below 2^63");
  // r <= 1 - 2^-64 and n < 2^63, so the product rounds to at most n less one
  // unit in its last place, and the truncated product lies in [0, n).
  return Truncate(static_cast<long double>(static_cast<int64_t>(n)) * r);
#else
  // A wider long double (aarch64's has 113 bits) would keep bits of the
  // product that a 64-bit mantissa rounds away, and a few draws would land
  // one lower than on x86-64: the product is rounded as there instead.
  // The draw is state * 2^-64 exactly, so scaling it back gives the state.
  const auto state = static_cast<uint64_t>(Random64() * 18446744073709551616.0L);
  if (n >= kTwoTo63) throw std::domain_error("RandomInt64: bound must be below 2^63");
  return static_cast<int64_t>(arith64::TruncatedDraw(n, state));
#endif
}

}  // namespace vorlane
