// Arithmetic on unsigned 64-bit numbers below 2^63 that the prime table and
// the factoring queries share: divisibility by small primes without a
// division, Montgomery multiplication, an exact Miller-Rabin test and
// Pollard's rho method. Internal to the MathsLib unit.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vorlane::arith64 {

// 64 x 64 -> 128-bit products; a compiler extension on every 64-bit target
// that this project builds for.
__extension__ typedef unsigned __int128 Uint128;

// ---------------------------------------------------------------------------
// Divisibility by the odd primes below kSmallPrimeLimit.
//
// For odd p with inverse q modulo 2^64, m is a multiple of p exactly when
// m * q (mod 2^64) <= (2^64 - 1) / p: multiplication by q maps the multiples
// 0, p, 2p, ... onto 0, 1, 2, ..., and every other residue above that range.
// One multiplication and one comparison replace a 64-bit division.

struct SmallPrime {
  uint64_t p;
  uint64_t inverse;   // p * inverse == 1 (mod 2^64)
  uint64_t maxQuot;   // (2^64 - 1) / p
};

inline constexpr uint32_t kSmallPrimeLimit = 4096;

constexpr uint64_t InverseMod2to64(uint64_t odd) {
  // Newton's iteration doubles the number of correct low bits each step;
  // odd * odd == 1 (mod 8) gives the first three.
  uint64_t x = odd;
  for (int i = 0; i < 5; ++i) x *= 2 - odd * x;
  return x;
}

constexpr bool IsOddPrimeByTrial(uint32_t n) {
  for (uint32_t d = 3; d * d <= n; d += 2) {
    if (n % d == 0) return false;
  }
  return true;
}

constexpr std::size_t CountOddPrimesBelow(uint32_t limit) {
  std::size_t count = 0;
  for (uint32_t n = 3; n < limit; n += 2) count += IsOddPrimeByTrial(n) ? 1 : 0;
  return count;
}

inline constexpr std::size_t kSmallPrimeCount = CountOddPrimesBelow(kSmallPrimeLimit);

constexpr std::array<SmallPrime, kSmallPrimeCount> MakeSmallPrimes() {
  std::array<SmallPrime, kSmallPrimeCount> table{};
  std::size_t k = 0;
  for (uint32_t n = 3; n < kSmallPrimeLimit; n += 2) {
    if (IsOddPrimeByTrial(n)) table[k++] = SmallPrime{n, InverseMod2to64(n), UINT64_MAX / n};
  }
  return table;
}

inline constexpr std::array<SmallPrime, kSmallPrimeCount> kSmallPrimes = MakeSmallPrimes();

inline bool DividesBy(uint64_t m, const SmallPrime& sp) { return m * sp.inverse <= sp.maxQuot; }
// The quotient of an exact division, again without dividing.
inline uint64_t ExactQuotient(uint64_t m, const SmallPrime& sp) { return m * sp.inverse; }

// ---------------------------------------------------------------------------
// Montgomery arithmetic modulo an odd n < 2^63, with R = 2^64. Residues are
// kept as a * R mod n in [0, n).

class Montgomery {
 public:
  explicit Montgomery(uint64_t n) : n_(n), inverse_(InverseMod2to64(n)) {
    one_ = (0 - n) % n;  // 2^64 mod n
    // R^2 mod n by doubling R mod n 64 times; 2r stays below 2^64 as n < 2^63.
    uint64_t r = one_;
    for (int i = 0; i < 64; ++i) {
      r <<= 1;
      if (r >= n_) r -= n_;
    }
    r2_ = r;
  }

  [[nodiscard]] uint64_t Modulus() const { return n_; }
  [[nodiscard]] uint64_t One() const { return one_; }
  [[nodiscard]] uint64_t MinusOne() const { return n_ - one_; }

  // a * b / R mod n. With m = lo(ab) * n^-1, ab - m * n has zero low half, so
  // the result is hi(ab) - hi(m * n), corrected by n when that borrows.
  [[nodiscard]] uint64_t Mul(uint64_t a, uint64_t b) const {
    const Uint128 t = static_cast<Uint128>(a) * b;
    const auto lo = static_cast<uint64_t>(t);
    const auto hi = static_cast<uint64_t>(t >> 64U);
    const uint64_t m = lo * inverse_;
    const auto mnHi = static_cast<uint64_t>((static_cast<Uint128>(m) * n_) >> 64U);
    return hi >= mnHi ? hi - mnHi : hi - mnHi + n_;
  }

  [[nodiscard]] uint64_t ToResidue(uint64_t a) const { return Mul(a % n_, r2_); }

  [[nodiscard]] uint64_t Pow(uint64_t base, uint64_t e) const {
    uint64_t result = one_;
    while (e != 0) {
      if ((e & 1U) != 0) result = Mul(result, base);
      base = Mul(base, base);
      e >>= 1U;
    }
    return result;
  }

 private:
  uint64_t n_;
  uint64_t inverse_;
  uint64_t one_;
  uint64_t r2_ = 0;
};

// ---------------------------------------------------------------------------
// Exact primality for odd n >= 3 below 2^63 by strong probable-prime tests.
// Each base set below is proven to have no strong pseudoprime under its
// bound (the bounds are the smallest strong pseudoprimes to the first k
// prime bases), so the answer is exact, not probable.

bool IsPrimeMillerRabin(uint64_t n);

// True when n (>= 2, below 2^63) is prime: trial division by the small
// primes first, Miller-Rabin for what survives.
bool IsPrime64(uint64_t n);

// A nontrivial factor of an odd composite n below 2^63 that has no prime
// factor below kSmallPrimeLimit.
uint64_t PollardRho(uint64_t n);

// The prime factors of n >= 2 (below 2^63) in ascending order, repeated as
// often as they divide; returns their number (at most 63).
int PrimeFactors(uint64_t n, std::array<uint64_t, 64>& out);

// trunc(n * state / 2^64) with the product first rounded to 64 significant
// bits, to nearest with ties to even: RandomInt64's draw as a 64-bit
// mantissa computes it, on platforms whose long double is wider.
uint64_t TruncatedDraw(uint64_t n, uint64_t state);

}  // namespace vorlane::arith64
