/// \file
/// The program's string list: an ordered, never sorted list of strings that
/// holds the result of the exhaustive search and the working lists of the
/// level-set generation.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

/// Strings in insertion order, duplicates allowed, indexes counting from 0.
class TStringList {
 public:
  /// Appends \p s at the end, also when the list already holds it.
  void Add(std::string s);

  /// Removes every string.
  void Clear() noexcept;

  /// The number of strings.
  [[nodiscard]] int Count() const noexcept;

  /// The string at \p index, 0 to Count() - 1.
  /// \throws std::out_of_range for any other index.
  [[nodiscard]] const std::string& Get(int index) const;

  /// The index of the first string equal to \p s, scanning from index 0, with
  /// the letters A-Z and a-z taken as equal; -1 when there is none. Bytes
  /// outside ASCII compare exactly.
  [[nodiscard]] int IndexOf(std::string_view s) const noexcept;

  /// Every string in order, for callers that want to walk the list.
  [[nodiscard]] const std::vector<std::string>& Strings() const noexcept { return items_; }

 private:
  std::vector<std::string> items_;
};

}  // namespace vorlane
