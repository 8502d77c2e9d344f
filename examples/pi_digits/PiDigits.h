// The decimal digits of pi by Chudnovsky's series, summed by binary
// splitting on TInteger, with the time each phase took.
#pragma once

#include <cstdint>
#include <string>

#include <vorlane/UBigIntsV4.h>

namespace vorlane::examples {

// The most decimals the program accepts: at 10^9 the series' values alone
// would need about 8 GB.
inline constexpr int64_t kMaxPiDecimals = 100000000;

// Digits computed beyond those asked for, so that the rounding of the
// square root and of the final division cannot reach the last digit kept
// (that would need 16 nines or zeros in a row after it).
inline constexpr int64_t kPiGuardDigits = 16;

// Seconds spent in each phase of one computation.
struct TPiTimes {
  int64_t terms = 0;      // terms of the series summed
  double series = 0;      // binary splitting: P, Q and T of the whole series
  double squareRoot = 0;  // sqrt(10005) to the digits asked for
  double product = 0;     // the numerator 426880 sqrt(10005) Q
  double division = 0;    // the numerator over T
  double text = 0;        // the quotient as decimal text
};

// Terms of the series that give \p digits correct decimal digits: each term
// adds log10(640320^3 / 1728) = 14.18... of them.
int64_t ChudnovskyTerms(int64_t digits);

// floor(pi * 10^(decimals + kPiGuardDigits)), give or take a few units in
// the last place: the series to the needed terms, then
// 426880 * sqrt(10005) * Q / T. Fills all of \p times but text.
TInteger PiScaled(int64_t decimals, TPiTimes& times);

// "3" and the first \p decimals decimals of pi (decimals from 1 to
// kMaxPiDecimals), with the text's time in \p times too.
std::string PiDigits(int64_t decimals, TPiTimes& times);

}  // namespace vorlane::examples
