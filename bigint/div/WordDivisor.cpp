// Division by a word divisor in pieces side by side: the portable lanes and
// the division built on any profile's lanes (the bounds are in
// div/WordDivisor.h).
#include "div/WordDivisor.h"

#include "UBigIntsV4Internal.h"
#include "cpu/Kernels.h"
#include "div/DivEngine.h"

#include <array>

namespace vorlane::bigint_detail {

namespace word {

namespace {

// floor(x) for -2^21 < x < 2^21 by truncation: the bias makes x positive.
constexpr double kFloorBias = 4194304.0;  // 2^22
constexpr int64_t kFloorBiasInt = int64_t{1} << 22;

template <bool kQuotient>
bool LanesPortableT(const int64_t* u, int64_t* q, size_t L, const int64_t* enter, int64_t* leave,
                    const Constants& k) {
  constexpr size_t P = kPortableLanes;
  int64_t r[P];
  for (size_t i = 0; i < P; ++i) r[i] = enter[i];
  const uint64_t B = k.B, d = k.d;
  const double Bover = k.Bover, inv = k.inv;
  uint64_t bad = 0;
  for (size_t j = L; j-- > 0;) {
    for (size_t i = 0; i < P; ++i) {
      const int64_t limb = u[i * L + j];
      const double x = static_cast<double>(r[i]) * Bover + static_cast<double>(limb) * inv;
      const int64_t digit = static_cast<int64_t>(x + kFloorBias) - kFloorBiasInt;
      r[i] = static_cast<int64_t>(static_cast<uint64_t>(r[i]) * B + static_cast<uint64_t>(limb) -
                                  static_cast<uint64_t>(digit) * d);
      if constexpr (kQuotient) {
        q[i * L + j] = digit;
        // Unsigned, -1 compares above B - 1 as well.
        bad |= static_cast<uint64_t>(digit) >= B ? 1 : 0;
      }
    }
  }
  for (size_t i = 0; i < P; ++i) leave[i] = r[i];
  return bad != 0;
}

}  // namespace

bool LanesPortable(const int64_t* u, int64_t* q, size_t L, const int64_t* enter, int64_t* leave,
                   const Constants& k) {
  if (q == nullptr) return LanesPortableT<false>(u, q, L, enter, leave, k);
  return LanesPortableT<true>(u, q, L, enter, leave, k);
}

}  // namespace word

namespace {

constexpr size_t kMaxLanes = 32;

uint64_t MulMod(uint64_t a, uint64_t b, uint64_t d) {
  return static_cast<uint64_t>(static_cast<u128>(a) * b % d);
}

uint64_t PowMod(uint64_t b, size_t e, uint64_t d) {
  uint64_t result = 1 % d, p = b % d;
  for (; e != 0; e >>= 1) {
    if ((e & 1) != 0) result = MulMod(result, p, d);
    p = MulMod(p, p, d);
  }
  return result;
}

// A lane's remainder, in [-d, 2d), moved into [0, d).
uint64_t Settled(int64_t r, uint64_t d) {
  const auto sd = static_cast<int64_t>(d);
  if (r < 0) r += sd;
  if (r >= sd) r -= sd;
  return static_cast<uint64_t>(r);
}

}  // namespace

bool WordDivisorDivide(const int64_t* u, size_t m, uint64_t d, int64_t base, int64_t* q,
                       uint64_t& rem) {
  const TKernels& kernels = Kernels();
  const size_t P = kernels.wordDivisorLanes;
  if (d < 3 || d >= word::kDivisorLimit || P == 0 || P > kMaxLanes) return false;
  // Pieces of an odd number of eight-limb blocks: pieces 2^k blocks apart
  // would put every lane's loads in the same cache sets.
  size_t blocks = m / (8 * P);
  if (blocks == 0) return false;
  if (blocks % 2 == 0) --blocks;
  const size_t L = 8 * blocks, pieced = P * L;
  const auto B = static_cast<uint64_t>(base);
  const word::Constants k(d, B);

  // The limbs above the pieces, one exact step each (r B + limb < d 2^64).
  const WordDivider exact(d);
  uint64_t r = 0;
  for (size_t i = m; i-- > pieced;) {
    const u128 cur = static_cast<u128>(r) * B + static_cast<uint64_t>(u[i]);
    const uint64_t digit =
        exact.Div(static_cast<uint64_t>(cur >> 64), static_cast<uint64_t>(cur), r);
    if (q != nullptr) q[i] = static_cast<int64_t>(digit);
  }

  // Every piece from nothing above it; then the remainders entering the
  // pieces from the top down, as a piece under the remainder e leaves
  // e B^L + (what it leaves alone) mod d.
  std::array<int64_t, kMaxLanes> zero{}, alone{}, entering{}, leave{};
  kernels.wordDivide(u, nullptr, L, zero.data(), alone.data(), k);
  const uint64_t power = PowMod(B, L, d);
  entering[P - 1] = static_cast<int64_t>(r);
  for (size_t p = P - 1; p > 0; --p)
    entering[p - 1] = static_cast<int64_t>(
        (static_cast<u128>(entering[p]) * power + Settled(alone[p], d)) % d);
  rem = static_cast<uint64_t>((static_cast<u128>(entering[0]) * power + Settled(alone[0], d)) % d);
  if (q == nullptr) return true;

  // The digits, each piece under the remainder entering it. A lane's own
  // remainder is the true one entering the piece below, or d more or less:
  // the difference belongs to the piece's lowest digit.
  bool bad = kernels.wordDivide(u, q, L, entering.data(), leave.data(), k);
  const auto sd = static_cast<int64_t>(d);
  for (size_t p = 0; p < P; ++p) {
    const int64_t below = p == 0 ? static_cast<int64_t>(rem) : entering[p - 1];
    const int64_t fix = leave[p] < below ? -1 : (leave[p] - below >= sd ? 1 : 0);
    if (fix != 0) {
      q[p * L] += fix;
      bad = true;
    }
  }
  if (bad) {
    // Digits in [-2, 2B) (see div/WordDivisor.h): one carry of -1, 0 or 1.
    const auto sB = static_cast<int64_t>(B);
    int64_t carry = 0;
    for (size_t i = 0; i < m; ++i) {
      int64_t t = q[i] + carry;
      carry = t < 0 ? -1 : (t >= sB ? 1 : 0);
      q[i] = t - carry * sB;
    }
  }
  return true;
}

}  // namespace vorlane::bigint_detail
