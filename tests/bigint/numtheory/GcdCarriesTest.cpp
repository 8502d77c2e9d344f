// Carries and borrows that ripple through whole words inside the gcd and
// the inverse, on operands built to need them, against GMP. The half-gcd
// and Lehmer's blocks are lowered to a few words so that every processor
// profile runs them.
#include "BigIntTestSupport.h"
#include "WordOracle.h"
#include "binary/BinaryKernel.h"

#include <string>
#include <utility>

namespace vorlane::testing {
namespace {

using namespace bigint_detail;

class BigIntGcdCarries : public BigIntTest {
 protected:
  // A value of whole words from a pattern, most significant first: '1' a
  // word of all ones, '0' a zero word.
  static mpz_class Pattern(const std::string& words) {
    mpz_class v = 0;
    for (char c : words) v = (v << 64) + (c == '1' ? mpz_class("18446744073709551615") : mpz_class(0));
    return v;
  }

  // Gcd and, where there is one, the inverse of the smaller modulo the
  // larger, both against GMP.
  static void ExpectGcdAndInverse(const mpz_class& a, const mpz_class& b, const std::string& what) {
    mpz_class g;
    mpz_gcd(g.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
    EXPECT_EQ(FromWords(GcdWords(ToWords(a), ToWords(b))), g) << what;
    const mpz_class& m = a > b ? a : b;
    const mpz_class& x = a > b ? b : a;
    mpz_class inverse;
    const bool exists = mpz_invert(inverse.get_mpz_t(), x.get_mpz_t(), m.get_mpz_t()) != 0;
    TWords got;
    ASSERT_EQ(InvModWords(ToWords(x), ToWords(m), got), exists) << what;
    if (exists) {
      EXPECT_EQ(FromWords(got), inverse) << what;
    }
  }
};

// The half-gcd joins the leading words' reduced pair with the low words'
// terms: an addition whose carry runs up through words of all ones and a
// subtraction whose borrow runs through zero words. Operands whose words
// are each all ones or zero put such runs there.
TEST_F(BigIntGcdCarries, HalfGcdJoinsCarryThroughWholeWords) {
  TTuningOverride tuning;
  tuning->halfGcdFromWords = 12;
  tuning->halfGcdInverseFromWords = 12;
  tuning->halfGcdLeafWords = 4;
  tuning->lehmerBlocksFromWords = SIZE_MAX;
  const std::pair<const char*, const char*> rows[] = {
      {"01100100110000", "111111101010"},    // the carry
      {"01100100001000", "111101101101"},    // the borrow
      {"01111100110110", "00111000011110"},
      {"1111000001110101", "11001111000001"},
  };
  for (const auto& [a, b] : rows) ExpectGcdAndInverse(Pattern(a), Pattern(b), std::string(a) + " " + b);
}

// Lehmer's blocks update the inverse's cofactors by sums of products whose
// carry runs through the words above: operands of mostly all-ones words.
TEST_F(BigIntGcdCarries, LehmerBlocksCofactorCarries) {
  TTuningOverride tuning;
  tuning->halfGcdFromWords = SIZE_MAX;
  tuning->halfGcdInverseFromWords = SIZE_MAX;
  tuning->lehmerBlocksFromWords = 6;
  tuning->lehmerBlockWords = 4;
  const mpz_class a(
      "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
      "c7a5427a45475c30ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
      "ffffffffffffffff",
      16);
  const mpz_class b(
      "ffffffffffffffffffffffffffffffff8404a32704e754b8ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
      "ffffffffffffffffffffffffffffffffd67cef29591637f5ffffffffffffffff1a965ba25f4a15bbffffffffffffffff1f69dd7e4fe01b41"
      "24ff954fa1e284a7",
      16);
  ExpectGcdAndInverse(a, b, "mostly all-ones words");
}

}  // namespace
}  // namespace vorlane::testing
