// The results the program must show, written out by hand from the puzzle's
// worked answer: the 56 numbers below 1,000,000 whose digits add up to 3, and
// the four groups as the level-set generation lists them.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace vorlane::golden {

inline const std::vector<std::string> kNumbers = {
    "3",      "12",     "21",     "30",     "102",    "111",    "120",    "201",    "210",    "300",
    "1002",   "1011",   "1020",   "1101",   "1110",   "1200",   "2001",   "2010",   "2100",   "3000",
    "10002",  "10011",  "10020",  "10101",  "10110",  "10200",  "11001",  "11010",  "11100",  "12000",
    "20001",  "20010",  "20100",  "21000",  "30000",  "100002", "100011", "100020", "100101", "100110",
    "100200", "101001", "101010", "101100", "102000", "110001", "110010", "110100", "111000", "120000",
    "200001", "200010", "200100", "201000", "210000", "300000"};

struct Group {
  std::string caption;
  std::string summary;
  std::vector<std::string> entries;
};

inline const std::array<Group, 4> kGroups = {{
    {"\"3\" only numbers", "\"3\" only numbers: 6 Total, 0 Dups, 6 Unique",
     {"3", "30", "300", "3000", "30000", "300000"}},
    {"\"12\" numbers", "\"12\" numbers: 21 Total, 6 Dups, 15 Unique",
     {"12", "102", "120", "1002", "1020", "Duplicate:1020", "1200", "10002", "10020", "Duplicate:10020", "10200",
      "Duplicate:10200", "12000", "100002", "100020", "Duplicate:100020", "100200", "Duplicate:100200", "102000",
      "Duplicate:102000", "120000"}},
    {"\"21} numbers", "\"21} numbers: 21 Total, 6 Dups, 15 Unique",
     {"21", "201", "210", "2001", "2010", "Duplicate:2010", "2100", "20001", "20010", "Duplicate:20010", "20100",
      "Duplicate:20100", "21000", "200001", "200010", "Duplicate:200010", "200100", "Duplicate:200100", "201000",
      "Duplicate:201000", "210000"}},
    {"\"111\" numbers", "\"111\" numbers: 31 Total, 11 Dups, 20 Unique",
     {"111", "1011", "1101", "1110", "10011", "10101", "10110", "Duplicate:10101", "11001", "11010",
      "Duplicate:10110", "Duplicate:11010", "11100", "100011", "100101", "100110", "Duplicate:100101", "101001",
      "101010", "Duplicate:100110", "Duplicate:101010", "101100", "Duplicate:101001", "110001", "110010",
      "Duplicate:101010", "Duplicate:110010", "110100", "Duplicate:101100", "Duplicate:110100", "111000"}},
}};

// The numbered lines of the exhaustive search: "#1 3" to "#56 300000".
inline std::vector<std::string> NumberLines() {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < kNumbers.size(); ++i) {
    std::string line = "#";
    line += std::to_string(i + 1);
    line += ' ';
    line += kNumbers[i];
    lines.push_back(std::move(line));
  }
  return lines;
}

// The 87 lines of the group report: per group an empty line, the summary
// and every entry.
inline std::vector<std::string> ReportLines() {
  std::vector<std::string> lines;
  for (const Group& group : kGroups) {
    lines.emplace_back();
    lines.push_back(group.summary);
    lines.insert(lines.end(), group.entries.begin(), group.entries.end());
  }
  return lines;
}

}  // namespace vorlane::golden
