// Reading the example programs' command-line words: whole numbers of any
// length, the help option, and counts in words.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <vorlane/UBigIntsV4.h>

namespace vorlane::examples {

// True for a whole number as people type it: an optional sign, then decimal
// digits and nothing else. TInteger's own reader skips stray characters,
// which would turn a mistyped number into a different one, so words are
// checked here first.
inline bool IsWholeNumber(std::string_view text) {
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The value of a whole-number word, of any length; nothing for other words.
inline std::optional<TInteger> ReadWholeNumber(std::string_view text) {
  if (!IsWholeNumber(text)) return std::nullopt;
  TInteger value;
  value.Assign(text);
  return value;
}

// A whole-number word from lo to hi into value; false for other words and
// for numbers outside the range, however long.
inline bool ReadInRange(std::string_view text, int64_t lo, int64_t hi, int64_t& value) {
  const std::optional<TInteger> number = ReadWholeNumber(text);
  if (!number || *number < lo || *number > hi) return false;
  value = static_cast<int64_t>(*number);
  return true;
}

// A word that starts like an option (a dash and no digit after it) rather
// than like a negative number.
inline bool LooksLikeOption(std::string_view word) {
  return word.size() > 1 && word.front() == '-' && !(word[1] >= '0' && word[1] <= '9');
}

inline bool IsHelp(std::string_view word) { return word == "--help" || word == "-h"; }

// "1 digit", "2 digits".
inline std::string Counted(int64_t count, std::string_view noun) {
  std::string text = std::to_string(count);
  text.append(" ").append(noun);
  if (count != 1) text += 's';
  return text;
}

// The decimal digits of a value, without separators.
inline std::string Decimal(TInteger value) { return value.ConvertToDecimalString(false); }

// The word in double quotes, for messages that name it.
inline std::string Quoted(std::string_view word) {
  std::string text(1, '"');
  text.append(word).push_back('"');
  return text;
}

}  // namespace vorlane::examples
