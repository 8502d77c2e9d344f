// The lenient decimal reader on any bytes, against a reading of the same
// bytes by its rules computed with GMP (the ten ASCII digits count, every "-"
// makes the value negative, everything else is skipped); then both writers
// (plain and grouped with a fuzzed separator), reading the grouped text back,
// and ConvertToInt64 on the result.
//
// Input: one byte of options (target kind, separator), the rest is the text.
#include "FuzzBigInt.h"

#include <limits>

using namespace vorlane;
using namespace vorlane::fuzz;

namespace {

mpz_class ReadByTheRules(std::string_view text) {
  std::string digits;
  bool negative = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') digits.push_back(c);
    if (c == '-') negative = true;
  }
  if (digits.empty()) return 0;
  mpz_class v(digits, 10);
  return negative ? mpz_class(-v) : v;
}

std::string Grouped(const mpz_class& v, char sep) {
  const std::string plain = mpz_class(abs(v)).get_str();
  std::string out;
  for (size_t i = 0; i < plain.size(); ++i) {
    if (i != 0 && (plain.size() - i) % 3 == 0) out.push_back(sep);
    out.push_back(plain[i]);
  }
  return v < 0 ? "-" + out : out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StopOnNotices();
  Bytes in(data, size);
  const uint8_t options = in.U8();
  const std::string_view text = in.Text(size);
  const mpz_class expected = ReadByTheRules(text);

  // The reader splits digits by the target's own base: the unit base, another
  // base, or none yet.
  TInteger v;
  switch (options % 4) {
    case 0:
      v = TInteger::Create(77);
      break;
    case 1:
      v = InOtherBase(-12345678901234567, 1 + (options >> 2) % 6);
      break;
    case 2:
      break;
    default:
      v = TInteger::Create(-1);
      v.Free();
      break;
  }
  v.Assign(text);
  ExpectPoolIdle("Assign(text)");
  ExpectValue(v, expected, "Assign of \"" + Cut(std::string(text)) + "\"");

  FUZZ_CHECK(v.ConvertToDecimalString(false) == expected.get_str(), "plain writer");

  // Any separator that is neither a digit nor "-" reads back.
  static constexpr char kSeparators[] = {',', '.', ' ', '\'', '_', '\xa0', 'x', '+'};
  char sep = kSeparators[(options >> 4) % 8];
  if ((options & 0x80) != 0 && !text.empty()) {
    const char c = text.back();
    if ((c < '0' || c > '9') && c != '-' && c != '\0') sep = c;
  }
  SetThousandsSeparator(sep);
  const std::string grouped = v.ConvertToDecimalString(true);
  SetThousandsSeparator('\0');
  FUZZ_CHECK(grouped == Grouped(expected, sep), "grouped writer: " + Cut(grouped));
  TInteger back = TInteger::Create(5);
  back.Assign(std::string_view(grouped));
  ExpectValue(back, expected, "grouped text read back");

  int64_t n = 4242;
  const bool fits = v.ConvertToInt64(n);
  const bool shouldFit = abs(expected) <= mpz_class(std::to_string(std::numeric_limits<int64_t>::max()));
  FUZZ_CHECK(fits == shouldFit, "ConvertToInt64 range");
  if (fits)
    FUZZ_CHECK(mpz_class(std::to_string(n)) == expected, "ConvertToInt64 value " + std::to_string(n));
  else
    FUZZ_CHECK(n == 4242, "ConvertToInt64 left N alone");
  ExpectPoolIdle("writers");
  return 0;
}
