// vorlane_digit_sum D S [--list]: how many whole numbers below 10^D have
// decimal digits that add up to S, counted exactly; with --list (D and S up
// to 600, and not too many numbers) the numbers themselves.
//
//   $ vorlane_digit_sum 6 3
//   Numbers below 10^6 with digit sum 3: 56
#include <chrono>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Arguments.h"
#include "DigitSum.h"

namespace {

using vorlane::TInteger;
using vorlane::examples::Decimal;
using vorlane::examples::Quoted;

std::string Usage() {
  return "usage: vorlane_digit_sum D S [--list]\n"
         "  counts the whole numbers below 10^D (D from 1 to " +
         std::to_string(vorlane::examples::kMaxDigits) +
         ") whose decimal digits\n"
         "  add up to S (any whole number); --list also lists them, for D and S up to\n"
         "  600 and at most 100000 numbers\n";
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "vorlane_digit_sum: %s\n", message.c_str());
  return 2;
}

// Listings that would walk for minutes, or run longer than anyone reads, are
// refused; the message says which limit the arguments pass.
std::optional<std::string> ListingRefusal(int64_t digits, const TInteger& sum, const TInteger& count) {
  if (digits > 600) return "--list needs D up to 600, not " + std::to_string(digits);
  if (sum < 0 || sum > 600) return "--list needs S from 0 to 600, not " + Decimal(sum);
  if (count > 100000) {
    return "--list lists at most 100000 numbers; D = " + std::to_string(digits) + ", S = " +
           Decimal(sum) + " has " + Decimal(count);
  }
  const TInteger walk = vorlane::examples::ListingWalk(static_cast<int>(digits), static_cast<int>(static_cast<int64_t>(sum)));
  if (walk > 50000000) {
    return "--list walks at most 50000000 multisets of S places out of D; D = " + std::to_string(digits) +
           ", S = " + Decimal(sum) + " needs " + Decimal(walk);
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  if (const int status = vorlane::examples::AnswerOptions(argc, argv, "vorlane_digit_sum", Usage(), {"--list"});
      status >= 0) {
    return status;
  }
  std::vector<std::string_view> numbers;
  bool list = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word == "--list") {
      list = true;
    } else if (numbers.size() == 2) {
      return Fail("one word too many: " + Quoted(word) + "; the arguments are D S [--list]");
    } else {
      numbers.push_back(word);
    }
  }
  if (numbers.size() < 2) {
    std::fputs(Usage().c_str(), stderr);
    return 2;
  }
  int64_t digits = 0;
  if (!vorlane::examples::ReadInRange(numbers[0], 1, vorlane::examples::kMaxDigits, digits)) {
    return Fail("D must be a whole number from 1 to " + std::to_string(vorlane::examples::kMaxDigits) + ", not " +
                Quoted(numbers[0]));
  }
  const std::optional<TInteger> sum = vorlane::examples::ReadWholeNumber(numbers[1]);
  if (!sum) return Fail("S must be a whole number, not " + Quoted(numbers[1]));

  try {
    // Beyond 9D no number has the sum, so a sum of any length counts, the
    // arithmetic only ever seeing ones that fit into 64 bits.
    const bool possible = *sum >= 0 && *sum <= 9 * digits;
    const auto start = std::chrono::steady_clock::now();
    const TInteger count =
        possible ? vorlane::examples::CountDigitSum(static_cast<int>(digits), static_cast<int64_t>(*sum)) : TInteger(0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::string text = Decimal(count);
    std::printf("Numbers below 10^%lld with digit sum %s: %s\n", static_cast<long long>(digits),
                Decimal(*sum).c_str(), text.c_str());
    if (text.size() > 30) {
      std::printf("(%s, counted in %.3f s)\n",
                  vorlane::examples::Counted(static_cast<int64_t>(text.size()), "digit").c_str(), seconds);
    }

    if (list) {
      if (const std::optional<std::string> refusal = ListingRefusal(digits, *sum, count)) return Fail(*refusal);
      int k = 0;
      for (const std::string& number : vorlane::examples::ListDigitSum(static_cast<int>(digits), static_cast<int>(static_cast<int64_t>(*sum)))) {
        std::printf("#%d %s\n", ++k, number.c_str());
      }
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vorlane_digit_sum: %s\n", error.what());
    return 1;
  }
  return 0;
}
