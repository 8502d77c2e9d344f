// vorlane_digit_sum D S [--list]: how many whole numbers below 10^D have
// decimal digits that add up to S, counted exactly; with --list (D and S up
// to 600, and not too many numbers) the numbers themselves.
//
//   $ vorlane_digit_sum 6 3
//   Numbers below 10^6 with digit sum 3: 56
#include <charconv>
#include <chrono>
#include <cstdio>
#include <exception>
#include <string_view>

#include "DigitSum.h"

namespace {

bool ReadInt(std::string_view text, int64_t& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && !text.empty();
}

int Usage() {
  std::fprintf(stderr,
               "usage: vorlane_digit_sum D S [--list]\n"
               "  counts the numbers below 10^D (1 <= D <= %d) whose digits add up to S\n",
               vorlane::examples::kMaxDigits);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) return Usage();
  int64_t digits = 0;
  int64_t sum = 0;
  if (!ReadInt(argv[1], digits) || digits < 1 || digits > vorlane::examples::kMaxDigits) {
    std::fprintf(stderr, "vorlane_digit_sum: D must be a whole number from 1 to %d, not \"%s\"\n",
                 vorlane::examples::kMaxDigits, argv[1]);
    return 2;
  }
  if (!ReadInt(argv[2], sum)) {
    std::fprintf(stderr, "vorlane_digit_sum: S must be a whole number, not \"%s\"\n", argv[2]);
    return 2;
  }
  const bool list = argc == 4 && std::string_view(argv[3]) == "--list";
  if (argc == 4 && !list) return Usage();

  try {
    const auto start = std::chrono::steady_clock::now();
    vorlane::TInteger count = vorlane::examples::CountDigitSum(static_cast<int>(digits), sum);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::string text = count.ConvertToDecimalString(false);
    std::printf("Numbers below 10^%lld with digit sum %lld: %s\n", static_cast<long long>(digits),
                static_cast<long long>(sum), text.c_str());
    if (text.size() > 30) std::printf("(%zu digits, counted in %.3f s)\n", text.size(), seconds);

    if (list) {
      // Refuse walks that would run for minutes, and listings far longer
      // than anyone reads.
      if (digits > 600 || sum < 0 || sum > 600 || count > 100000 ||
          vorlane::examples::ListingWalk(static_cast<int>(digits), static_cast<int>(sum)) > 50000000) {
        std::fprintf(stderr,
                     "vorlane_digit_sum: --list needs D and S up to 600, at most 100000 numbers and at most "
                     "50000000 multisets to walk\n");
        return 2;
      }
      int k = 0;
      for (const std::string& number : vorlane::examples::ListDigitSum(static_cast<int>(digits), static_cast<int>(sum))) {
        std::printf("#%d %s\n", ++k, number.c_str());
      }
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vorlane_digit_sum: %s\n", error.what());
    return 1;
  }
  return 0;
}
