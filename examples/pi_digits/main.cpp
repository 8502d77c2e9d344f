// vorlane_pi_digits D [FILE]: writes pi to D decimals to FILE (pi-D.txt by
// default) and says how long each phase took.
//
//   $ vorlane_pi_digits 50
//   pi to 50 decimals: 3.14159265358979323846264338327950288419716939937510
//   written to pi-50.txt; 6 terms: series 0.003 ms, square root 0.002 ms,
//   product 0.001 ms, division 0.001 ms, text 0.000 ms, total 0.007 ms
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "PiDigits.h"

int main(int argc, char** argv) {
  using vorlane::examples::kMaxPiDecimals;
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: vorlane_pi_digits D [FILE]\n");
    return 2;
  }
  const std::string_view text = argv[1];
  int64_t decimals = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), decimals);
  if (ec != std::errc() || ptr != text.data() + text.size() || decimals < 1 || decimals > kMaxPiDecimals) {
    std::fprintf(stderr, "vorlane_pi_digits: D must be a whole number from 1 to %lld, not \"%s\"\n",
                 static_cast<long long>(kMaxPiDecimals), argv[1]);
    return 2;
  }
  const std::string path = argc == 3 ? std::string(argv[2]) : "pi-" + std::to_string(decimals) + ".txt";

  vorlane::examples::TPiTimes times;
  const std::string digits = vorlane::examples::PiDigits(decimals, times);

  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) {
    std::perror(("vorlane_pi_digits: " + path).c_str());
    return 1;
  }
  const bool written = std::fputs("3.", out) != EOF &&
                       std::fwrite(digits.data() + 1, 1, digits.size() - 1, out) == digits.size() - 1 &&
                       std::fputc('\n', out) != EOF;
  if (std::fclose(out) != 0 || !written) {
    std::perror(("vorlane_pi_digits: writing " + path).c_str());
    return 1;
  }

  const std::string_view decimalsText = std::string_view(digits).substr(1);
  if (decimalsText.size() <= 60) {
    std::printf("pi to %lld decimals: 3.%s\n", static_cast<long long>(decimals), digits.c_str() + 1);
  } else {
    std::printf("pi to %lld decimals: 3.%s...%s\n", static_cast<long long>(decimals),
                std::string(decimalsText.substr(0, 20)).c_str(),
                std::string(decimalsText.substr(decimalsText.size() - 20)).c_str());
  }
  const double total = times.series + times.squareRoot + times.product + times.division + times.text;
  std::printf("written to %s; %lld terms: series %.3f ms, square root %.3f ms, product %.3f ms, "
              "division %.3f ms, text %.3f ms, total %.3f ms\n",
              path.c_str(), static_cast<long long>(times.terms), times.series * 1e3, times.squareRoot * 1e3,
              times.product * 1e3, times.division * 1e3, times.text * 1e3, total * 1e3);
  return 0;
}
