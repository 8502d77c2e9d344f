/// \file
/// The measured crossovers of the integer unit's engines, one table per
/// processor profile (tuning/Thresholds.cpp holds the values and how each
/// was measured), and the table this process runs. Exactness limits (column
/// bounds, carry intervals, transform lengths) are not here: they stay
/// beside their proofs. Unit-internal.
#pragma once

#include "cpu/Cpu.h"

#include <cstddef>

namespace vorlane::bigint_detail {

/// Every length at which an engine hands over to another, with its unit in
/// its name: limbs and decimal digits of the operands, binary words,
/// coefficients (several limbs packed into one number below 2^50), or
/// hexadecimal digits. "From" is the first length of the next engine, "Up
/// to" the last of this one, "Leaf" the largest piece a recursion leaves to
/// its base case.
struct TThresholds {
  /// \name Limb products (mul/)
  /// @{
  size_t shortProductUpToLimbs;        ///< the short schoolbook up to this shorter operand
  size_t karatsubaLeafLimbs;           ///< limb schoolbook up to this, Karatsuba above
  size_t transformFromDigits;          ///< shorter operand's digits from which the transform runs
  size_t transformUnbalancedFromDigits;  ///< the same when the longer is 8 times the shorter
  size_t wideSquareSplitCoefficients;  ///< wide squares split from this many coefficients
  /// @}

  /// \name Word products and conversions (binary/)
  /// @{
  size_t wideWordsFromWords;           ///< the 52-bit field schoolbook (squares from twice)
  size_t karatsubaFromWords;           ///< word Karatsuba
  size_t karatsubaSquareFromWords;     ///< word Karatsuba's square
  size_t wordTransformFromWords;       ///< the transform on 19-bit fields
  size_t toWordsLeafWords;             ///< limbs to words: halves joined above this
  size_t toWordsVectorFromWords;       ///< ... leaves through the vector steps from this
  size_t fromWordsLeafWords;           ///< words to limbs: short divisions up to this
  size_t fromWordsDigitsUpToWords;     ///< ... through 15-digit digits up to this (base 10^5)
  /// @}

  /// \name Division (div/) and roots (roots/)
  /// @{
  size_t smallDivisorSinglesUpToQuotientLimbs;  ///< one limb a step over a small divisor up to this quotient
  /// A remainder alone over a small divisor, two limbs a step, up to this
  /// quotient where the pieces side by side would take it otherwise.
  size_t smallDivisorPairRemaindersUpToQuotientLimbs;
  size_t smallDivisorSingleRemaindersUpToQuotientLimbs;  ///< ... one limb a step
  size_t wideDivideFromLimbs;          ///< schoolbook on coefficients from this divisor length
  size_t interleavedDivideUpToLimbs;   ///< whole divisions in pieces side by side up to this divisor
  size_t interleavedDivideFromQuotientLimbs;  ///< ... from this quotient where the limb schoolbook is the other
  size_t interleavedOverWideFromQuotientLimbs;  ///< ... and where the coefficient schoolbook is
  size_t wordDivisorFromQuotientLimbs;  ///< whole divisions by a word divisor in lanes from this quotient
  size_t rowLanesFromQuotientLimbs;    ///< whole divisions by longer divisors in lanes from this quotient
  size_t rowLanesQuotientPerCoefficient;  ///< ... and this many quotient coefficients more per divisor coefficient
  size_t rowLanesQuotientPerSquare;    ///< ... and per square divisor coefficient
  size_t rowLanesUpToLimbs;            ///< ... up to this divisor
  size_t rowLanesWithQuotientUpToLimbs;  ///< ... and up to this one where the quotient is wanted
  size_t rowLanesOverSmallDivisorFromQuotientLimbs;  ///< ... and from this quotient where the small divisor is the other
  size_t recursiveDivideFromLimbs;     ///< recursive engines from this divisor and quotient length
  size_t balancedSchoolbookBelowLimbs;  ///< quotients up to the divisor + 1 stay schoolbook below this (0: none)
  size_t recursiveLeafLimbs;           ///< the recursive division's blocks go schoolbook below this
  size_t newtonDivideFromLimbs;        ///< Newton's reciprocal from this divisor length
  size_t newtonReciprocalLeafLimbs;    ///< reciprocals up to this by one exact division
  size_t shortSquareUpToLimbs;         ///< the root's quotient squares on word columns up to this
  size_t coefSquareUpToCoefficients;   ///< ... on 128-bit columns up to this, on coefficients
  /// @}

  /// \name Modular products, gcd and inverse (numtheory/)
  /// @{
  size_t montgomeryStepsUpToWords;     ///< Montgomery in one pass of word steps up to this (the rows above)
  size_t halfGcdFromWords;             ///< the gcd's half-gcd from this smaller operand
  size_t halfGcdInverseFromWords;      ///< the inverse's half-gcd
  size_t halfGcdLeafWords;             ///< the half-gcd runs Lehmer's steps below this
  size_t lehmerBlocksFromWords;        ///< Lehmer's passes on leading blocks from this
  size_t lehmerBlockWords;             ///< ... of this many words
  /// @}

  /// \name Hexadecimal text (text/)
  /// @{
  size_t hexWriteSplitFromHexDigits;   ///< values above this split at powers of 16
  size_t hexWriteLeafHexDigits;        ///< ... down to parts of at most this
  size_t hexReadLeafHexDigits;         ///< texts above this read as hi * 16^k + lo
  /// @}

  /// \name Path switches, for tests and benchmarks that compare paths
  /// All on (hexSplitByDivision off) in every profile's table.
  /// @{
  bool wideSchool = true;              ///< the wide limb schoolbook where it runs
  bool transformVector = true;         ///< the transform's vector kernel where it runs
  bool transformWrapped = true;        ///< products a little past a power of two taken wrapped
  bool transformCyclic = true;         ///< products needed modulo B^L - 1 taken cyclic
  bool coefficientSqrt = true;         ///< the square root on coefficients where it runs
  bool hexSplitByDivision = false;     ///< long hex output split by division, not product
  /// @}
};

/// The measured table of a profile.
const TThresholds& ThresholdsFor(TCpuProfile profile);

/// The table in force: the measured one of this process's profile, or what a
/// TTuningOverride put in its place. Not to be changed while other threads
/// compute.
inline TThresholds& ActiveTuning() {
  static TThresholds active = ThresholdsFor(Cpu().profile);
  return active;
}

inline const TThresholds& Tuning() { return ActiveTuning(); }

/// Changes the table in force for its lifetime, for tests and benchmarks:
/// `TTuningOverride t; t->transformFromDigits = 0;`. Overrides nest; each
/// puts back the table it found.
class TTuningOverride {
 public:
  TTuningOverride() : saved_(ActiveTuning()) {}
  explicit TTuningOverride(const TThresholds& replacement) : saved_(ActiveTuning()) {
    ActiveTuning() = replacement;
  }
  ~TTuningOverride() { ActiveTuning() = saved_; }
  TTuningOverride(const TTuningOverride&) = delete;
  TTuningOverride& operator=(const TTuningOverride&) = delete;
  TThresholds* operator->() { return &ActiveTuning(); }
  TThresholds& operator*() { return ActiveTuning(); }

 private:
  TThresholds saved_;
};

}  // namespace vorlane::bigint_detail
