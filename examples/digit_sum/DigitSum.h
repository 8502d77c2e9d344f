// Counting and listing the numbers below 10^D whose decimal digits add up to
// S: the program's puzzle (D = 6, S = 3) for any D and S.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <vorlane/UBigIntsV4.h>

namespace vorlane::examples {

// The largest D the counts accept; above it the numbers get long enough for
// a single count to take minutes.
inline constexpr int kMaxDigits = 10000;

// Count by inclusion and exclusion over the digit bound: of the
// C(S+D-1, D-1) ways to share S among D places, remove those where some
// place holds 10 or more. Each term follows from the one before through a
// product of 11 small factors and one exact division, so a count costs
// about min(S, 9D-S)/10 such steps on numbers of the answer's length.
// 0 when S < 0 or S > 9D; D must lie in 1..kMaxDigits.
TInteger CountDigitSum(int digits, int64_t sum);

// The same count by a table over the digits: after d places, how many ways
// give each partial sum. D x S additions, for checking the formula.
TInteger CountDigitSumTable(int digits, int64_t sum);

// The explanation dialog's way: for each set of non-zero digits that adds up
// to S, the ways to place it among D zeros, D!/(D-k)! divided by the
// repeats' factorials. Walks every way of writing S as a sum of digits 1..9, so only
// for small S.
TInteger CountByDigitSets(int digits, int64_t sum);

// The numbers themselves, ascending, in decimal without leading zeros. Each
// one is a multiset of S places out of D (a place chosen d times holds the
// digit d), walked with TComboSet; multisets with a place chosen ten times or
// more are skipped. S above 9D/2 walks 9D - S instead and complements each
// digit. Needs S <= 600 and D <= 600, and walks C(T+D-1, T) multisets for
// T = min(S, 9D - S): see ListingWalk.
std::vector<std::string> ListDigitSum(int digits, int sum);

// The number of multisets ListDigitSum walks for D and S.
TInteger ListingWalk(int digits, int sum);

}  // namespace vorlane::examples
