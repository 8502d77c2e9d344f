// vorlane_mersenne_digits P [FILE]: writes the decimal digits of 2^P - 1 to
// FILE (M<P>.txt by default) and says how long the power and the conversion
// to text took.
//
//   $ vorlane_mersenne_digits 127
//   2^127-1 has 39 digits: 170141183460469231731687303715884105727
//   written to M127.txt; power 0.004 ms, text 0.001 ms
#include <charconv>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

#include <vorlane/UBigIntsV4.h>

namespace {

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: vorlane_mersenne_digits P [FILE]\n");
    return 2;
  }
  const std::string_view text = argv[1];
  int64_t p = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), p);
  // 2^P - 1 for P up to 2^31 - 1 already has 646 million digits.
  if (ec != std::errc() || ptr != text.data() + text.size() || p < 1 || p > 2147483647) {
    std::fprintf(stderr, "vorlane_mersenne_digits: P must be a whole number from 1 to 2147483647, not \"%s\"\n",
                 argv[1]);
    return 2;
  }
  std::string path = argc == 3 ? std::string(argv[2]) : std::string("M");
  if (argc == 2) path.append(std::to_string(p)).append(".txt");

  auto start = std::chrono::steady_clock::now();
  vorlane::TInteger m(2);
  m.Pow(p);
  m.Subtract(1);
  const double powerSeconds = SecondsSince(start);
  start = std::chrono::steady_clock::now();
  const std::string digits = m.ConvertToDecimalString(false);
  const double textSeconds = SecondsSince(start);

  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) {
    std::perror(("vorlane_mersenne_digits: " + path).c_str());
    return 1;
  }
  const bool written = std::fwrite(digits.data(), 1, digits.size(), out) == digits.size() && std::fputc('\n', out) != EOF;
  if (std::fclose(out) != 0 || !written) {
    std::perror(("vorlane_mersenne_digits: writing " + path).c_str());
    return 1;
  }

  if (digits.size() <= 60) {
    std::printf("2^%lld-1 has %zu digits: %s\n", static_cast<long long>(p), digits.size(), digits.c_str());
  } else {
    std::printf("2^%lld-1 has %zu digits: %s...%s\n", static_cast<long long>(p), digits.size(),
                digits.substr(0, 20).c_str(), digits.substr(digits.size() - 20).c_str());
  }
  std::printf("written to %s; power %.3f ms, text %.3f ms\n", path.c_str(), powerSeconds * 1e3, textSeconds * 1e3);
  return 0;
}
