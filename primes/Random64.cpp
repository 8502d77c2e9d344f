#include <chrono>
#include <limits>
#include <stdexcept>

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

static_assert(std::numeric_limits<long double>::digits >= 64,
              "Random64 needs a long double with a 64-bit mantissa to be exact");
}  // namespace

void Randomize64() {
  RandSeed64 = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

long double Random64() {
  RandSeed64 = RandSeed64 * kMultiplier + kIncrement;
  return static_cast<long double>(RandSeed64) * kTwoToMinus64;
}

int64_t RandomInt64(uint64_t n) {
  const long double r = Random64();
  if (n >= kTwoTo63) throw std::domain_error("RandomInt64: bound must be below 2^63");
  // r < 1 and n < 2^63, so the truncated product lies in [0, n).
  return static_cast<int64_t>(static_cast<long double>(n) * r);
}

}  // namespace vorlane
