// Decimal and hexadecimal text, int64_t conversion and bit counts.
#include "BigIntTestSupport.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace vorlane::testing {
namespace {

using namespace bigint_detail;

// Checks TInteger's text, int64_t and bit-count conversions against fixed tables and against GMP,
// whose mpz_class values serve as the expected results. Most tests read a text into a TInteger,
// compare the number with GMP's, then write it back out and compare the characters. The thousands
// separator is a setting shared by the tests, so the fixture puts it back to the null character
// after each one, before the base fixture's own teardown.
class BigIntText : public BigIntTest {
 protected:
  void TearDown() override {
    SetThousandsSeparator('\0');
    BigIntTest::TearDown();
  }
};

TEST_F(BigIntText, LenientDecimalReader) {
  struct Case {
    const char* text;
    const char* value;
  };
  // Digits are collected in order and other characters are skipped, while a minus counts wherever
  // it stands: "12-3" reads as -123. Text without digits gives 0, and zero never keeps a sign. The
  // last text begins with two Arabic digits, whose UTF-8 bytes are not ASCII digits, so just the 3
  // remains.
  const Case cases[] = {{"-1,234,567", "-1234567"}, {"12-3", "-123"},  {"", "0"},
                        {"abc", "0"},               {"+42", "42"},     {"-0", "0"},
                        {"-", "0"},                 {"--000", "0"},    {"1 000 000", "1000000"},
                        {"00000000000000012", "12"}, {"x9y9z9", "999"}, {"١٢3", "3"}};
  for (const auto& c : cases) {
    // Starting from 77 shows that Assign replaces the old value even when the text is empty or
    // holds no digit.
    TInteger v = TInteger::Create(77);
    v.Assign(std::string_view(c.text));
    EXPECT_BIG_EQ(v, mpz_class(c.value)) << '"' << c.text << '"';
  }
  TInteger twelve = TInteger::Create(0);
  twelve.Assign(std::string_view("00000000000000012"));
  // Comparing values would not reveal zero limbs left on top by the leading zeros, so the limb
  // count is checked as well.
  EXPECT_EQ(twelve.fDigits.size(), 1U);
}

TEST_F(BigIntText, DecimalWriterPadsInnerLimbsAndGroups) {
  SetThousandsSeparator(',');
  struct Case {
    int64_t value;
    const char* plain;
    const char* grouped;
  };
  // 10000000007 has zeros inside: in base 100000 its limbs are 1, 0 and 7, and without padding
  // they would print as "107". -100 must not become "-,100", and the magnitude of the int64_t
  // minimum does not fit in int64_t.
  const Case cases[] = {{1234567890, "1234567890", "1,234,567,890"},
                        {10000000007, "10000000007", "10,000,000,007"},
                        {-1234, "-1234", "-1,234"},
                        {999, "999", "999"},
                        {-100, "-100", "-100"},
                        {0, "0", "0"},
                        {std::numeric_limits<int64_t>::min(), "-9223372036854775808",
                         "-9,223,372,036,854,775,808"}};
  for (const auto& c : cases) {
    TInteger v(c.value);
    EXPECT_EQ(v.ConvertToDecimalString(false), c.plain);
    EXPECT_EQ(v.ConvertToDecimalString(true), c.grouped);
  }
  SetThousandsSeparator('.');
  TInteger v(1234567);
  EXPECT_EQ(v.ConvertToDecimalString(true), "1.234.567");
}

TEST_F(BigIntText, RoundTripsMatchGmpForEveryBaseAndSeparator) {
  OperandMaker maker(5);
  const int32_t bases[] = {10, 100, 1000, 10000, 100000, 1000000};
  // Grouped text can be read back because the reader skips these separators; a digit or a minus
  // used as separator would change the value.
  for (char sep : {',', '.', ' ', '\''}) {
    SetThousandsSeparator(sep);
    for (int32_t base : bases) {
      // The base has to be set before the values are created, since they are expected to carry it
      // in Base.
      SetLimbBase(base);
      for (size_t limbs : {1, 2, 3, 13, 200}) {
        const mpz_class x = maker.Random(limbs);
        TInteger v = TInteger::Create(0);
        v.Assign(std::string_view(x.get_str()));
        EXPECT_EQ(v.Base, base);
        EXPECT_BIG_EQ(v, x) << "base " << base;
        const std::string grouped = v.ConvertToDecimalString(true);
        TInteger back = TInteger::Create(0);
        back.Assign(std::string_view(grouped));
        EXPECT_BIG_EQ(back, x) << grouped.substr(0, 40);
        std::string digitsOnly = grouped;
        // With the separators removed the text must equal GMP's exactly, so a lost padding zero
        // shows up here.
        digitsOnly.erase(std::remove(digitsOnly.begin(), digitsOnly.end(), sep), digitsOnly.end());
        EXPECT_EQ(digitsOnly, x.get_str());
      }
    }
  }
}

TEST_F(BigIntText, EnormousAndOddTextsAreSafe) {
  OperandMaker maker(8);
  const size_t digits = SweepScale() > 1 ? 1000000 : 200000;
  std::string text(digits, '0');
  for (auto& ch : text) ch = static_cast<char>('0' + maker.Next() % 10);
  // A nonzero first digit keeps the written text and DigitCount equal to the full length.
  text[0] = '7';
  TInteger v = TInteger::Create(0);
  v.Assign(std::string_view(text));
  EXPECT_EQ(v.ConvertToDecimalString(false), text);
  EXPECT_EQ(v.DigitCount(), static_cast<int32_t>(digits));
  // Every byte value, embedded zeros included, is either a digit or skipped.
  std::string bytes;
  for (int c = 0; c < 256; ++c) bytes.push_back(static_cast<char>(c));
  TInteger b = TInteger::Create(0);
  b.Assign(std::string_view(bytes));
  EXPECT_BIG_EQ(b, mpz_class("-123456789"));  // the digits, in order, and the minus sign
  EXPECT_FALSE(b.AssignHex(std::string_view(bytes)));
}

TEST_F(BigIntText, ConvertToInt64RefusesMagnitudesAbove2To63Minus1) {
  struct Case {
    const char* text;
    bool fits;
  };
  // The accepted range is symmetric, so -9223372036854775808 is refused although int64_t could
  // hold it.
  const Case cases[] = {{"9223372036854775807", true},   {"-9223372036854775807", true},
                        {"9223372036854775808", false},  {"-9223372036854775808", false},
                        {"0", true},                     {"-1", true},
                        {"100000000000000000000", false}, {"99999", true}};
  for (const auto& c : cases) {
    TInteger v = TInteger::Create(0);
    v.Assign(std::string_view(c.text));
    // The 42 must survive a refusal, which shows that the output is written on success alone.
    int64_t n = 42;
    EXPECT_EQ(v.ConvertToInt64(n), c.fits) << c.text;
    if (c.fits) {
      EXPECT_EQ(std::to_string(n), c.text);
    } else {
      EXPECT_EQ(n, 42);
    }
  }
}

TEST_F(BigIntText, StrictHexReader) {
  struct Case {
    const char* text;
    bool ok;
    const char* value;  // for the accepted ones
  };
  // Both letter cases and leading zeros are accepted, and empty text is a valid zero. Signs, a 0x
  // prefix and spaces are refused, unlike in the decimal reader.
  const Case cases[] = {{"ff", true, "255"}, {"FF", true, "255"},       {"", true, "0"},
                        {"1000", true, "4096"}, {"0000ff", true, "255"},
                        {"1G", false, nullptr}, {"-1F", false, nullptr},
                        {"0x1F", false, nullptr}, {"1 F", false, nullptr}};
  for (const auto& c : cases) {
    TInteger v = TInteger::Create(0);
    EXPECT_EQ(v.AssignHex(c.text), c.ok) << c.text;
    // Refused cases carry a null value, which must not reach the mpz_class constructor.
    if (c.ok) {
      EXPECT_BIG_EQ(v, mpz_class(c.value)) << c.text;
    }
  }
  OperandMaker maker(9);
  for (size_t limbs : {1, 2, 5, 40, 400}) {
    // The hex reader takes no minus sign, so the operand is made non-negative.
    const mpz_class x = abs(maker.Random(limbs));
    std::string hex = x.get_str(16);
    TInteger v = TInteger::Create(0);
    EXPECT_TRUE(v.AssignHex(hex));
    EXPECT_BIG_EQ(v, x);
    // GMP writes lower-case hex and ConvertToHexString upper-case, so the text is converted after
    // the reader has seen it in lower case.
    std::transform(hex.begin(), hex.end(), hex.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
    EXPECT_EQ(v.ConvertToHexString(), hex);
    // mpz_sizeinbase returns 1 for zero, where BitCount gives 0.
    EXPECT_EQ(v.BitCount(), static_cast<int32_t>(x == 0 ? 0 : mpz_sizeinbase(x.get_mpz_t(), 2)));
  }
}

// Long values take other paths (halving the text, log2 from the leading
// limbs); powers of two and their neighbours sit on the boundaries.
TEST_F(BigIntText, LongHexAndBitCountsAtPowersOfTwo) {
  for (unsigned long bits : {300UL, 1279UL, 4096UL, 20001UL}) {
    mpz_class p;
    mpz_ui_pow_ui(p.get_mpz_t(), 2, bits);
    // For 300 bits, p - 1 is 75 hex digits F and counts 300 bits, while p is a 1 followed by 75
    // zeros and counts 301.
    for (const mpz_class& x : {mpz_class(p - 1), p, mpz_class(p + 1)}) {
      TInteger v = FromMpz(x);
      EXPECT_EQ(v.BitCount(), static_cast<int32_t>(mpz_sizeinbase(x.get_mpz_t(), 2))) << bits;
      TInteger back = TInteger::Create(0);
      std::string hex = x.get_str(16);
      EXPECT_TRUE(back.AssignHex(hex));
      EXPECT_BIG_EQ(back, x) << bits;
      std::transform(hex.begin(), hex.end(), hex.begin(),
                     [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
      EXPECT_EQ(v.ConvertToHexString(), hex) << bits;
      TInteger negative = FromMpz(-x);
      EXPECT_EQ(negative.ConvertToHexString(), "-" + hex) << bits;
    }
  }
  const std::string longHex(30000, 'f');
  TInteger v = TInteger::Create(0);
  EXPECT_TRUE(v.AssignHex(longHex));
  EXPECT_BIG_EQ(v, mpz_class(longHex, 16));
  EXPECT_FALSE(v.AssignHex(longHex + "g"));
  // A refused text still changes the target: v ends as the 30000 valid digits moved up by one hex
  // place, so callers cannot count on the old value after a false result.
  EXPECT_BIG_EQ(v, mpz_class(longHex, 16) * 16);
}

TEST_F(BigIntText, HexWriterAndBitCount) {
  struct Case {
    int64_t value;
    const char* hex;
    int32_t bits;
  };
  // BitCount is 0 for negative values, while the hex text writes a minus before the magnitude.
  // 4096 is 2^12 and so needs 13 bits.
  const Case cases[] = {{0, "0", 0},      {1, "1", 1},        {255, "FF", 8},
                        {256, "100", 9},  {4096, "1000", 13}, {-5, "-5", 0},
                        {-255, "-FF", 0}, {std::numeric_limits<int64_t>::min(), "-8000000000000000", 0},
                        {std::numeric_limits<int64_t>::max(), "7FFFFFFFFFFFFFFF", 63}};
  for (const auto& c : cases) {
    const TInteger v(c.value);
    EXPECT_EQ(v.ConvertToHexString(), c.hex) << c.value;
    EXPECT_EQ(v.BitCount(), c.bits) << c.value;
  }
}

}  // namespace
}  // namespace vorlane::testing
