// vorlane_mersenne_digits P [FILE]: writes the decimal digits of 2^P - 1 to
// FILE (M<P>.txt by default) and says how long the power and the conversion
// to text took.
//
//   $ vorlane_mersenne_digits 127
//   2^127-1 has 39 digits: 170141183460469231731687303715884105727
//   written to M127.txt; power 0.004 ms, text 0.001 ms
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <vorlane/UBigIntsV4.h>

#include "Arguments.h"

namespace {

// The run goes straight through main: the arguments are settled first, the whole number and its
// text are built in memory, and the text then goes to the file. Results are printed only after the
// file has closed without error. Unusable arguments end with status 2, a file that cannot be
// opened or written with 1.
constexpr const char* kUsage =
    "usage: vorlane_mersenne_digits P [FILE]\n"
    "  writes the decimal digits of 2^P - 1 (P from 1 to 2147483647) to FILE,\n"
    "  M<P>.txt by default, and says how long the power and the text took\n";

// 2^P - 1 for P up to 2^31 - 1 already has 646 million digits.
constexpr int64_t kMaxExponent = 2147483647;

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (const int status = vorlane::examples::AnswerOptions(argc, argv, "vorlane_mersenne_digits", kUsage);
      status >= 0) {
    return status;
  }
  const std::vector<std::string_view> words(argv + 1, argv + argc);
  if (words.empty() || words.size() > 2) {
    std::fprintf(stderr, "%s", kUsage);
    return 2;
  }
  int64_t p = 0;
  // The upper limit is also spelled out in kUsage, so the two have to change together.
  if (!vorlane::examples::ReadInRange(words[0], 1, kMaxExponent, p)) {
    std::fprintf(stderr, "vorlane_mersenne_digits: P must be a whole number from 1 to %lld, not %s\n",
                 static_cast<long long>(kMaxExponent), vorlane::examples::Quoted(words[0]).c_str());
    return 2;
  }
  std::string path = words.size() == 2 ? std::string(words[1]) : std::string("M");
  if (words.size() == 1) path.append(std::to_string(p)).append(".txt");

  auto start = std::chrono::steady_clock::now();
  vorlane::TInteger m(2);
  // Works in place: for p = 7, m goes from 2 to 128, and the subtraction leaves 127. Both steps
  // count as power time.
  m.Pow(p);
  m.Subtract(1);
  const double powerSeconds = SecondsSince(start);
  start = std::chrono::steady_clock::now();
  const std::string digits = m.ConvertToDecimalString(false);
  const double textSeconds = SecondsSince(start);

  // An existing file is left untouched until the digits are ready, then truncated. Binary mode
  // keeps the final newline a single byte on every platform.
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) {
    std::perror(("vorlane_mersenne_digits: " + path).c_str());
    return 1;
  }
  const bool written = std::fwrite(digits.data(), 1, digits.size(), out) == digits.size() && std::fputc('\n', out) != EOF;
  // fclose comes first in the condition so that the file is closed even after a failed write. It
  // also flushes buffered digits, so a full disk may show up only here.
  if (std::fclose(out) != 0 || !written) {
    std::perror(("vorlane_mersenne_digits: writing " + path).c_str());
    return 1;
  }

  const std::string length = vorlane::examples::Counted(static_cast<int64_t>(digits.size()), "digit");
  // Above 60 digits the first 20 and last 20 cannot overlap. P = 199 gives 60 digits, printed
  // whole; P = 200 gives 61 and is shortened.
  if (digits.size() <= 60) {
    std::printf("2^%lld-1 has %s: %s\n", static_cast<long long>(p), length.c_str(), digits.c_str());
  } else {
    std::printf("2^%lld-1 has %s: %s...%s\n", static_cast<long long>(p), length.c_str(),
                digits.substr(0, 20).c_str(), digits.substr(digits.size() - 20).c_str());
  }
  std::printf("written to %s; power %.3f ms, text %.3f ms\n", path.c_str(), powerSeconds * 1e3, textSeconds * 1e3);
  return 0;
}
