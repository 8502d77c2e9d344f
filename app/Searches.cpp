#include "Searches.h"

#include <array>
#include <charconv>
#include <cstddef>

namespace vorlane {

bool DigitsSumToThree(std::string_view text) noexcept {
  int sum = 0;
  for (char c : text) {
    if (c >= '0' && c <= '3') {
      sum += c - '0';
    } else {
      sum = 4;  // any other character rules the text out
    }
    if (sum > 3) return false;  // most candidates end here after one or two digits
  }
  return sum == 3;
}

void BuildNumberList(TStringList& list) {
  list.Clear();
  std::array<char, 16> buffer{};
  for (int n = kFirstCandidate; n <= kLastCandidate; ++n) {
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), n);
    (void)ec;  // six digits always fit
    const std::string_view text(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    if (DigitsSumToThree(text)) list.Add(std::string(text));
  }
}

std::vector<std::string> NumberListLines(const TStringList& list) {
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(list.Count()));
  for (int k = 0; k < list.Count(); ++k) {
    std::string line = "#";
    line += std::to_string(k + 1);
    line += ' ';
    line += list.Get(k);
    lines.push_back(std::move(line));
  }
  return lines;
}

namespace {

bool LastEntryIsLongEnough(const TStringList& list) {
  return list.Get(list.Count() - 1).size() >= kLevelTextLimit;
}

bool IsMarkedDuplicate(const std::string& entry) { return !entry.empty() && entry.front() == 'D'; }

}  // namespace

void ExpandLevels(TStringList& list, int start) {
  if (list.Count() == 0 || start < 0) return;
  while (!LastEntryIsLongEnough(list)) {
    // Entries added during this pass belong to the next level and wait for
    // the next pass.
    const int end = list.Count();
    for (int k = start; k < end; ++k) {
      const std::string entry = list.Get(k);  // a copy: Add may move the strings
      if (IsMarkedDuplicate(entry)) continue;
      for (std::size_t p = 0; p < entry.size(); ++p) {
        if (entry[p] == '0') continue;
        std::string grown = entry;
        grown.insert(p + 1, 1, '0');
        // The whole list is searched, this pass's new entries included, so a
        // number reached a third time is marked again.
        if (list.IndexOf(grown) >= 0) grown.insert(0, kDuplicateMark);
        list.Add(std::move(grown));
      }
    }
    // A level that yields nothing would leave the last entry short for ever.
    if (list.Count() == end) return;
    start = end;
  }
}

void ReportGroup(const TStringList& list, std::string_view caption, std::vector<std::string>& lines) {
  int dups = 0;
  for (const std::string& entry : list.Strings()) {
    if (IsMarkedDuplicate(entry)) ++dups;
  }
  const int total = list.Count();
  lines.emplace_back();
  std::string summary(caption);
  summary += ": ";
  summary += std::to_string(total);
  summary += " Total, ";
  summary += std::to_string(dups);
  summary += " Dups, ";
  summary += std::to_string(total - dups);
  summary += " Unique";
  lines.push_back(std::move(summary));
  lines.insert(lines.end(), list.Strings().begin(), list.Strings().end());
}

std::vector<std::string> GroupReportLines() {
  struct Group {
    std::string_view seed;
    std::string_view caption;
  };
  // The third caption's closing brace is how the program has always shown it.
  static constexpr std::array<Group, 4> kGroups{{
      {"3", "\"3\" only numbers"},
      {"12", "\"12\" numbers"},
      {"21", "\"21} numbers"},
      {"111", "\"111\" numbers"},
  }};
  std::array<TStringList, kGroups.size()> lists;
  for (std::size_t g = 0; g < kGroups.size(); ++g) {
    lists[g].Add(std::string(kGroups[g].seed));
    ExpandLevels(lists[g], 0);
  }
  std::vector<std::string> lines;
  for (std::size_t g = 0; g < kGroups.size(); ++g) ReportGroup(lists[g], kGroups[g].caption, lines);
  return lines;
}

}  // namespace vorlane
