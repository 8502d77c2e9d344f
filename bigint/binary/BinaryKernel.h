/// \file
/// The binary working form of the number-theory operations: magnitudes as
/// 64-bit words, with conversion from and to decimal limbs, word products,
/// division, modular powers (Montgomery for odd moduli, division-based
/// reduction for even ones), Miller-Rabin rounds, gcd and modular inverse.
/// ModPow, IsProbablyPrime, Gcd and InvMod convert their operands once per
/// call, work here and convert the result back once. Unit-internal.
#pragma once

#include "UBigIntsV4Internal.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorlane::bigint_detail {

/// A magnitude as 64-bit words, least significant first, with no zero word
/// on top; zero is the empty vector.
using TWords = std::vector<uint64_t>;

/// \name Conversion
/// @{
/// |limbs| written in \p base (10..10^6) as words. Grouped limbs go in one
/// multiply-add per group; long inputs split in halves joined by a product.
void LimbsToWords(const int64_t* limbs, size_t count, int64_t base, TWords& out);
/// \p words written as normalised limbs in \p base (at least one limb).
void WordsToLimbs(const uint64_t* words, size_t count, int64_t base, TDigits& out);
/// The magnitude of \p v in words (a never-assigned value is zero).
TWords MagnitudeWords(const TInteger& v);
/// v := sign * words, written in v's own base (the unit base if it has none).
void AssignWords(TInteger& v, const TWords& words, int32_t sign);
/// @}

/// \name Word arithmetic
/// @{
void TrimWords(TWords& w);
int CompareWords(const uint64_t* a, size_t na, const uint64_t* b, size_t nb);
/// r[0 .. na+nb) := a * b; r overlaps neither operand; na >= nb >= 1.
void MulWords(const uint64_t* a, size_t na, const uint64_t* b, size_t nb, uint64_t* r);
/// r[0 .. 2n) := a * a; r does not overlap a.
void SqrWords(const uint64_t* a, size_t n, uint64_t* r);
/// The transform product that MulWords and SqrWords take for long
/// operands (a square when a is b and na is nb); same contract as MulWords.
void MulWordsTransform(const uint64_t* a, size_t na, const uint64_t* b, size_t nb, uint64_t* r);
/// Schoolbook on 52-bit fields with vector multiply-adds (r := a * b, same
/// contract as MulWords, for a shorter operand of at most 1664 words);
/// false, with r untouched, where the processor lacks them or the operand
/// is longer.
bool MulWordsWide(const uint64_t* a, size_t na, const uint64_t* b, size_t nb, uint64_t* r);
bool WideWordsAvailable();
/// out := the value of W := W * power + g over the groups g (most
/// significant first, each below power), with vector multiply-adds on
/// 52-bit limbs; false, out untouched, where the processor lacks them or
/// power is not below 2^50.
bool HornerWide(const uint64_t* groups, size_t count, uint64_t power, TWords& out);
/// r[0 .. na+nb) := a * b for digit arrays in \p radix (below 2^50, the
/// digits below it, lowest first), normalised, with the vector column
/// sums; false, r untouched, without the vector multiply-adds or when the
/// shorter operand has more than 2^11 digits.
bool MulDigitsWide(const int64_t* a, size_t na, const int64_t* b, size_t nb, uint64_t radix, int64_t* r);
/// r[0..n) := a[0..n) * b + c, returning the carry word: the kernel chosen
/// for this processor and the portable form (r may be a itself).
uint64_t MulAddWord(uint64_t* r, const uint64_t* a, size_t n, uint64_t b, uint64_t c);
uint64_t MulAddWordPortable(uint64_t* r, const uint64_t* a, size_t n, uint64_t b, uint64_t c);
/// q := u / v and r := u mod v for nonzero v (q may be null); both trimmed.
void DivRemWords(const TWords& u, const TWords& v, TWords* q, TWords& r);
/// Remainder of \p w modulo a nonzero word.
uint64_t RemWord(const uint64_t* w, size_t n, uint64_t d);
/// r[0..n) += a[0..n) * b, returning the carry word: the kernel chosen for
/// this processor at first use, and the portable form it replaces.
uint64_t AddMulWord(uint64_t* r, const uint64_t* a, size_t n, uint64_t b);
uint64_t AddMulWordPortable(uint64_t* r, const uint64_t* a, size_t n, uint64_t b);
/// Number of significant bits (0 for zero).
size_t BitLength(const TWords& w);
/// @}

/// Modular products for one odd modulus in Montgomery form (x R mod m,
/// R = 2^(64n)). Values are n words, fully reduced below m.
class Montgomery {
 public:
  explicit Montgomery(const TWords& modulus);
  size_t Size() const { return n_; }
  /// r := a * b / R mod m; r may alias a or b.
  void Mul(const uint64_t* a, const uint64_t* b, uint64_t* r) const;
  /// r := a * a / R mod m; r may alias a.
  void Sqr(const uint64_t* a, uint64_t* r) const;
  /// Montgomery form of x (any length; reduced first when not below m).
  void To(const TWords& x, uint64_t* r) const;
  /// Ordinary value of a Montgomery-form word array.
  TWords From(const uint64_t* a) const;
  const uint64_t* One() const { return one_.data(); }
  const TWords& Modulus() const { return m_; }
  /// A product of moduli of a fixed word count in one pass (r may be a or b).
  using FixedMul = void (*)(const uint64_t* a, const uint64_t* b, uint64_t* r, const uint64_t* m,
                            uint64_t inv);

 private:
  static FixedMul FixedFor(size_t n);
  void Redc(uint64_t* t, uint64_t* r) const;  // t: 2n words, destroyed
  TWords m_, r2_, one_;
  uint64_t inv_ = 0;  // -1/m mod 2^64
  size_t n_ = 0;
  FixedMul fixed_ = nullptr;  // the one-pass product for this length, if it runs
  mutable std::vector<uint64_t> t_, c_;  // product and carries of one call
};

/// base^exp mod m for m >= 2 and exp >= 1 (base of any size), with a
/// sliding window over the exponent: Montgomery for odd m, a prepared long
/// division for even m.
TWords PowModWords(const TWords& base, const TWords& exp, const TWords& m);

/// One strong-probable-prime round for the odd modulus of \p mont, with
/// n - 1 = 2^s * d and 2 <= a < n.
bool StrongProbablePrimeRound(const Montgomery& mont, const TWords& d, size_t s, uint64_t a);

/// gcd of two magnitudes (either may be zero: gcd(x, 0) = x), by Lehmer's
/// method on the leading 62 bits and plain division steps where those decide
/// nothing.
/// From Tuning().halfGcdFromWords words on, half-gcd calls (HalfGcd.h)
/// first. From lehmerBlocksFromWords on, the passes run on the leading words
/// and the low words follow by products with their matrix.
TWords GcdWords(TWords a, TWords b);

/// The inverse of a modulo m (1 <= a < m), or false when gcd(a, m) != 1.
/// From Tuning().halfGcdInverseFromWords words on, half-gcd calls first.
bool InvModWords(const TWords& a, const TWords& m, TWords& inverse);

/// \name Lehmer's step (also the base case of the half-gcd)
/// @{
/// For a >= b: the matrix (A B; C D) of the Euclid steps decided by the
/// leading 128 bits, taking (a, b) to (A a + B b, C a + D b) with both
/// results >= 0 and in order; cofactors below 2^62 with alternating signs.
/// False when not even one step is sure.
bool LehmerMatrix(const TWords& a, const TWords& b, int64_t& A, int64_t& B, int64_t& C, int64_t& D,
                  size_t& steps);
/// (a, b) := (A a + B b, C a + D b) for a matrix from LehmerMatrix.
void ApplyMatrix(TWords& a, TWords& b, int64_t A, int64_t B, int64_t C, int64_t D);
/// (u, v) := (A u + B v, C u + D v) for cofactor magnitudes below 2^62.
void ApplyMagnitudes(TWords& u, TWords& v, uint64_t A, uint64_t B, uint64_t C, uint64_t D);
/// @}

}  // namespace vorlane::bigint_detail
