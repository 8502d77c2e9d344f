// The digit-sum example's counts and listings against brute force, against
// each other, and against the program's own searches for D = 6, S = 3.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "DigitSum.h"
#include "Searches.h"

namespace vorlane::examples {
namespace {

int DigitSumOf(int n) {
  int s = 0;
  for (; n > 0; n /= 10) s += n % 10;
  return s;
}

// Every number below 10^6, once: the counts by (D, S) and, for the sums that
// list quickly, the numbers themselves.
struct BruteForce {
  std::array<std::array<int64_t, 55>, 7> count{};  // count[D][S]
  std::vector<std::vector<std::string>> listed[7];  // listed[D][S], S <= kListedSums
  static constexpr int kListedSums = 12;
  BruteForce() {
    for (auto& l : listed) l.resize(kListedSums + 1);
    int limit = 1;
    for (int d = 1; d <= 6; ++d) {
      limit *= 10;
      for (int n = 0; n < limit; ++n) {
        const int s = DigitSumOf(n);
        ++count[d][s];
        if (s <= kListedSums) listed[d][s].push_back(std::to_string(n));
      }
    }
  }
};

const BruteForce& Brute() {
  static const BruteForce brute;
  return brute;
}

TEST(DigitSumExample, CountsMatchBruteForceUpToSixDigits) {
  for (int d = 1; d <= 6; ++d) {
    for (int s = -1; s <= 9 * d + 1; ++s) {
      const int64_t expected = s < 0 || s > 9 * d ? 0 : Brute().count[d][s];
      EXPECT_EQ(CountDigitSum(d, s), TInteger(expected)) << "D=" << d << " S=" << s;
      EXPECT_EQ(CountDigitSumTable(d, s), TInteger(expected)) << "D=" << d << " S=" << s;
    }
    // Small sums: the dialog's digit-set count and the TComboSet listing.
    for (int s = 0; s <= BruteForce::kListedSums; ++s) {
      EXPECT_EQ(CountByDigitSets(d, s), TInteger(Brute().count[d][s])) << "D=" << d << " S=" << s;
      EXPECT_EQ(ListDigitSum(d, s), Brute().listed[d][s]) << "D=" << d << " S=" << s;
    }
  }
  // Sums near 9D are listed through the complement.
  EXPECT_EQ(ListDigitSum(6, 53), (std::vector<std::string>{"899999", "989999", "998999", "999899", "999989", "999998"}));
  EXPECT_EQ(ListDigitSum(3, 27), std::vector<std::string>{"999"});
  EXPECT_TRUE(ListDigitSum(3, 28).empty());
}

TEST(DigitSumExample, PuzzleAgreesWithTheProgramsThreeStrategies) {
  // #1: the explanation's digit sets "3", "12" (two orders) and "111".
  EXPECT_EQ(CountByDigitSets(6, 3), TInteger(56));
  // #2: the exhaustive search lists the same numbers, in the same order.
  TStringList searched;
  BuildNumberList(searched);
  std::vector<std::string> exhaustive;
  for (int i = 0; i < searched.Count(); ++i) exhaustive.push_back(searched.Get(i));
  EXPECT_EQ(ListDigitSum(6, 3), exhaustive);
  // #3: the level sets' unique entries, summed over the four groups.
  int unique = 0;
  for (const std::string& line : GroupReportLines()) {
    const auto at = line.find(" Dups, ");
    if (at != std::string::npos) unique += std::stoi(line.substr(at + 7));
  }
  EXPECT_EQ(unique, 56);
  EXPECT_EQ(CountDigitSum(6, 3), TInteger(56));
}

TEST(DigitSumExample, LongNumbersAgreeWithTheTableAndClosedForms) {
  // The formula's many terms against the table's additions.
  for (const auto& [d, s] : std::vector<std::pair<int, int>>{{40, 180}, {40, 181}, {97, 400}, {120, 539}}) {
    EXPECT_EQ(CountDigitSum(d, s), CountDigitSumTable(d, s)) << "D=" << d << " S=" << s;
  }
  // Summed over every S, the counts give all 10^D numbers.
  TInteger all(0);
  for (int s = 0; s <= 9 * 60; ++s) all.Add(CountDigitSum(60, s));
  TInteger tenToSixty(10);
  tenToSixty.Pow(60);
  EXPECT_EQ(all, tenToSixty);
  // At the largest D: S = 3 has no ten to exclude, so it is C(D+2, 3), and
  // 9D - 3 mirrors it.
  const TInteger d = kMaxDigits;
  const TInteger stars = (d + 2) * (d + 1) * d / 6;
  EXPECT_EQ(CountDigitSum(kMaxDigits, 3), stars);
  EXPECT_EQ(CountDigitSum(kMaxDigits, 9 * kMaxDigits - 3), stars);
  EXPECT_EQ(CountDigitSum(kMaxDigits, 9 * kMaxDigits), TInteger(1));
  EXPECT_EQ(CountDigitSum(kMaxDigits, 9 * kMaxDigits + 1), TInteger(0));
  EXPECT_THROW(CountDigitSum(kMaxDigits + 1, 3), std::invalid_argument);
  EXPECT_THROW(CountDigitSum(0, 0), std::invalid_argument);
}

}  // namespace
}  // namespace vorlane::examples
