/*
 * Checks the string list that the searches fill: entries keep their order and repeats, access is
 * bounds-checked, and lookup ignores the case of ASCII letters.
 */
#include "StringList.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace vorlane {
namespace {

TEST(TStringList, KeepsInsertionOrderAndDuplicatesAndClears) {
  TStringList list;
  EXPECT_EQ(list.Count(), 0);
  for (const char* s : {"30", "3", "30", ""}) list.Add(s);
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list.Get(0), "30");
  EXPECT_EQ(list.Get(1), "3");
  EXPECT_EQ(list.Get(2), "30");
  EXPECT_EQ(list.Get(3), "");
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  list.Add("12");
  EXPECT_EQ(list.Get(0), "12");
}

TEST(TStringList, GetOutsideTheListThrows) {
  TStringList list;
  EXPECT_THROW((void)list.Get(0), std::out_of_range);
  list.Add("3");
  // Index 1 equals the count and is already outside; a negative index must throw too and not wrap
  // round to some entry.
  EXPECT_THROW((void)list.Get(-1), std::out_of_range);
  EXPECT_THROW((void)list.Get(1), std::out_of_range);
}

// "ABC" gives 1 and not 2, because "abc" stands before it and matches. Whole entries are compared,
// so "1" does not find "12", and a failed search gives -1.
TEST(TStringList, IndexOfFindsTheFirstMatchIgnoringLetterCase) {
  TStringList list;
  for (const char* s : {"Duplicate:12", "abc", "ABC", "12", "", "\xC3\xA4"}) list.Add(s);
  const struct {
    const char* wanted;
    int index;
  } cases[] = {
      {"duplicate:12", 0}, {"DUPLICATE:12", 0}, {"ABC", 1},  {"aBc", 1},  {"12", 3},
      {"", 4},             {"1", -1},           {"123", -1}, {"abcd", -1}, {"Duplicate:1", -1},
      {"\xC3\xA4", 5},     {"\xC3\x84", -1},  // bytes outside ASCII compare exactly
  };
  for (const auto& c : cases) EXPECT_EQ(list.IndexOf(c.wanted), c.index) << '"' << c.wanted << '"';
  EXPECT_EQ(TStringList().IndexOf(""), -1);
}

}  // namespace
}  // namespace vorlane
