/// \file
/// Unit MathsLib: a table of the primes up to 1000003 with primality,
/// next-prime, previous-prime and factoring queries on signed 64-bit numbers
/// (TPrimes, with one process-wide instance behind SharedPrimes), and a 64-bit
/// pseudo-random generator.
///
/// Invariants: the table is ascending, Prime[0] is -1 and Prime[1..nbrprimes]
/// are the 78499 primes from 2 to 1000003; every result list counts from 1 with
/// its length in the count field beside it.
///
/// Costs: building the table (start-up or first use) takes about half a
/// millisecond. IsPrime, GetNextPrime and GetPrevPrime are a binary search in the
/// table, or a few modular exponentiations on 64-bit numbers above it (about a
/// microsecond each). GetFactors and the queries built on it take microseconds
/// up to MaxNumberToFactor and at most about half a millisecond for any int64_t.
/// The 64-bit generator is one multiply-add per draw.
#pragma once

#include <cstdint>
#include <vector>

namespace vorlane {

/// \name MathsLib start-up and shut-down
/// The program runs MathsLibStartup before any window exists and
/// MathsLibShutdown after its message loop. A caller that runs neither
/// still finds the unit started on first use.
/// @{

/// Builds SharedPrimes (about half a millisecond) unless it exists already.
void MathsLibStartup();
/// Destroys SharedPrimes; a later use builds it again.
void MathsLibShutdown();
/// @}

/// \name Prime table and factoring
/// @{

/// Extent of the small sieve the table starts from; also the step by which
/// the table grows while it is extended.
inline constexpr int32_t SieveSize = 50000;
/// Initial length - 1 of TPrimes::Factors, and the step by which Factors and
/// CanonicalFactors grow when a query needs more room.
inline constexpr int32_t FactorArrayStep = 200;
/// The table reaches the first prime above the square root of this value, so
/// every number up to it is split by table primes alone.
inline constexpr int64_t MaxNumberToFactor = 1000000000000;

/// A pair of signed 64-bit numbers; in TPrimes::CanonicalFactors, x is a
/// prime (or the last cofactor) and y its exponent.
struct TPoint64 {
  /// The prime, or the last cofactor.
  int64_t x = 0;
  /// The exponent.
  int64_t y = 0;
  /// Both fields equal.
  friend bool operator==(const TPoint64&, const TPoint64&) = default;
};

/// An ascending table of the 78499 primes from 2 to 1000003, built by the
/// constructor, and queries on signed 64-bit numbers.
///
/// The lists count from 1: index 0 of Prime holds -1, the marker for "no
/// prime", and index 0 of Factors, CanonicalFactors and Divisors is never
/// written. The factoring queries leave their results in the public fields
/// below, with a count beside each list; entries beyond the count keep what an
/// earlier query left there. One object is meant for one thread at a time:
/// queries on one object from several threads at once are the caller's
/// error (they share the result fields); each thread builds its own.
///
/// Exceptions: the table queries allocate nothing and throw nothing. A
/// factoring query that throws (std::domain_error for a negative n,
/// std::bad_alloc when a result list cannot grow) leaves every field as it
/// was, except the nbrfactors = 0 of GetFactors on a negative n; the object
/// works on, and the same query asked again gives the full answer. The only
/// notice ("Divisors calc error") comes after GetDivisors has put its
/// results in place, so a notice hook that throws finds them complete. The
/// constructor builds the whole table or throws std::bad_alloc.
///
/// Beyond the table, primality is decided exactly by a Miller-Rabin test
/// whose base set is proven deterministic for the number's size (about a
/// microsecond for a prime). Factoring divides by the primes below 4096 and
/// splits what is left with Pollard's rho method, so it takes a few
/// microseconds up to MaxNumberToFactor and at most about half a millisecond
/// for any int64_t (the slowest being products of two primes near 2^31).
class TPrimes {
 public:
  /// The table: Prime[0] = -1, Prime[1..nbrprimes] the primes in ascending
  /// order; its length is exactly nbrprimes + 1 (78500).
  std::vector<int64_t> Prime;
  /// Number of primes in the table (78499).
  int32_t nbrprimes = 0;
  /// Entries of Factors filled by the last GetFactors.
  int32_t nbrfactors = 0;
  /// Entries of CanonicalFactors filled by the last GetCanonicalFactors.
  int32_t nbrcanonicalfactors = 0;
  /// Divisor count left by the last Getnbrdivisors or GetDivisors.
  int32_t nbrdivisors = 0;
  /// Factors[1..nbrfactors]: the result of GetFactors. Length 201 at first.
  std::vector<int64_t> Factors;
  /// CanonicalFactors[1..nbrcanonicalfactors]: the result of
  /// GetCanonicalFactors. Empty at first, then grown 200 entries at a time;
  /// entry 0 stays (0, 0).
  std::vector<TPoint64> CanonicalFactors;
  /// Divisors[1..nbrdivisors]: the result of GetDivisors, length
  /// nbrdivisors + 1. Empty at first.
  std::vector<int64_t> Divisors;

  /// Builds the table (a sieve to 1000003, about half a millisecond).
  TPrimes();

  /// \name Table queries
  /// Exact for every int64_t; they read the table only.
  /// @{

  /// True when n is prime; false for every n below 2. A binary search up to
  /// 1000003, a few modular exponentiations above it.
  [[nodiscard]] bool IsPrime(int64_t n) const;
  /// The smallest prime greater than n; 2 for every n below 2; -1 for n at or
  /// above 9223372036854775783, the largest prime below 2^63, since no greater
  /// prime fits.
  [[nodiscard]] int64_t GetNextPrime(int64_t n) const;
  /// The largest prime smaller than n; -1 when there is none (n <= 2).
  [[nodiscard]] int64_t GetPrevPrime(int64_t n) const;
  /// Prime[k] for 1 <= k <= nbrprimes, else -1.
  [[nodiscard]] int64_t GetNthPrime(int32_t k) const;
  /// The last entry of Prime (1000003).
  [[nodiscard]] int64_t MaxPrimeInTable() const;
  /// @}

  /// \name Factoring and divisors
  /// Each query overwrites its own result fields. A negative n throws
  /// std::domain_error; GetFactors has then set nbrfactors to 0, the others
  /// have written nothing.
  /// @{

  /// Fills Factors[1..nbrfactors] with the prime factors of n, ascending and
  /// repeated as often as they divide. The last entry is the cofactor left
  /// after the divisions, so the entries multiply to n: GetFactors(0) = [0],
  /// GetFactors(1) = [1], GetFactors(2) = [2, 1] (the first search limit is
  /// one above the square root, which lets 2 divide itself), and for n >= 3
  /// the list holds primes only.
  void GetFactors(int64_t n);
  /// Fills CanonicalFactors[1..nbrcanonicalfactors] with the pairs (prime,
  /// exponent) of n, ascending. GetCanonicalFactors(0) = [(0, 1)] and
  /// GetCanonicalFactors(1) = [(1, 1)]: the last cofactor always forms or
  /// joins a pair.
  void GetCanonicalFactors(int64_t n);
  /// The product of the primes of the canonical pairs of n (wrapping modulo
  /// 2^64, which no int64_t actually reaches); refreshes CanonicalFactors.
  int64_t radical(int64_t n);
  /// The product of (exponent + 1) over the canonical pairs of n, in wrapping
  /// 32-bit arithmetic; also stored in nbrdivisors. Refreshes
  /// CanonicalFactors. Getnbrdivisors(1) = 2, from the pair (1, 1).
  int32_t Getnbrdivisors(int64_t n);
  /// Fills Divisors[1..nbrdivisors] with the divisors of n, ascending;
  /// refreshes CanonicalFactors. GetDivisors(1) gives 1, 1 (from the pair
  /// (1, 1)). If the generated count ever disagreed with Getnbrdivisors, the
  /// notice "Divisors calc error" would be shown and the list still sorted.
  void GetDivisors(int64_t n);
  /// @}

 private:
  struct IndexResult {
    bool found;
    int32_t index;
  };
  /// Binary search of Prime[1..nbrprimes]: the index of n when found, else
  /// the index of the smallest table prime above n (nbrprimes + 1 past the
  /// top; 1 for n below 2).
  [[nodiscard]] IndexResult FindPrimeIndex(int64_t n) const;
};

/// The unit's one shared TPrimes. MathsLibStartup builds it and
/// MathsLibShutdown destroys it; a call with no object present builds it
/// first, exactly once even when several threads make that call at the same
/// moment. A build that fails (std::bad_alloc) leaves no object behind, and
/// the next call builds again. The reference stays valid until MathsLibShutdown, which must not
/// run while other threads use the object.
///
/// Threads: the queries leave their results in the object's public fields,
/// so two threads querying one TPrimes at once (this one included) is the
/// caller's error. A thread makes its own TPrimes instead: building one
/// takes under a millisecond.
TPrimes& SharedPrimes();

/// @}

/// \name 64-bit pseudo-random generator
/// A linear congruential generator modulo 2^64 (multiplier
/// 6364136223846793005, increment 1), separate from the general generator of
/// Platform.h. The state is shared process-wide. Draws from many threads at
/// once are safe: each is exactly one step of the generator (an atomic
/// compare-and-swap on RandSeed64), so no state is lost or repeated, and a
/// single thread sees exactly the sequence it always did. Assigning
/// RandSeed64 directly while other threads draw is the caller's error;
/// Randomize64 may run at any time.
/// @{

/// The generator state, read as an unsigned number; 0 until first seeded.
extern uint64_t RandSeed64;

/// Seeds the generator with the raw value of a high-resolution counter.
void Randomize64();

/// Advances the state once and returns state x 2^-64, exactly: 0 <= r < 1.
long double Random64();

/// Advances the state once and returns trunc(n x Random64()), which lies in
/// [0, n) for 1 <= n < 2^63, and 0 for n = 0. The product is rounded to a
/// 64-bit mantissa first, on every platform, so that a seed gives the same
/// draws everywhere.
/// \throws std::domain_error for n >= 2^63 (the product would not fit in a
/// signed 64-bit result); the state has then still advanced once.
int64_t RandomInt64(uint64_t n);
/// @}

}  // namespace vorlane
