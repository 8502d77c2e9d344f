// Reading the example programs' command-line words: whole numbers of any
// length, the help option, and counts in words.
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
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

// The options every example shares: --help (or -h) anywhere prints the usage
// and ends the program with status 0; a word that looks like an option and
// is not one of \p known ends it with a message naming the word and status
// 2. Returns -1 when the program goes on, else its exit status.
inline int AnswerOptions(int argc, char** argv, const char* program, const std::string& usage,
                         std::initializer_list<std::string_view> known = {}) {
  for (int i = 1; i < argc; ++i) {
    if (IsHelp(argv[i])) {
      std::fputs(usage.c_str(), stdout);
      return 0;
    }
  }
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    bool isKnown = false;
    for (std::string_view k : known) isKnown = isKnown || word == k;
    if (LooksLikeOption(word) && !isKnown) {
      std::fprintf(stderr, "%s: unknown option \"%s\"; --help shows the usage\n", program, argv[i]);
      return 2;
    }
  }
  return -1;
}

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
