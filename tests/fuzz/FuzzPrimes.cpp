// Every TPrimes query on any int64_t, biased to the edges (negatives, 0, 1, 2,
// the end of the table, 10^12, 2^31, 2^62, the largest primes below 2^63) and
// to hard factoring cases (products of two primes of similar size, prime
// squares). Primality and next/previous prime are checked against a
// deterministic 64-bit Miller-Rabin written here; factor lists must be primes
// that multiply back to the argument (with the documented lists for 0, 1 and
// 2), divisor lists must hold every divisor once, ascending; negative
// arguments to the factoring queries throw std::domain_error.
#include "FuzzSupport.h"
#include "vorlane/MathsLib.h"
#include "vorlane/Platform.h"

#include <stdexcept>
#include <string>

using namespace vorlane;
using namespace vorlane::fuzz;

namespace {

__extension__ using u128 = unsigned __int128;

// The product is formed in 128 bits, since two 64-bit residues can overflow 64 bits before the
// reduction.
uint64_t MulMod(uint64_t a, uint64_t b, uint64_t m) { return static_cast<uint64_t>(static_cast<u128>(a) * b % m); }

// Square and multiply over the bits of e, lowest first. For 3^5 mod 7, r becomes 3, a goes 3, 2, 4
// while e goes 5, 2, 1, and the last set bit gives 3 * 4 mod 7 = 5.
uint64_t PowMod(uint64_t a, uint64_t e, uint64_t m) {
  uint64_t r = 1;
  for (a %= m; e != 0; e >>= 1, a = MulMod(a, a, m))
    if ((e & 1) != 0) r = MulMod(r, a, m);
  return r;
}

// The first twelve primes as bases decide every n below 3.3e24.
bool IsPrime64(int64_t sn) {
  if (sn < 2) return false;
  const auto n = static_cast<uint64_t>(sn);
  static constexpr uint64_t kBases[] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37};
  // This pass also prepares the one below: what survives it is odd and above 37, so n - 1 is even
  // and no base is 0 modulo n.
  for (uint64_t p : kBases) {
    if (n == p) return true;
    if (n % p == 0) return false;
  }
  // Writes n - 1 as d * 2^s with d odd; 41 gives d = 5 and s = 3.
  uint64_t d = n - 1;
  int s = 0;
  while ((d & 1) == 0) d >>= 1, ++s;
  // A prime n must show 1 or n - 1 at a^d, or reach n - 1 within s - 1 squarings. With n = 41 and
  // base 2, 2^5 gives 32, whose square is 40 modulo 41, so the base passes. One failing base
  // proves n composite.
  for (uint64_t a : kBases) {
    uint64_t x = PowMod(a, d, n);
    if (x == 1 || x == n - 1) continue;
    bool composite = true;
    for (int i = 1; i < s && composite; ++i) {
      x = MulMod(x, x, n);
      if (x == n - 1) composite = false;
    }
    if (composite) return false;
  }
  return true;
}

constexpr int64_t kLargestPrime = 9223372036854775783;  // below 2^63

// The first byte picks the kind of argument and later bytes fill it in. Exhausted input reads as
// zeros, which select the first edge, 0.
int64_t Argument(Bytes& in) {
  static constexpr int64_t kEdges[] = {0,           1,          2,          3,          4,
                                       1000003,     1000002,    1000004,    999983,     1000006000009,
                                       999999999999, 1000000000000, 1000000000001, 2147483647,  2147483648,
                                       4611686018427387904, kLargestPrime, kLargestPrime - 1,
                                       kLargestPrime + 1, INT64_MAX,  INT64_MAX - 1, INT64_MIN, -1, -2};
  const uint8_t how = in.U8();
  switch (how % 6) {
    case 0:
    {
      // An edge, or one of its neighbours (wrapping past the int64_t range).
      const int64_t edge = kEdges[in.U8() % (sizeof kEdges / sizeof kEdges[0])];
      // The offset runs from -2 to 2, and is 0 unless the top bit of how is set. The sum is taken
      // unsigned because signed overflow at INT64_MAX or INT64_MIN would be undefined.
      const int64_t offset = static_cast<int8_t>(in.U8()) % 3 * (how >> 7);
      return static_cast<int64_t>(static_cast<uint64_t>(edge) + static_cast<uint64_t>(offset));
    }
    case 1: {  // two factors of similar size: the slowest to split
      // Setting the low bit keeps both factors odd and nonzero. Both stay below 2^31, so their
      // product is under 2^62 and the mask with INT64_MAX leaves it unchanged.
      const auto a = static_cast<int64_t>(in.U32() & 0x7fffffff) | 1;
      const auto b = static_cast<int64_t>(in.U32() & 0x7fffffff) | 1;
      return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b) & INT64_MAX);
    }
    case 2: {  // near 2^63
      return INT64_MAX - static_cast<int64_t>(in.U16());
    }
    case 3:
      // Reaches to about twice the table's top of 1000003, so both sides of that boundary come up
      // often.
      return static_cast<int64_t>(in.U32() % 2000000);
    case 4:
      // The random shift spreads arguments over the bit lengths; a plain 64-bit draw would almost
      // always be huge.
      return static_cast<int64_t>(in.U64() >> (in.U8() % 64));
    default:
      return static_cast<int64_t>(in.U64());
  }
}

// The nearest prime strictly after (step 1) or before (step -1) n, by
// Miller-Rabin on every number in between; -1 when none fits.
void ExpectNoPrimeBetween(int64_t from, int64_t to, const std::string& what) {
  // Both ends are excluded: callers pass the argument at one end and the prime returned for it at
  // the other, already checked separately.
  for (int64_t k = from + 1; k < to; ++k) FUZZ_CHECK(!IsPrime64(k), what + " skipped the prime " + std::to_string(k));
}

// The number selects the query: 0 to 4 stand for GetFactors, GetCanonicalFactors, radical,
// Getnbrdivisors and GetDivisors. An exception of another type is not caught here and so ends the
// run too.
void CheckFactoringRejects(TPrimes& P, int64_t n, int which) {
  bool threw = false;
  try {
    switch (which) {
      case 0: P.GetFactors(n); break;
      case 1: P.GetCanonicalFactors(n); break;
      case 2: (void)P.radical(n); break;
      case 3: (void)P.Getnbrdivisors(n); break;
      default: P.GetDivisors(n); break;
    }
  } catch (const std::domain_error&) {
    threw = true;
  }
  FUZZ_CHECK(threw, "a negative argument " + std::to_string(n) + " is refused by query " + std::to_string(which));
  if (which == 0) FUZZ_CHECK(P.nbrfactors == 0, "GetFactors of a negative argument leaves no factors");
}

// Reads the pairs left in P by the latest query, so that query must have been made for the same n,
// and n must not be negative.
void CheckCanonical(TPrimes& P, int64_t n, const std::string& what) {
  const int32_t k = P.nbrcanonicalfactors;
  if (n <= 2) {
    FUZZ_CHECK(k == 1 && P.CanonicalFactors[1] == (TPoint64{n == 0 ? 0 : n, 1}), what + " of 0, 1 or 2");
    return;
  }
  // Pairs sit at indexes 1 to k, so the vector must be longer than k.
  FUZZ_CHECK(k >= 1 && static_cast<size_t>(k) < P.CanonicalFactors.size(), what + " count " + std::to_string(k));
  // The product is at most n before a multiplication, so the next one fits in 128 bits. Checking
  // it after each step also stops a wrong, huge exponent early: with primes of at least 2, n is
  // passed within 63 steps.
  u128 product = 1;
  for (int32_t i = 1; i <= k; ++i) {
    const TPoint64 f = P.CanonicalFactors[i];
    FUZZ_CHECK(IsPrime64(f.x) && f.y >= 1, what + " pair " + std::to_string(f.x) + "^" + std::to_string(f.y));
    if (i > 1) FUZZ_CHECK(P.CanonicalFactors[i - 1].x < f.x, what + " ascending");
    for (int64_t e = 0; e < f.y; ++e) {
      product *= static_cast<uint64_t>(f.x);
      FUZZ_CHECK(product <= static_cast<u128>(n), what + " product exceeds the argument");
    }
  }
  FUZZ_CHECK(product == static_cast<u128>(n), what + " pairs multiply back to " + std::to_string(n));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A notice raised by a query counts as a failure.
  SetNoticeHook([](std::string_view text) { Fail("no notice", std::string(text)); });
  TPrimes& P = SharedPrimes();
  // Slot 0 holds -1 and the primes start at index 1, hence one more entry than primes. The shared
  // table outlives a single input, so this also notices damage done by an earlier one.
  FUZZ_CHECK(P.nbrprimes == 78499 && P.Prime.size() == 78500 && P.Prime[0] == -1 && P.MaxPrimeInTable() == 1000003,
             "table shape");
  Bytes in(data, size);
  // Up to 16 queries run on the same object, so results left by one are still there when the next
  // starts.
  for (int q = 0; q < 16 && !in.Empty(); ++q) {
    const uint8_t which = in.U8();
    const int64_t n = Argument(in);
    const std::string what = "query " + std::to_string(which % 9) + " of " + std::to_string(n);
    switch (which % 9) {
      case 0:
        FUZZ_CHECK(P.IsPrime(n) == IsPrime64(n), what + " IsPrime");
        break;
      case 1: {
        const int64_t p = P.GetNextPrime(n);
        // Below 2 the answer is 2; from the largest int64_t prime upward no answer fits, and -1 is
        // expected.
        if (n < 2) FUZZ_CHECK(p == 2, what);
        else if (n >= kLargestPrime) FUZZ_CHECK(p == -1, what);
        else {
          FUZZ_CHECK(p > n && IsPrime64(p), what + " gave " + std::to_string(p));
          ExpectNoPrimeBetween(n, p, what);
        }
        break;
      }
      case 2: {
        const int64_t p = P.GetPrevPrime(n);
        if (n <= 2) FUZZ_CHECK(p == -1, what);
        else {
          FUZZ_CHECK(p < n && IsPrime64(p), what + " gave " + std::to_string(p));
          ExpectNoPrimeBetween(p, n, what);
        }
        break;
      }
      case 3: {
        // The remainder keeps the sign of n, so k spans -79999 to 79999 and covers negative
        // indexes, 0 and those past the last prime.
        const auto k = static_cast<int32_t>(n % 80000);
        const int64_t p = P.GetNthPrime(k);
        if (k < 1 || k > P.nbrprimes) FUZZ_CHECK(p == -1, what);
        else {
          FUZZ_CHECK(p == P.Prime[static_cast<size_t>(k)] && IsPrime64(p), what);
          if (k > 1) FUZZ_CHECK(P.GetNextPrime(P.GetNthPrime(k - 1)) == p, what + " follows its predecessor");
        }
        break;
      }
      case 4: {
        if (n < 0) {
          CheckFactoringRejects(P, n, 0);
          break;
        }
        P.GetFactors(n);
        const int32_t k = P.nbrfactors;
        if (n <= 2) {
          // 2 is listed as 2, 1, while 0 and 1 are their own single factor. The general check
          // below would refuse these lists, as 0 and 1 are not prime.
          const bool ok = n == 2 ? (k == 2 && P.Factors[1] == 2 && P.Factors[2] == 1) : (k == 1 && P.Factors[1] == n);
          FUZZ_CHECK(ok, what + " documented list");
          break;
        }
        u128 product = 1;
        for (int32_t i = 1; i <= k; ++i) {
          const int64_t f = P.Factors[static_cast<size_t>(i)];
          FUZZ_CHECK(IsPrime64(f), what + " factor " + std::to_string(f));
          // Equal neighbours are allowed because a repeated prime is listed once per power: 12
          // gives 2, 2, 3. Canonical pairs must ascend strictly instead.
          if (i > 1) FUZZ_CHECK(P.Factors[static_cast<size_t>(i - 1)] <= f, what + " ascending");
          product *= static_cast<uint64_t>(f);
          FUZZ_CHECK(product <= static_cast<u128>(n), what + " product exceeds the argument");
        }
        FUZZ_CHECK(product == static_cast<u128>(n), what + " factors multiply back");
        break;
      }
      case 5:
        if (n < 0) CheckFactoringRejects(P, n, 1);
        else P.GetCanonicalFactors(n), CheckCanonical(P, n, what);
        break;
      case 6: {
        if (n < 0) {
          CheckFactoringRejects(P, n, 2);
          break;
        }
        const int64_t r = P.radical(n);
        // radical refreshes the canonical pairs, so they are verified first and then serve to
        // compute the expected value: 12 has 2^2 and 3^1, giving 6.
        CheckCanonical(P, n, what);
        uint64_t expected = 1;
        for (int32_t i = 1; i <= P.nbrcanonicalfactors; ++i) expected *= static_cast<uint64_t>(P.CanonicalFactors[i].x);
        FUZZ_CHECK(static_cast<uint64_t>(r) == expected, what + " radical " + std::to_string(r));
        break;
      }
      case 7:
      case 8: {
        if (n < 0) {
          CheckFactoringRejects(P, n, which % 9 == 7 ? 3 : 4);
          break;
        }
        const bool list = which % 9 == 8;
        int32_t count = 0;
        if (list) P.GetDivisors(n), count = P.nbrdivisors;
        else count = P.Getnbrdivisors(n);
        CheckCanonical(P, n, what);
        int64_t expected = 1;
        // A divisor picks an exponent from 0 to y for each prime, so 12 = 2^2 * 3 has 3 * 2 = 6.
        // The pairs (0, 1) and (1, 1) make the count 2 for 0 and 1 as well.
        for (int32_t i = 1; i <= P.nbrcanonicalfactors; ++i) expected *= P.CanonicalFactors[i].y + 1;
        FUZZ_CHECK(count == expected && P.nbrdivisors == count, what + " divisor count " + std::to_string(count));
        if (!list) break;
        FUZZ_CHECK(P.Divisors.size() >= static_cast<size_t>(count) + 1, what + " list length");
        // The lists 0, 1 and 1, 1 would fail the loop below, which wants strictly ascending
        // entries of at least 1.
        if (n <= 1) {
          FUZZ_CHECK(P.Divisors[1] == (n == 0 ? 0 : 1) && P.Divisors[2] == 1, what + " documented list");
          break;
        }
        // count divisors, ascending, each dividing n: every divisor once.
        for (int32_t i = 1; i <= count; ++i) {
          const int64_t d = P.Divisors[static_cast<size_t>(i)];
          // The test for d >= 1 comes first so that a zero entry fails the check instead of
          // dividing by zero.
          FUZZ_CHECK(d >= 1 && n % d == 0, what + " divisor " + std::to_string(d));
          if (i > 1) FUZZ_CHECK(P.Divisors[static_cast<size_t>(i - 1)] < d, what + " ascending");
        }
        FUZZ_CHECK(P.Divisors[1] == 1 && P.Divisors[static_cast<size_t>(count)] == n, what + " ends");
        break;
      }
    }
  }
  return 0;
}
