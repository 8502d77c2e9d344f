/// \file
/// The two ways in which the program lists the numbers below 1,000,000 whose
/// decimal digits add up to three. Both produce plain lines of text; only the
/// window writes them into its results box.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "StringList.h"

namespace vorlane {

/// \name Exhaustive search
/// @{

/// The range that holds every answer: 3 is the smallest number whose digits
/// add up to three, 300000 the largest below 1,000,000.
inline constexpr int kFirstCandidate = 3;
inline constexpr int kLastCandidate = 300000;

/// True when the decimal digits of \p text add up to exactly 3. Any character
/// other than 0-3 rejects the text; the scan stops at the first character
/// that takes the sum past 3.
[[nodiscard]] bool DigitsSumToThree(std::string_view text) noexcept;

/// Empties \p list and fills it with the decimal text of every number from
/// 3 to 300000 whose digits add up to 3, in ascending order (56 entries).
/// Converts and scans 299998 numbers.
void BuildNumberList(TStringList& list);

/// One line "#k entry" per entry of \p list, k counting from 1.
[[nodiscard]] std::vector<std::string> NumberListLines(const TStringList& list);
/// @}

/// \name Level-set generation
/// @{

/// The prefix that marks an entry generated a second time.
inline constexpr std::string_view kDuplicateMark = "Duplicate:";

/// Numbers stop growing once the last entry of the list holds this many
/// characters.
inline constexpr std::size_t kLevelTextLimit = 6;

/// Grows \p list level by level, starting with the level that begins at
/// \p start: every entry not marked as a duplicate yields one new entry per
/// non-zero character, with a "0" inserted right after that character. A
/// result the list already holds is added with kDuplicateMark in front.
/// Stops when the last entry is kLevelTextLimit or more characters long, or
/// when a level yields nothing (an all-zero or empty seed never grows).
void ExpandLevels(TStringList& list, int start);

/// Appends the report of one group to \p lines: an empty line, the line
/// "caption: T Total, D Dups, U Unique", then every entry of \p list.
/// An entry counts as a duplicate when its first character is "D".
void ReportGroup(const TStringList& list, std::string_view caption, std::vector<std::string>& lines);

/// Grows the four digit groups "3", "12", "21" and "111" and returns their
/// reports in that order (87 lines, the first one empty).
[[nodiscard]] std::vector<std::string> GroupReportLines();
/// @}

}  // namespace vorlane
