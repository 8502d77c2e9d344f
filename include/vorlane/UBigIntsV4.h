/// \file
/// Unit UBigIntsV4: arbitrary-precision signed integers with decimal limbs.
///
/// A TInteger is a sign and a little-endian array of limbs, each limb a group
/// of decimal digits in base 10^k (the unit base is 10^5). Because the base is
/// a power of ten, decimal text goes in and out in one linear pass.
///
/// The unit keeps process-wide state (the limb base and a pool of temporaries
/// that every operation borrows from) and is meant for one thread. Three
/// operations (FastMult, Factorial, Pow) let pending window messages run while
/// they work, through ProcessPendingMessages of <vorlane/Platform.h>; a handler
/// that runs then may use the unit again.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

/// \name Unit start-up and shut-down
/// The program runs UBigIntsV4Startup before any window exists and
/// UBigIntsV4Shutdown after its message loop. A caller that runs neither
/// still finds the unit started on first use. UBigIntsV4Startup also seeds
/// the general generator of <vorlane/Platform.h> from the clock (once per
/// start-up); a start on first use does not, so a seed set with
/// SetGeneralRandomSeed before it is kept.
/// @{
void UBigIntsV4Startup();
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
/// Base 0); every operation treats it as zero in the unit base.
///
/// Methods change the value they are called on; TInteger arguments are read
/// only and may be the value itself (x.Add(x), x.Mult(x) and so on).
struct TInteger {
  int32_t Sign = 0;   ///< -1, 0 or +1.
  TDigits fDigits;    ///< The magnitude, least significant limb first.
  int32_t Base = 0;   ///< 10^k in which fDigits are written; 0 when never set.

  /// \name Construction and assignment
  /// @{
  TInteger() = default;
  /// Same as Create: the value \p initialValue in the unit base. Implicit, so
  /// that `x + 1` and `x == 0` work.
  TInteger(int64_t initialValue);  // NOLINT(google-explicit-constructor)
  static TInteger Create(int64_t initialValue);

  /// Drops all limbs; the value must be assigned again before further use.
  void Free();
  /// Copies \p I2; a value written in another base is converted through
  /// decimal text into this value's base (a value without a base adopts it).
  void Assign(const TInteger& I2);
  void Assign(int64_t I2);
  /// Lenient decimal reader: digits count, every "-" makes the value negative
  /// wherever it stands, every other character is skipped ("" reads as 0).
  void Assign(std::string_view I2);
  void AssignZero();
  void AssignOne();
  /// Assigns a value whose magnitude is below Base as one limb (any other
  /// value goes through Assign).
  void AssignSmall(int64_t Value);
  /// @}

  /// \name Sign, parity and size
  /// @{
  /// Sets Sign from the sign of \p s without looking at the limbs.
  void SetSign(int32_t s);
  int32_t GetSign() const { return Sign; }
  bool IsZero() const { return Sign == 0; }
  bool IsPositive() const { return Sign > 0; }
  bool IsNegative() const { return Sign < 0; }
  bool IsOdd() const { return !fDigits.empty() && (fDigits[0] & 1) != 0; }
  void ChangeSign() { Sign = -Sign; }
  void AbsoluteValue() {
    if (Sign < 0) Sign = 1;
  }
  int32_t GetBase() const { return Base; }
  /// Decimal digits of the magnitude; 0 for zero.
  int32_t DigitCount() const;
  /// Decimal digits per limb of this value's own base.
  int32_t DigitsPerLimb() const;
  /// Restores the normalised form after limbs were written directly.
  void Normalize();
  /// @}

  /// \name Addition, subtraction and comparison
  /// @{
  void Add(const TInteger& I2);
  void Add(int64_t I2);
  void Subtract(const TInteger& I2);
  /// Every int64_t is accepted, the most negative one included.
  void Subtract(int64_t I2);
  /// -1, 0 or +1 as this value is below, equal to or above \p I2.
  int32_t Compare(const TInteger& I2) const;
  int32_t Compare(int64_t I2) const;
  /// @}

  /// \name Multiplication
  /// Mult and Square switch to divide-and-conquer for long operands; FastMult
  /// and FastSquare always use it above their thresholds and FastMult lets
  /// pending messages run once per call.
  /// @{
  void Mult(const TInteger& I2);
  void Mult(int64_t I2);
  void Square();
  void FastMult(const TInteger& I2);
  void FastSquare();
  /// @}

  /// \name Division
  /// Quotients truncate toward zero and remainders take the dividend's sign,
  /// except in the Floor (remainder takes the divisor's sign) and Euclidean
  /// (remainder never negative) forms. Division by zero is silent: Divide and
  /// the DivideRem family leave the value unchanged (the family sets remain
  /// to 0); Modulo gives 0.
  /// @{
  void Divide(const TInteger& I2);
  void Divide(int64_t I2);
  void Modulo(const TInteger& I2);
  void Modulo(int64_t N);
  /// The value becomes the quotient and \p remain the remainder. When
  /// \p remain is this value itself, it ends holding the remainder (in the
  /// Floor and Euclidean forms, the adjusted one).
  void DivideRem(const TInteger& I2, TInteger& remain);
  void DivideRemTrunc(const TInteger& I2, TInteger& remain);
  void DivideRemFloor(const TInteger& I2, TInteger& remain);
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
  /// followed by the digits of its magnitude. Up to about 10^6 decimal
  /// digits one binary pass (quadratic, with a small constant); longer values
  /// are split at powers of 16 with two products per split, so the cost
  /// follows Mult there.
  std::string ConvertToHexString() const;
  /// Binary digits of a positive value; 0 for zero and negative values.
  int32_t BitCount() const;
  /// @}

  /// \name Powers, roots and factorial
  /// @{
  /// n! for 0 <= n <= 2147483646; other values are left unchanged.
  void Factorial();
  /// value^exponent; 1 for exponent 0 (0^0 too), 0 for a negative exponent.
  void Pow(int64_t exponent);
  /// Floor of the real Root-th root; 0 when Root < 2 or the value is not
  /// positive. Beyond 64 bits: a root of the leading half, then a few Newton
  /// steps, each a power and a long division.
  void NRoot(int64_t Root);
  void Sqroot();
  /// @}

  /// \name Number theory
  /// @{
  /// value^I2 reduced by the truncating remainder modulo \p m; 1 for I2 = 0;
  /// unchanged for a negative exponent or a zero modulus.
  void ModPow(const TInteger& I2, const TInteger& m);
  /// Greatest common divisor, not negative; 0 when either operand is 0.
  void Gcd(const TInteger& I2);
  void Gcd(int64_t I2);
  /// Inverse modulo |I2| with the value's sign (1..|I2|-1 for a positive
  /// value, -(|I2|-1)..-1 for a negative one); 0 when there is none.
  void InvMod(const TInteger& I2);
  /// Exact below 1,000,000; above, trial division and 10 Miller-Rabin rounds
  /// with random bases, each round a ModPow with an exponent as long as the
  /// value. Negative values are never prime.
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
  operator std::string() const;  // NOLINT(google-explicit-constructor)
  explicit operator int64_t() const;

  TInteger operator-() const;
  TInteger& operator++();
  TInteger operator++(int);
  TInteger& operator--();
  TInteger operator--(int);
  TInteger& operator+=(const TInteger& b);
  TInteger& operator-=(const TInteger& b);
  TInteger& operator*=(const TInteger& b);
  TInteger& operator/=(const TInteger& b);
  TInteger& operator%=(const TInteger& b);

  friend TInteger operator+(const TInteger& a, const TInteger& b);
  friend TInteger operator-(const TInteger& a, const TInteger& b);
  friend TInteger operator*(const TInteger& a, const TInteger& b);
  friend TInteger operator/(const TInteger& a, const TInteger& b);
  friend TInteger operator%(const TInteger& a, const TInteger& b);
  friend bool operator==(const TInteger& a, const TInteger& b) { return a.Compare(b) == 0; }
  friend std::strong_ordering operator<=>(const TInteger& a, const TInteger& b) {
    return a.Compare(b) <=> 0;
  }
  /// @}
};

}  // namespace vorlane
