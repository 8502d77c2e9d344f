#include "Arith64.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <initializer_list>
#include <utility>

namespace vorlane::arith64 {

namespace {

// How many of the small primes IsPrime64 tries before the Miller-Rabin test:
// enough to reject most composites cheaply, few enough that a prime does not
// pay much for them.
constexpr std::size_t kIsPrimeTrialCount = 40;

uint64_t Gcd(uint64_t a, uint64_t b) {
  if (a == 0) return b;
  if (b == 0) return a;
  const int shift = std::countr_zero(a | b);
  a >>= std::countr_zero(a);
  do {
    b >>= std::countr_zero(b);
    if (a > b) std::swap(a, b);
    b -= a;
  } while (b != 0);
  return a << shift;
}

bool IsStrongProbablePrime(const Montgomery& mg, uint64_t base, uint64_t d, int s) {
  const uint64_t n = mg.Modulus();
  base %= n;
  if (base == 0) return true;  // a base that is a multiple of n proves nothing
  uint64_t x = mg.Pow(mg.ToResidue(base), d);
  if (x == mg.One() || x == mg.MinusOne()) return true;
  for (int i = 1; i < s; ++i) {
    x = mg.Mul(x, x);
    if (x == mg.MinusOne()) return true;
  }
  return false;
}

bool PassesBases(uint64_t n, std::initializer_list<uint64_t> bases) {
  const Montgomery mg(n);
  const int s = std::countr_zero(n - 1);
  const uint64_t d = (n - 1) >> s;
  return std::all_of(bases.begin(), bases.end(),
                     [&](uint64_t a) { return IsStrongProbablePrime(mg, a, d, s); });
}

void FactorLarge(uint64_t n, std::array<uint64_t, 64>& out, int& count) {
  if (IsPrimeMillerRabin(n)) {
    out[static_cast<std::size_t>(count++)] = n;
    return;
  }
  const uint64_t d = PollardRho(n);
  assert(d > 1 && d < n && n % d == 0);
  FactorLarge(d, out, count);
  FactorLarge(n / d, out, count);
}

}  // namespace

bool IsPrimeMillerRabin(uint64_t n) {
  // Bound k is the smallest strong pseudoprime to all of the first k prime
  // bases; below it those bases decide primality exactly.
  if (n < 2047) return PassesBases(n, {2});
  if (n < 1373653) return PassesBases(n, {2, 3});
  if (n < 25326001) return PassesBases(n, {2, 3, 5});
  if (n < 3215031751) return PassesBases(n, {2, 3, 5, 7});
  if (n < 2152302898747) return PassesBases(n, {2, 3, 5, 7, 11});
  if (n < 3474749660383) return PassesBases(n, {2, 3, 5, 7, 11, 13});
  if (n < 341550071728321) return PassesBases(n, {2, 3, 5, 7, 11, 13, 17});
  if (n < 3825123056546413051) return PassesBases(n, {2, 3, 5, 7, 11, 13, 17, 19, 23});
  return PassesBases(n, {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37});
}

bool IsPrime64(uint64_t n) {
  if (n < 4) return n >= 2;
  if ((n & 1U) == 0) return false;
  for (std::size_t i = 0; i < kIsPrimeTrialCount; ++i) {
    const SmallPrime& sp = kSmallPrimes[i];
    if (sp.p * sp.p > n) return true;
    if (DividesBy(n, sp)) return n == sp.p;
  }
  return IsPrimeMillerRabin(n);
}

uint64_t PollardRho(uint64_t n) {
  // Brent's variant: the walk y -> y^2 + c runs in Montgomery form (any
  // fixed bijection of the residues keeps the collisions modulo a factor),
  // and the differences are multiplied together so that one gcd serves a
  // whole batch. A batch that overshoots to gcd n is replayed step by step;
  // a walk that collides modulo n itself is dropped for the next c.
  const Montgomery mg(n);
  constexpr uint64_t kBatch = 128;
  for (uint64_t c = 1;; ++c) {
    const uint64_t cr = mg.ToResidue(c);
    auto step = [&](uint64_t y) {
      const uint64_t s = mg.Mul(y, y) + cr;  // both below n < 2^63: no overflow
      return s >= n ? s - n : s;
    };
    auto distance = [](uint64_t a, uint64_t b) { return a > b ? a - b : b - a; };
    uint64_t y = mg.ToResidue(c + 1);
    uint64_t x = y;
    uint64_t ys = y;
    uint64_t q = mg.One();
    uint64_t g = 1;
    for (uint64_t r = 1; g == 1; r <<= 1U) {
      x = y;
      for (uint64_t i = 0; i < r; ++i) y = step(y);
      for (uint64_t k = 0; k < r && g == 1; k += kBatch) {
        ys = y;
        const uint64_t steps = std::min(kBatch, r - k);
        for (uint64_t i = 0; i < steps; ++i) {
          y = step(y);
          q = mg.Mul(q, distance(x, y));
        }
        g = Gcd(q, n);
      }
    }
    if (g == n) {
      do {
        ys = step(ys);
        g = Gcd(distance(x, ys), n);
      } while (g == 1);
    }
    if (g != n) return g;
  }
}

int PrimeFactors(uint64_t n, std::array<uint64_t, 64>& out) {
  int count = 0;
  const int twos = std::countr_zero(n);
  for (int i = 0; i < twos; ++i) out[static_cast<std::size_t>(count++)] = 2;
  n >>= twos;

  bool rootPassed = false;  // a prime above the square root of n was reached
  for (const SmallPrime& sp : kSmallPrimes) {
    if (sp.p * sp.p > n) {
      rootPassed = true;
      break;
    }
    while (DividesBy(n, sp)) {
      out[static_cast<std::size_t>(count++)] = sp.p;
      n = ExactQuotient(n, sp);
    }
  }
  if (n == 1) return count;
  // What is left has no prime factor below kSmallPrimeLimit, so below the
  // square of that limit it is prime.
  if (rootPassed || n < uint64_t{kSmallPrimeLimit} * kSmallPrimeLimit) {
    out[static_cast<std::size_t>(count++)] = n;
    return count;
  }
  const int firstLarge = count;
  FactorLarge(n, out, count);
  std::sort(out.begin() + firstLarge, out.begin() + count);
  return count;
}

}  // namespace vorlane::arith64
