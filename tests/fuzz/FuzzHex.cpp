// The strict hexadecimal reader and the writer: text with any character
// outside 0-9, a-f, A-F gives false, valid text gives GMP's value, and the
// writer's text (upper case, no prefix, "-" before a negative magnitude)
// equals GMP's and reads back; BitCount agrees with GMP on the same value.
//
// Input: one byte of options, the rest is the text (at most 4096 bytes: the
// writer's cost grows with the square of the length).
#include "FuzzBigInt.h"

#include <cctype>

using namespace vorlane;
using namespace vorlane::fuzz;

namespace {

bool AllHex(std::string_view s) {
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

std::string UpperHex(const mpz_class& v) {
  std::string s = mpz_class(abs(v)).get_str(16);
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return v < 0 ? "-" + s : s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StopOnNotices();
  Bytes in(data, size);
  const uint8_t options = in.U8();
  const std::string_view text = in.Text(4096);

  TInteger v = (options & 1) != 0 ? TInteger::Create(-987654321) : InOtherBase(31337, 1 + (options >> 1) % 6);
  const bool ok = v.AssignHex(text);
  ExpectPoolIdle("AssignHex");
  const bool valid = AllHex(text);
  FUZZ_CHECK(ok == valid, "AssignHex answer for \"" + Cut(std::string(text)) + "\"");

  // A valid text is the value; an invalid one goes through the decimal
  // reader instead, so that the writer also sees negative values.
  mpz_class value;
  if (valid) {
    value = text.empty() ? mpz_class(0) : mpz_class(std::string(text), 16);
    ExpectValue(v, value, "AssignHex of \"" + Cut(std::string(text)) + "\"");
  } else {
    v = (options & 2) != 0 ? TInteger::Create(0) : InOtherBase(1, 1 + (options >> 2) % 6);
    v.Assign(text);
    value = ToMpz(v);
  }

  const std::string hex = v.ConvertToHexString();
  ExpectPoolIdle("ConvertToHexString");
  FUZZ_CHECK(hex == UpperHex(value), "hex writer: " + Cut(hex) + " for " + Cut(value.get_str()));

  TInteger back = TInteger::Create(3);
  const std::string_view magnitude = std::string_view(hex).substr(hex[0] == '-' ? 1 : 0);
  FUZZ_CHECK(back.AssignHex(magnitude), "writer's digits are valid");
  ExpectValue(back, abs(value), "hex text read back");

  const int32_t bits = v.BitCount();
  ExpectPoolIdle("BitCount");
  const int32_t expectedBits = value > 0 ? static_cast<int32_t>(mpz_sizeinbase(value.get_mpz_t(), 2)) : 0;
  FUZZ_CHECK(bits == expectedBits, "BitCount " + std::to_string(bits));
  return 0;
}
