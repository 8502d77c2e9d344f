/*
 * Keeps strings in a vector in the order they were added and finds them by linear scan. Add does
 * not look for repeats; ExpandLevels calls IndexOf first and marks them itself.
 */
#include "StringList.h"

#include <algorithm>
#include <stdexcept>

namespace vorlane {

namespace {

// Folding only ASCII letters keeps the comparison independent of the locale;
// the program's lists hold digits and the word "Duplicate:".
constexpr char FoldCase(char c) noexcept { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(std::string_view a, std::string_view b) noexcept {
  // The sizes must be compared first: std::equal reads as many characters from b as a holds.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldCase(x) == FoldCase(y); });
}

}  // namespace

void TStringList::Add(std::string s) { items_.push_back(std::move(s)); }

void TStringList::Clear() noexcept { items_.clear(); }

int TStringList::Count() const noexcept { return static_cast<int>(items_.size()); }

// The reference is good only until the next Add or Clear, so copy the string before growing the
// list. On an empty list every index throws.
const std::string& TStringList::Get(int index) const {
  if (index < 0 || index >= Count()) {
    throw std::out_of_range("TStringList::Get: index " + std::to_string(index) + " outside 0.." +
                            std::to_string(Count() - 1));
  }
  return items_[static_cast<std::size_t>(index)];
}

int TStringList::IndexOf(std::string_view s) const noexcept {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (EqualIgnoringCase(items_[i], s)) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace vorlane
