// The operators: results, value semantics and conversions.
#include "BigIntTestSupport.h"

#include <limits>
#include <stdexcept>
#include <type_traits>

namespace vorlane::testing {
namespace {

using namespace bigint_detail;

// Numbers convert to TInteger and TInteger to text without a cast; the
// conversion to int64_t is explicit, so mixed expressions stay unambiguous.
static_assert(std::is_convertible_v<int64_t, TInteger>);
// Copy-initialising a std::string from a TInteger, as a later test does, needs this conversion to
// be implicit.
static_assert(std::is_convertible_v<TInteger, std::string>);
static_assert(!std::is_convertible_v<TInteger, int64_t>);
// Together with the line above, this pins the conversion as explicit: direct construction works,
// copy-initialisation does not.
static_assert(std::is_constructible_v<int64_t, TInteger>);

// Checks the operators against built-in arithmetic and GMP, along with the conversions, the
// independence of results from their operands and the limb base of results. The thousands
// separator is shared state that outlives a test, so the fixture resets it afterwards; otherwise a
// separator set in one test would appear in the text of later ones.
class BigIntOperators : public BigIntTest {
 protected:
  void TearDown() override {
    SetThousandsSeparator('\0');
    BigIntTest::TearDown();
  }
};

TEST_F(BigIntOperators, ArithmeticTruncatesLikeTheMethods) {
  struct Case {
    int64_t a, b;
  };
  const Case cases[] = {{7, -2}, {-7, 2}, {7, 2}, {-7, -2}, {0, 5}, {5, 0}, {123456789012, -97}};
  for (const auto& c : cases) {
    const TInteger a(c.a), b(c.b);
    EXPECT_BIG_EQ(a + b, c.a + c.b);
    EXPECT_BIG_EQ(a - b, c.a - c.b);
    EXPECT_BIG_EQ(a * b, mpz_class(std::to_string(c.a)) * c.b);
    // The row {5, 0} needs the guard, since the built-in division would be undefined. A zero
    // divisor leaves the dividend as quotient and gives remainder 0.
    EXPECT_BIG_EQ(a / b, c.b == 0 ? c.a : c.a / c.b) << c.a << "/" << c.b;
    EXPECT_BIG_EQ(a % b, c.b == 0 ? 0 : c.a % c.b) << c.a << "%" << c.b;
  }
  // The steps run through 15, 12, 48 and 9 to 2, mixing plain integers with a TInteger operand.
  TInteger x(10);
  x += 5;
  x -= TInteger(3);
  x *= 4;
  x /= 5;
  x %= 7;
  EXPECT_BIG_EQ(x, 2);
}

TEST_F(BigIntOperators, MixedExpressionsAndConversions) {
  SetThousandsSeparator(',');
  TInteger x(41);
  EXPECT_BIG_EQ(x + 1, 42);
  EXPECT_BIG_EQ(1 + x, 42);
  EXPECT_BIG_EQ(100 - x, 59);
  EXPECT_TRUE(x == 41);
  EXPECT_TRUE(0 < x);
  EXPECT_FALSE(x == 0);
  const std::string s = TInteger(1234567);
  EXPECT_EQ(s, "1,234,567");
  EXPECT_EQ(std::string(TInteger(-1234)), "-1,234");
  EXPECT_EQ(std::string(TInteger(999)), "999");
  EXPECT_EQ(std::string(TInteger(0)), "0");
  EXPECT_EQ(static_cast<int64_t>(TInteger(std::numeric_limits<int64_t>::max())),
            std::numeric_limits<int64_t>::max());
  // The smallest int64_t is refused although the type can hold it, so callers must expect the
  // exception for that value too.
  EXPECT_THROW((void)static_cast<int64_t>(TInteger(std::numeric_limits<int64_t>::min())),
               std::range_error);
  EXPECT_THROW((void)static_cast<int64_t>(FromMpz(mpz_class("100000000000000000000"))),
               std::range_error);
  // The text conversion leaves an operand in unusual form as it is.
  TInteger raw(5);
  // The least significant limb comes first, so the two zeros are unused high limbs and the value
  // is still 5. The size check shows that printing does not trim the operand.
  raw.fDigits = {5, 0, 0};
  EXPECT_EQ(std::string(raw), "5");
  EXPECT_EQ(raw.fDigits.size(), 3U);
}

TEST_F(BigIntOperators, IncrementAndDecrement) {
  TInteger v(9);
  TInteger r = ++v;
  EXPECT_BIG_EQ(v, 10);
  EXPECT_BIG_EQ(r, 10);
  TInteger z(0);
  TInteger d = --z;
  EXPECT_BIG_EQ(z, -1);
  EXPECT_BIG_EQ(d, -1);
  // In limb base 100000 this step carries into a second limb, and the decrement below borrows it
  // back. The postfix forms must return the value from before that change.
  TInteger p(99999);
  TInteger old = p++;
  EXPECT_BIG_EQ(old, 99999);
  EXPECT_BIG_EQ(p, 100000);
  TInteger q(100000);
  old = q--;
  EXPECT_BIG_EQ(old, 100000);
  EXPECT_BIG_EQ(q, 99999);
}

TEST_F(BigIntOperators, OperandsStayUnchangedAndResultsAreIndependent) {
  const mpz_class big("-98765432109876543210987654321");
  TInteger a = FromMpz(big);
  EXPECT_BIG_EQ(a + a, big * 2);
  EXPECT_BIG_EQ(a - a, 0);
  EXPECT_BIG_EQ(a * a, big * big);
  EXPECT_BIG_EQ(a / a, 1);
  EXPECT_BIG_EQ(a % a, 0);
  EXPECT_BIG_EQ(a, big);
  // Negating zero must not produce a signed zero.
  TInteger neg = -TInteger(0);
  EXPECT_EQ(neg.Sign, 0);
  EXPECT_BIG_EQ(-a, -big);
  TInteger c = a + 1;
  // Writing straight into a limb of the result would show in a if the two shared storage.
  c.fDigits[0] = 0;
  EXPECT_BIG_EQ(a, big);
}

TEST_F(BigIntOperators, ComparisonsOrderBySignFirst) {
  EXPECT_TRUE(TInteger(-5) < TInteger(3));
  EXPECT_TRUE(TInteger(-5) < TInteger(-3));
  EXPECT_TRUE(TInteger(-5) <= TInteger(-5));
  // The low limb of 100000 is 0 in base 100000, so the number of limbs has to decide before their
  // contents.
  EXPECT_TRUE(TInteger(100000) > TInteger(99999));
  EXPECT_TRUE(TInteger(7) >= TInteger(7));
  EXPECT_TRUE(TInteger(7) != TInteger(-7));
  EXPECT_FALSE(TInteger(0) != TInteger(0));
}

TEST_F(BigIntOperators, ResultsAreWrittenInTheUnitBase) {
  SetLimbBase(1000);
  // This value must be created before the base changes, as it keeps the base it was made in: limbs
  // 567, 234, 1 here, against 34567, 12 in base 100000. The operators convert to the current base,
  // unlike the Add method, which keeps that of the value it changes.
  const TInteger old = TInteger::Create(1234567);
  SetLimbBase(100000);
  const TInteger sum = old + TInteger(1);
  EXPECT_EQ(sum.Base, 100000);
  EXPECT_BIG_EQ(sum, 1234568);
  const TInteger neg = -old;
  EXPECT_EQ(neg.Base, 100000);
  EXPECT_BIG_EQ(neg, -1234567);
}

}  // namespace
}  // namespace vorlane::testing
