// vorlane_pi_digits D [FILE]: writes pi to D decimals to FILE (pi-D.txt by
// default) and says how long each phase took.
//
//   $ vorlane_pi_digits 50
//   pi to 50 decimals: 3.14159265358979323846264338327950288419716939937510
//   written to pi-50.txt; 6 terms: series 0.003 ms, square root 0.002 ms,
//   product 0.001 ms, division 0.001 ms, text 0.000 ms, total 0.007 ms
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "Arguments.h"
#include "PiDigits.h"

namespace {

// PiDigits does all the computing and fills the phase times, while main settles the arguments,
// writes the file and then prints the report. The digits arrive as one string without a decimal
// point, so each output writes "3." itself and skips the first character. Bad arguments return 2,
// file errors 1.
constexpr const char* kUsage =
    "usage: vorlane_pi_digits D [FILE]\n"
    "  writes pi to D decimals (D from 1 to 100000000) to FILE, pi-D.txt by\n"
    "  default, and says how long each phase of the computation took\n";

}  // namespace

int main(int argc, char** argv) {
  using vorlane::examples::kMaxPiDecimals;
  if (const int status = vorlane::examples::AnswerOptions(argc, argv, "vorlane_pi_digits", kUsage); status >= 0) {
    return status;
  }
  const std::vector<std::string_view> words(argv + 1, argv + argc);
  if (words.empty() || words.size() > 2) {
    std::fprintf(stderr, "%s", kUsage);
    return 2;
  }
  int64_t decimals = 0;
  if (!vorlane::examples::ReadInRange(words[0], 1, kMaxPiDecimals, decimals)) {
    std::fprintf(stderr, "vorlane_pi_digits: D must be a whole number from 1 to %lld, not %s\n",
                 static_cast<long long>(kMaxPiDecimals), vorlane::examples::Quoted(words[0]).c_str());
    return 2;
  }
  // The default name uses the parsed number, so D = 50 gives pi-50.txt; a FILE argument is taken
  // as it stands.
  const std::string path = words.size() == 2 ? std::string(words[1]) : "pi-" + std::to_string(decimals) + ".txt";

  vorlane::examples::TPiTimes times;
  // The string holds decimals + 1 characters: D = 5 gives "314159". times is filled through the
  // reference and read only in the report.
  const std::string digits = vorlane::examples::PiDigits(decimals, times);

  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) {
    std::perror(("vorlane_pi_digits: " + path).c_str());
    return 1;
  }
  // The chain stops at the first failed write. Since decimals is at least 1, there is always
  // something after the leading 3; D = 5 writes "3.14159" and a newline.
  const bool written = std::fputs("3.", out) != EOF &&
                       std::fwrite(digits.data() + 1, 1, digits.size() - 1, out) == digits.size() - 1 &&
                       std::fputc('\n', out) != EOF;
  // Closing is tested before written, so the file is closed on either outcome and errors from the
  // last flush are caught.
  if (std::fclose(out) != 0 || !written) {
    std::perror(("vorlane_pi_digits: writing " + path).c_str());
    return 1;
  }

  // A view into digits, which must stay unchanged while it is used. It carries no terminator of
  // its own for a cut piece, hence the std::string copies passed to %s below.
  const std::string_view decimalsText = std::string_view(digits).substr(1);
  const std::string count = vorlane::examples::Counted(decimals, "decimal");
  if (decimalsText.size() <= 60) {
    std::printf("pi to %s: 3.%s\n", count.c_str(), digits.c_str() + 1);
  } else {
    std::printf("pi to %s: 3.%s...%s\n", count.c_str(), std::string(decimalsText.substr(0, 20)).c_str(),
                std::string(decimalsText.substr(decimalsText.size() - 20)).c_str());
  }
  // Covers the five computing phases only; writing the file is not timed.
  const double total = times.series + times.squareRoot + times.product + times.division + times.text;
  std::printf("written to %s; %s: series %.3f ms, square root %.3f ms, product %.3f ms, "
              "division %.3f ms, text %.3f ms, total %.3f ms\n",
              path.c_str(), vorlane::examples::Counted(times.terms, "term").c_str(), times.series * 1e3,
              times.squareRoot * 1e3,
              times.product * 1e3, times.division * 1e3, times.text * 1e3, total * 1e3);
  return 0;
}
