// The square root's rare correction steps on values built to need them,
// against GMP's root and remainder. The levels are called directly, so
// every processor profile runs every row.
#include "BigIntTestSupport.h"
#include "roots/SqrtCommon.h"

#include <string>
#include <vector>

namespace vorlane::testing {
namespace {

using namespace bigint_detail;

class BigIntRootCorrections : public BigIntTest {};

// The levels of 6 and 8 coefficients of the recursion on coefficients
// divide by the two-coefficient root s' of their top with a long double
// estimate per quotient digit, corrected in 128-bit arithmetic. A digit
// whose window is an exact multiple of s' can come out one short (the
// estimate lands just under the integer), one whose window is a multiple
// less one can come out one over: each value below is (H b + a1) b + a0 with
// H = s'^2 + r' and r' b + a1 = 2 d s' (+ 1), or 2 ((d + 1) s' - 1) (+ 1),
// for a digit d. Where r' = 2 s', the quotient is b itself, which the level
// takes without dividing. In the unit base (C = 10^15) and in 10^6 (10^12).
TEST_F(BigIntRootCorrections, TwoCoefficientDivisorsOfTheCoefficientLevels) {
  struct Row {
    int64_t base;
    size_t len;  // coefficients
    const char* value;
  };
  const Row rows[] = {
      // a digit raised by one
      {100000, 6, "379879339468576343232575525861189022966750081554739160742967428488259773670451425986762411"},
      {100000, 8,
       "645198602363705917725003714466371967338653907218293891361536118045008724112756275368562581000000000000000064642482137141"},
      {1000000, 6, "523118508529974484871749180716447691188519589507798455288948769863861242"},
      // a digit lowered by one
      {100000, 6, "930173336360987625785907270954863542989506198719921464271407549265135778974254605463532998"},
      {100000, 8,
       "725593770746402859269127226668518544098601039985662386237262893581060824469767736204060518000000000000000513275983861044"},
      {1000000, 6, "412783296545685581894525425589973700674761574151111244304944046594237396"},
      // q = b
      {100000, 6, "250000123456804242566404755399262229455875571815650053346168999999999999997000000000000007"},
      {100000, 8,
       "250000123456804242566404755399262229455875571815650053346168333333333333333333333333333333000000000000000000000000000007"},
      {1000000, 6, "250123472031566648376797203941472329650053346168999999999997000000000007"},
  };
  for (const Row& row : rows) {
    const roots::SqrtContext& c = roots::ContextFor(row.base);
    const mpz_class C = static_cast<unsigned long>(c.C);
    const mpz_class value(row.value);
    std::vector<int64_t> a(row.len);
    mpz_class v = value;
    for (int64_t& coefficient : a) {
      coefficient = mpz_class(v % C).get_si();
      v /= C;
    }
    ASSERT_EQ(v, 0) << row.value;
    const size_t h = row.len / 2;
    std::vector<int64_t> s(h + 1, -1), r(h + 1, -1), work(roots::CoefWork(row.len));
    roots::CoefSqrtRem(a.data(), row.len, s.data(), r.data(), work.data(), c);
    mpz_class root, rem, got = 0, gotRem = 0;
    mpz_sqrtrem(root.get_mpz_t(), rem.get_mpz_t(), value.get_mpz_t());
    for (size_t i = h; i-- > 0;) got = got * C + s[i];
    for (size_t i = h + 1; i-- > 0;) gotRem = gotRem * C + r[i];
    EXPECT_EQ(s[h], 0) << row.value;
    EXPECT_EQ(got, root) << row.value;
    EXPECT_EQ(gotRem, rem) << row.value;
  }
}

}  // namespace
}  // namespace vorlane::testing
