/// \file
/// Unit UBigIntsV4: arbitrary-precision signed integers with decimal limbs.
///
/// A TInteger is a sign and a little-endian array of limbs, each limb a group
/// of decimal digits in base 10^k (the unit base is 10^5). Because the base is
/// a power of ten, decimal text goes in and out in one linear pass.
///
/// Threads: values behave like built-in ones. Any number of threads may use
/// the unit at once, each on its own values (or reading shared ones that no
/// thread changes meanwhile); one value changed by two threads at once is
/// the caller's error. Every operation borrows temporaries from a pool that
/// belongs to the calling thread, built on that thread's first use. The limb
/// base is one for the whole process: changing it (the unit-internal
/// SetLimbBase) while other threads use the unit is not allowed. Three
/// operations (FastMult, Factorial, Pow) let pending window messages run while
/// they work, through ProcessPendingMessages of <vorlane/Platform.h>; a handler
/// that runs then may use the unit again.
///
/// Invariants of every value an operation returns: limbs lie in 0 .. Base-1,
/// the top limb is nonzero, and zero is Sign 0 with the one limb 0 (see
/// TInteger).
///
/// When an operation throws (std::bad_alloc when memory runs out, or an
/// exception out of the pending-messages hook, the notice hook or a
/// conversion's std::range_error), every TInteger it was given is as it was
/// before the call: the value it was called on, its arguments and a remain
/// (the results are built apart and taken only once complete). The pool of
/// temporaries is back at the count it had, and the unit works on.
///
/// Costs, for operands of n limbs (5 decimal digits each), as classes; where
/// an operation changes engine with the length, the lengths depend on the
/// processor and are listed in bigint/README.md of the source tree:
/// - O(n): Add, Subtract, Compare, every operation with an int64_t operand,
///   decimal text in and out (Assign from text, ConvertToDecimalString),
///   DigitCount and BitCount;
/// - O(n log n) for long operands, O(n^2) with a small constant (a
///   vectorised schoolbook, or Karatsuba's O(n^1.585)) for short ones: Mult,
///   Square, FastMult and FastSquare (a number-theoretic transform; a much
///   longer operand is taken in pieces of the shorter one's length);
/// - O(M(n) log n), M(n) the cost of a product, for long divisors and
///   quotients, O(n m) below: Divide, Modulo and the DivideRem family
///   (recursive division and Newton's reciprocal above a schoolbook), Sqroot
///   (a recursive square root, about a division's cost) and NRoot (Newton
///   steps, each a power and a division);
/// - O(M(n)) times the number of squarings: Pow and Factorial (squarings and
///   products of the result's size), ConvertToHexString and AssignHex
///   (binary words converted by halves joined with products, split at powers
///   of 16 for very long values);
/// - O(M(n) log n) for long operands, O(n^2) for short ones: Gcd and InvMod
///   (Lehmer's method on 64-bit binary words, a half-gcd above it);
/// - ModPow about 1.2 modular products of the modulus' size per exponent bit
///   (Montgomery on binary words), IsProbablyPrime ten ModPow, Getnextprime
///   and AssignRandomPrime many primality tests.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

/// \name UBigIntsV4 start-up and shut-down
/// The program runs UBigIntsV4Startup before any window exists and
/// UBigIntsV4Shutdown after its message loop. A caller that runs neither
/// still finds the unit started on first use. UBigIntsV4Startup also seeds
/// the general generator of <vorlane/Platform.h> from the clock (once per
/// start-up); a start on first use does not, so a seed set with
/// SetGeneralRandomSeed before it is kept.
/// @{

/// Sets the limb base, builds the pool of temporaries and seeds the general
/// generator from the clock.
void UBigIntsV4Startup();
/// Releases the pool; a later use builds it again.
void UBigIntsV4Shutdown();
/// @}

/// Limbs of a TInteger, least significant first.
using TDigits = std::vector<int64_t>;

/// An arbitrary-precision signed integer with value semantics.
///
/// Invariants of a normalised value (every public operation leaves its result
/// normalised):
/// - every limb lies in 0 .. Base-1, and value = sum of fDigits[i] * Base^i;
/// - there is at least one limb and the top limb is nonzero unless the value
///   is zero;
/// - zero is exactly Sign 0 with fDigits [0]; a nonzero value has Sign +1/-1.
///
/// A default-constructed value has never been assigned (Sign 0, no limbs,
/// Base 0); every operation treats it as zero in the unit base. A value
/// moved from, or given up with Free, is zero in the same way (Sign 0, no
/// limbs, its Base kept): IsZero() and == 0 both hold, and every operation,
/// as target or as argument, treats it as the value 0.
///
/// Methods change the value they are called on; TInteger arguments are read
/// only and may be the value itself (x.Add(x), x.Mult(x) and so on).
struct TInteger {
  int32_t Sign = 0;   ///< -1, 0 or +1.
  TDigits fDigits;    ///< The magnitude, least significant limb first.
  int32_t Base = 0;   ///< 10^k in which fDigits are written; 0 when never set.

  /// \name Construction and assignment
  /// @{

  /// A value never assigned: Sign 0, no limbs, Base 0 (read as zero).
  TInteger() = default;
  /// An independent copy, in the same base.
  TInteger(const TInteger&) = default;
  /// Makes this value an independent copy, in the source's base.
  TInteger& operator=(const TInteger&) = default;
  /// Takes \p other's limbs; \p other is left zero without limbs (as after
  /// Free), so that it reads as 0 and costs nothing.
  TInteger(TInteger&& other) noexcept;
  /// As the move constructor; moving a value into itself changes nothing.
  TInteger& operator=(TInteger&& other) noexcept;
  /// Same as Create: the value \p initialValue in the unit base. Implicit, so
  /// that `x + 1` and `x == 0` work.
  TInteger(int64_t initialValue);  // NOLINT(google-explicit-constructor)
  /// The value \p initialValue in the unit base.
  static TInteger Create(int64_t initialValue);

  /// Drops all limbs; the value must be assigned again before further use.
  void Free();
  /// Copies \p I2; a value written in another base is converted through
  /// decimal text into this value's base (a value without a base adopts it).
  void Assign(const TInteger& I2);
  /// Assigns \p I2, written in the unit base.
  void Assign(int64_t I2);
  /// Lenient decimal reader: digits count, every "-" makes the value negative
  /// wherever it stands, every other character is skipped ("" reads as 0).
  void Assign(std::string_view I2);
  /// Assigns 0.
  void AssignZero();
  /// Assigns 1.
  void AssignOne();
  /// Assigns a value whose magnitude is below Base as one limb (any other
  /// value goes through Assign).
  void AssignSmall(int64_t Value);
  /// @}

  /// \name Sign, parity and size
  /// @{

  /// Sets Sign from the sign of \p s without looking at the limbs.
  void SetSign(int32_t s);
  /// -1, 0 or +1.
  int32_t GetSign() const { return Sign; }
  /// True for zero (and for a value never assigned).
  bool IsZero() const { return Sign == 0; }
  /// True above zero.
  bool IsPositive() const { return Sign > 0; }
  /// True below zero.
  bool IsNegative() const { return Sign < 0; }
  /// True when the magnitude is odd (the base is even, so the lowest limb
  /// decides).
  bool IsOdd() const { return !fDigits.empty() && (fDigits[0] & 1) != 0; }
  /// Negates the value; zero stays zero.
  void ChangeSign() { Sign = -Sign; }
  /// Makes the value its magnitude.
  void AbsoluteValue() {
    if (Sign < 0) Sign = 1;
  }
  /// The base of this value's limbs (0 when never assigned).
  int32_t GetBase() const { return Base; }
  /// Decimal digits of the magnitude; 0 for zero.
  /// \throws std::range_error above 2^31 - 1 digits (DigitCount64 gives them).
  int32_t DigitCount() const;
  /// Decimal digits of the magnitude, for any value that fits in memory.
  int64_t DigitCount64() const;
  /// Decimal digits per limb of this value's own base.
  int32_t DigitsPerLimb() const;
  /// Restores the normalised form after limbs were written directly.
  void Normalize();
  /// @}

  /// \name Addition, subtraction and comparison
  /// @{

  /// Adds \p I2; linear in the longer operand.
  void Add(const TInteger& I2);
  /// Adds \p I2; linear in the value's length at worst (a carry run).
  void Add(int64_t I2);
  /// Subtracts \p I2; linear in the longer operand.
  void Subtract(const TInteger& I2);
  /// Every int64_t is accepted, the most negative one included.
  void Subtract(int64_t I2);
  /// -1, 0 or +1 as this value is below, equal to or above \p I2.
  int32_t Compare(const TInteger& I2) const;
  /// As Compare with a TInteger, for an int64_t.
  int32_t Compare(int64_t I2) const;
  /// @}

  /// \name Multiplication
  /// Mult and Square choose by length: a schoolbook product (on 15-digit
  /// coefficients with vector multiply-adds where the processor has them,
  /// the limbs with Karatsuba above short lengths elsewhere), then for long
  /// operands a number-theoretic transform, O(n log n); a much longer
  /// operand is taken in pieces of the shorter one's length. The lengths of
  /// each switch depend on the processor (bigint/README.md). FastMult and
  /// FastSquare use the same engine, and FastMult lets pending messages run
  /// once per call from 300 limbs of the shorter operand.
  /// @{

  /// Multiplies by \p I2: O(n^2) with a small constant for short operands,
  /// O(n log n) for long ones.
  void Mult(const TInteger& I2);
  /// Multiplies by \p I2; linear in the value's length.
  void Mult(int64_t I2);
  /// Squares the value; as Mult(*this), the longer engines sharing the
  /// symmetric products (short squares are the full product, whose rows
  /// fill the vector unit better).
  void Square();
  /// As Mult; from 300 limbs of the shorter operand (for operands at most 16
  /// times apart) it also lets pending messages run once.
  void FastMult(const TInteger& I2);
  /// As Square.
  void FastSquare();
  /// @}

  /// \name Division
  /// Quotients truncate toward zero and remainders take the dividend's sign,
  /// except in the Floor (remainder takes the divisor's sign) and Euclidean
  /// (remainder never negative) forms. Division by zero is silent: Divide and
  /// the DivideRem family leave the value unchanged (the family sets remain
  /// to 0); Modulo gives 0. Divisors of one machine word (up to 10^15, three
  /// limbs) and divisors below 10^30 (one 128-bit number) take a division
  /// linear in the dividend (long dividends by one word in pieces side by
  /// side, the others one or two limbs a step); longer ones a long division,
  /// O(n m), so linear in the dividend for a divisor of fixed length, and
  /// long divisors with long
  /// quotients a recursive division or Newton's reciprocal, O(M(n) log n)
  /// (the lengths: bigint/README.md). A quotient no longer than the divisor
  /// costs about a division of its own length and one product with the
  /// divisor; Divide, which needs no remainder, skips that product.
  /// @{

  /// The truncated quotient by \p I2; as DivideRem.
  void Divide(const TInteger& I2);
  /// The truncated quotient by \p I2; linear in the value's length.
  void Divide(int64_t I2);
  /// The truncated remainder by \p I2 (the dividend's sign); 0 for a zero
  /// divisor. Costs a division.
  void Modulo(const TInteger& I2);
  /// The truncated remainder by \p N; linear in the value's length.
  void Modulo(int64_t N);
  /// The value becomes the quotient and \p remain the remainder. When
  /// \p remain is this value itself, it ends holding the remainder (in the
  /// Floor and Euclidean forms, the adjusted one).
  void DivideRem(const TInteger& I2, TInteger& remain);
  /// Same as DivideRem: quotient toward zero, remainder with the dividend's
  /// sign.
  void DivideRemTrunc(const TInteger& I2, TInteger& remain);
  /// Quotient toward minus infinity; the remainder takes the divisor's sign.
  void DivideRemFloor(const TInteger& I2, TInteger& remain);
  /// Quotient such that the remainder lies in 0 .. |I2|-1.
  void DivideRemEuclidean(const TInteger& I2, TInteger& remain);
  /// @}

  /// \name Conversion
  /// @{

  /// Decimal text; with \p commas, grouped by threes with the locale's
  /// thousands separator. Normalises the value first.
  std::string ConvertToDecimalString(bool commas);
  /// True and \p N set when |value| <= 2^63-1; false and \p N untouched
  /// otherwise (so the most negative int64_t is refused too).
  bool ConvertToInt64(int64_t& N) const;
  /// Strict hexadecimal reader (digits 0-9, a-f, A-F only; "" gives 0).
  /// False at the first other character; the value is then not meaningful.
  /// Long texts are read as hi * 16^k + lo with the unit's product, so the
  /// cost follows Mult.
  bool AssignHex(std::string_view HexStr);
  /// Upper-case hexadecimal without prefix; a negative value gives "-"
  /// followed by the digits of its magnitude. The limbs become binary words
  /// by halves joined with products, so the cost follows Mult times log n;
  /// very long values are split at powers of 16 first.
  std::string ConvertToHexString() const;
  /// Binary digits of a positive value; 0 for zero and negative values.
  /// \throws std::range_error above 2^31 - 1 bits (about 646 million
  /// digits; BitCount64 gives them).
  int32_t BitCount() const;
  /// Binary digits of a positive value, for any value that fits in memory.
  int64_t BitCount64() const;
  /// @}

  /// \name Powers, roots and factorial
  /// @{

  /// n! for 0 <= n <= 2147483646; other values are left unchanged. Built as
  /// ((n/2)!)^2 times a product of prime powers, repeatedly, so that the cost
  /// is a few long squares of the result's size; lets pending messages run
  /// while it works.
  void Factorial();
  /// value^exponent; 1 for exponent 0 (0^0 too), 0 for a negative exponent.
  /// One square per exponent bit, from the top bit down.
  void Pow(int64_t exponent);
  /// Floor of the real Root-th root; 0 when Root < 2 or the value is not
  /// positive. Beyond 64 bits: square roots up to 126 bits on the words,
  /// longer ones recursively from the root of the leading half (one division
  /// and one square per halving, about the cost of one division); other
  /// degrees from a root of the leading half, then a few Newton steps, each a
  /// power and a division.
  void NRoot(int64_t Root);
  /// Floor of the square root: NRoot(2).
  void Sqroot();
  /// @}

  /// \name Number theory
  /// @{

  /// value^I2 reduced by the truncating remainder modulo \p m; 1 for I2 = 0;
  /// unchanged for a negative exponent or a zero modulus. Runs on 64-bit
  /// binary words (one conversion each way): Montgomery products for an odd
  /// modulus (on one word for a modulus below 2^64, in one pass of word
  /// steps up to 512 bits), a long division per product for an even one, and
  /// a sliding window, so about 1.2 squarings of the modulus's size per
  /// exponent bit.
  void ModPow(const TInteger& I2, const TInteger& m);
  /// Greatest common divisor, not negative; 0 when either operand is 0.
  /// Operands of up to two words by the binary method on the words (a
  /// one-word operand first reduces the other over its limbs); longer ones
  /// by Lehmer's method on binary words, about 62 bits off both values per
  /// pass, O(n^2); for long operands a half-gcd on the word products,
  /// O(M(n) log n).
  void Gcd(const TInteger& I2);
  /// As Gcd with a TInteger, for an int64_t.
  void Gcd(int64_t I2);
  /// Inverse modulo |I2| with the value's sign (1..|I2|-1 for a positive
  /// value, -(|I2|-1)..-1 for a negative one); 0 when there is none.
  /// Extended Lehmer on binary words (a half-gcd for long operands), a few
  /// times a Gcd; extended Euclid on one word for a modulus below 2^64.
  void InvMod(const TInteger& I2);
  /// Exact below 1,000,000; above, trial division (one remainder pass per
  /// block of primes) and 10 Miller-Rabin rounds with random bases, all in
  /// one Montgomery form of the value (of one word below 2^64), each round
  /// about a ModPow with an exponent as long as the value. Negative values
  /// are never prime.
  bool IsProbablyPrime() const;
  /// The smallest odd probable prime above the value (3 for any value below 3).
  void Getnextprime();
  /// @}

  /// \name Random values
  /// Drawn from the general generator of <vorlane/Platform.h>.
  /// @{

  /// Reseeds the generator from the clock, then searches up to 20000 times
  /// (a ModPow and a primality test per try).
  bool AssignRandomPrime(int32_t BitLength, std::string_view seed, bool mustMatchBitLength);
  /// A random number of \p size decimal digits (one digit for size <= 1).
  void RandomOfSize(int32_t size);
  /// Uniform in 0 .. maxint-1; 0 when maxint < 1.
  void Random(const TInteger& maxint);
  /// @}

  /// \name Operators
  /// Arithmetic results are new values in the unit base; `/` and `%` truncate
  /// like Divide and Modulo. The conversion to std::string is implicit and
  /// grouped; the one to int64_t is explicit (an implicit one both ways would
  /// make `x + 1` ambiguous) and throws std::range_error when the value does
  /// not fit.
  /// @{

  /// Decimal text grouped by threes with the locale's separator.
  operator std::string() const;  // NOLINT(google-explicit-constructor)
  /// The value as int64_t. \throws std::range_error when it does not fit.
  explicit operator int64_t() const;

  /// The negated value.
  TInteger operator-() const;
  /// Adds 1; returns this value.
  TInteger& operator++();
  /// Adds 1; returns the value before.
  TInteger operator++(int);
  /// Subtracts 1; returns this value.
  TInteger& operator--();
  /// Subtracts 1; returns the value before.
  TInteger operator--(int);
  /// Add(b).
  TInteger& operator+=(const TInteger& b);
  /// Subtract(b).
  TInteger& operator-=(const TInteger& b);
  /// Mult(b).
  TInteger& operator*=(const TInteger& b);
  /// Divide(b): truncated; unchanged for a zero divisor.
  TInteger& operator/=(const TInteger& b);
  /// Modulo(b): the dividend's sign; 0 for a zero divisor.
  TInteger& operator%=(const TInteger& b);

  /// Sum.
  friend TInteger operator+(const TInteger& a, const TInteger& b);
  /// Difference.
  friend TInteger operator-(const TInteger& a, const TInteger& b);
  /// Product.
  friend TInteger operator*(const TInteger& a, const TInteger& b);
  /// Truncated quotient; \p a for a zero divisor.
  friend TInteger operator/(const TInteger& a, const TInteger& b);
  /// Truncated remainder (the sign of \p a); 0 for a zero divisor.
  friend TInteger operator%(const TInteger& a, const TInteger& b);
  /// Equal values, whatever their bases.
  friend bool operator==(const TInteger& a, const TInteger& b) { return a.Compare(b) == 0; }
  /// Orders by value.
  friend std::strong_ordering operator<=>(const TInteger& a, const TInteger& b) {
    return a.Compare(b) <=> 0;
  }
  /// @}
};

}  // namespace vorlane
