/*
 * Checks two ways of finding the numbers below 1,000,000 whose decimal digits sum to three: an
 * exhaustive scan that fills a string list, and a growth of the list level by level from a seed
 * already in it. Both are compared with the golden tables and then with each other, since the
 * unmarked entries of the grown groups, taken together, have to equal the scan's result. The
 * remaining tests cover the text built from such lists: the numbered lines, and the group report
 * with its totals.
 */
#include "Searches.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "Golden.h"

namespace vorlane {
namespace {

using ::testing::ElementsAreArray;

// The digits must total exactly 3 and nothing else may stand in the text. "12a" and "30\n" already
// add up to 3 before their last character and are still rejected; empty text is rejected too.
TEST(DigitsSumToThree, ScansDigitsAndStopsOnAnyOtherCharacter) {
  const struct {
    const char* text;
    bool sumsToThree;
  } cases[] = {
      {"3", true},     {"300000", true}, {"1200", true}, {"111", true},  {"1011", true},
      {"1004", false},  // rejected at its last digit although the sum before it is 1
      {"2200", false},  // past 3 at its second digit
      {"13", false},   {"4", false},     {"0", false},   {"", false},    {"12a", false},
      {"-3", false},   {"30\n", false},  {"2", false},
  };
  for (const auto& c : cases) EXPECT_EQ(DigitsSumToThree(c.text), c.sumsToThree) << '"' << c.text << '"';
}

TEST(BuildNumberList, ListsTheFiftySixNumbersInAscendingOrder) {
  TStringList list;
  BuildNumberList(list);
  EXPECT_THAT(list.Strings(), ElementsAreArray(golden::kNumbers));

  // An independent check by arithmetic over the whole range below 1,000,000.
  std::vector<std::string> byArithmetic;
  // Zero is tried as well: its digit loop never runs, so its sum stays 0 and it is left out. For
  // 1200 the loop adds 0 + 0 + 2 + 1 = 3.
  for (int n = 0; n < 1000000; ++n) {
    int sum = 0;
    for (int m = n; m > 0; m /= 10) sum += m % 10;
    if (sum == 3) byArithmetic.push_back(std::to_string(n));
  }
  EXPECT_EQ(list.Strings(), byArithmetic);

  // A number of k digits has k(k+1)/2 forms: the leading digit takes at least 1, and the other 2
  // units are spread freely over k places. That gives 1 + 3 + 6 + 10 + 15 + 21 = 56.
  std::map<std::size_t, int> byLength;
  for (const std::string& s : list.Strings()) ++byLength[s.size()];
  EXPECT_EQ(byLength, (std::map<std::size_t, int>{{1, 1}, {2, 3}, {3, 6}, {4, 10}, {5, 15}, {6, 21}}));
}

TEST(BuildNumberList, ReplacesWhatTheListHeld) {
  TStringList list;
  list.Add("stale");
  BuildNumberList(list);
  // The second build meets a list of 56 entries; appending instead of replacing would leave 112.
  BuildNumberList(list);
  EXPECT_THAT(list.Strings(), ElementsAreArray(golden::kNumbers));
}

TEST(NumberListLines, NumbersEveryEntryFromOne) {
  TStringList list;
  BuildNumberList(list);
  const std::vector<std::string> lines = NumberListLines(list);
  ASSERT_EQ(lines.size(), 56u);
  EXPECT_EQ(lines.front(), "#1 3");
  EXPECT_EQ(lines[9], "#10 300");
  EXPECT_EQ(lines.back(), "#56 300000");
  EXPECT_EQ(lines, golden::NumberLines());
  EXPECT_TRUE(NumberListLines(TStringList()).empty());
}

TEST(ExpandLevels, GrowsEachGroupAsTheWorkedAnswerLists) {
  // The first entry of each golden group is the seed, and the whole group is what must have grown
  // from it.
  for (const golden::Group& group : golden::kGroups) {
    TStringList list;
    list.Add(group.entries.front());
    ExpandLevels(list, 0);
    EXPECT_THAT(list.Strings(), ElementsAreArray(group.entries)) << group.caption;
  }
}

// 101010 can be reached from 10101, 10110 and 11010, so it appears once plain and twice marked.
TEST(ExpandLevels, MarksRepeatsAndNeverExpandsThem) {
  TStringList list;
  list.Add("111");
  ExpandLevels(list, 0);
  const auto& s = list.Strings();
  // Reached a third time, a number is marked again.
  EXPECT_EQ(std::count(s.begin(), s.end(), "Duplicate:101010"), 2);
  std::map<std::string, int> unmarked;
  for (const std::string& e : s) {
    // Searching backwards from position 0 can match only at the start, which makes this a test for
    // the prefix.
    if (e.rfind("Duplicate:", 0) != 0) ++unmarked[e];
  }
  for (const auto& [number, times] : unmarked) EXPECT_EQ(times, 1) << number;
  // Every marked entry names a number that stands unmarked earlier in the list.
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i].rfind("Duplicate:", 0) != 0) continue;
    // "Duplicate:" is 10 characters long, so the rest is the number itself. If it stood nowhere
    // unmarked, the search would give the end of the list, and the comparison below would fail as
    // well.
    const auto first = std::find(s.begin(), s.end(), s[i].substr(10));
    EXPECT_LT(first - s.begin(), static_cast<std::ptrdiff_t>(i)) << s[i];
  }
}

TEST(ExpandLevels, UnionOfTheGroupsIsTheExhaustiveResult) {
  std::set<std::string> unique;
  for (const golden::Group& group : golden::kGroups) {
    TStringList list;
    list.Add(group.entries.front());
    ExpandLevels(list, 0);
    for (const std::string& e : list.Strings()) {
      // Marked entries begin with D and plain ones with a digit, so the first character separates
      // them.
      if (e.front() != 'D') unique.insert(e);
    }
  }
  TStringList exhaustive;
  BuildNumberList(exhaustive);
  EXPECT_EQ(unique, std::set<std::string>(exhaustive.Strings().begin(), exhaustive.Strings().end()));
}

TEST(ExpandLevels, StopsOnListsThatCannotGrow) {
  // A seed of zeros yields no new level; it must not loop for ever.
  for (const char* seed : {"0", "", "000"}) {
    TStringList list;
    list.Add(seed);
    ExpandLevels(list, 0);
    EXPECT_THAT(list.Strings(), ElementsAreArray({std::string(seed)})) << '"' << seed << '"';
  }
  TStringList empty;
  ExpandLevels(empty, 0);
  EXPECT_EQ(empty.Count(), 0);
  // A last entry that is long enough already ends the growth at once.
  TStringList full;
  full.Add("3");
  full.Add("120000");
  ExpandLevels(full, 0);
  EXPECT_EQ(full.Count(), 2);
}

TEST(ExpandLevels, StartsAtTheGivenLevel) {
  // Starting at the second level leaves the seed's own growth alone.
  TStringList list;
  // 12 gives 102 and 120; then 102 gives 1002 and 1020, and 120 gives 1020 again, now marked, and
  // 1200. Marked entries have no descendants, and growth ends with the six-digit level.
  list.Add("3");
  list.Add("12");
  ExpandLevels(list, 1);
  EXPECT_THAT(list.Strings(), ElementsAreArray({"3", "12", "102", "120", "1002", "1020", "Duplicate:1020", "1200",
                                               "10002", "10020", "Duplicate:10020", "10200", "Duplicate:10200",
                                               "12000", "100002", "100020", "Duplicate:100020", "100200",
                                               "Duplicate:100200", "102000", "Duplicate:102000", "120000"}));
}

// "Duplicate:5" and "D" count as duplicates, while "duplicate:5" counts as unique because of its
// small letter. The report is added behind the lines already there, after a blank one.
TEST(ReportGroup, CountsEntriesThatStartWithAnUpperCaseD) {
  TStringList list;
  for (const char* s : {"5", "Duplicate:5", "duplicate:5", "D"}) list.Add(s);
  std::vector<std::string> lines{"before"};
  ReportGroup(list, "\"5\" numbers", lines);
  EXPECT_THAT(lines, ElementsAreArray({"before", "", "\"5\" numbers: 4 Total, 2 Dups, 2 Unique", "5", "Duplicate:5",
                                       "duplicate:5", "D"}));
}

// Each group takes a blank line, a summary and its entries: 4 × 2 + 6 + 21 + 21 + 31 = 87. The
// summaries therefore stand at 1, 1 + 6 + 2 = 9, 9 + 21 + 2 = 32 and 32 + 21 + 2 = 55.
TEST(GroupReportLines, ReportsTheFourGroupsInEightySevenLines) {
  const std::vector<std::string> lines = GroupReportLines();
  ASSERT_EQ(lines.size(), 87u);
  EXPECT_THAT(lines, ElementsAreArray(golden::ReportLines()));
  const struct {
    std::size_t index;
    const char* summary;
  } summaries[] = {
      {1, "\"3\" only numbers: 6 Total, 0 Dups, 6 Unique"},
      {9, "\"12\" numbers: 21 Total, 6 Dups, 15 Unique"},
      {32, "\"21} numbers: 21 Total, 6 Dups, 15 Unique"},
      {55, "\"111\" numbers: 31 Total, 11 Dups, 20 Unique"},
  };
  for (const auto& s : summaries) {
    EXPECT_EQ(lines[s.index], s.summary);
    EXPECT_EQ(lines[s.index - 1], "") << "before " << s.summary;
  }
}

}  // namespace
}  // namespace vorlane
