// Modular powers, gcd, modular inverse and primality.
#include "binary/BinaryKernel.h"
#include "numtheory/WordSized.h"
#include "UBigIntsV4Internal.h"

#include "vorlane/Platform.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <string>

namespace vorlane {
namespace bigint_detail {
namespace {

// |v| mod d for a small d, without changing v.
uint64_t SmallRemainder(const TInteger& v, uint64_t d) {
  const Divider div(d);
  const auto base = static_cast<uint64_t>(EffectiveBase(v));
  uint64_t rem = 0;
  for (size_t i = v.fDigits.size(); i-- > 0;) {
    const uint64_t cur = rem * base + static_cast<uint64_t>(v.fDigits[i]);
    rem = cur - div.Div(cur) * d;
  }
  return rem;
}

// Trial divisors 11, 13, 17, 19, 23, 25, ...: every 6j - 1 and 6j + 1.
template <typename Visit>
bool TrialDivisors(uint64_t limit, bool inclusive, Visit visit) {
  uint64_t d = 11, step = 2;
  while (inclusive ? d <= limit : d < limit) {
    if (!visit(d)) return false;
    d += step;
    step = 6 - step;
  }
  return true;
}

// Trial divisors below the bound of each base as blocks of primes whose
// product stays below 9 * 10^12, so that one remainder pass over the limbs
// (partial remainder times a base of at most 10^6) serves a whole block.
// Composite divisors of the form 6j +- 1 need no place: each of their prime
// factors is either below them in the list or is 5 or 7, which the earlier
// stages have excluded.
struct PrimeBlock {
  uint64_t product;
  uint32_t primes[12];
  int count;
};

std::vector<PrimeBlock> MakePrimeBlocks(uint64_t bound) {
  std::vector<PrimeBlock> blocks;
  PrimeBlock cur{1, {}, 0};
  for (uint64_t p = 11; p < bound; p += 2) {
    bool prime = true;
    for (uint64_t d = 3; d * d <= p; d += 2)
      if (p % d == 0) prime = false;
    if (!prime) continue;
    if (cur.product * p >= 9000000000000ULL) {
      blocks.push_back(cur);
      cur = PrimeBlock{1, {}, 0};
    }
    cur.product *= p;
    cur.primes[cur.count++] = static_cast<uint32_t>(p);
  }
  if (cur.count > 0) blocks.push_back(cur);
  return blocks;
}

// True when one of the primes from 11 up to (excluding) bound divides |v|.
bool HasSmallPrimeFactor(const TInteger& v, uint64_t bound) {
  static const std::vector<PrimeBlock> blocks32 = MakePrimeBlocks(32);
  static const std::vector<PrimeBlock> blocks100 = MakePrimeBlocks(100);
  static const std::vector<PrimeBlock> blocks200 = MakePrimeBlocks(200);
  const auto& blocks = bound == 32 ? blocks32 : (bound == 100 ? blocks100 : blocks200);
  for (const PrimeBlock& b : blocks) {
    const uint64_t rem = SmallRemainder(v, b.product);
    for (int i = 0; i < b.count; ++i)
      if (rem % b.primes[i] == 0) return true;
  }
  return false;
}

}  // namespace
}  // namespace bigint_detail

using namespace bigint_detail;

// The number-theory operations below work on binary words: each converts
// its operands once, runs the whole algorithm there and converts the result
// back once, so they take no temporaries from the pool.

void TInteger::ModPow(const TInteger& I2, const TInteger& m) {
  Prepare(*this);
  if (I2.Sign == 0) {
    AssignOne();
    return;
  }
  if (I2.Sign < 0 || m.Sign == 0) return;
  // Every step's truncating remainder keeps the sign of its dividend, so the
  // result is |value|^e mod |m| with the sign of value^e.
  const int32_t sign = Sign < 0 && I2.IsOdd() ? -1 : 1;
  // An odd modulus of one word: Montgomery products on that word, the base
  // reduced over its limbs.
  if (u128 mm = 0; words::Magnitude128(m, mm) && (mm >> 64) == 0 && (mm & 1) != 0) {
    const auto M = static_cast<uint64_t>(mm);
    if (M == 1) {
      AssignZero();
      return;
    }
    const uint64_t b = words::RemainderByWord(*this, M);
    u128 e = 0;
    uint64_t r = 0;
    if (words::Magnitude128(I2, e)) {
      const uint64_t ew[2] = {static_cast<uint64_t>(e), static_cast<uint64_t>(e >> 64)};
      r = words::PowMod64(b, ew, 2, M);
    } else {
      const TWords ew = MagnitudeWords(I2);
      r = words::PowMod64(b, ew.data(), ew.size(), M);
    }
    words::Assign128(*this, r, sign);
    return;
  }
  const TWords mod = MagnitudeWords(m);
  const TWords base = MagnitudeWords(*this);
  if (mod.size() == 1 && mod[0] == 1) {
    AssignZero();
    return;
  }
  if (base.empty()) {
    AssignZero();
    return;
  }
  const TWords exp = MagnitudeWords(I2);
  AssignWords(*this, PowModWords(base, exp, mod), sign);
}

void TInteger::Gcd(const TInteger& I2) {
  Prepare(*this);
  if (Sign == 0 || I2.Sign == 0 || I2.fDigits.empty()) {
    AssignZero();
    return;
  }
  // Operands of up to two words on the words; a one-word operand first
  // reduces the other over its limbs.
  u128 x = 0, y = 0;
  const bool fitsX = words::Magnitude128(*this, x), fitsY = words::Magnitude128(I2, y);
  if (fitsX && fitsY) {
    words::Assign128(*this, words::Gcd128(x, y), 1);
    return;
  }
  if ((fitsX && (x >> 64) == 0) || (fitsY && (y >> 64) == 0)) {
    const auto w = static_cast<uint64_t>(fitsX && (x >> 64) == 0 ? x : y);
    const TInteger& other = fitsX && (x >> 64) == 0 ? I2 : *this;
    words::Assign128(*this, words::Gcd64(words::RemainderByWord(other, w), w), 1);
    return;
  }
  AssignWords(*this, GcdWords(MagnitudeWords(*this), MagnitudeWords(I2)), 1);
}

void TInteger::Gcd(int64_t I2) {
  Prepare(*this);
  if (Sign == 0 || I2 == 0) {
    AssignZero();
    return;
  }
  const uint64_t w = Magnitude(I2);
  words::Assign128(*this, words::Gcd64(words::RemainderByWord(*this, w), w), 1);
}

void TInteger::InvMod(const TInteger& I2) {
  Prepare(*this);
  if (Sign == 0 || I2.Sign == 0) {
    AssignZero();
    return;
  }
  // The inverse of |value| modulo |I2|, from 1 to |I2| - 1, negated for a
  // negative value; 0 when there is none (this includes |I2| = 1).
  if (u128 mm = 0; words::Magnitude128(I2, mm) && (mm >> 64) == 0) {
    const auto M = static_cast<uint64_t>(mm);
    const uint64_t a = words::RemainderByWord(*this, M);
    const uint64_t inverse = a == 0 ? 0 : words::InvMod64(a, M);
    words::Assign128(*this, inverse, Sign);
    return;
  }
  const TWords M = MagnitudeWords(I2);
  const TWords v = MagnitudeWords(*this);
  TWords a;
  DivRemWords(v, M, nullptr, a);
  TWords inverse;
  if (a.empty() || !InvModWords(a, M, inverse)) {
    AssignZero();
    return;
  }
  AssignWords(*this, inverse, Sign);
}

bool TInteger::IsProbablyPrime() const {
  if (fDigits.empty() || Sign <= 0) return false;  // zero and negative values are not prime
  const int64_t last = fDigits[0] % 10;
  int64_t small = 0;
  const bool fits = ConvertToInt64(small);
  if (fits && small < 10) return last == 2 || last == 3 || last == 5 || last == 7;
  if (last != 1 && last != 3 && last != 7 && last != 9) return false;
  if (SmallRemainder(*this, 3) == 0 || SmallRemainder(*this, 7) == 0) return false;
  if (fits && small <= 120) return true;
  if (fits && small < 1000000) {
    const auto N = static_cast<uint64_t>(small);
    auto r = static_cast<uint64_t>(std::sqrt(static_cast<double>(N)));
    // A correctly rounded root of an exact double below 10^6 truncates to
    // the floor already; the corrections only guard it.
    while (r * r > N) --r;
    while ((r + 1) * (r + 1) <= N) ++r;
    return TrialDivisors(r, true, [&](uint64_t d) { return N % d != 0; });
  }
  const int32_t base = EffectiveBase(*this);
  const uint64_t bound = base <= 10 ? 32 : (base <= 100 ? 100 : 200);
  if (HasSmallPrimeFactor(*this, bound)) return false;
  // Miller-Rabin on n - 1 = 2^s * d, all rounds in one Montgomery form of n:
  // of one word when n fits one.
  if (u128 n1 = 0; words::Magnitude128(*this, n1) && (n1 >> 64) == 0) {
    const auto n = static_cast<uint64_t>(n1);
    const int s = std::countr_zero(n - 1);
    const uint64_t d = (n - 1) >> s;
    const words::Montgomery64 mont(n);
    for (int round = 0; round < 10; ++round) {
      int32_t a = 0;
      do {
        a = GeneralRandom(999999);
      } while (a < 2);
      if (!words::StrongRound64(mont, d, s, static_cast<uint64_t>(a))) return false;
    }
    return true;
  }
  const TWords n = MagnitudeWords(*this);
  TWords d = n;
  d[0] -= 1;  // n is odd, so no borrow
  size_t s = 0;
  while ((d[s / 64] >> (s % 64) & 1) == 0) ++s;
  if (s > 0) {
    const size_t words = s / 64, bits = s % 64;
    d.erase(d.begin(), d.begin() + static_cast<std::ptrdiff_t>(words));
    if (bits != 0) {
      for (size_t i = 0; i + 1 < d.size(); ++i) d[i] = (d[i] >> bits) | (d[i + 1] << (64 - bits));
      d.back() >>= bits;
    }
    TrimWords(d);
  }
  const Montgomery mont(n);
  for (int round = 0; round < 10; ++round) {
    int32_t a = 0;
    do {
      a = GeneralRandom(999999);
    } while (a < 2);
    if (!StrongProbablePrimeRound(mont, d, s, static_cast<uint64_t>(a))) return false;
  }
  return true;
}

void TInteger::Getnextprime() {
  Prepare(*this);
  if (Compare(2) <= 0) {
    Assign(3);
    return;
  }
  if (!IsOdd()) Subtract(1);
  do {
    Add(2);
  } while (!IsProbablyPrime());
}

}  // namespace vorlane
