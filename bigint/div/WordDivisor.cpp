// Division by a word divisor in pieces side by side: the portable lanes and
// the division built on any profile's lanes (the bounds are in
// div/WordDivisor.h).
#include "div/WordDivisor.h"

#include "UBigIntsV4Internal.h"
#include "cpu/Kernels.h"
#include "div/DivEngine.h"

#include <array>

namespace vorlane::bigint_detail {

namespace {

// q[at] into [0, B) (it lies in [-B, 2B)), the carry on up through q[at + 1
// .. L); returns the carry out of q[L - 1].
int64_t CarryUp(int64_t* q, size_t at, size_t L, int64_t B) {
  int64_t carry = 0;
  for (size_t i = at; i < L; ++i) {
    const int64_t t = q[i] + carry;
    carry = t < 0 ? -1 : (t >= B ? 1 : 0);
    q[i] = t - carry * B;
    if (carry == 0) return 0;
  }
  return carry;
}

}  // namespace

namespace word {

namespace {

// Two limbs make one step: r B^2 + (u1 B + u0) with u1 B + u0 < B^2 <=
// 10^12, which halves the steps where each one is a chain of scalar
// operations. The estimate is then below 1.5 * 10^12 < 2^41, each rounding
// in it moves it by at most 2^-12 and the bias of 2^42 (for the floor by
// truncation) by 2^-11, so it is within 2^-10 of the true quotient and the
// remainders stay in [-2^-10 d, (1 + 2^-10) d]; the remainder is exact as
// for single limbs. A digit of the pair lies in [-2^-10 B^2, 1.5 B^2) and
// splits into two limbs, the upper one in [-2^-10 B, 1.5 B).
//
// With that margin an upper limb falls outside [0, B) every few thousand
// steps, far too often for a carry pass over the whole quotient; the lane
// carries it at once into the digits above it in its own piece (already
// found and in range), and what leaves the piece's top goes into the
// lowest digit of the piece above once every lane is done.
constexpr double kPairBias = 4398046511104.0;  // 2^42
constexpr int64_t kPairBiasInt = int64_t{1} << 42;
constexpr int64_t kSplitBias = 2048;

template <bool kQuotient>
bool PairsPortable(const int64_t* u, int64_t* q, size_t L, const int64_t* enter, int64_t* leave,
                   const Constants& k) {
  constexpr size_t P = kPortableLanes;
  int64_t r[P];
  for (size_t i = 0; i < P; ++i) r[i] = enter[i];
  const uint64_t B = k.B, B2 = k.B * k.B, d = k.d;
  const auto sB = static_cast<int64_t>(B);
  const double B2over = k.Bd * k.Bd / k.dd, inv = k.inv, invB = 1.0 / k.Bd;
  const double halfPlusBias = 0.5 * invB + static_cast<double>(kSplitBias);
  uint64_t bad = 0;
  int64_t spill[P] = {};
  for (size_t j = L; j >= 2; j -= 2) {
    for (size_t i = 0; i < P; ++i) {
      const uint64_t pair =
          static_cast<uint64_t>(u[i * L + j - 1]) * B + static_cast<uint64_t>(u[i * L + j - 2]);
      const double x = static_cast<double>(r[i]) * B2over + static_cast<double>(pair) * inv;
      const int64_t digit = static_cast<int64_t>(x + kPairBias) - kPairBiasInt;
      r[i] = static_cast<int64_t>(static_cast<uint64_t>(r[i]) * B2 + pair -
                                  static_cast<uint64_t>(digit) * d);
      if constexpr (kQuotient) {
        // The upper limb is floor((digit + 1/2) / B): that quotient lies at
        // least 1/(2B) from an integer, far more than its rounding, and the
        // 2^11 added (above 2^-10 B) keeps it positive for the truncation.
        const int64_t hi =
            static_cast<int64_t>(static_cast<double>(digit) * invB + halfPlusBias) - kSplitBias;
        const int64_t lo = digit - hi * sB;
        q[i * L + j - 1] = hi;
        q[i * L + j - 2] = lo;
        // Unsigned, a negative limb compares above B - 1 as well.
        if (static_cast<uint64_t>(hi) >= B) [[unlikely]]
          spill[i] += CarryUp(q + i * L, j - 1, L, sB);
      }
    }
  }
  if constexpr (kQuotient) {
    for (size_t i = 0; i + 1 < P; ++i) {
      if (spill[i] == 0) continue;
      q[(i + 1) * L] += spill[i];
      spill[i + 1] += CarryUp(q + (i + 1) * L, 0, L, sB);
    }
    // What leaves the top piece stays in its top digit, out of range, for
    // the caller's carry pass.
    if (spill[P - 1] != 0) {
      q[P * L - 1] += spill[P - 1] * sB;
      bad = 1;
    }
  }
  for (size_t i = 0; i < P; ++i) leave[i] = r[i];
  return bad != 0;
}

}  // namespace

bool LanesPortable(const int64_t* u, int64_t* q, size_t L, const int64_t* enter, int64_t* leave,
                   const Constants& k) {
  if (q == nullptr) return PairsPortable<false>(u, q, L, enter, leave, k);
  return PairsPortable<true>(u, q, L, enter, leave, k);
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
  const bool bad = kernels.wordDivide(u, q, L, entering.data(), leave.data(), k);
  const auto sd = static_cast<int64_t>(d), sB = static_cast<int64_t>(B);
  for (size_t p = 0; p < P; ++p) {
    const int64_t below = p == 0 ? static_cast<int64_t>(rem) : entering[p - 1];
    const int64_t fix = leave[p] < below ? -1 : (leave[p] - below >= sd ? 1 : 0);
    if (fix == 0) continue;
    q[p * L] += fix;
    if (!bad) CarryUp(q + p * L, 0, m - p * L, sB);
  }
  if (bad) {
    // Digits in [-B, 2B) (see div/WordDivisor.h): one carry of -1, 0 or 1.
    int64_t carry = 0;
    for (size_t i = 0; i < m; ++i) {
      const int64_t t = q[i] + carry;
      carry = t < 0 ? -1 : (t >= sB ? 1 : 0);
      q[i] = t - carry * sB;
    }
  }
  return true;
}

}  // namespace vorlane::bigint_detail
